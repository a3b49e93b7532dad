// Binary data packets.
//
//   packet   := magic "\x89TDP", version byte, body
//   body     := attributes, fields, params, rows
//   detail   := attributes, params, rows          (fields come from the nested field)
//   attributes := count, (text name, value)*
//   field    := text name, byte type, int size, int precision, byte flags,
//               byte provider flags, text origin, attributes,
//               [count, field*] when flags has HasDetailFields
//   param    := text name, byte type, byte direction, int size, value
//   rows     := count, (byte state, value * field count, detail * nested field count)*
//   value    := byte tag, payload (see Tag)
//
// Counts are unsigned LEB128 varints, ints zigzag varints, doubles 8 bytes
// little-endian, texts a varint byte length followed by UTF-8.
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/data/PacketBuffer_p.h"
#include "platform/data/PacketCommon_p.h"

#include <QHashFunctions>
#include <QRunnable>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <optional>
#include <system_error>
#include <thread>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>

namespace platform {

namespace {

constexpr char Magic[4] = {'\x89', 'T', 'D', 'P'};
constexpr std::uint8_t FormatVersion = 1;

enum Tag : std::uint8_t {
    tagUnassigned,
    tagNull,
    tagFalse,
    tagTrue,
    tagInteger,    // zigzag varint
    tagInt64,      // zigzag varint
    tagDouble,     // 8 bytes
    tagCurrency,   // zigzag varint of 1/10000 units
    tagDateTime,   // zigzag varint of milliseconds
    tagString,     // varint length, UTF-8
    tagBytes,      // varint length, bytes
    tagArray,      // varint count, values
    tagLast = tagArray,
};

enum FieldFlag : std::uint8_t {
    ffRequired = 0x01,
    ffReadOnly = 0x02,
    ffHasDetailFields = 0x04,
    ffKnown = ffRequired | ffReadOnly | ffHasDetailFields,
};

// ---------------------------------------------------------------- writing

class Writer : public packet::ByteBuffer {
public:
    using ByteBuffer::ByteBuffer;

    void Byte(std::uint8_t b) { Put(char(b)); }
    void Bytes(const char* data, std::size_t n) { Put(data, n); }

    static int VarUIntSize(std::uint64_t v)
    {
        int n = 1;
        while (v >= 0x80)
            v >>= 7, ++n;
        return n;
    }

    static char* PutVarUInt(char* p, std::uint64_t v)
    {
        while (v >= 0x80) {
            *p++ = char(std::uint8_t(v) | 0x80);
            v >>= 7;
        }
        *p++ = char(v);
        return p;
    }

    static std::uint64_t ZigZag(std::int64_t v) { return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63); }

    void VarUInt(std::uint64_t v)
    {
        Need(10);
        Advance(std::size_t(PutVarUInt(Cursor(), v) - Cursor()));
    }

    void VarInt(std::int64_t v) { VarUInt(ZigZag(v)); }

    // A tag byte and a varint in one step.
    [[gnu::hot, gnu::aligned(64)]] void TaggedVarUInt(std::uint8_t tag, std::uint64_t v)
    {
        Need(11);
        char* p = Cursor();
        *p = char(tag);
        Advance(std::size_t(PutVarUInt(p + 1, v) - p));
    }

    void TaggedDouble(std::uint8_t tag, double d)
    {
        Need(9);
        char* p = Cursor();
        *p = char(tag);
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        qToLittleEndian(u, p + 1);
        Advance(9);
    }

    // The length is written before the text, so short texts are encoded in
    // place behind room for the longest length they can have and moved back
    // when the UTF-8 form turns out shorter; long ones are measured first.
    [[gnu::hot, gnu::aligned(64)]] void Text(QStringView s)
    {
        const std::size_t units = std::size_t(s.size());
        if (units > MaxInPlaceText) {
            const std::size_t bytes = Utf8Length(s);
            VarUInt(bytes);
            PutUtf8(s, bytes);
            return;
        }
        const std::size_t most = 3 * units;   // a UTF-16 unit takes at most 3 bytes
        const int room = VarUIntSize(most);
        Need(std::size_t(room) + most);
        char* const p = Cursor();
        char* const text = p + room;
        const std::size_t bytes = std::size_t(EncodeUtf8(s, text) - text);
        const int lengthSize = VarUIntSize(bytes);
        if (lengthSize != room)
            std::memmove(p + lengthSize, text, bytes);
        PutVarUInt(p, bytes);
        Advance(std::size_t(lengthSize) + bytes);
    }

private:
    static constexpr std::size_t MaxInPlaceText = 4096;
};

[[gnu::hot, gnu::aligned(64)]] void WriteValue(Writer& w, const Variant& v, int depth = 0)
{
    switch (v.Type()) {
    case VariantType::Unassigned: w.Byte(tagUnassigned); return;
    case VariantType::Null: w.Byte(tagNull); return;
    case VariantType::Boolean: w.Byte(v.ToBool() ? tagTrue : tagFalse); return;
    case VariantType::Integer: w.TaggedVarUInt(tagInteger, Writer::ZigZag(v.ToInt())); return;
    case VariantType::Int64: w.TaggedVarUInt(tagInt64, Writer::ZigZag(v.ToInt64())); return;
    case VariantType::Double: w.TaggedDouble(tagDouble, v.ToDouble()); return;
    case VariantType::Currency: w.TaggedVarUInt(tagCurrency, Writer::ZigZag(v.ToCurrency().Units())); return;
    case VariantType::DateTime: {
        const std::int64_t msecs = v.ToDateTime().MSecs();
        if (!DateTime::InRange(msecs))
            throw FormatError(
                QStringLiteral("The date value %1 ms lies outside the years 1 to 9999 and cannot be written").arg(msecs));
        w.TaggedVarUInt(tagDateTime, Writer::ZigZag(msecs));
        return;
    }
    case VariantType::String: w.Byte(tagString); w.Text(v.StringRef()); return;
    case VariantType::Bytes: {
        const QByteArray b = v.ToBytes();
        w.TaggedVarUInt(tagBytes, std::uint64_t(b.size()));
        w.Bytes(b.constData(), std::size_t(b.size()));
        return;
    }
    case VariantType::Array: {
        if (depth >= packet::MaxDepth)
            throw FormatError(QStringLiteral("Arrays nested deeper than %1 levels cannot be written to a "
                                             "data packet")
                                  .arg(packet::MaxDepth));
        const VariantArray items = v.ToArray();
        w.TaggedVarUInt(tagArray, std::uint64_t(items.size()));
        for (const Variant& item : items)
            WriteValue(w, item, depth + 1);
        return;
    }
    }
}

void WriteAttributes(Writer& w, const AttributeList& attributes)
{
    w.VarUInt(std::uint64_t(attributes.Items().size()));
    for (const auto& [name, value] : attributes.Items()) {
        w.Text(name);
        WriteValue(w, value);
    }
}

void WriteFields(Writer& w, const QList<FieldDesc>& fields)
{
    w.VarUInt(std::uint64_t(fields.size()));
    for (const FieldDesc& f : fields) {
        w.Text(f.name);
        w.Byte(std::uint8_t(f.type));
        w.VarInt(f.size);
        w.VarInt(f.precision);
        std::uint8_t flags = 0;
        if (f.required)
            flags |= ffRequired;
        if (f.readOnly)
            flags |= ffReadOnly;
        if (f.detailFields)
            flags |= ffHasDetailFields;
        w.Byte(flags);
        w.Byte(f.provFlags);
        w.Text(f.origin);
        WriteAttributes(w, f.attributes);
        if (f.detailFields)
            WriteFields(w, *f.detailFields);
    }
}

// A packet's own field list: its binary form written once a thread
// (packet::KnownFieldList), copied after that.
void WriteFieldList(Writer& w, const QList<FieldDesc>& fields)
{
    if (const packet::KnownFieldList* known = packet::FindFieldList(fields); known && !known->binary.isEmpty()) {
        w.Bytes(known->binary.constData(), std::size_t(known->binary.size()));
        return;
    }
    const std::size_t start = w.Used();
    WriteFields(w, fields);
    if (!fields.isEmpty())
        packet::RememberFieldList(fields).binary = QByteArray(w.Start() + start, qsizetype(w.Used() - start));
}

void WriteParams(Writer& w, const QList<PacketParam>& params)
{
    w.VarUInt(std::uint64_t(params.size()));
    for (const PacketParam& p : params) {
        w.Text(p.name);
        w.Byte(std::uint8_t(p.type));
        w.Byte(std::uint8_t(p.direction));
        w.VarInt(p.size);
        WriteValue(w, p.value);
    }
}

[[gnu::hot, gnu::aligned(64)]] void WriteRows(Writer& w, const QList<FieldDesc>& fields, const std::vector<PacketRow>& rows)
{
    w.VarUInt(rows.size());
    // After the first rows the buffer is sized for the rest at their average
    // width, so that a large packet is neither copied while growing nor
    // shrunk at the end.
    constexpr std::size_t sampleRows = 64;
    const std::size_t start = w.Used();
    std::size_t written = 0;
    for (const PacketRow& row : rows) {
        if (++written == sampleRows + 1 && rows.size() > 4 * sampleRows) {
            const std::size_t perRow = (w.Used() - start) / sampleRows + 1;
            w.Reserve(perRow * (rows.size() - sampleRows) / 8 * 9 + 64);
        }
        w.Byte(row.state);
        packet::RowAccess::Walk(
            row, [&](const Variant& v) { WriteValue(w, v); },
            [&](bool null) { w.Byte(null ? tagNull : tagUnassigned); });
        std::size_t d = 0;
        for (const FieldDesc& f : fields) {
            if (f.type != FieldType::DataSet)
                continue;
            const DataPacket& detail = row.details[d++];
            WriteAttributes(w, detail.attributes);
            WriteParams(w, detail.params);
            WriteRows(w, packet::DetailFields(f), detail.rows);
        }
    }
}

// ---------------------------------------------------------------- reading

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_begin(reinterpret_cast<const unsigned char*>(bytes.constData())), m_p(m_begin),
          m_end(m_begin + bytes.size())
    {
    }

    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void Fail(const QString& what) const
    {
        throw FormatError(
            QStringLiteral("Invalid binary data packet: %1 (at byte %2)").arg(what).arg(m_p - m_begin));
    }
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void FailPastEnd(const char* what, std::uint64_t n) const
    {
        Fail(QStringLiteral("the %1 of %2 bytes runs past the end of the data").arg(QLatin1StringView(what)).arg(n));
    }
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void FailRange(const char* what, std::int64_t v) const
    {
        Fail(QStringLiteral("the %1 %2 is out of range").arg(QLatin1StringView(what)).arg(v));
    }
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void FailUtf8(const char* what) const
    {
        Fail(QStringLiteral("the %1 is not valid UTF-8").arg(QLatin1StringView(what)));
    }

    std::size_t Left() const { return std::size_t(m_end - m_p); }
    bool AtEnd() const { return m_p == m_end; }
    const unsigned char* Position() const { return m_p; }
    const unsigned char* End() const { return m_end; }
    void Seek(const unsigned char* p) { m_p = p; }

    [[gnu::always_inline]] std::uint8_t Byte(const char* what)
    {
        if (m_p == m_end)
            Truncated(what);
        return *m_p++;
    }

    [[gnu::always_inline]] std::uint64_t VarUInt(const char* what)
    {
        if (m_p != m_end && *m_p < 0x80) [[likely]]
            return *m_p++;
        return VarUIntLong(what);
    }

    // Steps over a varint: the bytes VarUInt reads when it is well formed;
    // one that runs past ten bytes or the end is read by VarUIntLong, which
    // reports it.
    [[gnu::always_inline]] void SkipVarUInt(const char* what)
    {
        const unsigned char* p = m_p;
        const unsigned char* const stop = m_end - p > 10 ? p + 10 : m_end;
        while (p != stop && (*p & 0x80))
            ++p;
        if (p == stop) [[unlikely]] {
            VarUIntLong(what);
            return;
        }
        m_p = p + 1;
    }

    [[gnu::noinline]] std::uint64_t VarUIntLong(const char* what)
    {
        std::uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            if (m_p == m_end)
                Truncated(what);
            const std::uint8_t b = *m_p++;
            if (shift == 63 && b > 1)
                Fail(QStringLiteral("a number too large for 64 bits in the %1").arg(QLatin1StringView(what)));
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
    }

    [[gnu::always_inline]] std::int64_t VarInt(const char* what)
    {
        const std::uint64_t u = VarUInt(what);
        return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    }

    [[gnu::always_inline]] int Int32(const char* what)
    {
        const std::int64_t v = VarInt(what);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) [[unlikely]]
            FailRange(what, v);
        return int(v);
    }

    // A count of items each taking at least minBytes: larger than what is
    // left means the packet lies, and nothing is reserved for it.
    std::size_t Count(const char* what, std::size_t minBytes)
    {
        const std::uint64_t n = VarUInt(what);
        if (n > Left() / std::max<std::size_t>(minBytes, 1))
            Fail(QStringLiteral("the %1 %2 does not fit in the remaining %3 bytes")
                     .arg(QLatin1StringView(what))
                     .arg(n)
                     .arg(Left()));
        return std::size_t(n);
    }

    [[gnu::always_inline]] const unsigned char* Take(std::uint64_t n, const char* what)
    {
        if (n > Left()) [[unlikely]]
            FailPastEnd(what, n);
        const unsigned char* p = m_p;
        m_p += n;
        return p;
    }

    [[gnu::always_inline]] double Double(const char* what)
    {
        const unsigned char* p = Take(8, what);
        const std::uint64_t u = qFromLittleEndian<std::uint64_t>(p);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }

    QString Text(const char* what)
    {
        const std::uint64_t n = VarUInt(what);
        if (n > Left())
            FailPastEnd(what, n);
        const unsigned char* s = m_p;
        QString text;
        if (!packet::DecodeUtf8(s, std::size_t(n), text))
            FailUtf8(what);
        m_p += n;
        return text;
    }

    // A text value. Short texts that repeat (names, codes, units) share one
    // QString: the cache maps the bytes of recent texts to their strings.
    // hits counts the texts found there; without useCache it is bypassed.
    QString TextValue(bool useCache, std::uint32_t& hits)
    {
        const std::uint64_t n = VarUInt("text value");
        if (n > Left()) [[unlikely]]
            FailPastEnd("text value", n);
        const unsigned char* s = m_p;
        CacheSlot* slot = nullptr;
        if (useCache && n != 0 && n <= MaxCachedText) {
            if (m_cache.empty()) [[unlikely]]
                MakeCache();
            slot = &m_cache[qHashBits(s, std::size_t(n)) & (m_cache.size() - 1)];
            if (slot->bytes && slot->length == n && std::memcmp(slot->bytes, s, std::size_t(n)) == 0) {
                m_p += n;
                ++hits;
                return slot->text;
            }
        }
        QString text;
        if (!packet::DecodeUtf8(s, std::size_t(n), text)) [[unlikely]]
            FailUtf8("text value");
        m_p += n;
        if (slot) {
            slot->bytes = s;
            slot->length = std::uint32_t(n);
            slot->text = text;
        }
        return text;
    }

private:
    static constexpr std::uint64_t MaxCachedText = 48;
    // The cache is made at the first text it would hold, with a slot per
    // 16 bytes of the data still to read (a power of two, 64 to 1024): a
    // packet of a few rows does not pay for a table of a thousand slots.
    static constexpr std::size_t MinCacheSlots = 64, MaxCacheSlots = 1024;
    struct CacheSlot {
        const unsigned char* bytes = nullptr;
        std::uint32_t length = 0;
        QString text;
    };
    std::vector<CacheSlot> m_cache;

    [[gnu::noinline]] void MakeCache()
    {
        std::size_t count = MinCacheSlots;
        while (count < MaxCacheSlots && count * 16 < Left())
            count *= 2;
        m_cache.resize(count);
    }

    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void Truncated(const char* what) const
    {
        Fail(QStringLiteral("the data ends inside the %1").arg(QLatin1StringView(what)));
    }

    const unsigned char* m_begin;
    const unsigned char* m_p;
    const unsigned char* m_end;
};

// How often the texts of a column were found in the text cache. Columns
// whose texts hardly repeat (document numbers, free text) stop using it:
// remembering every one of them costs more than the sharing saves.
struct TextColumn {
    std::uint32_t lookups = 0;
    std::uint32_t hits = 0;

    bool UseCache() const { return lookups < 64 || hits * 8 >= lookups; }
};

// v holds Unassigned, which owns nothing: the value is built in its place
// without a destructor call or a variant assignment.
template <class T>
void Set(Variant& v, T&& value)
{
    ::new (static_cast<void*>(&v)) Variant(std::forward<T>(value));
}

void ReadValueInto(Reader& r, Variant& v, int depth, TextColumn* column);

// Reads the value of a tag read before into v, which holds Unassigned.
void ReadTaggedValueInto(Reader& r, std::uint8_t tag, Variant& v, int depth, TextColumn* column)
{
    switch (tag) {
    case tagUnassigned: return;
    case tagNull: Set(v, Variant::Null()); return;
    case tagFalse: Set(v, false); return;
    case tagTrue: Set(v, true); return;
    case tagInteger: Set(v, r.Int32("integer value")); return;
    case tagInt64: Set(v, static_cast<long long>(r.VarInt("64-bit integer value"))); return;
    case tagDouble: Set(v, r.Double("float value")); return;
    case tagCurrency: Set(v, Currency::FromUnits(r.VarInt("currency value"))); return;
    case tagDateTime: {
        const std::int64_t msecs = r.VarInt("date value");
        if (!DateTime::InRange(msecs))
            r.Fail(QStringLiteral("the date value %1 ms lies outside the years 1 to 9999").arg(msecs));
        Set(v, DateTime::FromMSecs(msecs));
        return;
    }
    case tagString: {
        std::uint32_t unused = 0;
        if (!column) {
            Set(v, r.TextValue(true, unused));
            return;
        }
        const bool useCache = column->UseCache();
        Set(v, r.TextValue(useCache, column->hits));
        column->lookups += useCache;
        return;
    }
    case tagBytes: {
        const std::uint64_t n = r.VarUInt("binary value");
        const unsigned char* p = r.Take(n, "binary value");
        Set(v, QByteArray(reinterpret_cast<const char*>(p), qsizetype(n)));
        return;
    }
    case tagArray: {
        if (depth >= packet::MaxDepth)
            r.Fail(QStringLiteral("arrays nested deeper than %1 levels").arg(packet::MaxDepth));
        const std::size_t n = r.Count("array length", 1);
        VariantArray items(static_cast<qsizetype>(n));
        for (Variant& item : items)
            ReadValueInto(r, item, depth + 1, nullptr);
        Set(v, std::move(items));
        return;
    }
    default:
        r.Fail(QStringLiteral("unknown value tag %1").arg(tag));
    }
}

// Reads a value into v, which holds Unassigned.
void ReadValueInto(Reader& r, Variant& v, int depth, TextColumn* column)
{
    ReadTaggedValueInto(r, r.Byte("value"), v, depth, column);
}

Variant ReadValue(Reader& r)
{
    Variant v;
    ReadValueInto(r, v, 0, nullptr);
    return v;
}

AttributeList ReadAttributes(Reader& r)
{
    AttributeList attributes;
    const std::size_t n = r.Count("attribute count", 2);
    for (std::size_t i = 0; i < n; ++i) {
        QString name = r.Text("attribute name");
        if (attributes.Contains(name))
            r.Fail(QStringLiteral("the attribute \"%1\" appears twice").arg(name));
        attributes.Set(name, ReadValue(r));
    }
    return attributes;
}

FieldType ReadFieldType(Reader& r, const char* what)
{
    const std::uint8_t t = r.Byte(what);
    if (t > std::uint8_t(FieldType::DataSet))
        r.Fail(QStringLiteral("unknown field type %1").arg(t));
    return FieldType(t);
}

// The names of the fields of the field lists this thread read lately, one
// QString per text: two lists of the same columns that differ elsewhere (a
// computed column typed by its values: an empty read and a read of rows)
// hold the same name strings, so that a dataset reopened from either on
// the fields the other built compares its names by address
// (Field::SameDescription). Bounded: emptied when it grows past the limit.
QString SharedFieldName(QString name)
{
    constexpr qsizetype Limit = 4096;
    thread_local QSet<QString> names;
    if (const auto it = names.constFind(name); it != names.cend())
        return *it;
    if (names.size() >= Limit)
        names.clear();
    names.insert(name);
    return name;
}

// A field's attributes as the lists this thread read lately hold them:
// the same bytes give the same list, shared (compared by address as the
// names are).
AttributeList SharedFieldAttributes(Reader& r)
{
    constexpr qsizetype Limit = 1024;
    thread_local QHash<QByteArray, AttributeList> lists;
    const unsigned char* start = r.Position();
    AttributeList attributes = ReadAttributes(r);
    if (attributes.IsEmpty())
        return attributes;
    QByteArray bytes(reinterpret_cast<const char*>(start), qsizetype(r.Position() - start));
    if (const auto it = lists.constFind(bytes); it != lists.cend())
        return *it;
    if (lists.size() >= Limit)
        lists.clear();
    lists.insert(std::move(bytes), attributes);
    return attributes;
}

QList<FieldDesc> ReadFields(Reader& r, int depth)
{
    // name, type, size, precision, flags, provider flags, origin, attributes
    constexpr std::size_t minFieldBytes = 8;
    const std::size_t n = r.Count("field count", minFieldBytes);
    QList<FieldDesc> fields;
    fields.reserve(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i) {
        FieldDesc f;
        f.name = SharedFieldName(r.Text("field name"));
        f.type = ReadFieldType(r, "field type");
        f.size = r.Int32("field size");
        f.precision = r.Int32("field precision");
        const std::uint8_t flags = r.Byte("field flags");
        if (flags & ~ffKnown)
            r.Fail(QStringLiteral("unknown field flags %1").arg(flags));
        f.required = flags & ffRequired;
        f.readOnly = flags & ffReadOnly;
        f.provFlags = r.Byte("provider flags");
        f.origin = SharedFieldName(r.Text("field origin"));
        f.attributes = SharedFieldAttributes(r);
        if (flags & ffHasDetailFields) {
            if (depth >= packet::MaxDepth)
                r.Fail(QStringLiteral("nested fields deeper than %1 levels").arg(packet::MaxDepth));
            f.detailFields = std::make_shared<const QList<FieldDesc>>(ReadFields(r, depth + 1));
        }
        fields.append(std::move(f));
    }
    return fields;
}

// A packet's own field list: bytes that begin with the binary form of a
// list this thread wrote or read lately are that list (the same bytes read
// the same way); any other list is read and remembered with its bytes.
QList<FieldDesc> ReadFieldList(Reader& r)
{
    const unsigned char* start = r.Position();
    if (const packet::KnownFieldList* known = packet::FindFieldListBinary(start, r.Left())) {
        r.Seek(start + known->binary.size());
        return known->fields;
    }
    QList<FieldDesc> fields = ReadFields(r, 0);
    if (!fields.isEmpty())
        packet::RememberFieldList(fields).binary =
            QByteArray(reinterpret_cast<const char*>(start), qsizetype(r.Position() - start));
    return fields;
}

QList<PacketParam> ReadParams(Reader& r)
{
    const std::size_t n = r.Count("parameter count", 5);
    QList<PacketParam> params;
    params.reserve(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i) {
        PacketParam p;
        p.name = r.Text("parameter name");
        p.type = ReadFieldType(r, "parameter type");
        const std::uint8_t dir = r.Byte("parameter direction");
        if (dir > std::uint8_t(ParamDirection::Result))
            r.Fail(QStringLiteral("unknown parameter direction %1").arg(dir));
        p.direction = ParamDirection(dir);
        p.size = r.Int32("parameter size");
        p.value = ReadValue(r);
        params.append(std::move(p));
    }
    return params;
}

// Reads the state and values of a row into row, which is empty.
[[gnu::hot, gnu::aligned(64)]] void ReadFlatRow(Reader& r, PacketRow& row, qsizetype width, std::vector<TextColumn>& columns)
{
    row.state = r.Byte("row state");
    if (row.state & ~packet::KnownRowStateBits)
        r.Fail(QStringLiteral("unknown row state %1").arg(row.state));
    // A Null or Unassigned value is only its mark in the row; each other
    // value is read in its place in the row's kept list. A row that keeps
    // fewer than half its values gives the rest of the room back.
    const int n = int(width);
    row.BeginFill(n, n);
    for (int start = 0; start < n; start += 64) {
        std::uint64_t kept = 0, nulls = 0;
        const int end = std::min(start + 64, n);
        for (int c = start; c < end; ++c) {
            const std::uint8_t tag = r.Byte("value");
            const std::uint64_t bit = std::uint64_t(1) << (c - start);
            if (tag == tagUnassigned)
                continue;
            if (tag == tagNull) {
                nulls |= bit;
                continue;
            }
            kept |= bit;
            ReadTaggedValueInto(r, tag, packet::RowAccess::Slot(row), 0, &columns[std::size_t(c)]);
        }
        packet::RowAccess::SetBlock(row, start / 64, kept, nulls);
    }
    row.EndFill();
    row.Squeeze();
}

// Steps over a value, checking only what its length depends on.
void SkipValue(Reader& r, int depth)
{
    const std::uint8_t tag = r.Byte("value");
    switch (tag) {
    case tagUnassigned:
    case tagNull:
    case tagFalse:
    case tagTrue: return;
    case tagInteger:
    case tagInt64:
    case tagCurrency:
    case tagDateTime: r.SkipVarUInt("value"); return;
    case tagDouble: r.Take(8, "float value"); return;
    case tagString:
    case tagBytes: r.Take(r.VarUInt("value"), "value"); return;
    case tagArray: {
        if (depth >= packet::MaxDepth)
            r.Fail(QStringLiteral("arrays nested deeper than %1 levels").arg(packet::MaxDepth));
        const std::size_t n = r.Count("array length", 1);
        for (std::size_t i = 0; i < n; ++i)
            SkipValue(r, depth + 1);
        return;
    }
    default: r.Fail(QStringLiteral("unknown value tag %1").arg(tag));
    }
}

// SkipValue with the values of flat rows stepped over in place.
[[gnu::always_inline]] inline void SkipFlatValue(Reader& r)
{
    const unsigned char* const at = r.Position();
    const std::uint8_t tag = r.Byte("value");
    switch (tag) {
    case tagUnassigned:
    case tagNull:
    case tagFalse:
    case tagTrue: return;
    case tagInteger:
    case tagInt64:
    case tagCurrency:
    case tagDateTime: r.SkipVarUInt("value"); return;
    case tagDouble: r.Take(8, "float value"); return;
    case tagString:
    case tagBytes: r.Take(r.VarUInt("value"), "value"); return;
    default: r.Seek(at); SkipValue(r, 0); return;
    }
}

// The end of the row that starts at p (its state byte, then width values)
// when each value is one SkipFlatValue steps over in place, with the same
// checks, and a text or byte length is under 16 384; nullptr for anything
// else, which the caller then steps over with a Reader (and its checks and
// errors). The position stays in a register: a Reader's is written back to
// memory after every byte it reads.
[[gnu::always_inline]] inline const unsigned char* SkipFlatRowInPlace(const unsigned char* p,
                                                                      const unsigned char* const end,
                                                                      qsizetype width)
{
    if (p == end)
        return nullptr;
    ++p;
    for (qsizetype c = 0; c < width; ++c) {
        if (p == end)
            return nullptr;
        switch (*p++) {
        case tagUnassigned:
        case tagNull:
        case tagFalse:
        case tagTrue: break;
        case tagInteger:
        case tagInt64:
        case tagCurrency:
        case tagDateTime: {
            const unsigned char* const stop = end - p > 10 ? p + 10 : end;
            while (p != stop && (*p & 0x80))
                ++p;
            if (p == stop)
                return nullptr;
            ++p;
            break;
        }
        case tagDouble:
            if (end - p < 8)
                return nullptr;
            p += 8;
            break;
        case tagString:
        case tagBytes: {
            if (p == end)
                return nullptr;
            std::size_t n = *p++;
            if (n & 0x80) {
                if (p == end || (*p & 0x80))
                    return nullptr;
                n = (n & 0x7F) | (std::size_t(*p++) << 7);
            }
            if (std::size_t(end - p) < n)
                return nullptr;
            p += n;
            break;
        }
        default: return nullptr;
        }
    }
    return p;
}

// Runs work(0) ... work(parts - 1) on the calling thread and on helpers from
// the global pool. The calling thread takes parts itself until none is left,
// so a busy pool only slows the work down and never holds it up.
template <class Work>
void RunParts(int parts, const Work& work)
{
    struct Shared {
        std::atomic<int> next{0};
        int parts = 0;
        int done = 0;
        std::mutex mutex;
        std::condition_variable finished;
        const Work* work = nullptr;   // valid while done < parts
    };
    auto shared = std::make_shared<Shared>();
    shared->parts = parts;
    shared->work = &work;
    const auto take = [](Shared& s) {
        for (int part; (part = s.next.fetch_add(1)) < s.parts;) {
            (*s.work)(part);
            std::lock_guard lock(s.mutex);
            if (++s.done == s.parts)
                s.finished.notify_all();
        }
    };
    for (int i = 1; i < parts; ++i)
        QThreadPool::globalInstance()->start([shared, take] { take(*shared); });
    take(*shared);
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == shared->parts; });
}

// Parts that become ready one after another (their start found by a pass
// over the bytes) and are read on helpers from the global pool as soon as
// they are; Finish lets the calling thread take what is left and waits for
// all of them. Helpers only join in, so a busy pool never holds the work up.
// Cancel (or the destructor) stops handing out parts and waits for those
// taken.
template <class Work>
class PartQueue {
public:
    PartQueue(int parts, const Work& work, int helpers) : m_shared(std::make_shared<Shared>())
    {
        m_shared->parts = parts;
        m_shared->work = &work;
        for (int i = 0; i < std::min(helpers, parts - 1); ++i)
            QThreadPool::globalInstance()->start([shared = m_shared] { Take(*shared, false); });
    }
    PartQueue(const PartQueue&) = delete;
    PartQueue& operator=(const PartQueue&) = delete;
    ~PartQueue() { Cancel(); }

    // Parts 0 .. ready - 1 can be read.
    void Ready(int ready)
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->ready = ready;
        m_shared->changed.notify_one();
    }

    void Finish()
    {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->ready = m_shared->parts;
            m_shared->closed = true;
            m_shared->changed.notify_all();
        }
        Take(*m_shared, true);
        Wait();
    }

    void Cancel()
    {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->ready = m_shared->next;
            m_shared->closed = true;
            m_shared->changed.notify_all();
        }
        Wait();
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int parts = 0;
        int ready = 0;   // parts whose start is known
        int next = 0;    // parts handed out
        int done = 0;    // parts read
        bool closed = false;
        const Work* work = nullptr;   // valid until closed and done == next
    };

    static void Take(Shared& s, bool caller)
    {
        std::unique_lock lock(s.mutex);
        for (;;) {
            if (!caller)
                s.changed.wait(lock, [&] { return s.next < s.ready || s.closed; });
            if (s.next >= s.ready)
                return;
            const int part = s.next++;
            lock.unlock();
            (*s.work)(part);
            lock.lock();
            ++s.done;
            s.changed.notify_all();
        }
    }

    void Wait()
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->changed.wait(lock, [&] { return m_shared->done == m_shared->next; });
    }

    std::shared_ptr<Shared> m_shared;
};

// Large packets of flat rows are decoded in parts on several threads: one
// pass steps over the rows to find where each part starts, then every part
// is read by a reader of its own. Any fault found on the way leaves the
// reading to the single pass, which reports it as always.
constexpr std::size_t MinParallelRows = 4096;
constexpr std::size_t MinParallelBytes = 256 * 1024;
constexpr std::size_t RowsPerPart = 2048;

bool ReadFlatRowsInParts(Reader& r, const QByteArray& bytes, qsizetype width, std::size_t n,
                         std::vector<PacketRow>& rows)
{
    // The size first: the thread count asks the kernel (a system call per
    // packet would cost small reads more than their decoding).
    if (n < MinParallelRows || r.Left() < MinParallelBytes)
        return false;
    const int threads = std::min(QThread::idealThreadCount(), 4);
    if (threads < 2)
        return false;
    const int parts = int(std::min<std::size_t>(std::size_t(threads) * 2, (n + RowsPerPart - 1) / RowsPerPart));
    const unsigned char* const start = r.Position();
    std::vector<const unsigned char*> starts(std::size_t(parts) + 1);
    const std::size_t perPart = (n + std::size_t(parts) - 1) / std::size_t(parts);
    try {
        for (std::size_t part = 0, i = 0; i < n; ++part) {
            starts[part] = r.Position();
            const unsigned char* p = r.Position();
            const unsigned char* const end = r.End();
            for (const std::size_t last = std::min(n, i + perPart); i < last; ++i) {
                if (const unsigned char* next = SkipFlatRowInPlace(p, end, width)) {
                    p = next;
                    continue;
                }
                r.Seek(p);
                r.Byte("row state");
                for (qsizetype c = 0; c < width; ++c)
                    SkipFlatValue(r);
                p = r.Position();
            }
            r.Seek(p);
        }
    } catch (const FormatError&) {
        r.Seek(start);
        return false;
    }
    starts[std::size_t(parts)] = r.Position();
    rows.resize(n);
    std::vector<std::exception_ptr> failures{std::size_t(parts)};
    RunParts(parts, [&](int part) {
        try {
            Reader pr(bytes);
            pr.Seek(starts[std::size_t(part)]);
            std::vector<TextColumn> columns(static_cast<std::size_t>(width));
            const std::size_t first = std::size_t(part) * perPart;
            const std::size_t last = std::min(n, first + perPart);
            for (std::size_t i = first; i < last; ++i)
                ReadFlatRow(pr, rows[i], width, columns);
            if (pr.Position() != starts[std::size_t(part) + 1])
                pr.Fail(QStringLiteral("rows of inconsistent length"));
        } catch (...) {
            failures[std::size_t(part)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            rows.clear();
            r.Seek(start);
            return false;
        }
    }
    return true;
}

std::vector<PacketRow> ReadRows(Reader& r, const QList<FieldDesc>& fields, int depth,
                                const QByteArray* whole = nullptr)
{
    const qsizetype width = fields.size();
    const int details = packet::DataSetFieldCount(fields);
    // A row takes its state byte, a tag per value and three counts per detail.
    const std::size_t n = r.Count("row count", 1 + std::size_t(width) + 3 * std::size_t(details));
    std::vector<PacketRow> rows;
    if (!details && whole && ReadFlatRowsInParts(r, *whole, width, n, rows))
        return rows;
    rows.reserve(n);
    std::vector<TextColumn> columns(static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < n; ++i) {
        PacketRow& row = rows.emplace_back();
        ReadFlatRow(r, row, width, columns);
        if (!details)
            continue;
        if (depth >= packet::MaxDepth)
            r.Fail(QStringLiteral("detail packets nested deeper than %1 levels").arg(packet::MaxDepth));
        row.details.reserve(std::size_t(details));
        for (const FieldDesc& f : fields) {
            if (f.type != FieldType::DataSet)
                continue;
            DataPacket& detail = row.details.emplace_back();
            detail.fields = packet::DetailFields(f);
            detail.attributes = ReadAttributes(r);
            detail.params = ReadParams(r);
            detail.rows = ReadRows(r, detail.fields, depth + 1);
        }
    }
    return rows;
}

// Reads flat rows straight into row blocks of a layout: each value goes
// from its bytes to its column's slot (texts from UTF-8 to the block's
// UTF-16) without a Variant. A value whose tag is not the form its column
// keeps is read as a Variant and converted as the dataset converts it
// (detail::CanonicalValue), so the block is the one PackedRow::Build makes
// of the decoded values. The row is built in a scratch buffer and copied
// into a block of its exact size, carved from the builder's slabs.
class RowBuilder {
public:
    explicit RowBuilder(const detail::RowLayout& layout)
        : m_layout(layout), m_varBase(layout.VarBase()), m_buf(std::max<std::size_t>(m_varBase, 64) * 2)
    {
    }

    // Sizes the first slab for rows rows whose values take at most left
    // bytes on the wire (a text's UTF-16 form may take twice its bytes;
    // each row its header, fixed part and alignment).
    void ExpectRows(std::size_t rows, std::size_t left)
    {
        m_slab.ExpectBytes(rows * (std::size_t(m_varBase) + 32) + 2 * left);
    }

    [[gnu::hot, gnu::aligned(64)]] detail::PackedRow Read(Reader& r)
    {
        std::memset(m_buf.data(), 0, m_varBase);
        std::uint32_t end = 0;   // variable bytes used
        const int n = m_layout.Count();
        // The common values are read with the position in a register; any
        // other value (and any fault) goes to ReadValue, which reads it with
        // the Reader's checks and errors.
        const unsigned char* p = r.Position();
        const unsigned char* const stop = r.End();
        for (int c = 0; c < n; ++c) {
            const detail::ColumnLayout& col = m_layout.Column(c);
            if (const unsigned char* next = ReadInPlace(col, c, p, stop, end)) {
                p = next;
                continue;
            }
            r.Seek(p);
            ReadValue(r, col, c, end);
            p = r.Position();
        }
        r.Seek(p);
        return detail::PackedRow::FromData(m_buf.data(), m_varBase + end, m_slab);
    }

private:
    static constexpr std::uint32_t Align2(std::uint32_t v) { return (v + 1) & ~std::uint32_t(1); }

    // A varint of at most maxBytes bytes at p, and the byte after it;
    // nullptr when it is longer or runs past stop.
    template <int MaxBytes>
    [[gnu::always_inline]] static const unsigned char* InPlaceVarUInt(const unsigned char* p,
                                                                      const unsigned char* const stop,
                                                                      std::uint64_t& v)
    {
        std::uint64_t u = 0;
        for (int i = 0; i < MaxBytes; ++i) {
            if (p == stop)
                return nullptr;
            const std::uint8_t b = *p++;
            u |= std::uint64_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                v = u;
                return p;
            }
        }
        return nullptr;
    }
    template <int MaxBytes>
    [[gnu::always_inline]] static const unsigned char* InPlaceVarInt(const unsigned char* p,
                                                                     const unsigned char* const stop,
                                                                     std::int64_t& v)
    {
        std::uint64_t u = 0;
        p = InPlaceVarUInt<MaxBytes>(p, stop, u);
        v = std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
        return p;
    }

    // Reads the value at p into column c as ReadValue would when it is in
    // the form the column keeps and well formed (an integer of at most 63
    // bits, a text or byte length under 16 384, a date in range, strict
    // UTF-8) and returns the byte after it; nullptr otherwise, with nothing
    // read (the row's variable bytes past end may have been written).
    [[gnu::always_inline]] const unsigned char* ReadInPlace(const detail::ColumnLayout& col, int c,
                                                            const unsigned char* p,
                                                            const unsigned char* const stop, std::uint32_t& end)
    {
        using detail::Slot;
        if (p == stop)
            return nullptr;
        const std::uint8_t tag = *p++;
        if (tag == tagNull || tag == tagUnassigned) {
            StoreNull(col, c, end);
            return p;
        }
        switch (col.slot) {
        case Slot::Bool:
            if (tag != tagTrue && tag != tagFalse)
                return nullptr;
            m_buf[col.offset] = tag == tagTrue;
            return p;
        case Slot::I16:
        case Slot::U16:
        case Slot::I32: {
            std::int64_t v = 0;
            if (tag != tagInteger || !(p = InPlaceVarInt<5>(p, stop, v)) || v < std::numeric_limits<int>::min()
                || v > std::numeric_limits<int>::max())
                return nullptr;
            if (col.slot == Slot::I32)
                Store(col, std::int32_t(v));
            else if (col.slot == Slot::I16)
                Store(col, std::int16_t(v));
            else
                Store(col, std::uint16_t(v));
            return p;
        }
        case Slot::I64:
        case Slot::Cur: {
            std::int64_t v = 0;
            if (tag != (col.slot == Slot::I64 ? tagInt64 : tagCurrency) || !(p = InPlaceVarInt<9>(p, stop, v)))
                return nullptr;
            Store(col, v);
            return p;
        }
        case Slot::Date: {
            std::int64_t msecs = 0;
            if (tag != tagDateTime || !(p = InPlaceVarInt<9>(p, stop, msecs)) || !DateTime::InRange(msecs))
                return nullptr;
            Store(col, KeptMSecs(col.type, msecs));
            return p;
        }
        case Slot::F64: {
            if (tag != tagDouble || stop - p < 8)
                return nullptr;
            const std::uint64_t u = qFromLittleEndian<std::uint64_t>(p);
            double v;
            std::memcpy(&v, &u, 8);
            Store(col, col.scale >= 0 ? detail::RoundToScale(v, col.scale) : v);
            return p + 8;
        }
        case Slot::Text:
        case Slot::Bytes: {
            std::uint64_t len = 0;
            if (tag != (col.slot == Slot::Text ? tagString : tagBytes) || !(p = InPlaceVarUInt<2>(p, stop, len))
                || std::uint64_t(stop - p) < len)
                return nullptr;
            if (col.slot == Slot::Bytes) {
                StoreBytes(col, p, std::size_t(len), end);
                return p + len;
            }
            const std::uint32_t begin = Align2(end);
            Room(std::size_t(begin) + 2 * len);
            auto* to = reinterpret_cast<char16_t*>(m_buf.data() + m_varBase + begin);
            const char16_t* last = DecodeText(p, std::size_t(len), to);
            if (!last)
                return nullptr;
            end = begin + std::uint32_t(last - to) * 2;
            StoreEnd(col, end);
            return p + len;
        }
        case Slot::None: return nullptr;
        }
        return nullptr;
    }

    // Reads the value at r's position into column c.
    [[gnu::noinline]] void ReadValue(Reader& r, const detail::ColumnLayout& col, int c, std::uint32_t& end)
    {
        using detail::Slot;
        std::uint8_t* d = m_buf.data();
        const unsigned char* const at = r.Position();
        const std::uint8_t tag = r.Byte("value");
        if (tag == tagNull || tag == tagUnassigned) {
            StoreNull(col, c, end);
            return;
        }
        switch (col.slot) {
        case Slot::Bool:
            if (tag == tagTrue || tag == tagFalse) {
                d[col.offset] = tag == tagTrue;
                return;
            }
            break;
        case Slot::I16:
            if (tag == tagInteger) {
                Store(col, std::int16_t(r.Int32("integer value")));
                return;
            }
            break;
        case Slot::U16:
            if (tag == tagInteger) {
                Store(col, std::uint16_t(r.Int32("integer value")));
                return;
            }
            break;
        case Slot::I32:
            if (tag == tagInteger) {
                Store(col, std::int32_t(r.Int32("integer value")));
                return;
            }
            break;
        case Slot::I64:
            if (tag == tagInt64) {
                Store(col, std::int64_t(r.VarInt("64-bit integer value")));
                return;
            }
            break;
        case Slot::F64:
            if (tag == tagDouble) {
                const double v = r.Double("float value");
                Store(col, col.scale >= 0 ? detail::RoundToScale(v, col.scale) : v);
                return;
            }
            break;
        case Slot::Cur:
            if (tag == tagCurrency) {
                Store(col, std::int64_t(r.VarInt("currency value")));
                return;
            }
            break;
        case Slot::Date:
            if (tag == tagDateTime) {
                const std::int64_t msecs = r.VarInt("date value");
                if (!DateTime::InRange(msecs))
                    r.Fail(QStringLiteral("the date value %1 ms lies outside the years 1 to 9999").arg(msecs));
                Store(col, KeptMSecs(col.type, msecs));
                return;
            }
            break;
        case Slot::Text:
            if (tag == tagString) {
                const std::uint64_t len = r.VarUInt("text value");
                const unsigned char* s = r.Take(len, "text value");
                const std::uint32_t begin = Align2(end);
                Room(std::size_t(begin) + 2 * len);
                auto* to = reinterpret_cast<char16_t*>(m_buf.data() + m_varBase + begin);
                const char16_t* stop = DecodeText(s, std::size_t(len), to);
                if (!stop) {
                    r.Seek(s);
                    r.FailUtf8("text value");
                }
                end = begin + std::uint32_t(stop - to) * 2;
                StoreEnd(col, end);
                return;
            }
            break;
        case Slot::Bytes:
            if (tag == tagBytes) {
                const std::uint64_t len = r.VarUInt("binary value");
                StoreBytes(col, r.Take(len, "binary value"), std::size_t(len), end);
                return;
            }
            break;
        case Slot::None: break;
        }
        r.Seek(at);
        Other(r, c, end);
    }

    template <class T>
    void Store(const detail::ColumnLayout& col, T v)
    {
        std::memcpy(m_buf.data() + col.offset, &v, sizeof v);
    }

    void StoreEnd(const detail::ColumnLayout& col, std::uint32_t end)
    {
        std::memcpy(m_buf.data() + m_layout.FixedEnd() + 4 * col.offset, &end, sizeof end);
    }

    // Column c null: its bit set; a text or bytes column ends where the one
    // before it ended (no bytes of its own).
    [[gnu::always_inline]] void StoreNull(const detail::ColumnLayout& col, int c, std::uint32_t end)
    {
        m_buf[std::size_t(c >> 3)] |= std::uint8_t(1u << (c & 7));
        if (col.slot == detail::Slot::Text || col.slot == detail::Slot::Bytes)
            StoreEnd(col, end);
    }

    // len bytes from from as column col's value, placed at end (raised to
    // an even offset) in the variable part; end moves past them.
    [[gnu::always_inline]] void StoreBytes(const detail::ColumnLayout& col, const void* from, std::size_t len,
                                           std::uint32_t& end)
    {
        const std::uint32_t begin = Align2(end);
        Room(std::size_t(begin) + len);
        if (len)
            std::memcpy(m_buf.data() + m_varBase + begin, from, len);
        end = begin + std::uint32_t(len);
        StoreEnd(col, end);
    }

    // What a column keeps of a time stamp: a date column its day (midnight),
    // a time column its time of day, any other the stamp itself.
    static std::int64_t KeptMSecs(FieldType type, std::int64_t msecs)
    {
        if (type != FieldType::Date && type != FieldType::Time)
            return msecs;
        std::int64_t time = msecs % DateTime::MSecsPerDay;
        if (time < 0)
            time += DateTime::MSecsPerDay;
        return type == FieldType::Date ? msecs - time : time;
    }

    // Room for bytes variable bytes in all.
    void Room(std::size_t bytes)
    {
        if (bytes > std::numeric_limits<std::uint32_t>::max() - m_varBase)
            throw FormatError(QStringLiteral("a row too large for the dataset"));
        const std::size_t need = m_varBase + bytes;
        if (need > m_buf.size())
            m_buf.resize(std::max(need, m_buf.size() * 2));
    }

    // The UTF-16 form of strict UTF-8 into to (room for a unit per byte);
    // nullptr when it is not strict UTF-8. ASCII goes eight bytes at a time.
    [[gnu::hot]] static char16_t* DecodeText(const unsigned char* s, std::size_t n, char16_t* to)
    {
        std::size_t i = 0;
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            for (int k = 0; k < 8; ++k)
                to[i + std::size_t(k)] = s[i + std::size_t(k)];
            i += 8;
        }
        // An ASCII tail (most short codes) without the call.
        while (i < n && s[i] < 0x80) {
            to[i] = s[i];
            ++i;
        }
        return i == n ? to + n : packet::DecodeUtf8Tail(s, i, n, to + i);
    }

    // A value in another form than its column keeps: read as a Variant and
    // converted to the column's form (ConversionError when it does not
    // convert), then stored as PackedRow::Build stores it.
    void Other(Reader& r, int c, std::uint32_t& end)
    {
        using detail::Slot;
        const detail::ColumnLayout& col = m_layout.Column(c);
        Variant raw;
        ReadValueInto(r, raw, 0, nullptr);
        const Variant v = detail::CanonicalValue(col.type, raw);
        if (v.IsEmpty()) {
            StoreNull(col, c, end);
            return;
        }
        switch (col.slot) {
        case Slot::Bool: m_buf[col.offset] = v.ToBool() ? 1 : 0; return;
        case Slot::I16: Store(col, std::int16_t(v.ToInt())); return;
        case Slot::U16: Store(col, std::uint16_t(v.ToInt())); return;
        case Slot::I32: Store(col, std::int32_t(v.ToInt())); return;
        case Slot::I64: Store(col, std::int64_t(v.ToInt64())); return;
        case Slot::F64: Store(col, col.scale >= 0 ? detail::RoundToScale(v.ToDouble(), col.scale) : v.ToDouble()); return;
        case Slot::Cur: Store(col, v.ToCurrency().Units()); return;
        case Slot::Date: Store(col, v.ToDateTime().MSecs()); return;
        case Slot::Text: {
            const QString& text = v.StringRef();
            StoreBytes(col, text.utf16(), std::size_t(text.size()) * 2, end);
            return;
        }
        case Slot::Bytes: {
            const QByteArray b = v.ToBytes();
            StoreBytes(col, b.constData(), std::size_t(b.size()), end);
            return;
        }
        case Slot::None: return;
        }
    }

    const detail::RowLayout& m_layout;
    const std::uint32_t m_varBase;
    std::vector<std::uint8_t> m_buf;
    detail::RowSlab m_slab;
};

} // namespace

bool packet::DecodeFlatBinaryPacket(const QByteArray& bytes, FlatRowSink& sink)
{
    if (!LooksLikeBinaryPacket(bytes))
        return false;
    try {
        Reader r(bytes);
        r.Take(sizeof Magic, "signature");
        if (r.Byte("version") != FormatVersion)
            return false;
        DataPacket header;
        header.attributes = ReadAttributes(r);
        header.fields = ReadFieldList(r);
        packet::ValidateFieldList(header.fields);
        header.params = ReadParams(r);
        if (packet::DataSetFieldCount(header.fields) != 0)
            return false;
        const qsizetype width = header.fields.size();
        const std::size_t n = r.Count("row count", 1 + std::size_t(width));
        // The size first: the thread count asks the kernel.
        const bool large = n >= MinParallelRows && r.Left() >= MinParallelBytes;
        const int threads = large ? std::min(QThread::idealThreadCount(), 4) : 1;
        const bool parallel = threads >= 2;
        if (!parallel) {
            // One pass: the rows are built as they are read.
            const detail::RowLayout* layout = sink.Begin(header, n);
            if (!layout)
                return false;
            RowBuilder builder(*layout);
            builder.ExpectRows(n, r.Left());
            for (std::size_t i = 0; i < n; ++i) {
                if (r.Byte("row state") != rsUnmodified)
                    return false;
                sink.Row(i, builder.Read(r));
            }
            return r.AtEnd();
        }
        // One pass over the rows checks their states and lengths and finds
        // where each part starts; a part is read as soon as its start is
        // known, on a helper while the pass goes on.
        const int parts = int(std::min<std::size_t>(std::size_t(threads) * 2, (n + RowsPerPart - 1) / RowsPerPart));
        const std::size_t perPart = (n + std::size_t(parts) - 1) / std::size_t(parts);
        const detail::RowLayout* layout = sink.Begin(header, n);
        if (!layout)
            return false;
        std::vector<const unsigned char*> starts(std::size_t(parts) + 1, nullptr);
        std::vector<const unsigned char*> ends(std::size_t(parts), nullptr);
        std::vector<std::exception_ptr> failures{std::size_t(parts)};
        const auto readPart = [&](int part) {
            try {
                Reader pr(bytes);
                pr.Seek(starts[std::size_t(part)]);
                RowBuilder builder(*layout);
                const std::size_t first = std::size_t(part) * perPart;
                const std::size_t last = std::min(n, first + perPart);
                for (std::size_t i = first; i < last; ++i) {
                    pr.Byte("row state");
                    sink.Row(i, builder.Read(pr));
                }
                ends[std::size_t(part)] = pr.Position();
            } catch (...) {
                failures[std::size_t(part)] = std::current_exception();
            }
        };
        PartQueue<decltype(readPart)> queue(parts, readPart, threads - 1);
        try {
            for (std::size_t part = 0, i = 0; i < n; ++part) {
                starts[part] = r.Position();
                queue.Ready(int(part) + 1);
                const unsigned char* p = r.Position();
                const unsigned char* const end = r.End();
                for (const std::size_t last = std::min(n, i + perPart); i < last; ++i) {
                    if (p != end && *p != rsUnmodified) {
                        queue.Cancel();
                        return false;
                    }
                    if (const unsigned char* next = SkipFlatRowInPlace(p, end, width)) {
                        p = next;
                        continue;
                    }
                    r.Seek(p);
                    if (r.Byte("row state") != rsUnmodified) {
                        queue.Cancel();
                        return false;
                    }
                    for (qsizetype c = 0; c < width; ++c)
                        SkipFlatValue(r);
                    p = r.Position();
                }
                r.Seek(p);
            }
        } catch (...) {
            queue.Cancel();
            throw;
        }
        queue.Finish();
        if (!r.AtEnd())
            return false;
        starts[std::size_t(parts)] = r.Position();
        for (int part = 0; part < parts; ++part) {
            if (failures[std::size_t(part)] || ends[std::size_t(part)] != starts[std::size_t(part) + 1])
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QByteArray EncodeBinaryPacket(const DataPacket& packet)
{
    ValidatePacketShape(packet);
    // Large packets are sized again after their first rows (WriteRows).
    const std::size_t guessRows = std::min<std::size_t>(packet.rows.size(), 256);
    Writer w(guessRows * std::size_t(packet.fields.size() * 6 + 2) + 1024);
    w.Bytes(Magic, sizeof Magic);
    w.Byte(FormatVersion);
    WriteAttributes(w, packet.attributes);
    WriteFieldList(w, packet.fields);
    WriteParams(w, packet.params);
    WriteRows(w, packet.fields, packet.rows);
    return w.Finish();
}

// The rows are written behind room for the packet's head (signature,
// attributes, fields, parameters and row count), so that Finish puts the
// head in front of them instead of copying the rows behind it. The writer
// itself writes the common values straight into the buffer (inline in the
// header) and keeps the buffer's position (Sync) for the rest.
namespace {

// The last large packet this thread's row writers finished, kept (shared
// with whoever holds the packet) so that the next large packet is written
// into the same memory once its holder has let go of it: the memory of a
// packet freed at the end of a read is otherwise given back to the system
// and faulted in afresh page by page at the next. At most one packet a
// thread, and none over KeptRowsMost bytes; a packet still held elsewhere
// is never written into (the next writer takes fresh memory).
thread_local QByteArray t_keptRows;
constexpr std::size_t KeptRowsLeast = 64 * 1024;
constexpr std::size_t KeptRowsMost = 8 * 1024 * 1024;

} // namespace

struct BinaryRowsWriter::Impl {
    // fresh: right after a packet was finished, a small buffer (the writer
    // is usually let go then).
    explicit Impl(QList<FieldDesc> f, bool fresh = false)
        : fields(std::move(f)), rows(TakeKept(fresh ? 0 : RowRoom(fields)))
    {
        Writer measure(256);
        WriteFieldList(measure, fields);
        headRoom = sizeof Magic + 1 + measure.Used() + 10 + HeadSlack;
        rows.Need(headRoom);
        rows.Advance(headRoom);
    }

    // Room for the attributes and the parameters in the head.
    static constexpr std::size_t HeadSlack = 512;

    // The rows' room: what the last packet of the same list took (a little
    // more), at least 4 KiB.
    static std::size_t RowRoom(const QList<FieldDesc>& fields)
    {
        constexpr std::size_t least = 4096;
        const packet::KnownFieldList* known = packet::FindFieldList(fields);
        if (!known || known->lastRowBytes <= least)
            return least;
        return known->lastRowBytes + known->lastRowBytes / 16 + 1024;
    }

    // A buffer of room bytes, in the kept packet's memory when the room is
    // large and nothing else holds that packet any more.
    static Writer TakeKept(std::size_t room)
    {
        constexpr std::size_t least = 4096;
        room = std::max(room, least);
        if (room < KeptRowsLeast)
            return Writer(room);
        // Still held by its reader: left to it (and let go of here).
        QByteArray kept = std::exchange(t_keptRows, QByteArray());
        return Writer(kept.isDetached() ? std::move(kept) : QByteArray(), room);
    }

    QList<FieldDesc> fields;
    Writer rows;
    std::size_t headRoom = 0;
};

BinaryRowsWriter::BinaryRowsWriter(const QList<FieldDesc>& fields)
{
    static_assert(TagNull == tagNull && TagFalse == tagFalse && TagTrue == tagTrue && TagInteger == tagInteger &&
                  TagDouble == tagDouble && TagString == tagString);
    static_assert(KnownStates == packet::KnownRowStateBits);
    if (packet::DataSetFieldCount(fields) != 0)
        throw FormatError(QStringLiteral("Rows with nested detail packets cannot be written one at a time"));
    m_impl = std::make_unique<Impl>(fields);
    m_fieldCount = int(fields.size());
    m_p = m_impl->rows.Cursor();
    m_end = m_impl->rows.End();
    if (std::shared_ptr<packet::RowStream> stream = packet::ClaimRowStream(); stream && stream->Start(fields)) {
        m_stream = std::move(stream);
        m_partStart = m_impl->rows.Used();
        m_partEnd = packet::RowsPerStreamPart;
    }
}

void BinaryRowsWriter::HandPart()
{
    Writer& w = m_impl->rows;
    w.Advance(std::size_t(m_p - w.Cursor()));
    const std::size_t used = w.Used();
    const std::size_t rows = m_count - (m_partEnd - packet::RowsPerStreamPart);
    QByteArray part(w.Start() + m_partStart, qsizetype(used - m_partStart));
    m_partStart = used;
    m_partEnd = m_count + packet::RowsPerStreamPart;
    m_stream->Part(std::move(part), rows);
    m_p = w.Cursor();
    m_end = w.End();
}

BinaryRowsWriter::~BinaryRowsWriter() = default;

void BinaryRowsWriter::Grow(std::size_t n)
{
    Writer& w = m_impl->rows;
    w.Advance(std::size_t(m_p - w.Cursor()));
    w.Need(n);
    m_p = w.Cursor();
    m_end = w.End();
}

void BinaryRowsWriter::FailState(std::uint8_t state) const
{
    throw FormatError(
        QStringLiteral("Row %1 of the data packet has the unknown row state %2").arg(m_count + 1).arg(state));
}

void BinaryRowsWriter::FailWidth() const
{
    throw FormatError(QStringLiteral("Row %1 of the data packet has %2 values for %3 fields")
                          .arg(m_count + 1)
                          .arg(m_values)
                          .arg(m_fieldCount));
}

void BinaryRowsWriter::Value(const Variant& value)
{
    Writer& w = m_impl->rows;
    w.Advance(std::size_t(m_p - w.Cursor()));
    WriteValue(w, value);
    m_p = w.Cursor();
    m_end = w.End();
    ++m_values;
}

namespace {

// True when the bytes are UTF-8 that decoding to UTF-16 and encoding again
// gives back unchanged: well-formed sequences (no overlong forms, no
// surrogates, nothing above U+10FFFF) of characters other than the byte
// order mark and the noncharacters, which take the QString path.
bool RoundTripsAsUtf8(const unsigned char* p, std::size_t size)
{
    const unsigned char* const end = p + size;
    while (p < end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        std::uint32_t cp;
        int n;
        if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            n = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            n = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            n = 3;
        } else {
            return false;
        }
        if (end - p <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char c = p[k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;   // overlong or out of range
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE)
            return false;   // surrogate, byte order mark, noncharacter
        p += n + 1;
    }
    return true;
}

} // namespace

void BinaryRowsWriter::Utf8TextSlow(const char* utf8, std::size_t size)
{
    if (!RoundTripsAsUtf8(reinterpret_cast<const unsigned char*>(utf8), size)) {
        Value(Variant(QString::fromUtf8(utf8, qsizetype(size))));
        return;
    }
    // Such a text is its own UTF-8 form.
    Writer& w = m_impl->rows;
    w.Advance(std::size_t(m_p - w.Cursor()));
    w.TaggedVarUInt(tagString, size);
    w.Bytes(utf8, size);
    m_p = w.Cursor();
    m_end = w.End();
    ++m_values;
}

QByteArray BinaryRowsWriter::Finish(const AttributeList& attributes, const QList<PacketParam>& params)
{
    // A stream that was handed no part gets nothing (the packet is read
    // from its bytes); else the rows after the last part go as the last.
    std::shared_ptr<packet::RowStream> stream = std::exchange(m_stream, nullptr);
    const std::size_t partEnd = std::exchange(m_partEnd, std::size_t(-1));
    if (partEnd == packet::RowsPerStreamPart)
        stream.reset();
    packet::ValidateFieldList(m_impl->fields);
    packet::ValidateParams(params);
    if (stream && m_count > partEnd - packet::RowsPerStreamPart) {
        Writer& w = m_impl->rows;
        w.Advance(std::size_t(m_p - w.Cursor()));
        m_p = w.Cursor();
        stream->Part(QByteArray(w.Start() + m_partStart, qsizetype(w.Used() - m_partStart)),
                     m_count - (partEnd - packet::RowsPerStreamPart));
    }
    Writer head(m_impl->headRoom);
    head.Bytes(Magic, sizeof Magic);
    head.Byte(FormatVersion);
    WriteAttributes(head, attributes);
    WriteFieldList(head, m_impl->fields);
    WriteParams(head, params);
    head.VarUInt(m_count);
    const QByteArray headBytes = head.Finish();
    const std::size_t headRoom = m_impl->headRoom;
    m_impl->rows.Advance(std::size_t(m_p - m_impl->rows.Cursor()));
    // The field list was remembered when the head was written above.
    if (packet::KnownFieldList* known = packet::FindFieldList(m_impl->fields))
        known->lastRowBytes = m_impl->rows.Used();
    QByteArray bytes = m_impl->rows.Finish();
    const std::size_t headSize = std::size_t(headBytes.size());
    if (headSize <= headRoom) {
        // The head goes right before the rows and the room in front of it
        // is dropped (which moves no bytes).
        std::memcpy(bytes.data() + (headRoom - headSize), headBytes.constData(), headSize);
        bytes.remove(0, qsizetype(headRoom - headSize));
    } else {
        QByteArray whole;
        whole.reserve(qsizetype(headSize) + bytes.size() - qsizetype(headRoom));
        whole.append(headBytes);
        whole.append(QByteArrayView(bytes).sliced(qsizetype(headRoom)));
        bytes = std::move(whole);
    }
    if (std::size_t(bytes.capacity()) >= KeptRowsLeast && std::size_t(bytes.capacity()) <= KeptRowsMost)
        t_keptRows = bytes;
    m_impl = std::make_unique<Impl>(std::move(m_impl->fields), true);
    m_p = m_impl->rows.Cursor();
    m_end = m_impl->rows.End();
    m_values = 0;
    m_count = 0;
    if (stream)
        stream->Finished(bytes);
    return bytes;
}

bool LooksLikeBinaryPacket(const QByteArray& bytes)
{
    return bytes.size() >= qsizetype(sizeof Magic) && std::memcmp(bytes.constData(), Magic, sizeof Magic) == 0;
}

DataPacket DecodeBinaryPacket(const QByteArray& bytes)
{
    if (!LooksLikeBinaryPacket(bytes))
        throw FormatError(QStringLiteral("Invalid binary data packet: the data does not start with the "
                                         "packet signature"));
    Reader r(bytes);
    r.Take(sizeof Magic, "signature");
    const std::uint8_t version = r.Byte("version");
    if (version != FormatVersion)
        r.Fail(QStringLiteral("version %1 is not supported (this program reads version %2)")
                   .arg(version)
                   .arg(FormatVersion));
    DataPacket packet;
    packet.attributes = ReadAttributes(r);
    packet.fields = ReadFieldList(r);
    packet::ValidateFieldList(packet.fields);
    packet.params = ReadParams(r);
    packet.rows = ReadRows(r, packet.fields, 0, &bytes);
    if (!r.AtEnd())
        r.Fail(QStringLiteral("%1 bytes follow the end of the packet").arg(r.Left()));
    return packet;
}

// ---------------------------------------------------------------- streamed rows

namespace {
thread_local std::shared_ptr<packet::RowStream> t_rowStream;
} // namespace

packet::RowStreamScope::RowStreamScope(std::shared_ptr<RowStream> stream)
    : m_outer(std::exchange(t_rowStream, std::move(stream)))
{
}

packet::RowStreamScope::~RowStreamScope()
{
    t_rowStream = std::move(m_outer);
}

std::shared_ptr<packet::RowStream> packet::ClaimRowStream()
{
    return std::exchange(t_rowStream, nullptr);
}

namespace {

// What the decode thread knows of a stream it decodes.
struct DecodeTurn {
    // On the decode thread: one part decoded. True when the stream was put
    // back on the queue for its next part; false when the thread has let go
    // of it (queued is false, and nothing of it is touched after).
    virtual bool DecodeNext() noexcept = 0;
    // On the decode thread's queue or being decoded there; written with the
    // stream's mutex and the thread's both held.
    bool queued = false;

protected:
    ~DecodeTurn() = default;
};

} // namespace

struct packet::StreamedRows::Impl final : DecodeTurn {
    explicit Impl(StreamedRowSink& s) : sink(&s) {}

    struct Part {
        QByteArray rows;
        std::size_t count = 0;
    };

    // A part's rows built with builder into rows; false when they are not
    // flat unmodified rows of the layout or do not decode.
    [[gnu::hot, gnu::aligned(64)]] bool Decode(std::optional<RowBuilder>& builder, const Part& part, std::vector<detail::PackedRow>& rows) noexcept
    {
        try {
            if (!builder) {
                builder.emplace(*layout);
                builder->ExpectRows(part.count, std::size_t(part.rows.size()));
            }
            rows.clear();
            rows.reserve(part.count);
            Reader r(part.rows);
            for (std::size_t i = 0; i < part.count; ++i) {
                if (r.Byte("row state") != rsUnmodified)
                    return false;
                rows.push_back(builder->Read(r));
            }
            return r.AtEnd();
        } catch (...) {
            return false;
        }
    }

    // The oldest part decoded into the sink; the stream goes back to the
    // end of the queue while more wait, so that the reads of other threads
    // take turns.
    bool DecodeNext() noexcept override;

    // Takes this stream off the decode thread: waits for the part it is
    // decoding, if any. The parts not yet taken stay (Wait and Cancel take
    // them before).
    void Join() noexcept;

    StreamedRowSink* sink;
    QList<FieldDesc> fields;
    const detail::RowLayout* layout = nullptr;
    std::mutex mutex;
    std::condition_variable idle; // queued fell to false
    std::deque<Part> parts;
    std::optional<RowBuilder> builder; // the decode thread's, one per stream
    std::vector<detail::PackedRow> rows;
    bool started = false;
    bool stop = false;
    bool cancelled = false;
    bool failed = false;
    std::size_t handed = 0;    // rows handed in parts
    std::size_t decoded = 0;   // rows the sink got
    std::size_t partBytes = 0;
    QByteArray packet;         // the packet finished; null before
};

namespace {

// The one thread that decodes the parts of every StreamedRows of the
// process, started at the first part and kept for the next reads (a thread
// made per read costs its making and, on a busy machine, competes with the
// reading thread more than a thread already running). It sleeps on a
// condition while no stream has a part; a stream is queued once however
// many parts it has waiting, and each turn decodes one part.
class StreamDecoder {
public:
    static constexpr int DecodeNice = 10;

    static StreamDecoder& Instance()
    {
        static StreamDecoder decoder;
        return decoder;
    }
    ~StreamDecoder()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    // With the stream's mutex held and d not queued: queues d. False when
    // there is no thread to be had (the caller reads the packet from its
    // bytes).
    bool Queue(DecodeTurn& d) noexcept
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return false;
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread([this] { Run(); });
                } catch (const std::system_error&) {
                    return false;
                }
            }
            try {
                m_ready.push_back(&d);
            } catch (const std::bad_alloc&) {
                return false;
            }
            d.queued = true;
        }
        m_wake.notify_one();
        return true;
    }

    // With the stream's mutex held, from DecodeNext: d back to the end of
    // the queue when more is true (true), or let go (false). A part left
    // for want of room is decoded by Wait on the caller.
    bool Requeue(DecodeTurn& d, bool more) noexcept
    {
        std::lock_guard lock(m_mutex);
        m_current = nullptr;
        if (more) {
            try {
                m_ready.push_back(&d);
                return true;
            } catch (const std::bad_alloc&) {
            }
        }
        d.queued = false;
        return false;
    }

    // With the stream's mutex held: d taken off the queue when the thread
    // is not decoding it now; then d.queued is false. Otherwise the caller
    // waits for DecodeNext to let it go.
    void Unqueue(DecodeTurn& d) noexcept
    {
        std::lock_guard lock(m_mutex);
        if (m_current == &d)
            return;
        for (auto it = m_ready.begin(); it != m_ready.end(); ++it) {
            if (*it == &d) {
                m_ready.erase(it);
                break;
            }
        }
        d.queued = false;
    }

private:
    void Run()
    {
        // Below the reading threads (nice 10): on a busy machine the reader
        // keeps the process's share and Wait decodes on it what this thread
        // did not take; while the reader waits for the part in hand, this
        // thread is the one of the two that runs. A refusal leaves the
        // thread as it is.
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), DecodeNice);
        for (;;) {
            DecodeTurn* d = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_quit || !m_ready.empty(); });
                if (m_ready.empty())
                    return;
                d = m_ready.front();
                m_ready.pop_front();
                m_current = d;
            }
            d->DecodeNext();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<DecodeTurn*> m_ready;
    DecodeTurn* m_current = nullptr; // the stream being decoded now
    std::thread m_thread;
    bool m_quit = false;
};

} // namespace

bool packet::StreamedRows::Impl::DecodeNext() noexcept
{
    Part part;
    bool ok = false;
    {
        std::lock_guard lock(mutex);
        if (parts.empty() || cancelled || stop) {
            StreamDecoder::Instance().Requeue(*this, false);
            idle.notify_all();
            return false;
        }
        part = std::move(parts.front());
        parts.pop_front();
        ok = !failed;
    }
    ok = ok && Decode(builder, part, rows);
    if (ok) {
        try {
            sink->Rows(rows);
        } catch (...) {
            ok = false;
        }
    }
    rows.clear();
    std::lock_guard lock(mutex);
    if (ok)
        decoded += part.count;
    else
        failed = true;
    if (StreamDecoder::Instance().Requeue(*this, !parts.empty() && !cancelled && !stop && !failed))
        return true;
    // Notified with the mutex held: the waiter cannot go on (and free this)
    // before the lock is let go, and nothing here is touched after.
    idle.notify_all();
    return false;
}

void packet::StreamedRows::Impl::Join() noexcept
{
    std::unique_lock lock(mutex);
    stop = true;
    if (queued)
        StreamDecoder::Instance().Unqueue(*this);
    idle.wait(lock, [&] { return !queued; });
}

packet::StreamedRows::StreamedRows(StreamedRowSink& sink) : m_impl(std::make_unique<Impl>(sink)) {}

packet::StreamedRows::~StreamedRows()
{
    Cancel();
}

bool packet::StreamedRows::Start(const QList<FieldDesc>& fields)
{
    Impl& d = *m_impl;
    std::lock_guard lock(d.mutex);
    if (d.started || d.stop)
        return false;
    d.started = true;
    d.fields = fields;
    return true;
}

void packet::StreamedRows::Part(QByteArray rows, std::size_t count)
{
    Impl& d = *m_impl;
    {
        std::lock_guard lock(d.mutex);
        if (d.stop || d.failed)
            return;
        if (!d.layout) {
            // The sink is asked at the first part: a read of fewer rows
            // costs it nothing.
            try {
                d.layout = d.sink->Begin(d.fields);
            } catch (...) {
                d.layout = nullptr;
            }
            if (!d.layout) {
                d.failed = true;
                return;
            }
        }
        d.handed += count;
        d.partBytes += std::size_t(rows.size());
        d.parts.push_back({std::move(rows), count});
        if (!d.queued && !StreamDecoder::Instance().Queue(d)) {
            // No thread to be had: the packet is read from its bytes.
            d.failed = true;
            d.parts.clear();
        }
    }
}

void packet::StreamedRows::Finished(const QByteArray& packet)
{
    Impl& d = *m_impl;
    std::lock_guard lock(d.mutex);
    if (!d.stop)
        d.packet = packet;
}

bool packet::StreamedRows::Wait(const QByteArray& packet, DataPacket& header)
{
    Impl& d = *m_impl;
    // The parts the decode thread has not taken yet are decoded here meanwhile (a
    // decode thread kept off its core by a busy machine is not waited for part by
    // part); they follow its parts in order.
    std::deque<Impl::Part> rest;
    {
        std::lock_guard lock(d.mutex);
        d.stop = true;
        if (!d.cancelled && !d.failed)
            rest.swap(d.parts);
    }
    std::vector<std::vector<detail::PackedRow>> restRows(rest.size());
    bool restOk = true;
    {
        std::optional<RowBuilder> builder;
        for (std::size_t i = 0; restOk && i < rest.size(); ++i)
            restOk = d.Decode(builder, rest[i], restRows[i]);
    }
    d.Join();
    // The decode thread has let go: what it wrote is seen from here on.
    if (!restOk)
        d.failed = true;
    if (d.failed || d.cancelled)
        return false;
    try {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            d.sink->Rows(restRows[i]);
            d.decoded += rest[i].count;
        }
    } catch (...) {
        d.failed = true;
        return false;
    }
    if (d.packet.isNull() || d.decoded != d.handed)
        return false;
    // The same bytes: the kept copy holds them, so they cannot have been
    // freed and their memory taken by another packet.
    if (packet.constData() != d.packet.constData() || packet.size() != d.packet.size())
        return false;
    try {
        Reader r(packet);
        r.Take(sizeof Magic, "signature");
        if (r.Byte("version") != FormatVersion)
            return false;
        header = DataPacket();
        header.attributes = ReadAttributes(r);
        header.fields = ReadFieldList(r);
        packet::ValidateFieldList(header.fields);
        header.params = ReadParams(r);
        const std::size_t n = r.Count("row count", 1 + std::size_t(header.fields.size()));
        return n == d.decoded && r.Left() == d.partBytes;
    } catch (const std::exception&) {
        return false;
    }
}

void packet::StreamedRows::Cancel() noexcept
{
    Impl& d = *m_impl;
    {
        std::lock_guard lock(d.mutex);
        d.cancelled = true;
        d.parts.clear();
    }
    d.Join();
    std::lock_guard lock(d.mutex);
    d.packet = QByteArray();
}

} // namespace platform
