#pragma once
// "客户对账单" (8139, module "S039"): one customer's statement of account for
// a date range on the query kit's statement engine (TStatementForm), its
// batch templates salesplus/SAL_cmClearTable.sql and SAL_cmData.sql.

#include "modules/querykit/StatementForm.h"

class TSalGatheringCheckBForm : public TStatementForm {
    Q_OBJECT
public:
    TSalGatheringCheckBForm();
    static constexpr int FormObjType = 8139;
};
