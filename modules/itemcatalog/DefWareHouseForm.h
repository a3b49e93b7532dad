#pragma once
// The warehouses (module "BDWH", object type 1030): the list
// TDefWareHouseForm ("仓库清单"), its record dialog TDefWareHouseMForm
// ("定义仓库") and the warehouse groups' editor TDefWHTypeForm.
//
// - A warehouse is known by its site and code (T0100030 is unique on
//   FTCode, WHCode); the same code may stand in another site. The dialog's
//   duplicate check reads the server before the save; a concurrent insert
//   of the same code is refused by the table's key and fails that save.
// - A new warehouse takes the session's site, the server's date, the first
//   group and the first costing method (CoCase and BatchCoCase); its id
//   (entity class "WHID") is taken inside the save's transaction.
// - The costing list of CoCase leaves out "BA", "BF" (batch methods) and
//   "V"; the batch list leaves out "V". "V" is removed on the client only.
// - The save keeps the warehouse's account configuration consistent: a row
//   holding no account is deleted and PartAcctID set null; a new row with
//   accounts takes an id (entity class "PartAcctID"). The dialog shows no
//   account editors. A failed save gives the ids taken back (they were
//   taken in the rolled-back transaction) and keeps the user's edits.
// - An existing warehouse runs the server's transaction hooks TrnsBefore
//   and TrnsAfter (1030, 0, 0, 0, FTCode, WHCode, LOGINID); a refusal text
//   fails the save.
// - Rights: "添加" at levels 1 and 2, "修改" (and the double-click) at
//   level 1 only; a dialog opened at another level is in browse mode.

#include "framework/QXDialogForms.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "modules/itemcatalog/CatalogListForm.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class TQXBitBtn;

namespace platform::ui {
class CheckBox;
class DateEdit;
class LookupComboBox;
class Memo;
class MaskEdit;
} // namespace platform::ui

// The warehouse groups: property rows of PropType "WHType" (code, name,
// remark, order). A new row's code is the next number after the highest
// numeric code, zero-filled to two digits; its order the row count + 1.
class TDefWHTypeForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefWHTypeForm(QWidget* parent = nullptr);
};

class TDefWareHouseMForm : public TRecordDialogForm {
    Q_OBJECT
public:
    explicit TDefWareHouseMForm(QWidget* parent = nullptr);

    void InitDialog() override;
    bool CanSave() override;
    bool Validate() override;
    bool SaveRecord() override;

    // "保存(&S)": saves; a failure is shown and the dialog stays open. With
    // "保存后连续添加仓库" ticked a new warehouse follows, else OK.
    void btnSaveClick();
    // The group editor; on OK the group list is reread and a writable
    // group editor takes the chosen group.
    void cbWHTypeClick();

    // The costing-method lists as the dialog offers them.
    static QString CoCaseCondition();
    static QString BatchCoCaseCondition();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWHType = nullptr;
    platform::ClientDataSet* cdsCoCase = nullptr;
    platform::ClientDataSet* cdsBatchCoCase = nullptr;
    platform::ClientDataSet* cdsCheck = nullptr;
    platform::ClientDataSet* cdsInitPart = nullptr;
    platform::ClientDataSet* cdsAcct = nullptr;

    QLabel* lbTitle = nullptr;
    QTabWidget* pcMain = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::MaskEdit* edWHCode = nullptr;
    platform::ui::LookupComboBox* edWHType = nullptr;
    TQXBitBtn* cbWHType = nullptr;
    platform::ui::MaskEdit* edWHName = nullptr;
    platform::ui::CheckBox* ckOverissue = nullptr;
    platform::ui::CheckBox* ckLock = nullptr;
    platform::ui::MaskEdit* edLocation = nullptr;
    platform::ui::DateEdit* edWhDate = nullptr;
    platform::ui::Memo* edRemark = nullptr;
    QCheckBox* ckEnter = nullptr;
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnClose = nullptr;
    TDefWHTypeForm* WHTypeForm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The account configuration of the shown warehouse (a local row -1
    // when it has none).
    void OpenAccountRow();
    void BeforeSend();
    void AfterSend();
    bool m_newRow = false;
    bool m_beforeSent = false;
    bool m_afterSent = false;
};

class TDefWareHouseForm : public TCatalogListForm {
    Q_OBJECT
public:
    TDefWareHouseForm();

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void UpdateShellActions() override;
    void Accessories() override;
    QString TextCondition(const QString& text) const override;

    // "添加" (isNew) or "修改": the record dialog, made on first use; the
    // list reloads after a save.
    void OpenRecord(bool isNew);
    void OpenPlants();

    TDefWareHouseMForm* Dialog() const { return m_dialog; }
    platform::ClientDataSet* cdsWHType = nullptr;
    platform::ClientDataSet* cdsWHCoCase = nullptr;

private:
    TDefWareHouseMForm* m_dialog = nullptr;
};
