// GetRecords of 100,000 rows through TQXLocalAppServer into a client dataset,
// against stepping the same SELECT with the bare sqlite3 C API and building
// the same rows as Variants, in the same run (goal: at most 2x). ApplyUpdates
// of a 500-row delta, in rows per second, on SQLite and, when TALLY_TEST_PG
// names a cluster, on PostgreSQL.
#include "bench/BenchRatio.h"
#include "controls/QXProvider.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace platform;
using namespace platform::sql;

namespace {

// Used by the fill, the row check and the rows-per-second figures, so all three change together.
constexpr int Rows = 100000;
constexpr int DeltaRows = 500;
// Both read benchmarks run this same text, so they fetch the same columns and rows.
const char* const Select = "SELECT DocEntry, LineNum, ItemCode, ItemName, Quantity, Price, DocDate, WhsCode FROM T0210120";
const char* const Schema =
    "CREATE TABLE T0210120 (DocEntry int NOT NULL, LineNum int NOT NULL, ItemCode nvarchar(20) NOT NULL, "
    "ItemName nvarchar(60) NULL, Quantity numeric(19,6) NULL, Price numeric(19,6) NULL, DocDate datetime NULL, "
    "WhsCode nvarchar(8) NULL);\n"
    "CREATE TABLE T0210110 (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(20) NOT NULL, Total numeric(19,6) NULL)";

// The rewriter uses the connection's types and the query refers to both. Members are destroyed in
// reverse order, so the query goes first and the connection last.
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

// The path is computed from the folder, which therefore has to be declared first. The folder and
// the database in it are removed with the fixture.
struct Fixture {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("bench.db"));

    Fixture()
    {
        ConnectionDescriptor d;
        d.database = path;
        // This session ends with the constructor, so each benchmark opens the filled file through
        // a connection of its own.
        Session s(d);
        SqlBatch(*s.conn, *s.rewriter).Execute(QString::fromLatin1(Schema));
        // One transaction covers the whole fill; otherwise SQLite would commit each of the 100 000
        // rows separately.
        s.conn->BeginTrans();
        Statement insert = s.conn->Prepare(QStringLiteral("INSERT INTO T0210120 VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        const DateTime start = DateTime::FromDate(QDate(2024, 1, 1));
        for (int i = 0; i < Rows; ++i) {
            insert.BindAll({i / 10, i % 10, QStringLiteral("P%1").arg(i % 5000, 6, 10, QLatin1Char('0')),
                            QStringLiteral("存货名称 %1 规格型号").arg(i % 5000), 1.0 + i % 17, 3.25 + (i % 101) * 0.5,
                            start.AddDays(i % 366), QStringLiteral("WH0%1").arg(i % 7)});
            insert.Execute();
        }
        s.conn->CommitTrans();
    }
};

Fixture& Data()
{
    // Built on the first call and then shared. Both read benchmarks make that call before their
    // timing loop, so the fill is never measured.
    static Fixture fixture;
    return fixture;
}

void BareApiRows(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    for (auto _ : state) {
        // Declared inside the loop, so allocating and freeing the rows counts, as it does for the
        // client dataset on the other side.
        std::vector<QList<Variant>> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            QList<Variant> row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) {
                // The choice follows the stored type of each value, not the declared column type.
                // NULL ends in the default branch, and so would a blob.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: row.append(Variant(qint64(sqlite3_column_int64(stmt, i)))); break;
                case SQLITE_FLOAT: row.append(Variant(sqlite3_column_double(stmt, i))); break;
                case SQLITE_TEXT:
                    // SQLite owns this text and keeps it valid only until the next step, so it is
                    // copied into a QString.
                    row.append(Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                                         sqlite3_column_bytes(stmt, i))));
                    break;
                default: row.append(Variant::Null()); break;
                }
            }
            rows.push_back(std::move(row));
        }
        // Rewinds the prepared statement so the next pass reads from the first row; preparing it
        // stays outside the timing.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void ProviderGetRecords(benchmark::State& state)
{
    ConnectionDescriptor d;
    d.database = Data().path;
    // Declared before the provider, which holds a plain pointer to its query, so the session
    // outlives it.
    Session s(d);
    TQXDataSetProvider provider(QStringLiteral("prvBench"));
    provider.SetDataSet(s.query.get());
    provider.SQLText = QString::fromLatin1(Select);
    TQXLocalAppServer server(provider);
    for (auto _ : state) {
        ClientDataSet cds;
        // The name must equal the one the provider was created with.
        cds.SetProviderName(QStringLiteral("prvBench"));
        cds.SetRemoteServer(&server);
        cds.Open();
        // A partial read would look fast, so any other count ends the benchmark with an error.
        if (cds.RecordCount() != Rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// 500 modified rows, key-only WHERE, written in one apply.
void RunApply(benchmark::State& state, const ConnectionDescriptor& d)
{
    Session s(d);
    SqlBatch batch(*s.conn, *s.rewriter);
    // The function is run several times while the iteration count is being found, and a PostgreSQL
    // database keeps the table between runs, so the old one is dropped first.
    batch.Execute(QStringLiteral("DROP TABLE IF EXISTS T0210110"));
    batch.Execute(QStringLiteral("CREATE TABLE T0210110 (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(20) NOT "
                                 "NULL, Total numeric(19,6) NULL)"));
    s.conn->BeginTrans();
    for (int i = 0; i < DeltaRows; ++i)
        s.conn->Execute(s.rewriter->Rewrite(QStringLiteral("INSERT INTO T0210110 (DocEntry, DocNum, Total) VALUES (%1, 'D%1', %2)")
                                                .arg(i)
                                                .arg(i * 1.25)));
    s.conn->CommitTrans();
    TQXDataSetProvider provider(QStringLiteral("prvApply"));
    provider.SetDataSet(s.query.get());
    provider.SQLText = QStringLiteral("SELECT DocEntry, DocNum, Total FROM T0210110");
    // From the second pass on the table holds names such as N7_1, while the delta still gives D7
    // as the original. Matching on the key alone lets the update find its row all the same.
    provider.UpdateMode = upWhereKeyOnly;
    const QList<FieldDesc> fields = provider.ResultFields();
    // Goes into the new DocNum, so every pass writes a value that differs from the stored one,
    // N7_1 and then N7_2.
    int round = 0;
    for (auto _ : state) {
        DataPacket delta;
        delta.fields = fields;
        ++round;
        for (int i = 0; i < DeltaRows; ++i) {
            // Each change is a pair: the original row, then the modified one, where an empty
            // Variant marks a column left unchanged. Only DocNum is written.
            delta.rows.push_back(PacketRow{rsOriginal, {i, QStringLiteral("D%1").arg(i), i * 1.25}, {}});
            delta.rows.push_back(PacketRow{rsModified, {Variant(), QStringLiteral("N%1_%2").arg(i).arg(round), Variant()}, {}});
        }
        int errors = 0;
        Variant owner;
        const DataPacket result = provider.ApplyUpdates(delta, 0, errors, owner);
        if (errors != 0)
            state.SkipWithError("apply failed");
    }
    // Counts changed records, 500 a pass, although the delta holds 1 000 packet rows.
    state.SetItemsProcessed(state.iterations() * DeltaRows);
}

void ApplySQLite(benchmark::State& state)
{
    // A new folder for each call; it is declared before the session inside RunApply opens the file
    // and is removed after that session has closed.
    QTemporaryDir folder;
    ConnectionDescriptor d;
    d.database = folder.filePath(QStringLiteral("apply.db"));
    RunApply(state, d);
}

void ApplyPostgreSQL(benchmark::State& state)
{
    const QString pg = qEnvironmentVariable("TALLY_TEST_PG");
    if (pg.isEmpty()) {
        // Without a cluster the case shows up as skipped with this message, and the loop below
        // does no work.
        state.SkipWithError("TALLY_TEST_PG is not set");
        for (auto _ : state) {
        }
        return;
    }
    RunApply(state, ConnectionDescriptor::Parse(pg));
}

} // namespace

BENCHMARK(BareApiRows)->Unit(benchmark::kMillisecond);
BENCHMARK(ProviderGetRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplySQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyPostgreSQL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The names are those BENCHMARK takes from the functions. The apply cases have no counterpart
    // and report only their own speed.
    return tallybench::RunWithRatios(argc, argv, {{"ProviderGetRecords", "BareApiRows"}});
}
