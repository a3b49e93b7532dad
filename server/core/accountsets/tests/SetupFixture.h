/*
 * Builds the databases a set-up test works on and clears them away afterwards. A Databases object
 * opens its system copy when constructed, hands out numbered empty databases on request and drops
 * the PostgreSQL ones when destroyed. BackendTest creates it in SetUp and releases it in TearDown,
 * so a derived fixture calls BackendTest::SetUp first and goes no further when that skipped the
 * case.
 */
#pragma once
// The set-up tools' databases: a private copy of the system database
// template (SQLite) and empty reference account sets on SQLite or, for the
// PostgreSQL cases, on the cluster TALLY_TEST_PG names.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace setuptest {

using platform::sql::Backend;
using platform::sql::Connection;

inline QString PgText() { return qEnvironmentVariable("TALLY_TEST_PG"); }

// Becomes part of the test's name, where GoogleTest accepts only letters, digits and underscores.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

class Databases {
public:
    Databases()
    {
        const QString source = QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::SystemTemplateName));
        const QString path = m_dir.filePath(QStringLiteral("qptdmd.db"));
        if (!QFile::copy(source, path))
            throw platform::IoError(QStringLiteral("cannot copy ") + source);
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // copy that can't be written.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::sql::ConnectionDescriptor d;
        d.database = path;
        system = Connection::Open(d);
    }
    ~Databases()
    {
        // m_dir is declared after `system` and would be destroyed first, so the connection is
        // closed here, before its file goes.
        system.reset();
        for (const QString& name : m_pgNames) {
            // Caught for each name, so one failed drop doesn't keep the others from being tried or
            // let the error escape the destructor.
            try {
                auto admin = Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
                admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (const platform::Error& e) {
                ADD_FAILURE() << "cannot drop " << name.toStdString() << ": " << e.what();
            }
        }
    }

    // A new, empty database; the caller keeps the connection.
    std::unique_ptr<Connection> NewDatabase(Backend backend)
    {
        // Static, so numbers go on across the Databases objects of a process and names don't
        // repeat.
        static std::atomic<int> counter{0};
        const int n = ++counter;
        if (backend == Backend::SQLite) {
            platform::sql::ConnectionDescriptor d;
            d.database = m_dir.filePath(QStringLiteral("set%1.db").arg(n));
            return Connection::Open(d);
        }
        // The process ID keeps test runs on one cluster apart: process 4711 asking for its third
        // database gets tally_setup_4711_3.
        const QString name = QStringLiteral("tally_setup_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        auto admin = Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        // PostgreSQL accepts an encoding or locale other than the template's only with template0.
        admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(name));
        // Noted before connecting, so the database is dropped even if the Open below throws.
        m_pgNames.push_back(name);
        auto d = platform::sql::ConnectionDescriptor::Parse(PgText());
        d.database = name;
        return Connection::Open(d);
    }

    // Runs the creation scripts of T0000196 of the given types, by name, as
    // account-set creation does.
    void RunScripts(Connection& db, const QString& types)
    {
        // instr gives the position of a script's type in `types`, or 0 if absent, so the string
        // both selects the types and sets their order.
        auto st = system->Query(QStringLiteral("SELECT ObjComm FROM T0000196 WHERE instr(?, ObjType) > 0 "
                                               "ORDER BY instr(?, ObjType), ObjName"),
                                {platform::Variant(types), platform::Variant(types)});
        QStringList scripts;
        while (st.Next())
            scripts.append(st.Value(0).ToString());
        SystemData::RunStatements(db, scripts);
    }

    std::unique_ptr<Connection> system;

private:
    QTemporaryDir m_dir;
    std::vector<QString> m_pgNames;
};

// Fixture base of the cases run on both backends.
class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from this function only, and `dbs` stays null.
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        dbs = std::make_unique<Databases>();
    }
    // Runs after a skipped SetUp too, where the reset does nothing.
    void TearDown() override { dbs.reset(); }

    std::unique_ptr<Databases> dbs;
};

} // namespace setuptest
