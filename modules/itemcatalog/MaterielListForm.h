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
// "添加" and "编辑" (and the double-click) open the record dialog
// (TDefMaterielSMForm, made on first use and kept; browse mode at levels 0
// and 3); "属性值维护" the input items' value lists of the focused item.
// The batch edit and the imports are forms of their own; until they are
// built their buttons stay disabled.

#include "modules/itemcatalog/CatalogListForm.h"

namespace platform::ui {
class GridStyle;
} // namespace platform::ui

class TMaterielListForm : public TCatalogListForm {
    Q_OBJECT
public:
    TMaterielListForm();

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void Accessories() override;

    // "禁用": the current item between "AC" and "CL".
    void ToggleStatus();
    void OpenPlants();
    void OpenWarehouses();
    // "添加" (isNew) or "编辑": the record dialog for -1 or the focused item;
    // its modal result.
    int OpenRecord(bool isNew);
    void OpenPropValues();
    class TDefMaterielSMForm* Dialog() const { return m_dialog; }
    // "批量修改": the batch edit under the list's condition (made once,
    // kept with the list); "导入存货": a new item import. On OK the list
    // reloads; the modal result.
    int OpenBatchEdit();
    int OpenImport();
    // "导入分类", offered while the account set has no item classes.
    int OpenClassImport();
    class TDefMaterielBEditForm* BatchEdit() const { return m_batchEdit; }
    // The import dialog while it is open (tests).
    class TDefMaterielImportForm* Import() const { return m_import; }

    // The search condition of a find text ("" for an empty text).
    static QString FindCondition(const QString& text);
    QString TextCondition(const QString& text) const override { return FindCondition(text); }

    platform::ClientDataSet* cdsMCa = nullptr;
    platform::ClientDataSet* cdsAcctCase = nullptr;
    platform::ClientDataSet* cdsWHCoCase = nullptr;

private:
    platform::ui::GridStyle* m_greyRow = nullptr;
    platform::ui::GridStyle* m_lotRow = nullptr;
    class TDefMaterielSMForm* m_dialog = nullptr;
    class TDefMaterielBEditForm* m_batchEdit = nullptr;
    class TDefMaterielImportForm* m_import = nullptr;
};

// The site maintenance (module "DMFT", object type 1015): the sites' code
// table (TDefPlantForm) run as a dialog over its caller; the module form
// itself never shows.
class TDefPlantModuleForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    void PrepareModule(bool& canShow) override;
};
