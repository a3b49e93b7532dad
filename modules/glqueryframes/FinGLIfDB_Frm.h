#pragma once
// The query-condition frame of the general-ledger book and the books and
// balance tables built on it. A book creates one in its filter panel,
// copies its font into it, sets OnRefresh to its data load and calls
// InitFrame once. Everything a query run needs is in the one-row condition
// record cdsWhere: the period range (ResolvePeriods turns the inputs into
// period ids), the account range with its display levels, the currency
// ("ALLCUR" for all currencies), and the flags the book's own check boxes
// write. The frame answers three fragments: GetAcctWhere for the book's
// @AcctWhere (on the chart of accounts joined as TA), GetLevelWhere, the
// display filter of the book's result rows, and GetBalanceRowWhere, the
// account-range filter of the balance tables' rows without an account
// (type and total rows), which keeps rows of AcctType 9 and 0 or below. A form opened from a row
// receives a copy of the record as XML and hands it back through
// LoadConditions.
//
// The account popup lists the chart of accounts (QX_BMListAccounting,
// filtered on the client by the leaf, frozen and level options on the
// list's own IsNode, Frozen and Levels columns); its height
// follows the number of listed rows (GLFrameStyles.h). Level codes enter
// the fragments as quoted literals with their quotes doubled.
//
// LoadConditions takes a record only when it decodes; a record that does
// not leaves cdsWhere unchanged and shows a status warning, and a field the
// record lacks leaves that part as it was. A passed begin account that is
// not in the list fills the periods, the currency and DueTag and asks for
// no query.

#include "modules/glqueryframes/GLFramePeriods.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;
class QLineEdit;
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
class EditStyle;
class GridView;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

class TFinGLIfDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFinGLIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLIfDBFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;       // the condition record (one row)
    platform::ClientDataSet* cdsAccount = nullptr;     // QX_BMListAccounting, filtered
    platform::ClientDataSet* cdsCur = nullptr;         // QX_BMListCurrency with "ALLCUR" first
    platform::ClientDataSet* cdsPeriods = nullptr;     // QX_FINPostingPeriods look-ups
    platform::ClientDataSet* cdsShowStyle = nullptr;   // the four display styles
    platform::ClientDataSet* cdsPublic = nullptr;      // the record passed to LoadConditions

    // ---- controls the books read or set
    platform::ui::PopupEdit* edBeginAcct = nullptr;   // shows BeginFullName
    platform::ui::PopupEdit* edEndAcct = nullptr;     // shows EndFullName
    platform::ui::LookupComboBox* edCur = nullptr;    // CurrCode, shows CurrName
    platform::ui::LookupComboBox* edShowStyle = nullptr;   // hidden
    std::unique_ptr<glframes::PeriodInputs> periods;  // edBeginYear, sbBeginYear, ... (the books read them here)
    TQXSpeedButton* btnRefresh = nullptr;
    glframes::AccountRangeInputs* range = nullptr;    // the two account edits and their popup
    glframes::AccountPopup* accountList = nullptr;    // the popup's pieces (below)
    QWidget* plAcctPopup = nullptr;                   // the popup: grid and option panel
    platform::ui::GridView* grdData = nullptr;        // the account grid
    QWidget* plOptions = nullptr;
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;   // "仅显示明细科目"
    platform::ui::CheckBox* ckFrozen = nullptr;       // "显示封存科目"
    QLineEdit* edBeginLevels = nullptr;               // "显示科目级次"
    QSpinBox* sbBeginLevels = nullptr;
    QLineEdit* edEndLevels = nullptr;
    QSpinBox* sbEndLevels = nullptr;
    QCheckBox* ckOnlySelect = nullptr;                // hidden, checked: the account fragment is on
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;

    // The book's data load, raised with 1.
    std::function<void(int)> OnRefresh;
    // Raised when the value of ckOnlySelect changes (the balance tables lay
    // their quantity bands out again).
    std::function<void()> OnOptionChange;
    // Set while InitFrame runs; the book sets it while it moves the range itself.
    bool Initializing = false;

    void InitFrame();
    // Throws platform::Error with the message to show.
    void ResolvePeriods();
    void GetAcctWhere(QString& text) const;
    void GetLevelWhere(QString& text) const;
    // The account range on the list's LevelCode: "((" + range + ") OR
    // (AcctType = 9))", the range keeping rows of AcctType 0 or below; empty
    // when no account is chosen.
    void GetBalanceRowWhere(QString& text) const;
    void LoadConditions(const QString& xml);
    // Takes the account under the popup's cursor into the side being edited.
    void grdDataDblClick();

    // ---- operations of the controls (public for the books and tests)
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
    int AccountPopupHeight() const;
    void btnRefreshClick();
    // The text the grid shows in the name column for the current row.
    QString AccountNameText() const;
    const QString& PopupSide() const;

private:
    void BuildControls();
    void EditWhere();
    void PostWhere();
    void CurrencyChanged();

    bool m_loading = false;
};
