// The gateway keeps the renderings of the texts it runs per session; what a
// text means still follows the schema, the session's temporary tables and
// the types of the values bound.

#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlBatch.h"

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::TestDatabase;

namespace {

class GatewayQueryTest : public ::testing::Test {
protected:
    TestDatabase db{Backend::SQLite};
    std::unique_ptr<Connection> conn = db.Open();
    SqlRewriter rewriter{Backend::SQLite, &conn->Types()};
    GatewayQuery query{*conn, rewriter};

    Variant First(const QString& text, const QList<Variant>& values = {})
    {
        Statement st = query.OpenStatement(text, values);
        return st.Next() ? st.Value(0) : Variant();
    }
};

// "+" adds numbers and joins texts, by the types the rendering sees.
TEST_F(GatewayQueryTest, AKeptRenderingFollowsTheSchemaAndTheValueTypes)
{
    const QString sum = QStringLiteral("SELECT A + B FROM T WHERE ID = ?");
    conn->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, A INTEGER, B INTEGER)"));
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (1, 1, 2)"));
    EXPECT_EQ(First(sum, {Variant(1)}).ToString(), QStringLiteral("3"));
    EXPECT_EQ(First(sum, {Variant(1)}).ToString(), QStringLiteral("3"));

    // The table made again with text columns.
    conn->Execute(QStringLiteral("DROP TABLE T"));
    conn->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, A NVARCHAR(10), B NVARCHAR(10))"));
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (1, '1', '2')"));
    EXPECT_EQ(First(sum, {Variant(1)}).ToString(), QStringLiteral("12"));

    // The same text with values of other types.
    const QString bound = QStringLiteral("SELECT ? + ?");
    EXPECT_EQ(First(bound, {Variant(1), Variant(2)}).ToString(), QStringLiteral("3"));
    EXPECT_EQ(First(bound, {Variant(QStringLiteral("1")), Variant(QStringLiteral("2"))}).ToString(),
              QStringLiteral("12"));
    EXPECT_EQ(First(bound, {Variant(1), Variant(2)}).ToString(), QStringLiteral("3"));

    // The session's temporary table, made again with text columns.
    const QString temp = QStringLiteral("SELECT A + B FROM #W");
    SqlBatch(*conn, rewriter).Execute(QStringLiteral("CREATE TABLE #W (A INTEGER, B INTEGER); INSERT INTO #W VALUES (1, 2)"));
    EXPECT_EQ(First(temp).ToString(), QStringLiteral("3"));
    SqlBatch(*conn, rewriter)
        .Execute(QStringLiteral("DROP TABLE #W; CREATE TABLE #W (A NVARCHAR(5), B NVARCHAR(5)); INSERT INTO #W VALUES ('1', '2')"));
    EXPECT_EQ(First(temp).ToString(), QStringLiteral("12"));
}

} // namespace

// A positional text is kept by its text and its values' types: the values
// still go to their own marks, in order, and a mark in quotes or a bracketed
// name is none.
// Texts read once each (a key written into the text) push the renderings
// used longest ago out, not those used again and again; each text keeps
// its own rendering.
TEST_F(GatewayQueryTest, TextsUsedOnceLeaveTheRenderingsUsedAgainKept)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, A INTEGER)"));
    const VariableTypes none;
    const QString hot = QStringLiteral("SELECT A FROM T WHERE ID = 0");
    rewriter.RenderSingle(hot, none);   // the first reads the catalogue in
    const auto kept = rewriter.RenderSingle(hot, none);
    ASSERT_TRUE(kept->rendered);
    ASSERT_EQ(rewriter.RenderSingle(hot, none), kept);
    std::shared_ptr<const SqlRewriter::SingleStatement> once;
    for (int key = 1; key <= 3000; ++key) {
        once = rewriter.RenderSingle(QStringLiteral("SELECT A FROM T WHERE ID = %1").arg(key), none);
        if (key % 100 == 0) {
            ASSERT_EQ(rewriter.RenderSingle(hot, none), kept) << "after " << key << " texts";
        }
    }
    EXPECT_TRUE(once->rendered->statements.front().sql.endsWith(u"= 3000"));
    EXPECT_EQ(rewriter.RenderSingle(QStringLiteral("SELECT A FROM T WHERE ID = 3000"), none), once);
    EXPECT_NE(rewriter.RenderSingle(QStringLiteral("SELECT A FROM T WHERE ID = 1"), none)->rendered->statements.front().sql,
              once->rendered->statements.front().sql);
}

TEST_F(GatewayQueryTest, PositionalValuesGoToTheirMarksRunAfterRun)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, [A?] NVARCHAR(10))"));
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (1, 'x?'), (2, 'y')"));
    const QString named = QStringLiteral("SELECT [A?] FROM T WHERE ID = ? AND [A?] <> '?'");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(First(named, {Variant(2)}).ToString(), QStringLiteral("y"));
        EXPECT_EQ(First(named, {Variant(1)}).ToString(), QStringLiteral("x?"));
    }
    const QString difference = QStringLiteral("SELECT ? - ?");
    EXPECT_EQ(First(difference, {Variant(5), Variant(3)}).ToInt(), 2);
    EXPECT_EQ(First(difference, {Variant(3), Variant(5)}).ToInt(), -2);
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM T WHERE ? IS NULL"), {Variant::Null()}).ToInt(), 2);
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM T WHERE ? IS NULL"), {Variant(1)}).ToInt(), 0);
    for (int run = 0; run < 2; ++run) {
        try {
            First(difference, {Variant(1)});
            ADD_FAILURE() << "a missing value was not refused";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The statement has 2 parameters and 1 values"));
        }
    }
}

// SQLite declares no type for an expression column, nor for a column of a
// compound subquery whose arms disagree: such a column the rewriter types as
// a number is read as that number, whatever the first row holds (a whole
// amount is an integer in SQLite's storage, a NULL has no type). Texts and
// whole numbers keep the backend's typing.
TEST_F(GatewayQueryTest, UntypedNumberColumnsTakeTheRewritersType)
{
    conn->Execute(QStringLiteral("CREATE TABLE L (ID INTEGER, Amount NUMERIC(19,6), Name NVARCHAR(10))"));
    conn->Execute(QStringLiteral("INSERT INTO L VALUES (1, 200, 'a'), (2, 0.57, 'b')"));
    query.SetCommandText(QStringLiteral(
        "SELECT * FROM (SELECT ID, Amount, Name, CAST(NULL AS numeric(19,6)) AS Balance, ID + 1 AS Next FROM L "
        "UNION ALL SELECT ID + 10, CAST(Amount * 2 AS numeric(19,6)), Name, NULL, ID + 11 FROM L) X ORDER BY ID"));
    query.Open();
    const QList<ResultColumn>& columns = query.Columns();
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[1].type, FieldType::FMTBcd);
    EXPECT_EQ(columns[1].precision, 19);
    EXPECT_EQ(columns[1].scale, 6);
    EXPECT_EQ(columns[3].type, FieldType::FMTBcd);
    EXPECT_EQ(columns[2].type, FieldType::WideString);   // a stored text in both arms
    EXPECT_EQ(columns[4].type, FieldType::Unknown);      // a whole number: the backend's
}

namespace {

class GatewayTypes : public platform::sql::testing::BackendTest {};

} // namespace

// A statement rendered for the types of a chunk's values serves chunks of
// the same types whose NULLs lie in other places: each row is stored as its
// own one-row statement stores it (a float rounded to its decimal column, an
// exact amount, a text, a date) and each NULL as NULL.
TEST_P(GatewayTypes, AStatementMadeForTypesStoresNullsInAnyOfTheirPlaces)
{
    for (const char* table : {"L", "R"})
        conn->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, Debit NUMERIC(19,2) NULL, Credit "
                                     "NUMERIC(19,2) NULL, Memo VARCHAR(10) NULL, Day %2 NULL)")
                          .arg(QLatin1StringView(table), Type("DATETIME", "timestamp")));
    SqlRewriter rewriter{Kind(), &conn->Types()};
    GatewayQuery query{*conn, rewriter};
    const QList<VariantType> row = {VariantType::Integer, VariantType::Double, VariantType::Currency,
                                    VariantType::String, VariantType::DateTime};
    const QList<VariantType> types = row + row;
    const GatewayQuery::Prepared p = query.RenderPositional(
        QStringLiteral("INSERT INTO L (ID, Debit, Credit, Memo, Day) VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
        std::span<const VariantType>(types.constData(), size_t(types.size())), false);
    EXPECT_TRUE(p.values.isEmpty());
    ASSERT_EQ(p.order.size(), types.size());
    const Variant none = Variant::Null();
    const Variant day(DateTime::FromDate(QDate(2026, 3, 5)));
    const Variant amount(Currency::FromUnits(25050));   // 2.505
    const QList<QList<Variant>> chunks = {
        {Variant(1), Variant(1.125), none, Variant(QStringLiteral("借")), none,
         Variant(2), none, amount, none, day},
        {Variant(3), none, amount, none, day,
         Variant(4), Variant(0.004999), none, Variant(QStringLiteral("贷")), none},
    };
    Statement st = conn->Prepare(p.sql);
    for (const QList<Variant>& values : chunks) {
        st.Reset();
        for (qsizetype k = 0; k < p.order.size(); ++k)
            st.Bind(int(k + 1), values[p.order[k]]);
        EXPECT_EQ(st.Execute(), 2);
        for (qsizetype r = 0; r < 2; ++r)
            query.ExecuteStatement(QStringLiteral("INSERT INTO R (ID, Debit, Credit, Memo, Day) VALUES (?, ?, ?, ?, ?)"),
                                   values.mid(r * 5, 5));
    }
    const auto rows = [&](const char* table) {
        Statement read = conn->Query(QStringLiteral("SELECT ID, Debit, Credit, Memo, Day FROM %1 ORDER BY ID")
                                         .arg(QLatin1StringView(table)));
        QStringList out;
        while (read.Next()) {
            QStringList cells;
            for (int i = 0; i < 5; ++i)
                cells << (read.Value(i).IsEmpty() ? QStringLiteral("-") : read.Value(i).ToString());
            out << cells.join(u'|');
        }
        return out;
    };
    const QStringList stored = rows("L");
    EXPECT_EQ(stored.size(), 4);
    EXPECT_EQ(stored, rows("R"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM L WHERE Debit IS NULL AND Credit = 2.51")).ToInt(), 2);
}

TALLY_BACKEND_TEST_SUITE(GatewayTypes);

// A double or an amount written alone in an INSERT's VALUES row goes to
// SQLite as a bare parameter, rounded to its decimal column's scale where
// the connection binds it: stored as the SQL round() of that scale stores
// it (a third, halves both ways, a value whose 15-digit decimal is a half
// while its double lies below it, a large amount), in one-row and
// multi-row INSERTs alike. Into a temporary table and through INSERT ...
// SELECT the text keeps its round().
TEST_F(GatewayQueryTest, AmountsWrittenAloneInARowAreRoundedAsRoundDoes)
{
    conn->Execute(QStringLiteral("CREATE TABLE M (ID INTEGER, Amount NUMERIC(19,6), Price NUMERIC(19,2))"));
    SqlBatch(*conn, rewriter).Execute(QStringLiteral("CREATE TABLE #M (ID INTEGER, Amount NUMERIC(19,6), Price NUMERIC(19,2))"));
    const QList<Variant> values = {
        Variant(1.0 / 3.0),         Variant(2.675),           Variant(-2.675),         Variant(1.0000005),
        Variant(-1.0000005),        Variant(0.0000004),       Variant(-0.0000004),     Variant(70329669.4951855),
        Variant(-68535914.5035545), Variant(3855051695.3849573), Variant(123456789012.12345), Variant(Currency::FromUnits(26755)),
        Variant(Currency::FromUnits(-5)),
    };
    const QString one = QStringLiteral("INSERT INTO M (ID, Amount, Price) VALUES (?, ?, ?)");
    const QString two = QStringLiteral("INSERT INTO M (ID, Amount, Price) VALUES (?, ?, ?), (?, ?, ?)");
    EXPECT_FALSE(query.RenderPositional(two, {Variant(1), Variant(0.5), Variant(0.5), Variant(2), Variant(0.5), Variant(0.5)}, false)
                     .sql.contains(QLatin1String("round(")));
    int id = 0;
    for (const Variant& v : values) {
        query.ExecuteStatement(one, {Variant(++id), v, v});
        query.ExecuteStatement(two, {Variant(id + 1000), v, v, Variant(id + 2000), v, v});
        query.ExecuteStatement(QStringLiteral("INSERT INTO #M (ID, Amount, Price) VALUES (?, ?, ?)"), {Variant(id), v, v});
        query.ExecuteStatement(QStringLiteral("INSERT INTO M (ID, Amount, Price) SELECT ?, ?, ?"), {Variant(id + 3000), v, v});
    }
    id = 0;
    for (const Variant& v : values) {
        ++id;
        SCOPED_TRACE(v.ToString().toStdString());
        // round() on a value bound where no column rounds it.
        Statement expected = conn->Query(QStringLiteral("SELECT round(?, 6), round(?, 2)"), {v, v});
        ASSERT_TRUE(expected.Next());
        for (const int at : {id, id + 1000, id + 2000, id + 3000}) {
            Statement stored = conn->Query(QStringLiteral("SELECT Amount, Price FROM M WHERE ID = ?"), {Variant(at)});
            ASSERT_TRUE(stored.Next());
            EXPECT_EQ(stored.Value(0).ToDouble(), expected.Value(0).ToDouble()) << at;
            EXPECT_EQ(stored.Value(1).ToDouble(), expected.Value(1).ToDouble()) << at;
        }
        Statement temp = query.OpenStatement(QStringLiteral("SELECT Amount, Price FROM #M WHERE ID = ?"), {Variant(id)});
        ASSERT_TRUE(temp.Next());
        EXPECT_EQ(temp.Value(0).ToDouble(), expected.Value(0).ToDouble());
        EXPECT_EQ(temp.Value(1).ToDouble(), expected.Value(1).ToDouble());
    }
}
