#pragma once
// A data packet: a self-describing record set (field metadata, rows with
// their row states, parameters and attributes). It is what crosses the wire
// between client and server and what datasets save to and load from files.
//
// Two encodings round-trip a packet without loss:
//   - binary: our own compact, versioned format (the default on the wire and
//     in files);
//   - XML: the DATAPACKET Version="2.0" layout (METADATA/FIELDS/FIELD,
//     PARAMS, ROWDATA/ROW with RowState), used where packets are kept as text.
// Decoders check every length and count before using it and throw
// FormatError naming what is wrong; they never allocate from an unchecked size.
//
// Packets compare exactly: the same variant type and value everywhere
// (doubles by their bits), attributes in any order. The binary encoding keeps
// every variant type; XML gives back each value as the variant type its field
// type holds (String for texts and memos, Integer for SmallInt, Integer, Word
// and AutoInc, Int64 for LargeInt, Double for Float, Currency and FMTBcd,
// Currency for BCD, DateTime for dates and times, Bytes for binary fields).

#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

struct DataPacket;

// Named values attached to a packet or a field (for example TABLE_NAME,
// DATASET_DELTA, SERVER_CALC, FIELDPROPS). Names keep their spelling;
// lookups ignore case.
class AttributeList {
public:
    const Variant& Value(const QString& name) const;   // Unassigned when missing
    bool Contains(const QString& name) const;
    void Set(const QString& name, const Variant& value);
    void Remove(const QString& name);
    const QList<std::pair<QString, Variant>>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.isEmpty(); }
    friend bool operator==(const AttributeList& a, const AttributeList& b);

private:
    QList<std::pair<QString, Variant>> m_items;
};

struct FieldDesc {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;        // characters of a text, bytes of Bytes/VarBytes, scale of BCD/FMTBcd
    int precision = 0;   // digits of BCD/FMTBcd
    bool required = false;
    bool readOnly = false;
    std::uint8_t provFlags = 0;   // ProviderFlag bits
    QString origin;               // "TABLE.FIELD" the value comes from
    AttributeList attributes;     // SERVER_CALC, FIELDPROPS, display attributes ...
    std::shared_ptr<const QList<FieldDesc>> detailFields;   // fields of a DataSet field

    friend bool operator==(const FieldDesc& a, const FieldDesc& b);
};

// Row states as the change log and deltas record them.
enum RowState : std::uint8_t {
    rsUnmodified = 0,
    rsOriginal = 1,        // the original values of a modified row (precedes its rsModified row)
    rsDeleted = 2,
    rsInserted = 4,
    rsModified = 8,        // new values; unchanged fields are Unassigned
    rsDetailUpdates = 64,  // unchanged row whose nested details changed
};

namespace packet {
struct RowAccess;
}

// A row of a packet: its state, one value per field in field order (DataSet
// fields hold Unassigned; a modified row holds Unassigned for every field it
// leaves unchanged) and its nested detail packets. The values are read and
// written only through the members below, so that how a row keeps them is the
// row's own affair.
class PacketRow {
public:
    std::uint8_t state = rsUnmodified;
    // Nested detail packets, one per DataSet field in field order (empty when the
    // metadata has no DataSet field).
    std::vector<DataPacket> details;

    PacketRow() = default;
    // Both defined after DataPacket: a constructor destroys `details` when
    // it throws, and a vector of an incomplete type cannot be destroyed here.
    PacketRow(std::uint8_t rowState, QList<Variant> rowValues = {});
    PacketRow(std::uint8_t rowState, QList<Variant> rowValues, std::vector<DataPacket> rowDetails);

    // The number of values (the packet's field count in a well-formed row).
    int Size() const { return int(m_values.size()); }
    bool IsEmpty() const { return m_values.isEmpty(); }
    // The value of field i; Unassigned past the end.
    const Variant& Value(int i) const
    {
        return std::size_t(i) < std::size_t(m_values.size()) ? m_values[i] : Unassigned();
    }
    bool IsUnassigned(int i) const { return Value(i).IsUnassigned(); }
    bool IsNull(int i) const { return Value(i).IsNull(); }

    // Sets the value of field i, which is below Size().
    void Set(int i, Variant value) { m_values[i] = std::move(value); }
    // Builds a row a value at a time.
    void Reserve(int n) { m_values.reserve(n); }
    void Append(Variant value) { m_values.append(std::move(value)); }
    // Cuts the row to n values or fills it to n with Unassigned.
    void Resize(int n) { m_values.resize(n); }
    // Replaces every value.
    void SetValues(QList<Variant> values) { m_values = std::move(values); }
    // A copy of the values (Unassigned where unset), for the callers that keep
    // a row's values as a list of their own.
    QList<Variant> Values() const { return m_values; }
    QList<Variant> Values(int from, int count) const { return m_values.mid(from, count); }
    // Drops every value and the memory they hold (a row that has been used).
    void Clear() { m_values = QList<Variant>(); }
    // Asks for the memory of the values ahead of a read of them.
    void Prefetch() const
    {
        const auto* at = reinterpret_cast<const char*>(m_values.constData());
        const auto* const end = at + m_values.size() * qsizetype(sizeof(Variant));
        for (; at < end; at += 64)
            __builtin_prefetch(at);
    }

    // The values in field order, for range-for.
    class ValueRange {
    public:
        using const_iterator = QList<Variant>::const_iterator;
        const_iterator begin() const { return m_begin; }
        const_iterator end() const { return m_end; }

    private:
        friend class PacketRow;
        ValueRange(const_iterator b, const_iterator e) : m_begin(b), m_end(e) {}
        const_iterator m_begin, m_end;
    };
    ValueRange Each() const { return ValueRange(m_values.cbegin(), m_values.cend()); }

    friend bool operator==(const PacketRow& a, const PacketRow& b);

private:
    friend struct packet::RowAccess;
    static const Variant& Unassigned()
    {
        static const Variant none;
        return none;
    }

    QList<Variant> m_values;
};

enum class ParamDirection : std::uint8_t { Unknown, Input, Output, InputOutput, Result };

struct PacketParam {
    QString name;
    FieldType type = FieldType::Unknown;
    ParamDirection direction = ParamDirection::Input;
    int size = 0;
    Variant value;

    friend bool operator==(const PacketParam& a, const PacketParam& b);
};

struct DataPacket {
    QList<FieldDesc> fields;
    std::vector<PacketRow> rows;
    QList<PacketParam> params;
    AttributeList attributes;

    int FieldIndex(const QString& name) const;   // -1 when missing; ignores case
    friend bool operator==(const DataPacket& a, const DataPacket& b);
};

inline PacketRow::PacketRow(std::uint8_t rowState, QList<Variant> rowValues)
    : state(rowState), m_values(std::move(rowValues))
{
}

inline PacketRow::PacketRow(std::uint8_t rowState, QList<Variant> rowValues, std::vector<DataPacket> rowDetails)
    : state(rowState), details(std::move(rowDetails)), m_values(std::move(rowValues))
{
}

// Field names must be shorter than this many characters.
constexpr int MaxFieldNameLength = 32;

// Binary encoding.
QByteArray EncodeBinaryPacket(const DataPacket& packet);
DataPacket DecodeBinaryPacket(const QByteArray& bytes);
bool LooksLikeBinaryPacket(const QByteArray& bytes);

// The binary encoding of a packet of flat rows (no DataSet field), written
// one row at a time, so that a large result goes from its source to the
// bytes without being held as PacketRows first. Finish gives exactly the
// bytes EncodeBinaryPacket gives for the same fields, rows, parameters and
// attributes, and checks what that checks.
namespace packet {
class RowStream;
}

class BinaryRowsWriter {
public:
    // Throws FormatError for a DataSet field.
    explicit BinaryRowsWriter(const QList<FieldDesc>& fields);
    ~BinaryRowsWriter();
    BinaryRowsWriter(const BinaryRowsWriter&) = delete;
    BinaryRowsWriter& operator=(const BinaryRowsWriter&) = delete;

    // A row: BeginRow, then one value per field, then EndRow (which throws
    // FormatError when the row does not have a value per field).
    void BeginRow(std::uint8_t state = rsUnmodified)
    {
        if (state & ~KnownStates) [[unlikely]]
            FailState(state);
        Need(1);
        *m_p++ = char(state);
        m_values = 0;
    }
    void Value(const Variant& value);
    // A text value given as UTF-8 bytes: the same bytes as
    // Value(QString::fromUtf8(utf8, size)), copied as they are when they
    // are ASCII.
    void Utf8Text(const char* utf8, std::size_t size)
    {
        if (size < 0x80 && IsAscii(utf8, size)) {
            Need(size + 2);
            char* const p = m_p;
            p[0] = char(TagString);
            p[1] = char(size);
            CopySmall(p + 2, utf8, size);
            m_p = p + size + 2;
            ++m_values;
            return;
        }
        Utf8TextSlow(utf8, size);
    }
    // The same bytes as Value(Variant::Null()), Value(Variant(v)).
    void Null()
    {
        Need(1);
        *m_p++ = char(TagNull);
        ++m_values;
    }
    void Integer(int v)
    {
        Need(6);
        char* p = m_p;
        *p++ = char(TagInteger);
        // zigzag varint
        std::uint32_t u = (std::uint32_t(v) << 1) ^ std::uint32_t(v >> 31);
        while (u >= 0x80) {
            *p++ = char(std::uint8_t(u) | 0x80);
            u >>= 7;
        }
        *p++ = char(u);
        m_p = p;
        ++m_values;
    }
    void Double(double v)
    {
        Need(9);
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        // The little-endian bytes in one 8-byte store (bytes gathered one by
        // one and then read as a word stall the store buffer).
        const std::uint64_t le = qToLittleEndian(u);
        char* const p = m_p;
        p[0] = char(TagDouble);
        std::memcpy(p + 1, &le, 8);
        m_p = p + 9;
        ++m_values;
    }
    void Boolean(bool v)
    {
        Need(1);
        *m_p++ = char(v ? TagTrue : TagFalse);
        ++m_values;
    }
    void EndRow()
    {
        if (m_values != m_fieldCount) [[unlikely]]
            FailWidth();
        if (++m_count == m_partEnd) [[unlikely]]
            HandPart();
    }
    std::size_t RowCount() const { return m_count; }

    // The whole packet; the writer is empty afterwards.
    QByteArray Finish(const AttributeList& attributes, const QList<PacketParam>& params);

private:
    // Value tags of the encoding (PacketBinary.cpp checks them).
    static constexpr std::uint8_t TagNull = 1, TagFalse = 2, TagTrue = 3, TagInteger = 4, TagDouble = 6, TagString = 9;
    static constexpr std::uint8_t KnownStates = rsOriginal | rsDeleted | rsInserted | rsModified | rsDetailUpdates;

    // Whole words only, the last one overlapping the one before it; short
    // texts by two overlapping halves or three bytes, without a branch per
    // byte.
    static bool IsAscii(const char* s, std::size_t n)
    {
        if (n >= 8) {
            std::uint64_t word, acc = 0;
            for (std::size_t i = 0; i + 8 <= n; i += 8) {
                std::memcpy(&word, s + i, 8);
                acc |= word;
            }
            std::memcpy(&word, s + n - 8, 8);
            return ((acc | word) & 0x8080808080808080ull) == 0;
        }
        if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, s, 4);
            std::memcpy(&b, s + n - 4, 4);
            return ((a | b) & 0x80808080u) == 0;
        }
        if (n == 0)
            return true;
        return ((static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[n / 2]) |
                 static_cast<unsigned char>(s[n - 1])) & 0x80) == 0;
    }

    // memcpy without a library call for the short texts of codes and names.
    static void CopySmall(char* to, const char* from, std::size_t n)
    {
        if (n >= 8 && n <= 16) {
            std::uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4 && n < 8) {
            std::uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0 && n < 4) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        } else if (n > 16) {
            std::memcpy(to, from, n);
        }
    }

    void Need(std::size_t n)
    {
        if (std::size_t(m_end - m_p) < n) [[unlikely]]
            Grow(n);
    }
    void Grow(std::size_t n);
    void Utf8TextSlow(const char* utf8, std::size_t size);
    [[noreturn]] void FailState(std::uint8_t state) const;
    [[noreturn]] void FailWidth() const;
    // Hands the rows written since the last part to m_stream.
    void HandPart();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    // The write position in the Impl's buffer and its end; the buffer's own
    // position is brought up to date before it is written to or finished.
    char* m_p = nullptr;
    char* m_end = nullptr;
    int m_values = 0;
    int m_fieldCount = 0;
    std::size_t m_count = 0;
    // The stream the rows go to in parts while they are written
    // (packet::RowStreamScope): the row count at which the next part is
    // handed on (never reached without a stream) and where it starts in
    // the buffer.
    std::shared_ptr<packet::RowStream> m_stream;
    std::size_t m_partEnd = std::size_t(-1);
    std::size_t m_partStart = 0;
};

// XML encoding (UTF-8).
QByteArray EncodeXmlPacket(const DataPacket& packet);
DataPacket DecodeXmlPacket(const QByteArray& xml);

// Decodes either encoding, recognised by content.
DataPacket DecodePacket(const QByteArray& bytes);

// Checks field names (not empty, shorter than MaxFieldNameLength, no
// duplicates ignoring case), field and parameter types, row widths, row
// states and detail packets (one per DataSet field, with its fields);
// throws FormatError. Both encoders run it first.
void ValidatePacketShape(const DataPacket& packet);

namespace packet {

// The same variant type and the same value, as packets compare them:
// doubles by their bits (NaN equals itself, 0.0 and -0.0 differ), arrays
// item by item; Integer and Int64 differ even when the numbers agree.
bool SameValue(const Variant& a, const Variant& b);

} // namespace packet

} // namespace platform
