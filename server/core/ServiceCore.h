#pragma once
// The server's shared state, one per process: the settings, the account-set
// list of the system database, the online-user list, the design-mode flag
// and the halt handler. Sessions run on their own worker threads; every
// member may be called from any thread (a mutex guards the list).
//
// The system database is the SQLite file qptdmd.db in CommonAppData. On the
// first start it is copied from the template beside the program
// (SystemData::TemplateFolder()), written under a temporary name and
// renamed when complete. On each start (the first use of it in the process)
// an installed database made from another template is refreshed from the
// program's template (SystemDbRefresh.h).

#include "platform/core/DateTime.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "platform/sql/TypeCatalogue.h"
#include "server/core/accountsets/AccountSetConnection.h"
#include "server/core/session/LoginThrottle.h"
#include "server/core/session/OnlineUsers.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/SystemDbRefresh.h"

#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct ProviderSet;

class ServiceCore {
public:
    using Clock = std::function<platform::DateTime()>;

    // Without a clock the system's local time is used; the online-user list
    // runs on the same clock. The cipher keys are read once, here.
    explicit ServiceCore(ServerSettings settings, Clock clock = {});
    ~ServiceCore();
    ServiceCore(const ServiceCore&) = delete;
    ServiceCore& operator=(const ServiceCore&) = delete;

    const ServerSettings& Settings() const { return m_settings; }
    TOnlineUsers& OnlineUsers() { return m_onlineUsers; }
    const QXEncrypt::CipherKeys& CipherKeys() const { return m_keys; }
    platform::DateTime Now() const;

    bool DesignMode() const { return m_designMode; }
    void SetDesignMode(bool on) { m_designMode = on; }

    // Ends the server process; set by the program. Without a handler
    // HaltServer does nothing.
    void SetHaltHandler(std::function<void()> handler);
    void HaltServer();

    // Failed log-ins per user name and peer address.
    LoginThrottle& Throttle() { return m_throttle; }

    // Time-out of a client-composed statement (ms, 0: none) and the idle
    // time after which a client transaction is rolled back (ms); from the
    // settings, tests shorten them.
    int StatementTimeoutMs() const { return m_statementTimeoutMs; }
    void SetStatementTimeoutMs(int ms) { m_statementTimeoutMs = ms < 0 ? 0 : ms; }
    std::int64_t IdleTransactionMs() const { return m_idleTransactionMs; }
    void SetIdleTransactionMs(std::int64_t ms) { m_idleTransactionMs = ms; }
    // How long a session's statement waits for a lock another session holds
    // (SQLite's busy time-out, PostgreSQL's lock_timeout): the idle limit
    // and WriterWaitMargin, so a writer behind another session's idle
    // transaction waits until the server has rolled that back.
    static constexpr std::int64_t WriterWaitMargin = 5000;
    int WriterWaitMs() const;

    // Interval of each session's online mark (ms); tests shorten it.
    std::int64_t MarkInterval() const { return m_markInterval; }
    void SetMarkInterval(std::int64_t ms) { m_markInterval = ms; }

    // CommonAppData + "/qptdmd.db".
    QString SystemDatabasePath() const;
    // Copies the template when the system database is missing. Throws
    // platform::IoError when it cannot. The first call in the process then
    // refreshes an installed database whose template stamp differs from
    // the program's; a failed refresh is logged and the old database
    // serves (SystemRefresh() tells the outcome).
    void EnsureSystemDatabase();
    // The outcome of the refresh of this process; nullopt before the first
    // EnsureSystemDatabase.
    std::optional<SystemDbRefresh::Result> SystemRefresh() const;
    // A new connection on the system database (one per session).
    std::unique_ptr<platform::sql::Connection> OpenSystemDatabase();

    // Reads the account-set list ordered by DBCode and DBName, once: after
    // it has completed, further calls return at once. A failure throws the
    // database's error and leaves the list empty; the next call tries again.
    void LoadSystemData();
    bool SystemDataLoaded() const;
    // Reads the list again, ordered by DBName (after the administration
    // changed it). Throws; the list is left as it was on failure.
    void ReloadAccountSets();

    // Reads the list again when the system database changed since it was
    // read (another process, such as the account-set command line, wrote
    // it); cheap otherwise. Loads it when it is not loaded yet. Throws as
    // LoadSystemData; the list is left as it was on failure.
    void RefreshAccountSets();

    QList<AccountSetRow> AccountSets() const;
    std::optional<AccountSetRow> FindAccountSet(const QString& dbName) const;
    // The connection of an account set of the list; nullopt for an unknown
    // name or a type without connection. Throws as the free function does.
    // Its busy time-out is WriterWaitMs().
    std::optional<platform::sql::ConnectionDescriptor> GetConnectionString(const QString& dbName) const;
    // Gives a session's new account-set connection the schema catalogue the
    // other connections to that database share while its schema stamp is
    // unchanged (read once, not once per log-in); a changed stamp starts a
    // new one. Throws what reading the schema throws.
    void ShareCatalogue(platform::sql::Connection& connection);
    // The whole list as an XML data packet; empty while it is not loaded.
    QString GetAccountSetList() const;
    // The list for clients: every column but DBUser and DBPassword.
    QString GetClientAccountSetList() const;
    QString GetTemplatePath() const { return m_settings.GetTemplatePath(); }

    // Raised after every committed change of rights, of a user's group or
    // of a Manager flag; a session whose cached levels are of an older
    // generation reads them again on its next call.
    std::uint64_t RightsGeneration() const { return m_rightsGeneration.load(); }
    void RightsChanged() { ++m_rightsGeneration; }
    // The rights checks of reads, deltas and batches (on unless switched off
    // in process; the benchmarks measure them against the same calls
    // without). Neither a setting nor a remote call reaches it.
    bool RightsChecks() const { return m_rightsChecks.load(); }
    void SetRightsChecks(bool on) { m_rightsChecks = on; }

    // The provider definitions of the system database, read once and
    // shared read-only by the sessions until another connection (of any
    // process) commits a change to the system database; then the next
    // caller reads them again.
    std::shared_ptr<const ProviderSet> SharedProviderSet();

private:
    void ReadAccountSets(const QString& sql);
    // The system database's data version (under m_loadMutex).
    qint64 SystemStamp();

    ServerSettings m_settings;
    Clock m_clock;
    QXEncrypt::CipherKeys m_keys;
    TOnlineUsers m_onlineUsers;
    std::atomic<bool> m_designMode = false;
    std::atomic<std::int64_t> m_markInterval = OnlineUsers::MarkInterval;
    std::atomic<int> m_statementTimeoutMs;
    std::atomic<std::int64_t> m_idleTransactionMs;
    std::atomic<std::uint64_t> m_rightsGeneration = 1;
    std::atomic<bool> m_rightsChecks{true};
    LoginThrottle m_throttle;

    mutable std::mutex m_mutex;   // the list, the halt handler and the settings writes of connections
    mutable std::mutex m_fileMutex;   // the first-start copy and the refresh
    std::optional<SystemDbRefresh::Result> m_refresh;   // under m_fileMutex
    std::mutex m_loadMutex;       // one reading of the list at a time
    bool m_loaded = false;
    std::unique_ptr<platform::sql::Connection> m_stampConnection;   // under m_loadMutex
    std::optional<qint64> m_stamp;   // the system database's data version the list was read at
    platform::DataPacket m_packet;
    QList<AccountSetRow> m_rows;
    std::function<void()> m_haltHandler;

    std::mutex m_providerSetMutex;   // one reading of the definitions at a time
    std::shared_ptr<const ProviderSet> m_providerSet;   // under m_providerSetMutex
    qint64 m_providerSetStamp = 0;                      // the data version it was read at

    struct SharedCatalogue {
        QString stamp;
        std::mutex loadMutex;   // one load at a time; the others wait for it
        std::shared_ptr<platform::sql::TypeCatalogue> catalogue;
    };
    std::mutex m_catalogueMutex;
    QHash<QString, std::shared_ptr<SharedCatalogue>> m_catalogues;   // by connection descriptor
};
