#pragma once
// The payables plug-in's expenditure entry form (TFinPayoutMForm, "支出",
// 2204, module FPPC): the money-document form of documents/finance with
// the expenditure kind (payee, paying account, "支出" texts) over its
// module TFinPayoutDM.

#include "documents/finance/FinCashbookMForm.h"

class TFinPayoutMForm : public TFinCashbookMForm {
    Q_OBJECT
public:
    explicit TFinPayoutMForm(QWidget* parent = nullptr) : TFinCashbookMForm(FormKind::Payout(), parent) {}
};
