#pragma once
// The account editor of the chart of accounts: adds one account or edits
// one, places it under a parent and after a sibling, and saves it with the
// renumbering of the chart (finance::SaveAccount). The caller sets the
// account to edit (0 or less: a new one), the default parent, sibling,
// type, direction and currency, the title and ckEnter before each show,
// fills the lookup lists once (cdsDC, cdsAcctType, cdsControlType, cdsCur,
// cdsCostRules; a list left closed is read from its provider at the first
// show) and reads Saved and LastAcctID afterwards.
//
// Lists: cdsPAccount is the chart plus the ten class roots (AcctID -1 to
// -10, "没有"), filtered to the possible parents; cdsPosition is the chart
// plus the entry "第一个" (LevelCode "0."), filtered to the chosen parent's
// other children in LevelCode order. edPosition holds the LevelCode of the
// entry the account goes after. The lists and the loaded state are the
// node editor's (framework/common/levels/LevelNodeEdit.h, placed nodes).

#include "framework/QXDialogForms.h"
#include "framework/common/levels/LevelNodeEdit.h"

#include <memory>

class QLabel;
class TQXBitBtn;
class TFinAccountingACItemMForm;

namespace platform::ui {
class CheckBox;
class LookupComboBox;
class Memo;
class TextEdit;
} // namespace platform::ui

class TFinAccountingEntryMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinAccountingEntryMForm(QWidget* parent = nullptr);
    ~TFinAccountingEntryMForm() override;

    // ---- set by the caller before each show
    int AcctID = 0;                // the account to edit; 0 or less: a new one
    QString DefaultPLevelCode;     // parent of a new account
    QString DefaultLevelCode;      // a sibling whose parent is taken otherwise
    int DefaultAcctType = 1;
    QString DefaultDC;
    QString DefaultCurrCode;
    // ---- read by the caller afterwards
    bool Saved = false;
    int LastAcctID = 0;

    void SetTitle(const QString& text);

    // Loads the chart and the account (what showing the dialog does).
    void LoadAccount();
    // "保存(&S)": false when a check or the save failed (the message shown).
    bool SaveAccount();
    // The auxiliary-accounting picker (made on first use).
    void SelectCheckItems();
    TFinAccountingACItemMForm* CheckItemPicker() const { return m_picker.get(); }

    // The lists' filters, run by the change handlers.
    void FilterParentList();
    void FillPositionList();

    platform::ClientDataSet *cdsData, *MData, *cdsPAccount, *cdsPosition, *cdsLevels;
    platform::ClientDataSet *cdsDC, *cdsAcctType, *cdsControlType, *cdsCur, *cdsCostRules, *cdsUM;

    QLabel *lbTitle, *lbItemDesc;
    platform::ui::TextEdit *edAcctCode, *edAcctName, *edHelpCode;
    platform::ui::LookupComboBox *edCurrCode, *edDC, *edAcctType, *edLevels, *edPAccount, *edPosition, *edUMCode;
    platform::ui::CheckBox *ckInFull, *ckFrozen, *ckIsCash, *ckIsBank, *ckIsEquivalent, *ckAdjustRate, *ckQtyEnter,
        *ckComeAndGoCheck, *ckEnter;
    platform::ui::Memo* edACItemDesc;
    TQXBitBtn *btnSelItem, *btnACItem, *btnSave, *btnClose;

    void UpdateState() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenLookupLists();
    void NewAccountDefaults();
    void AttachFieldHandlers();
    void Warn(QWidget* editor, const QString& text);
    // The record number (1 = "第一个") of the chosen position entry; 0 when none.
    int ChosenPosition() const;

    bool m_loading = false;
    bool m_listsOpened = false;
    LevelNodeLoaded m_loaded;   // the account as loaded (empty for a new one)
    bool m_slotLocks[4] = {false, false, false, false};
    std::unique_ptr<TFinAccountingACItemMForm> m_picker;
};
