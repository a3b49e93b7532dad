#pragma once
// TInitReceivableFindForm finds an opening receivable: the sales finder
// family's member SalFinders::InitReceivable() (QX_InitDocReceivable).

#include "documents/dialogs/KeyFindForm.h"

class TInitReceivableFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInitReceivableFindForm(QWidget* parent = nullptr);
};
