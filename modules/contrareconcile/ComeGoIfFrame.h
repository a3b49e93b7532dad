#pragma once
// The condition strip of the current-account forms: one current account,
// one check-item type and one check item of it, the currency and the
// closing year and period (or a period range), kept in the one-row
// condition record cdsWhere that the form reads. The write-off frame
// (TFinGLComeGoCheckIfDBFrame), the statement's and the ageing's frames are
// this engine with their settings and overrides:
//
//   FrameSettings s;                       // what the sister differs in
//   s.allCurrencies = true;                // "ALLCUR" "(综合本位币)" first
//   s.periodRange = true;                  // begin and end year/period
//   class MyFrame : public ComeGoIfFrame {
//       MyFrame(QWidget* p) : ComeGoIfFrame(p, s) {}
//       void ResolvePeriod() override;     // its own period fields
//       bool CheckConditions() override;   // its own required boxes
//   };
//   frame->OnRefresh = [form](bool) { form->LoadData(); };
//   frame->InitFrame();                    // once, after OnRefresh is set
//   frame->FreeSelectors();                // before the frame goes
//
// Accounts: QX_BMListAccounting, detail accounts marked for current-account
// checking, shown as code " - " name in the account drop-down. Check-item
// types: D W S C P E PJ in the type box, and the order-code types OG, SO,
// PO that an account's format may name (their code boxes take the place of
// the item box). Typed item codes enter the look-up as quoted literals
// with their quotes doubled ("TOP 1 WHERE code Like 'text%'").
//
// Flags: initialising is set only inside InitFrame (no filter, timer or
// currency notification runs then).

#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QTimer;
class TQXSpeedButton;
class TSelListForm;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class ButtonEdit;
class CustomEdit;
class EditStyle;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui
namespace glqueryframes {
class AccountPopup;
}
namespace GLItemEntry {
class ItemEntry;
}

namespace contrareconcile {

// What a sister frame differs in, beyond its overrides.
struct FrameSettings {
    // The currency list starts with "ALLCUR" "(综合本位币)".
    bool allCurrencies = false;
    // Begin and end year and period (the statement) instead of one closing period.
    bool periodRange = false;
    // Choosing an account asks for a refresh when the boxes show text.
    bool refreshOnAccount = true;
    // A currency change refreshes at once, whatever the other boxes show.
    bool refreshOnAnyCurrency = false;
    // The item picker refreshes after it closed whichever way, when an item is
    // chosen; false: only after an OK with rows.
    bool refreshAfterAnyPick = true;
    QString periodCaption = QStringLiteral("截止期间");
};

// The record fields an item goes to: the begin item's, or another set (the
// ageing's end item).
struct ItemTarget {
    const char* id;
    const char* code;
    const char* desc;
    const char* ftCode;
};
inline constexpr ItemTarget kBeginItem{"ItemID", "ItemCode", "ItemDesc", "ItemFTCode"};

// The columns a check-item type's rows carry (pickers, master look-ups,
// code lists): id (nullptr: none), code and name.
struct ItemColumns {
    const char* type;
    const char* id;
    const char* code;
    const char* name;
};
// The columns of a type; nullptr for a type without a list (PJ, unknown).
const ItemColumns* ColumnsOf(const QString& itemType);

// The default item type of an account's check-item format (entries such as
// "S:Y" separated by ";"): the first of S, C, D, E, OG, SO, PO, PJ, W, P the
// format marks; empty when it marks none.
QString DefaultItemType(const QString& acItemFormat);

// The typed-code look-up of a type: "TOP 1 WHERE <code> Like '<text>%'"
// (the text a quoted literal), for P most recently used first; empty for a
// type without a master provider.
QString TypedCodeCommand(const QString& itemType, const QString& text);
// The provider of that look-up, and its message when nothing matches.
QString TypedCodeProvider(const QString& itemType);
QString TypedCodeMessage(const QString& itemType);

class ComeGoIfFrame : public QWidget {
    Q_OBJECT
public:
    ~ComeGoIfFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;      // the condition record, one row
    platform::ClientDataSet* cdsItemType = nullptr;   // ItemType, ItemTypeDesc
    platform::ClientDataSet* cdsAccount = nullptr;    // QX_BMListAccounting
    platform::ClientDataSet* cdsCur = nullptr;        // QX_BMListCurrency
    platform::ClientDataSet* cdsPeriods = nullptr;    // QX_FINPostingPeriods look-ups
    platform::ClientDataSet* cdsPublic = nullptr;     // typed-code look-ups
    platform::ClientDataSet* cdsOGCode = nullptr;     // copies of CDS_SalOG, CDS_SalSO, CDS_POCode
    platform::ClientDataSet* cdsSOCode = nullptr;
    platform::ClientDataSet* cdsPOCode = nullptr;
    platform::ClientDataSet* cdsItem = nullptr;       // the rows prior and next walk

    // ---- controls
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;
    QLabel* lbAcctCode = nullptr;                        // "核算科目"
    platform::ui::PopupEdit* edBeginAcctCode = nullptr;  // shows BeginAcctDesc
    QLabel* lbItemType = nullptr;                        // "核算项"
    platform::ui::LookupComboBox* edItemType = nullptr;  // ItemType
    QLabel* lbItemCode = nullptr;                        // "核算项目"
    platform::ui::ButtonEdit* edItemCode = nullptr;      // shows ItemDesc
    platform::ui::LookupComboBox* edOGCode = nullptr;    // ItemCode of OG, SO, PO
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;   // Project
    TQXSpeedButton* btnPriorItem = nullptr;              // "显示上一核算项目"
    TQXSpeedButton* btnNextNext = nullptr;               // "显示下一核算项目"
    QLabel* lbCur = nullptr;                             // "货币"
    platform::ui::LookupComboBox* edCur = nullptr;       // CurrCode
    QLabel* lbPeriod = nullptr;                          // settings.periodCaption
    TQXSpeedButton* btnRefresh = nullptr;                // "刷新数据"
    QCheckBox* ckShowQty = nullptr;                      // "显示数量及单价列" (hidden)
    QCheckBox* ckOnlySelect = nullptr;                   // "仅汇总选择的子阶科目" (hidden)
    QTimer* Timer = nullptr;                             // 200 ms, off at start
    // The account drop-down (its panel is plAcctPopop, its grid grdData).
    glqueryframes::AccountPopup& AccountList() const { return *m_accounts; }
    // The year and period inputs (edBeginYear … sbEndPeriod; the end side
    // shown with settings.periodRange only).
    glqueryframes::PeriodInputs& Periods() const { return *m_periods; }
    const FrameSettings& Settings() const { return m_settings; }

    // The form's load, called with true when the conditions changed enough.
    std::function<void(bool)> OnRefresh;
    // Forwarded from ckShowQty; no form sets it.
    std::function<void()> OnShowQtyClick;

    // ---- operations of the forms
    virtual void InitFrame();
    // The conditions without an item type (the forms start so).
    void ClearItemType();
    // Account, item type, item and currency given; else the message, the
    // focus on the box, false.
    virtual bool CheckConditions();
    // The closing year and period into BeginPeriodID/EndPeriodID,
    // BeginDate/EndDate (both PostingFrom) and BeginPeriodCode; throws
    // platform::Error("输入截止会计期间无效。") with the focus on the year box.
    virtual void ResolvePeriod();
    void FreeSelectors();

    bool Initialising() const { return m_initialising; }
    // The account, item-type, item and currency boxes all show text
    // (sisters name their own fourth box).
    virtual bool BoxesShowText() const;
    // The currency box's and the item-type box's texts.
    QString CurrencyText() const;
    QString ItemTypeText() const;
    // The FormatStr of the chosen currency in the currency list; empty when
    // it is not listed.
    QString CurrencyFormat() const;

    // ---- handlers (public for the tests and the forms)
    void ApplyAccountFilter();
    void edBeginAcctCodePropertiesInitPopup();
    void grdDataDblClick();
    void SelectAccount();
    void edItemTypePropertiesEditValueChanged();
    void edItemCodePropertiesButtonClick();
    // A typed code; error set with errorText when nothing matches.
    void edItemCodePropertiesValidate(platform::Variant& value, QString& errorText, bool& error);
    void btnPriorItemClick();
    void btnNextNextClick();
    void edCurPropertiesEditValueChanged();
    void btnRefreshClick();
    void TimerTimer();
    void ClearItem();

    // The picker of a type (S, C, D, E, W, P), made on first use.
    TSelListForm* Picker(const QString& itemType);
    // Takes the current row of rows (a picker's, a look-up's, a code list's)
    // into target by the type's columns: id (null for W and the codes),
    // code, code " - " name, and FTCode for W.
    void TakeItemRow(platform::ClientDataSet& rows, const QString& itemType, const ItemTarget& target);
    // Looks a typed code up (cdsPublic); false with the type's message.
    bool LookupTypedCode(const QString& itemType, const QString& text, QString& errorText);
    // A code typed for target: the box's own text (code " - " name) asks
    // for no look-up; else the code is looked up and its row taken; error
    // set with errorText when nothing matches.
    void TakeTypedCode(const QString& text, const ItemTarget& target, QString& errorText, bool& error);
    // Opens the item type's picker; an OK with rows takes the chosen row
    // into target and, with copyList, the picker's rows into the item list.
    enum class PickResult { NoPicker, Cancelled, Taken };
    PickResult PickInto(const ItemTarget& target, bool copyList);
    // The checks of the account, item type, item (when needed) and currency
    // boxes; a refusal shows its message, focuses the box, returns false.
    bool CheckBoxes(bool itemNeeded);
    static bool Refuse(QWidget* box, const QString& message);

protected:
    ComeGoIfFrame(QWidget* parent, const FrameSettings& settings);

    // Fields the sister's record adds after the common ones.
    virtual void AddRecordFields(std::vector<glqueryframes::RecordField>& fields) { (void)fields; }
    // Called at the end of the item-type change (the boxes arranged).
    virtual void ItemTypeChanged(const QString& itemType) { (void)itemType; }
    // A picker made just now: S and C tick their open-only box and sort by code.
    virtual void PickerCreated(const QString& itemType, TSelListForm& picker);
    // Where a sister puts its own boxes: after the item boxes and the
    // prior/next buttons, or before the refresh button.
    void InsertAfterItem(QWidget* widget);
    void InsertBeforeRefresh(QWidget* widget);
    // The shown item editor: the item box, a code box or the project box.
    QWidget* ShownItemEditor() const;
    void Refresh();
    void EditWhere();
    void PostWhere();
    // The order-code box and list of OG, SO or PO (nullptr otherwise).
    platform::ui::LookupComboBox* CodeBoxOf(const QString& itemType) const;
    platform::ClientDataSet* CodeListOf(const QString& itemType) const;
    // The code list of OG, SO or PO, copied once from the shell's list.
    platform::ClientDataSet& OpenCodeList(const QString& itemType);
    void ShowItem();
    // A code typed into edit is checked with validate unless quiet is set; a
    // refusal shows the item again (show), its message, and keeps the focus.
    void CheckTypedCode(platform::ui::CustomEdit* edit, const bool& quiet,
                        std::function<void(platform::Variant&, QString&, bool&)> validate, std::function<void()> show);

private:
    void BuildControls();
    void InitLists();
    void BuildRecord();
    void FillItemTypes();
    void OpenLists();
    void CodeBoxChanged(const QString& itemType);
    void ProjectBoxChanged();
    // Prior (-1) or next (1) item of the item list.
    void StepItem(int step);
    void StepCode(int step);
    void SetPriorNextVisible();

    FrameSettings m_settings;
    std::vector<std::unique_ptr<platform::ClientDataSet>> m_lists;
    std::unique_ptr<glqueryframes::PeriodInputs> m_periods;
    glqueryframes::AccountPopup* m_accounts = nullptr;
    std::unique_ptr<GLItemEntry::ItemEntry> m_entry;   // the kept pickers and the list step
    QList<TSelListForm*> m_preparedPickers;
    QHBoxLayout* m_row = nullptr;
    bool m_initialising = false;
    bool m_taking = false;   // the frame writes the record; box handlers do nothing
    int m_lastAccount = -1;
    QString m_lastCurrency;
};

// The write-off's frame: the engine with the write-off's settings.
class TFinGLComeGoCheckIfDBFrame : public ComeGoIfFrame {
    Q_OBJECT
public:
    explicit TFinGLComeGoCheckIfDBFrame(QWidget* parent);
};

} // namespace contrareconcile
