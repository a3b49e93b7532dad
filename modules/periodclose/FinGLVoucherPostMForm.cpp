// The voucher posting form: the current period shown, the choice of all
// unposted vouchers or those up to a date, and the run through the shared
// posting step (GLPostRun), whose stops are warnings and whose failures
// are errors; the count of posted vouchers is shown at the end.

#include "modules/periodclose/FinGLVoucherPostMForm.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/ShellFinanceOptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;

// Drives voucher posting for the current period from one dialog. The constructor builds the
// controls and connects the clicks, ShowModule loads the period, the default date and the two
// options on each show, and btnRunClick packs them into a GLPostRun request. The run therefore
// uses the values of the last show and does not read them again, so ShowModule has to come first.
// The radio handlers touch only the date editor.
TFinGLVoucherPostMForm::TFinGLVoucherPostMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("FinGLVoucherPostMForm"));
    setWindowTitle(QStringLiteral("凭证登帐"));
    SetObjType(2051);

    auto* outer = new QVBoxLayout(this);
    auto* period = new QGroupBox(QStringLiteral("会计期间"), this);
    auto* grid = new QGridLayout(period);
    edYear = new QSpinBox(period);
    edYear->setRange(1900, 3000);
    edPeriodNo = new QSpinBox(period);
    edPeriodNo->setRange(1, 300);
    // Both boxes are display only and are filled by ShowModule. setValue clamps to the ranges
    // above, and the posting itself goes by PeriodID, not by these numbers.
    for (QSpinBox* s : {edYear, edPeriodNo}) {
        s->setReadOnly(true);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    grid->addWidget(new QLabel(QStringLiteral("会计年度"), period), 0, 0);
    grid->addWidget(edYear, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("会计期间"), period), 0, 2);
    grid->addWidget(edPeriodNo, 0, 3);
    outer->addWidget(period);

    auto* range = new QGroupBox(QStringLiteral("登帐范围"), this);
    auto* rows = new QGridLayout(range);
    ckAll = new QRadioButton(QStringLiteral("全部未登帐凭证"), range);
    ckForDate = new QRadioButton(QStringLiteral("指定日期之前的凭证"), range);
    // The choice is exclusive, so btnRunClick needs to test only ckForDate.
    auto* group = new QButtonGroup(this);
    group->addButton(ckAll);
    group->addButton(ckForDate);
    ckAll->setChecked(true);
    edDate = new platform::ui::DateEdit(range);
    // Hidden to match ckAll being checked at the start; the click handlers change this later.
    edDate->setVisible(false);
    rows->addWidget(ckAll, 0, 0, 1, 2);
    rows->addWidget(ckForDate, 1, 0);
    rows->addWidget(edDate, 1, 1);
    outer->addWidget(range);

    lbInfo = new QLabel(QStringLiteral("提示：未设置总账启用会计期间不能进行登帐处理。"), this);
    lbInfo->setStyleSheet(QStringLiteral("color: red"));
    lbInfo->setVisible(false);
    outer->addWidget(lbInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnRun = new QPushButton(QStringLiteral("执行登帐"), this);
    buttons->addWidget(btnRun);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // clicked fires on a user's click but not on setChecked, so checking ckAll from code does not
    // run ckAllClick.
    connect(ckAll, &QRadioButton::clicked, this, [this] { ckAllClick(); });
    connect(ckForDate, &QRadioButton::clicked, this, [this] { ckForDateClick(); });
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

TFinGLVoucherPostMForm::~TFinGLVoucherPostMForm() = default;

void TFinGLVoucherPostMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("凭证登帐"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLVoucherPostMForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    ApprovalFirst = ShellFinanceOptions::ShellFinanceOption(9);
    CashierFirst = ShellFinanceOptions::ShellFinanceOption(10);
    const GLPostRun::PeriodRow now = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer);
    // A start period of 0 means the ledger has not been started: the run is then locked and the
    // hint shown.
    if (now.startPeriod != 0) {
        PeriodID = now.period;
        edYear->setValue(now.year);
        edPeriodNo->setValue(now.no);
        PostingTo = now.postingTo;
        // The editor is filled even while hidden, so switching to the date choice offers PostingTo
        // at once.
        edDate->SetEditValue(platform::Variant(platform::DateTime::FromDate(PostingTo)));
        btnRun->setEnabled(true);
        lbInfo->setVisible(false);
    } else {
        PeriodID = 0;
        // The system year and period 1 only fill the display here; PeriodID stays 0.
        edYear->setValue(QXDllExport::GetSysDate().Date().year());
        edPeriodNo->setValue(1);
        btnRun->setEnabled(false);
        lbInfo->setVisible(true);
    }
}

void TFinGLVoucherPostMForm::ckForDateClick() { edDate->setVisible(ckForDate->isChecked()); }

// Going back to all vouchers also discards a typed date: with PostingTo at the 31st and the 15th
// entered, choosing the date option again shows the 31st.
void TFinGLVoucherPostMForm::ckAllClick()
{
    edDate->SetEditValue(platform::Variant(platform::DateTime::FromDate(PostingTo)));
    edDate->setVisible(!ckAll->isChecked());
}

void TFinGLVoucherPostMForm::btnRunClick()
{
    // The enabled test comes first, so a direct call on a locked form ends without asking. Any
    // answer other than 1 cancels.
    if (!btnRun->isEnabled() || QXUtils::AskQuestion(QStringLiteral("是否进行凭证登帐处理？")) != 1)
        return;
    GLPostRun::Request r;
    r.period = PeriodID;
    const platform::Variant date = edDate->EditValue();
    // The date matters only for this choice; otherwise upTo keeps the default of Request. An empty
    // date ends the run before anything is posted.
    if (ckForDate->isChecked()) {
        if (date.IsEmpty() || date.IsNull()) {
            QXUtils::ShowWarningInfo(QStringLiteral("请输入登帐截止日期。"));
            return;
        }
        r.upTo = date.ToDateTime().Date();
    }
    r.approvalFirst = ApprovalFirst;
    r.cashierFirst = CashierFirst;
    r.userName = QXDllExport::GetUserName();
    r.currencyDigits = QXDllExport::SysValues.CurDigit;
    // Built from the displayed numbers, so year 2024 and period 3 read as "2024 年第 3 期".
    r.periodChanged = QStringLiteral("会计当前期间已改变，无法对 %1 年第 %2 期的凭证执行登帐。")
                          .arg(edYear->text(), edPeriodNo->text());
    QXDllExport::BeginWait();
    try {
        const int posted = GLPostRun::Run(*QXDllExport::AppServer, r, QXDllExport::SysValues.SysCur);
        // The wait state ends before a message box opens, here and in both handlers.
        QXDllExport::EndWait();
        if (posted == 0)
            QXUtils::ShowInformation(QStringLiteral("本期间内没有凭证需要登帐。"));
        else
            QXUtils::ShowInformation(QStringLiteral("凭证登帐执行完成，成功登帐凭证总数为 %1 张。").arg(posted));
    } catch (const GLPostRun::Stop& e) {
        // Handlers are tried in order, so a Stop is caught here as a warning even if it derives
        // from std::exception.
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
    } catch (const std::exception& e) {
        QXDllExport::EndWait();
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}
