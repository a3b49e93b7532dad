// The connection's own costs on PostgreSQL (and SQLite), two of them:
//
// - The read check of client statements: a 500-row INSERT of literals into a
//   staging table, each run with other values (as a save writes its edits),
//   by a client statement under the session's read check against the same
//   text run as the server's own statement. ClientInsert500 /
//   ServerInsert500 is what the check adds; "FirstOfItsShape" empties the
//   connection's kept answers before each run.
// - Reading a large result: 100,000 rows of twelve columns of the common
//   kinds, every value taken as a Variant, through Connection inside a
//   transaction (as a provider reads in a batch's snapshot) and outside one,
//   against libpq's whole result read by PQgetvalue (PostgreSQL only; the
//   raw side builds no values, so the ratio is all of our layer's cost);
//   "LookingUp": the table's columns are asked for after the first row, as a
//   provider does, which takes the rest of the result off the connection.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster) on a
// database of that cluster.

#include "bench/BenchRatio.h"
#include "bench/ScratchDb.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QRegularExpression>

using namespace platform;
using namespace platform::sql;

namespace {

constexpr int InsertRows = 500;
constexpr int ReadRows = 100000;
const QString ReadSelect = QStringLiteral("SELECT * FROM bench_lines ORDER BY id");

struct Fixture {
    tallybench::ScratchDb db{"pgread"};
    PGconn* raw = nullptr;
    int run = 0;

    Fixture()
    {
        Connection& c = *db.connection;
        c.Execute(QStringLiteral("CREATE TABLE bench_stage (id INTEGER PRIMARY KEY, code VARCHAR(20), name VARCHAR(60), "
                                 "qty NUMERIC(19,6), price NUMERIC(19,6), total NUMERIC(19,6), day TIMESTAMP, "
                                 "site VARCHAR(8), kind INTEGER, flag SMALLINT, note VARCHAR(100))"));
        c.Execute(QStringLiteral("CREATE TABLE bench_lines (id INTEGER PRIMARY KEY, doc INTEGER, code VARCHAR(20), "
                                 "name VARCHAR(60), qty NUMERIC(19,6), price NUMERIC(19,6), total NUMERIC(19,6), "
                                 "day TIMESTAMP, site VARCHAR(8), kind INTEGER, note VARCHAR(100), rate FLOAT)"));
        QStringList fill;
        fill << tallybench::ScratchDb::Numbers(ReadRows) +
                    QStringLiteral("INSERT INTO bench_lines SELECT n, n / 10, 'P' || (n % 5000), '存货名称 ' || (n % 5000), "
                                   "1 + n % 17, 3.25 + (n % 101) * 0.5, (1 + n % 17) * (3.25 + (n % 101) * 0.5), "
                                   "%1, 'WH0' || (n % 7), n % 9, CASE WHEN n % 4 = 0 THEN NULL ELSE '摘要' END, "
                                   "n / 7.0 FROM g")
                        .arg(db.connection->BackendKind() == Backend::PostgreSQL
                                 ? QStringLiteral("TIMESTAMP '2024-01-01' + (n % 366) * INTERVAL '1 day'")
                                 : QStringLiteral("datetime('2024-01-01', '+' || (n % 366) || ' days')"));
        db.Fill(fill);
        c.SetReadCheck([](const QString&) { return QString(); });
        if (!db.pgName.isEmpty()) {
            QString info = tallybench::ScratchDb::PgText().section(u':', 1);
            info.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + db.pgName);
            raw = PQconnectdb(info.toUtf8().constData());
            if (PQstatus(raw) != CONNECTION_OK)
                std::abort();
        }
    }
    ~Fixture() { PQfinish(raw); }

    // The INSERT of the next run: other values each time.
    QString StageInsert()
    {
        ++run;
        QString sql = QStringLiteral("INSERT INTO bench_stage VALUES ");
        for (int i = 0; i < InsertRows; ++i) {
            const int n = run * InsertRows + i;
            sql += QStringLiteral("%1(%2, 'P%3', '存货 %3', %4.5, %5.25, %6.125, '2024-%7-01 00:00:00', 'WH%8', %9, %10, "
                                  "'第%2行')")
                       .arg(i > 0 ? QStringLiteral(", ") : QString())
                       .arg(n)
                       .arg(n % 5000)
                       .arg(n % 17)
                       .arg(n % 101)
                       .arg(n % 997)
                       .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                       .arg(n % 7)
                       .arg(n % 9)
                       .arg(n % 2);
        }
        return sql;
    }
};

Fixture* shared = nullptr;

void Insert(benchmark::State& state, bool client, bool firstOfItsShape = false)
{
    Connection& c = *shared->db.connection;
    for (auto _ : state) {
        state.PauseTiming();
        const QString sql = shared->StageInsert();
        if (firstOfItsShape)
            c.SetProtectedColumns({});   // what the session's statements read is found again
        state.ResumeTiming();
        c.BeginTrans();
        c.SetClientStatements(client);
        c.Execute(sql);
        c.SetClientStatements(false);
        c.RollbackTrans();
    }
}

void ClientInsert500(benchmark::State& state) { Insert(state, true); }
void ClientInsert500FirstOfItsShape(benchmark::State& state) { Insert(state, true, true); }
void ServerInsert500(benchmark::State& state) { Insert(state, false); }

void Read(benchmark::State& state, bool transaction, bool lookUp = false)
{
    Connection& c = *shared->db.connection;
    for (auto _ : state) {
        if (transaction)
            c.BeginTrans();
        Statement st = c.Query(ReadSelect);
        int rows = 0;
        while (st.Next()) {
            // A provider reads its table's columns after the first row.
            if (lookUp && rows == 0 && c.Columns(QStringLiteral("bench_lines")).isEmpty())
                state.SkipWithError("no columns");
            for (int i = 0; i < st.ColumnCount(); ++i)
                benchmark::DoNotOptimize(st.Value(i));
            ++rows;
        }
        if (transaction)
            c.CommitTrans();
        if (rows != ReadRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * ReadRows);
}

void ReadInTransaction(benchmark::State& state) { Read(state, true); }
void ReadOutside(benchmark::State& state) { Read(state, false); }
void ReadInTransactionLookingUp(benchmark::State& state) { Read(state, true, true); }
void ReadOutsideLookingUp(benchmark::State& state) { Read(state, false, true); }

void RawRead(benchmark::State& state)
{
    if (!shared->raw) {
        state.SkipWithError("PostgreSQL only");
        return;
    }
    const QByteArray sql = ReadSelect.toUtf8();
    for (auto _ : state) {
        PGresult* r = PQexec(shared->raw, sql.constData());
        const int rows = PQntuples(r), columns = PQnfields(r);
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(PQgetisnull(r, row, i) ? nullptr : PQgetvalue(r, row, i));
        PQclear(r);
        if (rows != ReadRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * ReadRows);
}

} // namespace

BENCHMARK(ClientInsert500)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ClientInsert500FirstOfItsShape)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ServerInsert500)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ReadInTransaction)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReadOutside)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReadInTransactionLookingUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReadOutsideLookingUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Fixture fixture;
    shared = &fixture;
    return tallybench::RunWithRatios(argc, argv,
                                     {{"ClientInsert500/iterations:40", "ServerInsert500/iterations:40"},
                                      {"ClientInsert500FirstOfItsShape/iterations:40", "ServerInsert500/iterations:40"},
                                      {"ReadInTransaction/iterations:10", "RawRead/iterations:10"},
                                      {"ReadOutside/iterations:10", "RawRead/iterations:10"},
                                      {"ReadInTransactionLookingUp/iterations:10", "RawRead/iterations:10"},
                                      {"ReadOutsideLookingUp/iterations:10", "RawRead/iterations:10"}});
}
