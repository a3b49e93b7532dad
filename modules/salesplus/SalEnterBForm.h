#pragma once
// TSalEnterBForm (S001, 8198, "销售凭证清单"): the sales document list on the
// query kit's TDocEnterForm: QX_SALEnter, newest first and by kind within a
// date, the value box comparing codes exactly and names as substrings,
// Enter in edTop moving on to edValue.

#include "modules/querykit/DocEnterForm.h"

class TSalEnterBForm : public TDocEnterForm {
    Q_OBJECT
public:
    TSalEnterBForm();
    static constexpr int FormObjType = 8198;
};
