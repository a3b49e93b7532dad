#pragma once
// TTillJournalBForm (module "FCJL", object type 2151, "现金日记账", "清单"):
// the cash journal of one cash account and currency over a date range with
// its running balance and made rows, line entry (TTillJournalMForm), line
// deletion, import from vouchers, vouchers from lines and their deletion,
// and the "S:W" opening of the daily report and the collation: the
// cashier's journal list (modules/cashbank/JournalListBForm.h) on its cash
// journal side.
//
// TTillWasteBookBForm (FCJW, 2154, "现金收付流水账", "清单"): the running
// ledger, the same list on its running-ledger side: the running-ledger
// openings and closings, the line entry in its running-ledger mode, no
// import.

#include "modules/cashbank/JournalListBForm.h"
#include "modules/till/TillJournalMForm.h"

class TTillJournalBForm : public TJournalListBForm {
    Q_OBJECT
public:
    TTillJournalBForm() : TJournalListBForm(ListSide::CashJournal) {}

protected:
    TLineEntryMForm* NewEntryDialog() override { return new TTillJournalMForm(this); }
};

class TTillWasteBookBForm : public TJournalListBForm {
    Q_OBJECT
public:
    TTillWasteBookBForm() : TJournalListBForm(ListSide::CashWasteBook) {}

protected:
    TLineEntryMForm* NewEntryDialog() override
    {
        auto* d = new TTillJournalMForm(this);
        d->SetWasteBookMode();
        return d;
    }
};
