/*
 * Builds throwaway servers and account-set databases for tests, on SQLite or on the PostgreSQL
 * cluster named by TALLY_TEST_PG. A server makes its core from settings that point into its own
 * root folder, then records every account set it adds as a row of the system database. Test SQL on
 * a set passes through one gateway query, opened at first use. Local connections work on the core
 * directly, while socket connections reach a dispatcher that lives on its own thread and is only
 * touched by blocking calls into that thread. The port is 0 until StartServer has run, so a socket
 * connection needs it first.
 */
#include "testing/TestServer.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/remote/SocketDispatcher.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/session/PasswordHash.h"
#include "server/core/settings/ServiceConst.h"
#include "server/core/ServiceSessionFactory.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace tallytest {

std::string KindText(ConnectionKind kind)
{
    return kind == ConnectionKind::Local ? "Local" : "Socket";
}

std::string BackendText(Backend backend)
{
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

QString PgText()
{
    // Read anew at each call. An empty value counts the same as an unset one: no cluster.
    return qEnvironmentVariable("TALLY_TEST_PG");
}

std::vector<Backend> Backends()
{
    std::vector<Backend> backends{Backend::SQLite};
    if (!PgText().isEmpty())
        backends.push_back(Backend::PostgreSQL);
    return backends;
}

QString StoredPassword(const QString& password)
{
    // Hashes each distinct password once per process. Repeated calls return the same stored text,
    // and the mutex covers the lookup, the insertion and the copy returned, so threads may call
    // this at once.
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(password);
    if (it == cache.end())
        it = cache.insert(password, PasswordHash::Hash(password));
    return *it;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // The condition is tested before the clock, so it runs at least once even with a zero limit,
    // and a condition that turns true during the last sleep still counts. The wait can overrun the
    // limit by about one round of event handling and sleep.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Delivers queued calls and signals of the calling thread. Without it, a condition that
        // depends on them could never become true while this loop holds the thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

Variant Result(platform::remote::ServerConnection& connection, const QString& method, VariantArray args)
{
    try {
        return connection.Call(method, args);
    } catch (const platform::remote::RemoteError& e) {
        // Only a failure of the LastError channel carries a result worth returning, such as the
        // code of a refused log-in. Any other failure is rethrown so it cannot pass for an answer.
        if (e.Channel() != platform::remote::FailureChannel::LastError)
            throw;
        return e.Result();
    }
}

// ---- AccountSetDb

namespace {

// The tables a new account set fills from the template, but for its
// version row.
QStringList InitialTables()
{
    static const QStringList tables = [] {
        QStringList names;
        for (const SystemData::TableData& data : SystemData::AccountSetData()) {
            // A table can appear in several data entries but is listed once. The version table is
            // left out, so clearing a set keeps its version row.
            if (data.table.compare(u"T0000000", Qt::CaseInsensitive) != 0 && !names.contains(data.table))
                names.append(data.table);
        }
        return names;
    }();
    return tables;
}

// A new account set's tables and rows on PostgreSQL, made once per
// cluster: a database built from the account-set statements, named by
// their hash, that every test's set copies (CREATE DATABASE … TEMPLATE
// copies its files; running the statements took seconds a set). The first
// test process that needs it builds it under an advisory lock, under
// another name, renamed only when complete, so the parallel processes of a
// run build it once and never copy half of one.
QString PgAccountSetModel(platform::sql::Connection& admin)
{
    static std::mutex mutex;
    static QString made;
    // The mutex serves the threads of this process and the advisory lock serves other processes. A
    // second thread waits here for the whole build and then finds the name in `made`.
    std::lock_guard lock(mutex);
    if (!made.isEmpty())
        return made;
    const QStringList statements = SystemData::AccountSetStatements();
    // The name follows the statement text: 16 of the 40 hex digits of its SHA-1, so changed
    // statements lead to a new model instead of reusing an old one. The 28 characters are all
    // lower case, which matters because the unquoted name in CREATE DATABASE is folded to lower
    // case while the datname lookup compares exactly.
    const QString name =
        QStringLiteral("tally_model_") +
        QString::fromLatin1(QCryptographicHash::hash(statements.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    // Every process must use the same number. PostgreSQL keeps advisory locks per database, so
    // processes exclude one another only when they connect to the same database.
    constexpr int ModelLock = 7340122;
    admin.QueryValue(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(ModelLock));
    try {
        // Checked after the lock is taken: a process that waited for another's build finds the
        // finished model here and skips its own.
        if (admin.QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {Variant(name)}).ToInt() == 0) {
            const QString building = QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid());
            // A process killed during a build may have left a database under the same process id.
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            // template0 is the template that lets a new database choose an encoding and locale
            // different from the cluster's defaults.
            admin.Execute(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(building));
            {
                // The block closes this connection before the rename, since PostgreSQL refuses to
                // rename a database that has sessions.
                platform::sql::ConnectionDescriptor descriptor = platform::sql::ConnectionDescriptor::Parse(PgText());
                descriptor.database = building;
                auto db = platform::sql::Connection::Open(descriptor);
                SystemData::RunStatements(*db, statements);
            }
            admin.Execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        // The lock belongs to the session, not to a transaction, so a failed statement does not
        // release it. It is given back here before the error goes on.
        admin.QueryValue(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(ModelLock));
        throw;
    }
    admin.QueryValue(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(ModelLock));
    // Set only after success, so a failed build is tried again by the next call.
    made = name;
    return made;
}

} // namespace

AccountSetDb::AccountSetDb(Backend backend, const QString& dataPath, const QString& name, InitialRows rows)
    : m_name(name)
{
    if (backend == Backend::SQLite) {
        QDir().mkpath(dataPath);
        m_descriptor.database = QDir(dataPath).filePath(name + QStringLiteral(".db"));
        const QString source =
            QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::AccountSetTemplateName));
        // QFile::copy does not overwrite, so a second set of the same name in the same folder
        // raises here.
        if (!QFile::copy(source, m_descriptor.database))
            throw platform::IoError(QStringLiteral("cannot copy ") + source);
        // The copy takes over the template's permissions. A read-only template would otherwise
        // give a database that tests cannot write.
        QFile::setPermissions(m_descriptor.database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        if (PgText().isEmpty())
            throw platform::IoError(QStringLiteral("TALLY_TEST_PG is not set"));
        // Process id and counter keep names apart between parallel programs and within one:
        // process 4242 makes tally_test_4242_1, then tally_test_4242_2. The set's own name is not
        // part of it, so several servers can each have a "demo".
        static std::atomic<int> counter{0};
        m_pgName = QStringLiteral("tally_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        auto admin = platform::sql::Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
        const QString model = PgAccountSetModel(*admin);
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        // PostgreSQL copies a template only while no other session is connected to it, so nothing
        // should keep a connection to the model open.
        admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgName, model));
        m_descriptor = platform::sql::ConnectionDescriptor::Parse(PgText());
        m_descriptor.database = m_pgName;
    }
    // Goes through Execute, which opens the set's connection. AddAccountSet installs rightsWritten
    // only after construction, so these deletions notify nobody.
    if (rows == InitialRows::Clear) {
        for (const QString& table : InitialTables())
            Execute(QStringLiteral("DELETE FROM ") + table);
    }
}

AccountSetDb::~AccountSetDb()
{
    // Reverse order of creation: the query was built on the rewriter and the connection. An empty
    // m_pgName then means SQLite, whose file stays in the data folder.
    m_query.reset();
    m_rewriter.reset();
    m_connection.reset();
    if (m_pgName.isEmpty())
        return;
    try {
        auto admin = platform::sql::Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
    } catch (const platform::Error& e) {
        // An exception leaving a destructor would end the program, so a failed drop is reported as
        // a test failure instead.
        ADD_FAILURE() << "cannot drop " << m_pgName.toStdString() << ": " << e.what();
    }
}

AccountSetRow AccountSetDb::Row() const
{
    AccountSetRow row;
    row.DBCode = m_name;
    row.DBDesc = QStringLiteral("测试账套 ") + m_name;
    if (m_pgName.isEmpty()) {
        // For SQLite the row carries the bare set name, without the folder or ".db"; for
        // PostgreSQL it carries the generated database name.
        row.DBName = m_name;
        row.DBType = QStringLiteral("SQLITE");
    } else {
        row.DBName = m_pgName;
        row.DBType = QStringLiteral("PGSQL");
        row.ServerName = m_descriptor.host;
        row.DBUser = m_descriptor.user;
    }
    return row;
}

qint64 AccountSetDb::Execute(const QString& tsql, const QList<Variant>& values)
{
    const qint64 rows = Query().ExecuteStatement(tsql, values);
    // Statements that name one of these tables anywhere in their text, in any letter case, trigger
    // the callback. It runs after the statement, so whoever reacts can read the new rows; a
    // statement that throws triggers nothing. Value and Rows never notify.
    if (rightsWritten && (tsql.contains(QLatin1String("T0010010"), Qt::CaseInsensitive) ||
                          tsql.contains(QLatin1String("T0010020"), Qt::CaseInsensitive) ||
                          tsql.contains(QLatin1String("T0010021"), Qt::CaseInsensitive)))
        rightsWritten();
    return rows;
}

Variant AccountSetDb::Value(const QString& tsql, const QList<Variant>& values)
{
    platform::sql::Statement st = Query().OpenStatement(tsql, values);
    // Without a row the answer is a default Variant, so use Rows where a missing row must be told
    // from an empty value.
    return st.Next() ? st.Value(0) : Variant();
}

QList<QList<Variant>> AccountSetDb::Rows(const QString& tsql, const QList<Variant>& values)
{
    platform::sql::Statement st = Query().OpenStatement(tsql, values);
    QList<QList<Variant>> rows;
    while (st.Next()) {
        QList<Variant> row;
        for (int i = 0; i < st.ColumnCount(); ++i)
            row.append(st.Value(i));
        rows.append(row);
    }
    return rows;
}

platform::sql::GatewayQuery& AccountSetDb::Query()
{
    // All three objects are made together, connection first, because the rewriter takes its
    // backend kind and types from the open connection.
    if (!m_connection) {
        m_connection = platform::sql::Connection::Open(m_descriptor);
        m_rewriter =
            std::make_unique<platform::sql::SqlRewriter>(m_connection->BackendKind(), &m_connection->Types());
        m_query = std::make_unique<platform::sql::GatewayQuery>(*m_connection, *m_rewriter);
    }
    return *m_query;
}

// ---- TestServer

TestServer::TestServer(Backend backend) : m_backend(backend)
{
    // The settings must be complete before the core is built from them, and the system database is
    // opened through that core.
    settings.InstallPath = m_root.path();
    settings.CommonAppData = m_root.filePath(QStringLiteral("common"));
    settings.DataPath = m_root.filePath(QStringLiteral("data"));
    settings.AccessoriesDir = m_root.filePath(QStringLiteral("Accessories")) + u'/';
    settings.Conncase = QStringLiteral("1");
    core = std::make_unique<ServiceCore>(settings);
    // Failed log-ins answer at once unless a test of the back-off sets it.
    core->Throttle().SetFirstDelay(std::chrono::milliseconds(0));
    m_system = core->OpenSystemDatabase();
}

qint64 TestServer::SystemExecute(const QString& sql, const QList<Variant>& values)
{
    return m_system->Execute(sql, values);
}

Variant TestServer::SystemValue(const QString& sql, const QList<Variant>& values)
{
    platform::sql::Statement st = m_system->Query(sql, values);
    return st.Next() ? st.Value(0) : Variant();
}

namespace {

// Shared by WriteMachineSettings, which pairs these names by position with its values, and by the
// destructor, which deletes them. Keep both arrays in the same order and length.
const char* const MachineValues[] = {"InstallPath", "CommonAppData", "DataPath", "AccessoriesDir"};

} // namespace

TestServer::~TestServer()
{
    if (m_wroteMachineSettings) {
        platform::Settings machine(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
        for (const char* name : MachineValues)
            machine.DeleteValue(QLatin1String(name));
        machine.Flush();
    }
    // The dispatcher's factory works on the core, so the server stops before the core goes. The
    // sets go last, once the core that served them is gone, and their databases are dropped then.
    StopServer();
    m_system.reset();
    core.reset();
    sets.clear();
}

AccountSetDb& TestServer::AddAccountSet(const QString& name, bool valid, InitialRows rows)
{
    auto db = std::make_unique<AccountSetDb>(m_backend, settings.DataPath, name, rows);
    const AccountSetRow row = db->Row();
    m_system->Execute(QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, ServerName, DBType, SysLogin, "
                                     "DBUser, DBPassword, Valid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {Variant(row.DBCode), Variant(row.DBName), Variant(row.DBDesc), Variant(row.ServerName),
                       Variant(row.DBType), Variant(false), Variant(row.DBUser), Variant(QString()), Variant(valid)});
    AccountSetDb& ref = *db;
    // The core is checked because the destructor resets it while the sets still exist.
    ref.rightsWritten = [this] {
        if (core)
            core->RightsChanged();
    };
    // Only the pointer moves into the container; the object stays where it is, so the reference
    // taken above remains valid.
    sets[name] = std::move(db);
    return ref;
}

void TestServer::AddUser(const QString& set, const QString& userID, const QString& userName, const Variant& password,
                         int empID, int userGroup)
{
    // A null password is stored as null, while an empty text is hashed like any other. The insert
    // names T0010010, so it also reports a change of rights.
    const Variant stored = password.IsNull() ? Variant::Null() : Variant(StoredPassword(password.ToString()));
    Set(set).Execute(
        QStringLiteral("INSERT INTO T0010010 (UserID, UserName, Password, EmpID, UserGroup) VALUES (?, ?, ?, ?, ?)"),
        {Variant(userID), Variant(userName), stored, Variant(empID), Variant(userGroup)});
}

void TestServer::StartServer()
{
    // Repeated calls do nothing, which lets Connect(kind) call this for each socket connection.
    if (m_thread)
        return;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("dispatcher"));
    m_thread->start();
    m_context = std::make_unique<QObject>();
    // Functions invoked on this object run on the dispatcher thread, so the dispatcher is created,
    // used and deleted where its events are handled.
    m_context->moveToThread(m_thread.get());
    m_factory = std::make_unique<ServiceSessionFactory>(*core);
    QString failure;
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            // A free port, probed and released: a test running beside this
            // one may take it before the dispatcher binds it, so a few more
            // ports are tried before the failure counts.
            for (int attempt = 0; attempt < 5; ++attempt) {
                try {
                    QTcpServer probe;
                    // Port 0 lets the system pick a free port, which is read back before the probe
                    // closes.
                    probe.listen(QHostAddress::LocalHost, 0);
                    const int port = probe.serverPort();
                    probe.close();
                    // A failed attempt leaves its dispatcher in place; the next attempt deletes it
                    // here, or StopServer does after the last one.
                    delete m_dispatcher;
                    m_dispatcher = new TSocketDispatcher(*m_factory);
                    m_dispatcher->SetListenAddress(QHostAddress::LocalHost);
                    m_dispatcher->Start(port);
                    m_port = m_dispatcher->ListenPort();
                    // Forgets earlier attempts: if two ports fail and the third binds, the start
                    // counts as a success.
                    failure.clear();
                    break;
                } catch (const platform::Error& e) {
                    // Carried out as text, because an exception must not leave a function run by
                    // the other thread's event loop.
                    failure = e.Message();
                }
            }
        },
        Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        // Takes the thread down again first, so that a later StartServer does not mistake the
        // failed start for a running server.
        StopServer();
        throw platform::IoError(failure);
    }
}

void TestServer::StopServer()
{
    if (!m_thread)
        return;
    // The dispatcher is deleted on its own thread while that thread's event loop still runs; then
    // the loop ends, and the context and factory follow. Calling this from the dispatcher thread
    // would deadlock, as a blocking call waits for that same thread.
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            delete m_dispatcher;
            m_dispatcher = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_context.reset();
    m_thread.reset();
    m_factory.reset();
    m_port = 0;
}

void TestServer::SetLoginTimeout(int milliseconds)
{
    // Has no effect before StartServer, and the value is not kept: a dispatcher made by a later
    // start does not receive it.
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            if (m_dispatcher)
                m_dispatcher->SetLoginTimeout(std::chrono::milliseconds(milliseconds));
        },
        Qt::BlockingQueuedConnection);
}

int TestServer::ConnectionCount()
{
    if (!m_thread)
        return 0;
    // The lambda may write to this local because the blocking call returns only after it has run.
    int count = 0;
    QMetaObject::invokeMethod(
        m_context.get(), [&] { count = m_dispatcher ? m_dispatcher->ConnectionCount() : 0; },
        Qt::BlockingQueuedConnection);
    return count;
}

std::unique_ptr<platform::remote::ClientConnection> TestServer::Connect()
{
    auto client = std::make_unique<platform::remote::ClientConnection>();
    client->SetHost(QStringLiteral("127.0.0.1"));
    client->SetPort(m_port);
    // A call that gets no answer fails after 30 seconds instead of hanging the test run.
    client->SetCallTimeout(30000);
    client->Open();
    return client;
}

std::unique_ptr<LocalConnection> TestServer::ConnectLocal()
{
    auto local = std::make_unique<LocalConnection>(*core);
    local->Open();
    return local;
}

std::unique_ptr<platform::remote::ServerConnection> TestServer::Connect(ConnectionKind kind)
{
    if (kind == ConnectionKind::Local)
        return ConnectLocal();
    // Started on demand, so tests with only local connections never create the dispatcher thread.
    StartServer();
    return Connect();
}

void TestServer::WriteMachineSettings()
{
    platform::Settings machine(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
    const QString values[] = {settings.InstallPath, settings.CommonAppData, settings.DataPath, settings.AccessoriesDir};
    for (int i = 0; i < 4; ++i)
        machine.WriteString(QLatin1String(MachineValues[i]), values[i]);
    machine.Flush();
    // Makes the destructor delete these values, so they do not outlast the folders they point to.
    m_wroteMachineSettings = true;
}

int TestServer::Login(platform::remote::ServerConnection& connection, const QString& user, const QString& password,
                      const QString& set, const QString& sysNo)
{
    // Goes through Result, so a refused log-in comes back as its code rather than as an exception;
    // callers compare it with 0.
    return Result(connection, QStringLiteral("LoginUser"),
                  {Variant(user), Variant(password), Variant(DBName(set)), Variant(sysNo),
                   Variant(QStringLiteral("WS-07")), Variant(QStringLiteral("10.1.2.3")),
                   Variant(QStringLiteral("00-11-22-33-44-55")), Variant(QStringLiteral("CH"))})
        .ToInt();
}

QString TestServer::LastError(platform::remote::ServerConnection& connection)
{
    return connection.Call(QStringLiteral("GetLastErrorInfo")).ToString();
}

} // namespace tallytest
