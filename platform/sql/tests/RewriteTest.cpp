/*
 * Feeds SQL in the Transact-SQL manner to the rewriter and compares what comes back for SQLite and
 * for PostgreSQL, without a database: texts and recorded table types are compared, nothing is
 * executed. A rewriter takes a backend and a pointer to the fixture's column types. It also
 * remembers the temporary tables its earlier texts created, so some tests send several texts
 * through one rewriter in a fixed order, while table-driven tests build a new one for each row.
 * Errors arrive as SqlError and are compared by part of their message. The last tests call the
 * helpers for backend blocks and date literals directly.
 */
#include "platform/sql/tests/DialectCases.h"
#include "platform/sql/tests/DialectFixture.h"

#include "platform/core/Errors.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlRewriterInternal.h"

#include <gtest/gtest.h>

namespace platform::sql {
namespace {

using fixture::DialectCase;
using fixture::DialectCases;
using fixture::S;

// The expected texts live in the shared table of cases, one row holding the input and both
// outputs. A new rule is covered by adding a row there, not by changing this loop.
TEST(RewriteTest, TableOfRulesGivesTheNativeTextOfEachBackend)
{
    // The rewriters get only the raw pointer, so this owner has to outlive them. Being declared
    // first, it is destroyed last.
    const auto types = fixture::FixtureTypes();
    for (const DialectCase& c : DialectCases) {
        SCOPED_TRACE(c.name);
        // New rewriters for each row: a temporary table recorded by one case would otherwise
        // change how the next is typed.
        SqlRewriter lite(Backend::SQLite, types.get());
        SqlRewriter pg(Backend::PostgreSQL, types.get());
        EXPECT_EQ(S(lite.Rewrite(QString::fromUtf8(c.input))), c.sqlite);
        EXPECT_EQ(S(pg.Rewrite(QString::fromUtf8(c.input))), c.pg);
    }
}

// SQLite adds decimals in doubles: a written value keeps no ROUND only when
// its double is that of its decimal value; PostgreSQL's text has none.
TEST(RewriteTest, SqliteRoundsWrittenValuesThatDoublesMayNotHoldExactly)
{
    // The SELECT's second column lands in Balance, so its scale decides the outer rounding: six
    // places.
    const auto types = fixture::FixtureTypes();
    const char* into = "INSERT INTO T0211002 (CBalanceID, Balance) ";
    // SUM, * and + compute a new double and are rounded, while 0 - Balance only flips a sign and
    // MAX picks a stored value, so both stay bare. A ROUND to 6 is enough, but one to 8 may leave
    // more places than the column holds and gets a second round to 6. A CASE is wrapped whole as
    // soon as one branch computes. A derived table's column is judged by the expression behind it,
    // and for UNION ALL one computed arm is enough.
    const struct {
        const char* select;
        const char* value;   // the value as SQLite writes it
    } cases[] = {
        {"SELECT 1, SUM(Balance) FROM T0211002", "round(SUM(Balance), 6)"},
        {"SELECT 1, Balance * 2 FROM T0211002", "round(Balance * 2, 6)"},
        {"SELECT 1, Balance + 1 FROM T0211002", "round(Balance + 1, 6)"},
        {"SELECT 1, 0 - Balance FROM T0211002", "0 - Balance"},
        {"SELECT 1, MAX(Balance) FROM T0211002", "MAX(Balance)"},
        {"SELECT 1, ROUND(SUM(Balance), 6) FROM T0211002", "ROUND(SUM(Balance), 6)"},
        {"SELECT 1, ROUND(SUM(Balance), 8) FROM T0211002", "round(ROUND(SUM(Balance), 8), 6)"},
        {"SELECT 1, CASE WHEN Balance = 0 THEN NULL ELSE -Balance END FROM T0211002",
         "CASE WHEN Balance = 0 THEN NULL ELSE -Balance END"},
        {"SELECT 1, CASE WHEN Balance = 0 THEN NULL ELSE Balance - 1 END FROM T0211002",
         "round(CASE WHEN Balance = 0 THEN NULL ELSE Balance - 1 END, 6)"},
        {"SELECT 1, CAST(Balance * 3 AS numeric(19, 2)) FROM T0211002", "round(CAST(Balance * 3 AS REAL), 2)"},
        {"SELECT 1, D.B FROM (SELECT ROUND(SUM(Balance), 6) AS B FROM T0211002) D", "D.B"},
        {"SELECT 1, D.B FROM (SELECT SUM(Balance) AS B FROM T0211002) D", "round(D.B, 6)"},
        {"SELECT 1, D.B FROM (SELECT Balance AS B FROM T0211002 UNION ALL SELECT SUM(Balance) FROM T0211002) D",
         "round(D.B, 6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        const QString text = QString::fromUtf8(into) + QString::fromUtf8(c.select);
        const std::string lite = S(SqlRewriter(Backend::SQLite, types.get()).Rewrite(text));
        const std::string value = c.value;
        // Matching from "SELECT 1, " up to " FROM" pins the whole value, so a missing round and a
        // surplus one both fail.
        EXPECT_NE(lite.find("SELECT 1, " + value + " FROM"), std::string::npos) << lite;
        const std::string pg = S(SqlRewriter(Backend::PostgreSQL, types.get()).Rewrite(text));
        // The search is case-sensitive on purpose: the ROUND written in some inputs is upper case
        // and may stay, and only a lower-case round added by the rewriter would be found.
        EXPECT_EQ(pg.find("round("), std::string::npos) << pg;
    }
    // UPDATE ... SET takes the same rule.
    EXPECT_EQ(S(SqlRewriter(Backend::SQLite, types.get())
                    .Rewrite(QStringLiteral("UPDATE T0211002 SET Balance = Balance - 0.1, PeriodID = PeriodID + 1"))),
              "UPDATE T0211002 SET Balance = round(Balance - 0.1, 6), PeriodID = PeriodID + 1");
}

// The comparison is exact, so blanks, comments, line ends, the case of keywords and parameter
// marks have to survive. A rewriter that rebuilt the text from its parsed form would fail on the
// second text, with its leading blanks, its comment and its CRLF.
TEST(RewriteTest, TextsThatNeedNoRuleComeBackAsWritten)
{
    const auto types = fixture::FixtureTypes();
    // Each text avoids what SQLite needs changed. The two kinds of parameter mark, :Name and ?,
    // appear together in the last one and both pass through, as does the blank at its end.
    const char* texts[] = {
        "SELECT DocEntry, CustCode FROM T0300100 WHERE DocEntry = 1",
        "  select a.DocEntry,b.LineNum -- a comment\r\nfrom T0300100 a join T0300120 b on a.DocEntry=b.DocEntry",
        "UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 3 /* closed */",
        "INSERT INTO T0100045 (UMCode, UMName) VALUES ('个', '个数')",
        "SELECT COUNT(*) FROM T0211001 WHERE LastPeriod IN (1, 2) AND NOT (BeginPeriod > 1 OR CurrCode IS NULL)",
        "INSERT INTO T0211002 (CBalanceID,AcctID,Balance) VALUES (:CBalanceID,:AcctID,?) ",
    };
    for (const char* text : texts) {
        SqlRewriter lite(Backend::SQLite, types.get());
        EXPECT_EQ(S(lite.Rewrite(QString::fromUtf8(text))), text);
    }
}

// INDEX is a keyword in SQLite, so a column of that name has to be quoted there, yet the same word
// must still be read as a keyword in CREATE INDEX and DROP INDEX.
TEST(RewriteTest, IndexNamesAColumnOutsideIndexStatements)
{
    const auto types = fixture::FixtureTypes();
    const QString text = QStringLiteral("SELECT * FROM T0300100 WHERE CustCode = 'A' ORDER BY Index");
    SqlRewriter lite(Backend::SQLite, types.get());
    SqlRewriter pg(Backend::PostgreSQL, types.get());
    EXPECT_EQ(S(lite.Rewrite(text)), "SELECT * FROM T0300100 WHERE CustCode = 'A' ORDER BY \"Index\"");
    // rfind with position 0 is a starts-with test. The comparison after WHERE is left open here,
    // as only the ORDER BY matters to this test.
    EXPECT_EQ(S(pg.Rewrite(text)).rfind("SELECT * FROM T0300100 WHERE ", 0), 0u);
    // PostgreSQL sorts nulls last in ascending order unless told otherwise, hence the added NULLS
    // FIRST. SQLite already puts them first and needs nothing.
    EXPECT_NE(S(pg.Rewrite(text)).find("ORDER BY Index NULLS FIRST"), std::string::npos) << S(pg.Rewrite(text));
    // Only acceptance is checked for these two, not the text they become.
    EXPECT_NO_THROW(lite.Rewrite(QStringLiteral("CREATE INDEX IX_T0300100_Index ON T0300100 (CustCode)")));
    EXPECT_NO_THROW(lite.Rewrite(QStringLiteral("DROP INDEX T0300100.IX_T0300100_Index")));
}

TEST(RewriteTest, TemporaryTablesAreTypedForLaterStatementsInAnyCase)
{
    const auto types = fixture::FixtureTypes();
    // One rewriter for the whole test: what the first text creates is what the later ones are
    // typed by.
    SqlRewriter rw(Backend::SQLite, types.get());
    rw.Rewrite(QStringLiteral("SELECT CustCode, DocTotal INTO #TSalCollect FROM T0300100"));
    // The lookup ignores case, while the recorded name keeps the spelling of the statement that
    // created the table. In SQL the name is written quoted and in lower case, so that differently
    // spelled uses meet the same table.
    const auto table = rw.Temporary(u"#TSALCOLLECT");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(S(table->name), "#TSalCollect");
    ASSERT_EQ(table->columns.size(), 2);
    EXPECT_EQ(table->columns[0].type, FieldType::WideString);
    // The size is carried over from CustCode of the source table, as the fixture's types give it.
    EXPECT_EQ(table->columns[0].size, 20);
    // "+" of two columns of the temporary table is text only because its
    // columns are known.
    EXPECT_EQ(S(rw.Rewrite(QStringLiteral("SELECT CustCode + CustCode FROM #TSALCollect"))),
              "SELECT CustCode || CustCode FROM \"#tsalcollect\"");
    // An ALTER has to update the record as well, or later statements would go on using the old
    // scale.
    rw.Rewrite(QStringLiteral("ALTER TABLE #tsalcollect ALTER COLUMN DocTotal numeric(19, 2) NULL"));
    EXPECT_EQ(rw.Temporary(u"#TSalCollect")->columns[1].scale, 2);
    // The rewriter only reads the text and does not know how the condition will turn out, so a
    // DROP under this IF removes the record just the same.
    rw.Rewrite(QStringLiteral("IF object_id('tempdb..#TSALCOLLECT') IS NOT NULL DROP TABLE #TSalCollect"));
    EXPECT_FALSE(rw.Temporary(u"#TSalCollect").has_value());
}

// The record of temporary tables has to move with the database: a roll-back there undoes creates,
// drops and alters, and a rewriter that kept them would type later statements by tables that no
// longer match.
TEST(RewriteTest, TemporaryTablesFollowTheTransactionsEnd)
{
    const auto types = fixture::FixtureTypes();
    SqlRewriter rw(Backend::SQLite, types.get());
    rw.Rewrite(QStringLiteral("SELECT CustCode, DocTotal INTO #TKeep FROM T0300100"));
    rw.Rewrite(QStringLiteral("SELECT CustCode INTO #TGone FROM T0300100"));

    // Rolled back: created, dropped and altered tables as before the begin.
    rw.TransactionBegan();
    // One change of each kind follows, so that the roll-back has to remove a table, restore an
    // altered column and bring a dropped table back.
    rw.Rewrite(QStringLiteral("SELECT DocTotal INTO #TNew FROM T0300100"));
    rw.Rewrite(QStringLiteral("ALTER TABLE #TKeep ALTER COLUMN DocTotal numeric(19, 2) NULL"));
    rw.Rewrite(QStringLiteral("DROP TABLE #TGone"));
    // Inside the transaction the drop counts at once. Only its end decides whether it lasts.
    EXPECT_FALSE(rw.Temporary(u"#TGone").has_value());
    // The argument tells whether the transaction was committed; false is a roll-back.
    rw.TransactionEnded(false);
    EXPECT_FALSE(rw.Temporary(u"#TNew").has_value());
    ASSERT_TRUE(rw.Temporary(u"#TGone").has_value());
    ASSERT_TRUE(rw.Temporary(u"#TKeep").has_value());
    // The scale is 6 again, as taken from DocTotal at creation, and not the 2 set inside the
    // transaction.
    EXPECT_EQ(rw.Temporary(u"#TKeep")->columns[1].scale, 6);

    // Committed: the changes stay; a later roll-back outside a
    // transaction restores nothing.
    rw.TransactionBegan();
    rw.Rewrite(QStringLiteral("DROP TABLE #TGone"));
    // The commit has to discard the state saved at the begin. If it were kept, the call with false
    // right after it would bring #TGone back.
    rw.TransactionEnded(true);
    rw.TransactionEnded(false);
    EXPECT_FALSE(rw.Temporary(u"#TGone").has_value());
    EXPECT_TRUE(rw.Temporary(u"#TKeep").has_value());
}

// On PostgreSQL a SELECT ... INTO becomes one CREATE ... AS (which may read
// with parallel workers) when every text column's value fits the size it
// is typed with; any other text keeps CREATE and INSERT.
TEST(RewriteTest, SelectIntoWithTextsThatFitIsOneCreateAs)
{
    const auto types = fixture::FixtureTypes();
    // Plain columns, MIN and MAX of them, literals and casts give texts whose size is known to
    // hold. REPLACE may lengthen a value, here one 'A' to three, and CustCode + 'x' may be one
    // character longer than CustCode. Numbers have no such limit, so the first row passes without
    // looking at texts. The * and IDENTITY rows also keep the two-step form.
    const struct {
        const char* select;
        bool createAs;
    } cases[] = {
        {"SELECT DocEntry, DocTotal INTO #T FROM T0300100", true},
        {"SELECT CustCode, CustName, DocStatus INTO #T FROM T0300100", true},
        {"SELECT DocEntry, MIN(CustCode) AS Lo, MAX(CustName) AS Hi INTO #T FROM T0300100 GROUP BY DocEntry", true},
        {"SELECT 'RMB' AS CurrCode, CAST(NULL AS nvarchar(8)) AS Spare, CAST(CustName AS nvarchar(4)) AS Short "
         "INTO #T FROM T0300100", true},
        {"SELECT (CustCode) AS C, CAST(CustName AS nvarchar(max)) AS Note INTO #T FROM T0300100", true},
        {"SELECT S.C INTO #T FROM (SELECT CustCode AS C FROM T0300100) S", false},   // a derived table's column
        {"SELECT CASE WHEN DocEntry = 1 THEN 'ab' ELSE CustCode END AS C INTO #T FROM T0300100", false},
        {"SELECT REPLACE(CustCode, 'A', 'AAA') AS C INTO #T FROM T0300100", false},
        {"SELECT CustCode + 'x' AS C INTO #T FROM T0300100", false},
        {"SELECT ISNULL(CustName, '') AS C INTO #T FROM T0300100", false},
        {"SELECT * INTO #T FROM T0300100", false},
        {"SELECT IDENTITY(int, 1, 1) AS N, DocEntry INTO #T FROM T0300100", false},
    };
    // All rows create #T, so each needs a rewriter that has not recorded it yet.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        SqlRewriter pg(Backend::PostgreSQL, types.get());
        const std::string out = S(pg.Rewrite(QString::fromUtf8(c.select)));
        // The two checks are opposites: the output has either the CREATE ... AS or the INSERT,
        // never both and never neither.
        EXPECT_EQ(out.find("CREATE TEMP TABLE \"#t\" AS SELECT") != std::string::npos, c.createAs) << out;
        EXPECT_EQ(out.find("INSERT INTO") != std::string::npos, !c.createAs) << out;
        // The table the later statements see is the same either way.
        SqlRewriter lite(Backend::SQLite, types.get());
        // The SQLite rewriter serves as the yardstick: it records #T from the same SELECT, and
        // column count, types and sizes have to agree with PostgreSQL's record.
        lite.Rewrite(QString::fromUtf8(c.select));
        const auto a = pg.Temporary(u"#T");
        const auto b = lite.Temporary(u"#T");
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->columns.size(), b->columns.size());
        for (qsizetype i = 0; i < a->columns.size(); ++i) {
            EXPECT_EQ(a->columns[i].type, b->columns[i].type);
            EXPECT_EQ(a->columns[i].size, b->columns[i].size);
        }
    }
    // The cast of a fitting text is to the column's own type.
    SqlRewriter pg(Backend::PostgreSQL, types.get());
    // The SELECT becomes an inner query q with numbered columns, c0 being the first, and the outer
    // one casts and names them. MIN(CustName) keeps the size 60 of CustName.
    EXPECT_NE(S(pg.Rewrite(QStringLiteral("SELECT MIN(CustName) AS N INTO #T FROM T0300100")))
                  .find("CAST(q.c0 AS tally_nvc60) AS N"),
              std::string::npos);
}

// Here the work is done in two steps, Parse and then Render, because the types of the variables
// come from the caller and are needed only for rendering.
TEST(RewriteTest, VariablesBecomeTypedParameters)
{
    const auto types = fixture::FixtureTypes();
    for (Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
        SqlRewriter rw(b, types.get());
        const auto batch = rw.Parse(QStringLiteral(
            "SELECT @LastCount = COUNT(*) FROM T0211001 WHERE LastPeriod = @Period AND CurrCode = @Curr"));
        VariableTypes vars;
        // The keys are in lower case although the text writes @LastCount: names are folded before
        // the lookup, and they come back folded in the lists of parameters and targets too.
        vars.insert(QStringLiteral("@lastcount"), SqlRewriter::TypeOfName(u"int"));
        vars.insert(QStringLiteral("@period"), SqlRewriter::TypeOfName(u"int"));
        vars.insert(QStringLiteral("@curr"), SqlRewriter::TypeOfName(u"nvarchar(8)"));
        const RenderedStatement r = rw.Render(*batch, *batch->statements[0], vars);
        ASSERT_EQ(r.statements.size(), 1u);
        EXPECT_EQ(S(r.statements[0].sql),
                  b == Backend::SQLite ? "SELECT COUNT(*) FROM T0211001 WHERE LastPeriod = ? AND CurrCode = ?"
                                       : "SELECT COUNT(*) FROM T0211001 WHERE LastPeriod = CAST(? AS integer) "
                                         "AND CurrCode = CAST(? AS tally_nvc8)");
        // One name for each ? in the order of the marks, so values can be bound by position.
        // @LastCount is not among them: it receives a result column and is listed in assignTo
        // instead.
        EXPECT_EQ(S(r.statements[0].parameters), (std::vector<std::string>{"@period", "@curr"}));
        EXPECT_EQ(S(r.assignTo), std::vector<std::string>{"@lastcount"});

        const auto cond = rw.Parse(QStringLiteral("IF ISNULL(@LastCount,0) = 0 DELETE T0211002"));
        // A condition is turned into a query of its own that yields 1 or 0, and the DELETE it
        // guards is not part of it. With @LastCount null, COALESCE gives 0, 0 = 0 holds and the
        // result is 1.
        const NativeSql n = rw.RenderCondition(*cond, *cond->statements[0]->condition, vars);
        EXPECT_EQ(S(n.sql), b == Backend::SQLite ? "SELECT CASE WHEN COALESCE(?,0) = 0 THEN 1 ELSE 0 END"
                                                 : "SELECT CASE WHEN COALESCE(CAST(? AS integer),0) = 0 THEN 1 ELSE 0 END");
        EXPECT_EQ(S(n.parameters), std::vector<std::string>{"@lastcount"});
    }
}

// The errors come from different stages, such as reading tokens, parsing and typing columns, yet
// callers see one exception type. Positions count from 1.
TEST(RewriteTest, MalformedTextsFailWithThePosition)
{
    const auto types = fixture::FixtureTypes();
    struct Bad {
        const char* text;
        const char* message;
    };
    // An error at the end of the text points one past the last character: "WHERE (DocEntry = 1"
    // has 19 characters, so the missing ')' is reported at column 20, and the CRLF before it
    // counts as one line break. Unterminated literals, names and comments are reported where they
    // open. Rows without a position check the wording only.
    const Bad cases[] = {
        {"SELECT 'abc FROM T0300100", "Unterminated string literal at line 1, column 8"},
        {"SELECT [CustCode FROM T0300100", "Unterminated bracketed name at line 1, column 8"},
        {"SELECT 1 /* no end", "Unterminated comment at line 1, column 10"},
        {"SELECT DocEntry FROM T0300100\r\nWHERE (DocEntry = 1", "')' expected, found end of statement at line 2, column 20"},
        {"SELECT DocEntry FROM T0300100 WHERE DocEntry = 1)", "Unexpected ')' at line 1, column 49"},
        {"UPDATE T0110100 SET", "A name expected, found end of statement at line 1, column 20"},
        {"SELECT DocEntry FROM", "A name expected"},
        {"WHILE 1 = 1 DELETE T0300120", "WHILE statements are not supported at line 1, column 1"},
        {"DECLARE c CURSOR FOR SELECT 1", "A variable expected, found 'c' at line 1, column 9"},
        {"SELECT * FROM T0300100 WHERE DocEntry = @Missing", "Must declare the scalar variable \"@Missing\" at line 1, column 41"},
        {"SELECT 1 + 2 INTO #T", "SELECT ... INTO needs a name for every column"},
        {"SELECT dbo.X INTO #T FROM T0300100", "The type of column 'X' of SELECT ... INTO is unknown"},
        {"SELECT DATEDIFF(week, DocDate, DocDate) FROM T0300100", "The DATEDIFF date part week is not supported at line 1, column 17"},
        {"SELECT TOP 10 PERCENT * FROM T0300100", "TOP ... PERCENT is not supported"},
        {"SELECT * FROM other.dbo.T0300100", "Only the schema dbo may qualify a name"},
        {"SELECT DocEntry FROM T0300100 WHERE CustCode = N'x' ^ 1", "The operator ^ is not supported"},
        {"SELECT CAST(DocEntry AS geography) FROM T0300100", "The type geography is not supported at line 1, column 25"},
        {"ELSE DELETE T0300120", "ELSE without IF"},
        {"SELECT # FROM T0300100", "Temporary table name expected after '#' at line 1, column 8"},
        {"ALTER TABLE T0300100 ALTER COLUMN CustName nvarchar(80) NULL", "ALTER COLUMN is supported on temporary tables only on SQLite"},
        {"SELECT SUM(DocEntry) OVER (ORDER BY DocEntry ROWS 2 PRECEDING) FROM T0300120",
         "Only the frame ROWS UNBOUNDED PRECEDING is supported at line 1, column 51"},
        {"SELECT SUM(DocEntry) OVER (ORDER BY DocEntry RANGE UNBOUNDED PRECEDING) FROM T0300120", "')' expected"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        SqlRewriter rw(Backend::SQLite, types.get());
        // A plain try instead of EXPECT_THROW, because the message has to be examined.
        try {
            rw.Rewrite(QString::fromUtf8(c.text));
            ADD_FAILURE() << "no error";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
}

// A text is parsed as a whole before any of its statements is recorded, so a caller never has to
// undo half a text.
TEST(RewriteTest, AFailureInOneStatementReturnsNothingOfTheText)
{
    const auto types = fixture::FixtureTypes();
    SqlRewriter rw(Backend::SQLite, types.get());
    EXPECT_THROW(rw.Rewrite(QStringLiteral("SELECT CustCode INTO #TKeep FROM T0300100\nSELECT 1 +")), SqlError);
    // The first statement did not take effect either: the text failed to parse.
    EXPECT_FALSE(rw.Temporary(u"#TKeep").has_value());
}

// A backend block keeps its lines for the backend it names (the ELSE part
// for the other) and blanks the rest, so that later lines keep their line
// and column; blocks of both names and texts without any.
TEST(RewriteTest, BackendBlocksKeepTheLinesOfTheirBackend)
{
    const auto types = fixture::FixtureTypes();
    // The markers vary on purpose: lower case, blanks before the dashes, two blanks before the
    // name, a CRLF line end. The two look-alikes, a blank after the dashes and --#IFRS, have to
    // stay ordinary comments.
    const QString text = QStringLiteral(
        "SELECT 1 AS A\n"
        "--#IF POSTGRESQL\n"
        "SELECT 2 AS B\n"
        "--#ELSE\n"
        "SELECT 3 AS C\n"
        "  --#endif\n"
        "-- #IF SQLITE is a comment: blanks after the dashes\n"
        "--#if  sqlite\r\n"
        "SELECT 4 AS D\r\n"
        "--#ENDIF\n"
        "--#IFRS is a comment too\n"
        "SELECT 5 AS E");
    const struct {
        Backend backend;
        std::vector<std::string> kept;
    } cases[] = {{Backend::PostgreSQL, {"SELECT 1 AS A", "SELECT 2 AS B", "SELECT 5 AS E"}},
                 {Backend::SQLite, {"SELECT 1 AS A", "SELECT 3 AS C", "SELECT 4 AS D", "SELECT 5 AS E"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.backend));
        const QString kept = detail::KeepBackendBlocks(text, c.backend);
        // Lines left out are overwritten with blanks, one for each character, and their line
        // breaks stay. Equal length and an equal number of breaks are what keep later positions
        // true.
        ASSERT_EQ(kept.size(), text.size());
        EXPECT_EQ(kept.count(u'\n'), text.count(u'\n'));
        std::vector<std::string> selects;
        // Trimming also takes off the \r of the CRLF line, which would otherwise spoil the
        // comparison for SELECT 4.
        for (const QString& line : kept.split(u'\n'))
            if (line.trimmed().startsWith(u"SELECT"))
                selects.push_back(S(line.trimmed()));
        EXPECT_EQ(selects, c.kept);
        SqlRewriter rw(c.backend, types.get());
        // StatementCount gets the text with its markers and applies the blocks itself: 3
        // statements for PostgreSQL and 4 for SQLite, where counting all lines would give 5. No
        // semicolons are needed between them.
        EXPECT_EQ(rw.StatementCount(text), c.kept.size());
    }
    // A marker inside a string literal does not start its line and is left alone.
    const QString plain = QStringLiteral("SELECT '--#IF' AS A");
    EXPECT_EQ(detail::KeepBackendBlocks(plain, Backend::SQLite), plain);

    // An error after a block left out names the line and column as written.
    SqlRewriter pg(Backend::PostgreSQL, types.get());
    try {
        pg.Parse(QStringLiteral("--#IF SQLITE\nSELECT 1\n--#ENDIF\nSELECT 1 +"));
        ADD_FAILURE() << "no error";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.Message().contains(u"line 4")) << e.what();
    }
}

TEST(RewriteTest, MalformedBackendBlocksFailWithTheirLine)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"SELECT 1\n--#IF POSTGRESQL\nSELECT 2", "A backend block without --#ENDIF at line 2"},
        {"--#IF POSTGRESQL\n--#IF SQLITE\n--#ENDIF\n--#ENDIF", "A backend block inside another one at line 2"},
        {"--#IF ORACLE\n--#ENDIF", "--#IF names POSTGRESQL or SQLITE at line 1"},
        {"--#IF\n--#ENDIF", "--#IF names POSTGRESQL or SQLITE"},
        {"SELECT 1\n--#ELSE", "--#ELSE outside a backend block at line 2"},
        {"--#IF SQLITE\n--#ELSE\n--#ELSE\n--#ENDIF", "A second --#ELSE in one backend block at line 3"},
        {"--#ENDIF", "--#ENDIF outside a backend block at line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both backends have to reject the text, even the one whose lines the block would leave
        // out. A mistake thus shows up whichever backend a developer runs.
        for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            try {
                detail::KeepBackendBlocks(QString::fromUtf8(c.text), backend);
                ADD_FAILURE() << "no error";
            } catch (const SqlError& e) {
                EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
            }
        }
    }
}

TEST(RewriteTest, DateLiteralsInEveryFormTheTextsSend)
{
    struct Form {
        const char* text;
        const char* stored;
    };
    // The time defaults to midnight, a single-digit hour is padded, and a fraction is written with
    // three digits only if there is one: .5 becomes .500, while 23:59:59 gets none.
    const Form forms[] = {
        {"2013-01-31", "2013-01-31 00:00:00"},        {"20130131", "2013-01-31 00:00:00"},
        {"2013/1/31", "2013-01-31 00:00:00"},         {"2013.01.31", "2013-01-31 00:00:00"},
        {"2013-01-31 9:05", "2013-01-31 09:05:00"},   {"20130131 23:59:59", "2013-01-31 23:59:59"},
        {"2013-01-31T10:00:00.5", "2013-01-31 10:00:00.500"},
    };
    for (const Form& f : forms) {
        const auto d = ParseDateLiteral(QString::fromUtf8(f.text));
        // ASSERT and not EXPECT, as the next line dereferences the result.
        ASSERT_TRUE(d.has_value()) << f.text;
        EXPECT_EQ(S(StoredDateText(*d)), f.stored);
    }
    // Anything else gives no value instead of a guess: a year alone, a day that February lacks,
    // the day first, hour 25, five digits, or a valid date with a character left over.
    for (const char* bad : {"", "2013", "2013-02-30", "31/01/2013", "2013-01-31 25:00", "20131", "A001", "2013-01-31x"})
        EXPECT_FALSE(ParseDateLiteral(QString::fromUtf8(bad)).has_value()) << bad;
}

} // namespace
} // namespace platform::sql
