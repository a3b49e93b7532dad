#pragma once
// TPurEnterBForm (P001, 3398, "采购凭证清单"): the purchase document list on
// the query kit's TDocEnterForm: QX_PUREnter, newest first and by the kind's
// name within a date ("ORDER BY DocDate Desc, ObjName"), the value box
// matching DocNum as a prefix and every other column as a substring, no
// Enter step in edTop.

#include "modules/querykit/DocEnterForm.h"

class TPurEnterBForm : public TDocEnterForm {
    Q_OBJECT
public:
    TPurEnterBForm();
    static constexpr int FormObjType = 3398;
};
