#pragma once
// TInvCostShareFindFrom: the finder of the inventory cost allocations
// (" 成本重估", QX_INVDocCostShare), newest first; a typed text matches
// DeptName, DocNum, StatusDesc or Remark containing it.

#include "documents/dialogs/KeyFindForm.h"

class TInvCostShareFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInvCostShareFindFrom(QWidget* parent = nullptr);
    static const KeyFinderKind& Kind();
};
