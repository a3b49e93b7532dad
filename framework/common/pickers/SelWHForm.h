#pragma once
// The warehouse picker: one warehouse of QX_DMWH; on OK KeyValue and WHCode
// hold its code and WHName its name (both empty at every showing). An
// empty list closes with Cancel. No find button.

#include "framework/common/pickers/SelListForm.h"

class TSelWHForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelWHForm(QWidget* parent = nullptr);

    QString WHCode;
    QString WHName;

protected:
    void TakeRow() override;
    void showEvent(QShowEvent* event) override;
};
