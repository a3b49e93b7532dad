#pragma once
// TInitReceiptFindFrom finds an opening open receipt: the purchase finder
// family's member PurFinders::InitReceipt() (QX_PURDocReceipt under the
// module's condition "ObjType = 3312").

#include "documents/dialogs/KeyFindForm.h"

class TInitReceiptFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInitReceiptFindFrom(QWidget* parent = nullptr);
};
