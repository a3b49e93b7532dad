#pragma once
// TInvBuiltupFindFrom: the finder of the form conversions (" 形态转换单",
// QX_INVDocBuiltup), newest first; a typed text matches DeptName, WHName,
// DocNum, StatusDesc or Remark containing it.

#include "documents/dialogs/KeyFindForm.h"

class TInvBuiltupFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInvBuiltupFindFrom(QWidget* parent = nullptr);
    static const KeyFinderKind& Kind();
};
