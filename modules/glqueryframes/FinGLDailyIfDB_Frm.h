#pragma once
// The query-condition frame of the account daily report. The form creates
// it in its filter panel, copies its font into it, sets OnRefresh to its
// data load and calls InitFrame once. Everything a run needs is in the
// one-row condition record cdsWhere: the account range with its display
// levels (the shared account popup), the currency ("ALLCUR" "(综合本位币)"
// first), the date range (by default the dates of the current GL period,
// GLNowPostingFrom/GLNowPostingTo of CDS_SysInitInfo) and the flags the
// form's check boxes write.
//
// ResolvePeriods turns the dates into periods: the begin period is the one
// whose PostingFrom is the latest on or before BeginDate, moved to the GL
// start period when it lies before it (the date stays: the batches test
// voucher dates against it); the end period is the lowest PeriodID whose
// PostingTo is on or after EndDate. No begin period: "输入开始日期无效。";
// no end period or an end date before the begin date: "输入结束日期无效。";
// the focus goes to the date concerned.
//
// The four condition texts (every level code a quoted literal with its
// quotes doubled, GLAccountRangeText.h):
//   GetAcctWhere        @AcctWhere, on the chart of accounts joined as TA;
//   GetDocWhere         @DocWhere, on voucher lines (TA, TV the header):
//                       the account text, " AND (TV.DueTag = 1)" when
//                       unposted vouchers are left out;
//   GetLevelWhere       the display condition on the result rows;
//   GetBalanceRowWhere  the row filter for rows without an account code.
//
// A typed account code is taken when exactly that code is in the filtered
// list, else refused with "输入科目代码无效。".

#include <QWidget>
#include <functional>

class QDate;
class QLineEdit;
class QSpinBox;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace glframes {
class AccountPopup;
class AccountRangeInputs;
} // namespace glframes
namespace platform::ui {
class CheckBox;
class DateEdit;
class EditStyle;
class GridView;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

class TFinGLDailyIfDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFinGLDailyIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLDailyIfDBFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;     // the condition record (one row)
    platform::ClientDataSet* cdsAccount = nullptr;   // QX_BMListAccounting, filtered on the client
    platform::ClientDataSet* cdsCur = nullptr;       // QX_BMListCurrency with "ALLCUR" first
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods look-ups

    // ---- controls
    platform::ui::PopupEdit* edBeginAcctCode = nullptr;   // shows BeginAcctName
    platform::ui::PopupEdit* edEndAcctCode = nullptr;     // shows EndAcctName
    platform::ui::LookupComboBox* edCur = nullptr;        // CurrCode, shows CurrName
    platform::ui::DateEdit* edBeginDate = nullptr;        // BeginDate
    platform::ui::DateEdit* edEndDate = nullptr;          // EndDate
    TQXSpeedButton* btnRefresh = nullptr;
    glframes::AccountRangeInputs* range = nullptr;        // the two account edits and their popup
    glframes::AccountPopup* accountList = nullptr;        // the popup's pieces (below)
    QWidget* plAcctPopop = nullptr;                       // the popup: grid and plAcctIF
    platform::ui::GridView* grdData = nullptr;            // the account grid
    QWidget* plAcctIF = nullptr;                          // levels, leaf and frozen options
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;       // "仅显示明细科目"
    platform::ui::CheckBox* ckFrozen = nullptr;           // "显示封存科目"
    QLineEdit* edBeginLevels = nullptr;                   // "显示科目级次"
    QSpinBox* sbBeginLevels = nullptr;
    QLineEdit* edEndLevels = nullptr;
    QSpinBox* sbEndLevels = nullptr;
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // The form's data load, raised with true.
    std::function<void(bool)> OnRefresh;
    // Set while InitFrame runs.
    bool Initializing = false;

    void InitFrame();
    // Throws platform::Error with the message to show.
    void ResolvePeriods();
    void GetLevelWhere(QString& text) const;
    void GetBalanceRowWhere(QString& text) const;
    void GetAcctWhere(QString& text) const;
    void GetDocWhere(QString& text) const;

    // ---- operations of the controls (public for the form and the tests)
    void ApplyAccountFilter();
    void TakeBeginAccount();
    void TakeEndAccount();
    // A typed account code on leaving an account edit; throws "输入科目代码无效。".
    void ValidateAccountCode(bool begin, const QString& text);
    // A typed or spun level; "0" or empty gives 2.
    void ValidateBeginLevels();
    void ValidateEndLevels();
    // Opens the popup for a side ("B" or "E").
    void OpenAccountPopup(const QString& side);
    void CloseAccountPopup();
    // The double-click in the popup grid: takes the row into the side being
    // picked; a completed range runs the query.
    void grdDataDblClick();
    int AccountPopupHeight() const;
    void btnRefreshClick();
    // The text the popup grid shows in the name column for the current row.
    QString AccountNameText() const;
    const QString& PopupSide() const;

private:
    void BuildControls();
    void CurrencyChanged();
    QDate DateOf(const char* field) const;
};
