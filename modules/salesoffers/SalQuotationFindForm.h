#pragma once
// TSalQuotationFindForm finds a quotation: the sales finder family's member
// SalFinders::Quotation() (QX_SALDocQuotation, no status column).

#include "documents/dialogs/KeyFindForm.h"

class TSalQuotationFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalQuotationFindForm(QWidget* parent = nullptr);
};
