// The balance tables under random sequences of posting, close, re-open (with
// and without undoing the postings) and cancelling of unposted vouchers,
// over a year end, on SQLite and PostgreSQL: after every step both tables
// equal the reference rebuilt from the posted lines (LedgerFixture), exact
// to the fen. Also the edge cases of the tables, as one table of cases.

#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "ledger/tests/LedgerFixture.h"

#include <random>
#include <thread>

using namespace periodtest;

namespace {

// Builds the request that both GLPostRun::Run and GLCloseRun::Close take, so the two runs work
// from the same inputs. Leaving out upTo passes a null date, which sets no day limit. The
// apostrophe in userName would break any statement that pasted the name in without quoting it. The
// concurrent test compares the text in periodChanged with the message of GLPostRun::Stop, so the
// two must stay the same.
GLPostRun::Request PostRequest(int period, const QDate& upTo = {})
{
    GLPostRun::Request r;
    r.period = period;
    r.upTo = upTo;
    r.userName = QStringLiteral("O'Neil");
    r.periodChanged = QStringLiteral("会计当前期间已改变。");
    return r;
}

// Reads the day from the period table, so callers need no calendar arithmetic of their own for
// periods past 12, which fall in the next year.
QDate FirstDay(AccountSetDb& db, int period)
{
    return db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(period)).ToDateTime().Date();
}

// A money text of cents.
QString Money(int cents)
{
    // The sign is written separately because integer division drops it for amounts under one yuan:
    // -5 / 100 is 0, yet the text must be "-0.05". The cents are padded to two digits, so 12305
    // gives "123.05".
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(std::abs(cents) / 100).arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
}

// Start period 10 (the tenth of 2026), so sequences cross into 2027.
class GLBalanceInvariant : public LedgerTest {
protected:
    // Set in the constructor because GoogleTest calls SetUp after it, and the ledger is built from
    // start there.
    GLBalanceInvariant() { start = 10; }

    // Balanced vouchers of periods start to 15, four to six each: two or
    // three lines, RMB or USD (with line-currency amounts), quantities on
    // some lines, a third of the lines with a check item (supplier 7 or 8,
    // or a project, one with a quote), drafts, approved, system-made and
    // cancelled ones.
    void AddRandomVouchers(std::mt19937& rng)
    {
        const int accounts[] = {1001, 1002, 2202, 5001, 6001};
        // The second project holds an apostrophe, which is doubled below before the name goes into
        // the SQL text.
        const char* const projects[] = {"P1", "P'2"};
        // Runs on through all periods, so each voucher has its own DocEntry, while the display
        // number n starts again in each period.
        int doc = 1000;
        for (int p = start; p <= 15; ++p) {
            const int count = 4 + int(rng() % 3);
            for (int n = 1; n <= count; ++n) {
                const bool usd = rng() % 4 == 0;
                const int lines = 2 + int(rng() % 2);
                // In cents, so 0.01 to 2000.00.
                const int total = 1 + int(rng() % 200000);
                // Deliberately not an exact conversion at rate 7: a total of 100 cents gives 15
                // foreign cents, not 14.29. The foreign sums therefore cannot be derived from the
                // local ones and must be carried in their own right. The + 1 keeps the foreign
                // total above zero for the smallest amounts.
                const int fcTotal = usd ? total / 7 + 1 : total;
                // the credit side split in (lines - 1) parts
                QList<int> parts, fcParts;
                // Each pass takes half of what is left and the last part takes the remainder, so
                // the credits add up to the debit to the cent in both currencies. With three
                // lines, 101 splits into 50 and 51, and a total of 1 splits into 0 and 1, which
                // gives a line of 0.00.
                int left = total, fcLeft = fcTotal;
                for (int i = 1; i < lines - 1; ++i) {
                    const int part = left / 2, fcPart = fcLeft / 2;
                    parts << part;
                    fcParts << fcPart;
                    left -= part;
                    fcLeft -= fcPart;
                }
                parts << left;
                fcParts << fcLeft;
                QStringList statements;
                // Only collects the INSERT text; the statements run after the voucher header has
                // been inserted. The random draws are separate statements, so their order, and
                // with it the data of a seed, is fixed.
                const auto line = [&](int it, bool debit, int cents, int fcCents) {
                    const int acct = accounts[rng() % 5];
                    const int item = int(rng() % 9);
                    const QString supplier = item == 0 ? QStringLiteral("7") : item == 1 ? QStringLiteral("8") : QStringLiteral("NULL");
                    const QString project = item == 2 ? QStringLiteral("'%1'").arg(QString::fromUtf8(projects[rng() % 2]).replace(u'\'', QStringLiteral("''")))
                                                      : QStringLiteral("NULL");
                    const QString qty = rng() % 3 == 0 ? QString::number(1 + rng() % 5) : QStringLiteral("NULL");
                    const QString a = Money(cents), fc = Money(fcCents);
                    // Each arg() call fills the lowest markers still open: three single calls take
                    // %1 to %3, the call with seven values takes %4 to %10, and the last takes %11
                    // and %12. Adding a column means renumbering the markers and keeping this
                    // order. The side a line does not use is stored as NULL, not as 0.
                    statements << QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, "
                                                 "ItDebitFC, ItCreditFC, Qty, SupplierID, Project) VALUES (%1, %2, %3, '%4', %5, %6, "
                                                 "%7, %8, %9, %10, %11, %12)")
                                      .arg(doc)
                                      .arg(it)
                                      .arg(acct)
                                      .arg(usd ? QStringLiteral("USD") : QStringLiteral("RMB"), usd ? QStringLiteral("7") : QStringLiteral("1"),
                                           debit ? a : QStringLiteral("NULL"), debit ? QStringLiteral("NULL") : a,
                                           debit ? fc : QStringLiteral("NULL"), debit ? QStringLiteral("NULL") : fc, qty)
                                      .arg(supplier, project);
                };
                line(1, true, total, fcTotal);
                for (int i = 0; i < parts.size(); ++i)
                    line(2 + i, false, parts[i], fcParts[i]);
                // Of eight equally likely kinds, 0 is cancelled, 1 a system-made draft, 2 and 3
                // are user drafts, and 4 to 7 are approved. The same number sets DocStatus,
                // ApproveTag and AutoTag below, so the three stay consistent.
                const int kind = int(rng() % 8);
                const char* status = kind == 0 ? "CA" : kind < 4 ? "CG" : "AC";
                // An offset of 0 to 27 stays inside the period even in February.
                const QDate date = FirstDay(Set(), p).addDays(int(rng() % 28));
                Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, "
                                             "DueTag, ApproveTag, AutoTag) VALUES (%1, 1, '记', '%2', %3, '%4', '%5', 0, %6, '%7')")
                                  .arg(doc)
                                  .arg(n, 4, 10, QLatin1Char('0'))
                                  .arg(p)
                                  .arg(date.toString(Qt::ISODate), QLatin1String(status))
                                  .arg(kind >= 4 ? 1 : 0)
                                  .arg(kind == 1 ? QStringLiteral("Y") : QStringLiteral("N")));
                for (const QString& s : statements)
                    Set().Execute(s);
                ++doc;
            }
        }
    }

    // One random step; its description.
    QString Step(std::mt19937& rng)
    {
        // Read before the action, because a close or re-open moves the current period and the
        // description has to name the one the step started from.
        const int now = Now();
        // Out of 20: 5 post the whole period, 3 post up to a day, 7 close, 3 re-open and 2 cancel.
        // Closes outnumber re-opens, so a sequence tends to move forward and reach the year end.
        const int roll = int(rng() % 20);
        try {
            if (roll < 5) {
                GLPostRun::Run(*session, PostRequest(now), QStringLiteral("RMB"));
                return QStringLiteral("post %1").arg(now);
            }
            if (roll < 8) {
                const QDate upTo = FirstDay(Set(), now).addDays(int(rng() % 28));
                GLPostRun::Run(*session, PostRequest(now, upTo), QStringLiteral("RMB"));
                return QStringLiteral("post %1 up to %2").arg(now).arg(upTo.toString(Qt::ISODate));
            }
            if (roll < 15) {
                GLCloseRun::Close(*session, PostRequest(now));
                return QStringLiteral("close %1").arg(now);
            }
            if (roll < 18) {
                // No period before start exists to go back to.
                if (now == start)
                    return QStringLiteral("nothing to re-open");
                const bool undo = rng() % 2 == 0;
                // The request names the current period, while the period that opens again is the
                // one before it, hence now - 1 in the description.
                GLCloseRun::ReopenPeriod(*session, {now, undo, QStringLiteral("会计当前期间已改变。")});
                return QStringLiteral("re-open %1%2").arg(now - 1).arg(undo ? QStringLiteral(" undoing postings") : QString());
            }
            const int doc = Set().Value(QStringLiteral("SELECT MIN(DocEntry) FROM T0210100 WHERE PeriodID = %1 AND DueTag = 0 AND "
                                                       "DocStatus <> 'CA'").arg(now)).ToInt();
            // MIN over no rows is NULL, which reads as 0; the vouchers made here are numbered from
            // 1000, so 0 is free to mean none.
            if (doc == 0)
                return QStringLiteral("nothing to cancel");
            Set().Execute(QStringLiteral("UPDATE T0210100 SET DocStatus = 'CA' WHERE DocEntry = %1").arg(doc));
            return QStringLiteral("cancel %1").arg(doc);
        } catch (const platform::Error& e) {
            // A refusal is an allowed outcome and becomes part of the history; the caller still
            // compares the tables, so a refused step that left changes behind shows up. Other
            // exception types are not caught here and fail the test.
            return QStringLiteral("refused (%1)").arg(e.Message());
        }
    }
};

TEST_P(GLBalanceInvariant, RandomPostCloseAndReopenKeepBothTablesEqualToTheReference)
{
    // PostgreSQL runs one sequence (every statement is a round trip).
    const QList<unsigned> seeds = GetParam() == Backend::SQLite ? QList<unsigned>{11, 29, 4242} : QList<unsigned>{29};
    bool first = true;
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        // GoogleTest has already run SetUp for the first seed. Later seeds drop the session, then
        // the server, and build a new ledger, so no seed sees the postings of another.
        if (!first) {
            session.reset();
            server.reset();
            SetUp();
        }
        first = false;
        // The output of mt19937 is fixed by the C++ standard, and the draws use % instead of a
        // library distribution, so a failing seed replays the same draws on other platforms.
        std::mt19937 rng(seed);
        AddRandomVouchers(rng);
        int yearEnds = 0;
        QStringList steps;
        // Stops at the first failed comparison, so the history printed with it ends with the step
        // that broke the tables.
        for (int i = 0; i < 40 && !HasFailure(); ++i) {
            steps << Step(rng);
            // Matches closes that succeeded, since a refused one begins with "refused". Closing
            // period 12 again after a re-open counts again.
            if (steps.last().startsWith(QStringLiteral("close 12")))
                ++yearEnds;
            ExpectTablesEqualTheReference(steps.join(QStringLiteral("; ")));
        }
        // The closes that fail at the last period change nothing (checked
        // above); the sequences cross the year end.
        EXPECT_GT(yearEnds, 0) << steps.join(QStringLiteral("; ")).toStdString();
    }
}

// Posting and closing the same period at once: whichever comes first, the
// tables end as after one run (the post after the close stops on the
// changed period, the close after the post posts the rest).
TEST_P(GLBalanceInvariant, PostingAndClosingAtOnceEqualASingleRun)
{
    // The vouchers are the same on each run; just the timing of the two threads varies.
    std::mt19937 rng(7);
    AddRandomVouchers(rng);
    // A second session, so that each thread works on its own.
    auto other = Session();
    // Each thread writes its own element and the main thread reads them after both joins, so no
    // lock is needed. Exceptions must be turned into text inside the threads, because one leaving
    // a thread function would end the program.
    QString outcome[2];
    std::thread a([&] {
        try {
            GLPostRun::Run(*session, PostRequest(start), QStringLiteral("RMB"));
            outcome[0] = QStringLiteral("posted");
        } catch (const GLPostRun::Stop& e) {
            outcome[0] = e.Message();
        } catch (const std::exception& e) {
            outcome[0] = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
    });
    // There is no separate handler for a stop here: the close has to succeed in either order, so
    // any exception makes the outcome differ from "closed".
    std::thread b([&] {
        try {
            GLCloseRun::Close(*other, PostRequest(start));
            outcome[1] = QStringLiteral("closed");
        } catch (const std::exception& e) {
            outcome[1] = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
    });
    a.join();
    b.join();
    // If the post wins, it reports "posted". If the close wins, the current period is already 11
    // while the request still names 10, and the post stops with the periodChanged text.
    EXPECT_TRUE(outcome[0] == u"posted" || outcome[0] == u"会计当前期间已改变。") << outcome[0].toStdString();
    EXPECT_EQ(outcome[1], QStringLiteral("closed"));
    EXPECT_EQ(Now(), start + 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE PeriodID = %1 AND DueTag = 0 AND DocStatus <> 'CA'")
                              .arg(start)).ToInt(), 0);
    ExpectTablesEqualTheReference(QStringLiteral("post and close at once"));
}

// The edge cases of the tables, each on a fresh ledger: vouchers, the steps
// ("post", "close", "reopen", "reopen undo", "cancel <doc>"), then one value
// read back, besides the whole tables against the reference.
class GLBalanceEdges : public LedgerTest {};

TEST_P(GLBalanceEdges, EdgeCasesOfTheBalanceTables)
{
    const Line expense{5001, "RMB", "25", "", "25", "", "1"};
    const Line income{6001, "RMB", "", "25", "", "25", "1"};
    struct Case {
        const char* name;
        int start;
        QList<Voucher> vouchers;
        QStringList steps;
        const char* query;
        const char* value;
    };
    // Example for the second-run case: from period 12, two closes lead to 14. Posting up to
    // 2027-02-10 takes voucher 2 and gives a YearDebit of 25; the full post then adds voucher 3 of
    // 02-20, giving 50. In the first case the vouchers of 12 and 13 both debit 25, so a YearDebit
    // of 50 in period 13 would mean the old year had leaked in.
    const Case cases[] = {
        {"the first period of a year: year sums are its own movement", 12,
         {{2, 12, QDate(2026, 12, 9), "AC", 1, "N", {expense, income}}, {3, 13, QDate(2027, 1, 9), "AC", 1, "N", {expense, income}}},
         {"close", "post"}, "SELECT YearDebit FROM T0211007 WHERE PeriodID = 13 AND AcctID = 5001", "25"},
        {"a new fiscal year carries non-zero closings with NULL year sums", 12, {}, {"close"},
         "SELECT COUNT(*) FROM T0211007 WHERE PeriodID = 13 AND AcctID = 1001 AND Balance = 500 AND YearDebit IS NULL AND "
         "YearCredit IS NULL", "1"},
        {"a balance without movement keeps its row", kStart, {{2, 2, QDate(2026, 2, 3), "AC", 1, "N", {expense, income}}},
         {"post", "close"},
         "SELECT InitBalance FROM T0211007 WHERE PeriodID = 3 AND AcctID = 1001 AND Balance = 500 AND Debit IS NULL", "500"},
        {"a row that ends at zero goes: the re-opened period's only voucher cancelled", kStart,
         {{2, 2, QDate(2026, 2, 3), "AC", 1, "N", {expense, income}}},
         {"close", "reopen undo", "cancel 2", "close"},
         "SELECT COUNT(*) FROM T0211007 WHERE AcctID IN (5001, 6001)", "0"},
        {"a second run keeps the earlier movement in the year sums over NULL ones before", 12,
         {{2, 14, QDate(2027, 2, 3), "AC", 1, "N", {expense, income}}, {3, 14, QDate(2027, 2, 20), "AC", 1, "N", {expense, income}}},
         {"close", "close", "post 2027-02-10", "post"},
         "SELECT YearDebit FROM T0211007 WHERE PeriodID = 14 AND AcctID = 5001", "50"},
        {"no supplier and supplier 1 are different rows", kStart,
         {{2, 2, QDate(2026, 2, 3), "AC", 1, "N",
           {{2202, "RMB", "5", "", "5", "", "", 0, "P1"}, {2202, "RMB", "", "5", "", "5", "", 1, "P1"}}}},
         {"post"}, "SELECT COUNT(*) FROM T0211008 WHERE AcctID = 2202 AND Project = 'P1'", "2"},
        {"a line without check items reaches the account table only", kStart,
         {{2, 2, QDate(2026, 2, 3), "AC", 1, "N", {expense, income}}}, {"post"},
         "SELECT COUNT(*) FROM T0211008 WHERE AcctID IN (5001, 6001)", "0"},
        {"cancelled and posted vouchers never add movement", kStart,
         {{2, 2, QDate(2026, 2, 3), "CA", 1, "N", {expense, income}}, {3, 2, QDate(2026, 2, 4), "AC", 1, "N", {expense, income}}},
         {"post", "post", "close"}, "SELECT Debit FROM T0211007 WHERE PeriodID = 2 AND AcctID = 5001", "25"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // start must be set before SetUp, which builds the ledger from it. The ledger GoogleTest
        // prepared is kept just for a first case with the same start period.
        if (!first || start != c.start) {   // a fresh ledger
            session.reset();
            server.reset();
            start = c.start;
            SetUp();
        }
        first = false;
        for (const Voucher& v : c.vouchers)
            Add(v);
        for (const QString& step : c.steps) {
            // Read again for each step, because the previous one may have closed or re-opened a
            // period.
            const int now = Now();
            // For "post 2027-02-10", mid(5) is the date. For plain "post" it is empty, which
            // parses to an invalid date and so posts without a day limit. Errors are not caught in
            // this test, so a refused step fails it.
            if (step.startsWith(QStringLiteral("post")))
                GLPostRun::Run(*session, PostRequest(now, QDate::fromString(step.mid(5), Qt::ISODate)), QStringLiteral("RMB"));
            else if (step == u"close")
                GLCloseRun::Close(*session, PostRequest(now));
            else if (step.startsWith(QStringLiteral("reopen")))
                GLCloseRun::ReopenPeriod(*session, {now, step.endsWith(QStringLiteral("undo")), QStringLiteral("会计当前期间已改变。")});
            else
                Set().Execute(QStringLiteral("UPDATE T0210100 SET DocStatus = 'CA' WHERE DocEntry = %1").arg(step.mid(7)));
            ExpectTablesEqualTheReference(step);
        }
        // Compared as decimals, not as text, so "25" and "25.00" count as equal; the COUNT queries
        // go through the same path.
        const Decimal got = glref::Dec(Set().Value(QString::fromUtf8(c.query)));
        EXPECT_TRUE(got == D(c.value)) << got.ToString().toStdString() << " instead of " << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GLBalanceEdges, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

INSTANTIATE_TEST_SUITE_P(Backends, GLBalanceInvariant, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
