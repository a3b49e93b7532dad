// The period close form: the current period shown (or, for the re-open,
// the last closed one), the close's checks in their order (rate repair,
// current period, number gaps, unposted vouchers, profit and loss as the
// close's posting leaves it, cash journal, year-end backup) and the re-open's questions; the transactions
// themselves run in GLCloseRun on the plug-in's connection. Stops by rule
// are warnings, failures errors; declined questions stop silently.

#include "modules/periodclose/FinGLPeriodPostMForm.h"
#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/ShellFinanceOptions.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::ClientDataSet;

namespace {

// A dataset of the plug-in's connection on provider, opened with the text.
std::unique_ptr<ClientDataSet> Open(const QString& provider, const QString& commandText = QString())
{
    // The caller owns the dataset. It is returned open, so the callers here can test IsEmpty() or
    // walk the rows at once.
    auto ds = std::make_unique<ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::AppServer);
    ds->SetProviderName(provider);
    ds->SetCommandText(commandText);
    ds->Open();
    return ds;
}

QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    // Null and empty text come out alike, so callers need no null test of their own.
    return f.IsNull() ? QString() : f.AsString();
}

// The period row of the text: PeriodID, [Year], [No]; PeriodID 0 for none.
struct Period {
    // An id of 0 means that no row was found; callers test it instead of catching an error.
    int id = 0, year = 0, no = 0;
};
Period PeriodOf(const QString& commandText)
{
    const auto ds = Open(QStringLiteral("QX_FINPostingPeriods"), commandText);
    // Only the first row is used, so a text that can match several periods needs its own TOP 1 and
    // ORDER BY. The values are copied out before the dataset is freed on return.
    if (ds->IsEmpty())
        return {};
    return {ds->FieldByName(QStringLiteral("PeriodID")).AsInteger(), ds->FieldByName(QStringLiteral("Year")).AsInteger(),
            ds->FieldByName(QStringLiteral("No")).AsInteger()};
}

void ReloadShellOptions()
{
    // Without a shell interface there is no list to refresh, and the call does nothing.
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
}

} // namespace

TFinGLPeriodPostMForm::TFinGLPeriodPostMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("FinGLPeriodPostMForm"));
    setWindowTitle(QStringLiteral("期末结账"));
    SetObjType(2055);

    auto* outer = new QVBoxLayout(this);
    auto* period = new QGroupBox(QStringLiteral("会计期间"), this);
    auto* grid = new QGridLayout(period);
    edYear = new QLineEdit(period);
    edPeriodNo = new QLineEdit(period);
    for (QLineEdit* e : {edYear, edPeriodNo})
        e->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("会计年度"), period), 0, 0);
    grid->addWidget(edYear, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("会计期间"), period), 0, 2);
    grid->addWidget(edPeriodNo, 0, 3);
    outer->addWidget(period);

    auto* kind = new QGroupBox(QStringLiteral("处理方式"), this);
    auto* rows = new QGridLayout(kind);
    ckDug = new QRadioButton(QStringLiteral("结账"), kind);
    ckReDug = new QRadioButton(QStringLiteral("反结账"), kind);
    auto* group = new QButtonGroup(this);
    group->addButton(ckDug);
    group->addButton(ckReDug);
    // Set before the handlers are connected, and setChecked() does not emit clicked() in any case.
    // The first show fills the fields through ShowPeriods.
    ckDug->setChecked(true);
    ckCheckNum = new QCheckBox(QStringLiteral("结账时检查凭证断号"), kind);
    ckRedoc = new QCheckBox(QStringLiteral("反结账时撤销凭证登帐"), kind);
    // Undoing postings belongs to the re-open, so the box stays hidden until ckReDugClick shows
    // it.
    ckRedoc->setVisible(false);
    rows->addWidget(ckDug, 0, 0);
    rows->addWidget(ckCheckNum, 0, 1);
    rows->addWidget(ckReDug, 1, 0);
    rows->addWidget(ckRedoc, 1, 1);
    outer->addWidget(kind);

    lbInfo = new QLabel(QStringLiteral("提示：未设置总账启用会计期间不能进行结账处理。"), this);
    lbInfo->setStyleSheet(QStringLiteral("color: red"));
    lbInfo->setVisible(false);
    outer->addWidget(lbInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnRun = new QPushButton(QStringLiteral("执行"), this);
    buttons->addWidget(btnRun);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // clicked() answers the user and not setChecked(). Code that switches the choice, as
    // ShowPeriods does, therefore has to call the handler itself.
    connect(ckDug, &QRadioButton::clicked, this, [this] { ckDugClick(); });
    connect(ckReDug, &QRadioButton::clicked, this, [this] { ckReDugClick(); });
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

TFinGLPeriodPostMForm::~TFinGLPeriodPostMForm() = default;

void TFinGLPeriodPostMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("期末结账"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLPeriodPostMForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    // canShow, as the base class leaves it, decides whether the shell's option list is read again
    // too.
    ShowPeriods(canShow);
}

void TFinGLPeriodPostMForm::ShowPeriod(int year, int no)
{
    edYear->setText(QString::number(year));
    edPeriodNo->setText(QString::number(no));
}

void TFinGLPeriodPostMForm::ShowPeriods(bool reloadShell)
{
    // Read from the server at each show and after each successful run, because another user may
    // have moved the current period in the meantime.
    const GLPostRun::PeriodRow now = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer);
    if (reloadShell)
        ReloadShellOptions();
    GLStartPeriodID = now.startPeriod;
    // A start period of 0 means that the ledger has none set. The form then shows the session year
    // with period 1 as a placeholder, disables the run and explains why in lbInfo.
    if (now.startPeriod != 0) {
        GLNowPeriodID = now.period;
        NowYear = now.year;
        NowNo = now.no;
        btnRun->setEnabled(true);
        lbInfo->setVisible(false);
    } else {
        GLNowPeriodID = 0;
        NowYear = QXDllExport::GetSysDate().Date().year();
        NowNo = 1;
        btnRun->setEnabled(false);
        lbInfo->setVisible(true);
    }
    // Re-opening needs a period behind the current one. With start period 5 it is disabled while 5
    // is current and enabled once 6 is.
    ckReDug->setEnabled(now.startPeriod != 0 && now.startPeriod != now.period);
    // After a re-open the choice stays on re-open as long as that is still possible, so several
    // periods can be undone in turn. Otherwise the form falls back to close.
    if (ckReDug->isEnabled() && ckReDug->isChecked()) {
        ckReDugClick();
    } else {
        ckDug->setChecked(true);
        ckDugClick();
    }
}

void TFinGLPeriodPostMForm::ckReDugClick()
{
    // Takes the highest PeriodID below the current one, so gaps in the IDs do no harm: with 11, 12
    // and 15 present and 15 current, the result is 12.
    const Period q = PeriodOf(QStringLiteral("TOP 1 WHERE PeriodID < %1 ORDER BY PeriodID DESC").arg(GLNowPeriodID));
    PrevPeriodID = q.id;
    PrevYear = q.year;
    PrevNo = q.no;
    // ReopenPeriod reads year and number back from these edits, so they must match PrevPeriodID
    // when the button is pressed.
    ShowPeriod(PrevYear, PrevNo);
    // With no earlier period the ID is 0, and the run is disabled rather than started on a period
    // that does not exist.
    btnRun->setEnabled(q.id != 0);
    lbInfo->setVisible(false);
    ckRedoc->setVisible(ckReDug->isChecked());
}

void TFinGLPeriodPostMForm::ckDugClick()
{
    // Restores the period kept by ShowPeriods, since the edits may still show the previous one
    // from ckReDugClick. ClosePeriod takes its year and number from them.
    ShowPeriod(NowYear, NowNo);
    btnRun->setEnabled(GLStartPeriodID != 0);
    ckRedoc->setVisible(false);
}

void TFinGLPeriodPostMForm::btnRunClick()
{
    // A disabled button sends no click, but this method is public and can be called directly, so
    // the state is tested here as well.
    if (!btnRun->isEnabled())
        return;
    if (ckDug->isChecked())
        ClosePeriod();
    else
        ReopenPeriod();
}

// Expects the wait state to be on. Each path that returns false has ended it and shown its
// message, or stays silent after a declined question; true leaves it on for ClosePeriod. The order
// matters: the period is confirmed before its vouchers are examined, and the year-end steps, which
// may add periods, come last.
bool TFinGLPeriodPostMForm::CloseChecks(const QString& y, const QString& n)
{
    const int p = GLNowPeriodID;
    try {
        // Rate repair before the transaction: it stays whatever follows.
        QXDllExport::ExecuteBatch(
            GLPostRun::RateRepair(GLPostRun::PeriodCondition(p), QXDllExport::SysValues.SysCur));
        // GLNowPeriodID dates from the last show. Reading the row again catches a close or re-open
        // made elsewhere since then.
        const GLPostRun::PeriodRow now = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer);
        if (now.period != p)
            throw platform::Error(QStringLiteral("会计当前期间已改变，无法对 %1 年第 %2 期执行期末结账。").arg(y, n));
        if (ckCheckNum->isChecked()) {
            // Sorted by voucher type and then number, so that FirstNumberGap receives the vouchers
            // of one type next to each other.
            const auto vouchers =
                Open(QStringLiteral("QX_FINDocVoucherPost"), QStringLiteral("WHERE PeriodID = %1 ORDER BY NumCa, DocNum").arg(p));
            QList<std::pair<QString, QString>> numbers;
            for (vouchers->First(); !vouchers->Eof(); vouchers->Next())
                numbers.append({Text(*vouchers, "NumCa"), Text(*vouchers, "DocNum")});
            if (const auto gap = GLCloseRun::FirstNumberGap(numbers)) {
                const auto words = Open(QStringLiteral("QX_BMListNumCa"), QStringLiteral("WHERE ObjType = 2101"));
                // The type's own value serves as the word if the list has no description for it,
                // so the message still identifies the voucher.
                QString word = gap->first;
                for (words->First(); !words->Eof(); words->Next())
                    if (Text(*words, "NumCa") == gap->first)
                        word = Text(*words, "NumDesc");
                throw platform::Error(QStringLiteral("结账失败：记账凭证 [%1 - %2] 与上一凭证编号不连续，无法继续！")
                                          .arg(word, gap->second));
            }
        }
        // One row is enough to know that unposted vouchers exist. ISNULL counts a voucher without
        // a tag as unposted.
        const bool posting = !Open(QStringLiteral("QX_FINDocVoucherPost"),
                                   QStringLiteral("TOP 1 WHERE PeriodID = %1 AND ISNULL(DueTag,0) = 0 ").arg(p))
                                  ->IsEmpty();
        // An answer of 1 is consent. Nothing is posted yet at this point; the answer only lets the
        // checks go on, and the posting comes with GLCloseRun::Close.
        if (posting && QXUtils::AskQuestion(QStringLiteral("当前期间存在未登帐凭证，是否自动登帐处理？")) != 1) {
            QXDllExport::EndWait(true);
            return false;
        }
        // The balances as the close leaves them: with the vouchers it posts
        // (an unposted carry-forward voucher leaves nothing to carry).
        GLPostRun::Request after;
        after.period = p;
        // The question appears only when a balance is left, as the && skips it otherwise. Agreeing
        // means closing without the carry-forward.
        if (GLCloseRun::ProfitAndLossLeft(*QXDllExport::AppServer, after, posting) &&
            QXUtils::AskQuestion(QStringLiteral("当前期间需要执行期末损益结转，是否不结转损益继续结账！")) != 1) {
            QXDllExport::EndWait();
            return false;
        }
        // The cash journal has to be closed first, but only where cash management has a start
        // period; 0 skips the check.
        if (now.cashierStart != 0) {
            const auto period = Open(QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE PeriodID = %1").arg(p));
            const platform::Field& cashier = period->FieldByName(QStringLiteral("CashierPost"));
            // A missing period row, a null tag and a false tag are treated alike, as not closed.
            if (period->IsEmpty() || cashier.IsNull() || !cashier.AsBoolean())
                throw platform::Error(QStringLiteral("结账失败：本期现金管理系统还未进行出纳结账，无法继续！"));
        }
    } catch (const std::exception& e) {
        // The wait state ends before the message box opens, so the user does not face a wait
        // display while asked to respond.
        QXDllExport::EndWait();
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        return false;
    }
    // Year end: a backup made on the session date or later.
    const Period last = PeriodOf(QStringLiteral("TOP 1 WHERE [Year] = %1 ORDER BY [No] DESC").arg(y));
    // The period being closed belongs to this year, so an empty result means that the periods
    // could not be read, and the close stops.
    if (last.id == 0) {
        QXDllExport::EndWait();
        QXUtils::ShowErrorInfo(QStringLiteral("结帐失败，无法读取总账结账期间。"));
        return false;
    }
    // True when the period being closed has the highest number in its year. With numbers 1 to 12
    // the block is entered for 12 and skipped for 11.
    if (last.id == p) {
        const auto options = Open(QStringLiteral("QX_SysInitInfo"));
        // The first ten characters hold the ISO date; a time after them is cut off. Missing or
        // unreadable text gives an invalid date, which the next test refuses.
        const QDate backup = QDate::fromString(Text(*options, "BackupDate").left(10), Qt::ISODate);
        // Whole days are compared: a backup made on the session date passes, one from the day
        // before does not.
        if (!backup.isValid() || QXDllExport::GetSysDate().Date() > backup) {
            QXDllExport::EndWait();
            QXUtils::ShowWarningInfo(QStringLiteral("结帐失败，会计年度终了必须在服务管理器中进行帐套备份后才能结帐。"));
            return false;
        }
        // The close of a fiscal year's last period needs the next year's
        // periods: offered here, laid out after this year's.
        if (PeriodOf(QStringLiteral("TOP 1 WHERE PeriodID > %1 ORDER BY PeriodID").arg(p)).id == 0) {
            const int next = y.toInt() + 1;
            if (QXUtils::AskQuestion(QStringLiteral("还没有 %1 年的会计期间，是否按 %2 年的期间设置添加 %1 年的会计期间？")
                                         .arg(next)
                                         .arg(y)) != 1) {
                QXDllExport::EndWait();
                QXUtils::ShowErrorInfo(QStringLiteral("结帐失败，必须添加新的会计期间后才能结帐。"));
                return false;
            }
            try {
                // Done before GLCloseRun::Close, so that a period following this one exists when
                // the current period has to move on. A failure here stops the close.
                GLCloseRun::AddFollowingYear(*QXDllExport::AppServer, y.toInt());
            } catch (const std::exception& e) {
                QXDllExport::EndWait();
                QApplication::beep();
                QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
                return false;
            }
        }
    }
    return true;
}

void TFinGLPeriodPostMForm::ClosePeriod()
{
    // Taken once at the start, so the questions and the final message name the closed period even
    // though ShowPeriods changes the edits afterwards.
    const QString y = edYear->text();
    const QString n = edPeriodNo->text();
    if (QXUtils::AskQuestion(QStringLiteral("是否对 %1 年第 %2 期执行期末结账？").arg(y, n)) != 1)
        return;
    QXDllExport::BeginWait();
    // CloseChecks has already ended the wait state and informed the user, so nothing is left to do
    // here.
    if (!CloseChecks(y, n))
        return;
    GLPostRun::Request post;
    post.period = GLNowPeriodID;
    // The period's last posting date is read from the server at this moment and not from the
    // values of the last show.
    post.optionDate = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer).postingTo;
    post.approvalFirst = ShellFinanceOptions::ShellFinanceOption(9);
    post.cashierFirst = ShellFinanceOptions::ShellFinanceOption(10);
    post.userName = QXDllExport::GetUserName();
    post.currencyDigits = QXDllExport::SysValues.CurDigit;
    post.periodChanged = QStringLiteral("会计当前期间已改变，无法对 %1 年第 %2 期执行期末结账。").arg(y, n);
    try {
        GLCloseRun::Close(*QXDllExport::AppServer, post);
    } catch (const GLPostRun::Stop& e) {
        // This handler stands ahead of the one for std::exception, so that a stop by rule appears
        // as a warning without the beep.
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return;
    } catch (const std::exception& e) {
        QXDllExport::EndWait();
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        return;
    }
    ReloadShellOptions();
    QXUtils::ShowInformation(QStringLiteral("成功完成 %1 年第 %2 期的期末结账！").arg(y, n));
    // Moves the form on to the new current period before it can be used again; otherwise the edits
    // and GLNowPeriodID would still name the closed one.
    ShowPeriods(true);
    QXDllExport::EndWait();
}

void TFinGLPeriodPostMForm::ReopenPeriod()
{
    const QString y = edYear->text();
    const QString n = edPeriodNo->text();
    // p is the current period, while PrevPeriodID is the one to be re-opened. The run works from
    // p.
    const int p = GLNowPeriodID;
    // When option 3 is set, a period that is the last of its year cannot be re-opened. With period
    // 1 current and 12 of the year before to be undone, this stops; undoing 4 while 5 is current
    // passes.
    if (ShellFinanceOptions::ShellFinanceOption(3) &&
        PeriodOf(QStringLiteral("TOP 1 WHERE [Year] = %1 ORDER BY [No] DESC").arg(y)).id == PrevPeriodID) {
        QXUtils::ShowWarningInfo(QStringLiteral("反结账失败，系统参数配置为不允许进行跨财务年度进行反结账。"));
        return;
    }
    // A period that was never closed cannot be re-opened: said as such
    // (another user's re-open is the stop inside the run).
    if (!PeriodOf(QStringLiteral("WHERE PeriodID = %1 AND GLPost = 1").arg(PrevPeriodID)).id) {
        QXUtils::ShowWarningInfo(QStringLiteral("反结账失败，%1 年第 %2 期没有结账，不能反结账。").arg(y, n));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("是否撤消 %1 年第 %2 期的期末结账？").arg(y, n)) != 1)
        return;
    // Records whether BeginWait() has been reached. The voucher query and its question come before
    // it, and a failure there must not end a wait state that was not begun.
    bool waiting = false;
    try {
        // Looks for posted vouchers from the current period on, those lying after the period to be
        // re-opened. With 4 to be re-opened and 5 current, vouchers of 5 and later count.
        if (!Open(QStringLiteral("QX_FINDocVoucherPost"), QStringLiteral("TOP 1 WHERE PeriodID >= %1 AND DueTag = 1 ").arg(p))
                 ->IsEmpty() &&
            QXUtils::AskQuestion(QStringLiteral("存在 %1 年第 %2 期之后的已登帐凭证，继续将执行反登帐处理？").arg(y, n)) != 1)
            return;
        QXDllExport::BeginWait();
        waiting = true;
        GLCloseRun::ReopenPeriod(*QXDllExport::AppServer,
                                 {p, ckRedoc->isChecked(),
                                  QStringLiteral("会计当前期间已改变，无法对 %1 年第 %2 期执行反结账。").arg(y, n)});
    } catch (const std::exception& e) {
        if (waiting)
            QXDllExport::EndWait();
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        return;
    }
    ReloadShellOptions();
    QXUtils::ShowInformation(QStringLiteral("成功撤消 %1 年第 %2 期的期末结账！").arg(y, n));
    // Reads the moved period and decides whether a further re-open is possible, before the wait
    // state ends.
    ShowPeriods(true);
    QXDllExport::EndWait();
}
