#include "platform/remote/SocketDispatcher.h"

#include "platform/core/Settings.h"
#include "platform/remote/Protocol.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <mutex>
#include <poll.h>

using namespace platform;
using namespace platform::remote;

namespace {
Q_LOGGING_CATEGORY(lcDispatcher, "tally.remote.dispatcher")

constexpr char ServiceKey[] = "\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Service\\";
} // namespace

class TSocketDispatcher::Listener : public QTcpServer {
public:
    explicit Listener(TSocketDispatcher& owner) : m_owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_owner.Accept(descriptor); }

private:
    TSocketDispatcher& m_owner;
};

// One connection, living on its worker thread.
class TSocketDispatcher::Worker : public QObject {
public:
    struct Config {
        SessionFactory* factory = nullptr;
        qint64 maxFrameSize = DefaultMaxFrameSize;
        qint64 idleLimitMs = 0;   // 0: never idle out
        int checkIntervalMs = 60000;
        int helloTimeoutMs = 30000;
        int loginTimeoutMs = 60000;
        qint64 maxPendingReplyBytes = DefaultMaxPendingReplyBytes;
    };

    Worker(const Config& config, std::function<void()> onFinished)
        : m_config(config), m_reader(config.maxFrameSize), m_onFinished(std::move(onFinished))
    {
    }

    void Start(qintptr descriptor)
    {
        m_socket = new QTcpSocket(this);
        if (!m_socket->setSocketDescriptor(descriptor)) {
            qCWarning(lcDispatcher) << "cannot take over an accepted socket:" << m_socket->errorString();
            Finish();
            return;
        }
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // While the worker does not read, the kernel's buffer fills and the
        // peer has to wait: what a connection sends is held to this much here.
        m_socket->setReadBufferSize(ReadChunk);
        m_descriptor = m_socket->socketDescriptor();
        m_peer.address = m_socket->peerAddress();
        m_peer.port = m_socket->peerPort();
        m_lastActivity.start();
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
        // Reading resumes once the replies waiting to be sent have drained.
        connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_backlogged && !Backlogged()) {
                m_backlogged = false;
                OnReadyRead();
            }
        });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { Finish(); });
        // A peer that never says hello would hold this thread for good.
        QTimer::singleShot(m_config.helloTimeoutMs, this, [this] {
            if (!m_session && !m_finished && !m_closing)
                Refuse(QStringLiteral("No hello within %1 ms").arg(m_config.helloTimeoutMs));
        });
        if (m_config.idleLimitMs > 0) {
            auto* timer = new QTimer(this);
            timer->setInterval(m_config.checkIntervalMs);
            connect(timer, &QTimer::timeout, this, [this] { OnIdleCheck(); });
            timer->start();
        }
        if (m_socket->bytesAvailable() > 0)
            OnReadyRead();
    }

    // From the dispatcher's thread: cancels the running call when the peer
    // has closed its side (always when peerGone is false: the server stops).
    void CancelCall(bool onlyWhenPeerGone)
    {
        std::lock_guard lock(m_callMutex);
        if (!m_inCall || m_callCancelled || !m_session)
            return;
        if (onlyWhenPeerGone) {
            pollfd p{int(m_descriptor), POLLRDHUP, 0};
            if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                return;
            qCInfo(lcDispatcher).noquote() << "the peer" << PeerText() << "closed its connection; cancelling its call";
        }
        m_callCancelled = true;
        m_session->Cancel();
    }

    // Ends the connection now; the session is destroyed before it returns.
    void Finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        try {
            m_session.reset();
        } catch (const std::exception& e) {
            qCWarning(lcDispatcher) << "closing a session failed:" << e.what();
        } catch (...) {
            qCWarning(lcDispatcher) << "closing a session failed";
        }
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->abort();
            m_socket->deleteLater();
            m_socket = nullptr;
        }
        m_onFinished();
    }

private:
    QString PeerText() const
    {
        return QStringLiteral("%1:%2").arg(m_peer.address.toString()).arg(m_peer.port);
    }

    static constexpr qint64 ReadChunk = qint64(1) << 20;

    bool Backlogged() const { return m_socket && m_socket->bytesToWrite() > m_config.maxPendingReplyBytes; }

    // Until the session has logged in, a frame may be at most PreLoginMaxFrameSize.
    qint64 FrameLimit() const
    {
        if (m_session && m_session->LoggedIn())
            return m_config.maxFrameSize;
        return std::min<qint64>(m_config.maxFrameSize, PreLoginMaxFrameSize);
    }

    void OnReadyRead()
    {
        while (!m_closing && m_socket) {
            if (Backlogged()) {
                m_backlogged = true;
                return;
            }
            m_reader.SetMaxFrameSize(FrameLimit());
            std::optional<QByteArray> body;
            try {
                body = m_reader.Next();
            } catch (const Error& e) {
                Refuse(e.Message());
                return;
            }
            if (body) {
                Handle(std::move(*body));
                continue;
            }
            if (m_socket->bytesAvailable() <= 0)
                return;
            m_reader.Append(m_socket->read(qMin<qint64>(m_socket->bytesAvailable(), ReadChunk)));
        }
    }

    void Handle(QByteArray&& body)
    {
        m_lastActivity.restart();
        Message message;
        try {
            message = DecodeMessage(std::move(body));
        } catch (const Error& e) {
            Refuse(e.Message());
            return;
        }
        if (!m_session) {
            if (message.kind != MessageKind::Hello) {
                Refuse(QStringLiteral("The first message must be a hello"));
                return;
            }
            const QString refusal = CheckHello(message.hello);
            if (!refusal.isEmpty()) {
                Refuse(refusal);
                return;
            }
            try {
                m_session = m_config.factory->CreateSession(m_peer);
            } catch (const std::exception& e) {
                Refuse(QString::fromUtf8(e.what()));
                return;
            } catch (...) {
                Refuse(QStringLiteral("The server cannot create a session"));
                return;
            }
            if (!m_session) {
                Refuse(QStringLiteral("The server cannot create a session"));
                return;
            }
            m_socket->write(EncodeHello(HelloMessage{QLatin1String(ServerClassId), ProtocolVersion}));
            m_socket->flush();
            ArmLoginTimer();
            return;
        }
        if (message.kind != MessageKind::Request) {
            Refuse(QStringLiteral("Expected a request"));
            return;
        }
        {
            std::lock_guard lock(m_callMutex);
            m_inCall = true;
            m_callCancelled = false;
        }
        const bool wasLoggedIn = m_session->LoggedIn();
        ReplyMessage reply = Run(message.request);
        {
            std::lock_guard lock(m_callMutex);
            m_inCall = false;
        }
        // Logged out again: a stranger once more.
        if (wasLoggedIn && !m_session->LoggedIn())
            ArmLoginTimer();
        QByteArray frame = EncodeReply(reply);
        if (qint64(frame.size()) - FrameHeaderSize > m_config.maxFrameSize) {
            ReplyMessage tooLarge;
            tooLarge.id = message.request.id;
            tooLarge.failure = ReplyFailure{FailureChannel::Automation,
                                            QStringLiteral("The reply of %1 bytes exceeds the frame limit of %2 bytes")
                                                .arg(frame.size() - FrameHeaderSize)
                                                .arg(m_config.maxFrameSize)};
            frame = EncodeReply(tooLarge);
        }
        m_socket->write(frame);
        m_socket->flush();
        m_lastActivity.restart();
    }

    ReplyMessage Run(const RequestMessage& request) { return RunRequest(*m_session, request); }

    // A stranger that never logs in would hold this thread for good.
    void ArmLoginTimer()
    {
        const quint64 generation = ++m_loginTimerGeneration;
        QTimer::singleShot(m_config.loginTimeoutMs, this, [this, generation] {
            if (generation == m_loginTimerGeneration && m_session && !m_finished && !m_closing
                && !m_session->LoggedIn())
                Refuse(QStringLiteral("No log-in within %1 ms").arg(m_config.loginTimeoutMs));
        });
    }

    // Tells the peer why and closes the connection.
    void Refuse(const QString& reason)
    {
        qCWarning(lcDispatcher).noquote() << "closing connection from" << PeerText() << "-" << reason;
        m_closing = true;
        m_reader.Clear();
        m_socket->write(EncodeFatal(FatalMessage{reason}));
        m_socket->disconnectFromHost();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            Finish();
    }

    void OnIdleCheck()
    {
        if (m_finished || m_lastActivity.elapsed() <= m_config.idleLimitMs)
            return;
        qCInfo(lcDispatcher).noquote() << "closing idle connection from" << PeerText();
        Finish();
    }

    Config m_config;
    FrameReader m_reader;
    std::function<void()> m_onFinished;
    QTcpSocket* m_socket = nullptr;
    PeerInfo m_peer;
    std::unique_ptr<Session> m_session;
    QElapsedTimer m_lastActivity;
    bool m_closing = false;
    bool m_finished = false;
    bool m_backlogged = false;
    quint64 m_loginTimerGeneration = 0;
    qintptr m_descriptor = -1;
    std::mutex m_callMutex;   // m_inCall and m_callCancelled; the dispatcher's thread reads them
    bool m_inCall = false;
    bool m_callCancelled = false;
};

TSocketDispatcher::TSocketDispatcher(SessionFactory& factory, QObject* parent)
    : QObject(parent), m_factory(factory), m_maxFrameSize(DefaultMaxFrameSize)
{
}

TSocketDispatcher::~TSocketDispatcher()
{
    Close();
    for (QThread* thread : m_idleThreads) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

QString TSocketDispatcher::SettingsKey(int port)
{
    return QLatin1String(ServiceKey) + QString::number(port);
}

void TSocketDispatcher::SetIdleClock(std::chrono::milliseconds checkInterval,
                                     std::chrono::milliseconds minute)
{
    m_checkInterval = checkInterval;
    m_minute = minute;
}

void TSocketDispatcher::Start(int port)
{
    if (port <= 0)
        port = DefaultPort;

    Settings settings(SettingsScope::Machine, SettingsKey(port));
    if (settings.KeyExists()) {
        port = int(settings.ReadIntegerOrInit(QStringLiteral("Port"), port));
        m_threadCacheSize = int(settings.ReadIntegerOrInit(QStringLiteral("ThreadCacheSize"),
                                                           DefaultThreadCacheSize));
        SetTimeout(int(settings.ReadIntegerOrInit(QStringLiteral("Timeout"), 0)));
    } else {
        settings.WriteInteger(QStringLiteral("Port"), port);
        settings.WriteInteger(QStringLiteral("ThreadCacheSize"), DefaultThreadCacheSize);
        settings.WriteString(QStringLiteral("InterceptGUID"), QLatin1String(DefaultInterceptGUID));
        settings.WriteInteger(QStringLiteral("Timeout"), 0);
        settings.Flush();
        m_threadCacheSize = DefaultThreadCacheSize;
        m_timeout = 0;
    }
    m_interceptGuid = QLatin1String(DefaultInterceptGUID);
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxFrameSize")); limit && *limit > 0)
        m_maxFrameSize = *limit;
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxConnections")); limit && *limit > 0)
        m_maxConnections = int(std::min<qint64>(*limit, 1000000));
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxPendingReplyBytes")); limit && *limit > 0)
        m_maxPendingReplyBytes = *limit;
    if (m_threadCacheSize < 0)
        m_threadCacheSize = 0;

    if (Active()) {
        if (m_listener->serverPort() == quint16(port))
            return;
        Close();
    }
    m_listener = std::make_unique<Listener>(*this);
    if (!m_listener->listen(m_address, quint16(port))) {
        const QString message = m_listener->errorString();
        m_listener.reset();
        throw IoError(message);
    }
    // Calls of peers that have gone are cancelled.
    if (!m_peerWatch) {
        m_peerWatch = new QTimer(this);
        connect(m_peerWatch, &QTimer::timeout, this, [this] {
            for (const Slot& slot : std::as_const(m_active))
                slot.worker->CancelCall(true);
        });
    }
    m_peerWatch->start(int(m_peerCheckInterval.count()));
}

bool TSocketDispatcher::Active() const
{
    return m_listener && m_listener->isListening();
}

quint16 TSocketDispatcher::ListenPort() const
{
    return Active() ? m_listener->serverPort() : 0;
}

void TSocketDispatcher::RefuseConnection(qintptr descriptor, const QString& reason)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    qCWarning(lcDispatcher).noquote() << "refusing a connection from" << socket->peerAddress().toString() << "-"
                                      << reason;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(EncodeFatal(FatalMessage{reason}));
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(5000, this, [guard] {
        if (guard) {
            guard->abort();
            guard->deleteLater();
        }
    });
}

void TSocketDispatcher::Accept(qintptr descriptor)
{
    if (m_maxConnections > 0 && m_active.size() >= m_maxConnections) {
        RefuseConnection(descriptor,
                         QStringLiteral("The server has reached its limit of %1 connections").arg(m_maxConnections));
        return;
    }
    QThread* thread = nullptr;
    if (!m_idleThreads.empty()) {
        thread = m_idleThreads.back();
        m_idleThreads.pop_back();
    } else {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("session"));
        thread->start();
    }
    const quint64 id = m_nextId++;
    Worker::Config config;
    config.factory = &m_factory;
    config.maxFrameSize = m_maxFrameSize;
    config.idleLimitMs = m_timeout > 0 ? qint64(m_timeout) * m_minute.count() : 0;
    config.checkIntervalMs = int(m_checkInterval.count());
    config.helloTimeoutMs = int(m_helloTimeout.count());
    config.loginTimeoutMs = int(m_loginTimeout.count());
    config.maxPendingReplyBytes = m_maxPendingReplyBytes;
    auto* worker = new Worker(config, [this, id] {
        QMetaObject::invokeMethod(this, [this, id] { Release(id); }, Qt::QueuedConnection);
    });
    worker->moveToThread(thread);
    m_active.insert(id, Slot{thread, worker});
    QMetaObject::invokeMethod(worker, [worker, descriptor] { worker->Start(descriptor); },
                              Qt::QueuedConnection);
}

void TSocketDispatcher::Release(quint64 id)
{
    const auto it = m_active.find(id);
    if (it == m_active.end())
        return;
    const Slot slot = *it;
    m_active.erase(it);
    EndWorker(slot);
    ParkOrEnd(slot.thread);
}

void TSocketDispatcher::EndWorker(Slot slot)
{
    Worker* worker = slot.worker;
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            worker->Finish();
            delete worker;
        },
        Qt::BlockingQueuedConnection);
}

void TSocketDispatcher::ParkOrEnd(QThread* thread)
{
    if (int(m_idleThreads.size()) < m_threadCacheSize) {
        m_idleThreads.push_back(thread);
        return;
    }
    thread->quit();
    thread->wait();
    delete thread;
}

void TSocketDispatcher::Close()
{
    m_listener.reset();
    if (m_peerWatch)
        m_peerWatch->stop();
    const QHash<quint64, Slot> active = std::exchange(m_active, {});
    // Running statements are cancelled first, so no connection holds up the others.
    for (const Slot& slot : active)
        slot.worker->CancelCall(false);
    for (const Slot& slot : active) {
        EndWorker(slot);
        ParkOrEnd(slot.thread);
    }
}
