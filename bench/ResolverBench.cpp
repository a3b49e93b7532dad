// One apply of a where-all delta through TQXDataSetProvider: 100 modified
// rows (two columns changed, every column compared; a nullable column is
// NULL in every other row, so two statement shapes alternate) and one
// inserted row, in a table of 5 000 rows, against the same native
// statements prepared once on the same connection and bound per row, in one
// transaction (the floor any resolver pays: binding, the statements and,
// on PostgreSQL, their savepoints). SQLite, and PostgreSQL when
// TALLY_TEST_PG names a cluster (scripts/pg-cluster). The OneShape rows
// give every row a Memo, so all 100 modifications have one statement shape
// (on PostgreSQL one joined UPDATE).
// Goal: the apply stays within 2x the prepared statements.

#include "bench/BenchRatio.h"
#include "controls/QXProvider.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace platform;
using namespace platform::sql;

namespace {

// Compares applying a delta through the data set provider with running equivalent prepared
// statements by hand. Both sides open a Session, fill the same table and move the first 100 rows
// from one round's values to the next round's. RowValues is the shared source of truth: it
// computes what a row holds in a given round, so the old values compared in a WHERE clause match
// what the previous iteration wrote. The round therefore has to advance once per iteration, and
// the inserted row has to be deleted before the next one.
constexpr int TableRows = 5000;
constexpr int Modified = 100;
// Lies outside the filled keys 0 to 4999, so the insert meets no existing row. It is even, so
// RowValues gives it a Memo. The DELETE statements below spell the number out and must change with
// it.
constexpr int NewId = 100000;

// The column order is a contract: RowValues, the select list and the positional INSERT follow it,
// and the code addresses LevelCode as index 4 and FullName as index 6.
const char* const Schema =
    "CREATE TABLE BenchAcct (AcctID int NOT NULL PRIMARY KEY, AcctCode nvarchar(40) NOT NULL, "
    "AcctName nvarchar(60) NOT NULL, Levels int NOT NULL, LevelCode nvarchar(60) NOT NULL, "
    "PLevelCode nvarchar(60) NOT NULL, FullName nvarchar(200) NOT NULL, IsNode bit NOT NULL, "
    "DC nvarchar(1) NOT NULL, Balance numeric(19,6) NULL, OpenDate datetime NULL, Memo nvarchar(60) NULL)";
const char* const Select = "SELECT AcctID, AcctCode, AcctName, Levels, LevelCode, PLevelCode, FullName, IsNode, DC, "
                           "Balance, OpenDate, Memo FROM BenchAcct";

// Bundles a connection with the rewriter and query built on it. Members are destroyed in reverse
// order, so the query goes before the rewriter and the connection it was given; keep the
// declaration order.
struct Session {
    std::unique_ptr<Connection> conn;
    std::unique_ptr<SqlRewriter> rewriter;
    std::unique_ptr<GatewayQuery> query;

    explicit Session(const ConnectionDescriptor& d)
    {
        conn = Connection::Open(d);
        rewriter = std::make_unique<SqlRewriter>(d.backend, &conn->Types());
        query = std::make_unique<GatewayQuery>(*conn, *rewriter);
    }
};

// The values of row i as the table holds them in round r.
QList<Variant> RowValues(int i, int round, bool oneShape = false)
{
    // Pads the number to four digits: row 42 gets the code 10010042.
    const QString code = QStringLiteral("1001%1").arg(i, 4, 10, QLatin1Char('0'));
    // One of the two values that depend on the round; the other is FullName. Row 42 in round 3 has
    // the level 1.01.0042.3. and in round 4 1.01.0042.4.
    const QString level = QStringLiteral("1.01.%1.%2.").arg(i, 4, 10, QLatin1Char('0')).arg(round);
    // Memo is NULL for odd rows unless oneShape is set. The other nullable columns, Balance and
    // OpenDate, always get a value, so Memo alone decides the statement's shape.
    return {i,
            code,
            QStringLiteral("明细科目%1").arg(i),
            2,
            level,
            QStringLiteral("1.01."),
            QStringLiteral("库存现金 - 明细科目%1 - %2").arg(i).arg(round),
            true,
            QStringLiteral("D"),
            Variant(1000.25 + i),
            Variant(DateTime::FromDate(QDate(2024, 1, 1).addDays(i % 300))),
            i % 2 && !oneShape ? Variant::Null() : Variant(QStringLiteral("备注%1").arg(i))};
}

void Fill(Session& s, bool oneShape)
{
    SqlBatch batch(*s.conn, *s.rewriter);
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, and the database outlives the call. Dropping the table puts the rows back to round 0,
    // where the callers' counters start.
    batch.Execute(QStringLiteral("DROP TABLE IF EXISTS BenchAcct"));
    batch.Execute(QString::fromLatin1(Schema));
    // One transaction around the 5 000 inserts spares a commit per row, which would make the setup
    // very slow on SQLite.
    s.conn->BeginTrans();
    const GatewayQuery::Prepared p = s.query->RenderPositional(
        QStringLiteral("INSERT INTO BenchAcct VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), RowValues(0, 0), false);
    // Prepared once from row 0's values, then reset and bound again for each row.
    Statement insert = s.conn->Prepare(p.sql);
    for (int i = 0; i < TableRows; ++i) {
        insert.Reset();
        insert.BindAll(RowValues(i, 0, oneShape));
        insert.Execute();
    }
    s.conn->CommitTrans();
}

void Fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
}

void ProviderApply(benchmark::State& state, const ConnectionDescriptor& d, bool oneShape)
{
    Session s(d);
    Fill(s, oneShape);
    TQXDataSetProvider provider(QStringLiteral("prvBenchAcct"));
    // The provider is given a raw pointer; the session is declared first and so outlives it.
    provider.SetDataSet(s.query.get());
    provider.SQLText = QString::fromLatin1(Select);
    provider.UpdateMode = upWhereAll;
    const QList<FieldDesc> fields = provider.ResultFields();
    int round = 0;
    for (auto _ : state) {
        // Building the delta is test setup, so the clock is stopped until it is complete.
        state.PauseTiming();
        DataPacket delta;
        delta.fields = fields;
        for (int i = 0; i < Modified; ++i) {
            const QList<Variant> now = RowValues(i, round, oneShape);
            const QList<Variant> next = RowValues(i, round + 1, oneShape);
            // Starts as a list of empty values, one per column, and gets just the two changed
            // columns. For row 0 in round 0, index 4 becomes 1.01.0000.1. and the other columns
            // except FullName stay empty.
            QList<Variant> changes(now.size());
            changes[4] = next[4];
            changes[6] = next[6];
            // A modification is a pair: the row with its old values, followed directly by the row
            // with its changes.
            delta.rows.push_back(PacketRow{rsOriginal, now, {}});
            delta.rows.push_back(PacketRow{rsModified, changes, {}});
        }
        delta.rows.push_back(PacketRow{rsInserted, RowValues(NewId, 0), {}});
        // The next delta's old values must be what this apply writes, since every column is
        // compared.
        ++round;
        state.ResumeTiming();

        int errors = 0;
        Variant owner;
        const DataPacket result = provider.ApplyUpdates(delta, 0, errors, owner);

        state.PauseTiming();
        if (errors != 0) {
            Fail(state, "the apply failed");
            // SkipWithError marks the run as failed but does not leave the loop, so the break is
            // needed.
            break;
        }
        // Frees the primary key for the next iteration's insert. The modified rows stay as they
        // are, in step with the round.
        s.conn->Execute(QStringLiteral("DELETE FROM BenchAcct WHERE AcctID = 100000"));
        state.ResumeTiming();
    }
}

void PreparedStatements(benchmark::State& state, const ConnectionDescriptor& d, bool oneShape)
{
    Session s(d);
    Fill(s, oneShape);
    // Takes 13 values: two to set and eleven to compare. The Memo condition is appended
    // separately, because in SQL a comparison with NULL by = is never true and needs IS NULL
    // instead.
    const QString set = QStringLiteral(
        "UPDATE BenchAcct SET LevelCode = ?, FullName = ? WHERE AcctID = ? AND AcctCode = ? AND AcctName = ? AND "
        "Levels = ? AND LevelCode = ? AND PLevelCode = ? AND FullName = ? AND IsNode = ? AND DC = ? AND Balance = ? "
        "AND OpenDate = ? AND ");
    // A prepared statement with the order in which its parameters take the caller's values: an
    // order of {2, 0} would bind the third value first, then the first.
    struct Prepared {
        Statement statement;
        QList<int> order;
    };
    const auto prepare = [&](const QString& text, const QList<Variant>& values) {
        GatewayQuery::Prepared p = s.query->RenderPositional(text, values, false);
        return Prepared{s.conn->Prepare(p.sql), p.order};
    };
    // Lists the new LevelCode and FullName, then the old values without the empty ones. A row with
    // a Memo gives 2 + 12 = 14 values, one without gives 13, which matches the markers in the two
    // UPDATE texts.
    const auto whereValues = [](const QList<Variant>& now, const QList<Variant>& next) {
        QList<Variant> v{next[4], next[6]};
        for (const Variant& old : now)
            if (!old.IsEmpty())
                v.append(old);
        return v;
    };
    // The sample rows must fit their text: row 0 has a Memo, row 1 has none.
    Prepared withMemo = prepare(set + QStringLiteral("Memo = ?"), whereValues(RowValues(0, 0), RowValues(0, 1)));
    Prepared nullMemo = prepare(set + QStringLiteral("Memo IS NULL"), whereValues(RowValues(1, 0), RowValues(1, 1)));
    Prepared insert = prepare(QStringLiteral("INSERT INTO BenchAcct VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              RowValues(NewId, 0));
    // Puts the values into the statement's parameter order, executes it and returns the result,
    // which the update loop checks to be exactly one row.
    const auto run = [](Prepared& p, const QList<Variant>& values) {
        QList<Variant> ordered;
        for (const int i : p.order)
            ordered.append(values[i]);
        p.statement.Reset();
        p.statement.BindAll(ordered);
        return p.statement.Execute();
    };
    int round = 0;
    for (auto _ : state) {
        s.conn->BeginTrans();
        for (int i = 0; i < Modified; ++i) {
            const QList<Variant> now = RowValues(i, round, oneShape);
            // The choice of statement repeats RowValues' condition for a NULL Memo. If the two
            // differed, the number of values would not match the markers.
            if (run(i % 2 && !oneShape ? nullMemo : withMemo, whereValues(now, RowValues(i, round + 1, oneShape))) != 1) {
                Fail(state, "a row was not found");
                break;
            }
        }
        run(insert, RowValues(NewId, 0));
        // The commit falls inside the timed part, so the baseline pays for its transaction too.
        s.conn->CommitTrans();
        ++round;
        state.PauseTiming();
        s.conn->Execute(QStringLiteral("DELETE FROM BenchAcct WHERE AcctID = 100000"));
        state.ResumeTiming();
    }
}

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Each SQLite benchmark passes its own file name, so the provider side and the statement side do
// not share a table. The backend is left at the descriptor's default.
ConnectionDescriptor SQLiteFile(const char* name)
{
    ConnectionDescriptor d;
    d.database = Folder().filePath(QString::fromLatin1(name));
    return d;
}

// Runs body on the cluster of TALLY_TEST_PG, or skips.
template <typename Body>
void OnPostgreSQL(benchmark::State& state, Body body)
{
    const QString pg = qEnvironmentVariable("TALLY_TEST_PG");
    if (pg.isEmpty()) {
        state.SkipWithError("TALLY_TEST_PG is not set");
        // After SkipWithError this loop runs no iterations; it is there to keep the benchmark's
        // usual form.
        for (auto _ : state) {
        }
        return;
    }
    body(state, ConnectionDescriptor::Parse(pg));
}

void ApplySQLite(benchmark::State& state) { ProviderApply(state, SQLiteFile("apply.db"), false); }
void StatementsSQLite(benchmark::State& state) { PreparedStatements(state, SQLiteFile("statements.db"), false); }
void ApplyPostgreSQL(benchmark::State& state)
{
    // The lambda fixes the shape argument, because OnPostgreSQL passes on just the state and the
    // descriptor.
    OnPostgreSQL(state, [](benchmark::State& st, const ConnectionDescriptor& d) { ProviderApply(st, d, false); });
}
void StatementsPostgreSQL(benchmark::State& state)
{
    OnPostgreSQL(state, [](benchmark::State& st, const ConnectionDescriptor& d) { PreparedStatements(st, d, false); });
}
// From here on oneShape is true: every row has a Memo, so the baseline uses withMemo for all its
// updates.
void ApplyOneShapeSQLite(benchmark::State& state) { ProviderApply(state, SQLiteFile("apply1.db"), true); }
void StatementsOneShapeSQLite(benchmark::State& state) { PreparedStatements(state, SQLiteFile("statements1.db"), true); }
void ApplyOneShapePostgreSQL(benchmark::State& state)
{
    OnPostgreSQL(state, [](benchmark::State& st, const ConnectionDescriptor& d) { ProviderApply(st, d, true); });
}
void StatementsOneShapePostgreSQL(benchmark::State& state)
{
    OnPostgreSQL(state, [](benchmark::State& st, const ConnectionDescriptor& d) { PreparedStatements(st, d, true); });
}

} // namespace

BENCHMARK(ApplySQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementsSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyPostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementsPostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOneShapeSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementsOneShapeSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOneShapePostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementsOneShapePostgreSQL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Each pair names the measured side first and its baseline second. No iteration count is fixed
    // at registration, so the names carry no suffix.
    return tallybench::RunWithRatios(argc, argv,
                                     {{"ApplySQLite", "StatementsSQLite"},
                                      {"ApplyPostgreSQL", "StatementsPostgreSQL"},
                                      {"ApplyOneShapeSQLite", "StatementsOneShapeSQLite"},
                                      {"ApplyOneShapePostgreSQL", "StatementsOneShapePostgreSQL"}});
}
