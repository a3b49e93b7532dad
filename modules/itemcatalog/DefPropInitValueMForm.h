#pragma once
// TDefPropInitValueMForm (" 属性项默认值：编辑"): the ten input items'
// defaults of one item as a data packet (PartDefInfo); rows past
// PartPropCount cannot be edited.

#include "framework/QXDialogForms.h"

#include <QString>

class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TDefPropInitValueMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefPropInitValueMForm(QWidget* parent = nullptr);

    int PartID = 0;
    QString DefInfo;
    QString Result;

    // Builds the ten rows from DefInfo and the set-up's captions.
    void LoadRows();
    // The default of row's input item picked from its value list.
    void PickValue();
    // "确认": Result is the ten rows as an XML data packet.
    void btnOkClick();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    int InputCount = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_busy = false;
};
