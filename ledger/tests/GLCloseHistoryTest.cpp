// The period close over a long history, on SQLite and PostgreSQL: 1 000 000
// posted lines of 100 000 vouchers in the closed period 2 with 50 000
// account and 5 000 check-item balance rows, the current period 3 with 100
// vouchers (1 000 lines), ten vouchers entered ahead in period 4.
// Carry-forward lines (CarryForward 1, CarryForwardPeriod their voucher's
// period): every thousandth voucher of the history, every tenth of periods
// 3 and 4. Each table is filled by one INSERT … SELECT over a series, so the
// set is made in seconds.
//
// Every statement of the close's reset and carry, and the posting step's
// reads of lines, reads the rows of the periods it works on through an
// index (no plan scans a filled table whole); the reset's carry-forward
// statement writes exactly the lines from the period on; the close leaves
// the history as it was.

#include "ledger/GLBalanceBatches.h"
#include "ledger/GLCloseBatches.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "ledger/GLBatchText.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "testing/AdminSetTest.h"
#include "testing/TestServer.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tallytest;
namespace sql = platform::sql;

namespace {

constexpr int kPeriod = 3;

class GLCloseHistoryTest : public AdminSetTest {
protected:
    void SetUp() override
    {
        AdminSetTest::SetUp();
        if (IsSkipped())
            return;
        server->core->RefreshAccountSets();
        db = sql::Connection::Open(*server->core->GetConnectionString(Set().Row().DBName));
        Fill();
    }

    bool Pg() const { return GetParam() == Backend::PostgreSQL; }

    // One native INSERT … SELECT per table over the series g(i) of 0 to last.
    void FromSeries(qint64 last, const QString& insert)
    {
        db->Execute(Pg() ? insert.arg(QStringLiteral("generate_series(0, %1) AS g(i)").arg(last))
                         : QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < %1) ")
                                   .arg(last) +
                               insert.arg(QStringLiteral("g")));
    }

    void Fill()
    {
        // Voucher n (1 to 100 110) of period p: 2 up to 100 000 (posted), 3
        // up to 100 100, 4 after (approved, unposted);
        // line i of voucher 1 + i / 10: debit 100 on even lines, credit 100 on odd ones.
        const QString period = QStringLiteral("CASE WHEN %1 <= 100000 THEN 2 WHEN %1 <= 100100 THEN 3 "
                                              "ELSE 4 END");
        const QString date = Pg() ? QStringLiteral("make_date(2026, V.p, 1)")
                                  : QStringLiteral("'2026-0' || V.p || '-01 00:00:00'");
        FromSeries(100109, QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, "
                                          "DocStatus, StatusDesc, ApproveTag, DueTag, AutoTag) SELECT V.n, 1, '记', "
                                          "CAST(V.n AS varchar(10)), V.n, V.p, %2, CASE WHEN V.p < 3 THEN 'CL' ELSE 'AC' END, "
                                          "CASE WHEN V.p < 3 THEN '已登帐' ELSE '正文' END, 1, CASE WHEN V.p < 3 THEN 1 ELSE 0 END, "
                                          "'N' FROM (SELECT i + 1 AS n, %3 AS p FROM %1) V")
                                .arg(QStringLiteral("%1"), date, period.arg(QStringLiteral("(i + 1)"))));
        const QString marked = QStringLiteral("(V.d % 1000 = 0 OR (V.d > 100000 AND V.d % 10 = 0))");
        FromSeries(1001099, QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, "
                                           "ItDebitFC, ItCreditFC, CarryForward, CarryForwardPeriod) SELECT V.d, 1 + V.i % 10, "
                                           "1 + V.i % 20, 'RMB', 1, CASE WHEN V.i % 2 = 0 THEN 100 END, CASE WHEN V.i % 2 = 1 "
                                           "THEN 100 END, CASE WHEN V.i % 2 = 0 THEN 100 END, CASE WHEN V.i % 2 = 1 THEN 100 END, "
                                           "CASE WHEN %2 THEN 1 ELSE 0 END, CASE WHEN %2 THEN %3 END "
                                           "FROM (SELECT i, 1 + i / 10 AS d FROM %1) V")
                                 .arg(QStringLiteral("%1"), marked, period.arg(QStringLiteral("V.d"))));
        // Balance rows of the history, of accounts the current period does
        // not post (no amounts, so nothing of them is carried).
        FromSeries(49999, QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode) SELECT 2, 1001 + i, 0, 'RMB' "
                                         "FROM %1"));
        FromSeries(4999, QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID) SELECT 2, "
                                         "1001 + i % 20, 0, 'RMB', 1 + i FROM %1"));
        // PostgreSQL's statistics, as its autovacuum takes them after such a
        // load (an account set on SQLite has none).
        if (Pg())
            db->ExecuteScript(QStringLiteral("ANALYZE T0210100; ANALYZE T0210120; ANALYZE T0211007; ANALYZE T0211008"));
        Set().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 3 WHERE DefID = 1"));
        Set().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID < 3"));
    }

    QString Native(const QString& tsql) { return sql::SqlRewriter(db->BackendKind(), &db->Types()).Rewrite(tsql); }

    // The plan of a native statement, one line per step.
    QString Plan(const QString& native)
    {
        QStringList plan;
        auto st = db->Query((Pg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + native);
        while (st.Next())
            plan << st.Value(Pg() ? 0 : 3).ToString();
        return plan.join(u'\n');
    }

    // The filled tables (or the aliases H and L, A and B of the voucher and
    // balance tables) a plan reads whole.
    static QStringList FullScans(const QString& plan)
    {
        static const QRegularExpression scan(QStringLiteral(R"((?:^|\n)\s*(?:->\s*)?(?:SCAN|Seq Scan on) (\w+)(?: (\w+))?)"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QStringList filled{"T0210100", "T0210120", "T0211007", "T0211008", "H", "L", "A", "B"};
        QStringList out;
        for (auto m = scan.globalMatch(plan); m.hasNext();) {
            const auto match = m.next();
            if (filled.contains(match.captured(1), Qt::CaseInsensitive) ||
                (match.captured(1).startsWith(u'T') && filled.contains(match.captured(2), Qt::CaseInsensitive) &&
                 !match.captured(1).startsWith(QStringLiteral("T0102"), Qt::CaseInsensitive)))
                out << match.captured(0).trimmed();
        }
        return out;
    }

    // The statements of a close batch, native, with its variables as the
    // close of period 3 sets them (GL start period 1, next period 4 of the
    // same year).
    QStringList BatchStatements(const QString& batch)
    {
        QStringList kept;
        for (const QString& line : WithPeriod(batch).split(u'\n'))
            if (!line.startsWith(QStringLiteral("DECLARE")) && !line.startsWith(QStringLiteral("SELECT @")))
                kept << line;
        const QString text = GLBatchText::ReplaceParam(kept.join(u'\n'), {{QStringLiteral("@GLStartPeriodID"), QStringLiteral("1")},
                                                                          {QStringLiteral("@NextPeriod"), QStringLiteral("4")},
                                                                          {QStringLiteral("@SameYear"), QStringLiteral("1")},
                                                                          {QStringLiteral("@NextHeld"), QStringLiteral("1")}});
        return Native(text).split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
    }
    static QString WithPeriod(const QString& text)
    {
        return GLBatchText::ReplaceParam(text, {{QStringLiteral("@PeriodID"), QString::number(kPeriod)}});
    }

    int Count(const QString& where)
    {
        return Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE ") + where).ToInt();
    }

    std::unique_ptr<sql::Connection> db;
};

GLPostRun::Request Request()
{
    GLPostRun::Request r;
    r.period = kPeriod;
    r.userName = QStringLiteral("O'Neil");
    r.periodChanged = QStringLiteral("会计当前期间已改变。");
    return r;
}

TEST_P(GLCloseHistoryTest, TheCloseReadsOnlyItsPeriodsLinesAndKeepsTheHistory)
{
    // Every statement of the reset and the carry, and the posting step's
    // reads of lines (option 10's check, the balance check): no full scan.
    QStringList statements = BatchStatements(GLCloseBatches::PeriodReset()) + BatchStatements(GLCloseBatches::Carry());
    for (const QString& where : {GLPostRun::CashierUnsigned(Request()), GLPostRun::Unbalanced(Request())})
        statements << Native(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE ") + where);
    // The session tables the batches make are made as the batch goes (in a
    // transaction undone after), so the statements reading them plan; a
    // table made from a query (PostgreSQL's CREATE … AS) has that plan.
    db->BeginTrans();
    for (const QString& statement : statements) {
        SCOPED_TRACE(statement.toStdString());
        const bool ddl = statement.startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive) ||
                         statement.startsWith(QStringLiteral("DROP"), Qt::CaseInsensitive);
        if (!ddl || statement.contains(QStringLiteral(" AS SELECT "), Qt::CaseInsensitive)) {
            const QString plan = Plan(statement);
            EXPECT_EQ(FullScans(plan).join(QStringLiteral("; ")).toStdString(), "") << plan.toStdString();
        }
        if (ddl)
            db->Execute(statement);
    }
    db->RollbackTrans();
    const QString marks = Native(WithPeriod(GLCloseBatches::CarryMarksReset()));
    EXPECT_TRUE(statements.contains(marks.trimmed()));
    EXPECT_TRUE(Plan(marks).contains(QStringLiteral("IX_T0210120_CarryFwd"), Qt::CaseInsensitive)) << Plan(marks).toStdString();

    // The carry-forward statement writes the marked lines of periods 3 and
    // 4 and no others.
    db->BeginTrans();
    EXPECT_EQ(db->Execute(marks), 100 + 10);
    db->RollbackTrans();

    EXPECT_EQ(GLCloseRun::Close(*session, Request()), kPeriod + 1);
    EXPECT_EQ(Count(QStringLiteral("CarryForwardPeriod IS NOT NULL OR CarryForward = 1")), 1000);
    EXPECT_EQ(Count(QStringLiteral("CarryForward = 1 AND CarryForwardPeriod < 3")), 1000) << "the history keeps its marks";
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1")).ToInt(), 100000 + 100);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1 AND PeriodID = 4")).ToInt(), 0);
    const auto sums = Set().Rows(QStringLiteral("SELECT SUM(Debit), SUM(Credit), SUM(Balance) FROM T0211007 WHERE PeriodID = 3"));
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums[0][0].ToInt(), 50000);
    EXPECT_EQ(sums[0][1].ToInt(), 50000);
    EXPECT_EQ(sums[0][2].ToInt(), 0);
}

// A native statement of a batch run on the test's connection, with the plan
// read before it ran and the rows it wrote.
struct Ran {
    QString statement, plan;
    qint64 rows;
};

// The check-item indexes of the posting's tables and the columns of the
// whole key.
const QRegularExpression kItemProbe(
    QStringLiteral(R"(USING (?:COVERING )?INDEX (IX_TGLTempItemPost|IX_T_VItemSum|IX_TGLItemStored|IX_T0211008_Key) \(([^)]*)\))"),
    QRegularExpression::CaseInsensitiveOption);

TEST_P(GLCloseHistoryTest, ThePostingFindsCheckItemRowsByTheirWholeKeyAndWritesOnlyTheRowsThatChange)
{
    // Period 3 as after an earlier posting: the 5 000 check-item keys of
    // period 2 (250 suppliers on each of 20 accounts) with a closing of 1
    // or -1, carried into period 3. Each voucher of period 3 then moves one
    // supplier of account 1001 (debit 100) and one of 1002 (credit 100):
    // 200 keys.
    Set().Execute(QStringLiteral("UPDATE T0211008 SET Balance = 1 - 2 * (SupplierID % 2) WHERE PeriodID = 2"));
    Set().Execute(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, Balance) "
                                 "SELECT 3, AcctID, 0, CurrCode, SupplierID, Balance, Balance FROM T0211008 WHERE PeriodID = 2"));
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ItAcctID = 1000 + DocIt, SupplierID = DocIt + 20 * (DocEntry % 250) "
                                 "WHERE DocEntry > 100000 AND DocEntry <= 100100 AND DocIt <= 2"));
    if (Pg())
        db->ExecuteScript(QStringLiteral("ANALYZE T0210120; ANALYZE T0211008"));

    // Due, then ItemDue and IsNull, statement by statement with the
    // variables of the posting of period 3 as literals.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("@EndPeriod"), QStringLiteral("3")},      {QStringLiteral("@DateWhere"), QString()},
        {QStringLiteral("@PurseBearer"), QStringLiteral("'x'")},  {QStringLiteral("@GLNowPeriodID"), QStringLiteral("3")},
        {QStringLiteral("@GLStartPeriodID"), QStringLiteral("1")}, {QStringLiteral("@PeriodNo"), QStringLiteral("3")},
        {QStringLiteral("@WrittenFrom"), QStringLiteral("3")}};
    static const QRegularExpression assignment(QStringLiteral("^SELECT @\\w+ = "));
    sql::SqlRewriter rewriter(db->BackendKind(), &db->Types());
    const auto run = [&](const QString& batch) {
        QStringList kept;
        for (const QString& line : batch.split(u'\n'))
            if (!line.startsWith(QStringLiteral("DECLARE")) && !assignment.match(line).hasMatch())
                kept << line;
        std::vector<Ran> out;
        const QString native = rewriter.Rewrite(GLBatchText::ReplaceParam(kept.join(u'\n'), values));
        for (const QString& statement : native.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
            const bool writes = !statement.startsWith(QStringLiteral("CREATE")) && !statement.startsWith(QStringLiteral("DROP")) &&
                                !statement.startsWith(QStringLiteral("TRUNCATE"));
            const QString plan = writes ? Plan(statement) : QString();
            out.push_back({statement, plan, db->Execute(statement)});
        }
        return out;
    };
    db->BeginTrans();
    run(GLBalanceBatches::Due());
    const std::vector<Ran> items = run(GLBalanceBatches::ItemDue() + QStringLiteral("\n") + GLBalanceBatches::IsNull());

    qint64 written = 0;
    for (const Ran& r : items) {
        SCOPED_TRACE(r.statement.left(300).toStdString());
        // A probe of a check-item table by period, account and currency
        // alone compares every key of an account with every other.
        for (auto m = kItemProbe.globalMatch(r.plan); m.hasNext();) {
            const auto match = m.next();
            if (!match.captured(2).contains(QStringLiteral("AcctID=?"), Qt::CaseInsensitive))
                continue;
            for (const QString& column : GLBalanceBatches::CheckItemColumns()) {
                EXPECT_TRUE(match.captured(2).contains(column + QStringLiteral("=?"), Qt::CaseInsensitive))
                    << match.captured(0).toStdString();
            }
        }
        // The marking reads the period's vouchers only.
        EXPECT_EQ(FullScans(r.plan).filter(QRegularExpression(QStringLiteral("T0210100|T0210120|\\b[HL]\\b"),
                                                              QRegularExpression::CaseInsensitiveOption))
                      .join(QStringLiteral("; "))
                      .toStdString(),
                  "")
            << r.plan.toStdString();
        static const QRegularExpression writesItems(QStringLiteral("^(INSERT INTO|UPDATE|DELETE FROM) T0211008\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (writesItems.match(r.statement).hasMatch())
            written += r.rows;
    }
    EXPECT_EQ(written, 200) << "the check-item rows written are the 200 moved keys' rows of period 3";
    // The figures: every key kept, the movement in, the closings summing
    // to the openings.
    auto sums = db->Query(QStringLiteral("SELECT COUNT(*), SUM(Debit), SUM(Credit), SUM(Balance), SUM(InitBalance) "
                                         "FROM T0211008 WHERE PeriodID = 3"));
    ASSERT_TRUE(sums.Next());
    EXPECT_EQ(sums.Value(0).ToInt(), 5000);
    EXPECT_EQ(sums.Value(1).ToInt(), 10000);
    EXPECT_EQ(sums.Value(2).ToInt(), 10000);
    EXPECT_EQ(sums.Value(3).ToInt(), sums.Value(4).ToInt());
    db->RollbackTrans();
}

INSTANTIATE_TEST_SUITE_P(Backends, GLCloseHistoryTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return BackendText(p.param); });

} // namespace
