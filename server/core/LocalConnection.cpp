/*
 * Runs the application server's calls on a session held in this process. The AS_ methods forward
 * to m_appServer, which reaches the session through the lambda it is given at construction: the
 * lambda calls Call, and Call puts the method and its arguments into a request, runs it on
 * m_session and unpacks the reply for the caller. A session must have been opened before a call is
 * made. Close drops the session but keeps the core, so a later Open makes a new session on the
 * same core.
 */
#include "server/core/LocalConnection.h"

#include "platform/core/Errors.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSessionFactory.h"

using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;

// The lambda holds this, so m_appServer is tied to this one object at this address; the deleted
// copy operations keep that true.
LocalConnection::LocalConnection()
    : m_appServer([this](const QString& method, VariantArray& args, const QList<int>& inOut) {
          return Call(method, args, inOut);
      })
{
    // Its calls run the session here, on the calling thread.
    m_appServer.HandDeltasInProcess(true);
}

LocalConnection::LocalConnection(ServiceCore& core) : LocalConnection()
{
    // The core is borrowed: m_ownCore stays empty, so Open makes no core and the destructor
    // destroys none.
    m_core = &core;
}

LocalConnection::~LocalConnection()
{
    // Ends the session while m_appServer and the core still exist. Without it the members would go
    // in reverse order of declaration, m_appServer before m_session.
    Close();
}

void LocalConnection::Open()
{
    if (Connected())
        return;
    // Reached with no lent core, and until one of its own has been made. If the settings or the
    // core throw, m_core stays null and the next Open tries again.
    if (!m_core) {
        try {
            m_ownCore = std::make_unique<ServiceCore>(ServerSettings::Load());
        } catch (const platform::Error& e) {
            throw platform::IoError(QStringLiteral("无法启动本机账套服务：") + e.Message());
        }
        m_core = m_ownCore.get();
    }
    // The peer of an in-process session is this machine.
    platform::remote::PeerInfo peer;
    peer.address = QHostAddress(QHostAddress::LocalHost);
    ServiceSessionFactory factory(*m_core);
    try {
        // Assigned only when the factory succeeds, so after a failure Connected still answers
        // false and Open may be repeated; a core made above is kept for that.
        m_session = factory.CreateSession(peer);
    } catch (const platform::Error& e) {
        throw platform::IoError(QStringLiteral("无法建立本机账套服务的会话：") + e.Message());
    } catch (const std::exception& e) {
        throw platform::IoError(QStringLiteral("无法建立本机账套服务的会话：") + QString::fromUtf8(e.what()));
    }
}

void LocalConnection::Close()
{
    // Ends the session as a dropped socket does (the session logs its own
    // failures while it ends).
    m_session.reset();
}

Variant LocalConnection::Call(const QString& method, VariantArray& args, const QList<int>& inOut)
{
    if (!Connected())
        throw platform::IoError(QStringLiteral("Not connected to the server"));
    platform::remote::RequestMessage request;
    // Counts on for the life of the connection: Close does not reset it, so a second session
    // continues the numbers of the first.
    request.id = m_nextId++;
    request.method = method;
    request.args = args;
    request.inOut = inOut;
    const platform::remote::ReplyMessage reply = platform::remote::RunRequest(*m_session, request);
    // The caller's own args go in here with the same inOut positions as the request had, so the
    // reply's in/out values reach the caller.
    return platform::remote::TakeReply(reply, args, inOut);
}

DataPacket LocalConnection::AS_ApplyUpdates(const QString& providerName, const DataPacket& delta, int maxErrors,
                                            int& errorCount, Variant& ownerData)
{
    return m_appServer.AS_ApplyUpdates(providerName, delta, maxErrors, errorCount, ownerData);
}

DataPacket LocalConnection::AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                                          const QString& commandText, Variant& params, Variant& ownerData)
{
    return m_appServer.AS_GetRecords(providerName, count, recsOut, options, commandText, params, ownerData);
}

bool LocalConnection::AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                          const QString& commandText, Variant& params, Variant& ownerData,
                                          QByteArray& packet)
{
    return m_appServer.AS_GetRecordsBinary(providerName, count, recsOut, options, commandText, params, ownerData,
                                           packet);
}

Variant LocalConnection::AS_DataRequest(const QString& providerName, const Variant& data)
{
    return m_appServer.AS_DataRequest(providerName, data);
}

Variant LocalConnection::AS_GetProviderNames()
{
    return m_appServer.AS_GetProviderNames();
}

Variant LocalConnection::AS_GetParams(const QString& providerName, Variant& ownerData)
{
    return m_appServer.AS_GetParams(providerName, ownerData);
}

DataPacket LocalConnection::AS_RowRequest(const QString& providerName, const DataPacket& row, int requestType,
                                          Variant& ownerData)
{
    return m_appServer.AS_RowRequest(providerName, row, requestType, ownerData);
}

void LocalConnection::AS_Execute(const QString& providerName, const QString& commandText, Variant& params,
                                 Variant& ownerData)
{
    m_appServer.AS_Execute(providerName, commandText, params, ownerData);
}
