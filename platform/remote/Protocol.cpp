/*
 * Turns protocol messages into length-prefixed CBOR frames and back. On the way out each Encode
 * function drives one FrameWriter, which leaves room for the header, appends the items of one map
 * and writes the length last. On the way in FrameReader collects bytes from a device and cuts off
 * whole bodies, and Decode reads such a body in two passes: ScanMessage checks it all and notes
 * where the known keys' values start, then MessageReader builds the values from those offsets. The
 * second pass leans on the first, above all for the nesting limit, so the scan must come first. A
 * body that its caller gives up can lend its buffer to one large byte string, and it is then no
 * longer readable. Malformed input ends in a ProtocolError.
 */
#include "platform/remote/Protocol.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::remote {

namespace {

// Private CBOR tags for the Variant types CBOR has no exact form for.
constexpr quint64 TagInt64 = 55800;      // integer: a 64-bit Variant
// An amount of 12.34 travels as the integer 123400 behind this tag, so no rounding through a
// double takes place.
constexpr quint64 TagCurrency = 55801;   // integer: units of 1/10000
constexpr quint64 TagDateTime = 55802;   // integer: milliseconds of our date-time origin

// Being noreturn, it may end a function that returns a value, as in ReadValue and VariantFromCbor,
// without a return after it.
[[noreturn]] void Fail(const QString& message)
{
    throw ProtocolError(QStringLiteral("Malformed message: ") + message);
}

// Writes a frame straight into one buffer: the header, then the CBOR
// items in their shortest heads (what QCborValue writes for the same map;
// doubles always take 64 bits).
class FrameWriter {
public:
    // reserve is only a guess at the body's size: a larger body makes the buffer grow, which costs
    // a copy but changes nothing in the result.
    explicit FrameWriter(qsizetype reserve = 256)
    {
        m_frame.reserve(FrameHeaderSize + reserve);
        // The header's bytes hold no meaning until Finish writes the length over them, as the
        // length is known only then.
        m_frame.resize(FrameHeaderSize);
    }

    // Writes the major type in the top three bits and the value in the low five, or in the 1, 2, 4
    // or 8 big-endian bytes that follow a code of 24 to 27. A text (major 3) of 300 bytes gives
    // 0x60 | 25 = 0x79, then 0x01 0x2C.
    void Head(quint8 major, quint64 value)
    {
        char head[9];
        const char m = char(major << 5);
        qsizetype n;
        if (value < 24) {
            head[0] = char(m | char(value));
            n = 1;
        } else if (value <= 0xff) {
            head[0] = char(m | 24);
            head[1] = char(value);
            n = 2;
        } else if (value <= 0xffff) {
            head[0] = char(m | 25);
            qToBigEndian<quint16>(quint16(value), head + 1);
            n = 3;
        } else if (value <= 0xffffffffu) {
            head[0] = char(m | 26);
            qToBigEndian<quint32>(quint32(value), head + 1);
            n = 5;
        } else {
            head[0] = char(m | 27);
            qToBigEndian<quint64>(value, head + 1);
            n = 9;
        }
        m_frame.append(head, n);
    }

    // CBOR keeps a negative number n as -1 - n under major type 1: -1 is written as 0 and -500 as
    // 499. The form also holds for the smallest qint64, where a plain negation would overflow.
    void Integer(qint64 v)
    {
        if (v >= 0)
            Head(0, quint64(v));
        else
            Head(1, quint64(-1 - v));
    }
    void Tag(quint64 tag) { Head(6, tag); }
    void Array(qsizetype n) { Head(4, quint64(n)); }
    void Map(qsizetype n) { Head(5, quint64(n)); }
    // Holds for codes below 24 only, which fit into the head byte: 22 (null) becomes 0xF6.
    void Simple(quint8 code) { m_frame.append(char(0xE0 | code)); }
    void Double(double d)
    {
        char item[9];
        item[0] = char(0xFB);
        quint64 bits;
        // The bits are copied into an integer because the byte order is turned on integers, and
        // memcpy reads them without breaking the aliasing rules.
        std::memcpy(&bits, &d, sizeof bits);
        qToBigEndian<quint64>(bits, item + 1);
        m_frame.append(item, 9);
    }
    // The key's bytes go out as they are, without a conversion to UTF-8, so a key must be plain
    // ASCII to be a valid CBOR text.
    void Key(QLatin1StringView key)
    {
        Head(3, quint64(key.size()));
        m_frame.append(key.data(), key.size());
    }
    void Text(const QString& text)
    {
        // The length in the head counts UTF-8 bytes, not QString characters, so the conversion
        // comes before the head.
        const QByteArray utf8 = text.toUtf8();
        Head(3, quint64(utf8.size()));
        m_frame.append(utf8);
    }
    void Bytes(const QByteArray& bytes)
    {
        Head(2, quint64(bytes.size()));
        m_frame.append(bytes);
    }

    // Writes exactly one item per value, a tag and its integer counting as one. A new VariantType
    // needs a case here, in VariantToCbor and in both readers; without one here nothing is
    // written, and the item count of the enclosing array or map no longer fits.
    void Value(const Variant& value)
    {
        switch (value.Type()) {
        case VariantType::Unassigned: Simple(23); return;
        case VariantType::Null: Simple(22); return;
        case VariantType::Boolean: Simple(value.ToBool() ? 21 : 20); return;
        case VariantType::Integer: Integer(value.ToInt()); return;
        // The tag keeps the type: a bare 5 is read back as an Integer, a tagged 5 as an Int64.
        case VariantType::Int64: Tag(TagInt64), Integer(value.ToInt64()); return;
        case VariantType::Double: Double(value.ToDouble()); return;
        case VariantType::Currency: Tag(TagCurrency), Integer(value.ToCurrency().Units()); return;
        case VariantType::DateTime: Tag(TagDateTime), Integer(value.ToDateTime().MSecs()); return;
        case VariantType::String: Text(value.StringRef()); return;
        case VariantType::Bytes: Bytes(value.ToBytes()); return;
        case VariantType::Array: Values(value.ToArray()); return;
        }
    }

    void Values(const VariantArray& values)
    {
        Array(values.size());
        for (const Variant& v : values)
            Value(v);
    }

    // Call it once, as the last step: the length counts the body without the header, and the
    // buffer is moved out of the writer.
    QByteArray Finish()
    {
        qToBigEndian<quint32>(quint32(m_frame.size() - FrameHeaderSize), m_frame.data());
        return std::move(m_frame);
    }

private:
    QByteArray m_frame;
};

// Room a frame needs for the byte strings among its values, so that a
// packet is copied into the frame once.
qsizetype BytesSize(const Variant& value)
{
    // Byte strings inside a nested array count as 0 here; the frame then grows while it is
    // written.
    return value.Type() == VariantType::Bytes ? value.ToBytes().size() : 0;
}

// Walks one item without building it, checking nesting and well-formedness.
// depth is the level the item sits at when it is a container or a tag; a
// plain value inside a container of the deepest level is fine.
void Scan(QCborStreamReader& reader, int depth)
{
    // The type is kept because the reader moves on below. The depth is checked before a container
    // is entered, so the recursion ends at the limit however deep the input goes.
    const QCborStreamReader::Type type = reader.type();
    if (depth > MaxNestingDepth &&
        (type == QCborStreamReader::Array || type == QCborStreamReader::Map || type == QCborStreamReader::Tag))
        Fail(QStringLiteral("nesting deeper than %1 levels").arg(MaxNestingDepth));
    switch (type) {
    case QCborStreamReader::Array:
    case QCborStreamReader::Map:
        if (!reader.enterContainer())
            break;
        // The error is tested before hasNext so that a broken or cut-off item ends the loop; the
        // check at the end of the function then reports it.
        while (reader.lastError() == QCborError::NoError && reader.hasNext())
            Scan(reader, depth + 1);
        if (reader.lastError() == QCborError::NoError)
            reader.leaveContainer();
        break;
    case QCborStreamReader::Tag:
        // A tag counts as a level of its own: next passes the tag alone, and the item it applies
        // to is scanned one level deeper. A chain of tags therefore meets the nesting limit too.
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

// Calls VariantToCbor for each element, which comes back here for an array in an array.
QCborArray VariantsToCbor(const VariantArray& values)
{
    QCborArray array;
    for (const Variant& v : values)
        array.append(VariantToCbor(v));
    return array;
}

// For the QCborValue form only; the stream form makes the same check in ReadValue. what is the
// type's name for the error text.
qint64 TaggedInteger(const QCborValue& value, const char* what)
{
    const QCborValue inner = value.taggedValue();
    if (!inner.isInteger())
        Fail(QStringLiteral("%1 tag without an integer").arg(QLatin1String(what)));
    return inner.toInteger();
}

// The stream reader does not throw but keeps its last error, so this has to follow a run of reads
// before their result is used.
void Check(QCborStreamReader& reader)
{
    if (reader.lastError() != QCborError::NoError)
        Fail(reader.lastError().toString());
}

// The keys this protocol reads; others are skipped.
enum Key { kType, kClassId, kVersion, kId, kMethod, kArgs, kInOut, kResult, kOut, kError, kChannel, kMessage, KeyCount };
// The names stand in the order of the enum, whose values index this table and KeyOffsets::at. A
// new key goes into both at the same place, before KeyCount.
constexpr QLatin1StringView KeyNames[KeyCount] = {
    QLatin1StringView("type"),   QLatin1StringView("classId"), QLatin1StringView("version"),
    QLatin1StringView("id"),     QLatin1StringView("method"),  QLatin1StringView("args"),
    QLatin1StringView("inOut"),  QLatin1StringView("result"),  QLatin1StringView("out"),
    QLatin1StringView("error"),  QLatin1StringView("channel"), QLatin1StringView("message")};

// CBOR may split a text into chunks, so they are joined until the reader reports the end or an
// error; Check tells the two apart. Afterwards the reader stands on the item after the text, which
// ScanMessage relies on for its offsets.
QString ReadText(QCborStreamReader& reader)
{
    QString text;
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        text += chunk.data;
        chunk = reader.readString();
    }
    Check(reader);
    return text;
}

// Joins chunks as ReadText does; this is the copying way for byte strings that TopValue does not
// share.
QByteArray ReadBytes(QCborStreamReader& reader)
{
    QByteArray bytes;
    auto chunk = reader.readByteArray();
    while (chunk.status == QCborStreamReader::Ok) {
        bytes += chunk.data;
        chunk = reader.readByteArray();
    }
    Check(reader);
    return bytes;
}

// Where the value of each known key starts in a map (the first time the key
// appears), or -1.
struct KeyOffsets {
    qsizetype at[KeyCount];
    KeyOffsets() { std::fill(std::begin(at), std::end(at), qsizetype(-1)); }
};

// Checks the whole body (one well-formed map, nesting, nothing after it)
// and notes where the known keys' values start.
KeyOffsets ScanMessage(const QByteArray& body)
{
    QCborStreamReader reader(body);
    if (reader.type() != QCborStreamReader::Map)
        Fail(QStringLiteral("a frame must hold one CBOR map"));
    // Offsets count from the start of the body, so a later reader can start directly at a value.
    KeyOffsets offsets;
    if (!reader.enterContainer())
        Fail(reader.lastError().toString());
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        int key = -1;
        if (reader.isString()) {
            const QString name = ReadText(reader);
            for (int k = 0; k < KeyCount; ++k) {
                if (name == KeyNames[k]) {
                    key = k;
                    break;
                }
            }
        } else {
            // A key that is not a text is allowed and passed over together with its value. Level 2
            // is used because the message map itself is level 1.
            Scan(reader, 2);
        }
        // The reader stands on the value now, as the key has just been read. A repeated key leaves
        // the first offset in place, but its value is still scanned and must be well-formed.
        if (key >= 0 && offsets.at[key] < 0)
            offsets.at[key] = reader.currentOffset();
        Scan(reader, 2);   // the value; at the end of the map it is missing and fails
    }
    Check(reader);
    reader.leaveContainer();
    Check(reader);
    if (reader.currentOffset() != body.size())
        Fail(QStringLiteral("bytes after the message map"));
    return offsets;
}

// An integer item within qint64, or nothing (the item is then not read).
std::optional<qint64> ReadInteger(QCborStreamReader& reader)
{
    if (reader.isUnsignedInteger()) {
        const quint64 u = reader.toUnsignedInteger();
        // Checked before next, so that the caller still has the item in front of it and can read
        // it in another way, as ReadValue does with a double.
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        reader.next();
        return qint64(u);
    }
    if (reader.isNegativeInteger()) {
        const quint64 magnitude = quint64(reader.toNegativeInteger());   // 0 stands for 2^64
        // A magnitude of exactly 2^63 is allowed, as it is the smallest qint64.
        if (magnitude == 0 || magnitude > quint64(1) << 63)
            return std::nullopt;
        reader.next();
        // Subtracting in unsigned arithmetic cannot overflow: a magnitude of 5 gives 2^64 - 5,
        // which is -5 as a qint64, and 2^63 gives the smallest qint64.
        return qint64(quint64(0) - magnitude);
    }
    return std::nullopt;
}

// Reads the values of one message after the scan has checked the body.
class MessageReader {
public:
    // Keeps references to both arguments, so the body and the offsets must outlive the reader.
    MessageReader(const QByteArray& body, const KeyOffsets& offsets) : m_body(body), m_offsets(offsets) {}

    bool Has(Key key) const { return m_offsets.at[key] >= 0; }

    // A reader positioned at the key's value; null when the key is
    // missing or its value is undefined.
    std::unique_ptr<QCborStreamReader> At(Key key) const
    {
        const qsizetype at = m_offsets.at[key];
        if (at < 0)
            return nullptr;
        // The reader runs to the end of the body, not of the value, and counts its offsets from
        // at; whoever needs a place in the body adds the key's offset to them.
        auto reader = std::make_unique<QCborStreamReader>(m_body.constData() + at, m_body.size() - at);
        if (reader->isUndefined())
            return nullptr;
        return reader;
    }

    // Also refuses a key whose value is undefined, since At gives null for it just as for a
    // missing one.
    QString RequireText(Key key) const
    {
        auto reader = At(key);
        if (!reader || !reader->isString())
            Fail(QStringLiteral("\"%1\" missing or not a text").arg(KeyNames[key]));
        return ReadText(*reader);
    }

    qint64 RequireInteger(Key key) const
    {
        auto reader = At(key);
        const std::optional<qint64> v = reader ? ReadInteger(*reader) : std::nullopt;
        if (!v)
            Fail(QStringLiteral("\"%1\" missing or not an integer").arg(KeyNames[key]));
        return *v;
    }

    // Ids travel as signed integers, so the range is 0 to 2^63 - 1; a larger one already fails in
    // RequireInteger.
    quint64 RequireId() const
    {
        const qint64 id = RequireInteger(kId);
        if (id < 0)
            Fail(QStringLiteral("negative request id"));
        return quint64(id);
    }

    // With share, a large byte string comes back as an unassigned placeholder, and the caller must
    // put the result of TakeShared in its place. A missing key gives an unassigned Variant.
    Variant Value(Key key, bool share)
    {
        auto reader = At(key);
        if (!reader)
            return Variant();
        return TopValue(*reader, m_offsets.at[key], share);
    }

    // An array of values; a missing key reads as empty when optional.
    VariantArray Values(Key key, bool optional, bool share)
    {
        auto reader = At(key);
        if (!reader) {
            if (optional)
                return {};
            Fail(QStringLiteral("\"%1\" is not an array").arg(KeyNames[key]));
        }
        if (!reader->isArray())
            Fail(QStringLiteral("\"%1\" is not an array").arg(KeyNames[key]));
        VariantArray out;
        // Each item takes at least one byte, so the body's size caps what a length in the input
        // can make the list reserve.
        if (reader->isLengthKnown())
            out.reserve(qsizetype(qMin<quint64>(reader->length(), quint64(m_body.size()))));
        reader->enterContainer();
        while (reader->hasNext()) {
            // The index is noted before TopValue is called, because TopValue sets m_sharedLength
            // and IsLargeBytes is false from then on. For the same reason no second element can
            // take over the index.
            if (share && IsLargeBytes(*reader))
                m_sharedIndex = out.size();
            out.append(TopValue(*reader, m_offsets.at[key], share));
        }
        reader->leaveContainer();
        Check(*reader);
        return out;
    }

    // The value noted by TopValue, now cut out of the body without a copy
    // when the body is not shared; the body is not read after this.
    std::optional<std::pair<qsizetype, QByteArray>> TakeShared(QByteArray&& body)
    {
        // Nothing was noted, so the body is left untouched although it came as an rvalue.
        if (m_sharedLength < 0)
            return std::nullopt;
        QByteArray bytes = std::move(body);
        // The front goes first, since m_sharedStart counts from the start of the whole body; then
        // everything behind the value is cut off.
        bytes.remove(0, m_sharedStart);
        bytes.truncate(m_sharedLength);
        return std::pair(m_sharedIndex, std::move(bytes));
    }

private:
    // A byte string taking at least half the body (a data packet) can share
    // the body's buffer instead of being copied out of it.
    bool IsLargeBytes(QCborStreamReader& reader) const
    {
        // Only one value per message can take the buffer, and one in chunks does not lie in one
        // piece. In a body of 1000 bytes a string of 500 qualifies and one of 499 is copied; the
        // limit keeps a small value from holding on to a large buffer.
        return m_sharedLength < 0 && reader.isByteArray() && reader.isLengthKnown() &&
               reader.length() * 2 >= quint64(m_body.size());
    }

    // Used for the result and the direct elements of an array; deeper values go through ReadValue
    // and are copied.
    Variant TopValue(QCborStreamReader& reader, qsizetype base, bool share)
    {
        if (share && IsLargeBytes(reader)) {
            m_sharedLength = qsizetype(reader.length());
            reader.next();
            Check(reader);
            // After next the reader stands just behind the string, so its start is the end less
            // the length. With the value at offset 40, a head of 5 bytes and 70000 bytes of data,
            // this is 40 + 70005 - 70000 = 45.
            m_sharedStart = base + reader.currentOffset() - m_sharedLength;
            return Variant();   // filled in by TakeShared
        }
        return ReadValue(reader);
    }

public:
    // Builds one value and moves the reader past it. It recurses into arrays without counting
    // levels, so it may only run on a body that Scan has passed.
    static Variant ReadValue(QCborStreamReader& reader)
    {
        switch (reader.type()) {
        case QCborStreamReader::UnsignedInteger:
        case QCborStreamReader::NegativeInteger: {
            // The size decides the type of a bare integer: 2147483647 becomes an Integer,
            // 2147483648 an Int64. When ReadInteger gives nothing the item is still unread, and
            // the code below can take it as a double.
            if (const std::optional<qint64> n = ReadInteger(reader)) {
                if (*n >= std::numeric_limits<std::int32_t>::min() && *n <= std::numeric_limits<std::int32_t>::max())
                    return Variant(int(*n));
                return Variant(static_cast<long long>(*n));
            }
            // Beyond 64 bits signed: the nearest double.
            const double d = reader.isUnsignedInteger() ? double(reader.toUnsignedInteger())
                             : quint64(reader.toNegativeInteger()) == 0
                                 ? -18446744073709551616.0
                                 : -double(quint64(reader.toNegativeInteger()));
            reader.next();
            return Variant(d);
        }
        case QCborStreamReader::ByteArray: return Variant(ReadBytes(reader));
        case QCborStreamReader::String: return Variant(ReadText(reader));
        case QCborStreamReader::Array: {
            VariantArray items;
            reader.enterContainer();
            while (reader.hasNext())
                items.append(ReadValue(reader));
            reader.leaveContainer();
            Check(reader);
            return Variant(std::move(items));
        }
        case QCborStreamReader::Tag: {
            const quint64 tag = quint64(reader.toTag());
            reader.next();
            const char* what = tag == TagInt64 ? "Int64" : tag == TagCurrency ? "Currency" : "DateTime";
            // An unknown tag is refused before what is used, so the "DateTime" chosen as the last
            // case above names no other tag.
            if (tag != TagInt64 && tag != TagCurrency && tag != TagDateTime)
                Fail(QStringLiteral("unknown tag %1 in a value").arg(tag));
            const std::optional<qint64> n = ReadInteger(reader);
            if (!n)
                Fail(QStringLiteral("%1 tag without an integer").arg(QLatin1String(what)));
            if (tag == TagInt64)
                return Variant(static_cast<long long>(*n));
            if (tag == TagCurrency)
                return Variant(Currency::FromUnits(*n));
            // The range is checked on the raw number, before a DateTime is made of it.
            if (!DateTime::InRange(*n))
                Fail(QStringLiteral("DateTime tag outside the years 1 to 9999"));
            return Variant(DateTime::FromMSecs(*n));
        }
        case QCborStreamReader::SimpleType: {
            const QCborSimpleType simple = reader.toSimpleType();
            reader.next();
            switch (simple) {
            case QCborSimpleType::False: return Variant(false);
            case QCborSimpleType::True: return Variant(true);
            case QCborSimpleType::Null: return Variant::Null();
            case QCborSimpleType::Undefined: return Variant();
            }
            Fail(QStringLiteral("simple value %1 is not a value").arg(int(simple)));
        }
        // FrameWriter writes 64-bit doubles only, but another encoder may choose the shorter
        // forms; widening them to double is exact.
        case QCborStreamReader::Float16: {
            const double d = double(float(reader.toFloat16()));
            reader.next();
            return Variant(d);
        }
        case QCborStreamReader::Float: {
            const double d = double(reader.toFloat());
            reader.next();
            return Variant(d);
        }
        case QCborStreamReader::Double: {
            const double d = reader.toDouble();
            reader.next();
            return Variant(d);
        }
        case QCborStreamReader::Map: Fail(QStringLiteral("a map is not a value"));
        case QCborStreamReader::Invalid: break;
        }
        Fail(QStringLiteral("invalid CBOR item"));
    }

private:
    const QByteArray& m_body;
    const KeyOffsets& m_offsets;
    qsizetype m_sharedStart = 0;
    // -1 means that no value was noted; 0 cannot serve for this, being a valid length.
    qsizetype m_sharedLength = -1;
    qsizetype m_sharedIndex = -1;   // the args element, or -1 for the result
};

// owned is null when the body must stay as it is; otherwise it points to the very object that body
// refers to, so taking the buffer empties body as well.
Message Decode(const QByteArray& body, QByteArray* owned)
{
    const KeyOffsets offsets = ScanMessage(body);
    MessageReader in(body, offsets);
    // Only a buffer nobody else holds can be cut down in place; for a shared one the values are
    // copied as usual.
    const bool share = owned && owned->isDetached();

    Message message;
    const QString type = in.RequireText(kType);
    if (type == QLatin1String("hello")) {
        message.kind = MessageKind::Hello;
        message.hello.classId = in.RequireText(kClassId);
        const qint64 version = in.RequireInteger(kVersion);
        // The clamp keeps a version outside int from wrapping into a valid one: 4294967297 becomes
        // 2147483647, not 1, and CheckHello compares that.
        message.hello.version = int(qBound(qint64(0), version, qint64(std::numeric_limits<int>::max())));
    } else if (type == QLatin1String("request")) {
        message.kind = MessageKind::Request;
        RequestMessage& r = message.request;
        r.id = in.RequireId();
        r.method = in.RequireText(kMethod);
        if (r.method.isEmpty())
            Fail(QStringLiteral("empty method name"));
        r.args = in.Values(kArgs, false, share);
        if (auto inOut = in.At(kInOut)) {
            if (!inOut->isArray())
                Fail(QStringLiteral("\"inOut\" is not an array"));
            inOut->enterContainer();
            int previous = -1;
            while (inOut->hasNext()) {
                const std::optional<qint64> index = ReadInteger(*inOut);
                // With three arguments [0, 2] passes, while [2, 0], [1, 1] and [3] fail. Starting
                // previous at -1 also refuses negative indices. A shared argument already has its
                // placeholder in args, so the count is right.
                if (!index || *index <= previous || *index >= r.args.size())
                    Fail(QStringLiteral("\"inOut\" must list argument indices in ascending order"));
                previous = int(*index);
                r.inOut.append(previous);
            }
        }
        // This has to come after the last read from in, since it may take the body's buffer away.
        if (owned) {
            if (auto shared = in.TakeShared(std::move(*owned)))
                r.args[shared->first] = Variant(std::move(shared->second));
        }
    } else if (type == QLatin1String("reply")) {
        message.kind = MessageKind::Reply;
        ReplyMessage& r = message.reply;
        r.id = in.RequireId();
        r.result = in.Value(kResult, share);
        // Out values are never shared: a reply has a single place for a shared value, the result,
        // and an index into out would have nowhere to go.
        r.out = in.Values(kOut, true, false);
        if (auto error = in.At(kError)) {
            if (!error->isMap())
                Fail(QStringLiteral("\"error\" is not a map"));
            QByteArray inner;   // the error map on its own, read like a message
            const qsizetype at = offsets.at[kError];
            const qsizetype begin = at + error->currentOffset();
            error->next();
            Check(*error);
            // No copy is made: inner points into the body, so the error must be read completely
            // before TakeShared below. The offsets of error count from at, which is therefore
            // added to both ends.
            inner = QByteArray::fromRawData(body.constData() + begin, at + error->currentOffset() - begin);
            // The map is scanned again as a message of its own to find the channel and message
            // keys; its levels count from 1 here.
            const KeyOffsets errorOffsets = ScanMessage(inner);
            MessageReader e(inner, errorOffsets);
            const auto channel = ChannelFromName(e.RequireText(kChannel));
            if (!channel)
                Fail(QStringLiteral("unknown failure channel"));
            r.failure = ReplyFailure{*channel, e.RequireText(kMessage)};
        }
        if (owned) {
            if (auto shared = in.TakeShared(std::move(*owned)))
                r.result = Variant(std::move(shared->second));
        }
    } else if (type == QLatin1String("fatal")) {
        message.kind = MessageKind::Fatal;
        message.fatal.message = in.RequireText(kMessage);
    } else {
        Fail(QStringLiteral("unknown message type \"%1\"").arg(type));
    }
    return message;
}
} // namespace

// These names are part of the protocol, and ChannelFromName must know each of them.
QString ChannelName(FailureChannel channel)
{
    switch (channel) {
    case FailureChannel::LastError: return QStringLiteral("E");
    case FailureChannel::Automation: return QStringLiteral("X");
    case FailureChannel::None: return QStringLiteral("none");
    }
    return {};
}

// The comparison is case-sensitive, and an unknown name gives nothing, which Decode turns into a
// failure of the whole message.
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

// The QCborValue counterpart of FrameWriter::Value; both must choose the same form and tag for a
// type, or the two ways of writing drift apart.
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

// Follows the rules of MessageReader::ReadValue for a value already parsed: the same int range,
// tags and DateTime limits. Maps and the other CBOR types fail.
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
        if (tag == TagDateTime) {
            const qint64 msecs = TaggedInteger(value, "DateTime");
            if (!DateTime::InRange(msecs))
                Fail(QStringLiteral("DateTime tag outside the years 1 to 9999"));
            return Variant(DateTime::FromMSecs(msecs));
        }
        Fail(QStringLiteral("unknown tag %1 in a value").arg(tag));
    }
    default:
        break;
    }
    Fail(QStringLiteral("CBOR type %1 is not a value").arg(int(value.type())));
}

QByteArray EncodeHello(const HelloMessage& hello)
{
    FrameWriter w;
    // In this and the other encoders the count must equal the number of key and value pairs that
    // follow, because the map's end is not marked in the frame.
    w.Map(3);
    w.Key(QLatin1StringView("type")), w.Key(QLatin1StringView("hello"));
    w.Key(QLatin1StringView("classId")), w.Text(hello.classId);
    w.Key(QLatin1StringView("version")), w.Integer(hello.version);
    return w.Finish();
}

QByteArray EncodeRequest(const RequestMessage& request)
{
    qsizetype bytes = 0;
    for (const Variant& v : request.args)
        bytes += BytesSize(v);
    // 256 stands for the heads, the keys and the small values; only byte strings are counted
    // exactly.
    FrameWriter w(256 + bytes);
    w.Map(5);
    w.Key(QLatin1StringView("type")), w.Key(QLatin1StringView("request"));
    w.Key(QLatin1StringView("id")), w.Integer(qint64(request.id));
    w.Key(QLatin1StringView("method")), w.Text(request.method);
    w.Key(QLatin1StringView("args")), w.Values(request.args);
    w.Key(QLatin1StringView("inOut")), w.Array(request.inOut.size());
    for (int i : request.inOut)
        w.Integer(i);
    return w.Finish();
}

QByteArray EncodeReply(const ReplyMessage& reply)
{
    qsizetype bytes = BytesSize(reply.result);
    for (const Variant& v : reply.out)
        bytes += BytesSize(v);
    FrameWriter w(256 + bytes);
    // The error key is written only for a failure, and its absence is how Decode knows that the
    // call succeeded; result and out are sent in both cases.
    w.Map(reply.failure ? 5 : 4);
    w.Key(QLatin1StringView("type")), w.Key(QLatin1StringView("reply"));
    w.Key(QLatin1StringView("id")), w.Integer(qint64(reply.id));
    w.Key(QLatin1StringView("result")), w.Value(reply.result);
    w.Key(QLatin1StringView("out")), w.Values(reply.out);
    if (reply.failure) {
        w.Key(QLatin1StringView("error")), w.Map(2);
        w.Key(QLatin1StringView("channel")), w.Text(ChannelName(reply.failure->channel));
        w.Key(QLatin1StringView("message")), w.Text(reply.failure->message);
    }
    return w.Finish();
}

QByteArray EncodeFatal(const FatalMessage& fatal)
{
    FrameWriter w;
    w.Map(2);
    w.Key(QLatin1StringView("type")), w.Key(QLatin1StringView("fatal"));
    w.Key(QLatin1StringView("message")), w.Text(fatal.message);
    return w.Finish();
}

Message DecodeMessage(const QByteArray& body)
{
    return Decode(body, nullptr);
}

Message DecodeMessage(QByteArray&& body)
{
    // Inside the function body is an lvalue, so its address can be passed on. The caller's array
    // may be left empty.
    return Decode(body, &body);
}

// An empty string means the hello is accepted, else it is the text of the refusal. The class id is
// compared without regard to case, the version must match exactly.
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

qint64 FrameReader::ReadFrom(QIODevice& device)
{
    const qint64 available = device.bytesAvailable();
    if (available <= 0)
        return 0;
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + qsizetype(available));
    const qint64 got = device.read(m_buffer.data() + old, available);
    // A short read drops the surplus room, and a failed one (-1) brings the buffer back to its old
    // size, so no unread bytes are ever taken for frame data.
    m_buffer.resize(old + qsizetype(qMax<qint64>(got, 0)));
    return got;
}

// Gives one body per call, without its header, and nothing while the next frame is incomplete. One
// read can bring several frames, so the caller has to repeat the call until it gives nothing.
std::optional<QByteArray> FrameReader::Next()
{
    if (m_buffer.size() < FrameHeaderSize)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // Checked as soon as the header is there, before the body is waited for, so a huge length is
    // refused without collecting its bytes. The buffer stays as it is, and a further call throws
    // again.
    if (qint64(length) > m_maxFrameSize)
        throw ProtocolError(QStringLiteral("Frame of %1 bytes exceeds the limit of %2 bytes")
                                .arg(length)
                                .arg(m_maxFrameSize));
    if (m_buffer.size() - FrameHeaderSize < qint64(length))
        return std::nullopt;
    if (m_buffer.size() == FrameHeaderSize + qint64(length)) {   // the usual case: no copy
        // The buffer moves into body and an empty one takes its place. Body is then its only
        // holder, which lets DecodeMessage(QByteArray&&) share it further.
        QByteArray body = std::exchange(m_buffer, QByteArray());
        body.remove(0, FrameHeaderSize);
        return body;
    }
    // More bytes follow, so this body is copied out and the start of the next frame moves to the
    // front of the buffer.
    QByteArray body = m_buffer.mid(FrameHeaderSize, length);
    m_buffer.remove(0, FrameHeaderSize + qsizetype(length));
    return body;
}

} // namespace platform::remote
