#pragma once
// What the benchmarks of forms over a filled account set share: the plug-in
// fixture's in-process server behind the local connection on the run's
// backend (SQLite, or PostgreSQL with TALLY_TEST_PG set), the raw access to
// its account set "demo" for filling and for the raw statements, and the
// item categories the item benchmarks fill.

#include "bench/RawSql.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "testing/PluginFixture.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <initializer_list>
#include <span>
#include <vector>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tallybench {

struct ServerBench {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local,
                                     OnPostgres() ? tallytest::Backend::PostgreSQL : tallytest::Backend::SQLite};
    frameworktest::InProcessPlugin plugin{*fixture.shell};
    // The account set "demo": its SQLite file, or on PostgreSQL libpq's
    // connection string (the other one is empty).
    QString file;
    QByteArray pgInfo;

    ServerBench()
    {
        if (OnPostgres())
            pgInfo = PgConnInfo(fixture.server.Set(QStringLiteral("demo")).Row().DBName);
        else
            file = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
    }

    // Runs the statements in order through libpq; a failing one ends the
    // run with the server's message.
    void PgExecute(std::span<const char* const> statements) const
    {
        PGconn* c = PQconnectdb(pgInfo.constData());
        for (const char* sql : statements) {
            PGresult* r = PQexec(c, sql);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("filling failed: %s", PQerrorMessage(c));
            PQclear(r);
        }
        PQfinish(c);
    }
    void PgExecute(std::initializer_list<const char*> statements) const
    {
        PgExecute(std::span<const char* const>(statements.begin(), statements.size()));
    }

    // The fill of the run's backend: the PostgreSQL statements then VACUUM
    // ANALYZE, or the SQLite statements (SqliteExecute).
    // The same statements on either backend.
    void FillBackend(const std::vector<QByteArray>& statements) const
    {
        std::vector<const char*> texts;
        for (const QByteArray& s : statements)
            texts.push_back(s.constData());
        FillBackend(texts, texts);
    }
    void FillBackend(std::span<const char* const> pg, std::span<const char* const> sqlite) const
    {
        if (OnPostgres()) {
            PgExecute(pg);
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(sqlite);
        }
    }

    // Runs the statements in order in one transaction on the SQLite file,
    // then ANALYZE; a failing one ends the run with SQLite's message.
    void SqliteExecute(std::span<const char* const> statements) const
    {
        sqlite3* db = OpenSqlite(file, SQLITE_OPEN_READWRITE);
        const auto run = [db](const char* sql) {
            char* error = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
                qFatal("filling failed: %s", error);
        };
        run("BEGIN");
        for (const char* sql : statements)
            run(sql);
        run("COMMIT");
        run("ANALYZE");
        sqlite3_close(db);
    }
};

// Times a look-up once an iteration: lookup() runs it and answers the rows
// it got; a run with another count than expected is skipped with an error.
// The events it posted are processed outside the timing; the items
// processed are the expected rows.
template <class Lookup>
void TimeLookup(benchmark::State& state, int expected, const Lookup& lookup)
{
    for (auto _ : state) {
        if (lookup() != expected)
            state.SkipWithError("wrong row count");
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

// Item categories 1 to 50 (T0101001, code "C<n>", name "分类<n>", level
// code n in three digits): the statement for PostgreSQL, and the inserts
// into an open SQLite account set.
inline constexpr const char* PgItemCategories =
    "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, Levels, IsLeaf) "
    "SELECT g, 10, 'C' || g, '分类' || g, lpad(g::text, 3, '0'), 1, 1 FROM generate_series(1, 50) AS g";

inline void SqliteItemCategories(sqlite3* db)
{
    for (int c = 1; c <= 50; ++c) {
        const QByteArray sql = QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, Levels, "
                                              "IsLeaf) VALUES (%1, 10, 'C%1', '分类%1', '%2', 1, 1)")
                                   .arg(c)
                                   .arg(c, 3, 10, QLatin1Char('0'))
                                   .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
}

} // namespace tallybench
