#pragma once
// The property value lists and an item's input-item defaults.
//
// TDefPropValueMForm (" 自定义属性值：编辑"): the values of one custom
// column (type 1) or input item (type 0), those offered to every item
// (PartID 0) and the item's own. "确认" sends every change in one server
// transaction: the largest stored PropIndex is read inside it and the new
// rows numbered on from it, a row whose code and name are both cleared is
// deleted (the server refuses it while an item names it), and any failure
// rolls everything back. Result is the current row's PropValue.
//
// TDefPropInitValueMForm (" 属性项默认值：编辑"): the ten input items'
// defaults of one item as a data packet (PartDefInfo); rows past
// PartPropCount cannot be edited.

#include "framework/QXDialogForms.h"

#include <QString>

class QComboBox;
class QLabel;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TDefPropValueMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefPropValueMForm(QWidget* parent = nullptr);

    int PartID = 0;
    int PropType = 1;
    int PropID = 0;
    QString Result;

    void SetPropReadOnly(bool on);
    // The property shown (its number, -1 for none).
    void SelectProp(int number);
    int SelectedProp() const;
    // "确认": false (with the warning) when no property is selected.
    bool btnOkClick();
    // A new row of the selected property (posted at once).
    void AppendRow();

    platform::ClientDataSet* cdsData = nullptr;
    QComboBox* edProp = nullptr;
    QLabel* lbCalprice = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPriceHandling();
    QString m_tagInfo;
    int m_newRows = 0;
    bool m_busy = false;
};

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
