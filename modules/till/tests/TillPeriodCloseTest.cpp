// The cashier period closing (TTillAccountPostForm and its run engine
// TillPeriodClose) against an in-process server on SQLite and PostgreSQL:
// closings and balances brought forward, the period flags and the
// cashier's current period, re-opening, the refusals and their texts, a
// failing account rolling back the whole run, option 51, the server's
// refusal below draft access, the GL close's check of CashierPost, and two
// runs at once on one account.

#include "modules/till/TillAccountPostForm.h"
#include "modules/till/TillPeriodClose.h"
#include "modules/till/tests/TillFixture.h"

#include "client/QXListDataDM.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using platform::ClientDataSet;
using platform::Variant;
using namespace tilltest;
namespace pc = till::periodclose;

namespace {

class TillClose : public TillFixture {
protected:
    void SetUp() override
    {
        TillFixture::SetUp();
        if (IsSkipped())
            return;
        // Cash 1001 (opening 1000, running ledger 900), dollars 100102
        // (10 dollars, 68.32 local), bank 100201 (journal 500, statement
        // 700 on the credit side), all starting in January.
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, FormatStr, BeginPeriod, "
             "LastPeriod, IsStop, Balance, BalanceFC, BankBalance, BankBalanceFC) VALUES "
             "(1, 6, 'RMB', 'D', 'D', 2, ',0.00', 1, 1, 0, 1000, 1000, NULL, NULL), "
             "(2, 7, 'USD', 'D', 'D', 2, ',0.00', 1, 1, 0, 68.32, 10, NULL, NULL), "
             "(4, 3, 'RMB', 'D', 'C', 2, ',0.00', 1, 1, 0, 500, 500, 700, 700)");
        Exec("INSERT INTO T0211005 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, BeginPeriod, LastPeriod, IsStop, "
             "Balance, BalanceFC) VALUES (1, 6, 'RMB', 'D', 2, 1, 1, 0, 900, 900)");
        // January: cash +300 −100, running ledger +40, bank journal +200,
        // statement credit 80; February: cash +50.
        Line("T0211200", 1, 6, "RMB", "2026-01-05", 1, "D", "300");
        Line("T0211200", 2, 6, "RMB", "2026-01-06", 1, "C", "100");
        Line("T0211200", 3, 6, "RMB", "2026-02-03", 2, "D", "50");
        Line("T0211300", 1, 6, "RMB", "2026-01-07", 1, "D", "40");
        Line("T0211400", 1, 3, "RMB", "2026-01-08", 1, "D", "200");
        Line("T0211500", 1, 3, "RMB", "2026-01-09", 1, "C", "80");
        Exec("UPDATE T0100000 SET CashierStartPeriodID = 1, CashierNowPeriodID = 1");
        env->GrantRight(2159);
        Relogin();
        SetSessionPeriods(1, 1);
    }
    void Line(const char* table, int id, int acct, const char* cur, const char* date, int period, const char* dc,
              const char* amount)
    {
        const bool debit = QLatin1String(dc) == u"D";
        Exec(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, DocDate, DocPeriodID, ItDC, ItDebitFC, ItDebit, "
                            "ItCreditFC, ItCredit, ItTotalFC) VALUES (%2, %3, '%4', '%5', %6, '%7', %8, %8, %9, %9, %10)")
                 .arg(QLatin1String(table))
                 .arg(id)
                 .arg(acct)
                 .arg(QLatin1String(cur), QLatin1String(date))
                 .arg(period)
                 .arg(QLatin1String(dc), debit ? QLatin1String(amount) : QLatin1String("NULL"),
                      debit ? QLatin1String("NULL") : QLatin1String(amount), QLatin1String(amount)));
    }
    std::unique_ptr<TTillAccountPostForm> Form()
    {
        auto f = std::make_unique<TTillAccountPostForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->ShowModule(canShow);
        return f;
    }
    // Ticks the accounts with these CAccountIDs and runs the chosen mode.
    static void Run(TTillAccountPostForm& f, std::initializer_list<int> ids, bool reopen = false)
    {
        if (reopen) {
            f.ckCancel->setChecked(true);
            f.ckCancelClick();
        }
        for (int id : ids) {
            ASSERT_TRUE(f.cdsData->Locate(QStringLiteral("CAccountID"), Variant(id)));
            f.cdsData->Edit();
            f.cdsData->FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(true);
            f.cdsData->Post();
        }
        f.btnRunClick();
    }
    QString Closing(const char* table, int acct, int period)
    {
        return env->server.Set(QStringLiteral("demo"))
            .Value(QStringLiteral("SELECT CAST(InitBalance AS nvarchar(40)) + '/' + CAST(Balance AS nvarchar(40)) FROM %1 "
                                  "WHERE AcctID = %2 AND PeriodID = %3")
                       .arg(QLatin1String(table))
                       .arg(acct)
                       .arg(period))
            .ToString();
    }
    double Amount(const char* table, const char* column, int acct, int period)
    {
        return env->server.Set(QStringLiteral("demo"))
            .Value(QStringLiteral("SELECT %1 FROM %2 WHERE AcctID = %3 AND PeriodID = %4")
                       .arg(QLatin1String(column), QLatin1String(table))
                       .arg(acct)
                       .arg(period))
            .ToDouble();
    }
    int LastPeriodOf(int cAccountID) { return Int(QStringLiteral("SELECT LastPeriod FROM T0211001 WHERE CAccountID = %1").arg(cAccountID)); }
    int Int(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql).ToInt(); }
    using TillFixture::Int;
    int CashierPost(int period) { return Int(QStringLiteral("SELECT CashierPost FROM T0102000 WHERE PeriodID = %1").arg(period)); }
    int Closings() { return Int("SELECT COUNT(*) FROM T0211002") + Int("SELECT COUNT(*) FROM T0211004"); }
};

// Closing every account of January: both closings of each account with
// their openings and balances in the account's direction, the accounts in
// February, January cashier-closed and the cashier's period moved; the
// session's options row reloaded. February's closing starts from January's.
TEST_P(TillClose, ClosingsAndBalancesBroughtForward)
{
    Messages messages;
    auto f = Form();
    EXPECT_TRUE(f->ckOk->isChecked());
    EXPECT_FALSE(f->ckCancel->isEnabled());
    EXPECT_TRUE(f->btnRun->isEnabled());
    Run(*f, {1, 2, 4});
    ASSERT_EQ(messages.seen, QStringList{QStringLiteral("question 确定对选择的出纳账户执行期末扎账？")});
    EXPECT_DOUBLE_EQ(Amount("T0211002", "InitBalance", 6, 1), 1000);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Balance", 6, 1), 1200);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Debit", 6, 1), 300);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Credit", 6, 1), 100);
    EXPECT_DOUBLE_EQ(Amount("T0211004", "InitBalance", 6, 1), 900);
    EXPECT_DOUBLE_EQ(Amount("T0211004", "Balance", 6, 1), 940);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "BalanceFC", 7, 1), 10);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Balance", 7, 1), 68.32);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Balance", 3, 1), 700);   // journal 500 + 200
    EXPECT_DOUBLE_EQ(Amount("T0211004", "Balance", 3, 1), 780);   // statement 700 + credit 80
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211002 WHERE Maker = '测试员' AND MakeDate IS NOT NULL AND CashierPost = 1"), 3);
    for (int id : {1, 2, 4})
        EXPECT_EQ(LastPeriodOf(id), 2);
    EXPECT_EQ(Int("SELECT LastPeriod FROM T0211005 WHERE CAccountID = 1"), 2);
    EXPECT_EQ(CashierPost(1), 1);
    EXPECT_EQ(CashierPost(2), 0);
    EXPECT_EQ(Int("SELECT CashierNowPeriodID FROM T0100000"), 2);
    EXPECT_EQ(QXDllExport::SysInitInfoData->FieldByName(QStringLiteral("CashierNowPeriodID")).AsInteger(), 2);
    EXPECT_TRUE(f->ckCancel->isEnabled());

    messages.seen.clear();
    Run(*f, {1});
    EXPECT_DOUBLE_EQ(Amount("T0211002", "InitBalance", 6, 2), 1200);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Balance", 6, 2), 1250);
    EXPECT_DOUBLE_EQ(Amount("T0211004", "InitBalance", 6, 2), 940);
    EXPECT_EQ(LastPeriodOf(1), 3);
    // Accounts 2 and 4 are still in February.
    EXPECT_EQ(CashierPost(2), 0);
    EXPECT_EQ(Int("SELECT CashierNowPeriodID FROM T0100000"), 2);
}

// The refusals, each writing nothing: no account ticked; a stale list
// closing a period again; a stale list re-opening; re-opening into a
// ledger-closed period; a failure on the third of five accounts leaves the
// first two as they were.
TEST_P(TillClose, RefusalsLeaveEverything)
{
    Messages messages;
    auto f = Form();
    f->btnRunClick();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("information 必须选择需要扎账的出纳账户！")});

    auto stale = Form();
    Run(*f, {1});
    ASSERT_EQ(LastPeriodOf(1), 2);
    const int before = Closings();
    messages.seen.clear();
    Run(*stale, {2, 1});
    EXPECT_EQ(Last(messages), QStringLiteral("第 2 行出纳账户执行结账失败，账户处理期间已经结账。"));
    EXPECT_EQ(Closings(), before);
    EXPECT_EQ(LastPeriodOf(2), 1);

    // The list has account 1 in February; another session re-opens it.
    auto reopenList = Form();
    Exec("UPDATE T0211001 SET LastPeriod = 3 WHERE CAccountID = 1");
    messages.seen.clear();
    Run(*reopenList, {1}, true);
    EXPECT_EQ(Last(messages), QStringLiteral("第 2 行出纳账户执行反结账失败，需要刷新出纳账户。"));
    EXPECT_EQ(LastPeriodOf(1), 3);
    Exec("UPDATE T0211001 SET LastPeriod = 2 WHERE CAccountID = 1");

    Exec("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 1");
    auto ledgerClosed = Form();
    messages.seen.clear();
    Run(*ledgerClosed, {1}, true);
    EXPECT_EQ(Last(messages), QStringLiteral("第 2 行出纳账户执行反扎账失败，反扎账期间已执行总账期末结账。"));
    EXPECT_EQ(Closings(), before);
    Exec("UPDATE T0102000 SET GLPost = 0 WHERE PeriodID = 1");

    // Five accounts (list order 4, 1, 2, 5, 6); the third already has a
    // closing of its period.
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, BeginPeriod, LastPeriod, IsStop) VALUES "
         "(5, 8, 'RMB', 'D', 2, 1, 1, 0), (6, 8, 'USD', 'D', 2, 1, 1, 0)");
    Exec("INSERT INTO T0211004 (CBalanceID, PeriodID, AcctID, CurrCode, Balance) VALUES (900, 1, 7, 'USD', 1)");
    auto five = Form();
    messages.seen.clear();
    Run(*five, {4, 1, 2, 5, 6});
    EXPECT_EQ(Last(messages), QStringLiteral("第 3 行出纳账户执行结账失败，账户处理期间已经结账。"));
    EXPECT_EQ(LastPeriodOf(1), 2);
    for (int id : {2, 4, 5, 6})
        EXPECT_EQ(LastPeriodOf(id), 1) << id;
    EXPECT_EQ(Closings(), before + 1);
    EXPECT_EQ(CashierPost(1), 0);
}

// Re-opening returns to the period before, deletes its two closings and
// clears its flag; at the start period there is nothing to re-open. A
// period without a successor moves the account to P + 1. A stopped account
// still holds the period open.
TEST_P(TillClose, ReopenNextPeriodAndStoppedAccounts)
{
    Messages messages;
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, BeginPeriod, LastPeriod, IsStop) VALUES "
         "(9, 8, 'RMB', 'D', 2, 1, 1, 1)");
    auto f = Form();
    EXPECT_EQ(f->cdsData->RecordCount(), 3);   // the stopped account is not listed
    Run(*f, {1, 2, 4});
    EXPECT_EQ(CashierPost(1), 0);   // account 9 is still in January
    EXPECT_EQ(Int("SELECT CashierNowPeriodID FROM T0100000"), 1);

    messages.seen.clear();
    Run(*f, {1}, true);
    ASSERT_EQ(messages.seen, QStringList{QStringLiteral("question 确定对选择的出纳账户执行反扎账？")});
    EXPECT_EQ(LastPeriodOf(1), 1);
    EXPECT_EQ(Int("SELECT LastPeriod FROM T0211005 WHERE CAccountID = 1"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211002 WHERE AcctID = 6"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211004 WHERE AcctID = 6"), 0);
    EXPECT_EQ(CashierPost(1), 0);

    // Re-opening ticks only closed accounts.
    f->btnSelectAllClick();
    int ticked = 0;
    for (f->cdsData->First(); !f->cdsData->Eof(); f->cdsData->Next())
        ticked += f->cdsData->FieldByName(QStringLiteral("SelectTag")).AsBoolean() ? 1 : 0;
    EXPECT_EQ(ticked, 2);

    // The last period: the account moves on to 5, which has no row.
    Exec("UPDATE T0211001 SET LastPeriod = 4, BeginPeriod = 4 WHERE CAccountID = 2");
    Exec("UPDATE T0100000 SET CashierStartPeriodID = 1");
    auto last = Form();
    Run(*last, {2});
    EXPECT_EQ(LastPeriodOf(2), 5);
    EXPECT_EQ(CashierPost(4), 1);
    // Periods before the cashier's period are closed for it: none is before January.
    EXPECT_EQ(Int("SELECT CashierNowPeriodID FROM T0100000"), 1);
}

// Option 51: a closing is refused while the cashier's closing balance
// differs from the ledger's, with one block of figures per account; equal
// books pass. Re-opening is never checked.
TEST_P(TillClose, Option51ComparesWithTheLedger)
{
    Messages messages;
    // The finance options with option 51 on, as the session reads them at log-in.
    ClientDataSet finance;
    finance.GetFieldDefs().Add(QStringLiteral("BooleanStr"), platform::FieldType::WideString, 500);
    finance.CreateDataSet();
    finance.Append();
    finance.FieldByName(QStringLiteral("BooleanStr")).SetAsString(QString(500, u'0').replace(50, 1, u'1'));
    finance.Post();
    finance.MergeChangeLog();
    env->server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?"), {Variant(finance.XMLData())});
    Relogin();
    SetSessionPeriods(1, 1);
    // The ledger has the account's opening (1000) and one posted receipt of 300.
    Exec("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag, DocIndex) "
         "VALUES (801, 1, '1', 1, '2026-01-05', 'AC', 1, 1, 1)");
    Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItDebitFC, ItTotalFC) "
         "VALUES (801, 1, 6, 'RMB', 1, 300, 300, 300)");
    auto f = Form();
    QStringList warned;
    f->ShowDetail = [&warned](const QString& message, const QString& detail) { warned << message << detail; };
    Run(*f, {1});
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'\n').toStdString();
    ASSERT_EQ(warned.size(), 2);
    EXPECT_EQ(warned[0], QStringLiteral("日记账期末余额与总账期末余额核对失败。"));
    EXPECT_EQ(LastPeriodOf(1), 1);
    const QStringList lines = warned[1].split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9) << warned[1].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("科目：现金 - 人民币 账户余额与总账期末余额核对失败。"));
    EXPECT_EQ(lines[3], QStringLiteral("    本期借方：出纳本币 300       出纳原币 300"));
    EXPECT_EQ(lines[5], QStringLiteral("    本期贷方：出纳本币 100       出纳原币 100"));
    EXPECT_EQ(lines[7], QStringLiteral("    期末余额：出纳本币 1200       出纳原币 1200"));
    EXPECT_EQ(lines[8], QStringLiteral("    　　　　　总账本币 300       总账原币 300"));

    // Re-opening is not checked; equal books pass.
    Exec("UPDATE T0210120 SET ItDebit = 1200, ItDebitFC = 1200, ItTotalFC = 1200");
    warned.clear();
    messages.seen.clear();
    auto again = Form();
    again->ShowDetail = f->ShowDetail;
    Run(*again, {1});
    EXPECT_TRUE(warned.isEmpty()) << warned.join(u'\n').toStdString();
    EXPECT_EQ(LastPeriodOf(1), 2);
}

// Below draft access on 2159 the button is off and the server refuses the
// run's batches; nothing is written.
TEST_P(TillClose, ServerRefusesWithoutTheRight)
{
    Messages messages;
    SetRight(2159, 2);   // read only
    SetSessionPeriods(1, 1);
    auto f = Form();
    EXPECT_FALSE(f->btnRun->isEnabled());
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("CAccountID"), Variant(1)));
    QString refusal;
    try {
        pc::Run(pc::ShellSession(), pc::Mode::Close, {pc::FromRow(*f->cdsData, 1)});
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("批处理"))) << refusal.toStdString();
    EXPECT_EQ(LastPeriodOf(1), 1);
    EXPECT_EQ(Closings(), 0);

    // Full access on 2159 alone closes (the books' own rights taken away).
    for (int type : {2150, 2151, 2154})
        SetRight(type, 0);
    SetRight(2159, 1);
    SetSessionPeriods(1, 1);
    pc::Run(pc::ShellSession(), pc::Mode::Close, {pc::FromRow(*f->cdsData, 1)});
    EXPECT_EQ(LastPeriodOf(1), 2);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Balance", 6, 1), 1200);
}

// The GL close refuses January while the cashier has not closed it, and
// accepts it once every account has left it.
TEST_P(TillClose, CashierPostOnceEveryAccountLeft)
{
    Messages messages;
    const auto cashierClosed = [this] {
        // The GL close's own check (modules/periodclose): CashierPost of the period.
        return Int("SELECT CashierPost FROM T0102000 WHERE PeriodID = 1") == 1;
    };
    EXPECT_FALSE(cashierClosed());
    auto f = Form();
    Run(*f, {1, 2});
    EXPECT_FALSE(cashierClosed());
    Run(*f, {4});
    EXPECT_TRUE(cashierClosed());
}

// Two sessions close the same account at the same moment: exactly one
// closing of each kind for the period, the account one period on, and one
// run refused.
TEST_P(TillClose, TwoRunsAtOnceCloseOnce)
{
    auto f = Form();
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("CAccountID"), Variant(1)));
    const pc::Account account = pc::FromRow(*f->cdsData, 1);
    if (!env->server.ServerStarted())
        env->server.StartServer();
    constexpr int Sessions = 2;
    std::latch ready(Sessions);
    std::string failures[Sessions];
    std::vector<std::thread> threads;
    for (int s = 0; s < Sessions; ++s)
        threads.emplace_back([&, s] {
            bool arrived = false;
            try {
                auto c = env->server.Connect(tallytest::ConnectionKind::Socket);
                if (env->server.Login(*c, tallytest::PluginFixture::User, tallytest::PluginFixture::Password,
                                      QStringLiteral("demo")) != 0)
                    throw platform::Error(QStringLiteral("log-in failed"));
                arrived = true;
                ready.arrive_and_wait();
                pc::Run({c.get(), QStringLiteral("s%1").arg(s), QString::number(s)}, pc::Mode::Close, {account});
            } catch (const std::exception& e) {
                failures[s] = e.what();
                if (!arrived)
                    ready.count_down();
            }
        });
    for (std::thread& t : threads)
        t.join();
    const int refused = int(!failures[0].empty()) + int(!failures[1].empty());
    EXPECT_EQ(refused, 1) << failures[0] << " / " << failures[1];
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211002 WHERE AcctID = 6 AND PeriodID = 1"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211004 WHERE AcctID = 6 AND PeriodID = 1"), 1);
    EXPECT_EQ(LastPeriodOf(1), 2);
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Balance", 6, 1), 1200);
}

// A journal line saved in January while January is being closed: either
// the line commits first and the closing counts it, or the closing holds
// the account first and the line is refused; the closing's debits are the
// stored lines' either way.
TEST_P(TillClose, ALineSavedDuringTheClosing)
{
    auto f = Form();
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("CAccountID"), Variant(1)));
    const pc::Account account = pc::FromRow(*f->cdsData, 1);
    if (!env->server.ServerStarted())
        env->server.StartServer();
    std::latch ready(2);
    std::string failures[2];
    int applied = -1;
    const auto session = [&] {
        auto c = env->server.Connect(tallytest::ConnectionKind::Socket);
        if (env->server.Login(*c, tallytest::PluginFixture::User, tallytest::PluginFixture::Password, QStringLiteral("demo")) != 0)
            throw platform::Error(QStringLiteral("log-in failed"));
        return c;
    };
    std::thread line([&] {
        bool arrived = false;
        try {
            auto c = session();
            ClientDataSet ds;
            ds.SetRemoteServer(c.get());
            ds.SetProviderName(QStringLiteral("QX_FINDocCashJournal"));
            ds.SetCommandText(QStringLiteral("WHERE -1=1"));
            ds.Open();
            ds.Append();
            ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(77);
            ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(6);
            ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
            ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 20)));
            ds.FieldByName(QStringLiteral("DocPeriodID")).SetAsInteger(1);
            ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
            ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(25);
            ds.FieldByName(QStringLiteral("ItDebit")).SetAsFloat(25);
            ds.FieldByName(QStringLiteral("ItTotalFC")).SetAsFloat(25);
            ds.Post();
            arrived = true;
            ready.arrive_and_wait();
            c->Call(QStringLiteral("BeginTrans"));
            applied = ds.ApplyUpdates(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            c->Call(applied == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        } catch (const std::exception& e) {
            failures[0] = e.what();
            if (!arrived)
                ready.count_down();
        }
    });
    std::thread closing([&] {
        bool arrived = false;
        try {
            auto c = session();
            arrived = true;
            ready.arrive_and_wait();
            pc::Run({c.get(), QStringLiteral("c"), QStringLiteral("c")}, pc::Mode::Close, {account});
        } catch (const std::exception& e) {
            failures[1] = e.what();
            if (!arrived)
                ready.count_down();
        }
    });
    line.join();
    closing.join();
    EXPECT_TRUE(failures[1].empty()) << failures[1];
    EXPECT_EQ(LastPeriodOf(1), 2);
    const int stored = Int("SELECT COUNT(*) FROM T0211200 WHERE JournalID = 77");
    EXPECT_EQ(stored == 1, applied == 0) << failures[0];
    EXPECT_DOUBLE_EQ(Amount("T0211002", "Debit", 6, 1), stored == 1 ? 325 : 300);
}

INSTANTIATE_TEST_SUITE_P(Backends, TillClose, Backends());

} // namespace
