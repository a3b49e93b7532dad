/*
 * Accepts TCP connections on the dispatcher's thread and serves each on an event-loop thread of
 * its own, where a worker parses frames, opens a session after the hello and answers requests in
 * turn. Control crosses threads as queued calls: the dispatcher posts a worker's start, and an
 * ended worker posts its id back so that its slot is released. The connection tables stay on the
 * dispatcher's thread and need no lock. The state of a running call is shared under a mutex,
 * because a worker busy in a call handles no events and must be cancelled from outside. Shutdown
 * drops the listener, cancels calls, then ends the workers.
 */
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

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform;
using namespace platform::remote;

namespace {
Q_LOGGING_CATEGORY(lcDispatcher, "tally.remote.dispatcher")

constexpr char ServiceKey[] = "\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Service\\";
} // namespace

// Passes on the raw descriptor instead of letting QTcpServer build a socket object, so the socket
// can be set up on the worker's thread.
class TSocketDispatcher::Listener : public QTcpServer {
public:
    explicit Listener(TSocketDispatcher& owner) : m_owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_owner.Accept(descriptor); }

private:
    TSocketDispatcher& m_owner;
};

// One connection, living on its worker thread. The worker reads and writes
// its non-blocking socket itself: a request is received straight into the
// frame buffer and a reply goes to the kernel at once, and only what the
// kernel does not take waits for the socket to become writable. The read
// notifier stays on except while replies are backlogged, so a small call
// costs a wake-up, a read and a write.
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

    // Runs on the dispatcher's thread before moveToThread; notifiers and timers have to wait for
    // Start, since they belong to the thread that creates them.
    Worker(const Config& config, std::function<void()> onFinished)
        : m_config(config), m_reader(config.maxFrameSize), m_onFinished(std::move(onFinished))
    {
    }

    ~Worker() override { CloseSocket(); }

    // Runs on the worker's thread as its first event and takes over the descriptor. From here on
    // CloseSocket closes it, also when the set-up below fails.
    void Start(qintptr descriptor)
    {
        m_fd = int(descriptor);
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) < 0
            || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) < 0) {
            qCWarning(lcDispatcher) << "cannot take over an accepted socket:" << std::strerror(errno);
            Finish();
            return;
        }
        // Without TCP_NODELAY a small reply could be held back until earlier data is acknowledged.
        // Keep-alive lets the kernel notice a peer that vanished without closing.
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::setsockopt(m_fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        {
            // m_descriptor is the copy of m_fd that the dispatcher's thread may poll, hence the
            // lock; m_fd itself is used on this thread alone.
            std::lock_guard lock(m_callMutex);
            m_descriptor = m_fd;
        }
        m_peer.address = QHostAddress(reinterpret_cast<const sockaddr*>(&peer));
        m_peer.port = peer.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port)
                                                 : ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
        m_lastActivity.start();
        m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
        // A socket is writable nearly all the time, so this notifier is on only while bytes are
        // pending; left enabled, it would fire without end.
        m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
        m_writeNotifier->setEnabled(false);
        connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { OnWritable(); });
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
        // Tries a read at once, since the hello may have arrived before the notifier existed.
        OnReadable();
    }

    // From the dispatcher's thread: cancels the running call when the peer
    // has closed its side; at every check again while the call runs (a
    // statement that reached the database just after a cancel runs on
    // otherwise).
    void CancelCallOfGonePeer()
    {
        // The lock is held through Cancel. Handle needs it to clear m_inCall after a call, so the
        // session cannot be destroyed while Cancel is using it.
        std::lock_guard lock(m_callMutex);
        if (!m_inCall || !m_session)
            return;
        // A time-out of 0 makes the poll return at once. POLLRDHUP also reports a peer that has
        // shut down only its sending side, and unread requests do not hide it as they would with a
        // read.
        pollfd p{int(m_descriptor), POLLRDHUP, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return;
        // The flag only keeps the message from being logged at each check; Cancel itself is
        // repeated.
        if (!m_callCancelled)
            qCInfo(lcDispatcher).noquote() << "the peer" << PeerText() << "closed its connection; cancelling its call";
        m_callCancelled = true;
        m_session->Cancel();
    }

    // From the dispatcher's thread while the server stops: later requests
    // are refused and the running call is cancelled (again: a statement
    // that reached the database just after an earlier cancel runs on
    // otherwise). Answers whether a call still runs.
    bool CancelForStop()
    {
        // Handle tests m_stopping and sets m_inCall under this same lock, so a request either sees
        // the stop or is seen here as running; none slips in between.
        std::lock_guard lock(m_callMutex);
        m_stopping = true;
        if (!m_inCall || !m_session)
            return false;
        m_callCancelled = true;
        m_session->Cancel();
        return true;
    }

    // Ends the connection now; the session is destroyed before it returns.
    void Finish()
    {
        // Several paths lead here, among them a queued call from Broken and the one from
        // EndWorker, so each call after the first does nothing.
        if (m_finished)
            return;
        m_finished = true;
        // A session's destructor or what it calls may throw; caught here, the socket is still
        // closed and the dispatcher still told.
        try {
            m_session.reset();
        } catch (const std::exception& e) {
            qCWarning(lcDispatcher) << "closing a session failed:" << e.what();
        } catch (...) {
            qCWarning(lcDispatcher) << "closing a session failed";
        }
        CloseSocket();
        // Comes last: it posts the release of this worker, which the dispatcher answers by
        // deleting it on this thread once the current handler has returned.
        m_onFinished();
    }

private:
    QString PeerText() const
    {
        return QStringLiteral("%1:%2").arg(m_peer.address.toString()).arg(m_peer.port);
    }

    // What a read takes at least room for.
    static constexpr qint64 ReadChunk = qint64(64) << 10;

    // Bytes of m_pending before m_pendingSent are already with the kernel: 100 bytes with 60 sent
    // count as 40.
    qint64 PendingBytes() const { return m_pending.size() - m_pendingSent; }
    // The limit is tested before the next request is taken, not when a reply is queued, so one
    // reply may overshoot it. With a limit of 64 MiB, 60 MiB pending and a reply of 8 MiB give 68
    // MiB, and only then does reading stop.
    bool Backlogged() const { return PendingBytes() > m_config.maxPendingReplyBytes; }

    void CloseSocket()
    {
        // Notifiers may be closed from their own signal: they go once it has returned.
        for (QSocketNotifier* notifier : {m_readNotifier, m_writeNotifier}) {
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        m_readNotifier = nullptr;
        m_writeNotifier = nullptr;
        if (m_fd >= 0) {
            {
                // Withdrawn before the close: the kernel may give the same number to a new
                // connection at once, and the dispatcher's thread would then poll a stranger's
                // socket.
                std::lock_guard lock(m_callMutex);
                m_descriptor = -1;
            }
            ::close(m_fd);
            m_fd = -1;
        }
        m_pending.clear();
        m_pendingSent = 0;
    }

    // The connection failed under a read or write: it ends once the running
    // handler has returned.
    void Broken(const char* what, int error)
    {
        if (m_broken)
            return;
        m_broken = true;
        m_closing = true;
        if (error != 0 && error != ECONNRESET && error != EPIPE)
            qCInfo(lcDispatcher).noquote() << "connection from" << PeerText() << "lost while" << what << "-"
                                           << std::strerror(error);
        if (m_readNotifier)
            m_readNotifier->setEnabled(false);
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        // With this object as context, the queued call is dropped if the worker has been deleted
        // by then.
        QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
    }

    // Until the session has logged in, a frame may be at most PreLoginMaxFrameSize.
    qint64 FrameLimit() const
    {
        // Asked afresh for each frame because any call can log the session in or out. The smaller
        // limit wins before the log-in: with a configured 32 KiB it is 32 KiB, not 64 KiB.
        if (m_session && m_session->LoggedIn())
            return m_config.maxFrameSize;
        return std::min<qint64>(m_config.maxFrameSize, PreLoginMaxFrameSize);
    }

    // Alternates between taking whole frames out of m_reader and receiving more. Frames already
    // buffered are handled before the next recv, and the loop ends when a handler closes the
    // connection, replies back up or the socket has no more to give.
    void OnReadable()
    {
        bool drained = false;
        while (!m_closing && m_fd >= 0) {
            // Checked before each frame, so requests already received wait in m_reader too;
            // OnWritable takes them up again.
            if (Backlogged()) {
                m_backlogged = true;
                m_readNotifier->setEnabled(false);
                return;
            }
            // Set on each turn, because one read may bring the log-in and a large request behind
            // it, and the second needs the limit the first has raised.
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
            if (drained)
                return;
            // Reads grow with what has arrived, never with what a header claims.
            const qint64 chunk = qMax(ReadChunk, m_reader.Pending());
            // With 10 KiB pending this asks for 64 KiB, with 200 KiB for 200 KiB, so a large frame
            // takes fewer and fewer reads for its size.
            const qint64 got = m_reader.ReadInto(chunk, [this](char* into, qint64 size) {
                return qint64(::recv(m_fd, into, std::size_t(size), 0));
            });
            if (got == 0) {   // the peer has closed its side
                Finish();
                return;
            }
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;
                const int error = errno;
                Broken("reading", error);
                return;
            }
            // A short read has taken what there was: once its frames are
            // handled, the notifier tells when more arrives.
            drained = got < chunk;
        }
    }

    // Sends what is pending; true when nothing is left.
    bool SendPending()
    {
        while (PendingBytes() > 0) {
            // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; otherwise SIGPIPE
            // would by default end the whole process.
            const ssize_t sent = ::send(m_fd, m_pending.constData() + m_pendingSent, std::size_t(PendingBytes()),
                                        MSG_NOSIGNAL);
            if (sent > 0) {
                m_pendingSent += sent;
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return false;
            Broken("writing", sent < 0 ? errno : 0);
            return false;
        }
        m_pending.clear();
        m_pendingSent = 0;
        return true;
    }

    // Keeps frames in order by appending behind unsent bytes. With 100 bytes pending, 60 of them
    // sent, a frame of 50 leaves 90 bytes from offset 0. Does nothing once the socket is closed or
    // broken.
    void Write(QByteArray&& frame)
    {
        if (m_fd < 0 || m_broken)
            return;
        if (PendingBytes() == 0) {
            m_pending = std::move(frame);
            m_pendingSent = 0;
        } else {
            m_pending.remove(0, qsizetype(m_pendingSent));
            m_pendingSent = 0;
            m_pending.append(frame);
        }
        if (!SendPending() && !m_broken)
            m_writeNotifier->setEnabled(true);
    }

    // Goes on only when everything pending has left. Reading thus resumes at an empty backlog and
    // not just below the limit, which keeps it from switching on and off around the limit.
    void OnWritable()
    {
        if (!SendPending())
            return;
        m_writeNotifier->setEnabled(false);
        if (m_closeWhenSent) {
            Finish();
            return;
        }
        // Reading resumes once the replies waiting to be sent have drained.
        if (m_backlogged) {
            m_backlogged = false;
            // The notifier reports only bytes still in the kernel. Whole frames may be waiting in
            // m_reader, so the direct call that follows is needed to serve them.
            m_readNotifier->setEnabled(true);
            OnReadable();
        }
    }

    // Serves one frame: the first has to be a hello, which creates the session, and the later ones
    // have to be requests. The call runs right here, so no timer or notifier of this connection
    // fires until it returns.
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
            // An empty text means that the hello is accepted; otherwise it is the reason sent to
            // the peer.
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
            // From here on m_session is set, so a second hello is refused as not being a request.
            Write(EncodeHello(HelloMessage{QLatin1String(ServerClassId), ProtocolVersion}));
            ArmLoginTimer();
            return;
        }
        if (message.kind != MessageKind::Request) {
            Refuse(QStringLiteral("Expected a request"));
            return;
        }
        {
            // m_inCall is set under the lock before the call starts and cleared under it
            // afterwards; between the two the dispatcher's thread may call Cancel on the session.
            std::lock_guard lock(m_callMutex);
            // The server stops: the request is dropped; the dispatcher
            // ends this connection next.
            if (m_stopping)
                return;
            m_inCall = true;
            m_callCancelled = false;
        }
        // Only the step from logged in to logged out arms the timer again. A failed log-in leaves
        // the first one running, so repeated attempts do not buy more time.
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
        // The limit counts the body without the header. The replacement carries the request's id,
        // so the caller gets a failure for its call and the connection stays open. The call itself
        // has already run, so its effects remain.
        if (qint64(frame.size()) - FrameHeaderSize > m_config.maxFrameSize) {
            ReplyMessage tooLarge;
            tooLarge.id = message.request.id;
            tooLarge.failure = ReplyFailure{FailureChannel::Automation,
                                            QStringLiteral("The reply of %1 bytes exceeds the frame limit of %2 bytes")
                                                .arg(frame.size() - FrameHeaderSize)
                                                .arg(m_config.maxFrameSize)};
            frame = EncodeReply(tooLarge);
        }
        Write(std::move(frame));
        // Counts idle time from the end of the call. Without it, a call longer than the idle limit
        // would be followed by a close at the next check.
        m_lastActivity.restart();
    }

    ReplyMessage Run(const RequestMessage& request) { return RunRequest(*m_session, request); }

    // A stranger that never logs in would hold this thread for good.
    void ArmLoginTimer()
    {
        // A single-shot timer is not stopped, only outdated by a newer number. At 60 seconds, a
        // peer that logs in at 10 s and out at 50 s is not closed by the first timer at 60 s; the
        // second decides at 110 s.
        const quint64 generation = ++m_loginTimerGeneration;
        QTimer::singleShot(m_config.loginTimeoutMs, this, [this, generation] {
            if (generation == m_loginTimerGeneration && m_session && !m_finished && !m_closing
                && !m_session->LoggedIn())
                Refuse(QStringLiteral("%1 毫秒内没有登录").arg(m_config.loginTimeoutMs));
        });
    }

    // Tells the peer why and closes the connection once that has been sent.
    void Refuse(const QString& reason)
    {
        qCWarning(lcDispatcher).noquote() << "closing connection from" << PeerText() << "-" << reason;
        m_closing = true;
        m_reader.Clear();
        if (m_readNotifier)
            m_readNotifier->setEnabled(false);
        Write(EncodeFatal(FatalMessage{reason}));
        if (PendingBytes() == 0 || m_broken || m_fd < 0)
            Finish();
        else
            m_closeWhenSent = true;
    }

    void OnIdleCheck()
    {
        // Looked at once per interval, so the close comes late by up to one: with a limit of 10
        // minutes and a check each minute, after 10 to 11 minutes. No fatal frame is sent.
        if (m_finished || m_lastActivity.elapsed() <= m_config.idleLimitMs)
            return;
        qCInfo(lcDispatcher).noquote() << "closing idle connection from" << PeerText();
        Finish();
    }

    Config m_config;
    FrameReader m_reader;
    std::function<void()> m_onFinished;
    // -1 before Start and after CloseSocket.
    int m_fd = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pending;   // reply bytes the kernel has not taken yet, from m_pendingSent on
    qint64 m_pendingSent = 0;
    PeerInfo m_peer;
    // Null until a hello has been accepted and again after Finish. The dispatcher's thread reads
    // it only after finding m_inCall set, when this thread does not change it.
    std::unique_ptr<Session> m_session;
    QElapsedTimer m_lastActivity;
    // No further frames are handled; bytes may still be waiting to go out.
    bool m_closing = false;
    bool m_closeWhenSent = false;
    bool m_broken = false;
    bool m_finished = false;
    // Reading was stopped for the backlog, so OnWritable has to start it again.
    bool m_backlogged = false;
    quint64 m_loginTimerGeneration = 0;
    // Guards m_stopping as well.
    std::mutex m_callMutex;   // m_descriptor, m_inCall and m_callCancelled; the dispatcher's thread reads them
    qintptr m_descriptor = -1;
    bool m_inCall = false;
    bool m_callCancelled = false;
    bool m_stopping = false;   // the server stops: no further call runs
};

TSocketDispatcher::TSocketDispatcher(SessionFactory& factory, QObject* parent)
    : QObject(parent), m_factory(factory), m_maxFrameSize(DefaultMaxFrameSize)
{
}

TSocketDispatcher::~TSocketDispatcher()
{
    // Close may park more threads, so the idle ones are ended after it.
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

// The port given picks the settings key, and the Port value stored there decides where to listen:
// asked for 6000 with a stored 6001, it listens on 6001.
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
    // The limits from here on are optional and are not written to a new key. A missing, zero or
    // negative value leaves the current one in place.
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxFrameSize")); limit && *limit > 0)
        m_maxFrameSize = *limit;
    // Capped before the cast, since a large 64-bit setting would not fit an int.
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxConnections")); limit && *limit > 0)
        m_maxConnections = int(std::min<qint64>(*limit, 1000000));
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxConnectionsPerAddress")); limit && *limit > 0)
        m_maxConnectionsPerAddress = int(std::min<qint64>(*limit, 1000000));
    if (const auto limit = settings.TryReadInteger(QStringLiteral("MaxPendingReplyBytes")); limit && *limit > 0)
        m_maxPendingReplyBytes = *limit;
    if (m_threadCacheSize < 0)
        m_threadCacheSize = 0;

    // Already on the right port, the listener and its connections stay. Changed limits then apply
    // to connections accepted from now on, as each worker got its own copy when it was created.
    if (Active()) {
        if (m_listener->serverPort() == quint16(port))
            return;
        Close();
    }
    m_listener = std::make_unique<Listener>(*this);
    // Connections the kernel holds until they are accepted: at Qt's default
    // of 50, clients beyond it that connect at the same moment (the morning's
    // log-ins) wait for the retransmission of their SYN, a second or more.
    m_listener->setListenBacklogSize(std::clamp(m_maxConnections, 50, 4096));
    if (!m_listener->listen(m_address, quint16(port))) {
        // Copied before the reset, which destroys the listener holding the text.
        const QString message = m_listener->errorString();
        m_listener.reset();
        throw IoError(message);
    }
    // Calls of peers that have gone are cancelled.
    if (!m_peerWatch) {
        // Created once and kept; Close stops it and the next Start runs it again.
        m_peerWatch = new QTimer(this);
        connect(m_peerWatch, &QTimer::timeout, this, [this] {
            // The worker pointers are valid here, because workers leave m_active on this same
            // thread before they are deleted.
            for (const Slot& slot : std::as_const(m_active))
                slot.worker->CancelCallOfGonePeer();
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

// Works asynchronously on the dispatcher's thread, so a slow peer does not hold up the accepting
// of others.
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
    // Closes only after the frame has been written; a peer that does not take it is cut off by the
    // timer below.
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // The socket normally deletes itself on disconnecting; the guard is then null and the timer
    // does nothing.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(5000, this, [guard] {
        if (guard) {
            guard->abort();
            guard->deleteLater();
        }
    });
}

QByteArray TSocketDispatcher::AddressKey(const QHostAddress& address)
{
    // An IPv4 client gets the same key whether it arrives in plain or IPv4-mapped form. The
    // prefixes keep the two families apart. The IPv6 part is eight raw bytes, so the key is not
    // printable text.
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4)
        return QByteArrayLiteral("4:") + QByteArray::number(ipv4);
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    return QByteArrayLiteral("6:") + QByteArray(reinterpret_cast<const char*>(ipv6.c), 8);
}

void TSocketDispatcher::Accept(qintptr descriptor)
{
    // Connections that have ended but are not yet released still count. A limit of 0 or less means
    // none.
    if (m_maxConnections > 0 && m_active.size() >= m_maxConnections) {
        RefuseConnection(descriptor,
                         QStringLiteral("The server has reached its limit of %1 connections").arg(m_maxConnections));
        return;
    }
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    QByteArray address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0)
        address = AddressKey(QHostAddress(reinterpret_cast<const sockaddr*>(&peer)));
    // With a limit of 100, the 101st connection of an address is refused. Connections whose peer
    // address cannot be read share the empty key and are limited together.
    if (m_maxConnectionsPerAddress > 0 && m_perAddress.value(address) >= m_maxConnectionsPerAddress) {
        RefuseConnection(descriptor, QStringLiteral("服务器已达到同一地址的连接上限（%1 个），请先关闭这台计算机上的其他连接。")
                                         .arg(m_maxConnectionsPerAddress));
        return;
    }
    // Counted only once both limits are passed; ForgetAddress takes it back with the key kept in
    // the slot.
    ++m_perAddress[address];
    QThread* thread = nullptr;
    // A parked thread still runs its event loop and can take a new worker at once.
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
    // A Timeout of 15 with a minute of 60000 ms gives 900000 ms.
    config.idleLimitMs = m_timeout > 0 ? qint64(m_timeout) * m_minute.count() : 0;
    config.checkIntervalMs = int(m_checkInterval.count());
    config.helloTimeoutMs = int(m_helloTimeout.count());
    config.loginTimeoutMs = int(m_loginTimeout.count());
    config.maxPendingReplyBytes = m_maxPendingReplyBytes;
    // Called on the worker's thread, so it only posts. A direct Release would have the thread wait
    // for itself in EndWorker. The id is not reused, so a late notice cannot hit another
    // connection.
    auto* worker = new Worker(config, [this, id] {
        QMetaObject::invokeMethod(this, [this, id] { Release(id); }, Qt::QueuedConnection);
    });
    worker->moveToThread(thread);
    m_active.insert(id, Slot{thread, worker, address});
    QMetaObject::invokeMethod(worker, [worker, descriptor] { worker->Start(descriptor); },
                              Qt::QueuedConnection);
}

// Does nothing for an unknown id: Close empties m_active first, and the notices of the workers it
// ends arrive here afterwards.
void TSocketDispatcher::Release(quint64 id)
{
    const auto it = m_active.find(id);
    if (it == m_active.end())
        return;
    const Slot slot = *it;
    m_active.erase(it);
    ForgetAddress(slot.address);
    EndWorker(slot);
    ParkOrEnd(slot.thread);
}

void TSocketDispatcher::ForgetAddress(const QByteArray& address)
{
    const auto it = m_perAddress.find(address);
    if (it != m_perAddress.end() && --*it <= 0)
        m_perAddress.erase(it);
}

// Waits until the worker has destroyed its session and itself on its own thread, which is then
// free for reuse. A call still running delays this until it returns. It must not be called from
// the worker's thread, where it would wait for itself.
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
    // With a cache size of 10, an eleventh idle thread is ended; with 0, none is kept.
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
    // First, so that no new connection is accepted while the present ones are ended.
    m_listener.reset();
    if (m_peerWatch)
        m_peerWatch->stop();
    const QHash<quint64, Slot> active = std::exchange(m_active, {});
    m_perAddress.clear();
    // Running statements are cancelled first, so no connection holds up the
    // others; a call is cancelled again until it has returned (for at most
    // half a minute: a session that does not stop is then waited for).
    bool running = false;
    // The call stands before the "or" on purpose: the other way round, the first running call
    // would keep the remaining workers from being told to stop.
    for (const Slot& slot : active)
        running = slot.worker->CancelForStop() || running;
    QElapsedTimer waited;
    waited.start();
    while (running) {
        // Blocks the dispatcher's thread; the workers do not need it to finish their calls, as
        // their notices are only queued.
        QThread::msleep(100);
        running = false;
        for (const Slot& slot : active)
            running = slot.worker->CancelForStop() || running;
        if (running && waited.elapsed() > 30000) {
            qCWarning(lcDispatcher) << "a call did not stop after its cancel; waiting for it";
            break;
        }
    }
    for (const Slot& slot : active) {
        EndWorker(slot);
        ParkOrEnd(slot.thread);
    }
}
