#pragma once
// TTillInitMForm ("初始化", " 现金账户：初始化"): one cash account with its
// start period and openings, the cashier's account dialog
// (modules/cashbank/AccountInitMForm.h) on its cash side.
// TTillWBInitMForm (" 现金收付流水账：初始化"): the running-ledger opening
// of one cash account, the same dialog on its CashWasteBook side.

#include "modules/cashbank/AccountInitMForm.h"

class TTillInitMForm : public TAccountInitMForm {
    Q_OBJECT
public:
    explicit TTillInitMForm(QWidget* parent = nullptr) : TAccountInitMForm(AccountSide::Cash, parent) {}
};

class TTillWBInitMForm : public TAccountInitMForm {
    Q_OBJECT
public:
    explicit TTillWBInitMForm(QWidget* parent = nullptr) : TAccountInitMForm(AccountSide::CashWasteBook, parent) {}
};
