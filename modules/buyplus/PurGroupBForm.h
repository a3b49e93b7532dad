#pragma once
// The grouped purchase queries on the query kit's engine (TGroupBForm): the
// purchase side (TPurBaseIfFrame, the purchase group items and columns, red
// types 3307, 3304, 2203, "Y" 部分执行, the column set-up step recording the
// name-column choices) and its two queries.

#include "modules/querykit/GroupBForm.h"

// The purchase side of the grouped queries.
const GroupSide& PurchaseGroupSide();

// "采购概要": the purchase documents of one source, one row per document
// (P002; sources O 3362, I 3363, D 3364).
class TPurGeneralBForm : public TGroupBForm {
    Q_OBJECT
public:
    TPurGeneralBForm();
    static constexpr int FormObjType = 3362;
};

// "采购明细": the lines of one source (P003; sources O 3367, I 3368, D 3369),
// the DataType column showing the level texts.
class TPurDetailBForm : public TGroupBForm {
    Q_OBJECT
public:
    TPurDetailBForm();
    static constexpr int FormObjType = 3367;
};
