#pragma once
// What the bill and the trade document benchmarks share: the in-process
// server of the plug-in fixture on SQLite behind the local connection, a
// raw connection to the same account set file with the server's text
// collation, the raw read of every value, the apply of a lines' delta alone
// and the event loop run outside the timing.

#include "bench/BenchRatio.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"
#include "platform/sql/CollationInternal.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <memory>
#include <sqlite3.h>

namespace tallybench {

// The fixture's server and shell; the derived set-up changes the account
// set, then calls Start.
struct DocumentBenchEnv {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local, tallytest::Backend::SQLite};
    std::unique_ptr<frameworktest::InProcessPlugin> plugin;
    QString file;
    // Ids of the raw inserts, far above the module's.
    int rawEntry = 10000000;

    // Logs in again (the rights and options set up take effect), starts the
    // in-process plug-in, sets the document date 2026-03-05 and names the
    // account set's file.
    void Start()
    {
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        plugin = std::make_unique<frameworktest::InProcessPlugin>(*fixture.shell);
        fixture.shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        file = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
    }
};

// The text columns' collation, as the server's connections register it.
inline int CompareText(void* collator, int aLength, const void* a, int bLength, const void* b)
{
    return static_cast<platform::sql::detail::TextCollator*>(collator)->CompareUtf8(
        static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// A raw connection to the account set file with the collation registered.
struct RawDb {
    sqlite3* db = nullptr;
    platform::sql::detail::TextCollator collator;
    RawDb(const QString& file, bool write)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
        sqlite3_create_collation_v2(db, platform::sql::SqliteCollationName, SQLITE_UTF8, &collator, CompareText, nullptr);
    }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
};

// Steps through the rows of a statement reading every value as text;
// answers the number of rows.
inline int ReadAll(sqlite3* db, const char* sql)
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

// Headers 1 to count through one prepared INSERT whose parameters are the
// id, the number (<prefix> and the id in seven digits) and the date (a day
// of March 2026, 1 + id % 28).
inline void FillHeaders(sqlite3* db, const char* insertSql, const char* prefix, int count)
{
    sqlite3_stmt* head = nullptr;
    if (sqlite3_prepare_v2(db, insertSql, -1, &head, nullptr) != SQLITE_OK)
        qFatal("%s: %s", insertSql, sqlite3_errmsg(db));
    for (int i = 1; i <= count; ++i) {
        const QByteArray num = (QLatin1String(prefix) + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))).toUtf8();
        const QByteArray date = QStringLiteral("2026-03-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(head, 1, i);
        sqlite3_bind_text(head, 2, num.constData(), int(num.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(head) != SQLITE_DONE)
            qFatal("headers: %s", sqlite3_errmsg(db));
        sqlite3_reset(head);
    }
    sqlite3_finalize(head);
}

// Runs the events the timed step left (deferred deletes, timers) outside
// the timing.
inline void ProcessEventsUntimed(benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// The delta of `lines` new lines (DocEntry docEntry, DocIt from firstLine,
// item 7, 2.5 units) alone applied through a line provider in a server
// transaction that is rolled back: the server's share of a save.
inline void ApplyLinesAlone(benchmark::State& state, const QString& provider, int docEntry, int firstLine, int lines)
{
    platform::ClientDataSet data;
    data.SetRemoteServer(QXDllExport::AppServer);
    data.SetProviderName(provider);
    data.SetCommandText(QStringLiteral("WHERE 1 = -1"));
    data.Open();
    for (auto _ : state) {
        state.PauseTiming();
        data.CancelUpdates();
        for (int i = 1; i <= lines; ++i) {
            data.Append();
            data.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
            data.FieldByName(QStringLiteral("DocIt")).SetAsInteger(firstLine + i - 1);
            data.FieldByName(QStringLiteral("ItNum")).SetAsInteger(i);
            data.FieldByName(QStringLiteral("PartID")).SetAsInteger(7);
            data.FieldByName(QStringLiteral("Qty")).SetAsFloat(2.5);
            data.Post();
        }
        state.ResumeTiming();
        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(data, false);
        QXDllExport::ServerRollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace tallybench
