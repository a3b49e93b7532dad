#pragma once
// A server in a temporary folder: CommonAppData with the system database
// copied from the built template, account sets in DataPath (SQLite copies
// of the account-set template) or, for the PostgreSQL cases, fresh
// databases of the cluster TALLY_TEST_PG names. The dispatcher runs on a
// thread of its own, listening on a free loopback port, so tests call the
// server synchronously from the main thread through ClientConnection.

#include "platform/core/Errors.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/SocketDispatcher.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/PasswordHash.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSessionFactory.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace servertest {

using platform::Variant;
using platform::VariantArray;
using platform::sql::Backend;

inline const QString ClientTag = QStringLiteral("TDSI9297");

inline QString PgText() { return qEnvironmentVariable("TALLY_TEST_PG"); }

// Hashing is slow on purpose; each password is hashed once per test run.
inline QString StoredPassword(const QString& password)
{
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(password);
    if (it == cache.end())
        it = cache.insert(password, PasswordHash::Hash(password));
    return *it;
}

inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// An integer result of a call, also when the call answered on channel E.
inline Variant Result(platform::remote::ClientConnection& client, const QString& method, VariantArray args = {})
{
    try {
        return client.Call(method, args);
    } catch (const platform::remote::RemoteError& e) {
        if (e.Channel() != platform::remote::FailureChannel::LastError)
            throw;
        return e.Result();
    }
}

// One account set: a SQLite file in DataPath or a PostgreSQL database.
class AccountSetDb {
public:
    AccountSetDb(Backend backend, const QString& dataPath, const QString& name) : m_name(name)
    {
        if (backend == Backend::SQLite) {
            QDir().mkpath(dataPath);
            m_descriptor.database = QDir(dataPath).filePath(name + QStringLiteral(".db"));
            const QString source =
                QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::AccountSetTemplateName));
            if (!QFile::copy(source, m_descriptor.database))
                throw platform::IoError(QStringLiteral("cannot copy ") + source);
            QFile::setPermissions(m_descriptor.database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ClearInitialRows();
            return;
        }
        static std::atomic<int> counter{0};
        m_pgName = QStringLiteral("tally_core_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        auto admin = platform::sql::Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        admin->Execute(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(m_pgName));
        m_descriptor = platform::sql::ConnectionDescriptor::Parse(PgText());
        m_descriptor.database = m_pgName;
        auto db = platform::sql::Connection::Open(m_descriptor);
        SystemData::RunStatements(*db, SystemData::AccountSetStatements());
        db.reset();
        ClearInitialRows();
    }
    ~AccountSetDb()
    {
        m_connection.reset();
        if (m_pgName.isEmpty())
            return;
        try {
            auto admin = platform::sql::Connection::Open(platform::sql::ConnectionDescriptor::Parse(PgText()));
            admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (const platform::Error& e) {
            ADD_FAILURE() << "cannot drop " << m_pgName.toStdString() << ": " << e.what();
        }
    }

    // The row of the account-set list (DBName is the database name on
    // PostgreSQL, the file's base name on SQLite).
    AccountSetRow Row() const
    {
        AccountSetRow row;
        row.DBCode = m_name;
        row.DBDesc = QStringLiteral("测试账套 ") + m_name;
        if (m_pgName.isEmpty()) {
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

    // T-SQL with positional "?" parameters on the account set.
    qint64 Execute(const QString& tsql, const QList<Variant>& values = {})
    {
        return Query().ExecuteStatement(tsql, values);
    }
    Variant Value(const QString& tsql, const QList<Variant>& values = {})
    {
        platform::sql::Statement st = Query().OpenStatement(tsql, values);
        return st.Next() ? st.Value(0) : Variant();
    }

private:
    // The tests build their own users and options; a new account set's
    // initial rows would only get in their way.
    void ClearInitialRows()
    {
        for (const char* table : {"T0010010", "T0100000", "T0100035"})
            Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    platform::sql::GatewayQuery& Query()
    {
        if (!m_connection) {
            m_connection = platform::sql::Connection::Open(m_descriptor);
            m_rewriter = std::make_unique<platform::sql::SqlRewriter>(m_connection->BackendKind(),
                                                                     &m_connection->Types());
            m_query = std::make_unique<platform::sql::GatewayQuery>(*m_connection, *m_rewriter);
        }
        return *m_query;
    }

    QString m_name;
    QString m_pgName;
    platform::sql::ConnectionDescriptor m_descriptor;
    std::unique_ptr<platform::sql::Connection> m_connection;
    std::unique_ptr<platform::sql::SqlRewriter> m_rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> m_query;
};

class ServerFixture {
public:
    explicit ServerFixture(Backend backend = Backend::SQLite) : m_backend(backend)
    {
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
    ~ServerFixture()
    {
        StopServer();
        m_system.reset();
        core.reset();
        sets.clear();
    }

    // Adds an account set and its row in the list (before the list is read).
    AccountSetDb& AddAccountSet(const QString& name, bool valid = true)
    {
        auto db = std::make_unique<AccountSetDb>(m_backend, settings.DataPath, name);
        const AccountSetRow row = db->Row();
        m_system->Execute(QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, ServerName, DBType, SysLogin, "
                                         "DBUser, DBPassword, Valid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {Variant(row.DBCode), Variant(row.DBName), Variant(row.DBDesc), Variant(row.ServerName),
                           Variant(row.DBType), Variant(false), Variant(row.DBUser), Variant(QString()),
                           Variant(valid)});
        AccountSetDb& ref = *db;
        sets[name] = std::move(db);
        return ref;
    }
    AccountSetDb& Set(const QString& name) { return *sets.at(name); }
    // The DBName clients log in with.
    QString DBName(const QString& name) { return Set(name).Row().DBName; }

    // A user with a password (hashed) or, for a null Variant, with none.
    void AddUser(const QString& set, const QString& userID, const QString& userName, const Variant& password,
                 int empID = 0)
    {
        const Variant stored = password.IsNull() ? Variant::Null() : Variant(StoredPassword(password.ToString()));
        Set(set).Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName, Password, EmpID) VALUES (?, ?, ?, ?)"),
                         {Variant(userID), Variant(userName), stored, Variant(empID)});
    }

    void StartServer()
    {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("dispatcher"));
        m_thread->start();
        m_context = std::make_unique<QObject>();
        m_context->moveToThread(m_thread.get());
        m_factory = std::make_unique<ServiceSessionFactory>(*core);
        QString failure;
        QMetaObject::invokeMethod(
            m_context.get(),
            [&] {
                try {
                    QTcpServer probe;
                    probe.listen(QHostAddress::LocalHost, 0);
                    const int port = probe.serverPort();
                    probe.close();
                    m_dispatcher = new TSocketDispatcher(*m_factory);
                    m_dispatcher->SetListenAddress(QHostAddress::LocalHost);
                    if (configureDispatcher)
                        configureDispatcher(*m_dispatcher);
                    m_dispatcher->Start(port);
                    m_port = m_dispatcher->ListenPort();
                } catch (const platform::Error& e) {
                    failure = e.Message();
                }
            },
            Qt::BlockingQueuedConnection);
        if (!failure.isEmpty())
            throw platform::IoError(failure);
    }
    void StopServer()
    {
        if (!m_thread)
            return;
        QMetaObject::invokeMethod(
            m_context.get(), [&] { delete m_dispatcher; m_dispatcher = nullptr; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        m_context.reset();
        m_thread.reset();
        m_factory.reset();
    }
    int ConnectionCount()
    {
        int count = 0;
        QMetaObject::invokeMethod(
            m_context.get(), [&] { count = m_dispatcher->ConnectionCount(); }, Qt::BlockingQueuedConnection);
        return count;
    }

    std::unique_ptr<platform::remote::ClientConnection> Connect()
    {
        auto client = std::make_unique<platform::remote::ClientConnection>();
        client->SetHost(QStringLiteral("127.0.0.1"));
        client->SetPort(m_port);
        client->SetCallTimeout(30000);
        client->Open();
        return client;
    }

    int Login(platform::remote::ClientConnection& client, const QString& user, const QString& password,
              const QString& set, const QString& sysNo = ClientTag)
    {
        return Result(client, QStringLiteral("LoginUser"),
                      {Variant(user), Variant(password), Variant(DBName(set)), Variant(sysNo),
                       Variant(QStringLiteral("WS-07")), Variant(QStringLiteral("10.1.2.3")),
                       Variant(QStringLiteral("00-11-22-33-44-55")), Variant(QStringLiteral("CH"))})
            .ToInt();
    }
    static QString LastError(platform::remote::ClientConnection& client)
    {
        return client.Call(QStringLiteral("GetLastErrorInfo")).ToString();
    }

    // Runs a SQL text on the system database (as the account-set command line would).
    qint64 SystemExecute(const QString& sql, const QList<Variant>& values = {})
    {
        return m_system->Execute(sql, values);
    }
    quint16 Port() const { return m_port; }

    // Called on the dispatcher before it starts listening.
    std::function<void(TSocketDispatcher&)> configureDispatcher;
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
};

} // namespace servertest
