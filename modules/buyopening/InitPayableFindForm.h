#pragma once
// TInitPayableFindForm finds an opening payable: the purchase finder
// family's member PurFinders::InitPayable() (QX_InitDocPayable).

#include "documents/dialogs/KeyFindForm.h"

class TInitPayableFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInitPayableFindForm(QWidget* parent = nullptr);
};
