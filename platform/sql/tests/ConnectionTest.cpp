/*
 * Exercises a Connection and its Statements on the backend each test is run for, mostly against
 * one small account table. The tests follow values from binding through storage to typed results,
 * then transactions with their savepoints, holds, deferred work and observers, then the catalogue,
 * cell reads, rounding and time-outs. Second connections opened from the same database show what
 * has really been committed. Where SQLite and PostgreSQL have to differ, IsPg() picks the
 * expectation; the descriptor test at the end needs no database.
 */
#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/sql/Collation.h"
#include "platform/sql/StatementRuns.h"
#include "platform/sql/TypeCatalogue.h"

#include <map>
#include <stdexcept>

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::BackendTest;

namespace {

// Supplies the account table and small helpers that take the connection as an argument, so a test
// can write through one connection and look through another.
class ConnectionTest : public BackendTest {
protected:
    // Type() is given the SQLite spelling first and the PostgreSQL one second. The expected column
    // types, sizes and scales in the tests below follow from this statement, so changing a column
    // here means changing them too.
    void CreateAccounts(Connection& c)
    {
        c.Execute(QStringLiteral("CREATE TABLE T0102010 (AcctID %1 PRIMARY KEY, AcctCode %2 NOT NULL, AcctName %3, "
                                 "Balance NUMERIC(19,6), Frozen %4, MakeDate %5)")
                      .arg(Type("INTEGER", "integer"), TextTypeSql(Kind(), FieldType::String, 20),
                           TextTypeSql(Kind(), FieldType::WideString, 40), Type("BIT", "boolean"),
                           Type("DATETIME", "timestamp")));
        // Many tests provoke an error by storing a code twice; this index is what refuses the row,
        // with the AcctID still different.
        c.Execute(QStringLiteral("CREATE UNIQUE INDEX IX_AcctCode ON T0102010 (AcctCode)"));
    }

    // Leaves MakeDate out, so it is null. The name is built from the code, and the balance is a
    // Variant so that tests can pass amounts that need rounding.
    void InsertAccount(Connection& c, int id, const QString& code, const Variant& balance = Variant(0.0))
    {
        c.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, Balance, Frozen) VALUES (?, ?, ?, ?, ?)"),
                  {id, code, QStringLiteral("科目") + code, balance, false});
    }

    // The condition is appended as it stands, so it has to bring its own WHERE.
    qint64 Count(Connection& c, const QString& where = QString())
    {
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010 ") + where).ToInt64();
    }
};

TEST_P(ConnectionTest, ColumnsCarryTypesSizesOriginsAndTheStatementsSpelling)
{
    CreateAccounts(*conn);
    // The 250 milliseconds are there to show that fractions of a second survive storing and
    // reading.
    const DateTime made = DateTime::FromParts(QDate(2024, 3, 31), QTime(14, 5, 9, 250));
    // Named parameters are given without their colon and are matched by name.
    conn->Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, Balance, Frozen, MakeDate) "
                                 "VALUES (:id, :code, :name, :balance, :frozen, :made)"),
                  NamedParams{{"id", 7}, {"code", "1001"}, {"name", "库存现金"}, {"balance", 12.5},
                              {"frozen", true}, {"made", made}});

    // The alias Code and the table alias a separate the name a column shows from its origin: the
    // second column must be called Code and still come from AcctCode in T0102010.
    Statement s = conn->Query(QStringLiteral("SELECT a.AcctID, a.AcctCode AS Code, a.AcctName, a.Balance, a.Frozen, "
                                             "a.MakeDate, a.AcctID + 1 AS NextID FROM T0102010 a"));
    ASSERT_TRUE(s.Next());
    ASSERT_EQ(s.ColumnCount(), 7);
    struct Expected {
        const char* name;
        FieldType type;
        int size, precision, scale;
        const char* originColumn;
    };
    // A text column carries its length as size, while NUMERIC(19,6) carries precision 19 and scale
    // 6 and leaves size at 0.
    const Expected expected[] = {
        {"AcctID", FieldType::Integer, 0, 0, 0, "AcctID"},
        {"Code", FieldType::String, 20, 0, 0, "AcctCode"},
        {"AcctName", FieldType::WideString, 40, 0, 0, "AcctName"},
        {"Balance", FieldType::FMTBcd, 0, 19, 6, "Balance"},
        {"Frozen", FieldType::Boolean, 0, 0, 0, "Frozen"},
        {"MakeDate", FieldType::DateTime, 0, 0, 0, "MakeDate"},
    };
    // Covers the six stored columns; the seventh is computed and is checked on its own below.
    for (int i = 0; i < 6; ++i) {
        const ResultColumn& c = s.Column(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c.name, QLatin1StringView(expected[i].name));
        EXPECT_EQ(c.type, expected[i].type) << c.declaredType.toStdString();
        EXPECT_EQ(c.size, expected[i].size);
        EXPECT_EQ(c.precision, expected[i].precision);
        EXPECT_EQ(c.scale, expected[i].scale);
        EXPECT_EQ(c.originTable, QStringLiteral("T0102010"));
        EXPECT_EQ(c.originColumn, QLatin1StringView(expected[i].originColumn));
    }
    EXPECT_EQ(s.Column(6).name, QStringLiteral("NextID"));
    // A computed column has no table behind it, so its origin stays empty while its alias is still
    // kept.
    EXPECT_TRUE(s.Column(6).originTable.isEmpty());

    EXPECT_EQ(s.Value(0).Type(), VariantType::Integer);
    EXPECT_EQ(s.Value(0).ToInt(), 7);
    EXPECT_EQ(s.Value(1).ToString(), QStringLiteral("1001"));
    EXPECT_EQ(s.Value(2).ToString(), QStringLiteral("库存现金"));
    // The column is described as FMTBcd, but its value is delivered as a Double.
    EXPECT_EQ(s.Value(3).Type(), VariantType::Double);
    EXPECT_DOUBLE_EQ(s.Value(3).ToDouble(), 12.5);
    EXPECT_EQ(s.Value(4).Type(), VariantType::Boolean);
    EXPECT_TRUE(s.Value(4).ToBool());
    EXPECT_EQ(s.Value(5).Type(), VariantType::DateTime);
    EXPECT_EQ(s.Value(5).ToDateTime(), made);
    // Columns are found by name without regard to case; the value is 7 + 1.
    EXPECT_EQ(s.Value(QStringView(u"nextid")).ToInt64(), 8);
    EXPECT_FALSE(s.Next());
}

TEST_P(ConnectionTest, SelectStarComesBackInTheSchemasSpelling)
{
    CreateAccounts(*conn);
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    // A second connection knows the spelling only from the catalogue.
    auto other = db->Open();
    // Shares the first connection's catalogue. PostgreSQL folds unquoted names to lower case, so
    // the mixed-case names expected below cannot be read off the query, which is itself written in
    // lower case.
    other->SetCatalogue(conn->Catalogue());
    Statement s = other->Query(QStringLiteral("SELECT * FROM t0102010"));
    ASSERT_TRUE(s.Next());
    QStringList names;
    for (const ResultColumn& c : s.Columns())
        names.append(c.name);
    EXPECT_EQ(names, (QStringList{"AcctID", "AcctCode", "AcctName", "Balance", "Frozen", "MakeDate"}));
    EXPECT_EQ(s.Column(0).originTable, QStringLiteral("T0102010"));
}

TEST_P(ConnectionTest, PositionalAndNamedParameters)
{
    CreateAccounts(*conn);
    // Stores the IDs 1 to 5 with the codes 101 to 105; the counts further down are worked out from
    // these rows.
    for (int i = 1; i <= 5; ++i)
        InsertAccount(*conn, i, QStringLiteral("10%1").arg(i));

    // :low stands in the text three times but is one parameter, so the count is 2 and a single
    // Bind fills each place.
    Statement named = conn->Prepare(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE AcctID >= :low AND AcctID <= :high "
                                                   "AND (AcctID = :low OR AcctID > :low)"));
    EXPECT_EQ(named.ParamCount(), 2);
    // Parameter numbers start at 1, in order of first appearance.
    EXPECT_EQ(named.ParamName(1), QStringLiteral("low"));
    // The name is accepted with its colon here and without it on the next line.
    named.Bind(QStringView(u":low"), 2);
    named.Bind(QStringView(u"high"), 4);
    ASSERT_TRUE(named.Next());
    EXPECT_EQ(named.Value(0).ToInt64(), 3);

    // Run again with new values: the statement is reused.
    named.Bind(QStringView(u"low"), 4);
    // high keeps the 4 bound before the first run, so with low now 4 only one row is left.
    ASSERT_TRUE(named.Next());
    EXPECT_EQ(named.Value(0).ToInt64(), 1);

    Statement positional = conn->Query(QStringLiteral("SELECT AcctCode FROM T0102010 WHERE AcctID = ? OR AcctCode = ? "
                                                      "ORDER BY AcctID"),
                                       {1, QStringLiteral("105")});
    QStringList codes;
    while (positional.Next())
        codes.append(positional.Value(0).ToString());
    EXPECT_EQ(codes, (QStringList{"101", "105"}));

    // A "?" or ":name" inside a quoted text is no parameter.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 'a?b:c' || ?"), {QStringLiteral("!")}).ToString(),
              QStringLiteral("a?b:c!"));

    EXPECT_THROW(named.Bind(QStringView(u"missing"), 1), SqlError);
    // The statement has two parameters, so position 3 lies just outside.
    EXPECT_THROW(named.Bind(3, 1), SqlError);
    EXPECT_THROW(conn->Execute(QStringLiteral("SELECT ?, ?"), {1}), SqlError);

    // Values bound one by one in order (Binder): the same run as BindAll;
    // one too many is refused at once, one too few by Done.
    Statement pair = conn->Prepare(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE AcctID > ? AND AcctCode <> ?"));
    {
        // Rows 2 to 5 pass the ID test and row 3 falls out by its code 103, which leaves the three
        // rows counted below.
        Statement::Binder binder(pair);
        binder.Bind(Variant(1));
        binder.Bind(Variant(QStringLiteral("103")));
        binder.Done();
        EXPECT_THROW(binder.Bind(Variant(2)), SqlError);
    }
    ASSERT_TRUE(pair.Next());
    EXPECT_EQ(pair.Value(0).ToInt64(), 3);
    // Puts the statement back to its start, so that the next binder works on a statement that is
    // on no row.
    pair.Reset();
    Statement::Binder partial(pair);
    partial.Bind(Variant(4));
    EXPECT_THROW(partial.Done(), SqlError);
    // A run of values in one call, also onto a statement left on its row
    // and with a value bound there before; a run past the last parameter
    // is refused before anything of it is bound.
    const QList<Variant> run = {Variant(2), Variant(QStringLiteral("105"))};
    // The second round starts while the statement still stands on the row of the first, so the
    // binder has to cope with that by itself. IDs above 2 without code 105 are 3 and 4.
    for (int round = 0; round < 2; ++round) {
        Statement::Binder binder(pair);
        binder.Bind(run.constData(), run.size());
        binder.Done();
        ASSERT_TRUE(pair.Next());
        EXPECT_EQ(pair.Value(0).ToInt64(), 2);
    }
    // Mixes a single value with a run of length one taken from the middle of the list; the run
    // goes on at the next free parameter. Only row 4 is above 3 and not code 105.
    Statement::Binder split(pair);
    split.Bind(Variant(3));
    split.Bind(run.constData() + 1, 1);
    split.Done();
    ASSERT_TRUE(pair.Next());
    EXPECT_EQ(pair.Value(0).ToInt64(), 1);
    // One value is bound already and two more would make three for two parameters. The count
    // staying at 1 proves that the run was refused whole, without its first value being taken.
    Statement::Binder over(pair);
    over.Bind(Variant(0));
    EXPECT_THROW(over.Bind(run.constData(), run.size()), SqlError);
    EXPECT_EQ(over.Bound(), 1);
    // A run of values each where a pointer points (values gathered from
    // rows), in one call: the second round changes the text alone, the
    // integer being the one bound before; a run past the last parameter
    // is refused before anything of it is bound.
    const Variant two(2), code105(QStringLiteral("105")), code101(QStringLiteral("101"));
    // With IDs above 2 there are rows 3, 4 and 5: excluding 105 leaves two, excluding 101 leaves
    // all three. If the changed text were not bound in the second round, the count would stay at
    // 2.
    for (const auto& [text, count] : {std::pair{&code105, 2}, std::pair{&code101, 3}}) {
        const Variant* const at[] = {&two, text};
        Statement::Binder binder(pair);
        binder.Bind(at, 2);
        binder.Done();
        ASSERT_TRUE(pair.Next());
        EXPECT_EQ(pair.Value(0).ToInt64(), count);
        pair.Reset();
    }
    // The same refusal as for a run of values, through the overload that takes pointers.
    Statement::Binder pointersOver(pair);
    pointersOver.Bind(Variant(0));
    const Variant* const both[] = {&two, &code105};
    EXPECT_THROW(pointersOver.Bind(both, 2), SqlError);
    EXPECT_EQ(pointersOver.Bound(), 1);
}

// Texts bound to one statement again and again, each longer or shorter than
// the one before, are stored as their UTF-8 (a surrogate without its pair as
// '?'), also after the statement was put back and taken up again; a text
// bound to a parameter the statement does not have fails as a number does.
TEST_P(ConnectionTest, TextsBoundAgainAndAgainAreStoredAsTheirUtf8)
{
    // The stored rows are compared with the UTF-8 round trip of each name, so the expectation
    // follows Qt's own conversion.
    CreateAccounts(*conn);
    // The two halves of one surrogate pair, so that the list below can hold each alone and both
    // together.
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDCB0));
    const QList<QString> names = {QStringLiteral("A1"),
                                  QStringLiteral("会计科目名称").repeated(5),   // past the first room
                                  QString(),
                                  QStringLiteral("短"),
                                  QStringLiteral("x") + high + QStringLiteral("y"),   // a lone high surrogate
                                  QStringLiteral("z") + low,                          // a lone low one at the end
                                  QStringLiteral("钱") + high + low + QStringLiteral("袋"),   // a pair: U+1F4B0
                                  QStringLiteral("plain ascii, thirty-odd characters")};
    const QString insert = QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, MakeDate) VALUES (?, ?, ?, ?)");
    const DateTime day = DateTime::FromParts(QDate(2024, 2, 29), QTime(8, 30));
    // Four names go through one prepared statement that is bound again and again; the other four
    // go through separate Execute calls with the same SQL.
    const int half = int(names.size()) / 2;
    {
        Statement st = conn->Prepare(insert);
        for (int i = 0; i < half; ++i) {
            st.Bind(1, i + 1);
            st.Bind(2, QStringLiteral("C%1").arg(i + 1));
            // The lengths go up and down from row to row, so a byte left over from a longer text
            // before it would show in the stored name.
            st.Bind(3, names[i]);
            st.Bind(4, day.AddDays(i));
            EXPECT_EQ(st.Execute(), 1);
        }
        // Position 5 of a statement with four parameters.
        EXPECT_THROW(st.Bind(5, QStringLiteral("x")), SqlError);
    }
    for (int i = half; i < names.size(); ++i)
        conn->Execute(insert, {i + 1, QStringLiteral("C%1").arg(i + 1), names[i], day.AddDays(i)});

    // The appended bar is added by the database, so it shows where the stored text ends.
    Statement read = conn->Query(QStringLiteral("SELECT AcctCode, AcctName, AcctName || '|', MakeDate FROM T0102010 "
                                                "ORDER BY AcctID"));
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(read.Next());
        // A lone surrogate turns into '?' in this round trip while the proper pair comes back
        // unchanged.
        const QString stored = QString::fromUtf8(names[i].toUtf8());
        EXPECT_EQ(read.Value(0).ToString(), QStringLiteral("C%1").arg(i + 1));
        EXPECT_EQ(read.Value(1).ToString(), stored);
        // For the null QString this expects just the bar: it must be stored as an empty text,
        // since a SQL NULL joined with '|' would give NULL.
        EXPECT_EQ(read.Value(2).ToString(), stored + u'|');
        EXPECT_EQ(read.Value(3).ToDateTime(), day.AddDays(i));
    }
    EXPECT_FALSE(read.Next());
}

TEST_P(ConnectionTest, NestedTransactionsCommitOnlyAtTheOutermostLevel)
{
    CreateAccounts(*conn);
    // A second connection sees only what is committed, which the writing connection's own count
    // could not show.
    auto reader = db->Open();

    conn->BeginTrans();
    conn->BeginTrans();
    EXPECT_EQ(conn->TransDepth(), 2);
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    conn->CommitTrans();
    EXPECT_EQ(conn->TransDepth(), 1);
    EXPECT_EQ(Count(*reader), 0) << "an inner commit must not commit";
    conn->CommitTrans();
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(Count(*reader), 1);

    // The depth is back at 0, so a further commit has nothing to close and is an error, unlike a
    // further rollback.
    EXPECT_THROW(conn->CommitTrans(), SqlError);
}

TEST_P(ConnectionTest, RollbackUndoesEverythingAndResetsTheDepth)
{
    CreateAccounts(*conn);
    conn->BeginTrans();
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    // Rolls back from depth 2 below. Unlike a commit, which closes one level, a rollback ends
    // every level at once and takes the outer insert with it.
    conn->BeginTrans();
    InsertAccount(*conn, 2, QStringLiteral("1002"));
    conn->RollbackTrans();
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(Count(*conn), 0);
    conn->RollbackTrans();   // nothing left to undo
    InsertAccount(*conn, 3, QStringLiteral("1003"));
    EXPECT_EQ(Count(*conn), 1) << "after the rollback statements run outside a transaction";
}

TEST_P(ConnectionTest, AFailingStatementInsideATransactionLeavesTheRestIntact)
{
    CreateAccounts(*conn);
    // PostgreSQL by itself refuses further statements in a transaction after an error. The insert
    // of row 3 shows that the connection confines a failure to its own statement.
    conn->BeginTrans();
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    EXPECT_THROW(InsertAccount(*conn, 2, QStringLiteral("1001")), SqlError);   // duplicate code
    EXPECT_FALSE(conn->LastError().isEmpty());
    EXPECT_EQ(conn->TransDepth(), 1);
    InsertAccount(*conn, 3, QStringLiteral("1003"));
    conn->CommitTrans();
    // Rows 1 and 3 are committed; the refused row 2 leaves no trace.
    EXPECT_EQ(Count(*conn), 2);
}

// Runs of one statement with many lists of values (StatementRuns): the rows
// each run affected, and a failing run reported with the text it has alone,
// the runs before it kept and the rest not run; more runs than one pipeline
// takes on PostgreSQL, inside and outside a transaction.
// A list of values bound to one parameter is an array on PostgreSQL: every
// value comes back as it went, texts with the characters an array literal
// quotes, nulls, and each type a parameter takes; SQLite refuses it.
TEST_P(ConnectionTest, ValuesBoundAsOneArray)
{
    // unnest lays the eight arrays side by side, one element of each per row, and the ordinality n
    // keeps their order. The SELECT list puts n before f and y, so n is value 6, f value 7 and y
    // value 8.
    const QString sql = QStringLiteral(
        "SELECT t, i, b, d, c, w, n, f, y FROM unnest(CAST(? AS text[]), CAST(? AS integer[]), CAST(? AS bigint[]), "
        "CAST(? AS double precision[]), CAST(? AS numeric[]), CAST(? AS timestamp[]), CAST(? AS boolean[]), "
        "CAST(? AS bytea[])) WITH ORDINALITY AS v(t, i, b, d, c, w, f, y, n) ORDER BY n");
    // Contains the characters that an array literal uses for itself, the word NULL as a plain
    // text, and an empty text that must stay different from a null.
    const QStringList texts{QStringLiteral("a\"b"), QStringLiteral("c\\d"), QStringLiteral("{x,y}"),
                            QStringLiteral("NULL"), QStringLiteral(" 空格 "), QString(), QStringLiteral("'; --"),
                            QStringLiteral(""), QStringLiteral("é\"\\}"), QStringLiteral("日记账😀é\\\"ß")};
    VariantArray t, i, b, d, c, w, f, y;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        // Index 5 is sent as a real null, so a null and the text "NULL" at index 3 travel in the
        // same array.
        t.append(k == 5 ? Variant::Null() : Variant(texts[k]));
        i.append(k == 1 ? Variant::Null() : Variant(int(k) - 3));
        // Runs from 2 to the power 40 upwards, out of reach of a 32-bit integer.
        b.append(Variant(qint64(1) << (40 + k)));
        d.append(Variant(0.1 + 0.2 * double(k)));
        c.append(Variant(Currency::FromUnits(-123456 * k)));
        // The dates start on the last day of a year, so the second element already falls in the
        // next one.
        w.append(Variant(DateTime::FromParts(QDate(2026, 12, 31).addDays(k), QTime(23, 59, 58, 125))));
        f.append(Variant(k % 2 == 0));
        // Appends k bytes of the value k to five characters that have a meaning in array literals;
        // the first element therefore has nothing appended, and later ones carry control bytes.
        y.append(k == 2 ? Variant::Null() : Variant(QByteArray("\"\\{,}") + QByteArray(int(k), char(k))));
    }
    const QList<Variant> values{Variant(t), Variant(i), Variant(b), Variant(d),
                                Variant(c), Variant(w), Variant(f), Variant(y)};
    if (!IsPg()) {
        // Query and Next stand in one expression, so the refusal counts whether it comes while
        // binding or while running.
        EXPECT_THROW(conn->Query(sql, values).Next(), SqlError);
        return;
    }
    Statement st = conn->Query(sql, values);
    qsizetype rows = 0;
    while (st.Next()) {
        SCOPED_TRACE(rows);
        // The ordinality counts from 1 and rows from 0.
        EXPECT_EQ(st.Value(6).ToInt64(), rows + 1);
        // Nullness is compared first; only elements that are not null have their values compared.
        EXPECT_EQ(st.IsNull(0), t[rows].IsNull());
        if (!t[rows].IsNull()) {
            EXPECT_EQ(st.Value(0).ToString(), texts[rows]);
        }
        EXPECT_EQ(st.IsNull(1), i[rows].IsNull());
        if (!i[rows].IsNull()) {
            EXPECT_EQ(st.Value(1).ToInt(), i[rows].ToInt());
        }
        EXPECT_EQ(st.Value(2).ToInt64(), b[rows].ToInt64());
        // Compared without tolerance: the double has to come back exactly as it was sent.
        EXPECT_EQ(st.Value(3).ToDouble(), d[rows].ToDouble());
        EXPECT_EQ(st.Value(4).ToCurrency(), c[rows].ToCurrency());
        EXPECT_EQ(st.Value(5).ToDateTime(), w[rows].ToDateTime());
        EXPECT_EQ(st.Value(7).ToBool(), f[rows].ToBool());
        EXPECT_EQ(st.IsNull(8), y[rows].IsNull());
        if (!y[rows].IsNull()) {
            EXPECT_EQ(st.Value(8).ToBytes(), y[rows].ToBytes());
        }
        ++rows;
    }
    // Makes sure the loop really saw ten rows; with an empty result the checks inside it would
    // pass unseen.
    EXPECT_EQ(rows, texts.size());
    // An array in an array is refused.
    EXPECT_THROW(conn->Query(QStringLiteral("SELECT CAST(? AS text[])"), {Variant(VariantArray{Variant(t)})}).Next(),
                 SqlError);
}

TEST_P(ConnectionTest, RunsOfOneStatementTogetherFailAtTheirOwnRow)
{
    CreateAccounts(*conn);
    const QString insert =
        QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, Balance, Frozen) VALUES (?, ?, ?, ?, ?)");
    // In a transaction the failing row must not take the earlier ones with it, and without one
    // each earlier row must already be stored.
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        conn->Execute(QStringLiteral("DELETE FROM T0102010"));
        QList<QList<Variant>> rows;
        // Row 400 gets code 1000 + 7 = 1007, which row 7 already has. Its ID is new, so the
        // failure comes from the code index, deep inside the list.
        for (int i = 1; i <= 600; ++i)
            rows.append({i, QString::number(1000 + (i == 400 ? 7 : i)), QStringLiteral("科目"), Variant(1.5), false});
        if (inTransaction)
            conn->BeginTrans();
        StatementRuns runs(*conn, insert);
        QString message;
        // Catches the error to keep its text; an empty message afterwards means that nothing was
        // thrown.
        try {
            runs.ExecuteEach(rows);
        } catch (const SqlError& e) {
            message = e.Message();
        }
        ASSERT_FALSE(message.isEmpty());
        // The 399 rows before the failing one are kept even though the call as a whole threw.
        EXPECT_EQ(Count(*conn), 399);
        // The same row alone fails with the same text.
        try {
            conn->Execute(insert, rows[399]);
            ADD_FAILURE() << "the duplicate code was stored";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        // The statement runs on; the rows after the failing one did not.
        const QList<qint64> rest = runs.ExecuteEach(rows.mid(400));
        // Rows 401 to 600 are 200 runs of one row each. Together with the 399 from before they
        // make 599, as row 400 was never stored.
        EXPECT_EQ(rest, QList<qint64>(200, 1));
        if (inTransaction)
            conn->CommitTrans();
        EXPECT_EQ(Count(*conn), 599);

        // Deletes: each run's own count, those that find nothing 0.
        if (inTransaction)
            conn->BeginTrans();
        // Each run names two IDs, so one run can affect two rows, one or none and the counts are
        // worth comparing.
        StatementRuns deletes(*conn, QStringLiteral("DELETE FROM T0102010 WHERE AcctID = ? OR AcctID = ?"));
        QList<QList<Variant>> keys;
        QList<qint64> expected;
        for (int i = 1; i <= 600; i += 2) {
            keys.append({i, i + 1});
            // Row 400 is missing, so the pair 399 and 400 deletes only one row.
            expected.append(i == 399 ? 1 : 2);
        }
        // Repeats the first pair, whose rows are gone by then; this run has to report 0 and not
        // the count of the run before it.
        keys.append({1, 2});
        expected.append(0);
        EXPECT_EQ(deletes.ExecuteEach(keys), expected);
        // The statement behind the runs reports the count of the last run alone.
        EXPECT_EQ(deletes.Get().RowsAffected(), 0);
        if (inTransaction)
            conn->CommitTrans();
        EXPECT_EQ(Count(*conn), 0);
    }
}

TEST_P(ConnectionTest, ExplicitSavepoints)
{
    CreateAccounts(*conn);
    conn->BeginTrans();
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    conn->Savepoint(QStringLiteral("before_second"));
    InsertAccount(*conn, 2, QStringLiteral("1002"));
    conn->RollbackToSavepoint(QStringLiteral("before_second"));
    // Rolling back to a savepoint leaves it open, so it can still be released.
    conn->ReleaseSavepoint(QStringLiteral("before_second"));
    conn->CommitTrans();
    EXPECT_EQ(Count(*conn), 1);

    // Savepoints taken and released with and without statements in them,
    // nested, released just before the commit (on PostgreSQL they travel
    // with the next command).
    conn->BeginTrans();
    // Rows 3 and 4 both go with the rollback to sp_outer, although sp_inner was already released:
    // releasing only merges work into the savepoint around it. Rows 1 and 5 remain, hence the sum
    // of 6.
    conn->Savepoint(QStringLiteral("sp_outer"));
    InsertAccount(*conn, 3, QStringLiteral("1003"));
    conn->Savepoint(QStringLiteral("sp_empty"));
    conn->ReleaseSavepoint(QStringLiteral("sp_empty"));
    conn->Savepoint(QStringLiteral("sp_inner"));
    InsertAccount(*conn, 4, QStringLiteral("1004"));
    conn->ReleaseSavepoint(QStringLiteral("sp_inner"));
    conn->RollbackToSavepoint(QStringLiteral("sp_outer"));
    conn->ReleaseSavepoint(QStringLiteral("sp_outer"));
    conn->Savepoint(QStringLiteral("sp_last"));
    InsertAccount(*conn, 5, QStringLiteral("1005"));
    conn->ReleaseSavepoint(QStringLiteral("sp_last"));
    conn->CommitTrans();
    EXPECT_EQ(Count(*conn), 2);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT SUM(AcctID) FROM T0102010")).ToInt(), 6);
    conn->BeginTrans();
    conn->Savepoint(QStringLiteral("sp_gone"));
    InsertAccount(*conn, 6, QStringLiteral("1006"));
    conn->ReleaseSavepoint(QStringLiteral("sp_gone"));
    // Released twice: it fails at once (SQLite) or with the commit, which
    // then commits nothing (PostgreSQL sends the release with the commit).
    try {
        // The line after this one is reached only if the release did not throw, which is allowed
        // on PostgreSQL alone; the catch branch holds the opposite expectation.
        conn->ReleaseSavepoint(QStringLiteral("sp_gone"));
        EXPECT_TRUE(IsPg());
        EXPECT_THROW(conn->CommitTrans(), SqlError) << "the release failed: no commit";
    } catch (const SqlError&) {
        EXPECT_FALSE(IsPg());
        // On SQLite the transaction is still open after the failed release and has to be ended by
        // hand, while on PostgreSQL the failed commit has ended it.
        conn->RollbackTrans();
    }
    EXPECT_EQ(conn->TransDepth(), 0);
    // Row 6 is gone on both paths.
    EXPECT_EQ(Count(*conn), 2);

    EXPECT_THROW(conn->Savepoint(QStringLiteral("x")), SqlError) << "outside a transaction";
    conn->BeginTrans();
    // The name becomes part of a SQL command, where it cannot be bound as a parameter, so a name
    // holding more than an identifier has to be refused. The table still existing at the end shows
    // that nothing of it ran.
    EXPECT_THROW(conn->Savepoint(QStringLiteral("x; DROP TABLE T0102010")), SqlError);
    conn->RollbackTrans();
    EXPECT_TRUE(conn->TableExists(QStringLiteral("T0102010")));
}

// A transaction's holds: a savepoint rolled back forgets what was noted in
// it and in the savepoints inside it, a released one passes its holds out;
// the transaction's end forgets them all, and nothing is noted outside one.
TEST_P(ConnectionTest, HoldsFollowSavepointsAndEndWithTheTransaction)
{
    // Gives the next value of the hold under a key, or -1 where none is noted; the test itself
    // uses only values of 1 and above.
    const auto held = [&](const char* key) {
        const TransactionHold* hold = conn->FindHold(QString::fromLatin1(key));
        return hold ? hold->next : qint64(-1);
    };
    // The first of the three numbers is next, the only one this test looks at.
    conn->NoteHold(QStringLiteral("a"), {1, 0, 0});
    EXPECT_EQ(held("a"), -1) << "outside a transaction";

    conn->BeginTrans();
    conn->NoteHold(QStringLiteral("a"), {1, 0, 0});
    conn->Savepoint(QStringLiteral("sp1"));
    conn->NoteHold(QStringLiteral("b"), {2, 0, 0});
    conn->NoteHold(QStringLiteral("a"), {10, 0, 0});   // the inner one answers
    conn->Savepoint(QStringLiteral("sp2"));
    conn->NoteHold(QStringLiteral("c"), {3, 0, 0});
    EXPECT_EQ(held("a"), 10);
    // Drops b, the inner a and c in one step, so the lookup of a falls back from 10 to the 1 noted
    // before sp1.
    conn->RollbackToSavepoint(QStringLiteral("sp1"));   // sp2 goes with it
    EXPECT_EQ(held("a"), 1);
    EXPECT_EQ(held("b"), -1);
    EXPECT_EQ(held("c"), -1);
    // sp1 is still open after its roll-back: what is noted in it now is
    // kept when it is released.
    conn->NoteHold(QStringLiteral("b"), {4, 0, 0});
    conn->Savepoint(QStringLiteral("sp3"));
    conn->NoteHold(QStringLiteral("c"), {5, 0, 0});
    // Moves b and c out into the transaction itself; a later rollback to a new savepoint no longer
    // reaches them, as c shows below.
    conn->ReleaseSavepoint(QStringLiteral("sp1"));   // sp3 goes with it
    EXPECT_EQ(held("b"), 4);
    EXPECT_EQ(held("c"), 5);
    // A savepoint of the name of one released before is a new one.
    conn->Savepoint(QStringLiteral("sp1"));
    conn->NoteHold(QStringLiteral("d"), {6, 0, 0});
    conn->RollbackToSavepoint(QStringLiteral("sp1"));
    EXPECT_EQ(held("d"), -1);
    EXPECT_EQ(held("c"), 5);
    conn->ReleaseSavepoint(QStringLiteral("sp1"));
    // FindHold hands out a pointer to the noted hold itself, so the change is seen by the next
    // lookup without another NoteHold.
    conn->FindHold(QStringLiteral("a"))->next = 7;   // the holder counts on in place
    EXPECT_EQ(held("a"), 7);
    conn->CommitTrans();
    EXPECT_EQ(held("a"), -1);

    // Nested transactions share the outer one's holds; a roll-back from
    // anywhere forgets them, and so does a failed commit.
    conn->BeginTrans();
    // The hold is noted at depth 2 and still found after the inner commit, because that commit
    // only lowers the depth.
    conn->BeginTrans();
    conn->NoteHold(QStringLiteral("a"), {1, 0, 0});
    conn->CommitTrans();
    EXPECT_EQ(held("a"), 1);
    conn->RollbackTrans();
    EXPECT_EQ(held("a"), -1);
    conn->BeginTrans();
    conn->NoteHold(QStringLiteral("a"), {1, 0, 0});
    conn->Savepoint(QStringLiteral("sp"));
    conn->ReleaseSavepoint(QStringLiteral("sp"));
    // The two backends report the second release at different moments, and each path has to end
    // with depth 0 and no holds.
    try {
        conn->ReleaseSavepoint(QStringLiteral("sp"));   // fails now or with the commit
        EXPECT_THROW(conn->CommitTrans(), SqlError);
    } catch (const SqlError&) {
        conn->RollbackTrans();
    }
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(held("a"), -1);
}

// Work given for the commit runs just before the outermost one, once per
// key; a failing one fails the commit whole; a roll-back forgets it.
TEST_P(ConnectionTest, WorkBeforeTheCommit)
{
    // The deferred inserts run inside the transaction, so their rows can be counted and their
    // failures can undo the whole.
    CreateAccounts(*conn);
    conn->BeginTrans();
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    conn->BeforeCommit(QStringLiteral("k"), [&] { InsertAccount(*conn, 2, QStringLiteral("1002")); });
    // Uses the key k a second time. The count of 2 after the commit means that only one of the two
    // pieces of work ran.
    conn->BeforeCommit(QStringLiteral("k"), [&] { InsertAccount(*conn, 3, QStringLiteral("1003")); });
    conn->BeginTrans();
    conn->CommitTrans();   // not the outermost
    EXPECT_EQ(Count(*conn), 1);
    conn->CommitTrans();
    EXPECT_EQ(Count(*conn), 2);

    conn->BeginTrans();
    InsertAccount(*conn, 4, QStringLiteral("1004"));
    // Reuses the code of row 1, so the work fails when the commit runs it and not when it is
    // registered.
    conn->BeforeCommit(QStringLiteral("bad"), [&] { InsertAccount(*conn, 5, QStringLiteral("1001")); });
    EXPECT_THROW(conn->CommitTrans(), SqlError) << "a duplicate code";
    EXPECT_EQ(conn->TransDepth(), 0);
    // Row 4 had gone in without an error but is undone along with the failed commit.
    EXPECT_EQ(Count(*conn), 2);

    conn->BeginTrans();
    conn->BeforeCommit(QStringLiteral("k"), [&] { InsertAccount(*conn, 6, QStringLiteral("1006")); });
    conn->RollbackTrans();
    // Commits an empty transaction, which would store row 6 if the work had outlived the rollback.
    conn->BeginTrans();
    conn->CommitTrans();
    EXPECT_EQ(Count(*conn), 2);
}

// RunInTransaction: its own transaction when none is open (committed, or
// rolled back on a throw from the work or the commit, the error rethrown);
// inside the caller's one it neither commits nor rolls back, also when the
// work throws, and does not refuse a read transaction.
TEST_P(ConnectionTest, WorkRunsInTheCallersTransactionOrInOneOfItsOwn)
{
    // The reader connection tells committed rows apart from those the working connection merely
    // sees itself.
    CreateAccounts(*conn);
    auto reader = db->Open();

    // Starts at -1, a depth no transaction has, so that a piece of work that was not run is
    // noticed.
    int depth = -1;
    conn->RunInTransaction([&] {
        depth = conn->TransDepth();
        InsertAccount(*conn, 1, QStringLiteral("1001"));
        EXPECT_EQ(Count(*reader), 0) << "its own transaction is not committed before the work ends";
    });
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(Count(*reader), 1);

    // The work throws its own kind of error after an insert; the caller must get that same type
    // and not an SqlError in its place.
    EXPECT_THROW(conn->RunInTransaction([&] {
        InsertAccount(*conn, 2, QStringLiteral("1002"));
        throw DataError(QStringLiteral("停止"));
    }),
                 DataError);
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(Count(*conn), 1) << "its own transaction is rolled back on a throw";
    // The work itself returns normally here, and the deferred insert then fails in the commit. Row
    // 2 must be undone just as if the work had thrown.
    EXPECT_THROW(conn->RunInTransaction([&] {
        InsertAccount(*conn, 2, QStringLiteral("1002"));
        conn->BeforeCommit(QStringLiteral("bad"), [&] { InsertAccount(*conn, 3, QStringLiteral("1001")); });
    }),
                 SqlError)
        << "a commit that fails fails the work";
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(Count(*conn), 1);

    // Inside the caller's: the caller's depth, the caller's commit.
    conn->BeginTrans();
    InsertAccount(*conn, 4, QStringLiteral("1004"));
    conn->RunInTransaction([&] {
        depth = conn->TransDepth();
        InsertAccount(*conn, 5, QStringLiteral("1005"));
    });
    // The depth stays 1: the work joins the open transaction without adding a level.
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(conn->TransDepth(), 1);
    EXPECT_EQ(Count(*reader), 1) << "the caller's transaction is not committed by the work";
    // Row 6 stays in the open transaction although the work threw, so the count is 4 (rows 1, 4, 5
    // and 6). Whether to keep it is up to the caller, who rolls it back here.
    EXPECT_THROW(conn->RunInTransaction([&] {
        InsertAccount(*conn, 6, QStringLiteral("1006"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(conn->TransDepth(), 1) << "a throw leaves the caller's transaction open";
    EXPECT_EQ(Count(*conn), 4) << "and rolls back nothing of it";
    conn->RollbackTrans();
    EXPECT_EQ(Count(*conn), 1);

    conn->BeginTrans();
    conn->RunInTransaction([&] { InsertAccount(*conn, 7, QStringLiteral("1007")); });
    conn->CommitTrans();
    // Rows 1 and 7, seen from the other connection after the caller's own commit.
    EXPECT_EQ(Count(*reader), 2);

    // BeginTrans is refused inside a read transaction, so this shows that the work joins the open
    // one instead of beginning another.
    conn->BeginReadTrans();
    conn->RunInTransaction([&] { depth = conn->TransDepth(); });
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(conn->InReadTransaction());
    conn->CommitTrans();
}

TEST_P(ConnectionTest, TemporaryTablesBelongToTheirConnection)
{
    auto other = db->Open();
    // A name starting with # has to be quoted, and quoted names are case-sensitive on PostgreSQL,
    // so it is written in lower case there. SQLite ignores case even in quotes, which the insert
    // below uses with a third spelling.
    const QString tmp = IsPg() ? QStringLiteral("CREATE TEMP TABLE \"#tsalcollect\" (PartID integer, Qty numeric(19,6))")
                               : QStringLiteral("CREATE TEMP TABLE \"#TSalCollect\" (PartID INTEGER, Qty NUMERIC(19,6))");
    conn->Execute(tmp);
    conn->Execute(IsPg() ? QStringLiteral("INSERT INTO \"#tsalcollect\" VALUES (1, 2.5)")
                         : QStringLiteral("INSERT INTO \"#TSALCollect\" VALUES (1, 2.5)"));

    EXPECT_TRUE(conn->TableExists(QStringLiteral("#TSALCOLLECT")));
    EXPECT_EQ(conn->TemporaryTables().size(), 1);
    EXPECT_FALSE(other->TableExists(QStringLiteral("#TSalCollect")));
    // The name does not resolve on the other connection until that connection makes a table of its
    // own.
    EXPECT_THROW(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM \"#tsalcollect\"")), SqlError);

    // The same name on the other connection is another table.
    other->Execute(tmp);
    EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM \"#tsalcollect\"")).ToInt64(), 0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM \"#tsalcollect\"")).ToInt64(), 1);

    // The connection's types know the temporary table, in any case.
    const auto qty = conn->Types().Column(u"#TSALCOLLECT", u"QTY");
    ASSERT_TRUE(qty.has_value());
    EXPECT_EQ(qty->type, FieldType::FMTBcd);
    EXPECT_EQ(qty->scale, 6);
    EXPECT_EQ(qty->column, QStringLiteral("Qty"));

    // The types have to forget the table as soon as it is dropped, or a later table of the same
    // name would be read with the old columns.
    conn->Execute(QStringLiteral("DROP TABLE \"#tsalcollect\""));
    EXPECT_FALSE(conn->Types().TableName(u"#TSalCollect").has_value());
}

TEST_P(ConnectionTest, RolledBackTableChangesLeaveTheCatalogueAsTheDatabaseIs)
{
    CreateAccounts(*conn);
    // Makes sure that the table is known before the transaction, so that its return after the
    // rollback means something.
    EXPECT_TRUE(conn->Types().TableName(u"T0102010").has_value());
    conn->BeginTrans();
    // Inside the transaction the catalogue follows each change at once; the rollback must then
    // undo both directions, bringing back the dropped table and forgetting the created one.
    conn->Execute(QStringLiteral("DROP TABLE T0102010"));
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tgone\" (ID integer)"));
    EXPECT_FALSE(conn->Types().TableName(u"T0102010").has_value());
    EXPECT_TRUE(conn->Types().TableName(u"#TGone").has_value());
    conn->RollbackTrans();
    EXPECT_EQ(conn->Types().TableName(u"t0102010"), QStringLiteral("T0102010"));
    // The columns come back with their spelling, not just the table name.
    EXPECT_EQ(conn->Types().Column(u"T0102010", u"acctcode")->column, QStringLiteral("AcctCode"));
    EXPECT_FALSE(conn->Types().TableName(u"#TGone").has_value());
}

TEST_P(ConnectionTest, AReadTransactionSeesOneStateAndTakesNoWriteLock)
{
    CreateAccounts(*conn);
    InsertAccount(*conn, 1, QStringLiteral("1001"), Variant(10.0));
    auto writer = db->Open();
    // Keeps the wait short, so that if the reader did hold a lock the writer would fail quickly
    // instead of hanging the test.
    writer->SetBusyTimeout(100);

    conn->BeginReadTrans();
    EXPECT_TRUE(conn->InReadTransaction());
    // This read has to come before the writer starts, because the first statement fixes the state
    // that the later ones see.
    EXPECT_EQ(Count(*conn), 1);
    // The other connection writes and commits meanwhile: no lock stops it.
    writer->BeginTrans();
    InsertAccount(*writer, 2, QStringLiteral("1002"), Variant(5.0));
    // With the new state the sum would be 20 + 5 = 25; the reader goes on seeing 10.
    writer->Execute(QStringLiteral("UPDATE T0102010 SET Balance = 20 WHERE AcctID = 1"));
    writer->CommitTrans();
    // Both later statements still see the state of the first one.
    EXPECT_EQ(Count(*conn), 1);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT SUM(Balance) FROM T0102010")).ToDouble(), 10.0);
    // Temporary tables may be made and filled inside it.
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tsnap\" (Balance NUMERIC(19,6))"));
    conn->Execute(QStringLiteral("INSERT INTO \"#tsnap\" SELECT Balance FROM T0102010"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM \"#tsnap\"")).ToInt(), 1);
    // A write transaction inside it is refused and leaves it open.
    EXPECT_THROW(conn->BeginTrans(), SqlError);
    EXPECT_EQ(conn->TransDepth(), 1);
    // A read nested in it only counts.
    conn->BeginReadTrans();
    // Ends the nested level only; the count on the next line is still that of the old state.
    conn->CommitTrans();
    EXPECT_EQ(Count(*conn), 1);
    conn->CommitTrans();
    EXPECT_FALSE(conn->InReadTransaction());
    // Now that the read transaction has ended, the writer's row appears.
    EXPECT_EQ(Count(*conn), 2);

    // Inside a write transaction a read one nests and sees its writes.
    conn->BeginTrans();
    // The write transaction stays what it is when a read one is nested in it, so InReadTransaction
    // is false and the uncommitted row 3 is counted.
    InsertAccount(*conn, 3, QStringLiteral("1003"));
    conn->BeginReadTrans();
    EXPECT_FALSE(conn->InReadTransaction());
    EXPECT_EQ(Count(*conn), 3);
    conn->CommitTrans();
    // The commit before it closed only the nested read, so this rollback can still discard row 3.
    conn->RollbackTrans();
    EXPECT_EQ(Count(*conn), 2);
    conn->BeginTrans();   // the kind ends with the transaction
    conn->CommitTrans();
}

TEST_P(ConnectionTest, TheObserverHearsTheOutermostBeginAndEveryEnd)
{
    // Nested begins and commits add nothing: the two begins and two commits give one "began" and
    // one "committed", and the read transaction gives "began" and "rolled back".
    QStringList heard;
    conn->SetTransactionObserver([&](Connection::TransactionEvent e) {
        heard << (e == Connection::TransactionEvent::Began       ? QStringLiteral("began")
                  : e == Connection::TransactionEvent::Committed ? QStringLiteral("committed")
                                                                 : QStringLiteral("rolled back"));
    });
    conn->BeginTrans();
    conn->BeginTrans();
    conn->CommitTrans();
    conn->CommitTrans();
    conn->BeginReadTrans();
    conn->RollbackTrans();
    conn->RollbackTrans();   // outside a transaction: nothing
    EXPECT_EQ(heard.join(u','), QStringLiteral("began,committed,began,rolled back"));
    // The observer refers to the local list, which ends with this test body while the connection
    // belongs to the fixture. Taking it off here keeps later events from reaching a list that is
    // gone.
    conn->SetTransactionObserver(nullptr);
    conn->BeginTrans();
    conn->CommitTrans();
    EXPECT_EQ(heard.size(), 4);
}

TEST_P(ConnectionTest, MalformedSqlFailsWithTheDatabasesMessage)
{
    try {
        conn->Execute(QStringLiteral("SELEC 1"));
        FAIL() << "no error";
    } catch (const SqlError& e) {
        // Looks only for the words that the messages of both databases share.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("syntax error"))) << e.what();
        EXPECT_EQ(conn->LastError(), e.Message());
    }
    EXPECT_THROW(conn->Execute(QStringLiteral("SELECT * FROM NoSuchTable")), SqlError);
    // Two statements in one text are refused, and so is a text of blanks; ExecuteScript is the way
    // to run several.
    EXPECT_THROW(conn->Execute(QStringLiteral("SELECT 1; SELECT 2")), SqlError) << "one statement per Execute";
    EXPECT_THROW(conn->Execute(QStringLiteral("  ")), SqlError);
    // The connection goes on working.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 1")).ToInt(), 1);
}

TEST_P(ConnectionTest, ScriptsRunInOrderAndStopAtTheFirstFailure)
{
    // The first statement holds a semicolon inside a quoted text, which must not split it. The
    // second repeats the primary key 1 and fails, so the third is not run, and the first stays
    // stored because nothing rolls it back.
    CreateAccounts(*conn);
    EXPECT_THROW(conn->ExecuteScript(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode) VALUES (1, 'a;b');\n"
                                                    "INSERT INTO T0102010 (AcctID, AcctCode) VALUES (1, 'dup');\n"
                                                    "INSERT INTO T0102010 (AcctID, AcctCode) VALUES (3, 'c')")),
                 SqlError);
    EXPECT_EQ(Count(*conn), 1);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT AcctCode FROM T0102010")).ToString(), QStringLiteral("a;b"));
}

TEST_P(ConnectionTest, RowsStreamWhileOtherStatementsRun)
{
    CreateAccounts(*conn);
    conn->BeginTrans();
    // One prepared statement serves the 500 inserts; BindAll replaces the full set of values
    // before each run.
    Statement insert = conn->Prepare(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, Balance) VALUES (?, ?, ?)"));
    for (int i = 1; i <= 500; ++i) {
        insert.BindAll({i, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), i * 0.5});
        EXPECT_EQ(insert.Execute(), 1);
    }
    conn->CommitTrans();
    EXPECT_EQ(conn->Execute(QStringLiteral("UPDATE T0102010 SET Frozen = ? WHERE AcctID <= ?"), {true, 100}), 100);
    // The connection remembers the same count that Execute returned.
    EXPECT_EQ(conn->RowsAffected(), 100);

    Statement rows = conn->Query(QStringLiteral("SELECT AcctID, Balance FROM T0102010 ORDER BY AcctID"));
    int seen = 0;
    double total = 0;
    while (rows.Next()) {
        ++seen;
        // IDs run from 1 without gaps, so the row number doubles as the expected ID and a skipped
        // or repeated row shows at once.
        EXPECT_EQ(rows.Value(0).ToInt(), seen);
        total += rows.Value(1).ToDouble();
        // Five times during the loop another query runs on the same connection; the outer result
        // has to go on at its next row afterwards. For seen = 100 the code is C0100.
        if (seen % 100 == 0) {   // another statement in the middle of the stream
            EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT AcctCode FROM T0102010 WHERE AcctID = ?"), {seen}).ToString(),
                      QStringLiteral("C%1").arg(seen, 4, 10, QLatin1Char('0')));
        }
    }
    EXPECT_EQ(seen, 500);
    // Half the sum of 1 to 500, that is 62,625.
    EXPECT_DOUBLE_EQ(total, 0.5 * 500 * 501 / 2);
}

TEST_P(ConnectionTest, SchemaListing)
{
    CreateAccounts(*conn);
    // Compared without regard to case, since the test does not insist on how the database spells
    // the table in this list.
    EXPECT_TRUE(conn->Tables().contains(QStringLiteral("T0102010"), Qt::CaseInsensitive));
    EXPECT_TRUE(conn->TableExists(QStringLiteral("t0102010")));
    EXPECT_FALSE(conn->TableExists(QStringLiteral("T0102011")));

    const QList<ColumnInfo> columns = conn->Columns(QStringLiteral("T0102010"));
    // An ASSERT, because the checks below index into the list.
    ASSERT_EQ(columns.size(), 6);
    EXPECT_EQ(columns[0].name, QStringLiteral("AcctID"));
    EXPECT_TRUE(columns[0].primaryKey);
    EXPECT_EQ(columns[1].name, QStringLiteral("AcctCode"));
    EXPECT_EQ(columns[1].type, FieldType::String);
    EXPECT_EQ(columns[1].size, 20);
    EXPECT_TRUE(columns[1].notNull);
    EXPECT_EQ(columns[3].type, FieldType::FMTBcd);
    EXPECT_EQ(columns[3].precision, 19);

    bool found = false;
    // Searches by name instead of by position, because the primary key may bring an index of its
    // own into the list.
    for (const IndexInfo& index : conn->Indexes(QStringLiteral("T0102010")))
        if (index.name.compare(QStringLiteral("IX_AcctCode"), Qt::CaseInsensitive) == 0) {
            found = true;
            EXPECT_TRUE(index.unique);
            EXPECT_EQ(index.columns, QStringList{QStringLiteral("AcctCode")});
        }
    EXPECT_TRUE(found);
    // An unknown table is an error and not an empty list, so a misspelt name cannot pass for a
    // table without columns.
    EXPECT_THROW(conn->Columns(QStringLiteral("Nope")), SqlError);
}

// What a cell read without a Variant says Value gives; Other says nothing.
bool CellMatchesValue(const CellRef& cell, const Variant& value, std::string& why)
{
    // Rebuilds the Variant that the cell stands for and compares its type before its content, so
    // an integer cell where Value gives a double counts as a mismatch even if the numbers agree.
    Variant expected;
    switch (cell.kind) {
    // Such a cell makes no claim about its content and leaves the reader to ask Value, so there is
    // nothing to compare.
    case CellRef::Other: return true;
    case CellRef::Null: expected = Variant::Null(); break;
    case CellRef::Int32: expected = Variant(int(cell.whole)); break;
    case CellRef::Double: expected = Variant(cell.real); break;
    // A flag travels in the same whole-number field as an integer; any value but 0 means true.
    case CellRef::Boolean: expected = Variant(cell.whole != 0); break;
    case CellRef::Utf8Text: expected = Variant(QString::fromUtf8(cell.text, qsizetype(cell.size))); break;
    }
    // Two nulls match by their type alone and are not compared by value.
    if (expected.Type() == value.Type() && (expected.IsNull() || expected == value))
        return true;
    why = "cell " + expected.ToString().toStdString() + " (type " + std::to_string(int(expected.Type())) +
          "), value " + value.ToString().toStdString() + " (type " + std::to_string(int(value.Type())) + ")";
    return false;
}

TEST_P(ConnectionTest, CellsReadWithoutAVariantAreTheValues)
{
    conn->Execute(QStringLiteral("CREATE TABLE TCell (I %1, B BIGINT, S SMALLINT, F %2, D %3, N NUMERIC(19,6), T %4, "
                                 "DT %5, BL %6)")
                      .arg(Type("INTEGER", "integer"), Type("BIT", "boolean"), Type("FLOAT", "double precision"),
                           TextTypeSql(Kind(), FieldType::WideString, 20), Type("DATETIME", "timestamp"),
                           Type("BLOB", "bytea")));
    const QString insert = QStringLiteral("INSERT INTO TCell (I, B, S, F, D, N, T, DT, BL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const DateTime day = DateTime::FromParts(QDate(2024, 2, 29), QTime(8, 30));
    // An ordinary value in each column; the bigint is 2 to the power 40, which does not fit a
    // 32-bit cell.
    conn->Execute(insert, {7, qint64(1) << 40, 3, true, 2.5, 12.125, QStringLiteral("螺丝 M8"), day, QByteArray("ab")});
    // The edge values: the smallest 32-bit integer, written as a subtraction because 2147483648 is
    // no int literal, then zeros, a negative zero and an empty text.
    conn->Execute(insert, {-2147483647 - 1, 0, -3, false, -0.0, 0.0, QString(), Variant::Null(), Variant::Null()});
    conn->Execute(insert, {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                           Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
    // A column type is only a preference in SQLite, so a text such as '12a' can sit in an INTEGER
    // column. The cell read has to go by the value stored in the row and not by what the column
    // declares.
    if (!IsPg()) {
        // Values stored under another class than the column's.
        conn->Execute(QStringLiteral("INSERT INTO TCell (I, B, S, F, D, N, T, DT, BL) VALUES "
                                     "('12a', 5000000000, 2.5, 'yes', 7, 'x', 42, 'not a date', 'text')"));
        // An integer too large for 32 bits in the INTEGER column, and a blob in the text column.
        conn->Execute(QStringLiteral("INSERT INTO TCell (I, T) VALUES (5000000000, X'E882BA')"));
    }
    // Adds four computed columns, which have no declared type to go by.
    Statement st = conn->Query(QStringLiteral("SELECT I, B, S, F, D, N, T, DT, BL, I + 1 AS E1, 'x' AS E2, "
                                              "NULL AS E3, 1.5 AS E4 FROM TCell"));
    // Counts how often each kind of cell was met, for the check after the loop.
    std::map<int, int> kinds;
    int rows = 0;
    while (st.Next()) {
        ++rows;
        const int n = st.ColumnCount();
        std::vector<CellRef> cells(static_cast<std::size_t>(n));
        // Reads the row in one call, then each cell singly below; both ways must report the same
        // kind.
        st.ReadCells(cells.data(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("row " + std::to_string(rows) + ", column " + st.Column(i).name.toStdString());
            CellRef one;
            st.ReadCell(i, one);
            EXPECT_EQ(one.kind, cells[size_t(i)].kind);
            std::string why;
            EXPECT_TRUE(CellMatchesValue(cells[size_t(i)], st.Value(i), why)) << why;
            ++kinds[cells[size_t(i)].kind];
        }
    }
    // Three rows on either backend, and two more on SQLite from the oddly typed inserts. The kinds
    // are checked next because cells that were all Other would pass the comparison without proving
    // anything.
    EXPECT_EQ(rows, IsPg() ? 3 : 5);
    // Every backend reads nulls, texts, 32-bit integers, doubles and flags so.
    for (const CellRef::Kind kind : {CellRef::Null, CellRef::Utf8Text, CellRef::Int32, CellRef::Double,
                                     CellRef::Boolean, CellRef::Other})
        EXPECT_GT(kinds[kind], 0) << "kind " << int(kind);
    // The loop has run past the last row, so there is none left to read.
    CellRef outside;
    EXPECT_THROW(st.ReadCell(0, outside), SqlError);   // no current row
}

// ReadCells gives what ReadCell gives value by value on every row of a
// result whose rows come from different parts of the statement (each arm
// of a UNION ALL), read whole or only in part.
TEST_P(ConnectionTest, CellsOfEveryRowOfACompoundResultAreTheValues)
{
    // Columns B, C and D are null in one arm and filled in another, so a kind remembered from the
    // first row would be wrong on a later one.
    Statement st = conn->Query(QStringLiteral(
        "SELECT 1 AS A, 'a' AS B, 2.5 AS C, NULL AS D, 'x' AS E "
        "UNION ALL SELECT 2, 'bb', NULL, 7, 'y' UNION ALL SELECT 3, NULL, 4.25, 8, 'zzz'"));
    int rows = 0;
    while (st.Next()) {
        ++rows;
        // Reads the same row whole and then only its first three columns; the shorter read must
        // not disturb the values that are asked for afterwards.
        for (const int count : {5, 3}) {
            std::vector<CellRef> cells(5);
            st.ReadCells(cells.data(), count);
            for (int i = 0; i < count; ++i) {
                SCOPED_TRACE("row " + std::to_string(rows) + ", column " + std::to_string(i));
                CellRef one;
                st.ReadCell(i, one);
                ASSERT_EQ(one.kind, cells[size_t(i)].kind);
                std::string why;
                EXPECT_TRUE(CellMatchesValue(cells[size_t(i)], st.Value(i), why)) << why;
            }
        }
        // The row can still be read through Value once its cells have been taken, and the arms
        // come in the order written.
        EXPECT_EQ(st.Value(0).ToInt(), rows);
    }
    EXPECT_EQ(rows, 3);
}

// A read outside the row or its columns fails with its own text, on the
// row loop's ReadCells as on ReadCell, and leaves the row readable.
TEST_P(ConnectionTest, CellReadsOutsideTheRowFailWithTheirText)
{
    Statement st = conn->Query(QStringLiteral("SELECT 1 AS A, 'x' AS B"));
    // Runs the read and returns its error text, or "no error", so a read that wrongly succeeds
    // shows up as a plain text mismatch.
    auto textOf = [](auto&& read) {
        try {
            read();
        } catch (const SqlError& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    // One cell more than the result has columns, so that the request for three has room and fails
    // because of the column alone.
    std::vector<CellRef> cells(3);
    // Before the first Next there is no row yet, the same state as after the last one.
    EXPECT_EQ(textOf([&] { st.ReadCells(cells.data(), 2); }), QStringLiteral("no current row"));
    ASSERT_TRUE(st.Next());
    // The indexes just below and just above the valid 0 and 1.
    const struct {
        int index;
        QString text;
    } cases[] = {{-1, QStringLiteral("column -1 out of range")}, {2, QStringLiteral("column 2 out of range")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(textOf([&] { st.ReadCell(c.index, cells[0]); }), c.text);
    }
    // Reading three cells names column 2, the first that does not exist.
    EXPECT_EQ(textOf([&] { st.ReadCells(cells.data(), 3); }), QStringLiteral("column 2 out of range"));
    // After three refused reads the same row still gives its cells.
    st.ReadCells(cells.data(), 2);
    EXPECT_NE(cells[0].kind, CellRef::Null);
    ASSERT_EQ(cells[1].kind, CellRef::Utf8Text);
    // The text comes as a pointer with a length, so both are used to build the string.
    EXPECT_EQ(std::string(cells[1].text, cells[1].size), "x");
    EXPECT_FALSE(st.Next());
    EXPECT_EQ(textOf([&] { st.ReadCells(cells.data(), 2); }), QStringLiteral("no current row"));
}

TEST_P(ConnectionTest, AmountsBoundToMoneyColumnsAreRoundedToSixDecimals)
{
    CreateAccounts(*conn);
    // 1/3 has no end in decimals and is stored as 0.333333. Three times the stored amount is
    // 0.999999, where the unrounded value would give 1, so the later check tells whether the
    // stored amount was really rounded.
    const double third = 1.0 / 3.0;
    for (int i = 1; i <= 3; ++i)
        InsertAccount(*conn, i, QStringLiteral("A%1").arg(i), third);
    InsertAccount(*conn, 4, QStringLiteral("A4"), 1.0000005);   // half rounds away from zero
    // An UPDATE goes the same way as an INSERT: -2.0000015 is half-way and moves away from zero to
    // -2.000002.
    conn->Execute(QStringLiteral("UPDATE T0102010 SET Balance = ? WHERE AcctID = ?"), {-2.0000015, 1});

    EXPECT_DOUBLE_EQ(conn->QueryValue(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 2")).ToDouble(), 0.333333);
    EXPECT_DOUBLE_EQ(conn->QueryValue(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 4")).ToDouble(), 1.000001);
    EXPECT_DOUBLE_EQ(conn->QueryValue(QStringLiteral("SELECT Balance FROM T0102010 WHERE AcctID = 1")).ToDouble(), -2.000002);
    // Sums of rounded amounts check out after rounding.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE AcctID IN (2, 3) "
                                              "AND ROUND(Balance * 3, 6) <> 0.999999"))
                  .ToInt64(),
              0);
    // Twice 0.333333; the ROUND removes the noise that adding binary fractions can leave.
    EXPECT_DOUBLE_EQ(conn->QueryValue(QStringLiteral("SELECT ROUND(SUM(Balance), 6) FROM T0102010 WHERE AcctID IN (2, 3)"))
                         .ToDouble(),
                     0.666666);
}

// ROUND rounds the decimal a value stands for, half away from zero, with
// the same results on both backends: a literal and the value in a money
// column (REAL on SQLite, numeric on PostgreSQL).
TEST_P(ConnectionTest, RoundHalvesAwayFromZeroOnTheDecimalDigits)
{
    // The value is kept as text so that the SQL gets exactly these digits. A null value stands for
    // the negative of the half with the same number of digits.
    struct Case {
        const char* value;
        int digits;
        double expected;
    };
    // 2.675 is stored in binary slightly below its decimal, so rounding the binary value would
    // give 2.67 instead of 2.68. Negative digits round to the left of the point, as 1250 at -2
    // gives 1300 while 1249.99 gives 1200.
    std::vector<Case> cases = {
        {"2.675", 2, 2.68},          {"-2.675", 2, -2.68},       {"1.005", 2, 1.01},
        {"-1.005", 2, -1.01},        {"0.125", 2, 0.13},         {"-0.125", 2, -0.13},
        {"0.5", 0, 1},               {"-0.5", 0, -1},            {"1.5", 0, 2},
        {"2.5", 0, 3},               {"-2.5", 0, -3},            {"0.4999999", 0, 0},
        {"8.345", 2, 8.35},          {"1.45", 1, 1.5},           {"-0.004", 2, 0},
        {"1.0000005", 6, 1.000001},  {"-1.0000005", 6, -1.000001}, {"0.0000005", 6, 0.000001},
        {"0.0000004", 6, 0},         {"999999999999.995", 2, 1000000000000.0},
        {"123456789.123455", 5, 123456789.12346}, {"1250", -2, 1300}, {"-1250", -2, -1300},
        {"1249.99", -2, 1200},       {"12.34", 4, 12.34},        {"7", 2, 7},
    };
    // One value at every scale 0–6, and its negative: each a half.
    static const char* const halves[] = {"0.5", "0.45", "0.445", "0.4445", "0.44445", "0.444445", "0.4444445"};
    static const double up[] = {1, 0.5, 0.45, 0.445, 0.4445, 0.44445, 0.444445};
    // The entry at index d has d + 1 decimals and ends in 5, so rounding to d decimals meets a
    // half each time: 0.445 at 2 gives 0.45.
    for (int d = 0; d <= 6; ++d) {
        cases.push_back({halves[d], d, up[d]});
        cases.push_back({nullptr, d, -up[d]});
    }
    CreateAccounts(*conn);
    int id = 0;
    // Lives outside the loop because the case only points into it, and it must outlast the
    // statements that use the pointer.
    QByteArray negative;
    // Takes a copy of the case, since the pointer is filled in below for the negative ones.
    for (Case c : cases) {
        if (!c.value) {   // the negative of the half before
            negative = QByteArray("-") + halves[c.digits];
            c.value = negative.constData();
        }
        SCOPED_TRACE(std::string(c.value) + " at " + std::to_string(c.digits));
        const Variant literal = conn->QueryValue(QStringLiteral("SELECT ROUND(%1, %2)").arg(QLatin1StringView(c.value)).arg(c.digits));
        EXPECT_EQ(literal.ToDouble(), c.expected);
        const QString value = QLatin1StringView(c.value);
        // section gives the digits behind the point. A value with seven of them would already be
        // rounded when stored, so only its literal is checked.
        if (value.contains(u'.') && value.section(u'.', 1).size() > 6)
            continue;   // the money column keeps six decimals
        // Counts only the rows that are really stored, which keeps both the ID and the code built
        // from it unique.
        ++id;
        InsertAccount(*conn, id, QStringLiteral("R%1").arg(id), value.toDouble());
        const Variant column = conn->QueryValue(
            QStringLiteral("SELECT ROUND(Balance, %1) FROM T0102010 WHERE AcctID = %2").arg(c.digits).arg(id));
        EXPECT_EQ(column.ToDouble(), c.expected);
    }
    // Negative zero is not a result; NULL stays NULL.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT ROUND(-0.004, 2)")).ToString(),
              conn->QueryValue(QStringLiteral("SELECT ROUND(0.004, 2)")).ToString());
    EXPECT_TRUE(conn->QueryValue(QStringLiteral("SELECT ROUND(CAST(NULL AS NUMERIC(19,6)), 2)")).IsNull());
}

TEST_P(ConnectionTest, StatementTimeOut)
{
    conn->SetStatementTimeout(100);
    // Both statements run far longer than 100 milliseconds: one sleeps for five seconds, the other
    // counts to two billion.
    const QString slow = IsPg() ? QStringLiteral("SELECT pg_sleep(5)")
                                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < 2000000000) SELECT COUNT(*) FROM n");
    EXPECT_THROW(conn->QueryValue(slow), SqlError);
    // 0 lifts the limit. The query after it shows that the connection is usable again after a
    // statement was stopped.
    conn->SetStatementTimeout(0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 2")).ToInt(), 2);
}

// Inside a transaction the time-out holds from the next statement on, for
// reads and writes, and a statement it stops leaves the transaction going.
TEST_P(ConnectionTest, StatementTimeOutInsideATransaction)
{
    if (!IsPg())
        GTEST_SKIP() << "SQLite stops a statement by its steps, not its time";
    CreateAccounts(*conn);
    conn->BeginTrans();
    // Besides opening the work of the transaction, this row is needed by the UPDATE below: the
    // sleep sits in its WHERE clause and is evaluated only if there is a row to test.
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    conn->SetStatementTimeout(100);
    EXPECT_THROW(conn->QueryValue(QStringLiteral("SELECT pg_sleep(5)")), SqlError);
    EXPECT_THROW(conn->Execute(QStringLiteral("UPDATE T0102010 SET AcctName = 'x' WHERE pg_sleep(5) IS NOT NULL")),
                 SqlError);
    conn->SetStatementTimeout(0);
    // Sleeps for 0.3 seconds, three times the earlier limit, so it succeeds only if the limit has
    // been lifted inside the transaction too.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 3 FROM pg_sleep(0.3)")).ToInt(), 3);
    conn->Execute(QStringLiteral("UPDATE T0102010 SET AcctName = 'y' WHERE pg_sleep(0.3) IS NOT NULL"));
    conn->CommitTrans();
    // The commit went through after two stopped statements, with the second update and without the
    // first.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT AcctName FROM T0102010")).ToString(), QStringLiteral("y"));
}

// A time-out set or cleared inside a transaction that is rolled back holds
// for the statements after it all the same.
TEST_P(ConnectionTest, StatementTimeOutAcrossRollback)
{
    const QString slow = IsPg() ? QStringLiteral("SELECT pg_sleep(5)")
                                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < 2000000000) SELECT COUNT(*) FROM n");
    conn->BeginTrans();
    conn->SetStatementTimeout(100);
    // Runs a statement while the transaction is open, so that the limit is in use before the
    // rollback. PostgreSQL undoes a setting made in a transaction that is rolled back, so the
    // connection has to see to it that the limit still holds.
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 2")).ToInt(), 2);
    conn->RollbackTrans();
    EXPECT_THROW(conn->QueryValue(slow), SqlError);
    if (!IsPg())
        return;
    // The same the other way round: the limit of 100 is lifted inside a transaction that is rolled
    // back and must not return. The sleep of 0.3 seconds would run into it.
    conn->BeginTrans();
    conn->SetStatementTimeout(0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 2")).ToInt(), 2);
    conn->RollbackTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 3 FROM pg_sleep(0.3)")).ToInt(), 3);
}

TEST_P(ConnectionTest, LockTimeOut)
{
    CreateAccounts(*conn);
    InsertAccount(*conn, 1, QStringLiteral("1001"));
    auto other = db->Open();
    // Limits how long the second connection waits for a lock, so that its update fails after a
    // tenth of a second and does not wait for a commit that comes only later in this same thread.
    other->SetBusyTimeout(100);
    conn->BeginTrans();
    // Leaves the update uncommitted, which keeps the row locked on PostgreSQL and the whole
    // database locked for writing on SQLite.
    conn->Execute(QStringLiteral("UPDATE T0102010 SET AcctName = 'x' WHERE AcctID = 1"));
    EXPECT_THROW(other->Execute(QStringLiteral("UPDATE T0102010 SET AcctName = 'y' WHERE AcctID = 1")), SqlError);
    conn->CommitTrans();
    // The statement that failed before now goes through, so the failure came from the lock and
    // left the second connection usable.
    EXPECT_EQ(other->Execute(QStringLiteral("UPDATE T0102010 SET AcctName = 'y' WHERE AcctID = 1")), 1);
}

TALLY_BACKEND_TEST_SUITE(ConnectionTest);

// A descriptor names where a password is kept and does not hold the password itself.
TEST(ConnectionDescriptorTest, ParsesBothFormsAndRefusesPasswords)
{
    // The rest after the prefix is the path as it stands, blank included; a text without a prefix
    // is taken as a path too.
    const ConnectionDescriptor file = ConnectionDescriptor::Parse(QStringLiteral("sqlite:/data/账套 1.db"));
    EXPECT_EQ(file.backend, Backend::SQLite);
    EXPECT_EQ(file.database, QStringLiteral("/data/账套 1.db"));
    EXPECT_EQ(ConnectionDescriptor::Parse(QStringLiteral("/tmp/a.db")).database, QStringLiteral("/tmp/a.db"));

    // Values are separated by blanks, so one that contains a blank has to be quoted. The doubled
    // backslashes are C++ escapes for single ones.
    const ConnectionDescriptor pg = ConnectionDescriptor::Parse(
        QStringLiteral("postgresql:host=/tmp/pg port=5433 dbname='acct set' user=tally password_key='\\SOFTWARE\\Tally\\DB' "
                       "password_value=Pwd lock_timeout=250"));
    EXPECT_EQ(pg.backend, Backend::PostgreSQL);
    EXPECT_EQ(pg.host, QStringLiteral("/tmp/pg"));
    EXPECT_EQ(pg.port, 5433);
    EXPECT_EQ(pg.database, QStringLiteral("acct set"));
    EXPECT_EQ(pg.passwordKey, QStringLiteral("\\SOFTWARE\\Tally\\DB"));
    // The lock_timeout setting of the PostgreSQL form fills the same field that holds the busy
    // time-out, in milliseconds.
    EXPECT_EQ(pg.busyTimeoutMs, 250);
    // Writes the descriptor out and parses it again; the database name with its blank and the key
    // with its backslashes are the parts that depend on correct quoting.
    const ConnectionDescriptor again = ConnectionDescriptor::Parse(pg.ToString());
    EXPECT_EQ(again.database, pg.database);
    EXPECT_EQ(again.passwordKey, pg.passwordKey);

    // In order: a password in the text, an unknown setting, a quote left open, a missing database
    // name, a port that is no number and an empty path. Each is refused while parsing, before a
    // connection is tried.
    for (const char* bad : {"postgresql:dbname=x password=secret", "postgresql:dbname=x colour=red",
                            "postgresql:dbname='x", "postgresql:port=5432", "postgresql:dbname=x port=abc", "sqlite:"})
        EXPECT_THROW(ConnectionDescriptor::Parse(QLatin1StringView(bad)), FormatError) << bad;
}

} // namespace
