#pragma once
// TDefMaterielSMForm ("存货档案"): the item record dialog the item list
// opens for a new item (PartID -1), for the item under its cursor, or, at
// rights level 0 or 3, to view it (browse mode: every editor read-only and
// the class, code, group, manufacturer, tax and supplier buttons do
// nothing).
//
// - One row of QX_DMMaterielForBase: the item with its five companion rows
//   (purchase, sales, planning, engineering, custom) and the display
//   columns of its classes, supplier, units, warehouse and taxes. An id
//   that no longer exists opens a new item.
// - A new item takes the template (env/format/<LANGUAGE>/1110_1.its under
//   the client's data folder) or, without one, the values kept by
//   save-and-continue and the fixed defaults (ItemRecordRules). Purchase
//   history is never copied: LastPurPric/LastSalPric 0, their dates the
//   session date. Its PartID is read without being used up.
// - The code button draws the main class's next number: the counter
//   (T0101001.LastPartNum) is written only while the row still holds the
//   number read, so two dialogs never give one code; on a conflict the
//   class row is read again and the draw repeated.
// - The property value editor opened from a new item first takes the
//   item's final PartID, so its own values never name another item.
// - Units: the item's conversion rows (cdsAlt, QX_BMListUnitALT) follow
//   the base unit (ItemUnitRules); the unit lists offer the item's own
//   dimensions once it has rows.
// - "保存" (btnOkClick): required values, consistency checks, the unit
//   carry-over, then the item and its conversion rows in one server
//   transaction (ids taken before it stay taken on a failure); the saved
//   row is copied into the item list; save-and-continue starts the next
//   item. Site and warehouse rows (cdsPlant, cdsStock) go in the same
//   transaction; the default rows are ensured by the save and the tabs.
//   The attachment rows (cdsAccessories, the "附件" page: TAccessoriesPage)
//   and the design picture (cdsImage, opened the first time the design
//   tab is entered) go in the same transaction; the attachments' new files
//   are uploaded just before it.

#include "framework/QXDialogForms.h"
#include "platform/core/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QScrollArea;
class TAccessoriesPage;
class QGridLayout;
class QLabel;
class QTabWidget;
class QToolButton;
class TQXBitBtn;
class TDefMCaseForm;
class TSelSupplierForm;
class TDefMCaForm;
class TDefManufacturerForm;
class TDefPurTaxForm;
class TDefSalTaxForm;
class TDefPartAltForm;
class TSelPartUnitForm;
class TSelFTForm;
class TSelWHForm;

namespace platform::ui {
class CheckBox;
class CurrencyEdit;
class CustomEdit;
class DateEdit;
class LookupComboBox;
class MaskEdit;
class Memo;
class TreePopupEdit;
} // namespace platform::ui

class TDefMaterielSMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefMaterielSMForm(QWidget* parent = nullptr);
    ~TDefMaterielSMForm() override;

    // Set by the item list before each show.
    int FPartID = -1;
    platform::ClientDataSet* FListDataSet = nullptr;
    int FRightLevel = 1;
    bool FUpdating = false;
    bool FCheckingRows = false;
    // Kept by save-and-continue for the next new item (FNextMCID < 1: none).
    int FNextMCa = 0;
    int FNextMCID = 0;
    QString FNextMCName;
    QString FNextSiteCode;
    QString FNextWHCode;
    // The client's data folder (GetInstallPath unless a test sets it).
    QString DataFolder;

    // The show's steps (FormShow): opens the item of FPartID.
    void OpenRecord();
    bool Browsing() const;

    // ---- classes and code
    // Double-click on the main (secondary) tree: a leaf class is taken.
    void tvTreeDblClick();
    void tvSTreeDblClick();
    // A typed class: empty clears, else by code, name, full name (the first
    // in level order); false with "输入存货主分类无效。" when none.
    bool ValidateMainClass(const QString& text);
    bool ValidateSecondClass(const QString& text);
    void sbMCCodeClick();
    void sbMCSCodeClick();
    // "获取新的存货编码".
    void sbCodeClick();

    // ---- references
    void sbGroupClick();
    void sbMftrClick();
    void sbPurTaxClick();
    void sbSalTaxClick();
    void PurTaxChanged();
    void SalTaxChanged();
    void POCodeChanged();
    void edGeneSuppCodeButtonClick();
    // A typed supplier code: the first supplier whose code starts with it.
    bool ValidateSupplier(const QString& text);
    void PartDescValidated(const QString& text);
    void MarqueValidated();

    // ---- general
    void ckPartStatusClick();
    void ckIsBatchClick();
    void ckUsefulLifeClick();
    void ShowBarcode(int which);   // 1, 2 or 3
    void FillPlanUnit();

    // ---- units
    void LoadUnitDimensionList();
    void LoadBaseUnitList();
    void LoadAuxUnitList();
    void LoadTradeUnitList();
    void MarkUnitUsed(const QString& unitCode);
    // Creates the base unit's row or carries the rows over to a changed
    // base unit (one step; FullRebase until every row reads against it).
    // Raises the rules' text ("换算率超出范围！") and leaves the rows.
    void RebaseUnitRows();
    void FullRebase();
    void StoreReducedRatio(std::int64_t numerator, std::int64_t denominator);
    void edUMCaseChanged();
    void edUMCodeChanged();
    void edCuxUMCaseChanged();
    void edCuxUMChanged();
    // "定义存货的计量单位": the conversion editor over the item's rows.
    void sbUMClick();
    TDefPartAltForm* PartAltEditor();

    // ---- site and warehouse rows (DefMaterielSMStock.cpp)
    void OpenStockRows();
    void EnsureDefaultSiteRow();
    void EnsureDefaultWarehouseRow();
    // The warehouse rows of the current site (filter "InvFTCode = …").
    void ShowSiteWarehouses(const QString& siteCode);
    QString FCurrentSiteCode;
    QLabel* lbInvFTName = nullptr;
    // Leaving the shown tab for the tab at index: pending edits posted;
    // any tab but the general one needs the base unit, the default site
    // and warehouse (the unit rows carried over, the trade units filled);
    // the warehouse tab needs a site row. False (with the warning shown,
    // the tab to fix shown and its editor focused) refuses the change.
    bool TabChangeAllowed(int index);
    int m_shownTab = 0;
    // The unit pickers of a site row (site) or of the current warehouse row:
    // the item's unit picker over the dialog's conversion rows (cdsAlt, as
    // they stand, saved or not). A new unit converts the row's figures
    // (ConvertRowFigures) when the row had one and marks the unit used.
    // The unit may not be the pack unit counted on its own; the pack unit
    // is picked only while the pack-unit editors are writable (not
    // DynamicUM). Nothing in view mode or without a row.
    void PickRowUnit(bool site);
    void PickRowPackUnit(bool site);
    // The step both take after the pick: the picked unit (pack: the pack
    // unit) and its name into the row, its figures converted and the unit
    // marked used when the row had a unit before; nothing when unchanged.
    void PutRowUnit(platform::ClientDataSet& row, bool site, bool pack, TSelPartUnitForm& picker);
    // The row's unit (pack) figures from the old unit's ratio to the new
    // one's, to the session's quantity decimals; after a unit change the
    // average price to the money decimals. The row is in edit.
    void ConvertRowFigures(platform::ClientDataSet& row, bool site, bool pack, std::int64_t oldMole,
                           std::int64_t oldDenom, std::int64_t newMole, std::int64_t newDenom);
    TSelPartUnitForm* UnitPicker();
    // A site or warehouse row is in use while a stock figure (current,
    // allocated, on order, requisitioned, available, reserved) is not 0 or
    // its creation date differs from its last movement; it keeps its code.
    static bool RowInUse(const platform::ClientDataSet& row, bool site);
    // Whether another site row has the code (another warehouse row of the
    // current row's site has the warehouse code).
    bool SiteCodeTaken(const QString& siteCode);
    bool WarehouseCodeTaken(const QString& warehouseCode);
    // The site of a site row (a new row on an empty list); the default
    // warehouse of a site row (the item's default warehouse too when the
    // row is the item's default site); the warehouse of a warehouse row.
    // A taken code warns ("选择" + W + "场所已经存在！" / "仓库已经存在！")
    // and changes nothing; a row in use (a site's default warehouse row)
    // keeps its code.
    void edFTFTCodeButtonClick();
    void edFTWHCodeButtonClick();
    void edInvWHCodeButtonClick();
    TSelFTForm* SitePicker();
    // "显示上一场所" / "显示下一场所" (step -1 or 1): the warehouse tab shows
    // the rows of the prior or next site row (a pending warehouse edit
    // posted first); a site without rows gets a new row, not posted.
    void MoveSite(int step);
    TSelWHForm* WarehousePicker();
    // The grids' navigators: first, prior, next, last, insert, delete
    // (nvFTFirst … nvFTDelete, nvStockFirst … nvStockDelete). Deleting asks
    // no question and is enabled exactly while the row is not locked.
    QToolButton* nvFT[6] = {};
    QToolButton* nvStock[6] = {};
    // Locking after every scroll, post and delete and after the tab
    // changes: a site row is locked when the grid is empty, the row is in
    // use or it is the item's default site; a warehouse row when the site's
    // list is empty and no row is being inserted, the row is in use, or it
    // is the item's default warehouse or the current site's default
    // warehouse. A locked row's code editor shows the read-only look.
    void UpdateRowLocks();
    bool SiteRowLocked();
    bool WarehouseRowLocked();
    void NavigatorStep(bool site, int step);
    platform::ui::MaskEdit* edFTFTCode = nullptr;
    platform::ui::MaskEdit* edInvWHCode = nullptr;
    platform::ui::MaskEdit* edFTUMName = nullptr;
    platform::ui::MaskEdit* edFTPackUMName = nullptr;
    platform::ui::MaskEdit* edInvUMName = nullptr;
    platform::ui::MaskEdit* edInvPackUMName = nullptr;

    // ---- save
    // "保存": false when a check stopped it or the transaction failed (the
    // dialog stays open with the input).
    bool btnOkClick();
    // Sales and purchase ratio columns from the item's conversions (asked
    // of the server, inside the save's transaction).
    void FillUnitRatios();

    // ---- design picture (cdsImage, one row, ItNo 1)
    // The first visit of the design tab after a show opens the picture row
    // (a new one when the item has none); every visit sizes the picture.
    void OpenImage();
    // Loads a picture file into the row (false with the warning shown when
    // it is no picture the client reads); an empty path clears it.
    bool LoadImageFile(const QString& path);
    void ShowImage();
    // The sizing rule of "显示实际图像大小".
    void SizeImage();
    // The picture file to load ("载入图像"); empty: QFileDialog.
    static std::function<QString(QWidget* parent)> ChooseImageFile;
    platform::ClientDataSet* cdsImage = nullptr;
    platform::ClientDataSet* cdsAccessories = nullptr;
    TAccessoriesPage* tsAccessories = nullptr;
    QScrollArea* sbxImage = nullptr;
    QLabel* imgDrwg = nullptr;
    QCheckBox* ckRealSize = nullptr;
    bool m_imageOpened = false;

    // ---- custom tab
    void PartPropButtonClick(int column);   // 1..20
    bool ValidatePartProp(int column, const QString& text);
    void btnDefaultValueClick();
    // "将此配置设为默认值": writes the template; false with the message shown.
    bool btnSetDefClick();
    QString TemplateFile() const;

    // The sub-dialogs' factories (tests answer them).
    TDefMCaseForm* ClassDialog(int group);
    TSelSupplierForm* SupplierPicker();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsTree = nullptr;
    platform::ClientDataSet* cdsSTree = nullptr;
    platform::ClientDataSet* cdsMCa = nullptr;
    platform::ClientDataSet* cdsManufacturer = nullptr;
    platform::ClientDataSet* cdsBuyer = nullptr;
    platform::ClientDataSet* cdsPartWH = nullptr;
    platform::ClientDataSet* cdsUMCase = nullptr;
    platform::ClientDataSet* cdsAlt = nullptr;
    platform::ClientDataSet* cdsUM = nullptr;
    platform::ClientDataSet* cdsCuxUM = nullptr;
    platform::ClientDataSet* cdsPartUM = nullptr;
    platform::ClientDataSet* cdsStdAlt = nullptr;
    platform::ClientDataSet* cdsPlant = nullptr;
    platform::ClientDataSet* cdsStock = nullptr;
    platform::ClientDataSet* cdsAcctCase = nullptr;
    platform::ClientDataSet* cdsWHCoCase = nullptr;
    platform::ClientDataSet* cdsCoLevel = nullptr;
    platform::ClientDataSet* cdsFromCase = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ClientDataSet* cdsCopy = nullptr;
    platform::ClientDataSet* cdsClassRow = nullptr;

    QLabel* lbTitle = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsCustom = nullptr;
    QWidget* tsFinance = nullptr;
    platform::ui::MaskEdit* edPartCode = nullptr;
    TQXBitBtn* sbCode = nullptr;
    platform::ui::LookupComboBox* edMCa = nullptr;
    TQXBitBtn* sbGroup = nullptr;
    platform::ui::MaskEdit* edEANCode = nullptr;
    QToolButton* sbEAN[3] = {};
    platform::ui::MaskEdit* edPartDesc = nullptr;
    platform::ui::MaskEdit* edMarque = nullptr;
    platform::ui::MaskEdit* edSearchKey = nullptr;
    platform::ui::TreePopupEdit* edMCName = nullptr;
    platform::ui::TreePopupEdit* edMCSFullName = nullptr;
    TQXBitBtn* sbMCCode = nullptr;
    TQXBitBtn* sbMCSCode = nullptr;
    TQXBitBtn* sbUM = nullptr;
    platform::ui::LookupComboBox* edPartFTCode = nullptr;
    platform::ui::LookupComboBox* edPartWHCode = nullptr;
    platform::ui::LookupComboBox* edUMCase = nullptr;
    platform::ui::LookupComboBox* edUMCode = nullptr;
    platform::ui::LookupComboBox* edCuxUMCase = nullptr;
    platform::ui::LookupComboBox* edCuxUM = nullptr;
    platform::ui::CheckBox* ckDynamicUM = nullptr;
    platform::ui::CheckBox* ckPackQtyToInt = nullptr;
    platform::ui::LookupComboBox* edMftrID = nullptr;
    TQXBitBtn* sbMftr = nullptr;
    platform::ui::CheckBox* ckIsBatch = nullptr;
    platform::ui::CheckBox* ckIsSerialNumber = nullptr;
    platform::ui::CheckBox* ckUsefulLife = nullptr;
    QWidget* plShelfLife = nullptr;
    QCheckBox* ckPartStatus = nullptr;
    platform::ui::LookupComboBox* edPurUM = nullptr;
    platform::ui::LookupComboBox* edPurPackUM = nullptr;
    platform::ui::LookupComboBox* edSalUM = nullptr;
    platform::ui::LookupComboBox* edSalPackUM = nullptr;
    platform::ui::LookupComboBox* edPurTax = nullptr;
    platform::ui::LookupComboBox* edSalTax = nullptr;
    TQXBitBtn* sbPurTax = nullptr;
    TQXBitBtn* sbSalTax = nullptr;
    platform::ui::CurrencyEdit* edPurTaxRate = nullptr;
    platform::ui::CurrencyEdit* edSalTaxRate = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edBuyerID = nullptr;
    platform::ui::MaskEdit* edGeneSuppCode = nullptr;
    platform::ui::MaskEdit* edGeneSuppName = nullptr;
    QLabel* lbPartProp[20] = {};
    platform::ui::MaskEdit* edPartProp[20] = {};
    QCheckBox* ckDefProp[10] = {};
    QLabel* lbDefPropCaption = nullptr;
    TQXBitBtn* btnDefaultValue = nullptr;
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    TQXBitBtn* btnSetDef = nullptr;
    QCheckBox* ckContinue = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneral(QWidget* page);
    void BuildTrade(QWidget* page);
    void BuildStockTabs(QWidget* sites, QWidget* warehouses);
    void BuildDesign(QWidget* page);
    void BuildImage(QGridLayout* grid, int row);
    void BuildAttachments();
    void BuildCustom(QWidget* page);
    void NewItemValues();
    void OpenUnitRows();
    bool RequiredValues();
    bool ConsistencyChecks();
    bool CompleteBeforeSave();
    void WriteSaved();
    void CopyToList();
    QWidget* Fail(QWidget* editor, int tab, const QString& message = QString());
    void LoadCustomCaptions();
    void LockUnits();
    void TakeClass(platform::ClientDataSet& tree, bool main);
    void ClearClass(bool main);
    bool ValidateClass(platform::ClientDataSet& tree, bool main, const QString& text);
    void DefineClass(int group);
    void ShowTaxRate(bool purchase);
    void EnsureEdit();
    platform::ClientDataSet* PropertyList(const QString& name, const QString& type);
    static TQXBitBtn* EllipsisButton(QWidget* parent, const char* name, const QString& hint);
    static QWidget* EditorWithButton(QWidget* parent, QWidget* editor, QWidget* button);
    static void PutRow(QGridLayout* grid, QWidget* page, int row, int column, const QString& caption, QWidget* editor);
    platform::ui::LookupComboBox* LookupEditor(QWidget* page, const char* name, const char* field,
                                               platform::ClientDataSet* list, const char* key, const char* shown);

    TDefMCaseForm* m_classDialogs[2] = {};
    TSelSupplierForm* m_supplier = nullptr;
    TDefMCaForm* m_groups = nullptr;
    TDefManufacturerForm* m_manufacturers = nullptr;
    TDefPurTaxForm* m_purTaxes = nullptr;
    TDefSalTaxForm* m_salTaxes = nullptr;
    int m_barcode = 1;
    // The PartID a new item took for good before its save (property values).
    int m_takenID = 0;
    TDefPartAltForm* m_partAlt = nullptr;
    TSelPartUnitForm* m_unitPicker = nullptr;
    TSelFTForm* m_sitePicker = nullptr;
    TSelWHForm* m_warehousePicker = nullptr;
    void PickUnit(bool site, bool pack);
};
