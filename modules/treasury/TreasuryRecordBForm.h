#pragma once
// TTreasuryRecordBForm (module "FBJR", object type 2144, "银行对账单",
// "清单"): the bank statement lines of one bank account and currency over a
// date range with the bank-side running balance: the cashier's journal list
// on its statement side (TJournalListBForm::ListSide::BankStatement), with
// the statement's line entry TTreasuryRecordMForm.

#include "modules/cashbank/JournalListBForm.h"
#include "modules/treasury/TreasuryRecordMForm.h"

class TTreasuryRecordBForm : public TJournalListBForm {
    Q_OBJECT
public:
    TTreasuryRecordBForm() : TJournalListBForm(ListSide::BankStatement) {}

protected:
    TLineEntryMForm* NewEntryDialog() override { return new TTreasuryRecordMForm(this); }
};
