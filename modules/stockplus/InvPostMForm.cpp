/*
 * Drives the month-end close of the stock and its reversal on top of the shared period form.
 * Choosing an operation reads the options again, picks the due period and keeps it as the shown
 * one. The run then reads options and period afresh and compares them with the kept period before
 * a batch is sent. The kept PeriodID is therefore the link between a radio click and the run that
 * follows.
 */
#include "modules/stockplus/InvPostMForm.h"

#include "controls/forms/QXUtilsDialogs.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

const stockplus::TInvPeriodRunForm::Texts FormTexts{
    "InvPostMForm", "库存月末结账", TInvPostMForm::FormObjType,
    "rbDug", "结账",
    "rbReDug", "反结账",
    "执行", "提示：未设置库存启用会计期间不能进行结账处理。"};

const QString CloseMovedOn = QStringLiteral("显示会计期间不可进行库存月末结账。");
const QString ReopenMovedOn = QStringLiteral("显示会计期间不可进行库存月末反结账。");

} // namespace

TInvPostMForm::TInvPostMForm(QWidget* parent) : TInvPeriodRunForm(FormTexts, parent)
{
    rbDug = FirstChoice();
    rbReDug = SecondChoice();
    connect(rbDug, &QRadioButton::clicked, this, [this] { rbDugClick(); });
    connect(rbReDug, &QRadioButton::clicked, this, [this] { rbReDugClick(); });
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

TInvPostMForm::~TInvPostMForm() = default;

void TInvPostMForm::ShowModule(bool& canShow)
{
    // setChecked emits no clicked signal, so the handler is called by hand to load the period
    // before the base form shows.
    rbDug->setChecked(true);
    rbDugClick();
    TInvPeriodRunForm::ShowModule(canShow);
}

void TInvPostMForm::rbDugClick()
{
    ReadOptions(true);
    if (InvStartPeriodID == 0) {
        ShowServerYear();
        SetRunnable(false, StartHint());
        return;
    }
    const Period now = ReadPeriod(QStringLiteral("TOP 1 WHERE PeriodID = %1 ORDER BY PeriodID").arg(InvNowPeriodID));
    KeepPeriod(now);
    if (now.id != 0 && !now.invPost)
        SetRunnable(true);
    else
        SetRunnable(false, CloseMovedOn);
}

void TInvPostMForm::rbReDugClick()
{
    ReadOptions(true);
    if (InvNowPeriodID == InvStartPeriodID) {
        // The button is set directly rather than through SetRunnable, so the hint line keeps what
        // the previous choice left there.
        btnRun->setEnabled(false);
        return;
    }
    const Period last =
        ReadPeriod(QStringLiteral("TOP 1 WHERE PeriodID < %1 ORDER BY PeriodID DESC").arg(InvNowPeriodID));
    if (last.id == 0) {
        btnRun->setEnabled(false);
        return;
    }
    KeepPeriod(last);
    SetRunnable(true);
}

void TInvPostMForm::btnRunClick()
{
    const bool close = rbDug->isChecked();
    if (!btnRun->isEnabled() ||
        !Ask(close ? QStringLiteral("是否开始库存期末结账？") : QStringLiteral("是否开始库存期末反结账？")))
        return;
    // Refreshes only this form's ids; PeriodID stays the period the user saw. If 12 is shown and
    // InvNowPeriodID now reads 13, the close is refused.
    ReadOptions(false);
    Period p;
    if (close) {
        if (InvNowPeriodID != PeriodID) {
            QXUtils::ShowInformation(CloseMovedOn);
            return;
        }
        p = ReadPeriod(QStringLiteral("TOP 1 WHERE PeriodID = %1 AND InvPost=0 ORDER BY PeriodID").arg(InvNowPeriodID));
        if (p.id == 0) {
            // Closed meanwhile: nothing is sent and nothing can be.
            QXUtils::ShowInformation(CloseMovedOn);
            SetRunnable(false, CloseMovedOn);
            return;
        }
    } else {
        p = ReadPeriod(
            QStringLiteral("TOP 1 WHERE PeriodID < %1 AND InvPost = 1 ORDER BY PeriodID DESC").arg(InvNowPeriodID));
        if (p.id == 0 || p.id != PeriodID) {
            QXUtils::ShowInformation(ReopenMovedOn);
            return;
        }
    }
    if (!Run(RunBatch(close ? QStringLiteral("P0105911") : QStringLiteral("P0105912"), p),
             close ? QStringLiteral("完成库存月末结账。") : QStringLiteral("完成库存月末反结账。")))
        return;
    // Reached only after success; rbDugClick also passes the changed options on to the shell.
    rbDug->setChecked(true);
    rbDugClick();
}
