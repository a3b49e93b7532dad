#include "platform/remote/Protocol.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QtEndian>
#include <limits>

namespace platform::remote {

namespace {

// Private CBOR tags for the Variant types CBOR has no exact form for.
constexpr quint64 TagInt64 = 55800;      // integer: a 64-bit Variant
constexpr quint64 TagCurrency = 55801;   // integer: units of 1/10000
constexpr quint64 TagDateTime = 55802;   // integer: milliseconds of our date-time origin

[[noreturn]] void Fail(const QString& message)
{
    throw ProtocolError(QStringLiteral("Malformed message: ") + message);
}

QByteArray Frame(const QCborMap& map)
{
    const QByteArray body = QCborValue(map).toCbor();
    QByteArray frame(FrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame.append(body);
    return frame;
}

// Walks one item without building it, checking nesting and well-formedness.
void Scan(QCborStreamReader& reader, int depth)
{
    if (depth > MaxNestingDepth)
        Fail(QStringLiteral("nesting deeper than %1 levels").arg(MaxNestingDepth));
    switch (reader.type()) {
    case QCborStreamReader::Array:
    case QCborStreamReader::Map:
        if (!reader.enterContainer())
            break;
        while (reader.lastError() == QCborError::NoError && reader.hasNext())
            Scan(reader, depth + 1);
        if (reader.lastError() == QCborError::NoError)
            reader.leaveContainer();
        break;
    case QCborStreamReader::Tag:
        reader.next();
        if (reader.lastError() == QCborError::NoError)
            Scan(reader, depth + 1);
        break;
    case QCborStreamReader::Invalid:
        Fail(reader.lastError() == QCborError::NoError ? QStringLiteral("invalid CBOR item")
                                                       : reader.lastError().toString());
    default:
        reader.next();
        break;
    }
    if (reader.lastError() != QCborError::NoError)
        Fail(reader.lastError().toString());
}

QCborArray VariantsToCbor(const VariantArray& values)
{
    QCborArray array;
    for (const Variant& v : values)
        array.append(VariantToCbor(v));
    return array;
}

VariantArray VariantsFromCbor(const QCborValue& value, const char* what)
{
    if (!value.isArray())
        Fail(QStringLiteral("\"%1\" is not an array").arg(QLatin1String(what)));
    VariantArray out;
    const QCborArray array = value.toArray();
    out.reserve(array.size());
    for (const QCborValue& item : array)
        out.append(VariantFromCbor(item));
    return out;
}

QString RequireText(const QCborMap& map, const char* key)
{
    const QCborValue v = map.value(QLatin1String(key));
    if (!v.isString())
        Fail(QStringLiteral("\"%1\" missing or not a text").arg(QLatin1String(key)));
    return v.toString();
}

qint64 RequireInteger(const QCborMap& map, const char* key)
{
    const QCborValue v = map.value(QLatin1String(key));
    if (!v.isInteger())
        Fail(QStringLiteral("\"%1\" missing or not an integer").arg(QLatin1String(key)));
    return v.toInteger();
}

quint64 RequireId(const QCborMap& map)
{
    const qint64 id = RequireInteger(map, "id");
    if (id < 0)
        Fail(QStringLiteral("negative request id"));
    return quint64(id);
}

qint64 TaggedInteger(const QCborValue& value, const char* what)
{
    const QCborValue inner = value.taggedValue();
    if (!inner.isInteger())
        Fail(QStringLiteral("%1 tag without an integer").arg(QLatin1String(what)));
    return inner.toInteger();
}

} // namespace

QString ChannelName(FailureChannel channel)
{
    switch (channel) {
    case FailureChannel::LastError: return QStringLiteral("E");
    case FailureChannel::Automation: return QStringLiteral("X");
    case FailureChannel::None: return QStringLiteral("none");
    }
    return {};
}

std::optional<FailureChannel> ChannelFromName(const QString& name)
{
    if (name == QLatin1String("E"))
        return FailureChannel::LastError;
    if (name == QLatin1String("X"))
        return FailureChannel::Automation;
    if (name == QLatin1String("none"))
        return FailureChannel::None;
    return std::nullopt;
}

QCborValue VariantToCbor(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Unassigned: return QCborValue(QCborSimpleType::Undefined);
    case VariantType::Null: return QCborValue(nullptr);
    case VariantType::Boolean: return QCborValue(value.ToBool());
    case VariantType::Integer: return QCborValue(qint64(value.ToInt()));
    case VariantType::Int64: return QCborValue(QCborTag(TagInt64), QCborValue(qint64(value.ToInt64())));
    case VariantType::Double: return QCborValue(value.ToDouble());
    case VariantType::Currency:
        return QCborValue(QCborTag(TagCurrency), QCborValue(qint64(value.ToCurrency().Units())));
    case VariantType::DateTime:
        return QCborValue(QCborTag(TagDateTime), QCborValue(qint64(value.ToDateTime().MSecs())));
    case VariantType::String: return QCborValue(value.StringRef());
    case VariantType::Bytes: return QCborValue(value.ToBytes());
    case VariantType::Array: return QCborValue(VariantsToCbor(value.ToArray()));
    }
    return QCborValue(QCborSimpleType::Undefined);
}

Variant VariantFromCbor(const QCborValue& value)
{
    switch (value.type()) {
    case QCborValue::Undefined: return Variant();
    case QCborValue::Null: return Variant::Null();
    case QCborValue::False: return Variant(false);
    case QCborValue::True: return Variant(true);
    case QCborValue::Integer: {
        const qint64 n = value.toInteger();
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return Variant(int(n));
        return Variant(static_cast<long long>(n));
    }
    case QCborValue::Double: return Variant(value.toDouble());
    case QCborValue::String: return Variant(value.toString());
    case QCborValue::ByteArray: return Variant(value.toByteArray());
    case QCborValue::Array: {
        VariantArray items;
        const QCborArray array = value.toArray();
        items.reserve(array.size());
        for (const QCborValue& item : array)
            items.append(VariantFromCbor(item));
        return Variant(std::move(items));
    }
    case QCborValue::Tag: {
        const quint64 tag = quint64(value.tag());
        if (tag == TagInt64)
            return Variant(static_cast<long long>(TaggedInteger(value, "Int64")));
        if (tag == TagCurrency)
            return Variant(Currency::FromUnits(TaggedInteger(value, "Currency")));
        if (tag == TagDateTime)
            return Variant(DateTime::FromMSecs(TaggedInteger(value, "DateTime")));
        Fail(QStringLiteral("unknown tag %1 in a value").arg(tag));
    }
    default:
        break;
    }
    Fail(QStringLiteral("CBOR type %1 is not a value").arg(int(value.type())));
}

QByteArray EncodeHello(const HelloMessage& hello)
{
    QCborMap map;
    map.insert(QLatin1String("type"), QLatin1String("hello"));
    map.insert(QLatin1String("classId"), hello.classId);
    map.insert(QLatin1String("version"), hello.version);
    return Frame(map);
}

QByteArray EncodeRequest(const RequestMessage& request)
{
    QCborMap map;
    map.insert(QLatin1String("type"), QLatin1String("request"));
    map.insert(QLatin1String("id"), qint64(request.id));
    map.insert(QLatin1String("method"), request.method);
    map.insert(QLatin1String("args"), VariantsToCbor(request.args));
    QCborArray inOut;
    for (int i : request.inOut)
        inOut.append(i);
    map.insert(QLatin1String("inOut"), inOut);
    return Frame(map);
}

QByteArray EncodeReply(const ReplyMessage& reply)
{
    QCborMap map;
    map.insert(QLatin1String("type"), QLatin1String("reply"));
    map.insert(QLatin1String("id"), qint64(reply.id));
    map.insert(QLatin1String("result"), VariantToCbor(reply.result));
    map.insert(QLatin1String("out"), VariantsToCbor(reply.out));
    if (reply.failure) {
        QCborMap error;
        error.insert(QLatin1String("channel"), ChannelName(reply.failure->channel));
        error.insert(QLatin1String("message"), reply.failure->message);
        map.insert(QLatin1String("error"), error);
    }
    return Frame(map);
}

QByteArray EncodeFatal(const FatalMessage& fatal)
{
    QCborMap map;
    map.insert(QLatin1String("type"), QLatin1String("fatal"));
    map.insert(QLatin1String("message"), fatal.message);
    return Frame(map);
}

Message DecodeMessage(const QByteArray& body)
{
    {
        QCborStreamReader reader(body);
        if (reader.type() != QCborStreamReader::Map)
            Fail(QStringLiteral("a frame must hold one CBOR map"));
        Scan(reader, 1);
        if (reader.currentOffset() != body.size())
            Fail(QStringLiteral("bytes after the message map"));
    }
    QCborParserError parseError;
    const QCborValue root = QCborValue::fromCbor(body, &parseError);
    if (parseError.error != QCborError::NoError)
        Fail(parseError.errorString());
    const QCborMap map = root.toMap();

    Message message;
    const QString type = RequireText(map, "type");
    if (type == QLatin1String("hello")) {
        message.kind = MessageKind::Hello;
        message.hello.classId = RequireText(map, "classId");
        const qint64 version = RequireInteger(map, "version");
        message.hello.version = int(qBound(qint64(0), version, qint64(std::numeric_limits<int>::max())));
    } else if (type == QLatin1String("request")) {
        message.kind = MessageKind::Request;
        RequestMessage& r = message.request;
        r.id = RequireId(map);
        r.method = RequireText(map, "method");
        if (r.method.isEmpty())
            Fail(QStringLiteral("empty method name"));
        r.args = VariantsFromCbor(map.value(QLatin1String("args")), "args");
        const QCborValue inOut = map.value(QLatin1String("inOut"));
        if (!inOut.isUndefined()) {
            if (!inOut.isArray())
                Fail(QStringLiteral("\"inOut\" is not an array"));
            int previous = -1;
            for (const QCborValue& item : inOut.toArray()) {
                const qint64 index = item.isInteger() ? item.toInteger() : -1;
                if (index <= previous || index >= r.args.size())
                    Fail(QStringLiteral("\"inOut\" must list argument indices in ascending order"));
                previous = int(index);
                r.inOut.append(previous);
            }
        }
    } else if (type == QLatin1String("reply")) {
        message.kind = MessageKind::Reply;
        ReplyMessage& r = message.reply;
        r.id = RequireId(map);
        r.result = VariantFromCbor(map.value(QLatin1String("result")));
        const QCborValue out = map.value(QLatin1String("out"));
        if (!out.isUndefined())
            r.out = VariantsFromCbor(out, "out");
        const QCborValue error = map.value(QLatin1String("error"));
        if (!error.isUndefined()) {
            if (!error.isMap())
                Fail(QStringLiteral("\"error\" is not a map"));
            const QCborMap e = error.toMap();
            const auto channel = ChannelFromName(RequireText(e, "channel"));
            if (!channel)
                Fail(QStringLiteral("unknown failure channel"));
            r.failure = ReplyFailure{*channel, RequireText(e, "message")};
        }
    } else if (type == QLatin1String("fatal")) {
        message.kind = MessageKind::Fatal;
        message.fatal.message = RequireText(map, "message");
    } else {
        Fail(QStringLiteral("unknown message type \"%1\"").arg(type));
    }
    return message;
}

QString CheckHello(const HelloMessage& hello)
{
    if (hello.classId.compare(QLatin1String(ServerClassId), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Unknown server class %1; this server provides %2")
            .arg(hello.classId, QLatin1String(ServerClassId));
    if (hello.version != ProtocolVersion)
        return QStringLiteral("Unsupported protocol version %1; this side speaks version %2")
            .arg(hello.version)
            .arg(ProtocolVersion);
    return {};
}

std::optional<QByteArray> FrameReader::Next()
{
    if (m_buffer.size() < FrameHeaderSize)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    if (qint64(length) > m_maxFrameSize)
        throw ProtocolError(QStringLiteral("Frame of %1 bytes exceeds the limit of %2 bytes")
                                .arg(length)
                                .arg(m_maxFrameSize));
    if (m_buffer.size() - FrameHeaderSize < qint64(length))
        return std::nullopt;
    if (m_buffer.size() == FrameHeaderSize + qint64(length)) {   // the usual case: no copy
        QByteArray body = std::exchange(m_buffer, QByteArray());
        body.remove(0, FrameHeaderSize);
        return body;
    }
    QByteArray body = m_buffer.mid(FrameHeaderSize, length);
    m_buffer.remove(0, FrameHeaderSize + qsizetype(length));
    return body;
}

} // namespace platform::remote
