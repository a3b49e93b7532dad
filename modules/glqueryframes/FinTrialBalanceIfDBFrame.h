#pragma once
// The query-condition frame of the trial balance. The form creates it in
// its filter panel, copies its font into it, sets OnRefresh and
// OnOptionChange and calls InitFrame once. It asks for one posting period
// (year and period; the end inputs exist hidden and mirror the begin), the
// currency ("ALLCUR" "(综合本位币)" first), the top level of the accounts
// shown ("科目级次"; the begin level stays 1), and the options "包含未登帐凭证",
// "仅显示明细科目" and "显示封存科目", each of which refreshes. It carries the
// label lbInfo on which the form writes the result of its balance check,
// and "显示数量列", which the form shows and which raises OnOptionChange.
//
// Everything a run needs is in the one-row condition record cdsWhere.
// ResolvePeriods writes the one period into both ends (BeginDate its first,
// EndDate its last posting day). The form takes one value (Conditions,
// GLFrameConditions.h) with the three condition texts:
//   levelWhere       the display condition on the result rows;
//   balanceRowWhere  the row filter of an account range;
//   query.acctWhere  @AcctWhere of the balance batch, on the chart of
//                    accounts joined as TA;
// and the currency as shown, the period inputs, the begin account's level
// and "显示数量列".
// A range end is compared as "type-levelcode" (CAST(AcctType AS VarChar) +
// '-' + LevelCode), so a range runs across account types in their order;
// every inserted value is a quoted literal with its quotes doubled. The
// account range inputs exist on the shared account popup but stay hidden:
// in the trial balance the range is always empty.

#include "modules/glqueryframes/GLFrameConditions.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QSpinBox;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace glqueryframes {
class AccountPopup;
class PeriodInputs;
} // namespace glqueryframes
namespace platform::ui {
class CheckBox;
class EditStyle;
class GridView;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

class TFinTrialBalanceIfDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFinTrialBalanceIfDBFrame(QWidget* parent = nullptr);
    ~TFinTrialBalanceIfDBFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;       // the condition record (one row)
    platform::ClientDataSet* cdsAccount = nullptr;     // QX_BMListAccounting, filtered
    platform::ClientDataSet* cdsCur = nullptr;         // QX_BMListCurrency with "ALLCUR" first
    platform::ClientDataSet* cdsPeriods = nullptr;     // QX_FINPostingPeriods look-ups
    platform::ClientDataSet* cdsShowStyle = nullptr;   // the four display styles (editor hidden)

    // ---- visible controls
    platform::ui::LookupComboBox* edCur = nullptr;     // CurrCode, shows CurrName
    std::unique_ptr<glqueryframes::PeriodInputs> periods;   // edBeginYear, edBeginPeriod (the end inputs hidden)
    QLineEdit* edEndLevels = nullptr;                  // "科目级次"
    QSpinBox* sbEndLevels = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;        // "包含未登帐凭证"
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;    // "仅显示明细科目"
    platform::ui::CheckBox* ckFrozen = nullptr;        // "显示封存科目"
    TQXSpeedButton* btnRefresh = nullptr;
    QCheckBox* ckShowQty = nullptr;                    // "显示数量列", hidden until the form shows it
    QLabel* lbInfo = nullptr;                          // the check's result, hidden until the form shows it

    // ---- hidden controls
    platform::ui::PopupEdit* edBeginAcctCode = nullptr;
    platform::ui::PopupEdit* edEndAcctCode = nullptr;
    QLineEdit* edBeginLevels = nullptr;
    QSpinBox* sbBeginLevels = nullptr;
    platform::ui::CheckBox* ckBeingTag = nullptr;          // "无发生额不显示"
    platform::ui::CheckBox* ckBeingBalanceTag = nullptr;   // "余额为零且无发生额不显示"
    platform::ui::LookupComboBox* edShowStyle = nullptr;
    QCheckBox* ckOnlySelect = nullptr;                     // "仅汇总选择的子阶科目"; the form checks it
    glqueryframes::AccountPopup* accountList = nullptr;         // the range inputs' popup
    QWidget* plAcctPopop = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // The form's load, raised with true.
    std::function<void(bool)> OnRefresh;
    // Raised when the value of ckShowQty or of ckOnlySelect changes.
    std::function<void()> OnOptionChange;

    void InitFrame();
    // Throws platform::Error("输入开始会计期间无效。") with the focus on the year.
    void ResolvePeriods();
    // The conditions of the record and the inputs as they stand.
    glqueryframes::FrameConditions Conditions() const;
    // The begin-level rule: BeginLevels := the begin spin, EndLevels raised to it.
    void sbBeginLevelsPropertiesEditValueChanged();
    // The begin spin set as the form starts, then the begin-level rule.
    void SetBeginLevels(int levels);
    // The account fragment on or off (the form turns it on).
    void SetAccountFragment(bool on);
    // "显示数量列" shown (the form shows it once).
    void ShowQtyOption();
    // The check's result on lbInfo: text in colour, shown; ClearInfo empties
    // it; SetInfoShown shows or hides it.
    void ShowInfo(const QString& text, const QColor& colour);
    void ClearInfo();
    void SetInfoShown(bool shown);

    // ---- operations of the controls (public for the form and the tests)
    void ApplyAccountFilter();
    // A typed or spun level of one end (capped at 10); "0" or empty gives 2.
    void TakeLevel(bool begin);
    void TakeBeginAccount();
    void TakeEndAccount();
    // A typed account code on leaving a range input; throws "输入科目代码无效。".
    void ValidateAccountCode(bool begin, const QString& text);
    void OpenAccountPopup(const QString& side);
    void CloseAccountPopup();
    void grdDataDblClick();
    void btnRefreshClick();
    QString AccountNameText() const;
    bool Loading() const { return m_loading; }

private:
    void BuildControls();
    void ShowLevels();
    void ShowAccounts();
    void LevelStateChanged();
    void OptionClicked();
    void Refresh();

    bool m_loading = false;
    bool m_showing = false;
    QString m_side = QStringLiteral("B");
    int m_lastBeginAcct = -1;
};
