// The trade document data module on the sales return tables
// (documents/tests/TestReturn.h) through the local connection, against raw
// SQLite in the same run, with 100 000 return headers and 1 000 000 lines:
// - the default navigation list (open returns by date and number, no row
//   limit) against the raw SELECT of its rows; goal <= 1.5x;
// - opening a return of 1 000 lines against the raw SELECTs of its header
//   and lines, every value read; goal <= 1.5x;
// - saving a new return of 1 000 lines (numbering, header and lines applied
//   in the server transaction, the reload) against the same rows written by
//   raw INSERTs in one transaction; goal <= 2x.
// Runs offscreen on SQLite. ApplyLinesOnly1000 (the lines' delta alone
// through the line provider) shows the server's share of the save.
// Measured on the 15-core build machine under load: navigation 1.2x, open
// 1.3-1.4x, save 8-10x, of which the server's apply of the 1 000 lines
// (6x alone) is about three fifths; the reload of the saved return is
// about an eighth.

#include "bench/BenchRatio.h"
#include "documents/tests/TestBill.h"
#include "documents/tests/TestReturn.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/sql/Collation.h"
#include "platform/sql/CollationInternal.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

constexpr int Lines = 1000;
constexpr int Returns = 100000;
constexpr int LinesPerReturn = 10;   // returns 2 ... 100 000

// The text columns' collation, as the server's connections register it
// (the return tables have indexes on text columns).
int CompareText(void* collator, int aLength, const void* a, int bLength, const void* b)
{
    return static_cast<platform::sql::detail::TextCollator*>(collator)->CompareUtf8(
        static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// Writes return lines through one prepared statement.
struct LineWriter {
    sqlite3_stmt* line = nullptr;
    explicit LineWriter(sqlite3* db)
    {
        sqlite3_prepare_v2(db,
                           "INSERT INTO T0810420 (DocEntry, DocIt, ItNum, ItStatus, PartID, Qty, Price, ItTotal, "
                           "FTCode, WHCode) VALUES (?, ?, ?, '0', ?, ?, 12.5, ?, '01', '02')",
                           -1, &line, nullptr);
    }
    ~LineWriter() { sqlite3_finalize(line); }
    void Write(int docEntry, int count)
    {
        for (int i = 1; i <= count; ++i) {
            sqlite3_bind_int(line, 1, docEntry);
            sqlite3_bind_int(line, 2, i);
            sqlite3_bind_int(line, 3, i);
            sqlite3_bind_int(line, 4, 7 + i % 50);
            sqlite3_bind_double(line, 5, 1.5 + i % 9);
            sqlite3_bind_double(line, 6, 12.5 * (1.5 + i % 9));
            if (sqlite3_step(line) != SQLITE_DONE)
                qFatal("lines: %s", sqlite3_errmsg(sqlite3_db_handle(line)));
            sqlite3_reset(line);
        }
    }
};

struct Env {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local, tallytest::Backend::SQLite};
    std::unique_ptr<frameworktest::InProcessPlugin> plugin;
    QString file;
    std::unique_ptr<doctest_return::TTestReturnDM> dm;
    int rawEntry = 10000000;

    Env()
    {
        auto& set = fixture.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', 1)"),
                    {platform::Variant(tallytest::PluginFixture::UserGroup)});
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        plugin = std::make_unique<frameworktest::InProcessPlugin>(*fixture.shell);
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        file = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
        Fill();
        dm = std::make_unique<doctest_return::TTestReturnDM>();
    }

    // Returns 1 to 100 000 (drafts of March), return 1 with 1 000 lines,
    // the others with ten.
    void Fill()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        platform::sql::detail::TextCollator collator;
        sqlite3_create_collation_v2(db, platform::sql::SqliteCollationName, SQLITE_UTF8, &collator, CompareText, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* head = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T0810400 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, "
                           "StatusDesc, HandWrtten, Printed, Maker, MakerID, DocCur, DocRate, CustomerID, DocTotal) "
                           "VALUES (?, 8104, ?, 1, '01', ?, 'CG', '草稿', 0, 0, '测试员', 'u1', 'RMB', 1, 5, 250)",
                           -1, &head, nullptr);
        for (int i = 1; i <= Returns; ++i) {
            const QByteArray num = QStringLiteral("SR%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
            const QByteArray date = QStringLiteral("2026-03-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(head, 1, i);
            sqlite3_bind_text(head, 2, num.constData(), int(num.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(head, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(head) != SQLITE_DONE)
                qFatal("fill: %s", sqlite3_errmsg(sqlite3_db_handle(head)));
            sqlite3_reset(head);
        }
        sqlite3_finalize(head);
        {
            LineWriter lines(db);
            lines.Write(1, Lines);
            for (int i = 2; i <= Returns; ++i)
                lines.Write(i, LinesPerReturn);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("fill: %s", sqlite3_errmsg(db));
        sqlite3_close(db);
    }

};


Env* shared = nullptr;


struct RawDb {
    sqlite3* db = nullptr;
    platform::sql::detail::TextCollator collator;
    explicit RawDb(bool write)
    {
        sqlite3_open_v2(shared->file.toUtf8().constData(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_create_collation_v2(db, platform::sql::SqliteCollationName, SQLITE_UTF8, &collator, CompareText, nullptr);
    }
    ~RawDb() { sqlite3_close(db); }
};

int ReadAll(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

void NavigationList100k(benchmark::State& state)
{
    doctest_return::TTestReturnDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.cdsNavigation.Close();
        dm.OpenNavigation();
        if (dm.cdsNavigation.RecordCount() < Returns) {
            state.SkipWithError("wrong row count");
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Returns);
}

void RawSelectNavigation(benchmark::State& state)
{
    RawDb raw(false);
    for (auto _ : state) {
        const int rows = ReadAll(raw.db, "SELECT * FROM T0810400 WHERE DocStatus <> 'CL' AND DocStatus <> 'CA' "
                                         "ORDER BY DocDate, DocNum");
        if (rows < Returns)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Returns);
}

void OpenReturn1000(benchmark::State& state)
{
    doctest_return::TTestReturnDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.OpenDocument(1);
        if (dm.LineCount() != Lines) {
            state.SkipWithError("wrong line count");
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void RawSelectReturn1000(benchmark::State& state)
{
    RawDb raw(false);
    for (auto _ : state) {
        const int head = ReadAll(raw.db, "SELECT * FROM T0810400 WHERE DocEntry = 1");
        const int lines = ReadAll(raw.db, "SELECT * FROM T0810420 WHERE DocEntry = 1");
        const int expenses = ReadAll(raw.db, "SELECT * FROM T0810430 WHERE DocEntry = 1");
        if (head != 1 || lines != Lines || expenses != 0)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void SaveNewReturn1000(benchmark::State& state)
{
    doctest_return::TTestReturnDM& dm = *shared->dm;
    for (auto _ : state) {
        state.PauseTiming();
        dm.NewDocument();
        for (int i = 0; i < Lines; ++i)
            dm.AddLine(7 + i % 50, "2.5");
        state.ResumeTiming();
        try {
            if (!dm.SaveDocument()) {
                state.SkipWithError("not saved");
                break;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The lines' delta alone through the return line provider, rolled back:
// the server's share of the save (provider, resolver, state rule).
void ApplyLinesOnly1000(benchmark::State& state)
{
    platform::ClientDataSet lines;
    lines.SetRemoteServer(QXDllExport::AppServer);
    lines.SetProviderName(QStringLiteral("QX_SALDocReturnIt"));
    lines.SetCommandText(QStringLiteral("WHERE 1 = -1"));
    lines.Open();
    for (auto _ : state) {
        state.PauseTiming();
        lines.CancelUpdates();
        for (int i = 1; i <= Lines; ++i) {
            lines.Append();
            lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(1);
            lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(Lines + i);
            lines.FieldByName(QStringLiteral("ItNum")).SetAsInteger(i);
            lines.FieldByName(QStringLiteral("PartID")).SetAsInteger(7);
            lines.FieldByName(QStringLiteral("Qty")).SetAsFloat(2.5);
            lines.Post();
        }
        state.ResumeTiming();
        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(lines, false);
        QXDllExport::ServerRollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void RawInsertReturn1000(benchmark::State& state)
{
    RawDb raw(true);
    for (auto _ : state) {
        const int entry = ++shared->rawEntry;
        sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
        const QByteArray head = QStringLiteral("INSERT INTO T0810400 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, "
                                               "DocStatus, StatusDesc, HandWrtten, Printed, Maker, MakerID, DocCur, DocRate) "
                                               "VALUES (%1, 8104, 'R%1', 1, '01', '2026-03-05 00:00:00', 'CG', '草稿', 0, 0, "
                                               "'测试员', 'u1', 'RMB', 1)")
                                    .arg(entry)
                                    .toUtf8();
        sqlite3_exec(raw.db, head.constData(), nullptr, nullptr, nullptr);
        {
            LineWriter lines(raw.db);
            lines.Write(entry, Lines);
        }
        sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

BENCHMARK(NavigationList100k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectNavigation)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenReturn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectReturn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNewReturn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyLinesOnly1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawInsertReturn1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Private settings and data folders: nothing of the user's is read or written.
    QTemporaryDir configDir, dataHome;
    qputenv("TALLY_CONFIG_DIR", configDir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"NavigationList100k", "RawSelectNavigation"},
                                              {"OpenReturn1000", "RawSelectReturn1000"},
                                              {"SaveNewReturn1000", "RawInsertReturn1000"},
                                              {"ApplyLinesOnly1000", "RawInsertReturn1000"}});
    env.dm.reset();
    shared = nullptr;
    return rc;
}
