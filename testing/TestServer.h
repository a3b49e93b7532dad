#pragma once
// Shared test fixtures: an application server on a temporary account set.
//
// How to use (link tally_testing; widget tests also take tally_testmain_gui
// through tally_test(... GUI ...)):
//
//   tallytest::TestServer server;                 // SQLite; TestServer(Backend::PostgreSQL) for PG
//   server.AddAccountSet("demo");                 // a fresh set from the template, initial rows kept
//   server.AddUser("demo", "u-1", "张三", Variant("secret"));   // password hashed as the server stores it
//   auto connection = server.Connect(ConnectionKind::Local);     // or ConnectionKind::Socket
//   ASSERT_EQ(server.Login(*connection, "张三", "secret", "demo"), 0);
//   connection->Call("GetVarinfo", ...);          // any server method, any AS_* call
//
// - Everything lives in one temporary folder (CommonAppData with the system
//   database copied from the built template, DataPath with the SQLite
//   account sets), removed with the fixture. The test main points
//   TALLY_CONFIG_DIR at a temporary folder, so no user settings are touched.
// - PostgreSQL: each account set is a fresh database of the cluster that
//   TALLY_TEST_PG describes, dropped with the fixture. Backends() lists
//   SQLite and, when TALLY_TEST_PG is set, PostgreSQL: use it with
//   INSTANTIATE_TEST_SUITE_P and name the suite "Backends/..." so that
//   scripts/test runs its PostgreSQL cases on the throw-away cluster.
// - ConnectionKind::Local is a LocalConnection on the fixture's ServiceCore
//   (the session runs on the calling thread); ConnectionKind::Socket starts
//   the socket dispatcher on a thread of its own, on a free loopback port,
//   and connects a ClientConnection to it. Both are ServerConnections.
// - WriteMachineSettings() points the machine settings at the fixture, for
//   code that makes its own LocalConnection() (a core of its own) or runs a
//   tallyhost on it.
// - AddAccountSet and AddUser write straight into the databases; add sets
//   before the first connection (the server reads the account-set list once).
// - AccountSetDb::Execute/Value run T-SQL with positional "?" values on a
//   set, to arrange rows or check what the server wrote.

#include "platform/core/Variant.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/Connection.h"
#include "server/core/LocalConnection.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QThread;
class ServiceSessionFactory;
class TSocketDispatcher;

namespace platform::sql {
class GatewayQuery;
class SqlRewriter;
} // namespace platform::sql

namespace tallytest {

using platform::Variant;
using platform::VariantArray;
using platform::sql::Backend;

enum class ConnectionKind { Local, Socket };
// "Local" or "Socket", for test names.
std::string KindText(ConnectionKind kind);
// "SQLite" or "PostgreSQL", for test names.
std::string BackendText(Backend backend);

// The product tag the client's log-in dialog sends.
inline const QString ClientTag = QStringLiteral("TDSI9297");

// The PostgreSQL descriptor of the test cluster; empty when there is none.
QString PgText();
// SQLite, and PostgreSQL when TALLY_TEST_PG is set.
std::vector<Backend> Backends();

// The stored form of a password; each is hashed once per test run (hashing
// is slow on purpose).
QString StoredPassword(const QString& password);

// Processes events until condition holds; false after limit.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

// The result of a call, also when it failed on the LastError channel (the
// failure result); other failures are thrown.
Variant Result(platform::remote::ServerConnection& connection, const QString& method, VariantArray args = {});

// Whether a new account set keeps the template's initial rows (users,
// options, currencies, periods) or starts without the users, options and
// currencies (tests that build their own).
enum class InitialRows { Keep, Clear };

// One account set: a SQLite file in DataPath or a PostgreSQL database.
class AccountSetDb {
public:
    AccountSetDb(Backend backend, const QString& dataPath, const QString& name, InitialRows rows = InitialRows::Keep);
    ~AccountSetDb();
    AccountSetDb(const AccountSetDb&) = delete;
    AccountSetDb& operator=(const AccountSetDb&) = delete;

    // The row of the account-set list (DBName is the database name on
    // PostgreSQL, the file's base name on SQLite).
    AccountSetRow Row() const;

    // T-SQL with positional "?" parameters on the account set. A statement
    // that names a rights table (users, groups, rights) tells the server's
    // sessions to read their levels again, as a write through the server
    // does (rightsWritten, set by TestServer).
    qint64 Execute(const QString& tsql, const QList<Variant>& values = {});
    std::function<void()> rightsWritten;
    // The first column of the first row; Unassigned without a row.
    Variant Value(const QString& tsql, const QList<Variant>& values = {});
    // Every row with all its columns.
    QList<QList<Variant>> Rows(const QString& tsql, const QList<Variant>& values = {});

private:
    platform::sql::GatewayQuery& Query();

    QString m_name;
    QString m_pgName;
    platform::sql::ConnectionDescriptor m_descriptor;
    std::unique_ptr<platform::sql::Connection> m_connection;
    std::unique_ptr<platform::sql::SqlRewriter> m_rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> m_query;
};

class TestServer {
public:
    explicit TestServer(Backend backend = Backend::SQLite);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    Backend BackendKind() const { return m_backend; }
    // The fixture's temporary folder.
    QString Root() const { return m_root.path(); }

    // Adds an account set and its row in the list (before the list is read).
    AccountSetDb& AddAccountSet(const QString& name, bool valid = true, InitialRows rows = InitialRows::Keep);
    AccountSetDb& Set(const QString& name) { return *sets.at(name); }
    // The DBName clients log in with.
    QString DBName(const QString& name) { return Set(name).Row().DBName; }

    // A user with a password (stored hashed) or, for a null Variant, none.
    void AddUser(const QString& set, const QString& userID, const QString& userName, const Variant& password,
                 int empID = 0, int userGroup = 0);

    // The socket dispatcher on a thread of its own, on a free loopback port.
    void StartServer();
    void StopServer();
    bool ServerStarted() const { return m_thread != nullptr; }
    quint16 Port() const { return m_port; }
    int ConnectionCount();
    // The dispatcher's limit on connections that do not log in (for
    // connections accepted from now on).
    void SetLoginTimeout(int milliseconds);

    // A socket connection to the started server.
    std::unique_ptr<platform::remote::ClientConnection> Connect();
    // A local connection on the fixture's core, opened.
    std::unique_ptr<LocalConnection> ConnectLocal();
    // An open connection of either kind; the socket kind starts the server
    // when it is not running.
    std::unique_ptr<platform::remote::ServerConnection> Connect(ConnectionKind kind);

    // Points the machine settings of the configuration folder at this
    // fixture's folders (InstallPath, CommonAppData, DataPath,
    // AccessoriesDir), so that a LocalConnection with a core of its own
    // (the client's default) or a tallyhost started by the test runs on the
    // fixture's system database and account sets. That core is another
    // ServiceCore: it has its own online-user list (LocalConnection::Core()).
    // The values are removed again when the fixture ends.
    void WriteMachineSettings();

    // LoginUser with the test machine's data and language "CH"; the result.
    int Login(platform::remote::ServerConnection& connection, const QString& user, const QString& password,
              const QString& set, const QString& sysNo = ClientTag);
    static QString LastError(platform::remote::ServerConnection& connection);

    // Runs a statement on the system database, as another process (the
    // account-set command line) would.
    qint64 SystemExecute(const QString& sql, const QList<Variant>& values = {});
    // The first column of the first row of a query on the system database
    // (a null variant when it gives no row).
    Variant SystemValue(const QString& sql, const QList<Variant>& values = {});

    ServerSettings settings;
    std::unique_ptr<ServiceCore> core;
    std::map<QString, std::unique_ptr<AccountSetDb>> sets;

private:
    Backend m_backend;
    QTemporaryDir m_root;
    std::unique_ptr<platform::sql::Connection> m_system;
    std::unique_ptr<ServiceSessionFactory> m_factory;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_context;
    TSocketDispatcher* m_dispatcher = nullptr;
    quint16 m_port = 0;
    bool m_wroteMachineSettings = false;
};

} // namespace tallytest
