#pragma once
// TPurRfqFindForm finds a request for quotation: the purchase finder
// family's member PurFinders::Quotation() (QX_PURDocRfq).

#include "documents/dialogs/KeyFindForm.h"

class TPurRfqFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurRfqFindForm(QWidget* parent = nullptr);
};
