#pragma once
// What the picker benchmarks measure their loads against: the statement the
// server runs for a picker's command text (the provider's SELECT wrapped and
// rewritten for the backend), read straight from SQLite or libpq with every
// value taken. On SQLite by default; with TALLY_TEST_PG set, on PostgreSQL.

#include "platform/sql/Collation.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/settings/ServerSettings.h"
#include "server/routines/LevelType.h"
#include "server/sysdb/SystemData.h"
#include "testing/PluginFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tallybench {

inline bool OnPostgres()
{
    return !tallytest::PgText().isEmpty();
}

// The settings every session of the server runs with on PostgreSQL, so a
// raw side plans its statements as the server's do: jit = off,
// cursor_tuple_fraction = 1 and parallel_tuple_cost = 0.05 as
// platform/sql/PgBackend.cpp sets them when it connects, work_mem as
// server/core/ServiceModule.cpp sets it for each session
// (ServerSettings::DefaultWorkMem). As libpq's "options" (-c ...) and as
// the SET statements of a connection already open.
inline QByteArray PgSessionOptions()
{
    return "-c jit=off -c cursor_tuple_fraction=1 -c parallel_tuple_cost=0.05 -c work_mem=" +
           QByteArray::number(ServerSettings::DefaultWorkMem) + "MB";
}

inline QString PgSessionSet()
{
    return QStringLiteral("SET jit = off; SET cursor_tuple_fraction = 1; SET parallel_tuple_cost = 0.05; "
                          "SET work_mem = '%1MB'")
        .arg(ServerSettings::DefaultWorkMem);
}

// libpq's connection string for a database of the test cluster, with the
// server's session settings (PgSessionOptions).
inline QByteArray PgConnInfo(const QString& database)
{
    const platform::sql::ConnectionDescriptor d = platform::sql::ConnectionDescriptor::Parse(tallytest::PgText());
    QString info = QStringLiteral("dbname='%1'").arg(database);
    if (!d.host.isEmpty())
        info += QStringLiteral(" host='%1'").arg(d.host);
    if (d.port)
        info += QStringLiteral(" port=%1").arg(d.port);
    if (!d.user.isEmpty())
        info += QStringLiteral(" user='%1'").arg(d.user);
    return info.toUtf8() + " options='" + PgSessionOptions() + "'";
}

inline int CompareUtf8(void*, int aSize, const void* a, int bSize, const void* b)
{
    return platform::sql::CompareText(QString::fromUtf8(static_cast<const char*>(a), aSize),
                                      QString::fromUtf8(static_cast<const char*>(b), bSize));
}

// GetLevelTypeID(LevelCode, GroupID, TypeID) on a raw SQLite connection, as
// the server registers it: the ID of the longest of the code and its
// leading parts (those ending at a dot) that has a T0110100 row of the
// group and type; NULL if none or an argument is NULL.
inline void RawLevelTypeID(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const QStringList codes = LevelType::CodeAndAncestors(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0])));
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ID FROM T0110100 WHERE GroupID = ?1 AND TypeID = ?2 AND LevelCode = ?3", -1, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_int(st, 1, sqlite3_value_int(argv[1]));
    sqlite3_bind_int(st, 2, sqlite3_value_int(argv[2]));
    // The whole code first, then each leading part from the longest.
    for (const QString& code : codes) {
        const QByteArray text = code.toUtf8();
        sqlite3_bind_text(st, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
            sqlite3_finalize(st);
            return;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_result_null(ctx);
}

// An SQLite account-set file with the server's collation and the scalar
// functions the providers' texts call.
inline sqlite3* OpenSqlite(const QString& file, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    sqlite3_create_collation(db, platform::sql::SqliteCollationName, SQLITE_UTF8, nullptr, &CompareUtf8);
    sqlite3_create_function_v2(db, "GetLevelTypeID", 3, SQLITE_UTF8, nullptr, &RawLevelTypeID, nullptr, nullptr,
                               nullptr);
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// A provider's SELECT as the system data stores it: its fragments
// ("{sql: path Name=Value ...}") and column sets put in, as the build does
// (path inside sourceDir, the source tree).
inline QString ExpandedProvider(const QString& path, const QString& sourceDir)
{
    return SystemData::ReadSource(sourceDir, QDir(sourceDir).relativeFilePath(path)).provider.SqlSelect;
}

// A provider's SELECT as the server runs it, from its source file in the
// source tree (TALLY_SOURCE_DIR).
inline QString ProviderSql(const QString& path)
{
    return ExpandedProvider(path, QStringLiteral(TALLY_SOURCE_DIR));
}
// The statement the server runs for a picker's command text ("TOP n WHERE
// ..." around the provider's SQL), in the backend's SQL.
inline QByteArray RawStatement(const QString& commandText, const QString& providerSql)
{
    const qsizetype p = commandText.indexOf(QStringLiteral(" WHERE "));
    const QString text = QStringLiteral("SELECT ") + commandText.left(p + 1) + QStringLiteral("* FROM (") +
                         providerSql + QStringLiteral(" ) DERIVEDTBL ") + commandText.mid(p + 1);
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                     : platform::sql::Backend::SQLite);
    return rewriter.Rewrite(text).toUtf8();
}

// Runs sql once per iteration, through libpq (pgInfo) on PostgreSQL or on
// the SQLite file otherwise, reading every value; a failing statement or a
// row count other than rows ends the benchmark with an error.
inline void RawRead(benchmark::State& state, const QByteArray& sql, const QByteArray& pgInfo,
                    const QString& sqliteFile, int rows)
{
    int count = 0;
    if (OnPostgres()) {
        PGconn* conn = PQconnectdb(pgInfo.constData());
        for (auto _ : state) {
            PGresult* r = PQexec(conn, sql.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQerrorMessage(conn));
                PQclear(r);
                break;
            }
            count = PQntuples(r);
            const int columns = PQnfields(r);
            for (int row = 0; row < count; ++row)
                for (int col = 0; col < columns; ++col)
                    benchmark::DoNotOptimize(PQgetvalue(r, row, col));
            PQclear(r);
        }
        PQfinish(conn);
    } else {
        sqlite3* db = OpenSqlite(sqliteFile, SQLITE_OPEN_READONLY);
        for (auto _ : state) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            const int columns = sqlite3_column_count(stmt);
            count = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int col = 0; col < columns; ++col)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
                ++count;
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
    }
    if (count != rows)
        state.SkipWithError("wrong raw row count");
    state.SetItemsProcessed(state.iterations() * rows);
}

// The rows of sql read once as text, a NULL as an empty text (through libpq
// on PostgreSQL, else on the SQLite file); a failing statement gives none.
// For the checks that compare a raw side's rows with the system's.
inline std::vector<QStringList> RawTextRows(const QByteArray& sql, const QByteArray& pgInfo, const QString& sqliteFile)
{
    std::vector<QStringList> rows;
    if (OnPostgres()) {
        PGconn* conn = PQconnectdb(pgInfo.constData());
        PGresult* r = PQexec(conn, sql.constData());
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int row = 0; row < PQntuples(r); ++row) {
                QStringList values;
                for (int col = 0; col < PQnfields(r); ++col)
                    values << (PQgetisnull(r, row, col) ? QString() : QString::fromUtf8(PQgetvalue(r, row, col)));
                rows.push_back(values);
            }
        PQclear(r);
        PQfinish(conn);
    } else {
        sqlite3* db = OpenSqlite(sqliteFile, SQLITE_OPEN_READONLY);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QStringList values;
                for (int col = 0; col < sqlite3_column_count(stmt); ++col) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
                    values << (text ? QString::fromUtf8(text) : QString());
                }
                rows.push_back(values);
            }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    return rows;
}

// Runs the write sql (statements with their own BEGIN/COMMIT) once per
// iteration through libpq (pgInfo) on PostgreSQL or on the SQLite file
// otherwise (temp_store in memory, as the server's connections); reset runs
// before each iteration outside the timing. A failure ends the benchmark
// with an error; items are counted per iteration.
inline void RawWrite(benchmark::State& state, const char* sql, const QByteArray& pgInfo, const QString& sqliteFile,
                     int items, const std::function<void()>& reset = {}, const QByteArray* each = nullptr);

// The same with the statements of each iteration made by next (outside the
// timing): a write whose values change every iteration.
inline void RawWriteEach(benchmark::State& state, const std::function<QByteArray()>& next, const QByteArray& pgInfo,
                         const QString& sqliteFile, int items)
{
    QByteArray sql;
    RawWrite(state, nullptr, pgInfo, sqliteFile, items, [&] { sql = next(); }, &sql);
}

inline void RawWrite(benchmark::State& state, const char* sql, const QByteArray& pgInfo, const QString& sqliteFile,
                     int items, const std::function<void()>& reset, const QByteArray* each)
{
    PGconn* pg = OnPostgres() ? PQconnectdb(pgInfo.constData()) : nullptr;
    sqlite3* db = OnPostgres() ? nullptr : OpenSqlite(sqliteFile, SQLITE_OPEN_READWRITE);
    if (db)
        sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        if (reset) {
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        if (each)
            sql = each->constData();
        if (pg) {
            PGresult* r = PQexec(pg, sql);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                state.SkipWithError(PQerrorMessage(pg));
            PQclear(r);
        } else {
            char* error = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
                state.SkipWithError(error);
                sqlite3_free(error);
            }
        }
    }
    if (pg)
        PQfinish(pg);
    if (db)
        sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * items);
}

} // namespace tallybench
