#pragma once
// TTreasuryJournalBForm (module "FBJL", object type 2141, "银行存款日记账",
// "清单"): the bank journal of one bank account and currency over a date
// range with its running balance, line entry, import from vouchers and
// vouchers from lines: the cashier's journal list
// (modules/cashbank/JournalListBForm.h) on its bank journal side, with the
// bank journal's line entry TTreasuryJournalMForm.

#include "modules/cashbank/JournalListBForm.h"
#include "modules/treasury/TreasuryJournalMForm.h"

class TTreasuryJournalBForm : public TJournalListBForm {
    Q_OBJECT
public:
    TTreasuryJournalBForm() : TJournalListBForm(ListSide::BankJournal) {}

protected:
    TLineEntryMForm* NewEntryDialog() override { return new TTreasuryJournalMForm(this); }
};
