#pragma once
// The query-condition frame of the general-ledger book and the books and
// balance tables built on it. A book creates one in its filter panel,
// copies its font into it, sets OnRefresh to its data load and calls
// InitFrame once. Everything a query run needs is in the one-row condition
// record cdsWhere: the period range (ResolvePeriods turns the inputs into
// period ids), the account range with its display levels, the currency
// ("ALLCUR" for all currencies), and the flags the book's own check boxes
// write. The frame hands the book one value (Conditions, GLFrameConditions.h):
// query.acctWhere, the book's @AcctWhere (on the chart of accounts joined as TA,
// only while the account fragment is on), levelWhere, the display filter
// of the book's result rows, and balanceRowWhere, the account-range filter
// of the balance tables' rows without an account (type and total rows),
// which keeps rows of AcctType 9 and 0 or below; beside them the currency
// as shown, the period inputs and the begin account's level. A form opened from a row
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

#include "modules/glqueryframes/GLFrameConditions.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include "modules/glqueryframes/GLAccountRangeFrame.h"

#include <functional>
#include <memory>

class QCheckBox;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

class TFinGLIfDBFrame : public TGLAccountRangeFrame {
    Q_OBJECT
public:
    explicit TFinGLIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLIfDBFrame() override;

    // ---- datasets (the record, the chart, currencies and periods in the base)
    platform::ClientDataSet* cdsShowStyle = nullptr;   // the four display styles
    platform::ClientDataSet* cdsPublic = nullptr;      // the record passed to LoadConditions

    // ---- controls the books read or set
    platform::ui::PopupEdit* edBeginAcct = nullptr;   // shows BeginFullName
    platform::ui::PopupEdit* edEndAcct = nullptr;     // shows EndFullName
    platform::ui::LookupComboBox* edShowStyle = nullptr;   // hidden
    std::unique_ptr<glqueryframes::PeriodInputs> periods;  // edBeginYear, sbBeginYear, ... (the books read them here)
    TQXSpeedButton* btnRefresh = nullptr;
    QWidget* plAcctPopup = nullptr;                   // the popup: grid and option panel
    QWidget* plOptions = nullptr;
    QCheckBox* ckOnlySelect = nullptr;                // hidden, checked: the account fragment is on

    // The book's data load, raised with 1.
    std::function<void(int)> OnRefresh;
    // Raised when the value of ckOnlySelect changes (the balance tables lay
    // their quantity bands out again).
    std::function<void()> OnOptionChange;
    // (Initializing, in the base: set while InitFrame runs; the book sets it
    // while it moves the range itself.)

    void InitFrame();
    // Throws platform::Error with the message to show.
    void ResolvePeriods();
    // The conditions of the record and the inputs as they stand. Its
    // balanceRowWhere is the account range on the list's LevelCode: "((" +
    // range + ") OR (AcctType = 9))", the range keeping rows of AcctType 0
    // or below; empty when no account is chosen.
    glqueryframes::FrameConditions Conditions() const;
    void LoadConditions(const QString& xml);
    // The account fragment on or off (the balance table turns it on; off,
    // query.acctWhere stays empty).
    void SetAccountFragment(bool on);

    // ---- operations of the controls (public for the books and tests; the
    // account range's in the base)
    // A new begin account with equal ends moves the end along and queries.
    void TakeBeginAccount() override;
    void btnRefreshClick();

protected:
    void RangeCompleted() override;

private:
    void BuildControls();
    void EditWhere();
    void PostWhere();
    void CurrencyChanged();

    bool m_loading = false;
};
