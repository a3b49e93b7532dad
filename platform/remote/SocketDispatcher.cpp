#include "platform/remote/SocketDispatcher.h"

#include "platform/core/Settings.h"
#include "platform/remote/Protocol.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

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
        m_peer.address = m_socket->peerAddress();
        m_peer.port = m_socket->peerPort();
        m_lastActivity.start();
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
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

    void OnReadyRead()
    {
        while (!m_closing && m_socket && m_socket->bytesAvailable() > 0) {
            m_reader.Append(m_socket->read(qMin<qint64>(m_socket->bytesAvailable(), 1 << 20)));
            for (;;) {
                std::optional<QByteArray> body;
                try {
                    body = m_reader.Next();
                } catch (const Error& e) {
                    Refuse(e.Message());
                    return;
                }
                if (!body)
                    break;
                Handle(std::move(*body));
                if (m_closing || !m_socket)
                    return;
            }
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
            return;
        }
        if (message.kind != MessageKind::Request) {
            Refuse(QStringLiteral("Expected a request"));
            return;
        }
        QByteArray frame = EncodeReply(Run(message.request));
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
}

bool TSocketDispatcher::Active() const
{
    return m_listener && m_listener->isListening();
}

quint16 TSocketDispatcher::ListenPort() const
{
    return Active() ? m_listener->serverPort() : 0;
}

void TSocketDispatcher::Accept(qintptr descriptor)
{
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
    const QHash<quint64, Slot> active = std::exchange(m_active, {});
    for (const Slot& slot : active) {
        EndWorker(slot);
        ParkOrEnd(slot.thread);
    }
}
