#pragma once
// A scratch database for the benchmarks that run server routines straight
// on a connection: a file in a temporary folder on SQLite, or with
// TALLY_TEST_PG set (scripts/pg-cluster) a database of that cluster made
// for the run and dropped with it; the connection with a rewriter and a
// gateway query of the server's dialect, and the tables made from the
// tree's schema sources (TALLY_SOURCE_DIR) as the account set makes them,
// their column sets expanded. A bench that includes it links tally_sysdata.

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace tallybench {

struct ScratchDb {
    QTemporaryDir dir;
    QString pgName;
    std::unique_ptr<platform::sql::Connection> connection;
    std::unique_ptr<platform::sql::SqlRewriter> rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> query;

    static QString PgText() { return qEnvironmentVariable("TALLY_TEST_PG"); }

    // name: the SQLite file's and (with the process id) the database's name.
    explicit ScratchDb(const char* name)
    {
        using platform::sql::Connection;
        using platform::sql::ConnectionDescriptor;
        ConnectionDescriptor d;
        if (PgText().isEmpty()) {
            d.database = dir.filePath(QLatin1String(name) + QStringLiteral(".db"));
        } else {
            pgName = QStringLiteral("tally_bench_%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
            auto admin = Connection::Open(ConnectionDescriptor::Parse(PgText()));
            admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
            admin->Execute(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(pgName));
            d = ConnectionDescriptor::Parse(PgText());
            d.database = pgName;
        }
        connection = Connection::Open(d);
        rewriter = std::make_unique<platform::sql::SqlRewriter>(connection->BackendKind(), &connection->Types());
        query = std::make_unique<platform::sql::GatewayQuery>(*connection, *rewriter);
    }
    ~ScratchDb()
    {
        using platform::sql::Connection;
        using platform::sql::ConnectionDescriptor;
        query.reset();
        rewriter.reset();
        connection.reset();
        if (!pgName.isEmpty())
            Connection::Open(ConnectionDescriptor::Parse(PgText()))
                ->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    }
    ScratchDb(const ScratchDb&) = delete;
    ScratchDb& operator=(const ScratchDb&) = delete;

    // Runs the statements of a schema or data source (a path below the
    // tree), read as the system data reads it: a schema's column sets are
    // expanded, comments left out.
    void RunSource(const QString& path)
    {
        for (const QString& statement : SystemData::ReadSource(QStringLiteral(TALLY_SOURCE_DIR), path).statements)
            query->ExecuteStatement(statement, {});
    }
    void RunSources(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            RunSource(QString::fromUtf8(path));
    }

    // The row source of the numbers 1..n as `g(n)`, to prefix an INSERT ...
    // SELECT ... FROM g (the same SQL on both backends).
    static QString Numbers(int n)
    {
        return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ").arg(n);
    }

    // Bulk inserts of generated rows: `statements` in one transaction
    // without statement savepoints, then ANALYZE.
    void Fill(const QStringList& statements)
    {
        connection->BeginTrans();
        connection->SetStatementSavepoints(false);
        for (const QString& sql : statements)
            connection->Execute(sql);
        connection->SetStatementSavepoints(true);
        connection->CommitTrans();
        connection->Execute(QStringLiteral("ANALYZE"));
    }
};

} // namespace tallybench
