#pragma once
// TMaterielListForm (module "BDMT", object type 1110, "存货档案"): the item
// list. It finds items by a text (code, description, bar codes, mnemonic
// and search keys, class and default warehouse) or by a class picked in
// the class tree (its items and those of every sub-class, by the class's
// level code), behind the row limit, newest business first. "禁用" toggles
// an item between usable ("AC") and disabled ("CL") in one server
// transaction; a refused toggle is cancelled, so the list shows the stored
// status and no later send repeats it. The attachments action sends only
// that row's count. "场所维护" and "仓库维护" open DMFT and BDWH (mode "B").
//
// The record dialog, the property values, the batch edit and the imports
// are forms of their own; until they are built their buttons stay disabled.

#include "framework/QXBrowseForm.h"

class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;

namespace platform::ui {
class GridStyle;
class TreePopupEdit;
} // namespace platform::ui

class TMaterielListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TMaterielListForm();
    ~TMaterielListForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void Accessories() override;

    // The navigation buttons after the current row.
    void UpdateState();
    // The find box's text as the search condition (empty: cleared, or
    // nothing without one), then a reload.
    void ApplyFind(const QString& text);
    // The class of the tree's current row as the search condition.
    void PickClass();
    // The row limit; 0 lists every item.
    void ApplyTop(int count);
    // "禁用": the current item between "AC" and "CL".
    void ToggleStatus();
    void OpenPlants();
    void OpenWarehouses();

    // The search condition of a find text ("" for an empty text).
    static QString FindCondition(const QString& text);
    // The search condition of a picked class ("" for an empty class code).
    static QString ClassCondition(const QString& classCode, const QString& levelCode);

    int Level() const { return m_level; }
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsTree = nullptr;
    platform::ClientDataSet* cdsMCa = nullptr;
    platform::ClientDataSet* cdsAcctCase = nullptr;
    platform::ClientDataSet* cdsWHCoCase = nullptr;
    platform::ClientDataSet* cdsMC = nullptr;
    platform::ui::TreePopupEdit* edMCName = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QToolButton* Button(const char* name) const;

private:
    QTimer* m_scrollTimer = nullptr;
    platform::ui::GridStyle* m_greyRow = nullptr;
    platform::ui::GridStyle* m_lotRow = nullptr;
    int m_level = 0;
};

// The site maintenance (module "DMFT", object type 1015): the sites' code
// table (TDefPlantForm) run as a dialog over its caller; the module form
// itself never shows.
class TDefPlantModuleForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    void PrepareModule(bool& canShow) override;
};
