// The period close and re-open on the two-year ledger (LedgerFixture.h),
// SQLite and PostgreSQL: after every close and re-open both balance
// tables equal the reference over the posted lines; the stops leave
// everything as it was; two sessions posting and closing one period at
// once end as one run.

#include "modules/periodclose/FinGLPeriodPostMForm.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/ShellFinanceOptions.h"
#include "ledger/tests/LedgerFixture.h"

#include "client/ChildShell.h"
#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FinanceOptionsTestUtil.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <thread>

using namespace periodtest;
using platform::Variant;

namespace {

// The amount stands once as a debit on the given account and once as a credit on 2202, so the
// voucher balances whatever text is passed. Both lines carry the same supplier.
QList<Line> Lines(const char* debitAcct, const char* amount, int supplier = 0)
{
    const int acct = QString::fromLatin1(debitAcct).toInt();
    return {{acct, "RMB", amount, "", amount, "", "1", supplier, ""}, {2202, "RMB", "", amount, "", amount, "", supplier, ""}};
}

// Close and Reopen turn a thrown platform::Error into its text, so a test can compare success ("")
// and each stop as plain strings, on any session it hands in.
class GLPeriodClose : public LedgerTest {
protected:
    // The voucher is dated on the first day of its period, read from T0102000, so the period must
    // exist before a voucher is added to it.
    void AddVoucher(int doc, int period, const char* status, int approve, const char* acct, const char* amount,
                    int supplier = 0)
    {
        const QDate date = Set().Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(period))
                               .ToDateTime().Date();
        Add({doc, period, date, status, approve, "N", Lines(acct, amount, supplier), QString(), 1, QString()});
    }

    // One request serves both the posting run and the close, since Close passes it on. The
    // apostrophe in the user name is there to be stored as it is: it comes back in the status text
    // "CL/已登帐/O'Neil", and a statement that pasted the name in unescaped would break on it.
    static GLPostRun::Request Post(int period)
    {
        GLPostRun::Request r;
        r.period = period;
        r.userName = QStringLiteral("O'Neil");
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        return r;
    }

    // The close of the current period; the error text ("" on success).
    static QString Close(platform::remote::ServerConnection& c, int period)
    {
        // Only platform::Error is caught. Close also runs inside a std::thread below, where an
        // exception of another type would leave the thread function and end the whole test
        // program.
        try {
            GLCloseRun::Close(c, Post(period));
            return {};
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }
    // The period passed is the one the caller takes for current, not the one to open: passing 4
    // makes 3 current again. With undo set, the postings of the re-opened period are taken back
    // too; without it, that period keeps them.
    static QString Reopen(platform::remote::ServerConnection& c, int period, bool undo)
    {
        try {
            GLCloseRun::ReopenPeriod(c, {period, undo, QStringLiteral("会计当前期间已改变。")});
            return {};
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }

    // The closed periods in ascending order, parted by spaces, such as "2 3 4"; an empty text when
    // none is closed.
    std::string Closed()
    {
        QStringList ids;
        for (const QList<Variant>& r : Set().Rows(QStringLiteral("SELECT PeriodID FROM T0102000 WHERE GLPost = 1 ORDER BY PeriodID")))
            ids << r[0].ToString();
        return ids.join(u' ').toStdString();
    }
    // 1 once the voucher is posted, 0 before that and again after a re-open has taken the posting
    // back.
    int Due(int doc) { return Set().Value(QStringLiteral("SELECT DueTag FROM T0210100 WHERE DocEntry = %1").arg(doc)).ToInt(); }
};

TEST_P(GLPeriodClose, ClosesPeriodAfterPeriodIntoANewFiscalYearUntilNoPeriodFollows)
{
    // Only period 2 is posted by a run of its own before the closes. The vouchers of 3, 12 and 13
    // are left for the close of their period to post, so the loop covers closes with and without
    // unposted vouchers, and many periods without any movement.
    AddVoucher(201, 2, "AC", 1, "5001", "40", 7);
    AddVoucher(202, 2, "CG", 0, "1001", "12.5");     // unapproved: the close posts it too
    AddVoucher(203, 2, "CA", 0, "5001", "1000", 8);  // cancelled: never
    AddVoucher(301, 3, "AC", 1, "5001", "9", 8);
    AddVoucher(1201, 12, "AC", 1, "6001", "70", 7);
    AddVoucher(1301, 13, "AC", 1, "1001", "5");
    // Three vouchers were added to period 2, but the cancelled 203 is not counted.
    ASSERT_EQ(GLPostRun::Run(*session, Post(2), QStringLiteral("RMB")), 2);
    ExpectTablesEqualTheReference(QStringLiteral("posted"));
    // The loop passes the year end between 12 and 13. Each close moves the current period on by
    // one, so the next one must name p + 1, and after closing 14 the ledger stands at 15.
    // Comparing the tables after every step shows the first period that goes wrong.
    for (int p = 2; p <= 14; ++p) {
        ASSERT_EQ(Close(*session, p).toStdString(), "") << p;
        EXPECT_EQ(Now(), p + 1);
        ExpectTablesEqualTheReference(QStringLiteral("closed %1").arg(p));
    }
    EXPECT_EQ(Due(202), 1);
    EXPECT_EQ(Due(203), 0);
    EXPECT_EQ(Status(202), QStringLiteral("CL/已登帐/O'Neil"));
    EXPECT_EQ(Closed(), "2 3 4 5 6 7 8 9 10 11 12 13 14");
    // The new year opens with the closing balances only: expense and income,
    // without movement in 13, have their balance and no year sums there.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE PeriodID = 13 AND AcctID IN (5001, 6001) AND "
                                         "YearDebit IS NULL AND YearCredit IS NULL AND Balance IS NOT NULL")).ToInt(),
              2);
    // No period after 15: the close stops and nothing of it stays.
    AddVoucher(1501, 15, "AC", 1, "5001", "3", 7);
    // The snapshot is taken after the voucher is added and before the close, so the later
    // comparison sees only what the close itself did. An empty Diff means equal tables.
    const Table before = glref::Stored(Set(), false, 0, 1000);
    EXPECT_EQ(Close(*session, 15), QStringLiteral("结帐失败，必须添加新的会计期间后才能结帐。"));
    EXPECT_EQ(Now(), 15);
    EXPECT_EQ(Due(1501), 0);
    EXPECT_EQ(glref::Diff(before, glref::Stored(Set(), false, 0, 1000)), QString());
    EXPECT_EQ(Closed(), "2 3 4 5 6 7 8 9 10 11 12 13 14");
}

TEST_P(GLPeriodClose, ReopensWithAndWithoutUndoingThePostingsAndRebuildsTheStartFromTheOpenings)
{
    AddVoucher(201, 2, "AC", 1, "5001", "40", 7);
    AddVoucher(202, 2, "CG", 0, "1001", "12.5");
    AddVoucher(301, 3, "AC", 1, "5001", "9", 8);
    AddVoucher(401, 4, "CG", 0, "1001", "6", 7);
    ASSERT_EQ(Close(*session, 2).toStdString(), "");
    ASSERT_EQ(Close(*session, 3).toStdString(), "");
    // Voucher 401 is the one in period 4. It is posted here, while 4 is still open, so that the
    // re-open has a later posting to take back.
    ASSERT_EQ(GLPostRun::Run(*session, Post(4), QStringLiteral("RMB")), 1);
    // Without undoing: 3 keeps its postings, 4's voucher returns to unposted.
    ASSERT_EQ(Reopen(*session, 4, false).toStdString(), "");
    EXPECT_EQ(Now(), 3);
    EXPECT_EQ(Closed(), "2");
    EXPECT_EQ(Due(301), 1);
    // The voucher goes back to the state it had before posting: 401 was an unapproved draft, and
    // the user name is cleared again.
    EXPECT_EQ(Status(401), QStringLiteral("CG/草稿/"));
    ExpectTablesEqualTheReference(QStringLiteral("re-opened 3 keeping its postings"));
    // A second session that showed period 4 finds it re-opened already.
    auto other = Session();
    // Period 3 is current by now, so both 4 and 5 are out of date and get the same refusal, with
    // or without undoing. The check keeps a session with an old view from opening one period more
    // than its user saw.
    EXPECT_EQ(Reopen(*other, 4, false), QStringLiteral("反结账失败，选择期间已经被其他用户反结账。"));
    EXPECT_EQ(Reopen(*other, 5, true), QStringLiteral("反结账失败，选择期间已经被其他用户反结账。"));
    // Undoing: 2 current again, every voucher of 2 and later unposted.
    ASSERT_EQ(Reopen(*session, 3, true).toStdString(), "");
    EXPECT_EQ(Now(), 2);
    EXPECT_EQ(Closed(), "");
    EXPECT_EQ(Status(201), QStringLiteral("AC/正文/"));
    EXPECT_EQ(Status(202), QStringLiteral("CG/草稿/"));
    EXPECT_EQ(Due(301), 0);
    ExpectTablesEqualTheReference(QStringLiteral("re-opened the start period"));
    // The start period's check-item rows are the openings again, whatever they held.
    Set().Execute(QStringLiteral("UPDATE T0211008 SET InitBalance = 1 WHERE PeriodID = %1").arg(kStart));
    ASSERT_EQ(Close(*session, 2).toStdString(), "");
    ASSERT_EQ(Reopen(*session, 3, true).toStdString(), "");
    ExpectTablesEqualTheReference(QStringLiteral("start rebuilt"));
    // Closing again after the re-opens gives the same tables as the first time.
    ASSERT_EQ(Close(*session, 2).toStdString(), "");
    ASSERT_EQ(Close(*session, 3).toStdString(), "");
    ExpectTablesEqualTheReference(QStringLiteral("closed again"));
    // Closing 2 and 3 again does not reach into period 4, so its voucher stays as the re-open left
    // it.
    EXPECT_EQ(Due(401), 0);
}

// The outcome must not depend on which thread gets there first, so the checks allow each possible
// order: posting before the closes, between them, or after.
TEST_P(GLPeriodClose, PostingAndClosingOnePeriodAtOnceEndAsOneRun)
{
    AddVoucher(201, 2, "AC", 1, "5001", "40", 7);
    AddVoucher(202, 2, "CG", 0, "1001", "12.5");
    AddVoucher(203, 2, "AC", 1, "1001", "7", 8);
    // Each thread works on a session of its own; with the fixture's session that makes three for
    // three threads.
    auto other = Session();
    auto third = Session();
    // Each text is written by one thread and read only after that thread is joined, so no lock is
    // needed.
    QString closeError, secondClose, postError;
    std::thread a([&] { closeError = Close(*session, 2); });
    std::thread b([&] {
        try {
            GLPostRun::Run(*other, Post(2), QStringLiteral("RMB"));
        } catch (const platform::Error& e) {
            postError = e.Message();   // the close came first
        }
    });
    std::thread c([&] { secondClose = Close(*third, 2); });
    a.join();
    b.join();
    c.join();
    // one of the two closes wins; the other and a late posting find the period changed
    EXPECT_EQ(QStringList({closeError, secondClose}).filter(QStringLiteral("会计当前期间已改变。")).size(), 1)
        << closeError.toStdString() << " / " << secondClose.toStdString();
    EXPECT_TRUE(postError.isEmpty() || postError == QStringLiteral("会计当前期间已改变。")) << postError.toStdString();
    EXPECT_EQ(Now(), 3);
    EXPECT_EQ(Closed(), "2");
    // The sum is 3 when each voucher is posted, whether the posting run or the close did it. The
    // table comparison that follows would show a voucher added to the balances twice.
    EXPECT_EQ(Due(201) + Due(202) + Due(203), 3);
    ExpectTablesEqualTheReference(QStringLiteral("two sessions"));
}

// FirstNumberGap works on plain lists, so this test needs no database. Within each word the
// numbers are taken by value, and the first one that differs from the count 1, 2, 3 and so on is
// returned in its own text.
TEST(GLPeriodCloseNumbers, EachWordRunsFromOneWithItsOwnWidth)
{
    using Rows = QList<std::pair<QString, QString>>;
    struct Case {
        const char* name;
        Rows rows;     // as the vouchers come, by word and number text
        const char* gap;   // the number named, "" for none
    };
    // The number named is the one found, not the one expected: for 1, 3 the second place expects 2
    // and finds 3, so "3" is named. For 1, 2, 2 the third place expects 3 and finds 2. Leading
    // zeros do not matter, and the rows may come in text order, where "10" stands before "2".
    const Case cases[] = {
        {"in place", {{"1", "001"}, {"1", "002"}, {"1", "3"}, {"2", "1"}, {"2", "0002"}}, ""},
        {"the seventh as 007", {{"1", "007"}, {"1", "1"}, {"1", "2"}, {"1", "3"}, {"1", "4"}, {"1", "5"}, {"1", "6"}}, ""},
        {"ten after nine in text order", {{"1", "1"}, {"1", "10"}, {"1", "2"}, {"1", "3"}, {"1", "4"}, {"1", "5"},
                                          {"1", "6"}, {"1", "7"}, {"1", "8"}, {"1", "9"}}, ""},
        {"a missing number", {{"1", "1"}, {"1", "3"}}, "3"},
        {"a doubled number", {{"1", "1"}, {"1", "2"}, {"1", "2"}}, "2"},
        {"each word starts at 1", {{"1", "1"}, {"2", "2"}}, "2"},
        {"a number that is no number", {{"1", "1"}, {"1", "A2"}}, "A2"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        const auto gap = GLCloseRun::FirstNumberGap(c.rows);
        // No gap gives an empty optional, which is turned into "" to match the cases that expect
        // none.
        EXPECT_EQ(gap ? gap->second.toStdString() : std::string(), c.gap) << c.name;
    }
}


// ---- the form, on a logged-in shell with full right on the close (2055)

// Every message box as "kind:text"; questions take the scripted answers (yes when none is left).
struct Dialogs : tallytest::MessageDialogScript {
    QStringList texts;
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        // An answer of 1 agrees and 2 declines; the default of 1 lets a run with an empty script
        // go through to its end.
        return NextAnswer(1);
    }
};

// Periods 1 to 12 of 2026 and 13 of 2027 (the last one), GL start period 2,
// current 2; voucher 1 (记-0001) of period 2, approved, unposted, balanced.
class PeriodCloseForm : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp with env still empty. TearDown runs all the same, and
        // resetting empty pointers does nothing.
        if (GetParam() == Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        // Account 2202 and account 6001 are the two that AddVoucher books on, so they are added
        // before the first voucher. The texts hold Chinese characters, hence fromUtf8.
        for (const char* sql : {
                 "INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
                 "VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')",
                 "UPDATE T0100000 SET GLStartPeriodID = 2, GLNowPeriodID = 2 WHERE DefID = 1",
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType) VALUES (2202, '2202', '应付账款', 2), "
                 "(6001, '6001', '主营业务收入', 6)",
             })
            Db().Execute(QString::fromUtf8(sql));
        AddVoucher(1, 2, "0001");
        env->GrantRight(2055);
        Relogin();
    }
    // The form goes first, then the log-in it was created under, then the environment that holds
    // the server. CloseChecksStopInTheirOrderAndAPassedCloseMovesOn also calls this by hand to
    // start each case afresh.
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // The old form is dropped before the new log-in, so a test has to call Show again before it
    // touches the form.
    void Relogin()
    {
        form.reset();
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {"CDS_SysInitInfo"}), 0);
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    }
    // Finance options on (1-based positions), in force from a new log-in.
    void SetFinanceOptions(std::initializer_list<int> on)
    {
        const QString xml = frameworktest::FinanceOptionsXml(on);
        Db().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?"), {Variant(xml)});
        Relogin();
        frameworktest::UseFinanceOptions(xml);
    }
    void AddVoucher(int doc, int period, const char* num, int approve = 1, int due = 0)
    {
        // A posted voucher gets CL whatever its approval, an unposted one AC or CG by its
        // approval. The date is the same for every period; the period comes from PeriodID alone.
        Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, PeriodID, DocDate, "
                                    "DocStatus, DueTag, ApproveTag) VALUES (%1, 2101, 1, '记', '%2', %3, '2026-02-10', '%4', "
                                    "%5, %6)")
                         .arg(doc)
                         .arg(QLatin1String(num))
                         .arg(period)
                         .arg(due ? QStringLiteral("CL") : approve ? QStringLiteral("AC") : QStringLiteral("CG"))
                         .arg(due)
                         .arg(approve));
        // A balanced pair: 10 debit on 2202 and 10 credit on 6001. A posting therefore moves 6001
        // by -10, which the profit-and-loss cases build on.
        Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItDebitFC, "
                                    "ItCredit, ItCreditFC) VALUES (%1, 1, 2202, 'RMB', 1, 10, 10, NULL, NULL), "
                                    "(%1, 2, 6001, 'RMB', 1, NULL, NULL, 10, 10)")
                         .arg(doc));
    }
    // The new form is created before reset deletes the old one. Tests write their tables first and
    // then call this, so that the form starts from the changed state.
    TFinGLPeriodPostMForm& Show()
    {
        form.reset(TQXCustomForm::Create<TFinGLPeriodPostMForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return *form;
    }
    // The run with the answers; the message boxes it showed.
    QStringList Run(std::initializer_list<int> answers)
    {
        Dialogs dialogs;
        dialogs.Answer(answers);
        form->btnRun->click();
        return dialogs.texts;
    }
    int Now() { return Db().Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt(); }
    std::string Shown() { return (form->edYear->text() + u'/' + form->edPeriodNo->text()).toStdString(); }

    // Members are destroyed in reverse order, so form, in and env go in the same order as in
    // TearDown.
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TFinGLPeriodPostMForm> form;
};

// The prefix is the kind that Dialogs puts before the text. This question and kDone name period 2
// of 2026 and fit only runs on that period, while kUnposted names none and is used for period 12
// too.
const QString kAsk = QStringLiteral("question:是否对 2026 年第 2 期执行期末结账？");
const QString kUnposted = QStringLiteral("question:当前期间存在未登帐凭证，是否自动登帐处理？");
const QString kDone = QStringLiteral("information:成功完成 2026 年第 2 期的期末结账！");

TEST_P(PeriodCloseForm, ShowsTheCurrentOrTheLastClosedPeriod)
{
    // A start period of 0 stands for a ledger that has not been started: neither closing nor
    // re-opening is offered, and the form shows its notice instead.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 0 WHERE DefID = 1"));
    Show();
    // Without a start the form shows the first period of the server date's year.
    EXPECT_EQ(Shown(), std::to_string(QDate::currentDate().year()) + "/1");
    EXPECT_FALSE(form->btnRun->isEnabled());
    // isHidden is asked instead of isVisible because the form itself is not on screen yet, and a
    // child of an unshown window is not visible in Qt whatever its own setting.
    EXPECT_FALSE(form->lbInfo->isHidden());
    EXPECT_FALSE(form->ckReDug->isEnabled());
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 2, GLNowPeriodID = 13 WHERE DefID = 1"));
    Show();
    form->show();
    EXPECT_EQ(Shown(), "2027/1");
    EXPECT_TRUE(form->btnRun->isEnabled());
    EXPECT_TRUE(form->lbInfo->isHidden());
    EXPECT_TRUE(form->ckReDug->isEnabled());
    EXPECT_TRUE(form->ckRedoc->isHidden());
    // Choosing the re-open moves the display from the current period to the one before it, here
    // across the year from 2027/1 to 2026/12, and brings up the choice about the postings.
    // Choosing the close again takes both back.
    form->ckReDug->click();
    EXPECT_EQ(Shown(), "2026/12");
    EXPECT_FALSE(form->ckRedoc->isHidden());
    EXPECT_FALSE(form->grab().isNull());
    form->ckDug->click();
    EXPECT_EQ(Shown(), "2027/1");
    EXPECT_TRUE(form->ckRedoc->isHidden());
}

// The list of boxes shows how far a run came. Voucher 1 is unposted from SetUp, so the posting
// question appears in each case that gets past the first question and the number check.
TEST_P(PeriodCloseForm, CloseChecksStopInTheirOrderAndAPassedCloseMovesOn)
{
    struct Case {
        const char* name;
        QStringList setup;
        bool checkNumbers;
        std::initializer_list<int> answers;
        QStringList dialogs;
        int now;   // GLNowPeriodID after the run
        int profitAndLossLeft = -1;   // rows of 6001 in periods 2 and 3 with a balance (-1: not looked at)
    };
    // 6001 as a profit-and-loss account with an opening of -0.3 in period 2,
    // and voucher 1 (unposted) its carry-forward: 6001 debit 0.1 and 0.2,
    // 2202 credit 0.3 (as doubles 0.1 + 0.2 is not 0.3).
    const QStringList profitAndLoss = {
        "DELETE FROM T0102011 WHERE AcctType = 6",
        "INSERT INTO T0102011 (AcctType, AcctTypeDesc, SYAdjust) VALUES (6, '损益', 1)"};
    // The old lines of voucher 1 are deleted first, since the new ones use the same line numbers.
    // In doubles -0.3 + 0.1 + 0.2 leaves a tiny remainder instead of 0, so the close has to round
    // before it decides whether 6001 is carried forward.
    const QStringList carryForward = profitAndLoss + QStringList{
        "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, Balance, BalanceFC) "
        "VALUES (2, 6001, 0, 'RMB', -0.3, -0.3, -0.3, -0.3)",
        "DELETE FROM T0210120 WHERE DocEntry = 1",
        "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItDebitFC, ItCredit, ItCreditFC) "
        "VALUES (1, 1, 6001, 'RMB', 1, 0.1, 0.1, NULL, NULL), (1, 2, 6001, 'RMB', 1, 0.2, 0.2, NULL, NULL), "
        "(1, 3, 2202, 'RMB', 1, NULL, NULL, 0.3, 0.3)"};
    const QString profitAndLossQuestion = QStringLiteral("question:当前期间需要执行期末损益结转，是否不结转损益继续结账！");
    const QString gap = QStringLiteral("error:结账失败：记账凭证 [记 - 0003] 与上一凭证编号不连续，无法继续！");
    // The number check comes before the posting question: the gap case ends without it. Profit and
    // loss and the cash journal come after it. In the "a fen short" cases 6001 is left with -0.3 +
    // 0.1 + 0.19 = -0.01, so the question appears; declined, only period 2 has a balance (1 row),
    // closed anyway, period 3 takes it over (2 rows).
    const Case cases[] = {
        {"declined", {}, false, {2}, {kAsk}, 2},
        {"the unposted voucher posted", {}, false, {}, {kAsk, kUnposted, kDone}, 3},
        {"auto-post declined", {}, false, {1, 2}, {kAsk, kUnposted}, 2},
        {"number gap", {"INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, DueTag) VALUES (3, 1, '0003', 2, 'CG', 0)"},
         true, {}, {kAsk, gap}, 2},
        {"007 is the seventh", {"UPDATE T0210100 SET DocNum = '007' WHERE DocEntry = 1",
                                 "UPDATE T0210100 SET DocNum = '1' WHERE DocEntry = 1"},
         true, {}, {kAsk, kUnposted, kDone}, 3},
        {"gaps not checked", {"INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, DueTag) VALUES (3, 1, '0003', 2, 'CG', 0)"},
         false, {}, {kAsk, kUnposted, kDone}, 3},
        // Posted -5, the unposted voucher's -10 on top: asked after the posting question.
        {"profit and loss not carried", profitAndLoss + QStringList{
                                          "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Balance, BalanceFC) "
                                          "VALUES (2, 6001, 0, 'RMB', -5, -5)"},
         false, {1, 1, 2}, {kAsk, kUnposted, profitAndLossQuestion}, 2},
        {"profit and loss of a closed period", profitAndLoss + QStringList{
                                          "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Balance, BalanceFC) "
                                          "VALUES (1, 6001, 0, 'RMB', -5, -5)"},
         false, {1, 1, 2}, {kAsk, kUnposted, profitAndLossQuestion}, 2},
        // The unposted carry-forward voucher zeroes 6001 once posted: no question.
        {"carry-forward voucher posted by the close", carryForward, false, {}, {kAsk, kUnposted, kDone}, 3, 0},
        {"carry-forward voucher not to be posted", carryForward, false, {1, 2}, {kAsk, kUnposted}, 2, 1},
        {"carry-forward voucher a fen short", carryForward + QStringList{
             "UPDATE T0210120 SET ItDebit = 0.19, ItDebitFC = 0.19 WHERE DocEntry = 1 AND DocIt = 2",
             "UPDATE T0210120 SET ItCredit = 0.29, ItCreditFC = 0.29 WHERE DocEntry = 1 AND DocIt = 3"},
         false, {1, 1, 2}, {kAsk, kUnposted, profitAndLossQuestion}, 2, 1},
        {"carry-forward voucher a fen short, closed anyway", carryForward + QStringList{
             "UPDATE T0210120 SET ItDebit = 0.19, ItDebitFC = 0.19 WHERE DocEntry = 1 AND DocIt = 2",
             "UPDATE T0210120 SET ItCredit = 0.29, ItCreditFC = 0.29 WHERE DocEntry = 1 AND DocIt = 3"},
         false, {}, {kAsk, kUnposted, profitAndLossQuestion, kDone}, 3, 2},
        {"cash journal open", {"UPDATE T0100000 SET CashierStartPeriodID = 1 WHERE DefID = 1"}, false, {},
         {kAsk, kUnposted, QStringLiteral("error:结账失败：本期现金管理系统还未进行出纳结账，无法继续！")}, 2},
        {"cash journal closed", {"UPDATE T0100000 SET CashierStartPeriodID = 1 WHERE DefID = 1",
                                  "UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 2"},
         false, {}, {kAsk, kUnposted, kDone}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A passed close changes the account set for good, so each case gets a new one. The first
        // round throws away what the framework's own SetUp built.
        TearDown();
        SetUp();
        for (const QString& sql : c.setup)
            Db().Execute(sql);
        Show();
        form->ckCheckNum->setChecked(c.checkNumbers);
        // Joined into one text, a difference in wording, number or order of the boxes shows up in
        // a single readable failure.
        EXPECT_EQ(Run(c.answers).join(u'\n').toStdString(), c.dialogs.join(u'\n').toStdString());
        EXPECT_EQ(Now(), c.now);
        // Voucher 1 is posted exactly when the period was closed. This matters where the user
        // agreed to the posting and a later check stopped the run: the voucher must still be
        // unposted then.
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT DueTag FROM T0210100 WHERE DocEntry = 1")).ToInt(), c.now == 3 ? 1 : 0);
        if (c.now == 3) {
            EXPECT_EQ(Shown(), "2026/3");
        }
        if (c.profitAndLossLeft >= 0) {
            // Rounding to 6 places keeps remainders of double arithmetic from counting as a
            // balance, and ISNULL lets a row without a balance count as zero.
            EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE AcctID = 6001 AND PeriodID IN (2, 3) AND "
                                                "(ROUND(ISNULL(Balance, 0), 6) <> 0 OR ROUND(ISNULL(BalanceFC, 0), 6) <> 0)"))
                          .ToInt(),
                      c.profitAndLossLeft);
        }
    }
}

TEST_P(PeriodCloseForm, YearEndNeedsABackupOfTheDayAndAFollowingPeriod)
{
    struct Case {
        const char* name;
        int period;
        int backup;   // BackupDate: days after the session date, or none
        QStringList dialogs;
        int now;
    };
    // Marks the case without a backup date and is not used as a number of days; the update below
    // writes NULL for it.
    constexpr int kNone = 99;
    const QDate today = QXDllExport::GetSysDate().Date();
    const QString backup = QStringLiteral("warning:结帐失败，会计年度终了必须在服务管理器中进行帐套备份后才能结帐。");
    // The backup must be from the session date or later: one day before is refused, the same day
    // passes. Period 13 is the one period of 2027 here, so it is a year end as well, and having no
    // successor it leads to the question about new periods.
    const Case cases[] = {
        {"no backup", 12, kNone, {QStringLiteral("question:是否对 2026 年第 12 期执行期末结账？"), backup}, 12},
        {"a backup the day before", 12, -1, {QStringLiteral("question:是否对 2026 年第 12 期执行期末结账？"), backup}, 12},
        {"a backup on the session date", 12, 0,
         {QStringLiteral("question:是否对 2026 年第 12 期执行期末结账？"),
          QStringLiteral("information:成功完成 2026 年第 12 期的期末结账！")}, 13},
        {"no following period, none added", 13, 1,
         {QStringLiteral("question:是否对 2027 年第 1 期执行期末结账？"),
          QStringLiteral("question:还没有 2028 年的会计期间，是否按 2027 年的期间设置添加 2028 年的会计期间？"),
          QStringLiteral("error:结帐失败，必须添加新的会计期间后才能结帐。")}, 13},
    };
    // The cases share one account set, and each sets the current period and backup date itself.
    // Voucher 1 lies in period 2, so no posting question appears.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = %1, BackupDate = %2 WHERE DefID = 1")
                         .arg(c.period)
                         .arg(c.backup == kNone ? QStringLiteral("NULL")
                                                : QStringLiteral("'%1'").arg(today.addDays(c.backup).toString(Qt::ISODate))));
        Show();
        // The 1 agrees to the close. The 2 declines adding the periods of 2028, which leaves the
        // close without a period to move on to.
        EXPECT_EQ(Run({1, 2}).join(u'\n').toStdString(), c.dialogs.join(u'\n').toStdString());
        EXPECT_EQ(Now(), c.now);
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102000 WHERE [Year] = 2028")).ToInt(), 0);
}

TEST_P(PeriodCloseForm, TheYearEndCloseAddsTheNextYearsPeriodsWhenTheUserAgrees)
{
    // 2026 as twelve calendar months numbered year × 100 + number.
    Db().Execute(QStringLiteral("DELETE FROM T0102000"));
    for (int no = 1; no <= 12; ++no) {
        const QDate from(2026, no, 1);
        // For number 2 this gives period 202602, code 2026-02 and the dates 2026-02-01 to
        // 2026-02-28. The number is passed twice, plain for the name and padded to two digits for
        // the code.
        Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                    "PostingTo, Active, Locked) VALUES (%1, 2026, %2, '2026-%3', '2026年第%2期', '%4', '%5', "
                                    "'Y', 'N')")
                         .arg(202600 + no)
                         .arg(no)
                         .arg(no, 2, 10, QLatin1Char('0'))
                         .arg(from.toString(Qt::ISODate), QDate(2026, no, from.daysInMonth()).toString(Qt::ISODate)));
    }
    // The voucher moves to the last period, so the year-end close has something to post and asks
    // about it. The backup date set next is the session date, which satisfies the backup check.
    Db().Execute(QStringLiteral("UPDATE T0210100 SET PeriodID = 202612"));
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 202601, GLNowPeriodID = 202612, BackupDate = '%1' "
                                "WHERE DefID = 1")
                     .arg(QXDllExport::GetSysDate().Date().toString(Qt::ISODate)));
    // Adding periods is a change of the period set-up: its right.
    env->GrantRight(1006);
    Show();
    EXPECT_EQ(Run({}).join(u'\n').toStdString(),
              QStringList({QStringLiteral("question:是否对 2026 年第 12 期执行期末结账？"), kUnposted,
                           QStringLiteral("question:还没有 2027 年的会计期间，是否按 2026 年的期间设置添加 2027 年的会计期间？"),
                           QStringLiteral("information:成功完成 2026 年第 12 期的期末结账！")})
                  .join(u'\n')
                  .toStdString());
    // The new identifiers follow the pattern of the old year, so 202612 is followed by 202701 and
    // not by 202613.
    EXPECT_EQ(Now(), 202701);
    EXPECT_EQ(Shown(), "2027/1");
    // Comparing with 0 also requires that the new periods have the flag set: a NULL would not be
    // counted.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102000 WHERE [Year] = 2027 AND GLPost = 0")).ToInt(), 12);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT PeriodCode FROM T0102000 WHERE PeriodID = 202702")).ToString(),
              QStringLiteral("2027-02"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT PeriodName FROM T0102000 WHERE PeriodID = 202712")).ToString(),
              QStringLiteral("2027年第12期"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT PostingTo FROM T0102000 WHERE PeriodID = 202702")).ToDateTime().Date(),
              QDate(2027, 2, 28));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = 202712")).ToDateTime().Date(),
              QDate(2027, 12, 1));

    // The re-open of 2026/12 runs; a period that was never closed is named so.
    form->ckReDug->click();
    EXPECT_EQ(Shown(), "2026/12");
    EXPECT_EQ(Run({}).join(u'\n').toStdString(),
              QStringList({QStringLiteral("question:是否撤消 2026 年第 12 期的期末结账？"),
                           QStringLiteral("information:成功撤消 2026 年第 12 期的期末结账！")})
                  .join(u'\n')
                  .toStdString());
    EXPECT_EQ(Now(), 202612);
    // After a re-open the form is back on the close, so the re-open has to be chosen again. It now
    // points to 2026/11, which has no closed flag, and the run stops before it asks anything.
    form->ckReDug->click();
    EXPECT_EQ(Shown(), "2026/11");
    EXPECT_EQ(Run({}).join(u'\n').toStdString(), "warning:反结账失败，2026 年第 11 期没有结账，不能反结账。");
    EXPECT_EQ(Now(), 202612);
}

TEST_P(PeriodCloseForm, ApprovalBeforePostingStopsTheCloseWithItsWarning)
{
    SetFinanceOptions({9});
    // Without option 9 an unapproved voucher is posted by the close like the others, so the test
    // would say nothing if the option were not in force.
    ASSERT_TRUE(ShellFinanceOptions::ShellFinanceOption(9));
    Db().Execute(QStringLiteral("UPDATE T0210100 SET ApproveTag = 0, DocStatus = 'CG' WHERE DocEntry = 1"));
    Show();
    // The user agrees twice, and only then does the approval check stop the run, so the period and
    // its closed flag have to be as before.
    EXPECT_EQ(Run({}).join(u'\n').toStdString(),
              QStringList({kAsk, kUnposted, QStringLiteral("warning:部分凭证未进行审核，无法完成登帐。")}).join(u'\n').toStdString());
    EXPECT_EQ(Now(), 2);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102000 WHERE GLPost = 1")).ToInt(), 0);
}

TEST_P(PeriodCloseForm, ReopensAfterItsQuestionsAndRefusesToCrossTheFiscalYearUnderOption3)
{
    // The state after a close of period 2 is written straight into the tables: period 3 current, 2
    // flagged closed, voucher 1 posted. Voucher 2 is a posting in period 3 and brings up the
    // second question.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1"));
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 2"));
    Db().Execute(QStringLiteral("UPDATE T0210100 SET DueTag = 1, DocStatus = 'CL' WHERE DocEntry = 1"));
    AddVoucher(2, 3, "0001", 1, 1);
    const QString ask = QStringLiteral("question:是否撤消 2026 年第 2 期的期末结账？");
    const QString later = QStringLiteral("question:存在 2026 年第 2 期之后的已登帐凭证，继续将执行反登帐处理？");
    Show();
    form->ckReDug->click();
    // Agreeing to the re-open but declining the unposting of later vouchers cancels the whole run.
    EXPECT_EQ(Run({1, 2}).join(u'\n').toStdString(), QStringList({ask, later}).join(u'\n').toStdString());
    EXPECT_EQ(Now(), 3);
    // Without undoing: 2 keeps its voucher posted, 3's returns to unposted.
    EXPECT_EQ(Run({}).join(u'\n').toStdString(),
              QStringList({ask, later, QStringLiteral("information:成功撤消 2026 年第 2 期的期末结账！")}).join(u'\n').toStdString());
    EXPECT_EQ(Now(), 2);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DueTag FROM T0210100 WHERE DocEntry = 1")).ToInt(), 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DueTag FROM T0210100 WHERE DocEntry = 2")).ToInt(), 0);
    EXPECT_EQ(Shown(), "2026/2");
    // Period 2 is the start period, so nothing lies before it that could be re-opened, and the
    // form goes back to the close with the other choice disabled.
    EXPECT_TRUE(form->ckDug->isChecked());
    EXPECT_FALSE(form->ckReDug->isEnabled());
    // Option 3: 2026/12 is the last period of its year, 2027/1 may not go back.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 13 WHERE DefID = 1"));
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID < 13"));
    // The new log-in drops the form, hence the Show that follows. Under this option the refusal
    // comes before any question.
    SetFinanceOptions({3});
    Show();
    form->ckReDug->click();
    EXPECT_EQ(Run({}).join(u'\n').toStdString(),
              "warning:反结账失败，系统参数配置为不允许进行跨财务年度进行反结账。");
    EXPECT_EQ(Now(), 13);
}

// Each test runs once on each backend under the backend's name. The PostgreSQL runs are skipped in
// SetUp when no test server is configured.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodCloseForm, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

INSTANTIATE_TEST_SUITE_P(Backends, GLPeriodClose, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
