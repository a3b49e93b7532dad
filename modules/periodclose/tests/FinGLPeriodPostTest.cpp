// The period close and re-open on the two-year ledger (LedgerFixture.h),
// SQLite and PostgreSQL: after every close and re-open both balance
// tables equal the reference over the posted lines; the stops leave
// everything as it was; two sessions posting and closing one period at
// once end as one run.

#include "modules/periodclose/GLCloseRun.h"
#include "modules/periodclose/GLPostRun.h"
#include "modules/periodclose/tests/LedgerFixture.h"

#include <thread>

using namespace periodtest;
using platform::Variant;

namespace {

QList<Line> Lines(const char* debitAcct, const char* amount, int supplier = 0)
{
    const int acct = QString::fromLatin1(debitAcct).toInt();
    return {{acct, "RMB", amount, "", amount, "", "1", supplier, ""}, {2202, "RMB", "", amount, "", amount, "", supplier, ""}};
}

class GLPeriodClose : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        if (IsSkipped())
            return;
        // The check-item openings behind the start period's T0211008 rows.
        Set().Execute(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitDC, "
                                     "InitBalance, InitBalanceFC, YearCredit, YearCreditFC) VALUES "
                                     "(%1, 2202, 0, 'RMB', 7, 'C', 300, 300, 300, 300), "
                                     "(%1, 2202, 0, 'RMB', 8, 'C', 200, 200, 200, 200)")
                          .arg(kStart));
    }

    void AddVoucher(int doc, int period, const char* status, int approve, const char* acct, const char* amount,
                    int supplier = 0)
    {
        const QDate date = Set().Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = %1").arg(period))
                               .ToDateTime().Date();
        Add({doc, period, date, status, approve, "N", Lines(acct, amount, supplier), QString(), 1, QString()});
    }

    static glpostrun::Request Post(int period)
    {
        glpostrun::Request r;
        r.period = period;
        r.userName = QStringLiteral("O'Neil");
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        return r;
    }

    // The close of the current period; the error text ("" on success).
    static QString Close(platform::remote::ServerConnection& c, int period)
    {
        try {
            glcloserun::Close(c, Post(period));
            return {};
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }
    static QString Reopen(platform::remote::ServerConnection& c, int period, bool undo)
    {
        try {
            glcloserun::ReopenPeriod(c, {period, undo, QStringLiteral("会计当前期间已改变。")});
            return {};
        } catch (const platform::Error& e) {
            return e.Message();
        }
    }

    std::string Closed()
    {
        QStringList ids;
        for (const QList<Variant>& r : Set().Rows(QStringLiteral("SELECT PeriodID FROM T0102000 WHERE GLPost = 1 ORDER BY PeriodID")))
            ids << r[0].ToString();
        return ids.join(u' ').toStdString();
    }
    int Due(int doc) { return Set().Value(QStringLiteral("SELECT DueTag FROM T0210100 WHERE DocEntry = %1").arg(doc)).ToInt(); }
};

TEST_P(GLPeriodClose, ClosesPeriodAfterPeriodIntoANewFiscalYearUntilNoPeriodFollows)
{
    AddVoucher(201, 2, "AC", 1, "5001", "40", 7);
    AddVoucher(202, 2, "CG", 0, "1001", "12.5");     // unapproved: the close posts it too
    AddVoucher(203, 2, "CA", 0, "5001", "1000", 8);  // cancelled: never
    AddVoucher(301, 3, "AC", 1, "5001", "9", 8);
    AddVoucher(1201, 12, "AC", 1, "6001", "70", 7);
    AddVoucher(1301, 13, "AC", 1, "1001", "5");
    ASSERT_EQ(glpostrun::Run(*connection, Post(2), QStringLiteral("RMB")), 2);
    ExpectTablesEqualTheReference(QStringLiteral("posted"));
    for (int p = 2; p <= 14; ++p) {
        ASSERT_EQ(Close(*connection, p).toStdString(), "") << p;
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
    const Table before = glref::Stored(Set(), false, 0, 1000);
    EXPECT_EQ(Close(*connection, 15), QStringLiteral("结帐失败，必须添加新的会计期间后才能结帐。"));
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
    ASSERT_EQ(Close(*connection, 2).toStdString(), "");
    ASSERT_EQ(Close(*connection, 3).toStdString(), "");
    ASSERT_EQ(glpostrun::Run(*connection, Post(4), QStringLiteral("RMB")), 1);
    // Without undoing: 3 keeps its postings, 4's voucher returns to unposted.
    ASSERT_EQ(Reopen(*connection, 4, false).toStdString(), "");
    EXPECT_EQ(Now(), 3);
    EXPECT_EQ(Closed(), "2");
    EXPECT_EQ(Due(301), 1);
    EXPECT_EQ(Status(401), QStringLiteral("CG/草稿/"));
    ExpectTablesEqualTheReference(QStringLiteral("re-opened 3 keeping its postings"));
    // A second session that showed period 4 finds it re-opened already.
    auto other = Session();
    EXPECT_EQ(Reopen(*other, 4, false), QStringLiteral("反结账失败，选择期间已经被其他用户反结账。"));
    EXPECT_EQ(Reopen(*other, 5, true), QStringLiteral("反结账失败，选择期间已经被其他用户反结账。"));
    // Undoing: 2 current again, every voucher of 2 and later unposted.
    ASSERT_EQ(Reopen(*connection, 3, true).toStdString(), "");
    EXPECT_EQ(Now(), 2);
    EXPECT_EQ(Closed(), "");
    EXPECT_EQ(Status(201), QStringLiteral("AC/正文/"));
    EXPECT_EQ(Status(202), QStringLiteral("CG/草稿/"));
    EXPECT_EQ(Due(301), 0);
    ExpectTablesEqualTheReference(QStringLiteral("re-opened the start period"));
    // The start period's check-item rows are the openings again, whatever they held.
    Set().Execute(QStringLiteral("UPDATE T0211008 SET InitBalance = 1 WHERE PeriodID = %1").arg(kStart));
    ASSERT_EQ(Close(*connection, 2).toStdString(), "");
    ASSERT_EQ(Reopen(*connection, 3, true).toStdString(), "");
    ExpectTablesEqualTheReference(QStringLiteral("start rebuilt"));
    // Closing again after the re-opens gives the same tables as the first time.
    ASSERT_EQ(Close(*connection, 2).toStdString(), "");
    ASSERT_EQ(Close(*connection, 3).toStdString(), "");
    ExpectTablesEqualTheReference(QStringLiteral("closed again"));
    EXPECT_EQ(Due(401), 0);
}

TEST_P(GLPeriodClose, PostingAndClosingOnePeriodAtOnceEndAsOneRun)
{
    AddVoucher(201, 2, "AC", 1, "5001", "40", 7);
    AddVoucher(202, 2, "CG", 0, "1001", "12.5");
    AddVoucher(203, 2, "AC", 1, "1001", "7", 8);
    auto other = Session();
    auto third = Session();
    QString closeError, secondClose, postError;
    std::thread a([&] { closeError = Close(*connection, 2); });
    std::thread b([&] {
        try {
            glpostrun::Run(*other, Post(2), QStringLiteral("RMB"));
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
    EXPECT_EQ(Due(201) + Due(202) + Due(203), 3);
    ExpectTablesEqualTheReference(QStringLiteral("two sessions"));
}

TEST(GLPeriodCloseNumbers, EachWordRunsFromOneWithItsOwnWidth)
{
    using Rows = QList<std::pair<QString, QString>>;
    struct Case {
        const char* name;
        Rows rows;     // as the vouchers come, by word and number text
        const char* gap;   // the number named, "" for none
    };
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
        const auto gap = glcloserun::FirstNumberGap(c.rows);
        EXPECT_EQ(gap ? gap->second.toStdString() : std::string(), c.gap) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GLPeriodClose, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
