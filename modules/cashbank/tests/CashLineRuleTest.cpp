// The cash books on the server: the cash journal (QX_FINDocCashJournal)
// and the running ledger (QX_FINDocCashWasteBook) under the cashier lines'
// rule — each book against its own cashier period (the cash account's, the
// running-ledger opening's), old and new values, whole applies refused —
// a closing committed while a line waits for the account's lock, and the
// cash providers' joined columns and sums. The deltas are made by hand, as
// a client that skips the dialogs would.

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "testing/ProviderReads.h"
#include "testing/SocketSession.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>

using namespace tallytest;
using platform::ClientDataSet;
using platform::DateTime;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

const QString Journal = QStringLiteral("QX_FINDocCashJournal");
const QString WasteBook = QStringLiteral("QX_FINDocCashWasteBook");

class CashLines : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        Exec("DELETE FROM T0102000");
        for (int p = 1; p <= 3; ++p)
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodName, PostingFrom, PostingTo) "
                                "VALUES (%1, 2026, %1, '2026年%1期', '2026-0%1-01', '2026-0%1-28')")
                     .arg(p)
                     .toUtf8()
                     .constData());
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsCash, DC) "
             "VALUES (5, '100105', '备用金', 1, 2, '1.01.05.', '1.01.', 1, 1, 'D')");
        // The cash account in its first period; its running ledger opened
        // in period 2.
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BeginPeriod, LastPeriod) "
             "VALUES (1, 5, 'RMB', 'D', 1, 1)");
        Exec("INSERT INTO T0211005 (CAccountID, AcctID, CurrCode, AcctDC, BeginYear, BeginPeriod, LastPeriod, BalanceFC) "
             "VALUES (1, 5, 'RMB', 'D', 2026, 2, 2, 300)");
        session = Session();
    }
    void Exec(const char* sql) { Set().Execute(QString::fromUtf8(sql)); }
    int Count(const QString& table, const char* where)
    {
        return Set()
            .Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, QString::fromUtf8(where)))
            .ToInt();
    }
    std::unique_ptr<ClientDataSet> Lines(const QString& provider, ServerConnection* c = nullptr)
    {
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetRemoteServer(c ? c : session.get());
        ds->SetProviderName(provider);
        ds->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY JournalID"));
        ds->Open();
        return ds;
    }
    static void Add(ClientDataSet& ds, int id, QDate date, int acct = 5)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(acct);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(date));
        ds.FieldByName(QStringLiteral("DateIndex")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
        ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(10);
        ds.FieldByName(QStringLiteral("ItDebit")).SetAsFloat(10);
        ds.Post();
    }
    QString LastError() { return Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(); }
};

// Each book is held to its own cashier period: the journal to the cash
// account's, the running ledger to its opening's (one period later here);
// an account without a row, or without a running-ledger opening, takes no
// line. A refused line takes the good line of its delta with it.
TEST_P(CashLines, EachBookHoldsItsOwnCashierPeriod)
{
    Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsCash) "
         "VALUES (6, '100106', '零用金', 1, 2, '1.01.06.', '1.01.', 1, 1)");
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod) VALUES (2, 6, 'RMB', 1, 1)");
    struct Case {
        const QString& provider;
        QDate date;
        int acct;
        const char* refusal; // nullptr: stored
    };
    const Case cases[] = {
        {Journal, QDate(2026, 1, 15), 5, nullptr},
        {WasteBook, QDate(2026, 2, 10), 5, nullptr},
        {WasteBook, QDate(2026, 1, 15), 5, "早于现金流水账100105 备用金（RMB）的当前出纳期间“2026年2期”"},
        {Journal, QDate(2026, 1, 15), 7, "现金日记账记录（序号 40）的现金账户没有初始化"},
        {WasteBook, QDate(2026, 2, 10), 6, "现金流水账记录（序号 40）的现金流水账没有初始化"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider.toStdString() + " " + c.date.toString(Qt::ISODate).toStdString() + " " +
                     std::to_string(c.acct));
        const QString table = c.provider == Journal ? QStringLiteral("T0211200") : QStringLiteral("T0211300");
        auto ds = Lines(c.provider);
        Add(*ds, 39, QDate(2026, 2, 12));
        Add(*ds, 40, c.date, c.acct);
        if (!c.refusal) {
            EXPECT_EQ(ds->ApplyUpdates(0), 0) << LastError().toStdString();
            EXPECT_EQ(Count(table, "JournalID IN (39, 40)"), 2);
            Exec(QStringLiteral("DELETE FROM %1").arg(table).toUtf8().constData());
            continue;
        }
        EXPECT_GT(ds->ApplyUpdates(0), 0);
        EXPECT_TRUE(LastError().contains(QString::fromUtf8(c.refusal))) << LastError().toStdString();
        EXPECT_EQ(Count(table, "1=1"), 0);
    }
}

// After a closing moves the account to period 2, a line of period 1 is
// neither changed (its old values), moved there, nor deleted; a line of
// period 2 is changed and deleted.
TEST_P(CashLines, OldAndNewValuesAreHeldToTheClosing)
{
    Exec("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, ItDC, ItDebitFC) "
         "VALUES (9, 5, 'RMB', '2026-01-10', 1, 'D', 5)");
    Exec("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, ItDC, ItDebitFC) "
         "VALUES (10, 5, 'RMB', '2026-02-10', 1, 'D', 5)");
    Exec("UPDATE T0211001 SET LastPeriod = 2 WHERE CAccountID = 1");
    const auto edit = [&](int id, const std::function<void(ClientDataSet&)>& change) {
        auto ds = Lines(Journal);
        EXPECT_TRUE(ds->Locate(QStringLiteral("JournalID"), Variant(id)));
        change(*ds);
        return ds->ApplyUpdates(0);
    };
    const auto explain = [](ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("ItExplanation")).SetAsString(QStringLiteral("改摘要"));
        ds.Post();
    };
    const auto moveBack = [](ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(DateTime::FromDate(QDate(2026, 1, 20)));
        ds.Post();
    };
    const auto remove = [](ClientDataSet& ds) { ds.Delete(); };
    EXPECT_GT(edit(9, explain), 0);
    EXPECT_TRUE(LastError().contains(QStringLiteral("2026年2期"))) << LastError().toStdString();
    EXPECT_GT(edit(9, remove), 0);
    EXPECT_GT(edit(10, moveBack), 0);
    EXPECT_EQ(Count(QStringLiteral("T0211200"), "ItExplanation IS NULL AND DocDate < '2026-02-01'"), 1);
    EXPECT_EQ(edit(10, explain), 0) << LastError().toStdString();
    EXPECT_EQ(edit(10, remove), 0) << LastError().toStdString();
    EXPECT_EQ(Count(QStringLiteral("T0211200"), "1=1"), 1);
}

// A closing of the account committed while a line's save waits for the
// account's lock: the line, checked against the period it finds after the
// lock, is refused and nothing of it is stored.
TEST_P(CashLines, AClosingCommittedFirstRefusesTheWaitingLine)
{
    if (!server->ServerStarted())
        server->StartServer();
    std::latch closingHolds(2);
    std::string failures[2];
    int lineResult = -1;
    std::thread closing([&] {
        bool arrived = false;
        try {
            auto c = tallytest::AdminSocketSession(*server);
            ClientDataSet acct;
            acct.SetRemoteServer(c.get());
            acct.SetProviderName(QStringLiteral("QX_TillAccount"));
            acct.SetCommandText(QStringLiteral("WHERE CAccountID = 1"));
            acct.Open();
            acct.Edit();
            acct.FieldByName(QStringLiteral("LastPeriod")).SetAsInteger(2);
            acct.Post();
            Result(*c, QStringLiteral("BeginTrans"));
            if (acct.ApplyUpdates(0) != 0)
                throw platform::Error(QStringLiteral("closing not written"));
            arrived = true;
            closingHolds.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Result(*c, QStringLiteral("CommitTrans"));
        } catch (const std::exception& e) {
            failures[0] = e.what();
            if (!arrived)
                closingHolds.count_down();
        }
    });
    std::thread line([&] {
        bool arrived = false;
        try {
            auto c = tallytest::AdminSocketSession(*server);
            // The client's own checks pass here: the account is still in period 1.
            auto ds = Lines(Journal, c.get());
            Add(*ds, 70, QDate(2026, 1, 20));
            arrived = true;
            closingHolds.arrive_and_wait();
            Result(*c, QStringLiteral("BeginTrans"));
            lineResult = ds->ApplyUpdates(0);
            Result(*c, lineResult == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        } catch (const std::exception& e) {
            failures[1] = e.what();
            if (!arrived)
                closingHolds.count_down();
        }
    });
    closing.join();
    line.join();
    for (const std::string& f : failures)
        EXPECT_TRUE(f.empty()) << f;
    EXPECT_GT(lineResult, 0);
    EXPECT_EQ(Count(QStringLiteral("T0211200"), "1=1"), 0);
    EXPECT_EQ(Count(QStringLiteral("T0211001"), "CAccountID = 1 AND LastPeriod = 2"), 1);
}

// The cash providers: lines with the joined account, period and voucher
// columns; one-row sums with their counts; the running-ledger openings
// with their account; the closings of both sides with the account code.
TEST_P(CashLines, ProvidersDeliverTheJoinedColumnsAndSums)
{
    Exec("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, DocPeriodID, ItDC, ItDebitFC, ItDebit) "
         "VALUES (9, 5, 'RMB', '2026-01-10', 1, 1, 'D', 5.5, 5.5)");
    Exec("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, DocPeriodID, ItDC, ItCreditFC, ItCredit) "
         "VALUES (10, 5, 'RMB', '2026-01-11', 1, 1, 'C', 2.25, 2.25)");
    Exec("INSERT INTO T0211300 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, DocPeriodID, ItDC, ItDebitFC) "
         "VALUES (9, 5, 'RMB', '2026-02-10', 1, 2, 'D', 7)");
    Exec("INSERT INTO T0211004 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance) VALUES (1, 2, 5, 'RMB', 7, 7)");
    struct Read {
        const char* provider;
        const char* command;
        const char* field;
        QStringList values;
    };
    const Read reads[] = {
        {"QX_FINDocCashJournal", "WHERE JournalID = 9", "AcctCode", {"100105"}},
        {"QX_FINDocCashJournal", "WHERE IsCash = 1 ORDER BY JournalID", "AcctDC", {"D", "D"}},
        {"QX_FINDocCashJournal", "WHERE JournalID = 10", "DocPeriodYear", {"2026"}},
        {"QX_FINDocCashJournal", "WHERE JournalID = 10", "DocSNum", {""}},
        {"QX_FINDocCashWasteBook", "WHERE AcctCode = '100105'", "JournalID", {"9"}},
        {"QX_TillJournalSum", "WHERE AcctCode = '100105' AND ItCur = 'RMB' GROUPWHERE 1=1 ", "DebitRecord", {"1"}},
        {"QX_TillJournalSum", "WHERE AcctCode = '100105' AND ItCur = 'RMB' GROUPWHERE 1=1 ", "ItCredit", {"2.25"}},
        {"QX_TillJournalSum", "WHERE AcctCode = 'O''K' GROUPWHERE 1=1 ", "ItDebitFC", {""}},
        {"QX_TillWasteBookSum", "WHERE AcctCode = '100105' GROUPWHERE 1=1 ", "ItDebitFC", {"7"}},
        {"QX_TillWBAccount", "WHERE IsCash = 1", "AcctCodeName", {"100105 备用金"}},
        {"QX_TillWBAccount", "WHERE CAccountID = 1", "PostingFrom", {"2026-02-01"}},
        {"QX_TillWasteBookPost", "WHERE AcctCode = '100105' AND CashierPost = 1", "PostingTo", {"2026-02-28"}},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(std::string(r.provider) + " " + r.command);
        QStringList got = Column(Records(*session, QString::fromUtf8(r.provider), QString::fromUtf8(r.command)),
                                 QString::fromUtf8(r.field));
        // Dates by their day, numbers without trailing zeros.
        for (QString& v : got) {
            if (v.size() > 10 && v.at(4) == u'-')
                v = v.left(10);
            else if (v.contains(u'.') && !v.contains(u' ')) {
                while (v.endsWith(u'0'))
                    v.chop(1);
                if (v.endsWith(u'.'))
                    v.chop(1);
            }
        }
        EXPECT_EQ(got, r.values);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CashLines, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
