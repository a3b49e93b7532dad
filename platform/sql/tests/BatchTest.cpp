// Batches with variables, IF and EXEC, run on both backends.

#include "platform/sql/tests/ConnectionTestSupport.h"
#include "platform/sql/tests/DialectFixture.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"

#include <gtest/gtest.h>

#include <map>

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

// UPDATE STATISTICS gives a filled session table the statistics of its
// rows: the planner's row count is the table's, on a table the backend
// never analyses by itself (a session table of one statement before).
TEST_P(BatchTest, UpdateStatisticsGivesASessionTableItsRowCount)
{
    const QString count = Kind() == Backend::PostgreSQL
                              ? QStringLiteral("SELECT CAST(reltuples AS integer) FROM pg_class WHERE relname = '#tstat' "
                                               "AND relpersistence = 't'")
                              : QStringLiteral("SELECT CAST(stat AS INTEGER) FROM temp.sqlite_stat1 WHERE tbl = '#tstat'");
    batch->Execute(QStringLiteral("CREATE TABLE #TStat (n int NOT NULL PRIMARY KEY, code nvarchar(10) NULL)\r\n"
                                  "INSERT #TStat SELECT DocEntry, CustCode FROM T0300100"));
    if (Kind() == Backend::PostgreSQL) {
        EXPECT_EQ(conn->QueryValue(count).ToInt(), -1);   // never analysed
    }
    batch->Execute(QStringLiteral("INSERT #TStat SELECT DocEntry + 100, CustCode FROM T0300100\r\n"
                                  "UPDATE STATISTICS #TStat"));
    EXPECT_EQ(conn->QueryValue(count).ToInt(), 8);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM #TStat")), std::vector<std::string>{"8"});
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

// Session tables of texts from SELECT ... INTO (on PostgreSQL one CREATE
// ... AS when the texts fit their columns, else CREATE and INSERT) hold
// them unchanged, compared under the text rule; a text longer than the
// size its column was typed with is kept whole too, never cut.
TEST_P(BatchTest, SelectIntoKeepsTextsWhole)
{
    batch->Execute(QStringLiteral("SELECT DocStatus, MIN(CustCode) AS Lo, MAX(CustName) AS Hi, 'RMB' AS Cur "
                                  "INTO #TFit FROM T0300100 GROUP BY DocStatus"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT DocStatus, Lo, Hi, Cur FROM #TFit ORDER BY DocStatus")),
              (std::vector<std::string>{"AC|A001|Alpha|RMB", "CG|a002|beta|RMB", "CL|A003 |Gamma|RMB"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM #TFit WHERE Lo = 'a001' AND Cur = 'rmb'")),
              std::vector<std::string>{"1"});
    // Typed by its first branch as a text of 2, the CASE gives longer codes.
    batch->Execute(QStringLiteral(
        "SELECT DocEntry, CASE WHEN DocEntry = 1 THEN 'ab' ELSE CustCode END AS C INTO #TLong FROM T0300100"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT DocEntry, C FROM #TLong ORDER BY DocEntry")),
              (std::vector<std::string>{"1|ab", "2|a002", "3|B001", "4|A003 "}));
}

// A session on the connection's own schema, its rewriter following the
// connection's transactions as the server's sessions do.
struct OwnSession {
    explicit OwnSession(Connection& c) : conn(c), rewriter(c.BackendKind(), &c.Types()), batch(c, rewriter)
    {
        conn.SetTransactionObserver([this](Connection::TransactionEvent event) {
            if (event == Connection::TransactionEvent::Began)
                rewriter.TransactionBegan();
            else
                rewriter.TransactionEnded(event == Connection::TransactionEvent::Committed);
        });
    }
    ~OwnSession() { conn.SetTransactionObserver(nullptr); }
    // Runs a text from its one parse, with the renderings kept with it.
    void Run(const QString& text)
    {
        auto& [parsed, kept] = texts[text];
        if (!parsed) {
            parsed = rewriter.Parse(text);
            kept = std::make_unique<KeptRenderings>();
        }
        batch.Execute(*parsed, kept.get());
    }
    std::vector<std::string> Rows(const QString& tsql)
    {
        Statement q = conn.Query(rewriter.Rewrite(tsql));
        return S(fixture::ResultRows(q));
    }
    Connection& conn;
    SqlRewriter rewriter;
    SqlBatch batch;
    std::map<QString, std::pair<std::unique_ptr<ast::Batch>, std::unique_ptr<KeptRenderings>>> texts;
};

// The table in the database behind a session table: its identity changes
// only with a DROP and a CREATE.
QString TableIdentity(Connection& c, const QString& lowerName)
{
    if (c.BackendKind() == Backend::PostgreSQL)
        return c.QueryValue(QStringLiteral("SELECT CAST(to_regclass(?) AS oid)"),
                            {Variant(QStringLiteral("pg_temp.\"") + lowerName + u'"')})
            .ToString();
    return c.QueryValue(QStringLiteral("PRAGMA temp.schema_version")).ToString();
}

// A batch that makes its working table on every run (the drop-if-exists,
// the CREATE, the fill) empties and keeps it: the second run changes no
// schema and gives the same rows; a clearing batch's drop keeps it too,
// and the table is then dropped as the session sees it: OBJECT_ID finds
// nothing, a statement that names it fails as on a dropped table.
TEST_P(BatchTest, AWorkingTableABatchMakesOnEveryRunIsKeptAndEmptied)
{
    OwnSession session(*conn);
    const QString make = QStringLiteral(
        "IF object_id('tempdb..#TKept') IS NOT NULL DROP TABLE #TKept\n"
        "CREATE TABLE #TKept (n int NOT NULL, code nvarchar(10) NULL, total numeric(19, 2) NULL)\n"
        "INSERT #TKept SELECT DocEntry, CustCode, DocTotal FROM T0300100 WHERE DocEntry <= 3");
    const QString read = QStringLiteral("SELECT n, code, total FROM #TKept ORDER BY n");
    const std::vector<std::string> rows{"1|A001|100", "2|a002|50.25", "3|B001|0"};
    session.Run(make);
    EXPECT_EQ(session.Rows(read), rows);
    const QString identity = TableIdentity(*conn, QStringLiteral("#tkept"));
    session.Run(make);
    EXPECT_EQ(session.Rows(read), rows);   // emptied, not added to
    EXPECT_EQ(TableIdentity(*conn, QStringLiteral("#tkept")), identity);

    session.Run(QStringLiteral("IF object_id('tempdb..#TKept') IS NOT NULL DROP TABLE #TKept"));
    EXPECT_TRUE(session.rewriter.IsKept(u"#TKEPT"));
    EXPECT_FALSE(session.rewriter.Temporary(u"#TKept").has_value());
    session.Run(QStringLiteral("DECLARE @seen int = 0\n"
                               "IF object_id('tempdb..#TKept') IS NOT NULL SELECT @seen = 1"));
    EXPECT_EQ(session.batch.Variables().value(QStringLiteral("@seen")).ToInt(), 0);
    session.Run(make);
    EXPECT_EQ(session.Rows(read), rows);
    EXPECT_EQ(TableIdentity(*conn, QStringLiteral("#tkept")), identity);

    // The failing statement changes nothing: the table stays kept.
    session.Run(QStringLiteral("DROP TABLE #TKept"));
    try {
        session.Run(QStringLiteral("INSERT #TKept (n) VALUES (9)"));
        ADD_FAILURE() << "a dropped table was written";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("#tkept"))) << e.what();
    }
    EXPECT_TRUE(session.rewriter.IsKept(u"#TKept"));
    session.Run(make);
    EXPECT_EQ(session.Rows(read), rows);
}

// A kept table is emptied whatever its size. On PostgreSQL a small one is
// emptied in place (its file stays, so the plans of statements on it are
// kept), also over many runs, while the rows the deletes leave dead stay
// bounded; a large one is truncated.
TEST_P(BatchTest, AKeptTableIsEmptiedInPlaceWhileSmallAndTruncatedWhenLarge)
{
    OwnSession session(*conn);
    const bool pg = Kind() == Backend::PostgreSQL;
    const QString make = QStringLiteral("IF object_id('tempdb..#TFill') IS NOT NULL DROP TABLE #TFill\n"
                                        "CREATE TABLE #TFill (n int NOT NULL, label nvarchar(40) NULL)");
    const auto fill = [&](int rows) {
        conn->Execute(pg ? QStringLiteral("INSERT INTO \"#tfill\" (n, label) SELECT g, 'line ' || g "
                                          "FROM generate_series(1, CAST(? AS integer)) g")
                         : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < ?) "
                                          "INSERT INTO \"#tfill\" (n, label) SELECT g, 'line ' || g FROM s"),
                      {Variant(rows)});
    };
    const auto rows = [&] { return session.Rows(QStringLiteral("SELECT COUNT(*) FROM #TFill")); };
    const auto file = [&] {
        return pg ? conn->QueryValue(QStringLiteral("SELECT CAST(pg_relation_filenode(to_regclass('pg_temp.\"#tfill\"')) "
                                                    "AS bigint)"))
                        .ToString()
                  : QString();
    };
    const auto blocks = [&] {
        return pg ? conn->QueryValue(QStringLiteral("SELECT pg_relation_size(to_regclass('pg_temp.\"#tfill\"')) / 8192"))
                        .ToInt()
                  : 0;
    };
    const std::vector<std::string> none{"0"};

    session.Run(make);
    fill(50);
    const QString smallFile = file();
    session.Run(make);
    EXPECT_EQ(rows(), none);
    EXPECT_EQ(file(), smallFile);
    for (int run = 0; run < 60; ++run) {
        fill(300);
        session.Run(make);
        ASSERT_EQ(rows(), none) << run;
    }
    EXPECT_LE(blocks(), 24);

    fill(20000);
    if (pg) {
        EXPECT_GT(blocks(), 24);
    }
    const QString largeFile = file();
    session.Run(make);
    EXPECT_EQ(rows(), none);
    if (pg) {
        EXPECT_NE(file(), largeFile);
        EXPECT_EQ(blocks(), 0);
    }
    // Emptied inside a transaction too, and the roll-back brings the rows back.
    fill(20000);
    conn->BeginTrans();
    session.Run(make);
    EXPECT_EQ(rows(), none);
    conn->RollbackTrans();
    EXPECT_EQ(rows(), std::vector<std::string>{"20000"});
}

// A CREATE TABLE of another shape makes the table anew; an index, an
// ALTER of a table other than added nullable columns with a constant
// default, or an identity column, keep it from being kept.
TEST_P(BatchTest, AKeptTableOfAnotherShapeIsMadeAnew)
{
    OwnSession session(*conn);
    session.Run(QStringLiteral("CREATE TABLE #TShape (n int)\nINSERT #TShape VALUES (1)\nDROP TABLE #TShape"));
    ASSERT_TRUE(session.rewriter.IsKept(u"#tshape"));
    session.Run(QStringLiteral("CREATE TABLE #TShape (n int, label nvarchar(5))\nINSERT #TShape VALUES (2, 'two')"));
    EXPECT_EQ(session.Rows(QStringLiteral("SELECT n, label FROM #TShape")), std::vector<std::string>{"2|two"});
    EXPECT_EQ(session.rewriter.Temporary(u"#TShape")->columns.size(), 2);
    EXPECT_FALSE(session.rewriter.IsKept(u"#tshape"));

    for (const QString& change : {QStringLiteral("CREATE INDEX IX_TShape ON #TShape (n)"),
                                  QStringLiteral("ALTER TABLE #TShape DROP COLUMN label"),
                                  QStringLiteral("ALTER TABLE #TShape ALTER COLUMN label nvarchar(9) NULL"),
                                  QStringLiteral("ALTER TABLE #TShape ADD extra int NOT NULL DEFAULT 0"),
                                  QStringLiteral("ALTER TABLE #TShape ADD stamp datetime NULL DEFAULT getdate()")}) {
        session.Run(QStringLiteral("IF object_id('tempdb..#TShape') IS NOT NULL DROP TABLE #TShape\n"
                                   "CREATE TABLE #TShape (n int, label nvarchar(5))\n") + change);
        session.Run(QStringLiteral("DROP TABLE #TShape"));
        EXPECT_FALSE(session.rewriter.IsKept(u"#tshape")) << qPrintable(change);
        EXPECT_FALSE(conn->TemporaryTables().contains(QStringLiteral("#tshape"), Qt::CaseInsensitive));
    }
    session.Run(QStringLiteral("CREATE TABLE #TCount (id int IDENTITY(1, 1), n int)\nDROP TABLE #TCount"));
    EXPECT_FALSE(session.rewriter.IsKept(u"#tcount"));
}

// What a session table gives when its batch ran before in the session
// (the table kept with its added columns, taken back, the steps made again
// or undone) is what it gives in a new session: its columns, rows and
// indexes after each text of a sequence that runs the same text again,
// texts whose steps differ (an index, a read, a condition or an INSERT
// without a column list before the steps, other columns, none, the table
// made by SELECT ... INTO), each run twice, and one rolled back. Run
// again, the same text changes no schema: the table is the one made first.
TEST_P(BatchTest, AKeptTableWithAddedColumnsGivesWhatAFreshOneGives)
{
    const bool pg = Kind() == Backend::PostgreSQL;
    const QString head = QStringLiteral(
        "IF object_id('tempdb..#TStep') IS NOT NULL DROP TABLE #TStep\n"
        "CREATE TABLE #TStep (n int NOT NULL, code nvarchar(10) NULL)\n");
    const QString fill =
        QStringLiteral("INSERT INTO #TStep (n, code) SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry <= 3\n");
    const QString index = QStringLiteral("CREATE INDEX IX_TStep ON #TStep (n)\n");
    const QString add = QStringLiteral("ALTER TABLE #TStep ADD total numeric(19, 2) NULL, flag int NULL DEFAULT 7\n");
    const QString update =
        QStringLiteral("UPDATE #TStep SET total = (SELECT DocTotal FROM T0300100 D WHERE D.DocEntry = #TStep.n)\n");
    const QString full = head + fill + add + update;
    const std::vector<std::pair<const char*, QString>> texts{
        {"full", full},
        {"an index", head + fill + add + QStringLiteral("CREATE INDEX IX_TStepCode ON #TStep (code)\n") + update},
        {"a read first", head + fill +
                             QStringLiteral("IF object_id('tempdb..#TCopy') IS NOT NULL DROP TABLE #TCopy\n"
                                            "CREATE TABLE #TCopy (n int NULL)\n"
                                            "INSERT INTO #TCopy (n) SELECT n FROM #TStep WHERE n > 1\n") +
                             add + update},
        {"no column list", head + QStringLiteral("INSERT #TStep SELECT DocEntry, CustCode FROM T0300100 "
                                                 "WHERE DocEntry <= 2\n") + add},
        {"another column", head + fill + QStringLiteral("ALTER TABLE #TStep ADD total numeric(19, 2) NULL\n")},
        {"no columns", head + fill + index},
        {"a condition first", head + fill + QStringLiteral("DECLARE @seen int = 0\n"
                                                           "IF EXISTS (SELECT 1 FROM #TStep) SELECT @seen = 1\n") +
                                  add},
        {"made by SELECT INTO", QStringLiteral("IF object_id('tempdb..#TStep') IS NOT NULL DROP TABLE #TStep\n"
                                               "SELECT DocEntry AS n, CustCode AS code INTO #TStep FROM T0300100 "
                                               "WHERE DocEntry <= 3\n") + add + update},
    };
    // The table's columns, rows and indexes, or that there is none.
    const auto state = [&](Connection& c, OwnSession& s) {
        if (!s.rewriter.Temporary(u"#TStep"))
            return std::vector<std::string>{"no table"};
        std::vector<std::string> out;
        Statement q = c.Query(QStringLiteral("SELECT * FROM \"#tstep\" ORDER BY n"));   // the database's columns
        const QStringList rows = fixture::ResultRows(q);
        QStringList names;
        for (const ResultColumn& col : q.Columns())
            names.append(col.name.toLower());
        out.push_back(S(names.join(u',')));
        for (const QString& row : rows)
            out.push_back(S(row));
        Statement ix = c.Query(pg ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = '#tstep' AND schemaname = "
                                                   "CAST(pg_my_temp_schema() AS regnamespace)::text ORDER BY 1")
                                  : QStringLiteral("SELECT lower(name) FROM temp.sqlite_master WHERE type = 'index' "
                                                   "AND tbl_name = '#tstep' ORDER BY 1"));
        for (const QString& name : fixture::ResultRows(ix))
            out.push_back("index " + S(name));
        return out;
    };
    const auto fresh = [&](const QString& text) {
        std::unique_ptr<Connection> c = Connection::Open(db->Descriptor(), registry);
        OwnSession s(*c);
        s.Run(text);
        return state(*c, s);
    };
    const auto identity = [&] { return TableIdentity(*conn, QStringLiteral("#tstep")); };

    const std::vector<std::string> first = fresh(full);
    ASSERT_EQ(first.front(), "n,code,total,flag");
    {
        OwnSession session(*conn);
        session.Run(full);
        EXPECT_EQ(state(*conn, session), first);
        const QString made = identity();
        session.Run(full);
        EXPECT_EQ(state(*conn, session), first);
        EXPECT_EQ(identity(), made);   // kept: no table or column made again
        EXPECT_EQ(session.rewriter.Temporary(u"#TStep")->columns.size(), 4);
        session.Run(QStringLiteral("DROP TABLE #TStep"));
        EXPECT_TRUE(session.rewriter.IsKept(u"#TStep"));
    }
    // Each text in a session that took the table back.
    for (const auto& [label, text] : texts) {
        std::unique_ptr<Connection> c = Connection::Open(db->Descriptor(), registry);
        OwnSession session(*c);
        session.Run(full);
        session.Run(full);
        const std::vector<std::string> expected = fresh(text);
        session.Run(text);
        EXPECT_EQ(state(*c, session), expected) << label;
        session.Run(text);
        EXPECT_EQ(state(*c, session), expected) << label << ", run again";
        session.Run(full);
        EXPECT_EQ(state(*c, session), first) << label << ", then the full text";
        session.Run(full);
        EXPECT_EQ(state(*c, session), first) << label << ", then the full text again";
    }
    // A text rolled back leaves the kept table as it was.
    std::unique_ptr<Connection> c = Connection::Open(db->Descriptor(), registry);
    OwnSession session(*c);
    session.Run(full);
    session.Run(QStringLiteral("DROP TABLE #TStep"));
    c->BeginTrans();
    session.Run(texts[1].second);
    c->RollbackTrans();
    EXPECT_TRUE(session.rewriter.IsKept(u"#TStep"));
    session.Run(full);
    EXPECT_EQ(state(*c, session), first);
}

// A roll-back brings back the table as it stood when the transaction began:
// one the transaction kept is there again with its rows, one it took back
// is kept again.
TEST_P(BatchTest, ARollBackUndoesTheKeepingOfATable)
{
    OwnSession session(*conn);
    const QString make = QStringLiteral("IF object_id('tempdb..#TRoll') IS NOT NULL DROP TABLE #TRoll\n"
                                        "CREATE TABLE #TRoll (n int)\nINSERT #TRoll SELECT DocEntry FROM T0300100");
    const QString drop = QStringLiteral("IF object_id('tempdb..#TRoll') IS NOT NULL DROP TABLE #TRoll");
    session.Run(make);
    conn->BeginTrans();
    session.Run(drop);
    EXPECT_TRUE(session.rewriter.IsKept(u"#troll"));
    conn->RollbackTrans();
    EXPECT_FALSE(session.rewriter.IsKept(u"#troll"));
    EXPECT_EQ(session.Rows(QStringLiteral("SELECT COUNT(*) FROM #TRoll")), std::vector<std::string>{"4"});

    session.Run(drop);
    conn->BeginTrans();
    session.Run(make);
    conn->RollbackTrans();
    EXPECT_TRUE(session.rewriter.IsKept(u"#troll"));
    session.Run(make);
    EXPECT_EQ(session.Rows(QStringLiteral("SELECT COUNT(*) FROM #TRoll")), std::vector<std::string>{"4"});
}

// The kept renderings of a batch follow the schema: a table made anew with
// another type between two runs, and a change rolled back, give the
// statement rendered for the schema as it stands (a date literal is
// written in the stored form only for a date column).
TEST_P(BatchTest, KeptRenderingsFollowTheSchema)
{
    OwnSession session(*conn);
    const QString insert = QStringLiteral("DELETE TDay\nINSERT TDay (d) VALUES ('20130131')");
    const QString read = QStringLiteral("SELECT CAST(d AS nvarchar(30)) FROM TDay");
    session.Run(QStringLiteral("CREATE TABLE TDay (d datetime NULL)"));
    session.Run(insert);
    const std::vector<std::string> asDate = session.Rows(read);
    EXPECT_EQ(asDate.size(), 1u);
    EXPECT_NE(asDate, std::vector<std::string>{"20130131"});
    session.Run(QStringLiteral("DROP TABLE TDay\nCREATE TABLE TDay (d nvarchar(20) NULL)"));
    session.Run(insert);
    EXPECT_EQ(session.Rows(read), std::vector<std::string>{"20130131"});

    conn->BeginTrans();
    session.Run(QStringLiteral("DROP TABLE TDay\nCREATE TABLE TDay (d datetime NULL)"));
    session.Run(insert);
    EXPECT_EQ(session.Rows(read), asDate);
    conn->RollbackTrans();
    session.Run(insert);
    EXPECT_EQ(session.Rows(read), std::vector<std::string>{"20130131"});

    // A session table made anew with the other type.
    const QString fill = QStringLiteral("INSERT #TDay (d) VALUES ('20130131')");
    session.Run(QStringLiteral("CREATE TABLE #TDay (d datetime NULL)"));
    session.Run(fill);
    session.Run(QStringLiteral("DROP TABLE #TDay\nCREATE TABLE #TDay (d nvarchar(20) NULL)"));
    session.Run(fill);
    EXPECT_EQ(session.Rows(QStringLiteral("SELECT d FROM #TDay")), std::vector<std::string>{"20130131"});
}

// Session tables dropped one after another (on PostgreSQL sent as one
// statement): those there go, one that is not there is no error, a kept
// table among them is emptied and kept, and the session knows each as
// dropped, so the same names are made anew with other columns, also when
// the batch runs again. A drop of a table only the connection has is done
// before the batch's next statement that reaches the database. A drop that
// fails fails the batch, the drops that went before it stay done and known.
TEST_P(BatchTest, SessionTablesDroppedOneAfterAnotherGoAndAreMadeAnew)
{
    OwnSession session(*conn);
    session.Run(QStringLiteral("SELECT DocEntry AS n INTO #TDropA FROM T0300100 WHERE DocEntry <= 2\n"
                               "CREATE TABLE #TDropB (n int NOT NULL)\n"
                               "CREATE INDEX IX_TDropB ON #TDropB (n)\n"
                               "CREATE TABLE #TDropK (n int NOT NULL)\n"
                               "INSERT #TDropB VALUES (7)\n"
                               "INSERT #TDropK VALUES (8)"));
    const QString drops = QStringLiteral("IF object_id('tempdb..#TDropA') IS NOT NULL DROP TABLE #TDropA\n"
                                         "IF object_id('tempdb..#TDropC') IS NOT NULL DROP TABLE #TDropC\n"
                                         "IF object_id('tempdb..#TDropB') IS NOT NULL DROP TABLE #TDropB\n"
                                         "IF object_id('tempdb..#TDropA') IS NOT NULL DROP TABLE #TDropA\n"
                                         "IF object_id('tempdb..#TDropK') IS NOT NULL DROP TABLE #TDropK\n"
                                         "IF object_id('tempdb..#TDropD') IS NOT NULL DROP TABLE #TDropD\n");
    auto there = [&](const char* table) {
        session.Run(QStringLiteral("DECLARE @seen int = 0\nIF object_id('tempdb..%1') IS NOT NULL SELECT @seen = 1")
                        .arg(QLatin1String(table)));
        return session.batch.Variables().value(QStringLiteral("@seen")).ToInt() == 1;
    };
    const QString remake = drops + QStringLiteral("SELECT N'x' AS code INTO #TDropA\n"
                                                  "CREATE TABLE #TDropB (code nvarchar(5) NULL, m int NULL)\n"
                                                  "CREATE INDEX IX_TDropB ON #TDropB (code)\n"
                                                  "INSERT #TDropB (code) SELECT code FROM #TDropA");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        session.Run(remake);
        EXPECT_EQ(session.Rows(QStringLiteral("SELECT code, m FROM #TDropB")), std::vector<std::string>{"x|NULL"});
        EXPECT_TRUE(session.rewriter.IsKept(u"#TDropK"));
    }
    session.Run(drops);
    for (const char* table : {"#TDropA", "#TDropB", "#TDropC", "#TDropK"}) {
        EXPECT_FALSE(there(table)) << table;
        EXPECT_FALSE(session.rewriter.Temporary(QString::fromLatin1(table)).has_value()) << table;
    }

    // Tables the session's rewriter does not know (made by native SQL): a
    // drop is done before the next statement to the database, past those the
    // runner decides itself, at the batch's end, and after a failure.
    const auto native = [&](const char* table) {
        conn->Execute(QStringLiteral("CREATE TEMP TABLE \"%1\" (n integer)").arg(QLatin1String(table)));
        return QStringLiteral("IF object_id('tempdb..%1') IS NOT NULL DROP TABLE %1\n").arg(QLatin1String(table));
    };
    session.Run(native("#tdroph") +
                QStringLiteral("DECLARE @x int = 1\nIF @x = 1 SELECT @x = 2\nSELECT @x AS n INTO #TDropH"));
    EXPECT_EQ(session.Rows(QStringLiteral("SELECT n FROM #TDropH")), std::vector<std::string>{"2"});
    session.Run(native("#tdropi") + QStringLiteral("DECLARE @x int = 1"));
    EXPECT_FALSE(there("#TDropI"));
    // (The second DECLARE fails before anything reaches the database.)
    EXPECT_THROW(session.Run(native("#tdropj") + QStringLiteral("DECLARE @x int\nDECLARE @x int")), SqlError);
    EXPECT_FALSE(there("#TDropJ"));

    // Drops behind IFs the runner decides itself, in a run: the one whose IF
    // holds goes, the one whose IF does not stays, whichever comes first.
    for (const bool firstGoes : {true, false}) {
        SCOPED_TRACE(firstGoes);
        session.Run(QStringLiteral("CREATE TABLE #TDropE (n int NULL)\nCREATE INDEX IX_TDropE ON #TDropE (n)\n"
                                   "CREATE TABLE #TDropF (n int NULL)\nCREATE INDEX IX_TDropF ON #TDropF (n)"));
        session.Run(QStringLiteral("DECLARE @go int = %1\n"
                                   "IF @go = 1 IF object_id('tempdb..#TDropE') IS NOT NULL DROP TABLE #TDropE\n"
                                   "IF @go = 0 IF object_id('tempdb..#TDropF') IS NOT NULL DROP TABLE #TDropF\n"
                                   "IF object_id('tempdb..#TDropC') IS NOT NULL DROP TABLE #TDropC")
                        .arg(firstGoes ? 1 : 0));
        EXPECT_EQ(there("#TDropE"), !firstGoes);
        EXPECT_EQ(there("#TDropF"), firstGoes);
        EXPECT_EQ(session.rewriter.Temporary(u"#TDropE").has_value(), !firstGoes);
        EXPECT_EQ(session.rewriter.Temporary(u"#TDropF").has_value(), firstGoes);
        session.Run(QStringLiteral("IF object_id('tempdb..#TDropE') IS NOT NULL DROP TABLE #TDropE\n"
                                   "IF object_id('tempdb..#TDropF') IS NOT NULL DROP TABLE #TDropF"));
    }

    if (Kind() != Backend::PostgreSQL)
        return;
    // Not a table: its drop fails the batch, and the drop before it went and
    // is known, as when they run one by one.
    session.Run(QStringLiteral("SELECT 5 AS n INTO #TDropA"));
    conn->Execute(QStringLiteral("CREATE TEMP VIEW \"#tdropv\" AS SELECT 1 AS n"));
    EXPECT_THROW(session.Run(QStringLiteral("IF object_id('tempdb..#TDropA') IS NOT NULL DROP TABLE #TDropA\n"
                                            "IF object_id('tempdb..#TDropV') IS NOT NULL DROP TABLE #TDropV")),
                 SqlError);
    EXPECT_FALSE(session.rewriter.Temporary(u"#TDropA").has_value());
    EXPECT_FALSE(there("#TDropA"));
}

// Conditions on variables and constants that the runner decides itself, each
// run as written and with a term only the database can decide (AND EXISTS
// (SELECT 1)): the same branch on both backends, unknown where SQL's
// three-valued logic gives it, and the database asked wherever the runner
// cannot be certain.
TEST_P(BatchTest, ConditionsOnVariablesGiveWhatTheDatabaseGives)
{
    const QString declare = QStringLiteral(
        "DECLARE @i int = 1, @n int, @b bigint = 5000000000, @s smallint = 7, @m numeric(19, 6) = 0.5,\n"
        "  @c money = 2.25, @f float = 0.1, @p numeric(19, 6), @w numeric(4, 2), @t nvarchar(20) = N'x',\n"
        "  @e nvarchar(20) = N'', @d datetime = '20130131', @r int\n"
        "SELECT @p = 0.1 + 0.2\n"
        "SELECT @w = 99.99\n");
    struct Case {
        const char* condition;
        int truth;    // 1 true, 0 false, -1 unknown
        bool local;   // decided without the database
    };
    const Case cases[] = {
        {"@i = 1", 1, true},
        {"@i <> 1", 0, true},
        {"@n = 1", -1, true},
        {"NOT (@n <> 1)", -1, true},
        {"NULL = NULL", -1, true},
        {"@n IS NULL", 1, true},
        {"@i IS NOT NULL", 1, true},
        {"@t IS NULL", 0, true},
        {"@d IS NOT NULL", 1, true},
        {"@m = 0.5", 1, true},
        {"@m = 0.50000", 1, true},
        {"@m > 0.49", 1, true},
        {"@i = 1.0", 1, true},
        {"@i < 1.5", 1, true},
        {"@c = 2.25", 1, true},
        {"@c > 2", 1, true},
        {"@m < @c", 1, true},
        {"@i = @s", 0, true},
        {"@f = 0.1", 1, true},
        {"@p = 0.3", 1, true},              // a decimal, not 0.1 + 0.2 in doubles
        {"@w = 99.99", 1, true},
        {"@b > 4999999999", 1, true},
        {"@b = 5000000000", 1, true},
        {"-7 < @s", 1, true},
        {"@s >= -7", 1, true},
        {"@i !< 1", 1, true},
        {"@n = 1 OR @i = 1", 1, true},
        {"@n = 1 AND @i = 1", -1, true},
        {"@n = 1 AND @i = 0", 0, true},
        {"@n = 1 OR @i = 0", -1, true},
        {"(@i = 1 AND NOT (@m < 0)) OR @n IS NULL", 1, true},
        {"@t = N'x'", 1, false},            // texts: the database's collation
        {"@e IS NULL", 0, false},           // an empty text
        {"@i + 1 = 2", 1, true},            // integer + and -, in the operands' types
        {"@s + @s = 14", 1, true},
        {"@b - 1 = 4999999999", 1, true},
        {"@i - 1 < @s", 1, true},
        {"@n + 1 IS NULL", 1, true},
        {"CASE WHEN @i = 1 THEN 2 ELSE 3 END = 2", 1, true},
        {"CASE WHEN @n = 1 THEN 2 END IS NULL", 1, true},   // unknown: no WHEN taken
        {"CASE WHEN @n IS NULL THEN @i + 1 ELSE 0 END > @s - 6", 1, true},
        {"@i * 2 = 2", 1, false},           // other arithmetic
        {"@m + 1 > 1", 1, false},           // decimal arithmetic
        {"CASE @i WHEN 1 THEN 1 ELSE 0 END = 1", 1, false},
        {"CASE WHEN @i = 1 THEN 0.5 ELSE 0 END = 0.5", 1, false},
        {"CASE WHEN @i = 1 THEN NULL END IS NULL", 1, false},   // a text on PostgreSQL
        {"@m < 12345678901234567.5", 1, false},   // more than 15 digits
        {"ISNULL(@n, 0) = 0", 1, false},    // a function
        {"@i = 1 AND EXISTS (SELECT 1 FROM T0300100)", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        const QString condition = QString::fromUtf8(c.condition);
        auto run = [&](const QString& cond) {
            batch->Execute(declare
                           + QStringLiteral("IF %1 SELECT @r = 1 ELSE IF NOT (%1) SELECT @r = 0").arg(cond));
            const Variant r = batch->Variables().value(QStringLiteral("@r"));
            // SELECT @w = 99.99 and the branch's assignment are decided here too.
            const int conditions = batch->LocalDecisions() - 1 - (r.IsEmpty() ? 0 : 1);
            return std::pair(r.IsEmpty() ? -1 : r.ToInt(), conditions);
        };
        const auto [here, decided] = run(condition);
        const auto [there, none] = run(QStringLiteral("(%1) AND EXISTS (SELECT 1)").arg(condition));
        EXPECT_EQ(none, 0);
        EXPECT_EQ(there, c.truth);
        EXPECT_EQ(here, there);
        EXPECT_EQ(decided > 0, c.local);
    }
}

// SELECT @v = constant / variable without FROM: the values the database's
// row gives, converted to the declared types (truncated, rounded, refused
// when out of range), or the database asked.
TEST_P(BatchTest, AssignmentsOfConstantsGiveWhatTheDatabaseGives)
{
    const QString declare = QStringLiteral(
        "DECLARE @a int = 5, @g bigint, @m numeric(19, 2), @y money, @f float, @t nvarchar(5), @o int = 3,\n"
        "  @z nvarchar(5), @q smallint, @u nvarchar(5) = N'12', @h smallint = 20000\n");
    struct Case {
        const char* items;
        bool local;
    };
    const Case cases[] = {
        {"@a = 7", true},
        {"@a = -7", true},
        {"@a = 1.7", true},               // truncated
        {"@a = NULL", true},
        {"@g = 5000000000", true},
        {"@m = 0.125", true},             // rounded to the scale
        {"@y = 2.5", true},
        {"@f = 0.1", true},
        {"@m = @a", true},
        {"@t = @z", true},                // a NULL of any type
        {"@a = 1, @o = @a", true},        // the row is read before it is assigned
        {"@a = 3000000000", true},        // overflow: refused either way
        {"@q = 40000", true},
        {"@m = 0.123456", false},         // more decimals than read back exactly
        {"@t = 12", false},               // a text target
        {"@t = N'abc'", false},
        {"@a = @u", false},               // a text source
        {"@a = @a + 1", true},
        {"@a = @o - 1, @o = @a + @o", true},
        {"@q = @q + 1", true},            // NULL
        {"@a = CASE WHEN @o > 2 THEN @o + 1 ELSE 0 END", true},
        {"@a = CASE WHEN @g IS NULL THEN 1 END", true},
        {"@a = -2147483648 - 1", false},  // leaves int (the literal is an int)
        {"@a = -2147483649 + 1", true},   // a bigint literal: -2147483648
        {"@a = 2147483648 - 1", true},
        {"@a = @h + 20000", true},
        {"@a = @h + @h", false},          // smallint + smallint leaves smallint
        {"@a = 2147483647 + @a", false},  // leaves int
        {"@a = CASE WHEN @o = 0 THEN 2147483647 + @a ELSE 0 END", false},
        {"@a = NULL + NULL", false},
        {"@t = @o + 1", false},
        {"@a = @o * 2", false},
    };
    auto values = [&] {
        std::map<std::string, std::string> out;
        for (auto it = batch->Variables().cbegin(); it != batch->Variables().cend(); ++it)
            out[S(it.key())] = it.value().IsEmpty() ? "NULL" : S(it.value().ToString());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        auto run = [&](const QString& text) {
            try {
                batch->Execute(declare + text);
            } catch (const SqlError& e) {
                return std::pair(std::map<std::string, std::string>{{"error", S(e.Message())}},
                                 batch->LocalDecisions());
            }
            return std::pair(values(), batch->LocalDecisions());
        };
        const QString items = QString::fromUtf8(c.items);
        const auto [here, decided] = run(QStringLiteral("SELECT ") + items);
        const auto [there, none] = run(QStringLiteral("SELECT ") + items + QStringLiteral(" WHERE 1 = 1"));
        EXPECT_EQ(none, 0);
        EXPECT_EQ(here, there);
        EXPECT_EQ(decided == 1, c.local);
    }
}

TALLY_BACKEND_TEST_SUITE(BatchTest);

} // namespace
} // namespace platform::sql
