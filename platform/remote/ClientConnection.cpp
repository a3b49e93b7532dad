#include "platform/remote/ClientConnection.h"
#include "platform/remote/Session.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace platform::remote {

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

bool ClientConnection::Connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ClientConnection::Open()
{
    if (Connected())
        return;
    Close();
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host, quint16(m_port));
    if (!m_socket->waitForConnected(m_connectTimeoutMs)) {
        const QString reason = m_socket->errorString();
        Close();
        throw IoError(QStringLiteral("Cannot connect to %1:%2: %3").arg(m_host).arg(m_port).arg(reason));
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Send(EncodeHello(HelloMessage{m_serverGuid, ProtocolVersion}));
    const Message answer = Receive(m_connectTimeoutMs);
    if (answer.kind == MessageKind::Fatal)
        Drop(ProtocolError(QStringLiteral("The server refused the connection: ") + answer.fatal.message));
    if (answer.kind != MessageKind::Hello)
        Drop(ProtocolError(QStringLiteral("The server did not answer with a hello")));
    if (answer.hello.classId.compare(m_serverGuid, Qt::CaseInsensitive) != 0
        || answer.hello.version != ProtocolVersion)
        Drop(ProtocolError(QStringLiteral("The server answered with class %1, protocol version %2")
                               .arg(answer.hello.classId)
                               .arg(answer.hello.version)));
}

void ClientConnection::Close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_reader.Clear();
}

void ClientConnection::Drop(const Error& error)
{
    Close();
    if (error.Code() == ErrorCode::Io)
        throw IoError(error.Message());
    throw ProtocolError(error.Message());
}

void ClientConnection::Send(const QByteArray& frame)
{
    if (qint64(frame.size()) - FrameHeaderSize > m_reader.MaxFrameSize())
        throw ProtocolError(QStringLiteral("Request of %1 bytes exceeds the frame limit of %2 bytes")
                                .arg(frame.size() - FrameHeaderSize)
                                .arg(m_reader.MaxFrameSize()));
    m_socket->write(frame);
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(m_callTimeoutMs > 0 ? m_callTimeoutMs : -1))
            Drop(IoError(QStringLiteral("Connection to the server lost: ") + m_socket->errorString()));
    }
}

Message ClientConnection::Receive(int timeoutMs)
{
    QDeadlineTimer deadline = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    for (;;) {
        std::optional<QByteArray> body;
        try {
            body = m_reader.Next();
            if (body)
                return DecodeMessage(std::move(*body));
        } catch (const Error& e) {
            Drop(ProtocolError(e.Message()));
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0)
            Drop(IoError(QStringLiteral("Connection to the server lost")));
        if (m_socket->bytesAvailable() == 0) {
            if (deadline.hasExpired())
                Drop(IoError(QStringLiteral("No answer from the server in time")));
            const int wait = deadline.isForever() ? -1 : int(deadline.remainingTime());
            if (!m_socket->waitForReadyRead(wait) && m_socket->bytesAvailable() == 0) {
                if (m_socket->error() == QAbstractSocket::SocketTimeoutError)
                    Drop(IoError(QStringLiteral("No answer from the server in time")));
                Drop(IoError(QStringLiteral("Connection to the server lost: ") + m_socket->errorString()));
            }
        }
        if (m_reader.ReadFrom(*m_socket) < 0)
            Drop(IoError(QStringLiteral("Connection to the server lost: ") + m_socket->errorString()));
    }
}

Variant ClientConnection::Call(const QString& method, VariantArray& args, const QList<int>& inOut)
{
    if (!Connected())
        throw IoError(QStringLiteral("Not connected to the server"));
    RequestMessage request;
    request.id = m_nextId++;
    request.method = method;
    request.args = args;
    request.inOut = inOut;
    Send(EncodeRequest(request));
    const Message answer = Receive(m_callTimeoutMs);
    if (answer.kind == MessageKind::Fatal)
        Drop(ProtocolError(QStringLiteral("The server closed the connection: ") + answer.fatal.message));
    if (answer.kind != MessageKind::Reply || answer.reply.id != request.id)
        Drop(ProtocolError(QStringLiteral("Reply does not answer request %1 (%2)").arg(request.id).arg(method)));
    const ReplyMessage& reply = answer.reply;
    const bool thrownAsIs = reply.failure && reply.failure->channel != FailureChannel::LastError;
    if (!thrownAsIs && reply.out.size() != inOut.size())
        Drop(ProtocolError(QStringLiteral("Reply to %1 carries %2 out values for %3 in/out arguments")
                               .arg(method)
                               .arg(reply.out.size())
                               .arg(inOut.size())));
    return TakeReply(reply, args, inOut);
}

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
