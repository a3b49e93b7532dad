#pragma once
// The site picker ("从清单选择", title " 场所"): one site of QX_DMPlant; on
// OK KeyValue and FTCode hold its code and FTName its name (both empty at
// every showing). The search matches the code at its start and the name,
// address and person in charge anywhere. A caller keeps the picker and may
// leave a site out with its fixed condition (FTCode <> '...'); an empty
// list closes with Cancel.

#include "framework/common/pickers/SelListForm.h"

class TSelFTForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelFTForm(QWidget* parent = nullptr);

    QString FTCode;
    QString FTName;

protected:
    void TakeRow() override;
    void showEvent(QShowEvent* event) override;
};
