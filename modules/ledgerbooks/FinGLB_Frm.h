#pragma once
// TFinGLBForm ("总分类账", object type 2061, module F061): the general
// ledger, a book on TGLBookForm.

#include "modules/bookbase/GLBookForm.h"

class TFinGLBForm : public TGLBookForm {
    Q_OBJECT
public:
    explicit TFinGLBForm(QWidget* parent = nullptr);
    ~TFinGLBForm() override;
};
