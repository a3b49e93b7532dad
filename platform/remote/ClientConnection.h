#pragma once
// A client's connection to the application server over TCP: connects with
// a time-out, exchanges hellos, then makes synchronous named-method calls.
// It is also the AppServer of the datasets that use it (AS_* calls).
//
// Not thread-safe: one thread uses a connection at a time. The calls are
// blocking reads and writes on a plain socket, so they need no event loop
// and may run on any thread; received bytes go straight into the frame
// buffer.

#include "platform/remote/AppServerCalls.h"
#include "platform/remote/Protocol.h"
#include "platform/remote/ServerConnection.h"

#include <QString>
#include <deque>
#include <memory>

namespace platform::remote {

class ClientConnection : public ServerConnection {
public:
    ClientConnection();
    ~ClientConnection() override;
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    const QString& Host() const { return m_host; }
    void SetHost(const QString& host) { m_host = host; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }
    // The class id of the server object asked for in the hello.
    const QString& ServerGUID() const { return m_serverGuid; }
    void SetServerGUID(const QString& guid) { m_serverGuid = guid; }
    int ConnectTimeout() const { return m_connectTimeoutMs; }
    void SetConnectTimeout(int msecs) { m_connectTimeoutMs = msecs; }
    // Longest wait for a reply; 0 waits as long as the connection lives.
    int CallTimeout() const { return m_callTimeoutMs; }
    void SetCallTimeout(int msecs) { m_callTimeoutMs = msecs; }
    qint64 MaxFrameSize() const { return m_reader.MaxFrameSize(); }
    void SetMaxFrameSize(qint64 bytes) { m_reader.SetMaxFrameSize(bytes); }

    // Connects and exchanges hellos, both within ConnectTimeout; nothing
    // when already connected.
    // Throws IoError when the server cannot be reached in time, ProtocolError
    // when it refuses the hello.
    void Open() override;
    void Close() override;
    bool Connected() const override;

    // Calls a method. The arguments at the indices in inOut are sent and
    // replaced by the values the server returns. A failure the server
    // reports is thrown as RemoteError with its channel; a broken
    // connection as IoError, a malformed reply as ProtocolError (both close
    // the connection).
    Variant Call(const QString& method, VariantArray& args, const QList<int>& inOut = {}) override;
    using ServerConnection::Call;
    // Sends the request and returns; the reply is read by FinishCall, or
    // by the next call or started call's finish, whichever comes first.
    // Requests go out in order and the server answers them in order.
    PendingCall StartCall(const QString& method, const VariantArray& args, const QList<int>& inOut = {}) override;

    DataPacket AS_ApplyUpdates(const QString& providerName, const DataPacket& delta, int maxErrors,
                               int& errorCount, Variant& ownerData) override;
    DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData) override;
    bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData,
                             QByteArray& packet) override;
    Variant AS_DataRequest(const QString& providerName, const Variant& data) override;
    Variant AS_GetProviderNames() override;
    Variant AS_GetParams(const QString& providerName, Variant& ownerData) override;
    DataPacket AS_RowRequest(const QString& providerName, const DataPacket& row, int requestType,
                             Variant& ownerData) override;
    void AS_Execute(const QString& providerName, const QString& commandText, Variant& params,
                    Variant& ownerData) override;

private:
    void Send(const QByteArray& frame);
    // Waits at most timeoutMs (0: as long as the connection lives).
    Message Receive(int timeoutMs);
    [[noreturn]] void Drop(const Error& error);
    void Await(PendingCall::State& state) override;
    // Reads the replies of the started calls, in order, up to and with
    // last (null: all of them).
    void TakeStarted(const PendingCall::State* last);
    // The reply to request, checked as a reply to it; the in/out values
    // written into args.
    Variant TakeAnswer(quint64 id, const QString& method, VariantArray& args, const QList<int>& inOut);

    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = DefaultPort;
    QString m_serverGuid = QLatin1String(ServerClassId);
    int m_connectTimeoutMs = 10000;
    int m_callTimeoutMs = 0;
    int m_fd = -1;   // the connected socket, -1 when closed
    FrameReader m_reader;
    quint64 m_nextId = 1;
    // Started calls whose replies have not been read, oldest first.
    std::deque<std::shared_ptr<PendingCall::State>> m_started;
    AppServerCaller m_appServer;
};

} // namespace platform::remote
