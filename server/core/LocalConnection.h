#pragma once
// The client's second kind of connection: the application server's core
// runs in the client's own process. Open makes one session
// (TZarnServiceNWA) on a ServiceCore, as the socket dispatcher does for an
// accepted connection; every call runs on it through the same request path
// as a call that came over the socket (platform::remote::RunRequest), so
// results, in/out values, failure channels and the session's last error
// are the same for both kinds. Close ends the session as a dropped socket
// does: an open transaction is rolled back, a logged-in user is logged out
// and the history row is written.
//
// The core is either one the caller owns (tests, several connections on one
// core) or the connection's own, made at the first Open from the machine
// settings (ServerSettings::Load: the settings file that a tallyhost run by
// the same user, with the same TALLY_CONFIG_DIR, reads) and kept until the
// connection is destroyed.
//
// In process there are no frames, so no frame-size limit applies to a
// reply; otherwise the two kinds differ only in speed.
//
// Not thread-safe, like the socket connection: one thread opens, calls and
// closes it. The session's online mark runs on that thread's event loop.

#include "platform/remote/AppServerCalls.h"
#include "platform/remote/ServerConnection.h"
#include "platform/remote/Session.h"

#include <QString>
#include <memory>

class ServiceCore;

class LocalConnection : public platform::remote::ServerConnection {
public:
    // A connection with a core of its own, made at the first Open.
    LocalConnection();
    // A connection on a core that outlives it.
    explicit LocalConnection(ServiceCore& core);
    ~LocalConnection() override;
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    // Makes the session; nothing when already connected. Throws
    // platform::IoError when the settings or the core cannot be made.
    void Open() override;
    void Close() override;
    bool Connected() const override { return bool(m_session); }
    bool InProcess() const override { return true; }

    platform::Variant Call(const QString& method, platform::VariantArray& args,
                           const QList<int>& inOut = {}) override;
    using ServerConnection::Call;

    platform::DataPacket AS_ApplyUpdates(const QString& providerName, const platform::DataPacket& delta,
                                         int maxErrors, int& errorCount, platform::Variant& ownerData) override;
    platform::DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                                       const QString& commandText, platform::Variant& params,
                                       platform::Variant& ownerData) override;
    bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, platform::Variant& params, platform::Variant& ownerData,
                             QByteArray& packet) override;
    platform::Variant AS_DataRequest(const QString& providerName, const platform::Variant& data) override;
    platform::Variant AS_GetProviderNames() override;
    platform::Variant AS_GetParams(const QString& providerName, platform::Variant& ownerData) override;
    platform::DataPacket AS_RowRequest(const QString& providerName, const platform::DataPacket& row,
                                       int requestType, platform::Variant& ownerData) override;
    void AS_Execute(const QString& providerName, const QString& commandText, platform::Variant& params,
                    platform::Variant& ownerData) override;

    // The core the sessions run on; null before the first Open of a
    // connection with a core of its own.
    ServiceCore* Core() const { return m_core; }

private:
    std::unique_ptr<ServiceCore> m_ownCore;
    ServiceCore* m_core = nullptr;
    std::unique_ptr<platform::remote::Session> m_session;
    quint64 m_nextId = 1;
    platform::remote::AppServerCaller m_appServer;
};
