// The server's rule on the bank line providers: a line written, changed or
// deleted into a period before its account's cashier period is refused
// with the whole apply, a reconciled line is not deleted, an opening item
// waits for no closing, the reconciliation fields alone pass, and two
// sessions writing at once link a voucher line once and keep the balance.
// The deltas are made by hand, as a client that skips the dialogs would.

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "testing/ProviderReads.h"
#include "testing/SocketSession.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace tallytest;
using platform::ClientDataSet;
using platform::DateTime;
using platform::Variant;
using platform::VariantArray;
using platform::remote::ServerConnection;

namespace {

class TillLineRule : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        Exec("DELETE FROM T0102000");
        Exec("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodName, PostingFrom, PostingTo) "
             "VALUES (1, 2026, 1, '2026年1期', '2026-01-01', '2026-01-31')");
        Exec("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodName, PostingFrom, PostingTo) "
             "VALUES (2, 2026, 2, '2026年2期', '2026-02-01', '2026-02-28')");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank) "
             "VALUES (3, '100201', '工行', 1, 2, '1.02.01.', '1.02.', 1, 1)");
        // Closed once: the start period 1, the cashier period 2.
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod) VALUES (1, 3, 'RMB', 1, 2)");
        // A line of the closed period.
        Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, ItDC, ItDebitFC, InitTag, CollateTag) "
             "VALUES (9, 3, 'RMB', '2026-01-10', 'D', 5, 0, 'N')");
        session = Session();
    }
    void Exec(const char* sql) { Set().Execute(QString::fromUtf8(sql)); }
    int Count(const char* where)
    {
        return Set()
            .Value(QStringLiteral("SELECT COUNT(*) FROM T0211400 WHERE ") + QString::fromUtf8(where))
            .ToInt();
    }
    std::unique_ptr<ClientDataSet> Lines(const QString& provider = QStringLiteral("QX_FINDocBankJournal"))
    {
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetRemoteServer(session.get());
        ds->SetProviderName(provider);
        ds->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY JournalID"));
        ds->Open();
        return ds;
    }
    static void Add(ClientDataSet& ds, int id, QDate date, bool opening = false)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(3);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(date));
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
        ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(10);
        ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(opening);
        ds.FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("N"));
        ds.Post();
    }
    QString LastError() { return Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(); }

    // Two sessions on their own threads, logged in, each applying the
    // delta that `fill` builds in one transaction at the same moment; the
    // one whose apply passes holds its transaction a moment before the
    // commit, so the other meets it. Returns each session's apply result.
    std::vector<int> AtOnce(const std::function<void(ClientDataSet&, int)>& fill)
    {
        constexpr int Sessions = 2;
        std::latch ready(Sessions);
        std::vector<int> applied(Sessions, -1);
        std::string failures[Sessions];
        if (!server->ServerStarted())
            server->StartServer();
        std::vector<std::thread> threads;
        for (int s = 0; s < Sessions; ++s)
            threads.emplace_back([&, s] {
                bool arrived = false;
                try {
                    auto c = tallytest::AdminSocketSession(*server);
                    ClientDataSet ds;
                    ds.SetRemoteServer(c.get());
                    ds.SetProviderName(QStringLiteral("QX_FINDocBankJournal"));
                    ds.SetCommandText(QStringLiteral("WHERE -1=1"));
                    ds.Open();
                    fill(ds, s);
                    arrived = true;
                    ready.arrive_and_wait();
                    Result(*c, QStringLiteral("BeginTrans"));
                    applied[size_t(s)] = ds.ApplyUpdates(0);
                    if (applied[size_t(s)] == 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        Result(*c, QStringLiteral("CommitTrans"));
                    } else {
                        Result(*c, QStringLiteral("RollbackTrans"));
                    }
                } catch (const std::exception& e) {
                    failures[s] = e.what();
                    if (!arrived)
                        ready.count_down();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const std::string& f : failures)
            EXPECT_TRUE(f.empty()) << f;
        return applied;
    }
};

TEST_P(TillLineRule, WritesIntoAClosedPeriodAreRefusedWhole)
{
    {
        // A good line and one in the closed period: neither is written.
        auto ds = Lines();
        Add(*ds, 20, QDate(2026, 2, 10));
        Add(*ds, 21, QDate(2026, 1, 15));
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_TRUE(LastError().contains(QStringLiteral("2026年2期"))) << LastError().toStdString();
        EXPECT_EQ(Count("JournalID IN (20, 21)"), 0);
    }
    {
        auto ds = Lines();
        Add(*ds, 20, QDate(2026, 2, 10));
        EXPECT_EQ(ds->ApplyUpdates(0), 0);
        EXPECT_EQ(Count("JournalID = 20"), 1);
    }
    {
        // Moved back into the closed period; an old line moved forward.
        auto ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(20)));
        ds->Edit();
        ds->FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 1, 20)));
        ds->Post();
        EXPECT_GT(ds->ApplyUpdates(0), 0);
    }
    {
        auto ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(9)));
        ds->Edit();
        ds->FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 2, 20)));
        ds->Post();
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_EQ(Count("JournalID = 9 AND DocDate < '2026-02-01'"), 1);
    }
    {
        // An opening item once the account has been closed.
        auto ds = Lines();
        Add(*ds, 22, QDate(2025, 12, 20), true);
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_EQ(Count("JournalID = 22"), 0);
    }
    {
        // The statement provider carries the same rule.
        auto ds = Lines(QStringLiteral("QX_FINDocBankRecord"));
        Add(*ds, 30, QDate(2026, 1, 15));
        EXPECT_GT(ds->ApplyUpdates(0), 0);
    }
}

// Lines of two accounts in one apply, one after the other: each line is
// checked against its own account's cashier period, and a refusal names
// that account.
TEST_P(TillLineRule, LinesOfTwoAccountsAreEachCheckedByTheirOwnAccount)
{
    Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank) "
         "VALUES (4, '100202', '中行', 1, 2, '1.02.02.', '1.02.', 1, 1)");
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod) VALUES (2, 4, 'USD', 1, 1)");
    const auto add = [&](ClientDataSet& ds, int id, int acct, QDate date) {
        Add(ds, id, date);
        ds.Edit();
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(acct);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(acct == 4 ? QStringLiteral("USD") : QStringLiteral("RMB"));
        ds.Post();
    };
    struct Case {
        QDate third;   // of a line of account 3 after lines of 3 and 4
        int thirdAcct;
        const char* named;   // the account and period of the refusal; empty: written
    } cases[] = {
        {QDate(2026, 1, 15), 3, "100201 工行（RMB）的当前出纳期间“2026年2期”"},
        {QDate(2025, 12, 20), 4, "100202 中行（USD）的当前出纳期间“2026年1期”"},
        {QDate(2026, 1, 15), 4, ""},
    };
    int id = 40;
    for (const Case& c : cases) {
        auto ds = Lines();
        add(*ds, id, 3, QDate(2026, 2, 10));
        add(*ds, id + 1, 4, QDate(2026, 1, 20));
        add(*ds, id + 2, c.thirdAcct, c.third);
        const bool refused = *c.named != 0;
        EXPECT_EQ(ds->ApplyUpdates(0) > 0, refused) << c.named;
        if (refused) {
            EXPECT_TRUE(LastError().contains(QString::fromUtf8(c.named))) << LastError().toStdString();
        }
        EXPECT_EQ(Count(("JournalID BETWEEN " + std::to_string(id) + " AND " + std::to_string(id + 2)).c_str()),
                  refused ? 0 : 3);
        id += 3;
    }
}

TEST_P(TillLineRule, ReconcilingPassesAndAReconciledLineStays)
{
    {
        // Only the reconciliation fields: an old line can be reconciled.
        auto ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(9)));
        ds->Edit();
        ds->FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("Y"));
        ds->FieldByName(QStringLiteral("CollateID")).SetAsInteger(1);
        ds->Post();
        EXPECT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
        EXPECT_EQ(Count("JournalID = 9 AND CollateTag = 'Y'"), 1);
    }
    {
        auto ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(9)));
        ds->Delete();
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_TRUE(LastError().contains(QStringLiteral("已经勾对"))) << LastError().toStdString();
        EXPECT_EQ(Count("JournalID = 9"), 1);
    }
    {
        // Unreconciled again, it still lies in the closed period.
        Exec("UPDATE T0211400 SET CollateTag = 'N', CollateID = NULL WHERE JournalID = 9");
        auto ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(9)));
        ds->Delete();
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_EQ(Count("JournalID = 9"), 1);
    }
}

// A voucher line enters a line table once: a second line naming it (in the
// same delta or later), or a line relinked to it, is refused whole; line 0
// (lines netted away in a summarised voucher) and the other table are free.
TEST_P(TillLineRule, AVoucherLineIsLinkedOncePerTable)
{
    Exec("UPDATE T0211400 SET DocEntry = 500, DocIt = 1 WHERE JournalID = 9");
    const auto link = [](ClientDataSet& ds, int entry, int it) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
        ds.FieldByName(QStringLiteral("DocIt")).SetAsInteger(it);
        ds.Post();
    };
    {
        auto ds = Lines();
        Add(*ds, 20, QDate(2026, 2, 10));
        link(*ds, 500, 2);
        Add(*ds, 21, QDate(2026, 2, 11));
        link(*ds, 500, 2);
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_TRUE(LastError().contains(QStringLiteral("不能重复引入"))) << LastError().toStdString();
        EXPECT_EQ(Count("JournalID IN (20, 21)"), 0);
    }
    {
        auto ds = Lines();
        Add(*ds, 20, QDate(2026, 2, 10));
        link(*ds, 500, 1);
        EXPECT_GT(ds->ApplyUpdates(0), 0);
    }
    {
        auto ds = Lines();
        Add(*ds, 20, QDate(2026, 2, 10));
        link(*ds, 500, 2);
        Add(*ds, 21, QDate(2026, 2, 11));
        link(*ds, 500, 0);
        Add(*ds, 22, QDate(2026, 2, 12));
        link(*ds, 500, 0);
        ASSERT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
    }
    {
        // Relinked onto a taken line; an unrelated change of a linked line passes.
        auto ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(21)));
        link(*ds, 500, 2);
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        ds = Lines();
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(20)));
        ds->Edit();
        ds->FieldByName(QStringLiteral("ItExplanation")).SetAsString(QStringLiteral("改摘要"));
        ds->Post();
        EXPECT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
    }
    {
        auto ds = Lines(QStringLiteral("QX_FINDocBankRecord"));
        Add(*ds, 30, QDate(2026, 2, 10));
        link(*ds, 500, 2);
        EXPECT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
    }
}

// Two sessions at once: two imports linking one voucher line take it once
// (the other apply is refused whole), and two opening items of one account
// both land with the adjusted balances the rule computes from all stored
// items.
TEST_P(TillLineRule, TwoSessionsAtOnceLinkOnceAndKeepTheBalance)
{
    const std::vector<int> linked = AtOnce([](ClientDataSet& ds, int s) {
        Add(ds, 50 + s, QDate(2026, 2, 10));
        ds.Edit();
        ds.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(700);
        ds.FieldByName(QStringLiteral("DocIt")).SetAsInteger(1);
        ds.Post();
    });
    EXPECT_EQ(std::count(linked.begin(), linked.end(), 0), 1);
    EXPECT_EQ(Count("DocEntry = 700 AND DocIt = 1"), 1);
    EXPECT_EQ(Count("JournalID IN (50, 51)"), 1);

    Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank) "
         "VALUES (4, '100202', '中行', 1, 2, '1.02.02.', '1.02.', 1, 1)");
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, ExchRate, DeciDigit, BeginPeriod, "
         "LastPeriod, BalanceFC, BankBalanceFC) VALUES (2, 4, 'USD', 'D', 'C', 6.83, 2, 2, 2, 1000, 1200)");
    const std::vector<int> items = AtOnce([](ClientDataSet& ds, int s) {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(60 + s);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(4);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("USD"));
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 1, 20)));
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
        ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(s == 0 ? 100.25 : 200.5);
        ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(true);
        ds.FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("N"));
        ds.Post();
    });
    EXPECT_EQ(items, (std::vector<int>{0, 0}));
    const auto stored = [&](const char* field) {
        return Set()
            .Value(QStringLiteral("SELECT %1 FROM T0211001 WHERE CAccountID = 2").arg(QLatin1String(field)))
            .ToDouble();
    };
    // 1200 + 100.25 + 200.5; local 1500.75 × 6.83 = 10250.1225 → 10250.12.
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalanceFC"), 1500.75);
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalance"), 10250.12);
}

// Two imports of one period at once (ImportJournalLines on two sessions,
// each in its own transaction held a moment): the account lock makes the
// second wait for the first's commit and then find the lines linked, so
// each voucher line is taken once, the keys of the two runs differ, and a
// day's numbers go on without a repeat.
TEST_P(TillLineRule, TwoImportsAtOnceTakeEachVoucherLineOnce)
{
    for (int v = 1; v <= 20; ++v) {
        const std::string entry = std::to_string(800 + v);
        const std::string date = v % 2 ? "2026-02-10" : "2026-02-11";
        Exec(("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag, DocIndex) "
              "VALUES (" + entry + ", 1, '" + std::to_string(v) + "', 2, '" + date + "', 'CG', 0, 0, " + std::to_string(v) + ")")
                 .c_str());
        Exec(("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, OffsettingAcctID, OffsettingDocIt, ItCur, ExchRate, ItDebit, "
              "ItDebitFC, ItTotalFC) VALUES (" + entry + ", 1, 3, 7, 2, 'RMB', 1, 10, 10, 10), (" + entry +
              ", 2, 7, 3, 1, 'RMB', 1, NULL, NULL, 10)")
                 .c_str());
    }
    Exec("UPDATE T0210120 SET ItCredit = 10, ItCreditFC = 10 WHERE DocIt = 2");
    // A stored line of the 10th: that day's numbers count on from it.
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, ItDC, ItDebitFC, InitTag, CollateTag) "
         "VALUES (8, 3, 'RMB', '2026-02-10', 4, 'D', 5, 0, 'N')");
    if (!server->ServerStarted())
        server->StartServer();
    const VariantArray options{Variant(2026), Variant(2), Variant(0), Variant(false), Variant(false), Variant(-1),
                               Variant(QString()), Variant(QString()), Variant(QString()), Variant(2), Variant(2),
                               Variant(DateTime::FromDate(QDate(2026, 2, 11))), Variant(QStringLiteral("按银行科目")),
                               Variant(QStringLiteral("按对方科目"))};
    const VariantArray accounts{Variant(VariantArray{Variant(QStringLiteral("100201")), Variant(QStringLiteral("RMB"))})};
    constexpr int Sessions = 2;
    std::latch ready(Sessions);
    std::vector<int> taken(Sessions, -1);
    std::string failures[Sessions];
    std::vector<std::thread> threads;
    for (int s = 0; s < Sessions; ++s)
        threads.emplace_back([&, s] {
            try {
                auto c = tallytest::AdminSocketSession(*server);
                ready.arrive_and_wait();
                Result(*c, QStringLiteral("BeginTrans"));
                const Variant answer = Result(*c, QStringLiteral("ImportJournalLines"),
                                              {Variant(QStringLiteral("T0211400")), Variant(options), Variant(accounts)});
                taken[size_t(s)] = answer.ToArray().value(0).ToInt();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                Result(*c, QStringLiteral("CommitTrans"));
            } catch (const std::exception& e) {
                failures[s] = e.what();
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const std::string& f : failures)
        EXPECT_TRUE(f.empty()) << f;
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{0, 20}));
    EXPECT_EQ(Count("DocEntry IS NOT NULL"), 20);
    EXPECT_EQ(Count("DocEntry IS NOT NULL AND DocIt = 1"), 20);
    EXPECT_EQ(Set()
                  .Value(QStringLiteral("SELECT COUNT(DISTINCT JournalID) FROM T0211400 WHERE DocEntry IS NOT NULL"))
                  .ToInt(),
              20);
    // The 10th: 5 … 14 after the stored 4; the 11th: 1 … 10.
    EXPECT_EQ(Set()
                  .Value(QStringLiteral("SELECT MIN(DateIndex) * 100 + MAX(DateIndex) FROM T0211400 WHERE "
                                        "DocEntry IS NOT NULL AND DocDate = '2026-02-10'"))
                  .ToInt(),
              514);
    EXPECT_EQ(Set()
                  .Value(QStringLiteral("SELECT COUNT(DISTINCT DateIndex) FROM T0211400 WHERE DocDate = '2026-02-11'"))
                  .ToInt(),
              10);
}

// The balance rule on the server: an opening item written, changed or
// deleted through a line provider, and an account row written through
// QX_TillAccount with stale adjusted balances, leave the stored row as the
// rule computes it from the stored items (USD at 6.83, two decimals).
TEST_P(TillLineRule, TheServerKeepsTheBalanceRule)
{
    Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank) "
         "VALUES (4, '100202', '中行', 1, 2, '1.02.02.', '1.02.', 1, 1)");
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, ExchRate, DeciDigit, BeginPeriod, "
         "LastPeriod, BalanceFC, BankBalanceFC) VALUES (2, 4, 'USD', 'D', 'C', 6.83, 2, 2, 2, 1000, 1200)");
    const auto stored = [&](const char* field) {
        return Set()
            .Value(QStringLiteral("SELECT %1 FROM T0211001 WHERE CAccountID = 2").arg(QLatin1String(field)))
            .ToDouble();
    };
    const auto item = [&](ClientDataSet& ds, int id, const char* side, double amount) {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(4);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("USD"));
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 1, 20)));
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QLatin1String(side));
        ds.FieldByName(QLatin1String(*side == 'D' ? "ItDebitFC" : "ItCreditFC")).SetAsFloat(amount);
        ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(true);
        ds.FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("N"));
        ds.Post();
    };
    {
        // Statement items net 200 in the statement's credit direction.
        auto ds = Lines(QStringLiteral("QX_FINDocBankRecord"));
        item(*ds, 40, "C", 250);
        item(*ds, 41, "D", 50);
        ASSERT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
    }
    EXPECT_DOUBLE_EQ(stored("AdjustBalanceFC"), 1200);
    EXPECT_DOUBLE_EQ(stored("AdjustBalance"), 8196);
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalanceFC"), 1200);
    EXPECT_EQ(stored("IsBalance"), 1);
    {
        // A journal item of 0.005 debit: 1200.005, local 8196.03415 → 8196.03.
        auto ds = Lines();
        item(*ds, 42, "D", 0.005);
        ASSERT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
    }
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalanceFC"), 1200.005);
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalance"), 8196.03);
    EXPECT_EQ(stored("IsBalance"), 0);
    {
        // The statement debit item deleted: 1000 + 250.
        auto ds = Lines(QStringLiteral("QX_FINDocBankRecord"));
        ASSERT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(41)));
        ds->Delete();
        ASSERT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
    }
    EXPECT_DOUBLE_EQ(stored("AdjustBalanceFC"), 1250);
    {
        // The account row written with stale adjusted balances: the server's
        // rule wins.
        ClientDataSet acct;
        acct.SetRemoteServer(session.get());
        acct.SetProviderName(QStringLiteral("QX_TillAccount"));
        acct.SetCommandText(QStringLiteral("WHERE CAccountID = 2"));
        acct.Open();
        ASSERT_EQ(acct.RecordCount(), 1);
        acct.Edit();
        acct.FieldByName(QStringLiteral("BalanceFC")).SetAsFloat(950.005);
        acct.FieldByName(QStringLiteral("BalanceDC")).SetAsString(QStringLiteral("D"));
        acct.FieldByName(QStringLiteral("AdjustBalanceFC")).SetAsFloat(5);
        acct.FieldByName(QStringLiteral("IsBalance")).SetAsBoolean(true);
        acct.Post();
        ASSERT_EQ(acct.ApplyUpdates(0), 0) << LastError().toStdString();
    }
    // 950.005 − 250 in the statement's debit direction.
    EXPECT_DOUBLE_EQ(stored("AdjustBalanceFC"), 700.005);
    EXPECT_DOUBLE_EQ(stored("AdjustBalance"), 4781.03);
    EXPECT_EQ(stored("IsBalance"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, TillLineRule, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
