#pragma once
// The wire protocol between client and application server (docs/PROTOCOL.md).
//
// A frame is a 4-byte big-endian length followed by that many bytes of one
// CBOR map. Each side first sends a hello naming the server class id and the
// protocol version; then the client sends requests and the server answers
// each with a reply carrying the same request id, in order.

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QCborValue;
class QIODevice;

namespace platform::remote {

// Class id of the server object clients connect to.
inline constexpr char ServerClassId[] = "{D8B18F12-9FEB-4F9E-84B8-98A667CED822}";
inline constexpr int ProtocolVersion = 1;
inline constexpr int DefaultPort = 52111;
// Largest frame either side accepts unless told otherwise: large enough for
// a data packet of some hundred thousand rows.
inline constexpr qint64 DefaultMaxFrameSize = qint64(256) * 1024 * 1024;
// Deepest nesting of CBOR containers and tags in a frame (arrays in
// arguments included).
inline constexpr int MaxNestingDepth = 32;
inline constexpr int FrameHeaderSize = 4;

// How a failed call reports its failure, as the server interface declares
// per method.
enum class FailureChannel {
    LastError,    // "E": the result is the method's failure result; the text is the last error
    Automation,   // "X": the call fails with the message
    None,         // "none": the server swallowed it; the result stands
};

QString ChannelName(FailureChannel channel);
std::optional<FailureChannel> ChannelFromName(const QString& name);

// A call that the server answered with a failure. For LastError the result
// and the out values the method produced travel with it.
class RemoteError : public Error {
public:
    RemoteError(FailureChannel channel, QString message, Variant result = {}, VariantArray out = {})
        : Error(std::move(message)), m_channel(channel), m_result(std::move(result)),
          m_out(std::move(out)) {}

    FailureChannel Channel() const noexcept { return m_channel; }
    const Variant& Result() const noexcept { return m_result; }
    const VariantArray& OutValues() const noexcept { return m_out; }

private:
    FailureChannel m_channel;
    Variant m_result;
    VariantArray m_out;
};

struct HelloMessage {
    QString classId;
    int version = 0;
};

struct RequestMessage {
    quint64 id = 0;
    QString method;
    VariantArray args;
    QList<int> inOut;   // indices into args, ascending, each once
};

struct ReplyFailure {
    FailureChannel channel = FailureChannel::Automation;
    QString message;
};

struct ReplyMessage {
    quint64 id = 0;
    Variant result;
    VariantArray out;   // one per index of the request's inOut, same order
    std::optional<ReplyFailure> failure;
};

// A refusal that ends the connection (wrong hello, malformed frame).
struct FatalMessage {
    QString message;
};

enum class MessageKind { Hello, Request, Reply, Fatal };

struct Message {
    MessageKind kind = MessageKind::Fatal;
    HelloMessage hello;
    RequestMessage request;
    ReplyMessage reply;
    FatalMessage fatal;
};

// Variant <-> CBOR. Decoding throws ProtocolError on a value no Variant
// encodes to.
QCborValue VariantToCbor(const Variant& value);
Variant VariantFromCbor(const QCborValue& value);

// Whole frames, header included.
QByteArray EncodeHello(const HelloMessage& hello);
QByteArray EncodeRequest(const RequestMessage& request);
QByteArray EncodeReply(const ReplyMessage& reply);
QByteArray EncodeFatal(const FatalMessage& fatal);

// Decodes a frame's body (without the header). Throws ProtocolError when
// it is not well-formed CBOR, nests deeper than MaxNestingDepth, has bytes
// after the map or is not a message of this protocol.
Message DecodeMessage(const QByteArray& body);
// The same for a body the caller gives up: a data packet in it (a byte
// string taking at least half the body) keeps the body's buffer instead of
// being copied out of it.
Message DecodeMessage(QByteArray&& body);

// Checks a hello against ours; returns the refusal text, empty when it is
// acceptable.
QString CheckHello(const HelloMessage& hello);

// Collects frames from a byte stream. The body buffer grows only as bytes
// arrive, never by what a header claims.
class FrameReader {
public:
    explicit FrameReader(qint64 maxFrameSize = DefaultMaxFrameSize) : m_maxFrameSize(maxFrameSize) {}

    void SetMaxFrameSize(qint64 size) { m_maxFrameSize = size; }
    qint64 MaxFrameSize() const { return m_maxFrameSize; }

    void Append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // Appends what the device has ready, read straight into the buffer;
    // returns the bytes read (-1 on a read error).
    qint64 ReadFrom(QIODevice& device);
    // Appends at most `available` bytes (what the source says it has
    // ready) that read(into, size) puts straight into the buffer; returns
    // what read returned (0 at the end of the stream, negative on an error).
    template <class Read>
    qint64 ReadInto(qint64 available, Read&& read)
    {
        const qsizetype old = m_buffer.size();
        m_buffer.resize(old + qsizetype(available));
        const qint64 got = read(m_buffer.data() + old, available);
        m_buffer.resize(old + qsizetype(got > 0 ? got : 0));
        return got;
    }
    // The next complete body, or nullopt when more bytes are needed. Throws
    // ProtocolError when a header announces more than the maximum.
    std::optional<QByteArray> Next();
    // Bytes received but not yet returned as a frame.
    qint64 Pending() const { return m_buffer.size(); }
    void Clear() { m_buffer.clear(); }

private:
    qint64 m_maxFrameSize;
    QByteArray m_buffer;
};

} // namespace platform::remote
