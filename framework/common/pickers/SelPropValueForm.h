#pragma once
// The property value picker: the values of one item property
// (QX_DMMaterielPropValue), the common ones (PartID 0) first, then the
// item's own, each by code. The caller sets PropType (0 input items of
// document lines, 1 custom item columns), PartID, PropID (0 to 9) and the
// title, shows it and on OK reads PropValue of cdsData's current row.
// "选择" and a double-click close with OK only when the list has rows.

#include "framework/QXDialogForms.h"

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class GridView;
} // namespace platform::ui

class TSelPropValueForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TSelPropValueForm(QWidget* parent = nullptr);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    int PropType = 0;
    int PartID = 0;
    int PropID = 0;

    static QString BuildCommandText(int propType, int partID, int propID);
    void LoadData();
    void Choose();

protected:
    void showEvent(QShowEvent* event) override;
};
