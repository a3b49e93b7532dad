#pragma once
// The receivables plug-in's income entry form (TFinIncomeMForm, "收款",
// 2304, module FRPC): the money-document form of documents/finance with
// the income kind (payer, receiving account, "收款" texts) over its module
// TFinIncomeDM.

#include "documents/finance/FinCashbookMForm.h"

class TFinIncomeMForm : public TFinCashbookMForm {
    Q_OBJECT
public:
    explicit TFinIncomeMForm(QWidget* parent = nullptr) : TFinCashbookMForm(FormKind::Income(), parent) {}
};
