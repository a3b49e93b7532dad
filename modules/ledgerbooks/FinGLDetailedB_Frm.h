#pragma once
// TFinGLDetailedBForm ("明细分类账", object type 2062, module F062): the
// detailed ledger, a book on TGLBookForm.

#include "modules/bookbase/GLBookForm.h"

class TFinGLDetailedBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLDetailedBForm(QWidget* parent = nullptr);
    ~TFinGLDetailedBForm() override;
};
