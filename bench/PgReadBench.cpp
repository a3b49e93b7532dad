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
// - libpq's own cost of three ways to take a wide result (67 columns of
//   ledger-like names, 100,000 rows and 10 rows) off the connection inside
//   a transaction, values read by PQgetvalue and nothing built: one result
//   per row (single-row mode), one whole result, and a cursor fetched 2,000
//   rows per round trip (DECLARE and the first FETCH in one round trip;
//   "Ahead": each next FETCH sent before the rows received are taken).
//   PostgreSQL only; what the choice of read costs before our layer.
// - A ledger-shaped read: 37,500 rows of 38 columns (sixteen numeric(19,6),
//   twelve integers, ten texts, some null, as the general ledger's provider
//   reads its balance rows) inside a transaction, each row taken as the
//   provider's packet writer takes it (ReadCells, Value for the cells it
//   leaves to Value), against libpq reading the same rows one result per
//   row (single-row mode, as our layer reads them), values by PQgetvalue:
//   LedgerRows / RawLedgerRows is all that our layer adds to a wide read.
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
constexpr int WideColumns = 67;
constexpr int CursorRows = 2000;
constexpr int LedgerRows = 37500;
const QString LedgerSelect = QStringLiteral("SELECT * FROM bench_ledger");

// The SELECT of the wide read: the twelve columns of bench_lines again and
// again under names as long as a ledger's.
QByteArray WideSelect(int rows)
{
    static const char* const names[] = {"id", "doc", "code", "name", "qty", "price", "total", "day", "site", "kind", "note", "rate"};
    QByteArray sql = "SELECT ";
    for (int i = 0; i < WideColumns; ++i)
        sql += QByteArray(i > 0 ? ", " : "") + names[i % 12] + " AS col_" + QByteArray::number(i) + "_fdebitamount_" +
               names[i % 12];
    return sql + " FROM bench_lines WHERE id <= " + QByteArray::number(rows) + " ORDER BY id";
}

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
        QString ledger = QStringLiteral("CREATE TABLE bench_ledger (RowID VARCHAR(40), AcctID INTEGER, PeriodID INTEGER, "
                                        "CurrCode VARCHAR(8), DataType INTEGER, IID INTEGER, DocNumStr VARCHAR(256)");
        for (const char* amount : {"DebitQty", "Debit", "DebitFC", "CreditQty", "Credit", "CreditFC", "BalanceQty",
                                   "Balance", "BalanceFC", "YearDebit", "YearCredit", "YearDebitFC", "YearCreditFC",
                                   "InitBalance", "InitBalanceFC", "InitBalanceQty"})
            ledger += QStringLiteral(", %1 NUMERIC(19,6)").arg(QLatin1String(amount));
        ledger += QStringLiteral(", DC CHAR(1), AcctCode VARCHAR(40), AcctName VARCHAR(100), FullName VARCHAR(200), "
                                 "AcctType INTEGER, LevelCode VARCHAR(60), Levels INTEGER, IsNode INTEGER, Frozen INTEGER, "
                                 "FormatStr VARCHAR(50), No INTEGER, PeriodCode VARCHAR(20), DocYear INTEGER, DocDay INTEGER)");
        c.Execute(ledger);
        fill << tallybench::ScratchDb::Numbers(LedgerRows) +
                    QStringLiteral("INSERT INTO bench_ledger SELECT (n % 1500) || '-' || (13 + n % 12) || '-RMB-' || (1 + n % 4), "
                                   "1001 + n % 1500, 13 + n % 12, 'RMB', 1 + n % 4, CASE WHEN n % 4 = 2 THEN n END, "
                                   "CASE WHEN n % 4 = 2 THEN '记-' || n || '~' || (n + 9) END, "
                                   "n % 3, 125.5 + n * 0.25, NULL, 0, 88.125 * (n % 9), NULL, n % 5, "
                                   "1000000.5 - n * 1.75, NULL, 3.5 * n, 7.25 * n, NULL, NULL, 99.99 * (n % 50), NULL, 0, "
                                   "CASE WHEN n % 2 = 0 THEN 'D' ELSE 'C' END, '1001' || (n % 1500), '银行存款' || (n % 1500), "
                                   "'资产/银行存款/' || (n % 1500), 1 + n % 2, '0001.' || (n % 1500), 2, 0, 0, '#,##0.00', "
                                   "1 + n % 12, '2027' || (1 + n % 12), 2027, 1 FROM g");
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

int TakeValues(const PGresult* r)
{
    const int rows = PQntuples(r), columns = PQnfields(r);
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(PQgetisnull(r, row, i) ? nullptr : PQgetvalue(r, row, i));
    return rows;
}

// The ledger-shaped read, each row as the provider's packet writer takes
// it: every cell by ReadCells, the ones it leaves as Other by Value.
void LedgerRowsRead(benchmark::State& state)
{
    Connection& c = *shared->db.connection;
    std::vector<CellRef> cells;
    for (auto _ : state) {
        c.BeginTrans();
        Statement st = c.Query(LedgerSelect);
        int rows = 0;
        while (st.Next()) {
            const int n = st.ColumnCount();
            cells.resize(size_t(n));
            st.ReadCells(cells.data(), n);
            for (int i = 0; i < n; ++i)
                if (cells[size_t(i)].kind == CellRef::Other)
                    benchmark::DoNotOptimize(st.Value(i));
            benchmark::DoNotOptimize(cells.data());
            ++rows;
        }
        c.CommitTrans();
        if (rows != LedgerRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * LedgerRows);
}

void RawLedgerRows(benchmark::State& state)
{
    if (!shared->raw) {
        state.SkipWithError("PostgreSQL only");
        return;
    }
    PGconn* conn = shared->raw;
    const QByteArray sql = LedgerSelect.toUtf8();
    for (auto _ : state) {
        PQclear(PQexec(conn, "BEGIN"));
        int rows = 0;
        PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsetSingleRowMode(conn);
        while (PGresult* r = PQgetResult(conn)) {
            rows += TakeValues(r);
            PQclear(r);
        }
        PQclear(PQexec(conn, "COMMIT"));
        if (rows != LedgerRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * LedgerRows);
}

enum class Way { SingleRow, Whole, Cursor, CursorAhead };

void RawWide(benchmark::State& state, Way way, int wanted)
{
    if (!shared->raw) {
        state.SkipWithError("PostgreSQL only");
        return;
    }
    PGconn* conn = shared->raw;
    const QByteArray sql = WideSelect(wanted);
    for (auto _ : state) {
        PQclear(PQexec(conn, "BEGIN"));
        int rows = 0;
        if (way == Way::CursorAhead) {
            // The next FETCH is sent before the rows of the one received
            // are taken, so that the server makes them meanwhile.
            const QByteArray first = "DECLARE bench_c NO SCROLL CURSOR FOR " + sql + "; FETCH " +
                                     QByteArray::number(CursorRows) + " FROM bench_c";
            const QByteArray next = "FETCH " + QByteArray::number(CursorRows) + " FROM bench_c";
            PQsendQuery(conn, first.constData());
            std::vector<PGresult*> got;
            while (PGresult* r = PQgetResult(conn))
                got.push_back(r);
            PGresult* chunk = got.empty() ? nullptr : got.back();
            got.pop_back();
            for (PGresult* r : got)
                PQclear(r);
            while (chunk) {
                const bool more = PQntuples(chunk) == CursorRows;
                if (more)
                    PQsendQuery(conn, next.constData());
                rows += TakeValues(chunk);
                PQclear(chunk);
                chunk = nullptr;
                if (more) {
                    chunk = PQgetResult(conn);
                    while (PGresult* end = PQgetResult(conn))
                        PQclear(end);
                }
            }
        } else if (way == Way::Cursor) {
            const QByteArray first = "DECLARE bench_c NO SCROLL CURSOR FOR " + sql + "; FETCH " +
                                     QByteArray::number(CursorRows) + " FROM bench_c";
            PQsendQuery(conn, first.constData());
            int got = CursorRows;
            while (PGresult* r = PQgetResult(conn)) {
                if (PQresultStatus(r) == PGRES_TUPLES_OK)
                    rows += got = TakeValues(r);
                PQclear(r);
            }
            const QByteArray next = "FETCH " + QByteArray::number(CursorRows) + " FROM bench_c";
            while (got == CursorRows) {
                PGresult* r = PQexec(conn, next.constData());
                rows += got = TakeValues(r);
                PQclear(r);
            }
        } else {
            PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            if (way == Way::SingleRow)
                PQsetSingleRowMode(conn);
            while (PGresult* r = PQgetResult(conn)) {
                rows += TakeValues(r);
                PQclear(r);
            }
        }
        PQclear(PQexec(conn, "COMMIT"));
        if (rows != wanted)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * wanted);
}

void RawWideSingleRow(benchmark::State& state) { RawWide(state, Way::SingleRow, ReadRows); }
void RawWideWhole(benchmark::State& state) { RawWide(state, Way::Whole, ReadRows); }
void RawWideCursor(benchmark::State& state) { RawWide(state, Way::Cursor, ReadRows); }
void RawWideCursorAhead(benchmark::State& state) { RawWide(state, Way::CursorAhead, ReadRows); }
void RawWideSingleRow10(benchmark::State& state) { RawWide(state, Way::SingleRow, 10); }
void RawWideWhole10(benchmark::State& state) { RawWide(state, Way::Whole, 10); }
void RawWideCursor10(benchmark::State& state) { RawWide(state, Way::Cursor, 10); }

} // namespace

BENCHMARK(ClientInsert500)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ClientInsert500FirstOfItsShape)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ServerInsert500)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ReadInTransaction)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReadOutside)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReadInTransactionLookingUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ReadOutsideLookingUp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LedgerRowsRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(RawLedgerRows)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(RawWideSingleRow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawWideWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawWideCursor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawWideCursorAhead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawWideSingleRow10)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(RawWideWhole10)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(RawWideCursor10)->Unit(benchmark::kMicrosecond)->Iterations(500);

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
                                      {"ReadOutsideLookingUp/iterations:10", "RawRead/iterations:10"},
                                      {"LedgerRowsRead/iterations:10", "RawLedgerRows/iterations:10"}});
}
