#pragma once
// What the item pickers (sales, purchase, general) share on top of the
// picker base: the item class tree in the pop-up of the class box
// edMCName, the options "显示禁用存货" (ckStop) and "依据代码排序"
// (ckSortForCode), the quick search over the item's codes and names, the
// empty-list message "必须选择存货。" and the select-all and
// clear-selection buttons (enabled by SetMultiSelect). Clicking an option
// reloads at once.

#include "framework/common/pickers/SelListForm.h"

class QCheckBox;

namespace platform::ui {
class TreePopupEdit;
} // namespace platform::ui

class TSelPartListForm : public TSelListForm {
    Q_OBJECT
public:
    TSelPartListForm(const QString& title, const QString& provider, QWidget* parent = nullptr);

    // The item classes (QX_BMListMaterielClass, main classes), opened at
    // creation; cdsMC holds the class picked from it (MCCode, MCName,
    // LevelCode), shown by edMCName.
    platform::ClientDataSet* cdsTree = nullptr;
    platform::ClientDataSet* cdsMC = nullptr;
    platform::ui::TreePopupEdit* edMCName = nullptr;
    QCheckBox* ckStop = nullptr;
    QCheckBox* ckSortForCode = nullptr;

    // The class of the tree's current row becomes the picked class: with a
    // code the list holds the items of the class and its subclasses (the
    // search box shows the class name), without one the user's condition
    // is cleared; then the list reloads.
    void PickClass();
    // The tree's current class (MCCode, MCName, LevelCode) into the one row
    // of picked; the item lists' class boxes show it.
    static void TakeClassRow(platform::ClientDataSet& tree, platform::ClientDataSet& picked);

    // The row of the shell's plant list CDS_Plant that gives a fallback plant.
    enum class PlantRow { First, Current };
    // The session plant (FTCODE), else the FTCode of CDS_Plant at that row
    // when the list has rows; empty without either (or without the list).
    static QString SessionPlant(PlantRow row);

protected:
    void EmptyList() override;
    // After a class was picked (the purchase picker focuses the grid).
    virtual void ClassPicked() {}
    // Adds an option check box to the bottom row; clicking it reloads.
    QCheckBox* AddOption(const QString& caption, const QString& name);
    // Quantity and price columns take the session's display formats.
    void FormatQuantity(platform::ui::GridColumn* column);
    void FormatPrice(platform::ui::GridColumn* column);
    // A unit column shows the unit's name from the shell's list "UM" when
    // the list data has it.
    void LookupUnit(platform::ui::GridColumn* column);

private:
    void OptionClicked();
};
