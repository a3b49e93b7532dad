#pragma once
// The engine of the two auxiliary-item condition strips: the frame of the
// item books (TFinGLItemBalanceIfDBFrame) and the frame of their linked
// variants, which other forms open with a ready condition record
// (TFinGLItemSBalanceIfDBFrame). Both hold the same record and lists, let
// the user choose the item type, the item, one account or all, the
// currency and the period range, resolve the periods (ResolvePeriods),
// take over records of other forms (LoadConditions) and answer the books'
// requests for SQL fragments (the Get* builders hand the record to
// GLItemFragments). Each twin names its own callback and table
// fields; the engine keeps them as m_reload, m_sourceTable, m_balanceTable
// and m_noAutoRefresh (while false, choosing an account refreshes at once;
// the linked frame never clears it).
//
// Use (a book):
//   frame = new TFinGLItemBalanceIfDBFrame(filterPanel);
//   frame->OnReload = [this](int) { LoadData(); };
//   frame->InitFrame();
//   frame->LoadConditions("O", packetXml);       // opened from another form
//   frame->ResolvePeriods();                     // before every query; throws the message
//   frame->Conditions().currName;                // what the inputs show
//   frame->FreeSelectors();                      // when the book goes
//
// The record cdsWhere holds one row. Item types: "S" supplier, "C"
// customer, "D" department, "E" employee, "W" warehouse, "P" item, "OG",
// "SO", "PO" organisations and offices, "PJ" project, "DEF:n" values and
// "LEVEL:n" classes of check item n, and the statistical "SYS:" types (SG,
// SQ, CG, CQ, DC, SA, CI, PG, PM, PC); "A" (account) as detail type only.
// The item-type list (QX_FINFixCheckClass) offers fewer types than the
// frame handles: conditions loaded with any of them work all the same.
//
// Flags: loading is set only inside InitFrame (no handler refreshes or
// refilters then); busy is set while the frame writes the item fields
// itself (the drop-down and currency handlers do nothing then).

#include "modules/glqueryframes/GLFrameConditions.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QSpinBox;
class TQXSpeedButton;
class TSelListForm;
class TSelAccountingCheckItemForm;
class TSelCheckItemClassForm;
class TDefDistrictForm;
class TDefMCaseForm;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CustomEdit;
class EditStyle;
class GridView;
class LookupComboBox;
class MaskEdit;
class PopupEdit;
} // namespace platform::ui
namespace GLItemEntry {
class ItemEntry;
struct DropDown;
struct EntryRules;
} // namespace GLItemEntry
namespace glqueryframes {
class PeriodInputs;

class ItemConditionFrame : public QWidget {
    Q_OBJECT
public:
    // The two strips' layouts: the linked one starts with the account and
    // keeps the item class hidden (it comes with the passed record); the
    // item books' one starts with the class chooser "核算类别", then the
    // item, its levels, the account "科目", the currency and the periods
    // with "年", "期 - 至" and "期".
    enum class Strip { Linked, ItemBooks };

protected:
    ItemConditionFrame(QWidget* parent, Strip strip);

public:
    ~ItemConditionFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;       // the condition record
    platform::ClientDataSet* cdsItemType = nullptr;    // QX_FINFixCheckClass without the hidden types
    platform::ClientDataSet* cdsDetailType = nullptr;  // the item types and "A" (科目), by ID
    platform::ClientDataSet* cdsAccount = nullptr;     // leaf accounts and the all-accounts row
    platform::ClientDataSet* cdsCur = nullptr;         // "ALLCUR" and the currencies
    platform::ClientDataSet* cdsPeriods = nullptr;     // period look-ups
    platform::ClientDataSet* cdsOGCode = nullptr;
    platform::ClientDataSet* cdsSOCode = nullptr;
    platform::ClientDataSet* cdsPOCode = nullptr;
    platform::ClientDataSet* cdsProject = nullptr;
    platform::ClientDataSet* cdsSuppGroup = nullptr;
    platform::ClientDataSet* cdsCustGroup = nullptr;
    platform::ClientDataSet* cdsDC = nullptr;
    platform::ClientDataSet* cdsSA = nullptr;
    platform::ClientDataSet* cdsIndustry = nullptr;
    platform::ClientDataSet* cdsMCa = nullptr;
    platform::ClientDataSet* cdsItem = nullptr;        // the list behind the current item
    platform::ClientDataSet* cdsPublic = nullptr;      // typed look-ups and loaded packets

    // ---- controls
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;
    QLabel* lbAcctCode = nullptr;
    platform::ui::PopupEdit* edBeginAcctCode = nullptr;   // shows BeginAcctName
    QWidget* plAcctPopop = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::CheckBox* ckFrozen = nullptr;           // "显示封存科目" (Frozen)
    QLabel* lbItemType = nullptr;                         // "核算类别" (hidden)
    platform::ui::LookupComboBox* edItemType = nullptr;   // ItemType (hidden)
    QLabel* lbItemName = nullptr;                         // the item type's caption
    platform::ui::ButtonEdit* edItemCode = nullptr;       // shows ItemDesc
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    platform::ui::LookupComboBox* edSuppGroup = nullptr;
    platform::ui::LookupComboBox* edCustGroup = nullptr;
    platform::ui::LookupComboBox* edDC = nullptr;
    platform::ui::LookupComboBox* edSA = nullptr;
    platform::ui::LookupComboBox* edIndustry = nullptr;
    platform::ui::LookupComboBox* edMCa = nullptr;
    TQXSpeedButton* btnPriorItem = nullptr;   // "显示上一核算项目"
    TQXSpeedButton* btnNextNext = nullptr;    // "显示下一核算项目"
    QLabel* lbItemLevels = nullptr;           // "核算级次"
    platform::ui::MaskEdit* edItemLevels = nullptr;
    QSpinBox* sbItemLevels = nullptr;
    QWidget* plDetailLevels = nullptr;        // hidden
    platform::ui::MaskEdit* edDetailLevels = nullptr;
    QSpinBox* sbDetailLevels = nullptr;
    QLabel* lbCur = nullptr;
    platform::ui::LookupComboBox* edCur = nullptr;   // CurrCode
    QLabel* lbPeriod = nullptr;
    TQXSpeedButton* btnRefresh = nullptr;     // "刷新数据"
    QCheckBox* ckOnlySelect = nullptr;        // "仅汇总选择的子阶科目" (hidden, not read here)

    // The year and period editors: edBeginYear … sbEndPeriod.
    glqueryframes::PeriodInputs& Periods() const { return *m_periods; }

    // ---- operations of the books
    void InitFrame();
    // packet: a condition record as an XML data packet; mode "O" also moves
    // the period editors to its period range. A packet that does not decode
    // leaves the record as it was (with a status warning).
    void LoadConditions(const QString& mode, const QString& packet);
    // The period editors into BeginPeriodID/EndPeriodID and the grouping
    // column names; throws platform::Error with the message of a period
    // that does not exist (the focus on its year editor).
    void ResolvePeriods();
    // What the inputs show beside the record (the currency's and the item
    // type's names, the periods as typed): the book's SQL comes from the
    // record (GLItemFragments), so the value has no condition texts.
    glqueryframes::FrameConditions Conditions() const;
    // The detail level chooser (plDetailLevels) shown or hidden.
    void ShowDetailLevels(bool shown);
    void FreeSelectors();

    // The fragments (GLItemFragments over cdsWhere and the two
    // table names). TypeFilter: the condition of the item ("Item") or of
    // the detail ("Detail").
    QString TypeFilter(const QString& prefix) const;
    QString GetBalanceWhere() const;
    QString GetDocWhere() const;
    QString GetGroupItem() const;
    QString GetSelectGroupItem() const;
    QString GetCollectItem() const;
    QString GetSelectCollectItem() const;
    QString GetDetailKeyField() const;
    QString GetGroupChangeTest() const;
    QString GetItemKeySQL() const;
    QString GetStatKeySQL() const;
    QString GetItemNameSQL() const;
    QString GetStatNameSQL() const;

    bool Loading() const { return m_loading; }
    bool Busy() const { return m_busy; }
    // The check-item id or type code of an item type: n for "DEF:n" and
    // "LEVEL:n", xx for "SYS:xx", the code itself otherwise.
    static QString AcctTypeOf(const QString& itemType);
    // The account-list condition of an item type (parent: the member of a
    // "SYS:" type).
    static QString AccountCondition(const QString& itemType, const QString& parentType);
    // The member whose mark a "SYS:" type needs (read before the hidden
    // types left the list); empty for other types.
    QString ParentTypeOf(const QString& itemType) const;
    // The caption of an item type: the list's, else the record's ItemTypeDesc.
    QString CaptionOf(const QString& itemType) const;
    // The visible item editor (edItemCode or one of the drop-downs).
    platform::ui::CustomEdit* VisibleItemEditor() const;

    // ---- handlers (conditions, account, periods)
    void ApplyAccountFilter();
    void TakeAccount();
    void grdDataDblClick();
    void edBeginAcctCodePropertiesPopup();
    void edBeginAcctCodePropertiesCloseUp();
    // A typed account code; error set with the message when refused.
    void edBeginAcctCodePropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void ckFrozenPropertiesEditValueChanged();

    // ---- handlers (item entry)
    void edItemTypePropertiesChange();
    // Any of the ten drop-down editors (edOGCode … edMCa).
    void DropDownValueChanged(platform::ui::LookupComboBox* editor);
    void btnRefreshClick();
    void edCurPropertiesEditValueChanged();
    void edItemCodePropertiesButtonClick();
    void edItemCodePropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void btnPriorItemClick();
    void btnNextNextClick();
    void sbItemLevelsPropertiesEditValueChanged();
    void edItemLevelsPropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void sbItemLevelsMouseMove();
    void sbDetailLevelsPropertiesEditValueChanged();
    void edDetailLevelsPropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void sbDetailLevelsMouseMove();

    // The pick dialogs (made on first use, kept until FreeSelectors).
    TSelListForm* ListPicker(const QString& itemType);
    TSelAccountingCheckItemForm* CheckItemPicker();
    TSelCheckItemClassForm* CheckClassPicker();
    TDefDistrictForm* DistrictPicker();
    TDefMCaseForm* MaterialClassPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Raised with 1 whenever the conditions changed (the twins' OnRefresh / OnReload).
    std::function<void(int)> m_reload;
    QString m_sourceTable = QStringLiteral("#TAcctItemSource");
    QString m_balanceTable = QStringLiteral("#TGLItemBalance");
    bool m_noAutoRefresh = true;

private:
    // The frame's look-ups (first two rows; a second match opens the pick list).
    static const GLItemEntry::EntryRules& ItemEntryRules();
    void BuildControls();
    void BuildRecord();
    void OpenItemTypes();
    void SetDefaultPeriods();
    void OpenLists();
    void EditWhere();
    void PostAndEdit();
    void ClearAccount(bool withCurrency);
    void ShowRecord();
    void Refresh();
    void TakeListItem();
    // Previous (-1) or next (1) row of cdsItem; nothing at its ends.
    void StepItem(int step);
    void ClearItem();
    void SetPriorNextButtons();
    void ArrangeItemEditors(const QString& itemType);
    void ArrangeLevelEditors(bool shown);
    platform::ClientDataSet& DropDownList(const GLItemEntry::DropDown& dropDown);
    // A typed text; false with errorText when nothing matches.
    bool LookupItem(const QString& itemType, const QString& text, QString& errorText);
    void SetLevels(QSpinBox* spin, platform::ui::MaskEdit* edit, const char* field, int value);
    void Refuse(QWidget* editor, const QString& message);
    void WireValidate(platform::ui::CustomEdit* editor,
                      void (ItemConditionFrame::*handler)(platform::Variant&, QString&, bool&));

    std::vector<std::unique_ptr<platform::ClientDataSet>> m_lists;   // the datasets above
    std::unique_ptr<glqueryframes::PeriodInputs> m_periods;
    QList<platform::ui::LookupComboBox*> m_dropDownEditors;
    QHash<QString, QString> m_parentTypes;   // item type -> PItemType, as read
    QHash<QString, QString> m_captions;      // item type -> ItemTypeDesc, as read
    Strip m_strip;
    bool m_loading = false;
    bool m_busy = false;
    int m_lastAccount = -1;
    // The item entry shared with the item picker frame (its pick dialogs too).
    std::unique_ptr<GLItemEntry::ItemEntry> m_entry;
};

} // namespace glqueryframes
