#pragma once
// The grouped sales queries on the query kit's engine (TGroupBForm): the
// sales side (TSalBaseIfFrame, the sales group items and columns, red types
// 8107, 8104, 2303, "Y" 已执行) and its two queries.

#include "modules/querykit/GroupBForm.h"

// The sales side of the grouped queries.
const GroupSide& SalesGroupSide();

// "销售明细": the lines of one kind of sales document (S002).
class TSalDetailBForm : public TGroupBForm {
    Q_OBJECT
public:
    TSalDetailBForm();
    static constexpr int FormObjType = 8167;
};

// "销售概要": the documents of one kind (S003).
class TSalGeneralBForm : public TGroupBForm {
    Q_OBJECT
public:
    TSalGeneralBForm();
    static constexpr int FormObjType = 8162;
};
