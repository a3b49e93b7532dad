/*
 * Builds the detailed ledger's condition strip: the constructor creates the datasets, the edit
 * styles and the refresh timer, then BuildControls creates the inputs and the account popup.
 * Ownership is split three ways. Widgets and objects created with the frame as parent go with it
 * through Qt, the fallback currency list and the period inputs sit in unique_ptr members, and the
 * popup and the other datasets are deleted by hand in the destructor.
 */
#include "modules/glqueryframes/FinGLDetailedIfDB_Frm.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

using platform::ClientDataSet;

TFinGLDetailedIfDBFrame::TFinGLDetailedIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLDetailedIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    // An alias of cdsWhere and not a second dataset, so the destructor deletes only cdsWhere.
    dsWhere = cdsWhere;
    cdsAccount = new ClientDataSet(QStringLiteral("cdsAccount"));
    m_ownCur = std::make_unique<ClientDataSet>(QStringLiteral("cdsCur"));
    // cdsCur only borrows. The book may point it at its own list, and m_ownCur still frees the
    // fallback, so cdsCur must never be deleted here.
    cdsCur = m_ownCur.get();
    cdsPeriods = new ClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPublic = new ClientDataSet(QStringLiteral("cdsPublic"));
    escWrite = new platform::ui::EditStyle(this);
    escRead = new platform::ui::EditStyle(this);
    Timer = new QTimer(this);
    // Calling start() on a running QTimer begins the interval again, so starts at 0 ms and 150 ms
    // give a single timeout at about 350 ms.
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    BuildControls();
}

TFinGLDetailedIfDBFrame::~TFinGLDetailedIfDBFrame()
{
    // The popup has no Qt parent, so nothing else frees it. It goes before the datasets, so its
    // grid and check boxes never outlive data they may show.
    delete plAcctPopop;
    delete cdsWhere;
    delete cdsAccount;
    delete cdsPeriods;
    delete cdsPublic;
}

// Must run only once: a second call would overwrite plAcctPopop, and the destructor frees just the
// last one.
void TFinGLDetailedIfDBFrame::BuildControls()
{
    edBeginAcctCode = new platform::ui::PopupEdit(this);
    btnPriorAcct = new TQXSpeedButton(this);
    btnNextAcct = new TQXSpeedButton(this);
    edFullName = new QLineEdit(this);
    edCur = new platform::ui::LookupComboBox(this);
    periods = std::make_unique<glframes::PeriodInputs>(this, glframes::PeriodRules{60, false});
    // These pointers are shortcuts into periods, so they can be taken only after it exists and are
    // valid only as long as it lives.
    edBeginYear = periods->edBeginYear;
    sbBeginYear = periods->sbBeginYear;
    edBeginPeriod = periods->edBeginPeriod;
    sbBeginPeriod = periods->sbBeginPeriod;
    edEndYear = periods->edEndYear;
    sbEndYear = periods->sbEndYear;
    edEndPeriod = periods->edEndPeriod;
    sbEndPeriod = periods->sbEndPeriod;
    btnRefresh = new TQXSpeedButton(this);
    plAcctPopop = new QWidget;
    // The grid and the option panel are children of the popup and are destroyed with it.
    auto* grid = new platform::ui::Grid(plAcctPopop);
    grdData = grid->CreateView();
    plOptions = new QWidget(plAcctPopop);
    ckOnlyIsNode = new platform::ui::CheckBox(QStringLiteral("仅显示明细科目"), plOptions);
    ckFrozen = new platform::ui::CheckBox(QStringLiteral("显示封存科目"), plOptions);
    edBeginLevels = new QLineEdit(plOptions);
    sbBeginLevels = new QSpinBox(plOptions);
    edEndLevels = new QLineEdit(plOptions);
    sbEndLevels = new QSpinBox(plOptions);
}

void TFinGLDetailedIfDBFrame::InitFrame() {}
void TFinGLDetailedIfDBFrame::ResolvePeriods() {}
void TFinGLDetailedIfDBFrame::LoadConditions(const QString&, const QString&) {}
void TFinGLDetailedIfDBFrame::SelectAccount() {}
void TFinGLDetailedIfDBFrame::ApplyAccountFilter() {}
QString TFinGLDetailedIfDBFrame::AccountFilter(bool, bool, int, int)
{
    return QString();
}
void TFinGLDetailedIfDBFrame::ValidateAccountCode(const QString&) {}
void TFinGLDetailedIfDBFrame::ValidateBeginLevels() {}
void TFinGLDetailedIfDBFrame::ValidateEndLevels() {}
void TFinGLDetailedIfDBFrame::OpenAccountPopup() {}
void TFinGLDetailedIfDBFrame::CloseAccountPopup() {}
int TFinGLDetailedIfDBFrame::AccountPopupHeight() const
{
    return 0;
}
void TFinGLDetailedIfDBFrame::grdDataDblClick() {}
void TFinGLDetailedIfDBFrame::btnPriorAcctClick() {}
void TFinGLDetailedIfDBFrame::btnNextAcctClick() {}
void TFinGLDetailedIfDBFrame::btnRefreshClick() {}
QString TFinGLDetailedIfDBFrame::AccountNameText() const
{
    return QString();
}
void TFinGLDetailedIfDBFrame::EditWhere() {}
void TFinGLDetailedIfDBFrame::PostWhere() {}
void TFinGLDetailedIfDBFrame::ShowLevels() {}
void TFinGLDetailedIfDBFrame::LevelStateChanged() {}
void TFinGLDetailedIfDBFrame::CurrencyChanged() {}
void TFinGLDetailedIfDBFrame::TimerFired() {}
void TFinGLDetailedIfDBFrame::FollowAccountCurrency(const QString&) {}
void TFinGLDetailedIfDBFrame::MoveAccount(int) {}
