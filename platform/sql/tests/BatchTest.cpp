// Batches with variables, IF and EXEC, run on both backends.

#include "platform/sql/tests/ConnectionTestSupport.h"
#include "platform/sql/tests/DialectFixture.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"

#include <gtest/gtest.h>

namespace platform::sql {
namespace {

using fixture::S;

class BatchTest : public testing::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        registry = std::make_shared<RoutineRegistry>(*RoutineRegistry::Standard());
        registry->RegisterScalar(fixture::ConvertUMFunction());
        // A procedure with an in/out parameter and a return code.
        registry->Register(QStringLiteral("P0000003"), [](Connection& c, RoutineParams& params) {
            RoutineResult r;
            const Variant factor = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartID = ?"),
                                                {params.value(0).value});
            params[1].value = Variant(params[1].value.ToDouble() * (factor.ToInt() + 1));
            r.returnCode = factor.ToInt();
            return r;
        });
        conn.reset();
        conn = Connection::Open(db->Descriptor(), registry);
        types = fixture::FixtureTypes();
        rewriter = std::make_unique<SqlRewriter>(Kind(), types.get());
        batch = std::make_unique<SqlBatch>(*conn, *rewriter);
        for (const QString& script : types->CreateScripts())
            batch->Execute(script);
        batch->Execute(fixture::FixtureRows());
    }

    void TearDown() override
    {
        batch.reset();
        rewriter.reset();
        BackendTest::TearDown();
    }

    std::vector<std::string> Rows(const QString& tsql)
    {
        Statement q = conn->Query(rewriter->Rewrite(tsql));
        return S(fixture::ResultRows(q));
    }

    std::shared_ptr<RoutineRegistry> registry;
    std::shared_ptr<fixture::MemoryTypes> types;
    std::unique_ptr<SqlRewriter> rewriter;
    std::unique_ptr<SqlBatch> batch;
};

// The period flag batch of the cashier's closing, for a period left by an
// account (others remain) and for one no account is in.
TEST_P(BatchTest, VariablesAndIfDecideWhichStatementRuns)
{
    auto cashierPost = [](int p) {
        return QStringLiteral("DECLARE @LastCount int\r\n"
                              "SELECT @LastCount = COUNT(*) FROM T0211001 WHERE LastPeriod = %1\r\n"
                              "IF ISNULL(@LastCount,0) = 0\r\n"
                              "  UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = %1\r\n"
                              "ELSE\r\n"
                              "  UPDATE T0102000 SET CashierPost = 0 WHERE PeriodID = %1")
            .arg(p);
    };
    batch->Execute(QStringLiteral("UPDATE T0102000 SET CashierPost = 1"));
    batch->Execute(cashierPost(1));
    EXPECT_EQ(batch->Variables().value(QStringLiteral("@lastcount")).ToInt(), 0);
    batch->Execute(cashierPost(2));
    EXPECT_EQ(batch->Variables().value(QStringLiteral("@lastcount")).ToInt(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PeriodID, CashierPost FROM T0102000 ORDER BY PeriodID")),
              (std::vector<std::string>{"1|1", "2|0", "3|1"}));
}

TEST_P(BatchTest, NestedIfTakesTheInnerElseAndTopTakesAVariable)
{
    batch->Execute(QStringLiteral(
        "DECLARE @n int = 2\n"
        "IF @n > 1\n"
        "  IF @n > 5 DELETE T0300120\n"
        "  ELSE DELETE T0300120 WHERE DocEntry IN (SELECT TOP (@n) DocEntry FROM T0300100 ORDER BY DocEntry)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT DocEntry FROM T0300120")), std::vector<std::string>{"3"});
}

TEST_P(BatchTest, IfTestsATemporaryTable)
{
    const QString text = QStringLiteral("IF object_id('tempdb..#TMark') IS NULL CREATE TABLE #TMark (n int)\n"
                                        "INSERT #TMark VALUES (1)");
    batch->Execute(text);
    batch->Execute(text);   // the table is there: only the row is added
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM #TMARK")), std::vector<std::string>{"2"});
}

TEST_P(BatchTest, AssignmentsTakeTheLastRowAndKeepTheirValueWithoutRows)
{
    batch->Execute(QStringLiteral(
        "DECLARE @Code nvarchar(3), @Total numeric(19, 2), @Day datetime = '20130131', @n int = 7\n"
        "SELECT @Code = CustCode, @Total = DocTotal FROM T0300100 WHERE DocEntry IN (1, 2) ORDER BY DocEntry\n"
        "SELECT @n = DocEntry FROM T0300100 WHERE DocEntry = 99\n"
        "UPDATE T0300100 SET CustName = @Code + '!', DocDate = @Day WHERE DocEntry = @n - 3"));
    const auto& v = batch->Variables();
    EXPECT_EQ(S(v.value(QStringLiteral("@code")).ToString()), "a00");   // cut to the declared length
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("@total")).ToDouble(), 50.25);
    EXPECT_EQ(v.value(QStringLiteral("@n")).ToInt(), 7);
    EXPECT_EQ(v.value(QStringLiteral("@day")).ToDateTime(), *ParseDateLiteral(u"2013-01-31"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CustName, YEAR(DocDate), DAY(DocDate) FROM T0300100 WHERE DocEntry = 4")),
              std::vector<std::string>{"a00!|2013|31"});
}

TEST_P(BatchTest, ExecCallsTheRegistryWithOutputParameters)
{
    batch->Execute(QStringLiteral(
        "DECLARE @Qty numeric(19, 6), @r int\n"
        "SELECT @Qty = 2.5\n"
        "EXEC @r = P0000003;1 @PartID = 10, @Qty = @Qty OUTPUT\n"
        "INSERT T0211002 (CBalanceID, Balance, PeriodID) VALUES (50, @Qty, @r)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Balance, PeriodID FROM T0211002 WHERE CBalanceID = 50")),
              std::vector<std::string>{"5|1"});
    try {
        batch->Execute(QStringLiteral("exec P0810107 12"));
        ADD_FAILURE() << "an unknown procedure ran";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("P0810107"))) << e.what();
    }
}

// The production material usage report, grouped by item: the batch builds
// the session table that the report's provider reads.
TEST_P(BatchTest, UsageStatisticsBatchFillsTheSessionTable)
{
    batch->Execute(QStringLiteral(
        "IF object_id('tempdb..#TInvYLTJBSource') is not null DROP TABLE #TInvYLTJBSource\r\n"
        "IF object_id('tempdb..#TInvYLTJB') is not null DROP TABLE #TInvYLTJB "));
    batch->Execute(fixture::UsageInitText());
    const auto result = rewriter->Temporary(u"#TInvYLTJB");
    ASSERT_TRUE(result.has_value());
    const QString text = fixture::UsageBatchText(result->columns);

    batch->Execute(text);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ItemCode, DataType, PartDesc, Qty, PackQty, ItTotal, ValuePercent, AvgPrice, Factor0 "
                                  "FROM #TInvYLTJB ORDER BY ItemCode, DataType")),
              (std::vector<std::string>{" - P10|0|Bolt|12|1|120|60|10|1.5", " - P11|0|Nut|5|NULL|50|25|10|NULL",
                                        " - P12|0|Washer|20|NULL|30|15|1.5|NULL", "ZZZZZZZZ-|1000|累计|37|1|200|100|5.41|1.5"}));
}

// A session as the server runs it: the rewriter reads the connection's own
// schema, not the fixture's list.
TEST_P(BatchTest, RunsOnTheConnectionsOwnSchema)
{
    SqlRewriter own(Kind(), &conn->Types());
    SqlBatch session(*conn, own);
    session.Execute(QStringLiteral(
        "IF object_id('tempdb..#TCust') is not null DROP TABLE #TCust\n"
        "SELECT *, CustCode + ' ' + ISNULL(CustName, '') AS Label INTO #TCust FROM T0300100 WHERE DocDate < '20130201'\n"
        "ALTER TABLE #TCust ALTER COLUMN DocTotal numeric(19, 1) NULL\n"
        "UPDATE #TCust SET Label = Label + '*' WHERE DocStatus = 'ac'"));
    const auto table = own.Temporary(u"#TCUST");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->columns.size(), 7);
    Statement q = conn->Query(own.Rewrite(QStringLiteral("SELECT Label, DocTotal FROM #TCust ORDER BY DocEntry")));
    EXPECT_EQ(S(fixture::ResultRows(q)), (std::vector<std::string>{"A001 Alpha*|100", "a002 beta|50.3", "A003  Gamma|10"}));
}

TEST_P(BatchTest, ATextThatDoesNotParseRunsNothing)
{
    EXPECT_THROW(batch->Execute(QStringLiteral("DELETE T0300120\nUPDATE T0300100 SET CustName = 'x'\nWHILE 1 = 1 DELETE T0300100")),
                 SqlError);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM T0300120")), std::vector<std::string>{"4"});
}

TEST_P(BatchTest, AFailingStatementStopsTheBatchAndLeavesTheTransactionOpen)
{
    conn->BeginTrans();
    try {
        batch->Execute(QStringLiteral("DELETE T0300120 WHERE ItemID = 12\nINSERT T0999999 VALUES (1)\nDELETE T0300120"));
        ADD_FAILURE() << "the batch did not fail";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("t0999999"), Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_EQ(conn->TransDepth(), 1);
    // The statement before the failure counts, the one after did not run,
    // and the transaction goes on.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM T0300120")), std::vector<std::string>{"3"});
    batch->Execute(QStringLiteral("DELETE T0300120 WHERE ItemID = 11"));
    conn->CommitTrans();
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM T0300120")), std::vector<std::string>{"2"});
}

TEST_P(BatchTest, SelectIntoThatFailsLeavesNoTable)
{
    const QString failing = IsPg() ? QStringLiteral("SELECT CAST(CustCode AS int) AS n INTO #TFail FROM T0300100")
                                   : QStringLiteral("SELECT dbo.ConvertUM(DocEntry, 'BOX', 'PCS', 1) AS n INTO #TFail FROM T0300100");
    if (!IsPg()) {
        // On SQLite the function fails on the text it cannot read as a number.
        ScalarFunction f = fixture::ConvertUMFunction();
        f.body = [](const QList<Variant>&) -> Variant { throw SqlError(QStringLiteral("conversion failed")); };
        registry->RegisterScalar(f);
        conn->InstallFunctions();
        rewriter->SetFunctionType(QStringLiteral("ConvertUM"), SqlRewriter::TypeOfName(u"numeric(19, 6)"));
    }
    EXPECT_THROW(batch->Execute(failing), SqlError);
    EXPECT_FALSE(rewriter->Temporary(u"#TFail").has_value());
    EXPECT_FALSE(conn->TemporaryTables().contains(QStringLiteral("#tfail"), Qt::CaseInsensitive));
    // The name is free for the next try.
    batch->Execute(QStringLiteral("SELECT CustCode INTO #TFail FROM T0300100"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM #tfail")), std::vector<std::string>{"4"});
}

TALLY_BACKEND_TEST_SUITE(BatchTest);

} // namespace
} // namespace platform::sql
