// The shared posting step of the current period (GLPostRun) on SQLite and
// PostgreSQL: what it posts, the rules that stop it before anything is
// written, the currency repair, and two sessions posting at once; after
// every run both balance tables equal the reference over the posted lines.

#include "ledger/GLPostRun.h"
#include "ledger/tests/LedgerFixture.h"

#include <QSet>

#include <thread>

using namespace periodtest;

namespace {

// Period 2 (the start period): 201 approved cash sale signed by the
// cashier; 202 a hand-made unapproved purchase on supplier 7; 203 a
// system-made unapproved bank payment without signature; 204 cancelled;
// 205 approved, in USD with a quantity, signed. Period 3: 301.
QList<Voucher> Vouchers()
{
    // Amounts in a line run local debit, local credit, the same pair in the line's currency, then
    // the quantity. 205 is thus 70 local for USD 10, the rate 7 that the repair test expects to
    // find unchanged. The tests below count on these dates, tags and amounts, so a change here
    // shifts their expected lists.
    return {
        {201, 2, QDate(2026, 2, 5), "AC", 1, "N", {{1001, "RMB", "100", "", "100", "", "", 0, ""}, {6001, "RMB", "", "100", "", "100", ""}}, "0001", 1, "5"},
        {202, 2, QDate(2026, 2, 10), "CG", 0, "N", {{5001, "RMB", "40", "", "40", "", "", 7, ""}, {2202, "RMB", "", "40", "", "40", "", 7, ""}}, "0002"},
        {203, 2, QDate(2026, 2, 20), "CG", 0, "Y", {{5001, "RMB", "12.5", "", "12.5", "", "", 0, "P'1"}, {1002, "RMB", "", "12.5", "", "12.5", ""}}, "0003"},
        {204, 2, QDate(2026, 2, 25), "CA", 0, "N", {{5001, "RMB", "1000", "", "1000", "", ""}, {2202, "RMB", "", "1000", "", "1000", "", 8, ""}}, "0004"},
        {205, 2, QDate(2026, 2, 26), "AC", 1, "N", {{1001, "USD", "70", "", "10", "", "2"}, {6001, "USD", "", "70", "", "10", "2"}}, "0005", 1, "5"},
        {301, 3, QDate(2026, 3, 3), "AC", 1, "N", {{1001, "RMB", "9", "", "9", "", ""}, {6001, "RMB", "", "9", "", "9", ""}}, "0001"},
    };
}

class GLPostRunTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // A skip in the base SetUp returns just from that function, not from this one, so the
        // vouchers are added only after checking for it.
        if (!IsSkipped())
            for (const Voucher& v : Vouchers())
                Add(v);
    }

    // The approval and cashier switches and the date limit keep their defaults, which the tests
    // set as needed. The quote in the user name must reach the voucher's status unchanged.
    // periodChanged is the text a Stop carries when the requested period is not the current one;
    // it is fixed here and names period 2 whatever period is passed.
    static GLPostRun::Request Request(int period = kStart)
    {
        GLPostRun::Request r;
        r.period = period;
        r.userName = QStringLiteral("O'Neil");
        r.periodChanged = QStringLiteral("会计当前期间已改变，无法对 2026 年第 2 期的凭证执行登帐。");
        return r;
    }

    // Reads the posted mark back from the voucher table in DocEntry order, so a test compares the
    // exact vouchers and not just the count that Run returns.
    QList<int> Posted()
    {
        QList<int> docs;
        for (const QList<Variant>& r : Set().Rows(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE DueTag = 1 ORDER BY DocEntry")))
            docs.append(r[0].ToInt());
        return docs;
    }
};

TEST_P(GLPostRunTest, PostsAllOrUpToADateAndASecondRunPostsNothing)
{
    GLPostRun::Request r = Request();
    r.upTo = QDate(2026, 2, 15);
    // The limit of 15 February takes in 201 (5th) and 202 (10th) and leaves 203 (20th) and 205
    // (26th) for the next run on the same ledger.
    EXPECT_EQ(GLPostRun::Run(*session, r, QStringLiteral("RMB")), 2);
    EXPECT_EQ(Posted(), (QList<int>{201, 202}));
    ExpectTablesEqualTheReference(QStringLiteral("up to a date"));
    // An unapproved hand-made voucher is posted without option 9; the user
    // name goes in unchanged.
    EXPECT_EQ(Status(202), QStringLiteral("CL/已登帐/O'Neil"));

    r.upTo = QDate();
    // A null date lifts the limit. The result counts the vouchers newly posted by this run, 203
    // and 205, not the four posted so far.
    EXPECT_EQ(GLPostRun::Run(*session, r, QStringLiteral("RMB")), 2);
    EXPECT_EQ(Posted(), (QList<int>{201, 202, 203, 205}));   // never the cancelled one nor period 3's
    ExpectTablesEqualTheReference(QStringLiteral("all"));

    EXPECT_EQ(GLPostRun::Run(*session, r, QStringLiteral("RMB")), 0);
    ExpectTablesEqualTheReference(QStringLiteral("nothing left"));
}

// Each case on a fresh ledger: a change to the vouchers, the options, and
// either the stop (nothing posted, the tables as they were) or what is
// posted.
TEST_P(GLPostRunTest, RulesStopTheRunBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        QStringList setup;
        bool approval = false, cashier = false;
        QDate upTo;
        // Goes into the request and leaves the ledger alone: asking for period 3 while the ledger
        // stands at 2 gives the same mismatch as a period moved by another session.
        int period = kStart;
        // An empty text means that the run must finish without a stop.
        const char* stop;      // the warning; "error" for a server failure
        QList<int> posted;
    };
    // Each setup isolates one rule. With the limit at 8 February the unapproved 202 of the 10th
    // lies outside the run and cannot stop it. In the cashier 0 case 203 is signed first, so that
    // 205 alone causes the stop. For the balance check, 40.001 against 40.004 is 40.00 on both
    // sides at two places, while 40 against 39.99 differs.
    const Case cases[] = {
        {"option 9: an unapproved hand-made voucher", {}, true, false, {}, kStart, "部分凭证未进行审核，无法完成登帐。", {}},
        {"option 9: only approved ones up to the date", {}, true, false, QDate(2026, 2, 8), kStart, "", {201}},
        {"option 9: a system-made voucher needs no approval",
         {"UPDATE T0210100 SET ApproveTag = 1 WHERE DocEntry = 202"}, true, false, {}, kStart, "", {201, 202, 203, 205}},
        {"option 10: a bank line without signature", {}, false, true, {}, kStart, "部分凭证未进行出纳签字，无法完成登帐。", {}},
        {"option 10: signed by the cashier", {"UPDATE T0210100 SET CashierID = '7' WHERE DocEntry = 203"}, false, true, {},
         kStart, "", {201, 202, 203, 205}},
        {"option 10: cashier 0 is no signature",
         {"UPDATE T0210100 SET CashierID = '7' WHERE DocEntry = 203", "UPDATE T0210100 SET CashierID = '0' WHERE DocEntry = 205"},
         false, true, {}, kStart, "部分凭证未进行出纳签字，无法完成登帐。", {}},
        {"unbalanced voucher named by word and number", {"UPDATE T0210120 SET ItCredit = 39.99 WHERE DocEntry = 202 AND DocIt = 2"},
         false, false, {}, kStart, "记账凭证 [记 - 0002] 借贷不平衡，不能登帐。", {}},
        {"equal at the currency's places; cancelled and later ones are not checked",
         {"UPDATE T0210120 SET ItDebit = 40.001, ItDebitFC = 40.001 WHERE DocEntry = 202 AND DocIt = 1",
          "UPDATE T0210120 SET ItCredit = 40.004, ItCreditFC = 40.004 WHERE DocEntry = 202 AND DocIt = 2",
          "UPDATE T0210120 SET ItCredit = 1 WHERE DocEntry IN (204, 301) AND DocIt = 2"},
         false, false, QDate(2026, 2, 12), kStart, "", {201, 202}},
        {"another session closed the period", {}, false, false, {}, kStart + 1, "会计当前期间已改变，无法对 2026 年第 2 期的凭证执行登帐。", {}},
        {"a line the table cannot take", {"UPDATE T0210120 SET ItCur = NULL WHERE DocEntry = 201 AND DocIt = 2"}, false, false,
         {}, kStart, "error", {}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {   // a fresh ledger
            // The connection goes before the server it belongs to. SetUp then builds the ledger
            // and adds the vouchers again, so that rows changed or posted by one case do not reach
            // the next.
            session.reset();
            server.reset();
            SetUp();
        }
        first = false;
        for (const QString& s : c.setup)
            Set().Execute(s);
        GLPostRun::Request r = Request(c.period);
        r.approvalFirst = c.approval;
        r.cashierFirst = c.cashier;
        r.upTo = c.upTo;
        QString stop;
        try {
            GLPostRun::Run(*session, r, QStringLiteral("RMB"));
        } catch (const GLPostRun::Stop& e) {
            // A rule's warning is compared word for word.
            stop = e.Message();
        } catch (const platform::Error& e) {
            // The wording of a server failure depends on the backend, so it is checked just for
            // being there and replaced by a fixed word.
            EXPECT_FALSE(e.Message().isEmpty());
            stop = QStringLiteral("error");
        }
        EXPECT_EQ(stop, QString::fromUtf8(c.stop));
        EXPECT_EQ(Posted(), c.posted);
        // After a stop no line is posted, so this also catches balances left behind by a run that
        // failed halfway.
        ExpectTablesEqualTheReference(QString::fromUtf8(c.name));
    }
}

TEST_P(GLPostRunTest, RateRepairSetsSystemCurrencyRatesAndLineAmountsFromThePeriodOn)
{
    // 201: rate 0 and no line-currency amounts; 301 (period 3) likewise; 205
    // in USD keeps its rate and amounts; a period-1 line is left alone.
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ExchRate = 0, ItDebitFC = NULL, ItCreditFC = NULL WHERE DocEntry IN (201, 301)"));
    Add({101, 1, QDate(2026, 1, 5), "CA", 0, "N", {{1001, "RMB", "3", "", "", "", ""}, {6001, "RMB", "", "3", "", "", ""}}});
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ExchRate = 0 WHERE DocEntry = 101"));
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ItCredit = 1 WHERE DocEntry = 202 AND DocIt = 2"));   // stops the run
    EXPECT_THROW(GLPostRun::Run(*session, Request(), QStringLiteral("RMB")), GLPostRun::Stop);
    // Gives a voucher's lines in DocIt order, each as rate, line-currency debit, credit and total.
    const auto lines = [&](int doc) {
        QStringList out;
        for (const QList<Variant>& r : Set().Rows(QStringLiteral("SELECT ExchRate, ItDebitFC, ItCreditFC, ItTotalFC FROM T0210120 "
                                                                 "WHERE DocEntry = %1 ORDER BY DocIt").arg(doc)))
            out << QStringLiteral("%1 %2 %3 %4").arg(glref::Dec(r[0]).ToString(), glref::Dec(r[1]).ToString(),
                                                     glref::Dec(r[2]).ToString(), glref::Dec(r[3]).ToString());
        return out.join(QStringLiteral(", "));
    };
    // The repair stays although the run stopped.
    EXPECT_EQ(lines(201), QStringLiteral("1 100 0 100, 1 0 100 100"));
    // The repair reaches past the posted period: 301 belongs to period 3, yet its local 9 at rate
    // 1 becomes 9 in the line currency and in the total.
    EXPECT_EQ(lines(301), QStringLiteral("1 9 0 9, 1 0 9 9"));
    // The total of 0 shows that the USD lines were not touched at all, as the repair fills it in
    // for the lines it changes.
    EXPECT_EQ(lines(205), QStringLiteral("7 10 0 0, 7 0 10 0"));
    EXPECT_EQ(lines(101), QStringLiteral("0 0 0 0, 0 0 0 0"));
}

TEST_P(GLPostRunTest, TwoSessionsPostingAtOnceEqualASingleRun)
{
    auto other = Session();
    // Starting at -1 keeps a run that gave no count from passing as one that posted nothing: 4 and
    // -1 add up to 3, not 4.
    int counts[2] = {-1, -1};
    QString errors[2];
    // An exception leaving a thread's function would end the whole test program, so its text is
    // kept for the main thread. Each thread has its own connection and writes its own array slot,
    // so the arrays need no lock; they are read after both joins.
    const auto run = [&](platform::remote::ServerConnection& c, int i) {
        try {
            counts[i] = GLPostRun::Run(c, Request(), QStringLiteral("RMB"));
        } catch (const std::exception& e) {
            errors[i] = QString::fromUtf8(e.what());
        }
    };
    std::thread a([&] { run(*session, 0); });
    std::thread b([&] { run(*other, 1); });
    a.join();
    b.join();
    EXPECT_EQ(errors[0] + errors[1], QString());
    // How the four vouchers split between the sessions is left open, for example 4 and 0 or 2 and
    // 2. A voucher counted by both would push the sum above 4.
    EXPECT_EQ(counts[0] + counts[1], 4);
    EXPECT_EQ(Posted(), (QList<int>{201, 202, 203, 205}));
    ExpectTablesEqualTheReference(QStringLiteral("two sessions"));
}

INSTANTIATE_TEST_SUITE_P(Backends, GLPostRunTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

TEST(GLPostRunText, RateRepairAndDateLimit)
{
    EXPECT_EQ(GLPostRun::PeriodCondition(7), QStringLiteral("DocEntry in (SELECT DocEntry FROM T0210100 WHERE PeriodID >= 7)"));
    const QString repair = GLPostRun::RateRepair(QStringLiteral("C"), QStringLiteral("R'B"));
    // The quote in the currency code is doubled for the SQL literal, and ISNULL makes a missing
    // rate count as 0, so such lines are repaired too.
    EXPECT_TRUE(repair.contains(QStringLiteral("update T0210120 set ExchRate = 1 where C and ItCur = 'R''B' and "
                                               "ISNULL(ExchRate,0) <> 1\n")));
    EXPECT_EQ(GLPostRun::DateWhere(QDate()), QString());
    // The text starts with AND because it is appended to an existing condition, and the limit
    // includes the day itself.
    EXPECT_EQ(GLPostRun::DateWhere(QDate(2026, 2, 9)), QStringLiteral(" AND T0210100.DocDate <= '2026-02-09'"));
}

} // namespace
