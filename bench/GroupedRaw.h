#pragma once
// The raw side of the grouped query benchmarks: the list's statement, the
// level GROUP BY queries and the total, each read whole (every value
// touched) once per iteration on one connection (libpq on PostgreSQL, the
// SQLite file otherwise).

#include "bench/RawSql.h"

#include <vector>

namespace tallybench {

// One statement read whole (every value touched); its row count.
inline int ReadOnce(const QByteArray& sql, const QByteArray& pgInfo, sqlite3* db, PGconn* conn)
{
    int count = 0;
    if (conn) {
        PGresult* r = PQexec(conn, sql.constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            qFatal("raw read failed: %s", PQerrorMessage(conn));
        count = PQntuples(r);
        const int columns = PQnfields(r);
        for (int row = 0; row < count; ++row)
            for (int col = 0; col < columns; ++col)
                benchmark::DoNotOptimize(PQgetvalue(r, row, col));
        PQclear(r);
        return count;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("raw read failed: %s", sqlite3_errmsg(db));
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int col = 0; col < columns; ++col)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
        ++count;
    }
    sqlite3_finalize(stmt);
    return count;
}

inline void RawReadAll(benchmark::State& state, const std::vector<QByteArray>& statements, const QByteArray& pgInfo,
                       const QString& sqliteFile)
{
    sqlite3* db = OnPostgres() ? nullptr : OpenSqlite(sqliteFile, SQLITE_OPEN_READONLY);
    PGconn* conn = OnPostgres() ? PQconnectdb(pgInfo.constData()) : nullptr;
    for (auto _ : state)
        for (const QByteArray& sql : statements)
            benchmark::DoNotOptimize(ReadOnce(sql, pgInfo, db, conn));
    if (db)
        sqlite3_close(db);
    if (conn)
        PQfinish(conn);
}

} // namespace tallybench
