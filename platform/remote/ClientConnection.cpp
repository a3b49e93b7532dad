/*
 * Carries named calls over one non-blocking TCP socket as framed messages, using poll to block the
 * calling thread up to a deadline. Open connects and exchanges hellos; after that Call and
 * StartCall write requests, and replies are read back in the order the requests went out. The
 * queue of started calls holds those still owed a reply, so a new synchronous call must work
 * through it before its own reply can be next. Errors that leave the byte stream unusable go
 * through Drop, which closes the socket, fails the queue and throws. The AS_* methods pass through
 * m_appServer, whose callback leads back into Call.
 */
#include "platform/remote/ClientConnection.h"
#include "platform/remote/Session.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::remote {

namespace {

// The smallest read asked of the socket: 64 << 10 = 65536 bytes.
constexpr qint64 MinReadChunk = qint64(64) << 10;

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Zero or a negative time-out means no limit. The deadline is a fixed point in time, so several
// waits can share it.
QDeadlineTimer Deadline(int timeoutMs)
{
    return timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
}

// Waits until the socket is ready for events (or has failed: the next read
// or write tells how). False when the deadline passed first.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // Worked out again on each turn, so a signal that interrupts poll does not lengthen the
        // wait. The qMax keeps a passed deadline at 0, since a negative time would make poll wait
        // without limit.
        const int wait = deadline.isForever() ? -1 : int(qMax<qint64>(0, deadline.remainingTime()));
        const int rc = ::poll(&p, 1, wait);
        if (rc > 0)
            return true;
        if (rc == 0)
            return false;
        if (errno != EINTR)
            return true;
    }
}

// A connected, non-blocking TCP socket to one address, or -1 with the
// reason in error.
int ConnectTo(const QHostAddress& address, int port, const QDeadlineTimer& deadline, QString& error)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(quint16(port));
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
        in6->sin6_scope_id = address.scopeId().toUInt();
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(quint16(port));
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    // Non-blocking, so that connect returns at once and the wait for it can be held to the
    // deadline. SOCK_CLOEXEC keeps the descriptor from programs this process starts.
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = SystemText(errno);
        return -1;
    }
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&storage), length);
    while (rc < 0 && errno == EINTR);
    if (rc < 0 && errno != EINPROGRESS) {
        error = SystemText(errno);
        ::close(fd);
        return -1;
    }
    // Only EINPROGRESS gets here. The socket turns writable when the attempt ends, whether it
    // succeeded or failed, so SO_ERROR has to be read to tell the two apart.
    if (rc < 0) {
        if (!WaitFor(fd, POLLOUT, deadline)) {
            error = QStringLiteral("网络操作超时");
            ::close(fd);
            return -1;
        }
        int failure = 0;
        socklen_t size = sizeof failure;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) < 0)
            failure = errno;
        if (failure != 0) {
            error = SystemText(failure);
            ::close(fd);
            return -1;
        }
    }
    // Turns off Nagle's algorithm, which could hold back a small request until earlier data is
    // acknowledged. The result is not checked, because the connection also works without the
    // option.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

// The callback keeps this pointer, so the object must stay where it was built; the deleted copy
// operations see to that.
ClientConnection::ClientConnection()
    : m_appServer([this](const QString& method, VariantArray& args, const QList<int>& inOut) {
          return Call(method, args, inOut);
      })
{
}

ClientConnection::~ClientConnection()
{
    Close();
}

// Tells only that a descriptor is held. A server that has gone away is noticed at the next send or
// receive, which then closes the socket.
bool ClientConnection::Connected() const
{
    return m_fd >= 0;
}

void ClientConnection::Open()
{
    if (Connected())
        return;
    Close();
    // One deadline for the name lookup and all addresses together: with 10000 ms, if these have
    // used 7000 ms before the second address is tried, 3000 ms are left for it.
    const QDeadlineTimer deadline = Deadline(m_connectTimeoutMs);
    QList<QHostAddress> addresses;
    // A numeric address is used as it is, without a name lookup.
    if (QHostAddress literal; literal.setAddress(m_host))
        addresses.append(literal);
    else
        addresses = QHostInfo::fromName(m_host).addresses();
    QString reason = addresses.isEmpty() ? QStringLiteral("找不到主机") : QString();
    for (const QHostAddress& address : addresses) {
        // Each failed attempt overwrites reason, so the error thrown below names the failure of
        // the last address tried. ConnectTo closes its own socket when it fails.
        m_fd = ConnectTo(address, m_port, deadline, reason);
        if (m_fd >= 0)
            break;
    }
    if (m_fd < 0)
        throw IoError(QStringLiteral("无法连接账套服务器 %1:%2：%3").arg(m_host).arg(m_port).arg(reason));
    Send(EncodeHello(HelloMessage{m_serverGuid, ProtocolVersion}));
    const Message answer = Receive(m_connectTimeoutMs);
    if (answer.kind == MessageKind::Fatal)
        Drop(ProtocolError(QStringLiteral("账套服务器拒绝了连接：") + answer.fatal.message));
    if (answer.kind != MessageKind::Hello)
        Drop(ProtocolError(QStringLiteral("账套服务器没有按协议应答")));
    // The class id may differ in case, but the version must be equal. Drop does not return, so
    // Open ends normally only with a matching hello.
    if (answer.hello.classId.compare(m_serverGuid, Qt::CaseInsensitive) != 0
        || answer.hello.version != ProtocolVersion)
        Drop(ProtocolError(QStringLiteral("The server answered with class %1, protocol version %2")
                               .arg(answer.hello.classId)
                               .arg(answer.hello.version)));
}

// May be called repeatedly and on a connection that was never opened; the destructor relies on it.
// The states are shared, so a started call can still report its failure after the queue is
// emptied.
void ClientConnection::Close()
{
    // Started calls still waiting for their replies will not get them.
    for (const std::shared_ptr<PendingCall::State>& state : m_started) {
        state->failure = std::make_exception_ptr(IoError(QStringLiteral("与账套服务器的连接已断开")));
        state->answered = true;
    }
    m_started.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // Part of a frame may be left in the buffer. Without clearing it, those bytes would be read as
    // the start of the first frame of the next connection.
    m_reader.Clear();
}

// Closes first, so that whoever catches the exception finds the connection closed. A new exception
// of the concrete class is built because throwing the Error reference itself would slice it; any
// code other than Io becomes a ProtocolError.
void ClientConnection::Drop(const Error& error)
{
    Close();
    if (error.Code() == ErrorCode::Io)
        throw IoError(error.Message());
    throw ProtocolError(error.Message());
}

void ClientConnection::Send(const QByteArray& frame)
{
    // The limit applies to the body, without the header: with a limit of 1000, a body of 1000
    // bytes passes and one of 1001 throws. This is checked before the first byte goes out, so the
    // connection stays usable after the throw.
    if (qint64(frame.size()) - FrameHeaderSize > m_reader.MaxFrameSize())
        throw ProtocolError(QStringLiteral("Request of %1 bytes exceeds the frame limit of %2 bytes")
                                .arg(frame.size() - FrameHeaderSize)
                                .arg(m_reader.MaxFrameSize()));
    // Covers the frame as a whole, not each partial send.
    const QDeadlineTimer deadline = Deadline(m_callTimeoutMs);
    const char* data = frame.constData();
    qsizetype left = frame.size();
    while (left > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; otherwise SIGPIPE
        // would by default end the process.
        const ssize_t sent = ::send(m_fd, data, std::size_t(left), MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            left -= sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Part of the frame may already be on its way, and a later request would be taken for
            // the rest of it, so a time-out here closes the connection.
            if (!WaitFor(m_fd, POLLOUT, deadline))
                Drop(IoError(QStringLiteral("与账套服务器的连接已断开：服务器不再接收数据")));
            continue;
        }
        Drop(IoError(QStringLiteral("与账套服务器的连接已断开：") + SystemText(errno)));
    }
}

Message ClientConnection::Receive(int timeoutMs)
{
    const QDeadlineTimer deadline = Deadline(timeoutMs);
    // Nothing has been read since the request went out: wait before reading.
    bool drained = true;
    for (;;) {
        try {
            // The buffer is looked at before the socket, as one read can bring several replies.
            // Waiting first could then time out although the answer is already here.
            if (std::optional<QByteArray> body = m_reader.Next())
                return DecodeMessage(std::move(*body));
        } catch (const Error& e) {
            // Thrown from inside the handler, so this try does not catch it again.
            Drop(ProtocolError(e.Message()));
        }
        // The deadline is checked only when the socket is thought to be empty. After a full chunk
        // more may be waiting, and it is read without another poll.
        if (drained && (deadline.hasExpired() || !WaitFor(m_fd, POLLIN, deadline)))
            Drop(IoError(QStringLiteral("账套服务器在规定时间内没有应答")));
        // Reads grow with what has arrived, never with what a header claims.
        const qint64 chunk = qMax<qint64>(MinReadChunk, m_reader.Pending());
        // With 10000 bytes pending, up to 65536 are asked for; with 200000 pending, up to another
        // 200000. A large frame therefore takes few reads.
        const qint64 got = m_reader.ReadInto(chunk, [this](char* into, qint64 size) {
            return qint64(::recv(m_fd, into, std::size_t(size), 0));
        });
        if (got == 0)
            Drop(IoError(QStringLiteral("与账套服务器的连接已断开")));
        if (got < 0) {
            if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                Drop(IoError(QStringLiteral("与账套服务器的连接已断开：") + SystemText(errno)));
            // After EINTR nothing is known about the socket, so the read is repeated at once;
            // EAGAIN means it is empty, so the next turn waits.
            drained = errno != EINTR;
            continue;
        }
        // A short read took what there was.
        drained = got < chunk;
    }
}

Variant ClientConnection::TakeAnswer(quint64 id, const QString& method, VariantArray& args, const QList<int>& inOut)
{
    const Message answer = Receive(m_callTimeoutMs);
    if (answer.kind == MessageKind::Fatal)
        Drop(ProtocolError(QStringLiteral("账套服务器关闭了连接：") + answer.fatal.message));
    // Replies carry no surprises in order: an id other than the expected one means both sides are
    // out of step, and later replies could not be assigned either.
    if (answer.kind != MessageKind::Reply || answer.reply.id != id)
        Drop(ProtocolError(QStringLiteral("Reply does not answer request %1 (%2)").arg(id).arg(method)));
    const ReplyMessage& reply = answer.reply;
    // A failure on a channel other than LastError need not carry out values. A result, or a
    // LastError failure, must bring exactly one value for each index in inOut.
    const bool thrownAsIs = reply.failure && reply.failure->channel != FailureChannel::LastError;
    if (!thrownAsIs && reply.out.size() != inOut.size())
        Drop(ProtocolError(QStringLiteral("Reply to %1 carries %2 out values for %3 in/out arguments")
                               .arg(method)
                               .arg(reply.out.size())
                               .arg(inOut.size())));
    return TakeReply(reply, args, inOut);
}

void ClientConnection::TakeStarted(const PendingCall::State* last)
{
    while (!m_started.empty()) {
        const std::shared_ptr<PendingCall::State> state = m_started.front();
        // Taken off the queue before its reply is read. If the read fails, Close marks only the
        // calls behind it, and this one keeps the more exact error.
        m_started.pop_front();
        try {
            state->result = TakeAnswer(state->id, state->method, state->args, state->inOut);
        } catch (const RemoteError&) {
            // The server's failure of that call alone: its finish throws it.
            state->failure = std::current_exception();
        } catch (...) {
            // The connection is gone (Drop closed it and failed the rest).
            state->failure = std::current_exception();
            state->answered = true;
            throw;
        }
        state->answered = true;
        // With three calls started, finishing the second reads two replies and leaves the third
        // queued. A null last matches no state, so the queue is emptied.
        if (state.get() == last)
            return;
    }
}

void ClientConnection::Await(PendingCall::State& state)
{
    try {
        TakeStarted(&state);
    } catch (...) {
        // The failure is the call's own, thrown by FinishCall.
    }
    // Makes sure the state ends up answered even if the queue did not hold it, so the finish has a
    // failure to throw.
    if (!state.answered) {
        state.failure = std::make_exception_ptr(IoError(QStringLiteral("与账套服务器的连接已断开")));
        state.answered = true;
    }
}

PendingCall ClientConnection::StartCall(const QString& method, const VariantArray& args, const QList<int>& inOut)
{
    if (!Connected())
        throw IoError(QStringLiteral("尚未连接账套服务器"));
    std::shared_ptr<PendingCall::State> state = NewState(method, args, inOut);
    RequestMessage request;
    request.id = m_nextId++;
    request.method = method;
    request.args = args;
    request.inOut = inOut;
    state->id = request.id;
    Send(EncodeRequest(request));
    // Queued only after the send. If Send refuses an oversized request, no entry is left behind
    // waiting for a reply that cannot come.
    m_started.push_back(state);
    return Wrap(std::move(state));
}

Variant ClientConnection::Call(const QString& method, VariantArray& args, const QList<int>& inOut)
{
    if (!Connected())
        throw IoError(QStringLiteral("尚未连接账套服务器"));
    // Replies of earlier started calls come before this one's, so they are read first. Failures
    // the server reported for them stay in their states; a broken connection throws here, before
    // the new request is sent.
    TakeStarted(nullptr);
    RequestMessage request;
    request.id = m_nextId++;
    request.method = method;
    request.args = args;
    request.inOut = inOut;
    Send(EncodeRequest(request));
    return TakeAnswer(request.id, method, args, inOut);
}

// Like the other AS_* methods, this ends in Call, so replies still owed to started calls are read
// before its own.
DataPacket ClientConnection::AS_ApplyUpdates(const QString& providerName, const DataPacket& delta,
                                             int maxErrors, int& errorCount, Variant& ownerData)
{
    return m_appServer.AS_ApplyUpdates(providerName, delta, maxErrors, errorCount, ownerData);
}

DataPacket ClientConnection::AS_GetRecords(const QString& providerName, int count, int& recsOut,
                                           int options, const QString& commandText, Variant& params,
                                           Variant& ownerData)
{
    return m_appServer.AS_GetRecords(providerName, count, recsOut, options, commandText, params, ownerData);
}

bool ClientConnection::AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                           const QString& commandText, Variant& params, Variant& ownerData,
                                           QByteArray& packet)
{
    return m_appServer.AS_GetRecordsBinary(providerName, count, recsOut, options, commandText, params, ownerData,
                                           packet);
}

Variant ClientConnection::AS_DataRequest(const QString& providerName, const Variant& data)
{
    return m_appServer.AS_DataRequest(providerName, data);
}

Variant ClientConnection::AS_GetProviderNames()
{
    return m_appServer.AS_GetProviderNames();
}

Variant ClientConnection::AS_GetParams(const QString& providerName, Variant& ownerData)
{
    return m_appServer.AS_GetParams(providerName, ownerData);
}

DataPacket ClientConnection::AS_RowRequest(const QString& providerName, const DataPacket& row,
                                           int requestType, Variant& ownerData)
{
    return m_appServer.AS_RowRequest(providerName, row, requestType, ownerData);
}

void ClientConnection::AS_Execute(const QString& providerName, const QString& commandText,
                                  Variant& params, Variant& ownerData)
{
    m_appServer.AS_Execute(providerName, commandText, params, ownerData);
}

} // namespace platform::remote
