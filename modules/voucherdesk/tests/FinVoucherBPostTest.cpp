// Posting and unposting the current period, on SQLite and PostgreSQL: the
// batches run as the journal sends them (clear, one transaction, the result
// provider), and after every run both balance tables equal the reference
// (GLBalanceReference.h) rebuilt from the vouchers marked posted and the
// final rows of the preceding period.

#include "modules/voucherdesk/journal/FinVoucherBPost.h"
#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"
#include "ledger/tests/GLBalanceReference.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "testing/AdminSetTest.h"
#include "testing/ProviderReads.h"
#include "testing/TestServer.h"

#include <QMap>
#include <gtest/gtest.h>

#include <thread>

using namespace tallytest;
using platform::Decimal;

namespace {

using glref::D;
using Line = glref::TestLine;
using Voucher = glref::TestVoucher;

// Current period P = 3 (and 13, the first of 2027, in the year test).
QList<Voucher> Vouchers(int p)
{
    return {
        {101, p, {}, "AC", 1, "N", {{501, "RMB", "30", "", "30", "", "2", 7, ""}, {502, "RMB", "", "30", "", "30", "", 0, ""}}},
        {102, p, {}, "CG", 0, "N", {{501, "RMB", "12.5", "", "12.5", "", "1", 0, "P'1"}, {503, "RMB", "", "12.5", "", "12.5", "", 0, ""}}},
        {103, p, {}, "CG", 0, "Y", {{503, "USD", "10", "", "1.5", "", "", 8, ""}, {502, "USD", "", "10", "", "1.5", "", 0, ""}}},
        {104, p, {}, "CA", 0, "N", {{501, "RMB", "1000", "", "1000", "", "9", 7, ""}, {502, "RMB", "", "1000", "", "1000", "", 0, ""}}},
        {105, p - 1, {}, "CG", 0, "N", {{501, "RMB", "5", "", "5", "", "", 0, ""}, {502, "RMB", "", "5", "", "5", "", 0, ""}}},
        {106, p, {}, "AC", 1, "N", {{502, "RMB", "0.1", "", "0.1", "", "", 0, ""}, {502, "RMB", "0.2", "", "0.2", "", "", 0, ""},
                                {501, "RMB", "", "0.3", "", "0.3", "1", 7, ""}}},
        {107, p, {}, "AC", 1, "N", {{502, "RMB", "30", "", "30", "", "", 0, ""}, {501, "RMB", "", "30", "", "30", "2", 7, ""}}},
        {108, p, {}, "AC", 1, "Y", {{504, "RMB", "7", "", "7", "", "", 0, ""}, {504, "RMB", "", "7", "", "7", "", 0, ""}}},
    };
}

using glref::Row;
using glref::Table;

// The reference's key of a row without its period: acct|cur, for the
// check-item table followed by the nineteen items (Project first, then
// SupplierID; none else is used here).
QString Key(int acct, const QString& cur, int supplier, const QString& project, bool items)
{
    return QStringLiteral("%1|%2").arg(acct).arg(cur) + (items ? glref::ItemsKey(supplier, project) : QString());
}

// The final rows of period P − 1: 501 and 502 in RMB, supplier 7 of 501.
Table Previous(bool items)
{
    Row a{};   // opening 50, debit 70, credit 20, year 170 / 70, closing 100
    const char* const values[] = {"1", "50", "50", "2", "70", "70", "1", "20", "20",
                                  "4", "170", "170", "2", "70", "70", "2", "100", "100"};
    for (int i = 0; i < 18; ++i)
        a[i] = D(values[i]);
    Row b{};
    for (int i = 0; i < 18; ++i)
        b[i] = (i % 3 == 0) ? Decimal() : -a[i];
    if (items)
        return {{Key(501, QStringLiteral("RMB"), 7, QString(), true), a}};
    return {{Key(501, QStringLiteral("RMB"), 0, QString(), false), a}, {Key(502, QStringLiteral("RMB"), 0, QString(), false), b}};
}

class GLPosting : public tallytest::AdminSetTest {
protected:
    void Seed(int p)
    {
        period = p;
        AccountSetDb& db = Set();
        db.Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                  "PostingTo, Active, Locked) VALUES (13, 2027, 1, '2027-01', '2027年第1期', "
                                  "'2027-01-01', '2027-01-31', 'Y', 'N')"));
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = %1 WHERE DefID = 1").arg(p));
        for (const bool items : {false, true})
            glref::StoreRows(db, p - 1, Previous(items), items);
        for (const Voucher& v : Vouchers(p))
            glref::AddVoucher(db, v);
    }

    // One run as the journal sends it; the count of QX_FinGLVoucherPost, or
    // -1 with the error text in `error`.
    static int Run(platform::remote::ServerConnection& c, bool post, const QList<int>& docs, int p,
                   bool approvedOnly = false, QString* error = nullptr)
    {
        const auto batch = [&](const QString& text) {
            Result(c, QStringLiteral("ExecuteBatch"), {Variant(text)});
            return Result(c, QStringLiteral("GetLastErrorInfo")).ToString();
        };
        batch(GLBalanceBatches::ClearTable());
        Result(c, QStringLiteral("BeginTrans"));
        const QString where = GLBalanceBatches::SelectionWhere(docs, approvedOnly);
        const QList<std::pair<QString, QString>> values{
            {QStringLiteral("@EndPeriod"), QString::number(p)},   {QStringLiteral("@BeginPeriod"), QString::number(p)},
            {QStringLiteral("@DateWhere"), where},                {QStringLiteral("@PurseBearer"), QStringLiteral("'O''Neil'")}};
        QString failure = post ? batch(GLBatchText::ReplaceParam(GLBalanceBatches::Due(), values)) : QString();
        if (failure.isEmpty())
            failure = batch(GLBatchText::ReplaceParam(post ? GLBalanceBatches::ItemDue() + QStringLiteral("\n\n") + GLBalanceBatches::IsNull()
                                                 : GLBalanceBatches::ReDug() + QStringLiteral("\n\n") + GLBalanceBatches::ItemReDug() +
                                                       QStringLiteral("\n\n") + GLBalanceBatches::IsNull(),
                                            values));
        if (!failure.isEmpty()) {
            Result(c, QStringLiteral("RollbackTrans"));
            if (error)
                *error = failure;
            else
                ADD_FAILURE() << failure.toStdString();
            return -1;
        }
        const int count = int(Records(c, QStringLiteral("QX_FinGLVoucherPost"), QStringLiteral("WHERE 1=1")).rows.size());
        Result(c, QStringLiteral("CommitTrans"));
        return count;
    }

    // The reference: the final rows of P − 1 as seeded, and the rows of P
    // rebuilt from them and the lines of the vouchers marked posted.
    Table Reference(bool items)
    {
        for (const Voucher& v : Vouchers(period)) {
            if (Set().Value(QStringLiteral("SELECT DueTag FROM T0210100 WHERE DocEntry = %1").arg(v.doc)).ToInt() != 1)
                continue;
            EXPECT_EQ(v.period, period);
            EXPECT_STRNE(v.status, "CA");
        }
        const Table prev = Previous(items);
        Table all = glref::Roll(prev, {{period, period == 13 ? 1 : 3}}, glref::PostedLines(Set()), items);
        for (auto it = prev.cbegin(); it != prev.cend(); ++it)
            all.insert(QString::number(period - 1) + u'|' + it.key(), it.value());
        return all;
    }

    // Every reference row is stored exactly once (0 as NULL) and the table
    // holds nothing else.
    void ExpectTablesEqualTheReference(const char* when)
    {
        SCOPED_TRACE(when);
        for (const bool items : {false, true}) {
            QStringList zeros;
            const Table stored = glref::Stored(Set(), items, 0, 1000, &zeros);
            EXPECT_EQ(glref::Diff(Reference(items), stored).toStdString(), "") << (items ? "T0211008" : "T0211007");
            EXPECT_EQ(zeros.join(u'\n').toStdString(), "");
        }
        // Debit-positive balances of balanced vouchers: Σ Balance is 0 per period and currency.
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM (SELECT PeriodID, CurrCode FROM T0211007 GROUP BY "
                                             "PeriodID, CurrCode HAVING ABS(SUM(ISNULL(Balance, 0))) > 0.000001) X"))
                      .ToInt(),
                  0);
    }

    QString Status(int doc)
    {
        return Set().Value(QStringLiteral("SELECT DocStatus + '/' + ISNULL(StatusDesc, '') + '/' + ISNULL(PurseBearer, '') FROM "
                                          "T0210100 WHERE DocEntry = %1").arg(doc)).ToString();
    }

    int period = 3;
};

TEST_P(GLPosting, PostsAndUnpostsKeepingBothTablesEqualToTheReference)
{
    for (const int p : {3, 13}) {   // 13: the first period of a fiscal year (No = 1)
        SCOPED_TRACE(p);
        if (p == 13) {   // a fresh account set
            session.reset();
            server.reset();
            SetUp();
        }
        Seed(p);
        // Cancelled 104 and the previous period's 105 never count.
        EXPECT_EQ(Run(*session, true, {101, 101, 104, 105, 106}, p), 2);
        ExpectTablesEqualTheReference("first post");
        EXPECT_EQ(Status(101), QStringLiteral("CL/已登帐/O'Neil"));
        // Already posted 101 is not summed again; earlier movement stays in the year sums.
        EXPECT_EQ(Run(*session, true, {101, 102, 103, 107, 108}, p), 4);
        ExpectTablesEqualTheReference("second post");
        // Unposting gives each voucher its state back; 504's row, all zero, goes.
        EXPECT_EQ(Run(*session, false, {102, 103, 107, 108, 104}, p), 4);
        ExpectTablesEqualTheReference("unpost");
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE AcctID = 504")).ToInt(), 0);
        EXPECT_EQ(Status(102), QStringLiteral("CG/草稿/"));
        EXPECT_EQ(Status(103), QStringLiteral("CG/系统产生/"));
        EXPECT_EQ(Status(107), QStringLiteral("AC/正文/"));
        EXPECT_EQ(Status(108), QStringLiteral("AC/系统产生-正文/"));
        // Post then unpost restores the tables exactly.
        EXPECT_EQ(Run(*session, true, {102, 103, 107, 108}, p), 4);
        EXPECT_EQ(Run(*session, false, {102, 103, 107, 108}, p), 4);
        ExpectTablesEqualTheReference("post and unpost");
        EXPECT_EQ(Run(*session, false, {101, 106}, p), 2);
        ExpectTablesEqualTheReference("all unposted");
        EXPECT_EQ(Run(*session, false, {101, 106}, p), 0);
    }
}

TEST_P(GLPosting, ApprovedOnlySelectionTakesApprovedAndSystemMadeVouchers)
{
    Seed(3);
    EXPECT_EQ(Run(*session, true, {101, 102, 103}, 3, true), 2);
    EXPECT_EQ(Status(102), QStringLiteral("CG//"));
    ExpectTablesEqualTheReference("option 9");
}

TEST_P(GLPosting, AFailingBatchLeavesTablesAndVouchersAsTheyWere)
{
    Seed(3);
    // A line without a currency cannot be written to the account table.
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ItCur = NULL WHERE DocEntry = 107 AND DocIt = 2"));
    QString error;
    EXPECT_EQ(Run(*session, true, {101, 107}, 3, false, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Status(101), QStringLiteral("AC//"));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE PeriodID = 3")).ToInt(), 0);
}

TEST_P(GLPosting, TwoSessionsPostingOverlappingSelectionsCountEachVoucherOnce)
{
    Seed(3);
    auto other = Session();
    int counts[2] = {0, 0};
    std::thread a([&] { counts[0] = Run(*session, true, {101, 102, 103, 106}, 3); });
    std::thread b([&] { counts[1] = Run(*other, true, {103, 106, 107, 108}, 3); });
    a.join();
    b.join();
    EXPECT_EQ(counts[0] + counts[1], 6);
    ExpectTablesEqualTheReference("two sessions");
}

INSTANTIATE_TEST_SUITE_P(Backends, GLPosting, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return BackendText(p.param); });

TEST(GLBalanceSelection, EachVoucherOnceAndTheApprovalConditionInItsOwnBrackets)
{
    EXPECT_EQ(GLBalanceBatches::SelectionWhere({5, 7, 5}, false), QStringLiteral(" AND (T0210100.DocEntry IN (5, 7))"));
    EXPECT_EQ(GLBalanceBatches::SelectionWhere({5}, true),
              QStringLiteral(" AND (T0210100.DocEntry IN (5)) AND (ISNULL(T0210100.ApproveTag, 0) = 1 OR "
                             "ISNULL(T0210100.AutoTag, '') = 'Y')"));
}

// Journal lines as the list holds them: AutoTag on a voucher's first line
// only, flags as the provider gives them.
struct JournalLine {
    int doc, period;
    const char* status;
    int approve, due;
    const char* autoTag;
    const char* bank;
    const char* cashier;
};

std::unique_ptr<platform::ClientDataSet> Lines(std::initializer_list<JournalLine> lines)
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    using platform::FieldType;
    for (const char* f : {"DocEntry", "PeriodID", "ApproveTag", "DueTag"})
        ds->AddField(QLatin1String(f), FieldType::Integer);
    for (const char* f : {"DocStatus", "AutoTag", "AcctIsCash", "AcctIsBank", "AcctJournal", "CashierCode"})
        ds->AddField(QLatin1String(f), FieldType::String, 20);
    ds->CreateDataSet();
    for (const JournalLine& l : lines)
        ds->AppendRecord({Variant(l.doc), Variant(l.period), Variant(l.approve), Variant(l.due), Variant(QLatin1String(l.status)),
                          Variant(QLatin1String(l.autoTag)), Variant(QStringLiteral("False")), Variant(QLatin1String(l.bank)),
                          Variant(QStringLiteral("False")), Variant(QLatin1String(l.cashier))});
    return ds;
}

TEST(GLPostingSelection, OptionsStopBeforeAnythingIsSentAndEachVoucherIsTakenOnce)
{
    // 1: approved, two lines, one on a bank account without cashier; 2: system-made,
    // unapproved, AutoTag on its first line only; 3: hand-made, unapproved, of the
    // previous period; 4: posted; 5: cancelled.
    auto ds = Lines({{1, 3, "AC", 1, 0, "N", "False", ""},
                     {1, 3, "AC", 1, 0, "", "True", ""},
                     {2, 3, "CG", 0, 0, "Y", "False", ""},
                     {2, 3, "CG", 0, 0, "", "False", ""},
                     {3, 2, "CG", 0, 0, "N", "False", ""},
                     {4, 3, "CL", 1, 1, "N", "False", ""},
                     {5, 3, "CA", 1, 0, "N", "False", ""}});
    struct Case {
        const char* name;
        QList<int> rows;
        bool approval, cashier;
        QList<int> docs;
        const char* stop;
    };
    const Case cases[] = {
        {"three lines of one voucher named once", {0, 1, 0}, false, false, {1}, ""},
        {"system-made passes option 9 on a later line", {3, 0}, true, false, {2, 1}, ""},
        {"unapproved hand-made stops even when it does not qualify", {0, 4}, true, false, {}, "系统参数配置中要求凭证登帐前必须审核。"},
        {"bank line without cashier", {0, 1}, false, true, {}, "系统参数配置中要求凭证登帐前必须出纳签字。"},
        {"no bank line passes option 10", {0, 2}, false, true, {1, 2}, ""},
        {"previous period, posted and cancelled", {4, 5, 6}, false, false, {}, "未选择会计当期可以登帐的凭证。"},
    };
    for (const Case& c : cases) {
        const FinVoucherBPost::Selection got = FinVoucherBPost::ForPosting(*ds, c.rows, 3, c.approval, c.cashier);
        EXPECT_EQ(got.docs, c.docs) << c.name;
        EXPECT_EQ(got.stop, QString::fromUtf8(c.stop)) << c.name;
    }
    EXPECT_EQ(FinVoucherBPost::ForUnposting(*ds, {5, 5, 0, 6}, 3).docs, QList<int>{4});
    EXPECT_EQ(FinVoucherBPost::ForUnposting(*ds, {0, 6}, 3).stop, QStringLiteral("未选择会计当期可以反登帐的凭证。"));
}

} // namespace
