#pragma once
// TSalRetailFindForm finds a retail sale: the sales finder family's member
// SalFinders::Retail() (QX_SALDocRetail, " 零售凭证", no status column).

#include "documents/dialogs/KeyFindForm.h"

class TSalRetailFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalRetailFindForm(QWidget* parent = nullptr);
};
