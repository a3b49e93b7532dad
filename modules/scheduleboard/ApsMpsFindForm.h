#pragma once
// TApsMpsFindForm: the finder of master production schedules (caption
// "从清单选择", title " 主生产计划"): QX_APSDocMps newest first, keyed by
// DocEntry, first showing the schedules neither closed nor cancelled; a
// typed text finds DocNum equal to it or StatusDesc or Remark containing it.

#include "documents/dialogs/KeyFindForm.h"

class TApsMpsFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TApsMpsFindForm(QWidget* parent = nullptr);
    static const KeyFinderKind& Kind();
};
