#pragma once
// TTreasuryInitMForm ("初始化", " 出纳银行账户：初始化"): the bank account
// initialisation, the cashier's account dialog
// (modules/cashbank/AccountInitMForm.h) on its bank side.

#include "modules/cashbank/AccountInitMForm.h"

class TTreasuryInitMForm : public TAccountInitMForm {
    Q_OBJECT
public:
    explicit TTreasuryInitMForm(QWidget* parent = nullptr) : TAccountInitMForm(AccountSide::Bank, parent) {}
};
