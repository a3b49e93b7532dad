#pragma once
// The server's listening socket. Every accepted connection gets a worker
// thread (kept for reuse up to ThreadCacheSize) and, once the client's hello
// is accepted, a Session from the factory. The worker reads the
// connection's frames, runs its calls one after the other and answers each;
// a malformed frame, a refused hello, a hello that does not come in time, a
// session that has not logged in within the log-in time-out or an idle
// time-out closes that connection only. Closing a connection destroys its
// session on its thread.
//
// Limits: until its session has logged in, a connection's frames may be at
// most PreLoginMaxFrameSize; afterwards MaxFrameSize. While more than
// MaxPendingReplyBytes of a connection's replies wait to be sent, its
// requests are not read. Beyond MaxConnections open connections, or beyond
// MaxConnectionsPerAddress of one peer address (IPv6: of one /64 prefix), a
// new one gets a fatal frame and is closed, so one peer cannot take every
// place of the cap. Every socket has TCP keep-alive on.
// While a call runs, the dispatcher looks every PeerCheckInterval for peers
// that have closed their side and cancels their calls (Session::Cancel);
// Close cancels every running call before it ends the connections.

#include "platform/remote/Session.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

class QThread;
class QTcpServer;
class QTimer;

class TSocketDispatcher : public QObject {
public:
    static constexpr qint64 DefaultMaxPendingReplyBytes = qint64(64) * 1024 * 1024;
    static constexpr int DefaultThreadCacheSize = 10;
    static constexpr char DefaultInterceptGUID[] = "{45B33465-CF2F-4BDB-B2A4-CFB343662626}";

    explicit TSocketDispatcher(platform::remote::SessionFactory& factory, QObject* parent = nullptr);
    ~TSocketDispatcher() override;

    // The machine settings key of a port.
    static QString SettingsKey(int port);

    // Listens for the server's Port (52111 when 0 or negative) with the
    // per-port settings, writing them when the key is new. When already
    // listening on another port, closes that first (and its connections).
    // Throws IoError with the system's message when the port cannot be bound.
    void Start(int port);
    // Stops listening and closes every connection (their sessions are
    // destroyed before this returns).
    void Close();
    bool Active() const;
    // The port actually bound (0 when not listening).
    quint16 ListenPort() const;

    // The address to listen on; every interface by default.
    void SetListenAddress(const QHostAddress& address) { m_address = address; }
    // How often idle connections are looked for and how long a minute of
    // Timeout lasts: one minute each unless a test shortens them.
    void SetIdleClock(std::chrono::milliseconds checkInterval, std::chrono::milliseconds minute);

    // How long a new connection may take to send its hello before it is
    // closed: 30 seconds unless a test shortens it.
    static constexpr std::chrono::milliseconds DefaultHelloTimeout{30000};
    void SetHelloTimeout(std::chrono::milliseconds timeout) { m_helloTimeout = timeout; }

    static constexpr qint64 PreLoginMaxFrameSize = 64 * 1024;
    static constexpr std::chrono::milliseconds DefaultLoginTimeout{60000};
    void SetLoginTimeout(std::chrono::milliseconds timeout) { m_loginTimeout = timeout; }
    static constexpr int DefaultMaxConnections = 1000;
    int MaxConnections() const { return m_maxConnections; }
    void SetMaxConnections(int count) { m_maxConnections = count; }
    // A desk keeps one connection; 100 leave room for a terminal server's
    // users behind one address and hold a tenth of the default cap.
    static constexpr int DefaultMaxConnectionsPerAddress = 100;
    int MaxConnectionsPerAddress() const { return m_maxConnectionsPerAddress; }
    void SetMaxConnectionsPerAddress(int count) { m_maxConnectionsPerAddress = count; }
    // What connections are counted under: the IPv4 address (also when it
    // comes IPv4-mapped), or the first 64 bits of an IPv6 address.
    static QByteArray AddressKey(const QHostAddress& address);
    qint64 MaxPendingReplyBytes() const { return m_maxPendingReplyBytes; }
    void SetMaxPendingReplyBytes(qint64 bytes) { m_maxPendingReplyBytes = bytes; }
    static constexpr std::chrono::milliseconds DefaultPeerCheckInterval{250};

    const QString& InterceptGUID() const { return m_interceptGuid; }
    // Idle time-out in minutes; 0 means none.
    int Timeout() const { return m_timeout; }
    void SetTimeout(int minutes) { m_timeout = minutes < 0 ? 0 : minutes; }
    int ThreadCacheSize() const { return m_threadCacheSize; }
    qint64 MaxFrameSize() const { return m_maxFrameSize; }
    void SetMaxFrameSize(qint64 bytes) { m_maxFrameSize = bytes; }
    // Connections that have not yet been closed.
    int ConnectionCount() const { return int(m_active.size()); }

private:
    class Listener;
    class Worker;
    struct Slot {
        QThread* thread = nullptr;
        Worker* worker = nullptr;
        QByteArray address;   // AddressKey of the peer
    };

    void Accept(qintptr descriptor);
    void RefuseConnection(qintptr descriptor, const QString& reason);
    void Release(quint64 id);
    void ForgetAddress(const QByteArray& address);
    void EndWorker(Slot slot);
    void ParkOrEnd(QThread* thread);

    platform::remote::SessionFactory& m_factory;
    std::unique_ptr<Listener> m_listener;
    QHostAddress m_address = QHostAddress::Any;
    QString m_interceptGuid = QLatin1String(DefaultInterceptGUID);
    int m_timeout = 0;
    int m_threadCacheSize = DefaultThreadCacheSize;
    qint64 m_maxFrameSize;
    std::chrono::milliseconds m_checkInterval{60000};
    std::chrono::milliseconds m_minute{60000};
    std::chrono::milliseconds m_helloTimeout = DefaultHelloTimeout;
    std::chrono::milliseconds m_loginTimeout = DefaultLoginTimeout;
    std::chrono::milliseconds m_peerCheckInterval = DefaultPeerCheckInterval;
    int m_maxConnections = DefaultMaxConnections;
    int m_maxConnectionsPerAddress = DefaultMaxConnectionsPerAddress;
    QHash<QByteArray, int> m_perAddress;   // open connections by AddressKey
    qint64 m_maxPendingReplyBytes = DefaultMaxPendingReplyBytes;
    QTimer* m_peerWatch = nullptr;
    quint64 m_nextId = 1;
    QHash<quint64, Slot> m_active;
    std::vector<QThread*> m_idleThreads;
};
