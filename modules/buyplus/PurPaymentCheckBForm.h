#pragma once
// "供应商对账单": one supplier's statement of account for a date range on
// the query kit's statement engine: an opening row, the purchase documents
// and payable lines of the range, and the running balance of what is owed
// to the supplier (credit - debit). Module code "P039"; other modules open
// it with a packet of supplier and dates.

#include "modules/querykit/StatementForm.h"

class TPurPaymentCheckBForm : public TStatementForm {
    Q_OBJECT
public:
    TPurPaymentCheckBForm();
    static constexpr int FormObjType = 3339;
};
