/*
 * Starts the stock costing run for one accounting period, for either self-made or other items.
 * ShowModule looks up the due period and enables the run button only when there is one;
 * btnRunClick asks, checks the period again and sends the batch.
 */
#include "modules/stockplus/InvCostKeeperMForm.h"

#include "controls/forms/QXUtilsDialogs.h"

#include <QPushButton>
#include <QRadioButton>


namespace {

const stockplus::TInvPeriodRunForm::Texts FormTexts{
    "InvCostKeeperMForm", "存货成本核算", TInvCostKeeperMForm::FormObjType,
    "rbNotIsMake", "核算非自制件出库成本",
    "rbIsMake", "核算自制件出库成本",
    "开始核算", "提示：未设置总账启用会计期间不能进行结账处理。"};

const QString MovedOn = QStringLiteral("显示会计期间不可进行存货核算。");

} // namespace

TInvCostKeeperMForm::TInvCostKeeperMForm(QWidget* parent) : TInvPeriodRunForm(FormTexts, parent)
{
    rbNotIsMake = FirstChoice();
    rbIsMake = SecondChoice();
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

TInvCostKeeperMForm::~TInvCostKeeperMForm() = default;

QString TInvCostKeeperMForm::DuePeriodText() const
{
    return CostingDuePeriodText();
}

void TInvCostKeeperMForm::ShowModule(bool& canShow)
{
    ReadOptions(canShow);
    if (GLStartPeriodID != 0) {
        const Period due = ReadPeriod(DuePeriodText());
        KeepPeriod(due);
        if (due.id != 0)
            SetRunnable(true);
        else
            SetRunnable(false, MovedOn);
    } else {
        ShowServerYear();
        SetRunnable(false, StartHint());
    }
    // Each showing starts with the items that are not self-made, whatever was chosen before.
    rbNotIsMake->setChecked(true);
    TInvPeriodRunForm::ShowModule(canShow);
}

void TInvCostKeeperMForm::btnRunClick()
{
    // The method is public, so the disabled state of the button is tested here as well.
    if (!btnRun->isEnabled() || !Ask(QStringLiteral("是否开始存货核算？")))
        return;
    // The batch uses the period from this second check, not the one read when the form was shown.
    Period due;
    if (!CostingPeriodStill(MovedOn, due))
        return;
    // The suffix carries the choice: ",1" for rbIsMake, ",0" for rbNotIsMake.
    Run(RunBatch(QStringLiteral("P0105900"), due, rbIsMake->isChecked() ? QStringLiteral(",1") : QStringLiteral(",0")),
        QStringLiteral("完成存货核算。"));
}
