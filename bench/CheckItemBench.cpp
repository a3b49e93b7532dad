// Opening a check-item type of 100 000 items through the provider
// QX_FINBaseACheckItem (the three item tables joined with the category) into
// a client dataset, against the same four-table join read raw from SQLite
// with every value read, in the same run.
// Goal: the provider's open stays within 1.5x the raw join.

#include "bench/BenchRatio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/Collation.h"
#include "testing/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Item i gets DacvID 10000 + i, so the ids run from 10001 to 110000. Both benchmarks check their
// row count against this number, so a fill or a join that loses or doubles rows shows up as an
// error, not as a fast time.
constexpr int Items = 100000;
constexpr int Categories = 100;

// The left joins keep one row per item only because the fill writes one row per DacvID into
// T0102056 and T0102057 and one category per DacvLevel. A second match in a joined table would
// raise the count above Items.
const char* const RawJoin =
    "SELECT i.*, i2.*, i3.*, i.DacvID AS DacvNum, c.DacvLevelCode AS SortCode, c.DacvLevels, c.DacvLevelCode, "
    "c.DacvClassDesc, '' AS NullStr FROM T0102055 i LEFT JOIN T0102056 i2 ON i2.DacvID = i.DacvID "
    "LEFT JOIN T0102057 i3 ON i3.DacvID = i.DacvID LEFT JOIN T0102053 c ON c.DacvLevel = i.DacvLevel "
    "WHERE i.ACheckID = 4";

// The gateway's text collation on a raw connection (the schema's text
// columns and indexes name it).
int CompareUtf8(void*, int aSize, const void* a, int bSize, const void* b)
{
    // SQLite passes lengths in bytes and doesn't promise a terminating NUL, so both sizes have to
    // go into the conversion.
    return platform::sql::CompareText(QString::fromUtf8(static_cast<const char*>(a), aSize),
                                      QString::fromUtf8(static_cast<const char*>(b), bSize));
}

// The caller owns the handle and closes it. A collation belongs to one connection, so it is
// registered here on each open, before a statement can compare or index a text column that names
// it.
sqlite3* OpenRaw(const QString& file, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    sqlite3_create_collation(db, platform::sql::SqliteCollationName, SQLITE_UTF8, nullptr, &CompareUtf8);
    // The in-process server works on the same file, so a locked database is retried for up to 10
    // seconds before a call fails.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// The set is created first, since its name gives the file path, and it is filled before the client
// connects and logs in. The connection is declared after the server and so is destroyed before it.
struct Env {
    tallytest::TestServer server;
    std::unique_ptr<platform::remote::ServerConnection> connection;
    QString file;

    Env()
    {
        server.AddAccountSet(QStringLiteral("demo"));
        file = QDir(server.settings.DataPath).filePath(server.DBName(QStringLiteral("demo")) + QStringLiteral(".db"));
        Fill();
        connection = server.Connect(tallytest::ConnectionKind::Local);
        if (server.Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")) != 0)
            qFatal("log-in failed");
    }

    void Fill()
    {
        sqlite3* db = OpenRaw(file, SQLITE_OPEN_READWRITE);
        // One transaction spans the whole fill; otherwise each of the 300 000 item inserts would
        // commit on its own.
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("BEGIN failed: %s", sqlite3_errmsg(db));
        // The bench's categories only (a new set holds the system's 14 and 15).
        sqlite3_exec(db, "DELETE FROM T0102053", nullptr, nullptr, nullptr);
        for (int c = 1; c <= Categories; ++c) {
            // The first arg replaces every %1 and the second the zero-padded %2: c = 7 gives 'K7',
            // '分类7' and level code '4.007.'.
            const QByteArray sql = QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, "
                                                  "DacvClassDesc, DacvLevels, DacvLevelCode, PDacvLevelCode) VALUES "
                                                  "(%1, 4, 'K%1', '分类%1', 'K%1 - 分类%1', 1, '4.%2.', '4.')")
                                       .arg(c)
                                       .arg(c, 3, 10, QLatin1Char('0'))
                                       .toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* items = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvSField1, "
                           "DacvIField1, DacvFField1) VALUES (?, 4, ?, ?, ?, ?, ?, ?)",
                           -1, &items, nullptr);
        if (!items)
            qFatal("preparing the items failed: %s", sqlite3_errmsg(db));
        sqlite3_stmt* second = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T0102056 (DacvID, DacvSField6) VALUES (?, ?)", -1, &second, nullptr);
        sqlite3_stmt* third = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T0102057 (DacvID, DacvSField11) VALUES (?, ?)", -1, &third, nullptr);
        for (int i = 1; i <= Items; ++i) {
            const QByteArray code = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = QStringLiteral("核算项目%1").arg(i).toUtf8();
            sqlite3_bind_int(items, 1, 10000 + i);
            // Bindings outlive sqlite3_reset, while code and name end with this pass, so SQLite is
            // told to take its own copy. The literals below live as long as the program and are
            // bound without one.
            sqlite3_bind_text(items, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(items, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            // Spreads the items evenly, 1000 to a category: i = 99 goes to category 100 and i =
            // 100 to category 1, so the level stays within the 1 to 100 inserted above.
            sqlite3_bind_int(items, 4, 1 + i % Categories);
            sqlite3_bind_text(items, 5, "备注", -1, SQLITE_STATIC);
            sqlite3_bind_int(items, 6, i % 1000);
            sqlite3_bind_double(items, 7, i / 8.0);
            if (sqlite3_step(items) != SQLITE_DONE)
                qFatal("filling T0102055 failed: %s", sqlite3_errmsg(db));
            // A stepped statement must be reset before it takes new values.
            sqlite3_reset(items);
            for (sqlite3_stmt* part : {second, third}) {
                sqlite3_bind_int(part, 1, 10000 + i);
                sqlite3_bind_text(part, 2, "附加", -1, SQLITE_STATIC);
                sqlite3_step(part);
                sqlite3_reset(part);
            }
        }
        // Statements are finalized before the close, because sqlite3_close refuses a connection
        // that still has some open.
        for (sqlite3_stmt* st : {items, second, third})
            sqlite3_finalize(st);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("COMMIT failed: %s", sqlite3_errmsg(db));
        // Gathers planner statistics once the rows are in, so the join is planned on real table
        // sizes.
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Benchmark functions receive only their State, so they reach the environment through this
// pointer. It is valid only while main's Env lives.
Env* shared = nullptr;

void ProviderOpen(benchmark::State& state)
{
    for (auto _ : state) {
        // A new dataset per iteration makes each open fetch the rows again. It is destroyed at the
        // end of the loop body, after timing has resumed, so its teardown counts as well.
        platform::ClientDataSet items;
        items.SetRemoteServer(shared->connection.get());
        items.SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
        items.SetCommandText(QStringLiteral("WHERE ACheckID = 4"));
        items.Open();
        if (items.RecordCount() != Items) {
            const std::string message = std::to_string(items.RecordCount()) + " rows";
            state.SkipWithError(message.c_str());
            break;
        }
        // Events left over from the open are handled off the clock.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Items);
}

void RawJoinSelect(benchmark::State& state)
{
    // The connection is opened once, outside the timing, while preparing, stepping and finalizing
    // are timed in each iteration.
    sqlite3* db = OpenRaw(shared->file, SQLITE_OPEN_READONLY);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, RawJoin, -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        int count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Reading as text makes SQLite convert numbers too, and DoNotOptimize keeps the
            // compiler from dropping the unused results.
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++count;
        }
        sqlite3_finalize(stmt);
        if (count != Items) {
            const std::string message = std::to_string(count) + " raw rows";
            state.SkipWithError(message.c_str());
            break;
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Items);
}

BENCHMARK(ProviderOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(RawJoinSelect)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The directories are declared first so that they outlive the application and the server, and
    // the variables are set before either is constructed.
    QTemporaryDir configDir, dataHome;
    qputenv("TALLY_CONFIG_DIR", configDir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    Env env;
    shared = &env;
    // The names must match the registered benchmarks; the first is measured against the second.
    const int rc = tallybench::RunWithRatios(argc, argv, {{"ProviderOpen", "RawJoinSelect"}});
    shared = nullptr;
    return rc;
}
