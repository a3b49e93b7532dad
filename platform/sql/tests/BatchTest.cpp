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

// Converts a quantity between units: a box holds ten pieces.
ScalarFunction ConvertUMFunction()
{
    ScalarFunction f;
    f.name = QStringLiteral("ConvertUM");
    f.argCount = 4;
    f.body = [](const QList<Variant>& a) -> Variant {
        if (a[3].IsNull())
            return Variant::Null();
        const bool boxToPiece = a[1].ToString().trimmed() == u"BOX" && a[2].ToString().trimmed() == u"PCS";
        return Variant(a[3].ToDouble() * (boxToPiece ? 10 : 1));
    };
    f.pgDefinition = QStringLiteral(
        "CREATE OR REPLACE FUNCTION ConvertUM(integer, text, text, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS "
        "$$ SELECT CASE WHEN rtrim($2) = 'BOX' AND rtrim($3) = 'PCS' THEN $4 * 10 ELSE $4 END $$");
    return f;
}

class BatchTest : public testing::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        registry = std::make_shared<RoutineRegistry>(*RoutineRegistry::Standard());
        registry->RegisterScalar(ConvertUMFunction());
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
    const QString init = QStringLiteral(
        "IF object_id('tempdb..#TInvYLTJB') is not null DROP TABLE #TInvYLTJB\r\n"
        "SELECT NEWID() AS RowID,  \r\n"
        "  T0100020.DeptCode, T0100020.DeptName, TB.FTCode, TB.WHCode, T0100030.WHName, \r\n"
        "  T0101001.MCCode, T0101001.MCName, T0101010.PartCode, T0101010.PartDesc,\r\n"
        "  TB.PackQty, TB.PackUM, TPackUM.UMName AS PackUMName, TB.Qty, TB.UMCode, T0100045.UMName, \r\n"
        "  TB.ItTotal, TB.ItTotal AS ValuePercent, TB.ItTotal AS AvgPrice, \r\n"
        "  TB.Factor0, TB.Factor1, TB.Factor2, TB.Factor3, TB.Factor4, \r\n"
        "  TB.Factor5, TB.Factor6, TB.Factor7, TB.Factor8, TB.Factor9, \r\n"
        "  TB.DefProp0, TB.DefProp1, TB.DefProp2, TB.DefProp3, TB.DefProp4, \r\n"
        "  TB.DefProp5, TB.DefProp6, TB.DefProp7, TB.DefProp8, TB.DefProp9, \r\n"
        "  YEAR(TA.DocDate) AS DocYear, MONTH(TA.DocDate) AS DocMonth, DAY(TA.DocDate) AS DocDay, \r\n"
        "  CAST(0 AS INTEGER) AS DocQuarter, CAST(NULL AS NVARCHAR(256)) AS ItemCode, \r\n"
        "  TA.ObjType, TA.DeptID, TB.PartID, T0101010.MCID,\r\n"
        "  CAST(NULL AS varchar(1)) AS NullStr, CAST(0 AS INTEGER) AS DataType\r\n"
        "INTO #TInvYLTJB \r\n"
        "FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry \r\n"
        "  LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID  \r\n"
        "  LEFT OUTER JOIN T0101001 ON T0101010.MCID = T0101001.MCID \r\n"
        "  LEFT OUTER JOIN T0100045 ON TB.UMCode = T0100045.UMCode \r\n"
        "  LEFT OUTER JOIN T0100045 AS TPackUM ON TB.PackUM = TPackUM.UMCode \r\n"
        "  LEFT OUTER JOIN T0100030 ON TB.FTCode = T0100030.FTCode AND TB.WHCode = T0100030.WHCode \r\n"
        "  LEFT OUTER JOIN T0100020 ON TA.DeptID = T0100020.DeptID\r\n"
        "WHERE -1=1");
    batch->Execute(init);

    // The columns of the empty table make the ALTER COLUMN statements, as
    // the form does from the packet it read.
    QStringList alters;
    QStringList sums;
    QStringList sumList;
    const auto result = rewriter->Temporary(u"#TInvYLTJB");
    ASSERT_TRUE(result.has_value());
    for (const ColumnType& c : result->columns) {
        QString type;
        if (IsTextType(c.type) && c.type != FieldType::Guid)
            type = QStringLiteral("nvarchar(%1)").arg(c.size);
        else if (c.type == FieldType::Integer)
            type = QStringLiteral("int");
        else if (c.type == FieldType::BCD || c.type == FieldType::FMTBcd)
            type = QStringLiteral("numeric(19, 2)");
        if (c.column == u"RowID" || type.isEmpty())
            continue;
        alters.append(QStringLiteral(" ALTER TABLE #TInvYLTJB ALTER COLUMN %1 %2 NULL ").arg(c.column, type));
        if ((c.type == FieldType::BCD || c.type == FieldType::FMTBcd) && c.column != u"ValuePercent" && c.column != u"AvgPrice") {
            sums.append(c.column);
            sumList.append(QStringLiteral("SUM(%1) AS %1").arg(c.column));
        }
    }
    const QString execSql = init + QStringLiteral("\r\n") + alters.join(QStringLiteral("\r\n"));
    const QString provider = QStringLiteral(
        "SELECT TB.DocEntry, TA.DocDate, TA.DocStatus, TA.ObjType, TA.DeptID, TB.PartID, T0101010.PartCode, T0101010.MCID, "
        "TB.FTCode, TB.WHCode, YEAR(TA.DocDate) AS DocYear, MONTH(TA.DocDate) AS DocMonth, TB.PackQty, TB.PackUM, "
        "CAST(1 AS numeric(19, 6)) AS PackUMRate, TB.Qty, TB.UMCode, TB.ItTotal, TB.Factor0, TB.Factor1, TB.Factor2, "
        "TB.Factor3, TB.Factor4, TB.Factor5, TB.Factor6, TB.Factor7, TB.Factor8, TB.Factor9, TB.DefProp0, TB.DefProp1, "
        "TB.DefProp2, TB.DefProp3, TB.DefProp4, TB.DefProp5, TB.DefProp6, TB.DefProp7, TB.DefProp8, TB.DefProp9 "
        "FROM T0352620 AS TB LEFT OUTER JOIN T0352600 AS TA ON TB.DocEntry = TA.DocEntry "
        "LEFT OUTER JOIN T0101010 ON TB.PartID = T0101010.PartID");
    QString text = QStringLiteral("IF object_id('tempdb..#TInvYLTJBSource') is not null DROP TABLE #TInvYLTJBSource\r\n");
    text += execSql + QStringLiteral("\r\n");
    text += QStringLiteral("SELECT *, CAST(1 AS numeric(25, 12)) AS UMRate, CAST(0 AS integer) AS DocQuarter INTO #TInvYLTJBSource FROM (\r\n")
          + provider + QStringLiteral(") AS TA  WHERE DocDate >= '2013-01-01' AND DocDate <= '2013-01-31'"
                                      " AND (DocStatus = 'AC' OR DocStatus = 'CL') ORDER BY PartCode\r\n"
                                      " ALTER TABLE #TInvYLTJBSource ALTER COLUMN PackUMRate numeric(25, 12) NULL \r\n");
    text += QStringLiteral(
        "UPDATE #TInvYLTJBSource SET \r\n"
        "  PackUMRate = CASE WHEN T0101010.DynamicUM = 0 THEN dbo.ConvertUM(#TInvYLTJBSource.PartID,#TInvYLTJBSource.PackUM,T0101010.CuxUM,1) ELSE 1 END, \r\n"
        "  UMRate = dbo.ConvertUM(#TInvYLTJBSource.PartID,#TInvYLTJBSource.UMCode,T0101010.UMCode,1), \r\n"
        "  PackUM = T0101010.CuxUM, UMCode = T0101010.UMCode\r\n"
        "FROM T0101010 \r\n"
        "WHERE #TInvYLTJBSource.PartID = T0101010.PartID \r\n"
        "UPDATE #TInvYLTJBSource SET PackQty = PackQty * PackUMRate, Qty = Qty * UMRate, \r\n"
        "  Factor0 = Factor0 * UMRate, Factor1 = Factor1 * UMRate, Factor2 = Factor2 * UMRate, \r\n"
        "  Factor3 = Factor3 * UMRate, Factor4 = Factor4 * UMRate, Factor5 = Factor5 * UMRate, \r\n"
        "  Factor6 = Factor6 * UMRate, Factor7 = Factor7 * UMRate, Factor8 = Factor8 * UMRate, \r\n"
        "  Factor9 = Factor9 * UMRate,   DocQuarter = CASE WHEN DocMonth >= 1 and DocMonth <=3 THEN 1 WHEN DocMonth >= 4 and DocMonth <=6 THEN 2 \r\n"
        "    WHEN DocMonth >= 7 and DocMonth <=9 THEN 3 WHEN DocMonth >= 10 and DocMonth <=12 THEN 4 END \r\n");
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("UPDATE #TInvYLTJBSource SET DefProp%1 = '-' WHERE DefProp%1 IS NULL OR DefProp%1 = '' \r\n").arg(i);
    text += QStringLiteral("INSERT INTO #TInvYLTJB(RowID, DataType, PartID, %1 )\r\nSELECT NewID(), 0, PartID,%2\r\n"
                           "FROM #TInvYLTJBSource\r\nGROUP BY PartID\r\n")
                .arg(sums.join(QStringLiteral(", ")), sumList.join(u','));
    text += QStringLiteral(
        "UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + ' - ' + TR.PartCode, PartCode = TR.PartCode, "
        "PartDesc = TR.PartDesc, UMCode = TR.UMCode, PackUM = TR.CuxUM, UMName = T0100045.UMName, PackUMName = TPackUM.UMName "
        "FROM T0101010 AS TR LEFT OUTER JOIN T0101011 AS TPUR ON TR.PartID = TPUR.PurPartID "
        "LEFT OUTER JOIN T0100045 ON TR.UMCode = T0100045.UMCode LEFT OUTER JOIN T0100045 AS TPackUM ON TR.CuxUM = TPackUM.UMCode "
        "WHERE #TInvYLTJB.PartID = TR.PartID \r\n");
    text += QStringLiteral("UPDATE #TInvYLTJB SET ItemCode = ISNULL(ItemCode,'') + 'Z' WHERE DataType > 0 AND DataType < 1\r\n"
                           "DECLARE @iCount integer\r\nSELECT @iCount = COUNT(*) FROM #TInvYLTJB\r\nIF ISNULL(@iCount,0) > 0\r\n"
                           "INSERT INTO #TInvYLTJB(RowID, DataType, ItemCode, %1 )\r\nSELECT NewID(), 1000, 'ZZZZZZZZ-', %2\r\n"
                           "FROM #TInvYLTJBSource\r\n")
                .arg(sums.join(QStringLiteral(", ")), sumList.join(u','));
    text += QStringLiteral(
        "DECLARE @TotalValue numeric(19, 6) \r\n"
        "SELECT @TotalValue = ItTotal FROM #TInvYLTJB WHERE DataType = 1000\r\n"
        "UPDATE #TInvYLTJB SET\r\n"
        "  ValuePercent = CASE ISNULL(@TotalValue,0) WHEN 0 THEN NULL ELSE ROUND(ItTotal / @TotalValue * 100,4) END,\r\n"
        "  AvgPrice = CASE ISNULL(Qty,0) WHEN 0 THEN NULL ELSE ROUND(ItTotal / Qty,2) END \r\n"
        "WHERE ISNULL(ItTotal,0) <> 0\r\n"
        "UPDATE #TInvYLTJB SET PartDesc = '累计' WHERE DataType = 1000 \r\n");
    for (const QString& s : sums)
        text += QStringLiteral("UPDATE #TInvYLTJB SET %1 = NULL WHERE ISNULL(%1,0) = 0\r\n").arg(s);

    // The join to the purchase data of the items needs its table.
    batch->Execute(QStringLiteral("CREATE TABLE T0101011 (PurPartID int, PurUM nvarchar(8))"));
    types->Add(QStringLiteral("T0101011"), {{"PurPartID", "int"}, {"PurUM", "nvarchar(8)"}});
    batch->Execute(text);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ItemCode, DataType, PartDesc, Qty, PackQty, ItTotal, ValuePercent, AvgPrice, Factor0 "
                                  "FROM #TInvYLTJB ORDER BY ItemCode, DataType")),
              (std::vector<std::string>{" - P10|0|Bolt|12|1|120|60|10|1.5", " - P11|0|Nut|5|NULL|50|25|10|NULL",
                                        " - P12|0|Washer|20|NULL|30|15|1.5|NULL", "ZZZZZZZZ-|1000|累计|37|1|200|100|5.41|1.5"}));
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
        ScalarFunction f = ConvertUMFunction();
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
