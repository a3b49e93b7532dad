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

#include "platform/core/BitCount.h"
#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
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
// leaves unchanged) and its nested detail packets.
//
// A row keeps only the values that are neither Unassigned nor Null, in one
// block of memory of its own: a head, then per 64 fields a word marking the
// fields whose value is kept, a word marking the fields that are Null and the
// count of values kept before those 64, then the kept values in field order.
// A kept value's place is that count plus a popcount of the marks before it
// (Value is O(1)). A change of a wide row (a few fields given) and a stored
// row of a wide table (most fields null) then cost a few Variants instead of
// one per field, to build, to send and to free; the row object itself stays
// five words, so a packet of many narrow rows takes no more memory than one
// list of values a row.
class PacketRow {
public:
    std::uint8_t state = rsUnmodified;

private:
    // Declared here to share the state's word.
    int m_size = 0;

public:
    // Nested detail packets, one per DataSet field in field order (empty when the
    // metadata has no DataSet field).
    std::vector<DataPacket> details;

    PacketRow() = default;
    // These are defined after DataPacket: they destroy `details` when they
    // throw or end, and a vector of an incomplete type cannot be destroyed here.
    PacketRow(std::uint8_t rowState, const QList<Variant>& rowValues = {});
    PacketRow(std::uint8_t rowState, const QList<Variant>& rowValues, std::vector<DataPacket> rowDetails);
    // A list of values made for the row gives its values up to it; values
    // written out in braces go straight into the row.
    PacketRow(std::uint8_t rowState, QList<Variant>&& rowValues);
    PacketRow(std::uint8_t rowState, QList<Variant>&& rowValues, std::vector<DataPacket> rowDetails);
    PacketRow(std::uint8_t rowState, std::initializer_list<Variant> rowValues);
    PacketRow(std::uint8_t rowState, std::initializer_list<Variant> rowValues, std::vector<DataPacket> rowDetails);
    PacketRow(const PacketRow& other);
    PacketRow(PacketRow&& other) noexcept;
    PacketRow& operator=(const PacketRow& other);
    PacketRow& operator=(PacketRow&& other) noexcept;
    ~PacketRow();

    // The number of values (the packet's field count in a well-formed row).
    int Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }
    // The value of field i; Unassigned past the end.
    const Variant& Value(int i) const
    {
        if (unsigned(i) >= unsigned(m_size))
            return UnassignedValue();
        const Block& b = Blocks()[i >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (i & 63);
        if (b.kept & bit)
            return Kept()[b.before + Count(b.kept & (bit - 1))];
        return (b.nulls & bit) ? NullValue() : UnassignedValue();
    }
    // The kept value of field i, or null for a Null or Unassigned one (one
    // look-up where IsEmpty and Value would take two).
    [[gnu::always_inline]] const Variant* KeptAt(int i) const
    {
        if (unsigned(i) >= unsigned(m_size))
            return nullptr;
        const Block& b = Blocks()[i >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (i & 63);
        return (b.kept & bit) ? &Kept()[b.before + Count(b.kept & (bit - 1))] : nullptr;
    }
    bool IsUnassigned(int i) const
    {
        if (unsigned(i) >= unsigned(m_size))
            return true;
        const Block& b = Blocks()[i >> 6];
        return !((b.kept | b.nulls) >> (i & 63) & 1);
    }
    bool IsNull(int i) const { return unsigned(i) < unsigned(m_size) && (Blocks()[i >> 6].nulls >> (i & 63) & 1); }
    // Null or Unassigned.
    bool IsEmpty(int i) const { return unsigned(i) >= unsigned(m_size) || !(Blocks()[i >> 6].kept >> (i & 63) & 1); }
    // The number of fields that are not Unassigned.
    int AssignedCount() const;
    // The fields that are not Unassigned, ascending: f(index, value).
    template <typename F>
    void ForEachAssigned(F&& f) const
    {
        const Block* const blocks = m_size ? Blocks() : nullptr;
        for (int w = 0, n = BlocksFor(m_size); w < n; ++w) {
            const Block& b = blocks[w];
            std::uint64_t given = b.kept | b.nulls;
            while (given) {
                const int bit = std::countr_zero(given);
                given &= given - 1;
                const std::uint64_t mask = std::uint64_t(1) << bit;
                f(w * 64 + bit, (b.kept & mask) ? Kept()[b.before + Count(b.kept & (mask - 1))] : NullValue());
            }
        }
    }
    // The marks of the fields 64 * word to 64 * word + 63 that are not
    // Unassigned (bit k for field 64 * word + k); 0 past the end.
    std::uint64_t AssignedBits(int word) const
    {
        if (unsigned(word) >= unsigned(BlocksFor(m_size)))
            return 0;
        const Block& b = Blocks()[word];
        return b.kept | b.nulls;
    }

    // Sets the value of field i, which is below Size().
    void Set(int i, Variant value);
    // Builds a row a value at a time: room for n fields, of which kept
    // (n when not given) are neither Null nor Unassigned.
    void Reserve(int n, int kept = -1);
    void Append(Variant value)
    {
        const int i = m_size;
        if ((i & 63) == 0) [[unlikely]]
            OpenBlock();
        m_size = i + 1;
        const VariantType t = value.Type();
        if (t == VariantType::Unassigned)
            return;
        const std::uint64_t bit = std::uint64_t(1) << (i & 63);
        if (t == VariantType::Null) {
            Blocks()[i >> 6].nulls |= bit;
            return;
        }
        if (m_head->count == m_head->capacity) [[unlikely]]
            Grow();
        Blocks()[i >> 6].kept |= bit;
        ::new (static_cast<void*>(Kept() + m_head->count)) Variant(std::move(value));
        ++m_head->count;
    }
    void AppendNull()
    {
        const int i = m_size;
        if ((i & 63) == 0) [[unlikely]]
            OpenBlock();
        m_size = i + 1;
        Blocks()[i >> 6].nulls |= std::uint64_t(1) << (i & 63);
    }
    // Gives back the room Reserve made that the row's values did not take,
    // when they took less than half of it (a wide row mostly null or
    // unassigned).
    void Squeeze()
    {
        if (m_head && m_head->count < m_head->capacity / 2)
            Regrow(0, 0);
    }
    // Fills a row of n fields, each Unassigned until given, in field order:
    // BeginFill (room for `kept` values neither Null nor Unassigned), then
    // FillKept / FillNull for the fields given, ascending, then EndFill,
    // before the row is read.
    void BeginFill(int n, int kept);
    void FillKept(int i, Variant value)
    {
        if (m_head->count == m_head->capacity) [[unlikely]]
            Grow();
        Blocks()[i >> 6].kept |= std::uint64_t(1) << (i & 63);
        ::new (static_cast<void*>(Kept() + m_head->count)) Variant(std::move(value));
        ++m_head->count;
    }
    // FillKept of the value make() gives, made in its place in the row.
    template <typename Make>
    void FillKeptMade(int i, Make&& make)
    {
        if (m_head->count == m_head->capacity) [[unlikely]]
            Grow();
        ::new (static_cast<void*>(Kept() + m_head->count)) Variant(make());
        ++m_head->count;
        Blocks()[i >> 6].kept |= std::uint64_t(1) << (i & 63);
    }
    void FillNull(int i) { Blocks()[i >> 6].nulls |= std::uint64_t(1) << (i & 63); }
    // The fields 64 * w to 64 * w + 63 given at once (bit k for field
    // 64 * w + k), after the fields of the words before w and before any
    // field after them: those of `nulls` Null, those of `kept` (none of
    // them in nulls) the values make(i) gives, each made in its place in
    // the row in field order. The room for them is made once.
    template <typename Make>
    void FillWord(int w, std::uint64_t kept, std::uint64_t nulls, Make&& make)
    {
        Block& b = Blocks()[w];
        b.nulls |= nulls;
        if (!kept)
            return;
        const int need = m_head->count + Count(kept);
        if (need > m_head->capacity) [[unlikely]]
            Regrow(m_head->blocks, need);
        Block& block = Blocks()[w];
        Variant* at = Kept() + m_head->count;
        while (kept) {
            const int bit = std::countr_zero(kept);
            kept &= kept - 1;
            ::new (static_cast<void*>(at)) Variant(make(w * 64 + bit));
            ++at;
            ++m_head->count;
            block.kept |= std::uint64_t(1) << bit;
        }
    }
    void EndFill()
    {
        std::int64_t before = 0;
        Block* const blocks = m_size ? Blocks() : nullptr;
        for (int w = 0, n = BlocksFor(m_size); w < n; ++w) {
            blocks[w].before = before;
            before += Count(blocks[w].kept);
        }
    }
    // Appends n Unassigned values.
    void AppendUnassigned(int n = 1) { Resize(m_size + n); }
    // Cuts the row to n values or fills it to n with Unassigned.
    void Resize(int n);
    // Replaces every value (moved out of a list no one else holds).
    void SetValues(const QList<Variant>& values) { SetValues(values.constData(), int(values.size())); }
    void SetValues(QList<Variant>&& values);
    void SetValues(std::initializer_list<Variant> values) { SetValues(values.begin(), int(values.size())); }
    void SetValues(const Variant* values, int n);
    // A copy of the values (Unassigned where unset), for the callers that keep
    // a row's values as a list of their own.
    QList<Variant> Values() const { return Values(0, m_size); }
    QList<Variant> Values(int from, int count) const;
    // Drops every value and the memory they hold (a row that has been used).
    void Clear();
    // Asks for the memory of the values ahead of a read of them.
    void Prefetch() const
    {
        if (!m_head)
            return;
        const auto* at = reinterpret_cast<const char*>(m_head);
        const auto* const end = reinterpret_cast<const char*>(Kept() + m_head->count);
        for (; at < end; at += 64)
            __builtin_prefetch(at);
    }

private:
    struct Block {
        std::uint64_t kept;    // fields whose value is kept
        std::uint64_t nulls;   // fields that are Null
        std::int64_t before;   // values kept for the blocks before this one
    };

public:
    // The values in field order, for range-for.
    class ValueRange {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Variant;
            using difference_type = std::ptrdiff_t;
            using pointer = const Variant*;
            using reference = const Variant&;
            const Variant& operator*() const
            {
                const Block& b = m_blocks[m_i >> 6];
                const std::uint64_t bit = std::uint64_t(1) << (m_i & 63);
                if (b.kept & bit)
                    return *m_next;
                return (b.nulls & bit) ? NullValue() : UnassignedValue();
            }
            const_iterator& operator++()
            {
                if (m_blocks[m_i >> 6].kept >> (m_i & 63) & 1)
                    ++m_next;
                ++m_i;
                return *this;
            }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_i == b.m_i; }

        private:
            friend class ValueRange;
            const_iterator(const Block* blocks, int i, const Variant* next) : m_blocks(blocks), m_i(i), m_next(next) {}
            const Block* m_blocks;
            int m_i;
            const Variant* m_next;
        };
        const_iterator begin() const
        {
            return m_row->m_size ? const_iterator(m_row->Blocks(), 0, m_row->Kept()) : end();
        }
        const_iterator end() const { return const_iterator(nullptr, m_row->m_size, nullptr); }

    private:
        friend class PacketRow;
        explicit ValueRange(const PacketRow* row) : m_row(row) {}
        const PacketRow* m_row;
    };
    ValueRange Each() const { return ValueRange(this); }

    friend bool operator==(const PacketRow& a, const PacketRow& b);

private:
    friend struct packet::RowAccess;
    // The head of the row's memory; its blocks of marks and then its kept
    // values follow it. A row of no field may have none.
    struct Head {
        int capacity;   // room for kept values
        int count;      // kept values
        int blocks;     // room for blocks of marks (those of the fields below m_size are in use)
        int spare;
    };
    static_assert(sizeof(Head) % alignof(Variant) == 0 && sizeof(Block) % alignof(Variant) == 0);

    static int BlocksFor(int n) { return (n + 63) >> 6; }
    static int Count(std::uint64_t x) { return BitCount(x); }
    Block* Blocks() const { return reinterpret_cast<Block*>(m_head + 1); }
    Variant* Kept() const { return reinterpret_cast<Variant*>(Blocks() + m_head->blocks); }
    // Room for at least `blocks` blocks and `capacity` kept values, and no
    // more than those and what the row uses: the kept values move to a new
    // block of memory.
    void Regrow(int blocks, int capacity);
    // Room for one more kept value (twice the room there is).
    void Grow();
    // Starts the block of marks of field m_size (a multiple of 64).
    void OpenBlock();
    // Destroys the kept values; the memory stays.
    void DestroyKept();

    static const Variant& UnassignedValue()
    {
        static const Variant none;
        return none;
    }
    static const Variant& NullValue()
    {
        static const Variant null = Variant::Null();
        return null;
    }

    Head* m_head = nullptr;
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

inline PacketRow::PacketRow(std::uint8_t rowState, const QList<Variant>& rowValues) : state(rowState)
{
    SetValues(rowValues);
}

inline PacketRow::PacketRow(std::uint8_t rowState, const QList<Variant>& rowValues, std::vector<DataPacket> rowDetails)
    : state(rowState), details(std::move(rowDetails))
{
    SetValues(rowValues);
}

inline PacketRow::PacketRow(std::uint8_t rowState, QList<Variant>&& rowValues) : state(rowState)
{
    SetValues(std::move(rowValues));
}

inline PacketRow::PacketRow(std::uint8_t rowState, QList<Variant>&& rowValues, std::vector<DataPacket> rowDetails)
    : state(rowState), details(std::move(rowDetails))
{
    SetValues(std::move(rowValues));
}

inline PacketRow::PacketRow(std::uint8_t rowState, std::initializer_list<Variant> rowValues) : state(rowState)
{
    SetValues(rowValues);
}

inline PacketRow::PacketRow(std::uint8_t rowState, std::initializer_list<Variant> rowValues,
                            std::vector<DataPacket> rowDetails)
    : state(rowState), details(std::move(rowDetails))
{
    SetValues(rowValues);
}

inline PacketRow::PacketRow(PacketRow&& other) noexcept
    : state(other.state),
      m_size(std::exchange(other.m_size, 0)),
      details(std::move(other.details)),
      m_head(std::exchange(other.m_head, nullptr))
{
}

inline PacketRow& PacketRow::operator=(PacketRow&& other) noexcept
{
    if (this != &other) {
        Clear();
        state = other.state;
        m_size = std::exchange(other.m_size, 0);
        details = std::move(other.details);
        m_head = std::exchange(other.m_head, nullptr);
    }
    return *this;
}

inline PacketRow& PacketRow::operator=(const PacketRow& other)
{
    if (this != &other)
        *this = PacketRow(other);
    return *this;
}

inline PacketRow::~PacketRow()
{
    if (m_head)
        Clear();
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
