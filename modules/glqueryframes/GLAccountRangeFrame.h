#pragma once
// The base of the GL query frames that pick a begin and an end account
// (the general-ledger frame, the daily report's frame): the condition
// record, the chart of accounts, the currency and period look-ups, the edit
// styles, the currency editor and the account range (GLAccountRangeInputs)
// with its popup, and the operations on them that books and tests call.
// A frame names its account edits and popup and gives its range rules;
// it decides what a completed range does (RangeCompleted, the query) and
// may add to taking an account (TakeBeginAccount, TakeEndAccount).

#include "modules/glqueryframes/GLAccountRangeInputs.h"

#include <QWidget>

class QLineEdit;
class QSpinBox;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CheckBox;
class EditStyle;
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TGLAccountRangeFrame : public QWidget {
    Q_OBJECT
public:
    ~TGLAccountRangeFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;     // the condition record (one row)
    platform::ClientDataSet* cdsAccount = nullptr;   // QX_BMListAccounting, filtered on the client
    platform::ClientDataSet* cdsCur = nullptr;       // QX_BMListCurrency with "ALLCUR" first
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods look-ups

    // ---- controls
    platform::ui::LookupComboBox* edCur = nullptr;   // CurrCode, shows CurrName
    glqueryframes::AccountRangeInputs* range = nullptr;   // the two account edits and their popup
    glqueryframes::AccountPopup* accountList = nullptr;   // the popup's pieces (below)
    platform::ui::GridView* grdData = nullptr;       // the account grid
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;  // "仅显示明细科目"
    platform::ui::CheckBox* ckFrozen = nullptr;      // "显示封存科目"
    QLineEdit* edBeginLevels = nullptr;              // "显示科目级次"
    QSpinBox* sbBeginLevels = nullptr;
    QLineEdit* edEndLevels = nullptr;
    QSpinBox* sbEndLevels = nullptr;
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // Set while the frame starts.
    bool Initializing = false;

    // ---- the account range (public for the books and tests)
    void ApplyAccountFilter();
    // Copy the popup's current account into a side.
    virtual void TakeBeginAccount();
    virtual void TakeEndAccount();
    // A typed account code on leaving an account edit; throws "输入科目代码无效。".
    void ValidateAccountCode(bool begin, const QString& text);
    // A typed or spun level; "0" or empty gives 2.
    void ValidateBeginLevels();
    void ValidateEndLevels();
    // The begin level set as the book starts, checked as a typed one.
    void SetBeginLevels(int levels);
    // Opens the popup for a side ("B" or "E").
    void OpenAccountPopup(const QString& side);
    void CloseAccountPopup();
    int AccountPopupHeight() const;
    // The double-click in the popup grid: the row into the side being
    // picked; a picked end with both edits filled completes the range
    // (RangeCompleted), else the currency editor takes the focus.
    void grdDataDblClick();
    // The text the popup grid shows in the name column for the current row.
    QString AccountNameText() const;

protected:
    TGLAccountRangeFrame(QWidget* parent, const QString& beginEdit, const QString& endEdit, const QString& popupName,
                         const glqueryframes::AccountRangeRules& rules);
    virtual void RangeCompleted() = 0;
    // The start every such frame makes (from its InitFrame, with Initializing
    // set): the frame fills its parent, the interface looks, the chart and
    // the currencies (with "ALLCUR" first) read once.
    void StartFrame();
    // The end of the start, after the record is bound: the range and the
    // level state shown, Initializing cleared, the list filtered.
    void FinishStart();
};
