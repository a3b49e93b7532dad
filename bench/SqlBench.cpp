// Stepping a 100,000-row provider-style SELECT through Connection against the
// bare sqlite3 C API stepping the same statement in the same process. The
// baselines read every column; "Values" also builds the Variant a provider
// keeps (texts copied, dates left as their stored text). The gateway's
// figure should stay within 1.3x of BareApiValues.
//
// A keyed one-row read with two positional values, as the server's own
// look-ups run it again and again (GatewayQuery::OpenStatement: the text
// rendered by the session's rewriter, kept) against the same native text
// run on the connection (prepared statements pooled by the connection):
// GatewayLookup / NativeLookup is what the gateway adds to a small read.
#include "platform/sql/Collation.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace platform;
using namespace platform::sql;

namespace {

// The fill and the row rates both use this figure, and Lookups depends on it too: at ten lines a
// document it gives DocEntry 0 to 9999, the range its keys cycle through. With fewer rows, some
// look-ups would find nothing.
constexpr int Rows = 100000;
// The order is that of the table's primary key, so SQLite can take it from the key's index instead
// of sorting.
const char* const Select = "SELECT DocEntry, LineNum, ItemCode, ItemName, Quantity, Price, LineTotal, DocDate, "
                           "WhsCode, Closed FROM T0210120 ORDER BY DocEntry, LineNum";

struct Fixture {
    // Must stay declared before path, whose initializer calls it. The directory and the database
    // in it are removed when the fixture is destroyed.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("bench.db"));

    Fixture()
    {
        ConnectionDescriptor d;
        d.database = path;
        auto c = Connection::Open(d);
        c->Execute(QStringLiteral("CREATE TABLE T0210120 (DocEntry INTEGER, LineNum INTEGER, ItemCode %1, ItemName %2, "
                                  "Quantity NUMERIC(19,6), Price NUMERIC(19,6), LineTotal NUMERIC(19,6), DocDate DATETIME, "
                                  "WhsCode %3, Closed BIT, PRIMARY KEY (DocEntry, LineNum))")
                       .arg(TextTypeSql(Backend::SQLite, FieldType::String, 20),
                            TextTypeSql(Backend::SQLite, FieldType::WideString, 60),
                            TextTypeSql(Backend::SQLite, FieldType::String, 8)));
        // One transaction around the whole fill; otherwise SQLite would commit each of the 100,000
        // inserts on its own.
        c->BeginTrans();
        Statement insert = c->Prepare(QStringLiteral("INSERT INTO T0210120 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const DateTime start = DateTime::FromDate(QDate(2024, 1, 1));
        for (int i = 0; i < Rows; ++i) {
            const double qty = 1 + i % 17, price = 3.25 + (i % 101) * 0.5;
            // Values follow from i alone, so every run reads the same data. Row 12345 gets
            // DocEntry 1234, LineNum 5, item P002345, quantity 1 + 3 = 4, price 3.25 + 23 * 0.5 =
            // 14.75, total 59, date 2024-09-24, warehouse WH04 and Closed true.
            insert.BindAll({i / 10, i % 10, QStringLiteral("P%1").arg(i % 5000, 6, 10, QLatin1Char('0')),
                            QStringLiteral("存货名称 %1 规格型号").arg(i % 5000), qty, price, qty * price,
                            start.AddDays(i % 366), QStringLiteral("WH0%1").arg(i % 7), i % 3 == 0});
            insert.Execute();
        }
        c->CommitTrans();
    }
};

// Built on the first call and kept until the program exits, so all benchmarks share one filled
// file. Callers first reach it before their timed loop, which keeps the fill out of the figures.
Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BareApi(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    for (auto _ : state) {
        std::int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                // The type is asked per value, not per column: under SQLite's NUMERIC affinity a
                // whole quantity such as 4.0 is stored as an integer, while a price of 14.75 stays
                // a float.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt, i); break;
                case SQLITE_FLOAT: sum += std::int64_t(sqlite3_column_double(stmt, i)); break;
                case SQLITE_TEXT: sum += reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))[0] + sqlite3_column_bytes(stmt, i); break;
                default: break;
                }
            }
        }
        // Rewinds the statement so that the next iteration steps from the first row again;
        // preparing it stays outside the timing.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Counts rows, not column values, so the rate shown is rows per second.
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BareApiValues(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, Select, -1, &stmt, nullptr);
    for (auto _ : state) {
        std::size_t count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                Variant v;
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: v = Variant(qint64(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: v = Variant(sqlite3_column_double(stmt, i)); break;
                case SQLITE_TEXT:
                    // SQLite's text buffer lasts only until the next step, so the text is decoded
                    // into a QString of its own. The length passed is in bytes, which matters for
                    // the Chinese item names.
                    v = Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                                  sqlite3_column_bytes(stmt, i)));
                    break;
                default: v = Variant::Null(); break;
                }
                // Gateway adds up the same type codes, so this bookkeeping weighs on both sides
                // alike.
                count += std::size_t(v.Type());
                benchmark::DoNotOptimize(v);
            }
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(count);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void Gateway(benchmark::State& state)
{
    ConnectionDescriptor d;
    d.database = Data().path;
    auto c = Connection::Open(d);
    // Prepared once, as in the baselines, so the loop times stepping and fetching values only.
    Statement s = c->Prepare(QString::fromLatin1(Select));
    for (auto _ : state) {
        std::size_t count = 0;
        while (s.Next()) {
            const int n = s.ColumnCount();
            for (int i = 0; i < n; ++i) {
                Variant v = s.Value(i);
                count += std::size_t(v.Type());
                benchmark::DoNotOptimize(v);
            }
        }
        s.Reset();
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Both key columns are fixed, so a look-up yields at most one row.
const QString LookupText = QStringLiteral("SELECT ItemCode, ItemName, Quantity FROM T0210120 WHERE DocEntry = ? AND LineNum = ?");

// Runs one keyed look-up an iteration, each with other key values.
template <class Open>
void Lookups(benchmark::State& state, Open open)
{
    ConnectionDescriptor d;
    d.database = Data().path;
    auto c = Connection::Open(d);
    SqlRewriter rewriter(Backend::SQLite, &c->Types());
    GatewayQuery query(*c, rewriter);
    // Rendered once before the loop, so NativeLookup's figure holds no rendering.
    const QString native = query.RenderPositional(LookupText, {Variant(1), Variant(1)}, true).sql;
    int i = 0;
    for (auto _ : state) {
        // Iteration 12345 asks for DocEntry 2345, LineNum 5. The keys repeat after 10,000
        // iterations, so a tenth of the rows is visited. Building the value list and destroying
        // the statement are timed for both variants.
        Statement st = open(*c, query, native, QList<Variant>{Variant(i % 10000), Variant(i % 10)});
        benchmark::DoNotOptimize(st.Next());
        ++i;
    }
}

void GatewayLookup(benchmark::State& state)
{
    // Passes the unrendered text, so whatever OpenStatement does to find or render the native form
    // falls within the timing.
    Lookups(state, [](Connection&, GatewayQuery& query, const QString&, const QList<Variant>& values) {
        return query.OpenStatement(LookupText, values);
    });
}

void NativeLookup(benchmark::State& state)
{
    // Takes the same path through Lookups but skips the gateway query, leaving the connection's
    // own cost as the baseline.
    Lookups(state, [](Connection& c, GatewayQuery&, const QString& native, const QList<Variant>& values) {
        return c.Query(native, values);
    });
}

} // namespace

BENCHMARK(BareApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BareApiValues)->Unit(benchmark::kMillisecond);
BENCHMARK(Gateway)->Unit(benchmark::kMillisecond);
BENCHMARK(GatewayLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(NativeLookup)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
