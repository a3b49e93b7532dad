#pragma once
// TInitDeliveryFindForm finds an opening open delivery: the sales finder
// family's member SalFinders::InitDelivery() (QX_SALDocDelivery under the
// module's list condition "ObjType = 8112").

#include "documents/dialogs/KeyFindForm.h"

class TInitDeliveryFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInitDeliveryFindForm(QWidget* parent = nullptr);
};
