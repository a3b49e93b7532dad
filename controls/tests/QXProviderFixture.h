/*
 * Gives each test a database of its own and removes it afterwards. Database prepares the place to
 * connect to, Session opens it, creates the schema and offers a query, and BackendTest does this
 * once for each backend of a suite. Statements pass through the rewriter on their way to the
 * connection, so tests write one SQL dialect for both backends. Lifetimes matter: the rewriter and
 * the query are built from the connection, and the connection has to close before Database cleans
 * up.
 */
#pragma once
// A provider over a small document schema, on SQLite or on a fresh
// PostgreSQL database of the cluster TALLY_TEST_PG names (PostgreSQL cases
// are skipped, visibly, when it is not set).

#include "controls/QXProvider.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"
#include "testing/ClusterSkip.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace qxtest {

using platform::sql::Backend;

inline QString PgText() { return qEnvironmentVariable("TALLY_TEST_PG"); }

class Database {
public:
    explicit Database(Backend backend)
    {
        if (backend == Backend::SQLite) {
            m_descriptor.backend = Backend::SQLite;
            m_descriptor.database = m_folder.filePath(QStringLiteral("provider.db"));
            // Returning here leaves m_pgName empty, which tells the destructor that there is no
            // server database to drop. The file goes with the temporary folder.
            return;
        }
        static std::atomic<int> counter{0};
        // The process id keeps parallel test runs apart and the counter keeps databases within one
        // run apart: process 4711 makes qx_provider_4711_1, then qx_provider_4711_2.
        m_pgName = QStringLiteral("qx_provider_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        auto admin = platform::sql::Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
        // Process ids come round again, so a run that was killed may have left a database of this
        // name behind.
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        // PostgreSQL accepts an encoding or locale that differs from the template's only when
        // copying template0.
        admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(m_pgName));
        m_descriptor = platform::sql::ConnectionDescriptor::Parse(PgText());
        m_descriptor.database = m_pgName;
    }
    ~Database()
    {
        if (m_pgName.isEmpty())
            return;
        // An exception leaving a destructor ends the process, so a failed drop is reported as a
        // test failure instead. The connection goes to the configured database because PostgreSQL
        // cannot drop the one it is connected to.
        try {
            auto admin = platform::sql::Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
            admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (const platform::Error& e) {
            ADD_FAILURE() << "cannot drop " << m_pgName.toStdString() << ": " << e.what();
        }
    }
    const platform::sql::ConnectionDescriptor& Descriptor() const { return m_descriptor; }

private:
    platform::sql::ConnectionDescriptor m_descriptor;
    QTemporaryDir m_folder;
    QString m_pgName;
};

// Document lines (key DocEntry, LineNum) and document heads (key DocEntry).
inline const char* kSchema =
    "CREATE TABLE T0810110 (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(20) NOT NULL, "
    "Total numeric(19,6) NULL);\n"
    "CREATE TABLE T0810120 (DocEntry int NOT NULL, LineNum int NOT NULL, ItemCode nvarchar(20) NOT NULL, "
    "Qty numeric(19,6) NULL, Memo nvarchar(60) NULL);\n"
    "CREATE UNIQUE INDEX IX_T0810120 ON T0810120 (DocEntry, LineNum);\n"
    "CREATE TABLE TSecret (ID int NOT NULL PRIMARY KEY, Secret nvarchar(20) NULL);\n"
    "CREATE TABLE TDup (Code nvarchar(10) NULL, Amount numeric(19,6) NULL);\n"
    "CREATE TABLE TMixed (ID int NOT NULL, Amount numeric(19,4) NULL, Rate float NULL, Day datetime NULL, "
    "Note nvarchar(20) NULL);\n"
    "CREATE UNIQUE INDEX IX_TMixed ON TMixed (ID);\n";

class Session {
public:
    explicit Session(Backend backend) : db(backend)
    {
        conn = platform::sql::Connection::Open(db.Descriptor());
        // The rewriter receives a pointer to the connection's types, so it must not outlive the
        // connection.
        rewriter = std::make_unique<platform::sql::SqlRewriter>(backend, &conn->Types());
        Run(kSchema);
        query = std::make_unique<platform::sql::GatewayQuery>(*conn, *rewriter);
    }
    void Run(const QString& batch)
    {
        platform::sql::SqlBatch(*conn, *rewriter).Execute(batch);
    }
    platform::Variant Value(const QString& tsql)
    {
        return conn->QueryValue(rewriter->Rewrite(tsql));
    }

    // Declared first and so destroyed last: the query, the rewriter and the connection are gone
    // before the database is dropped.
    Database db;
    std::unique_ptr<platform::sql::Connection> conn;
    std::unique_ptr<platform::sql::SqlRewriter> rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> query;
};

class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // After a skip s stays null, and a derived SetUp still continues past this call, so it
        // must test s before using it.
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        s = std::make_unique<Session>(GetParam());
    }
    void TearDown() override { s.reset(); }
    bool IsPg() const { return GetParam() == Backend::PostgreSQL; }

    std::unique_ptr<Session> s;
};

// Use it once per suite, at namespace scope. The last argument turns the parameter into a readable
// test name suffix in place of an index.
#define QX_BACKEND_SUITE(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                    \
                             ::testing::Values(::qxtest::Backend::SQLite, ::qxtest::Backend::PostgreSQL),        \
                             [](const ::testing::TestParamInfo<::qxtest::Backend>& backendInfo) {                \
                                 return std::string(backendInfo.param == ::qxtest::Backend::SQLite ? "SQLite"   \
                                                                                                   : "PostgreSQL"); \
                             })

} // namespace qxtest
