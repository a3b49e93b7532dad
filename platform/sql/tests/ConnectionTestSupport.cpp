/*
 * Gives each sql test its own database and connection. Building a TestDatabase picks a file path
 * or creates a uniquely named PostgreSQL database through a short-lived admin connection, and
 * destroying it drops that database again. BackendTest wraps this around each test: SetUp skips or
 * opens, TearDown closes before it drops.
 */
#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"

#include <QCoreApplication>
#include <atomic>

namespace platform::sql::testing {

namespace {

QString PgDescriptorText() { return qEnvironmentVariable("TALLY_TEST_PG"); }

std::unique_ptr<Connection> PgAdmin()
{
    // Parsed again on each call, so every caller gets a separate admin connection that closes when
    // its pointer goes.
    return Connection::Open(ConnectionDescriptor::Parse(PgDescriptorText()));
}

} // namespace

QString BackendName(Backend backend) { return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

bool TestDatabase::Available(Backend backend)
{
    return backend == Backend::SQLite || !PgDescriptorText().isEmpty();
}

TestDatabase::TestDatabase(Backend backend)
{
    if (backend == Backend::SQLite) {
        m_descriptor.backend = Backend::SQLite;
        // Only the path is set here; m_folder owns the directory and removes it when the object is
        // destroyed, so this branch needs no cleanup of its own.
        m_descriptor.database = m_folder.filePath(QStringLiteral("test.db"));
        return;
    }
    // The process id separates parallel test processes and the counter separates databases within
    // one: process 4711 gets tally_test_4711_1, then tally_test_4711_2.
    static std::atomic<int> counter{0};
    m_pgName = QStringLiteral("tally_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    {
        auto admin = PgAdmin();
        // Process ids are reused, so a run that died before its cleanup may have left this name
        // behind. FORCE ends sessions still connected to it.
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        // PostgreSQL accepts an encoding or locale that differs from the template's only when
        // copying template0.
        admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(m_pgName));
    }
    // Host, login and other settings stay those of the admin descriptor; only the database name is
    // replaced.
    m_descriptor = ConnectionDescriptor::Parse(PgDescriptorText());
    m_descriptor.database = m_pgName;
}

TestDatabase::~TestDatabase()
{
    // The name is set only on the PostgreSQL path, so empty means there is no server database to
    // drop.
    if (m_pgName.isEmpty())
        return;
    // A destructor is noexcept by default, so an Error leaving it would end the whole test
    // process; it is recorded as a test failure instead.
    try {
        PgAdmin()->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
    } catch (const Error& e) {
        ADD_FAILURE() << "cannot drop " << m_pgName.toStdString() << ": " << e.what();
    }
}

void BackendTest::SetUp()
{
    if (!TestDatabase::Available(GetParam()))
        GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
    db = std::make_unique<TestDatabase>(GetParam());
    conn = db->Open();
}

void BackendTest::TearDown()
{
    // The connection has to close first: db's destructor drops the database or removes the folder
    // that holds the open file. After a skip both pointers are null and reset does nothing.
    conn.reset();
    db.reset();
}

} // namespace platform::sql::testing
