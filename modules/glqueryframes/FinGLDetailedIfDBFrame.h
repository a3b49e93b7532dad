#pragma once
// The condition strip of the detailed ledger. The book creates it in its
// filter panel, sets OnRefresh to its data load, hands in its own currency
// list (cdsCur, opened or not) and calls InitFrame once. The user picks one
// account (the book lists the lines of that account and of every account
// below it), a currency or one of the two all-currency modes ("ALLCUR"
// "(综合本位币)": all currencies in home-currency amounts; "ALLCUR_A"
// "(所有货币)": every line in its own currency too) and a period range.
// Everything a load needs is in the one-row condition record cdsWhere;
// what the inputs show beside it (whether an account is chosen, the
// currency's name, the periods as typed) the book takes as one value
// (Conditions, GLFrameConditions.h).
//
// The period inputs, their coupling and their resolution, the looks, the
// account colours and the popup height are the ones every GL query frame
// uses (GLFramePeriods.h, GLFrameStyles.h); the period spins go up to 60.
// ResolvePeriods writes EndDate as the end period's PostingFrom (nothing
// computes with it); LoadConditions writes the passed end period's
// PostingTo.
//
// The account popup lists the chart (QX_BMListAccounting, "AcctType,
// LevelCode" order) filtered on the client: leaf accounts always, inner
// accounts within the level range; frozen accounts only with "显示封存科目"
// (a frozen leaf stays listed). Choosing an account (double click, a typed
// code, "显示上一科目"/"显示下一科目") starts a 200 ms timer: quick successive
// changes give one refresh after the last. An account in its own currency
// turns a chosen real currency into the account's; choosing another
// account brings back the currency the user chose last.
//
// LoadConditions takes a record handed over by another module only when it
// decodes (else a status warning and nothing changes). A passed account that
// is not in the list fills the periods, the currency, DueTag and the levels
// and asks for no load; one that is listed is taken and the load runs once.

#include "modules/glqueryframes/GLFrameConditions.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QSpinBox;
class QTimer;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace glqueryframes {
class AccountPopup;
}
namespace platform::ui {
class CheckBox;
class EditStyle;
class GridView;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

class TFinGLDetailedIfDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFinGLDetailedIfDBFrame(QWidget* parent = nullptr);
    ~TFinGLDetailedIfDBFrame() override;

    // ---- datasets
    platform::ClientDataSet* cdsWhere = nullptr;     // the condition record (one row)
    // The record the book binds its check boxes to: the record itself (the
    // controls bind to datasets directly).
    platform::ClientDataSet* dsWhere = nullptr;
    platform::ClientDataSet* cdsAccount = nullptr;   // QX_BMListAccounting, filtered
    // The book's currency list, handed in before InitFrame (the frame opens
    // QX_BMListCurrency itself only when it is not open); the frame does
    // not own a list handed in.
    platform::ClientDataSet* cdsCur = nullptr;
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods look-ups
    platform::ClientDataSet* cdsPublic = nullptr;    // the record passed to LoadConditions

    // ---- controls
    platform::ui::PopupEdit* edBeginAcctCode = nullptr;   // the code; the popup is plAcctPopop
    TQXSpeedButton* btnPriorAcct = nullptr;               // "显示上一科目"
    TQXSpeedButton* btnNextAcct = nullptr;                // "显示下一科目"
    QLineEdit* edFullName = nullptr;                      // read-only; empty: no account chosen
    platform::ui::LookupComboBox* edCur = nullptr;        // CurrCode, shows CurrName
    std::unique_ptr<glqueryframes::PeriodInputs> periods;
    // The period inputs (owned by periods).
    QLineEdit* edBeginYear = nullptr;
    QSpinBox* sbBeginYear = nullptr;
    QLineEdit* edBeginPeriod = nullptr;
    QSpinBox* sbBeginPeriod = nullptr;
    QLineEdit* edEndYear = nullptr;
    QSpinBox* sbEndYear = nullptr;
    QLineEdit* edEndPeriod = nullptr;
    QSpinBox* sbEndPeriod = nullptr;
    TQXSpeedButton* btnRefresh = nullptr;
    QWidget* plAcctPopop = nullptr;                  // the popup: grid and option panel
    platform::ui::GridView* grdData = nullptr;       // the account grid (name column, no header)
    QWidget* plOptions = nullptr;
    platform::ui::CheckBox* ckOnlyIsNode = nullptr;  // "仅显示明细科目"
    platform::ui::CheckBox* ckFrozen = nullptr;      // "显示封存科目"
    QLineEdit* edBeginLevels = nullptr;              // "显示科目级次"
    QSpinBox* sbBeginLevels = nullptr;
    QLineEdit* edEndLevels = nullptr;
    QSpinBox* sbEndLevels = nullptr;
    platform::ui::EditStyle* escWrite = nullptr;
    platform::ui::EditStyle* escRead = nullptr;
    QTimer* Timer = nullptr;                         // 200 ms, single shot: the refresh after an account change

    // The book's list load; the frame always passes true (an interactive
    // refresh).
    std::function<void(bool)> OnRefresh;
    // Set while the frame is filled by code (InitFrame, LoadConditions, and
    // by the book around batch printing): option changes do not refilter,
    // currency changes and the timer do not refresh.
    bool Loading = false;

    void InitFrame();
    // Throws platform::Error with the message to show.
    void ResolvePeriods();
    // What the inputs show (the frame has no condition texts: the book
    // builds its filter from the record).
    glqueryframes::FrameConditions Conditions() const;
    // caption is not used by this frame. A failure reading the periods is
    // thrown after what was applied has been posted; no load follows.
    void LoadConditions(const QString& xml, const QString& caption = QString());
    // The account under the list cursor becomes the condition.
    void SelectAccount();

    // ---- operations of the controls (public for the book and the tests)
    void ApplyAccountFilter();
    // The account filter for the options (the list's IsNode, Frozen and
    // Levels columns).
    static QString AccountFilter(bool onlyIsNode, bool frozen, int beginLevels, int endLevels);
    // A typed code on leaving the code edit; throws "输入科目代码无效。".
    void ValidateAccountCode(const QString& text);
    // A typed level; empty or "0" gives 2, the other end follows.
    void ValidateBeginLevels();
    void ValidateEndLevels();
    void OpenAccountPopup();
    void CloseAccountPopup();
    int AccountPopupHeight() const;
    void grdDataDblClick();
    void btnPriorAcctClick();
    void btnNextAcctClick();
    void btnRefreshClick();
    // The text of the grid's name column for the current account row.
    QString AccountNameText() const;

    const QString& LastCurrCode() const { return m_lastCurrCode; }
    int LastAcctID() const { return m_lastAcctId; }

private:
    void BuildControls();
    void EditWhere();
    void PostWhere();
    void ShowLevels();
    void ShowAccount();
    void LevelStateChanged();
    void CurrencyChanged();
    void TimerFired();
    void FollowAccountCurrency(const QString& acctCurr);
    void MoveAccount(int step);

    glqueryframes::AccountPopup* m_accountList = nullptr;
    std::unique_ptr<platform::ClientDataSet> m_ownCur;   // the list when the book hands in none
    bool m_internalChange = false;
    bool m_showing = false;   // the frame itself sets a control's value
    QString m_lastCurrCode = QStringLiteral("ALLCUR");
    int m_lastAcctId = -1;
};
