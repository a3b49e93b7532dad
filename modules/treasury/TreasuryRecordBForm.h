#pragma once
// TTreasuryRecordBForm (module "FBJR", object type 2144, "银行对账单",
// "清单"): the bank statement lines of one bank account and currency over a
// date range with the bank-side running balance. It is the journal list on
// its statement side; every difference is TTreasuryJournalBForm's
// ListSide::Statement.

#include "modules/treasury/TreasuryJournalBForm.h"

class TTreasuryRecordBForm : public TTreasuryJournalBForm {
    Q_OBJECT
public:
    TTreasuryRecordBForm();
};
