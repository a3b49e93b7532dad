#pragma once
// TPartnerListForm: the customer and supplier lists, one engine with a side
// record (TPartnerListSide) that names the partner's fields, columns,
// neighbour lists, usage providers, dependent rows and the rules that
// differ. TCustomerListForm (salesmasters) and TSupplierListForm
// (buymasters) choose their side, their record dialog and add their own
// buttons.
//
// Partners are found by a text (fields beginning with it or containing
// it, as the side names them) or by a district picked in the district tree
// (a leaf: its partners; a district with sub-districts: its whole
// sub-tree, by level code), behind the row limit, newest business first.
//
// - "新建"/"修改" (and a double-click, whatever the level) open the record
//   dialog, made on first use and kept (browse mode at levels 0 and 3). A
//   cancelled dialog leaves the list row as it was. A side that ticks
//   "保存后连续创建…" ticks it for new and clears it for edit.
// - "禁用"/"启用" toggles the status in one server transaction, after a
//   question when the side asks one; a refused toggle is cancelled, so the
//   list shows the stored status.
// - "删除": the usage check through the side's providers first, then the
//   question, then the partner with its dependent rows in one server
//   transaction. The server checks the usage again inside that
//   transaction (its own table of referencing tables), so a document saved
//   meanwhile still stops it.
// - The attachments action: a side that counts attachments writes the
//   dialog's count into AccesCount (only that row is sent; a failure is a
//   status-bar warning and cancels the change).
// - "浏览主页" opens an http or https home page only.
// - "导入" opens the side's import dialog (TPartnerImportForm), enabled at
//   levels 1 and 2.

#include "framework/QXBrowseForm.h"

#include <QList>
#include <QStringList>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;
class TPartnerRecordForm;
struct TPartnerInfoSide;

namespace platform::ui {
class GridStyle;
class TreePopupEdit;
} // namespace platform::ui

struct TPartnerListSide {
    const TPartnerInfoSide& info;
    const char* formName;             // object name
    const char* noun;                 // "客户" / "供应商"
    const char* editHint;             // "修改客户" / "修改供应商资料"
    const char* groupProvider, *groupName;
    const char* lastDate;             // LastSalDate / LastPurDate: the default order
    // The search fields in order; true: contains the text, false: begins with it.
    QList<QPair<const char*, bool>> findFields;
    struct Neighbour {
        const char* button, *caption, *hint, *module;
        int objType;
    };
    Neighbour neighbours[2];
    struct Column {
        const char* field, *caption;
        int width;
        bool visible;
    };
    QList<Column> columns;
    QStringList balanceFields;        // shown as ",0.00#### RMB"
    QStringList usageProviders;       // asked in order before a delete
    // Dependent rows deleted with the partner (provider, condition
    // followed by the partner's id), before the partner row.
    QList<QPair<const char*, const char*>> dependents;
    bool asksToggle;                  // question before the toggle; "AC" → "CL", else "AC"
    bool countsAttachments;           // AccesCount follows the attachments dialog
    bool ticksSaveToNew;              // "保存后连续创建…": ticked for new, cleared for edit
};

class TPartnerListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TPartnerListForm(const TPartnerListSide& side, std::function<TPartnerRecordForm*()> makeDialog);
    ~TPartnerListForm() override;

    const TPartnerListSide& ListSide() const { return m_side; }

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateState() override;
    void UpdateShellActions() override;
    void Accessories() override;

    // The search condition of a find text ("" for an empty text).
    static QString FindCondition(const TPartnerListSide& side, const QString& text);
    // The search condition of a district.
    static QString DistrictCondition(const QString& fullName, const QString& levelCode, bool leaf);

    void ApplyFind(const QString& text);
    void ApplyTop(int count);
    // The tree's current district.
    void PickDistrict();
    // "新建" (isNew) or "修改": the dialog's result.
    int OpenRecord(bool isNew);
    void ToggleStatus();
    // "删除": false when nothing was deleted.
    bool DeletePartner();
    void OpenWebPage();
    void OpenModuleOf(const QString& code);
    // "导入": a new import dialog of the side (ImportFormClass), handed the
    // list's grid view; on OK the list reloads. The dialog's result.
    int OpenImport();
    std::function<class TPartnerImportForm*(QWidget* owner)> ImportFormClass;
    // The import dialog while it is open (tests).
    class TPartnerImportForm* ImportDialog() const { return m_import; }

    QToolButton* Button(const char* name) const;
    int Level() const { return m_level; }
    TPartnerRecordForm* RecordDialog() const { return m_dialog; }
    // The focused partner's id (0 on an empty list).
    int FocusedID() const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsGroup = nullptr;
    platform::ClientDataSet* cdsDistrict = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    QSpinBox* edTop = nullptr;
    QLineEdit* edValue = nullptr;
    platform::ui::TreePopupEdit* edDistrict = nullptr;

protected:
    // A toolbar button before the stretch; rowButton: enabled with the
    // writing commands when the list has rows.
    QToolButton* AddButton(const char* text, const char* name, const char* hint, std::function<void()> action,
                           bool rowButton = false);
    void Failed(const std::exception& e, const QString& plain);

private:
    const TPartnerListSide& m_side;
    std::function<TPartnerRecordForm*()> m_makeDialog;
    int m_level = 0;
    TPartnerRecordForm* m_dialog = nullptr;
    class TPartnerImportForm* m_import = nullptr;
    platform::ui::GridStyle* m_greyRow = nullptr;
    QTimer* m_scrollTimer = nullptr;
    QHBoxLayout* m_tools = nullptr;
    QStringList m_rowButtons;
};
