#pragma once
// "客户对账单" (8139, module "S039"): one customer's statement of account for
// a date range on the query kit's statement engine (TStatementForm), its
// clear batch salesplus/SAL_cmClearTable.sql and the shared statement text
// querykit/PartnerStatement.sql filled with the customer side's names.

#include "modules/querykit/StatementForm.h"

class TSalGatheringCheckBForm : public TStatementForm {
    Q_OBJECT
public:
    TSalGatheringCheckBForm();
    static constexpr int FormObjType = 8139;
};
