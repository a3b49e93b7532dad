#pragma once
// Helpers shared by the packet codecs; not part of the data layer's interface.

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/data/RowStore.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::packet {

// Detail levels below the top packet, and nesting of arrays inside values.
constexpr int MaxDepth = 16;

// What the binary codec reads and writes of a row directly: its marks and
// its kept values, walked in field order.
struct RowAccess {
    // The encoder's walk of a row: kept(value) for a kept value, mark(null)
    // for a field that is Null (true) or Unassigned (false), in field order.
    template <typename Kept, typename Mark>
    static void Walk(const PacketRow& row, Kept&& kept, Mark&& mark)
    {
        if (!row.m_size)
            return;
        const PacketRow::Block* const blocks = row.Blocks();
        const Variant* next = row.Kept();
        for (int c = 0, w = 0; c < row.m_size; ++w) {
            const PacketRow::Block& b = blocks[w];
            const int end = std::min(c + 64, row.m_size);
            for (std::uint64_t bit = 1; c < end; ++c, bit <<= 1) {
                if (b.kept & bit)
                    kept(*next++);
                else
                    mark((b.nulls & bit) != 0);
            }
        }
    }
    // The decoder's fill (after BeginFill): the slot of the next kept value,
    // then the marks of each block once its fields are read.
    static Variant& Slot(PacketRow& row)
    {
        if (row.m_head->count == row.m_head->capacity) [[unlikely]]
            row.Grow();
        Variant* const at = ::new (static_cast<void*>(row.Kept() + row.m_head->count)) Variant();
        ++row.m_head->count;
        return *at;
    }
    // Replaces the values of row with values[0] to values[n - 1], copied
    // (or moved, when move is true) in one pass that makes the marks a
    // block at a time, into room made once for the values kept.
    template <bool move, typename V>
    static void Assign(PacketRow& row, V* values, int n)
    {
        row.DestroyKept();
        row.m_size = 0;
        if (n <= 0)
            return;
        int kept = 0;
        for (int i = 0; i < n; ++i)
            kept += values[i].IsEmpty() ? 0 : 1;
        const int blocks = PacketRow::BlocksFor(n);
        if (!row.m_head || row.m_head->blocks < blocks || row.m_head->capacity < kept)
            row.Regrow(blocks, kept);
        PacketRow::Block* const marks = row.Blocks();
        Variant* const to = row.Kept();
        int count = 0;
        for (int w = 0; w < blocks; ++w) {
            std::uint64_t keptBits = 0, nulls = 0;
            const int before = count;
            for (int i = w * 64, end = std::min(n, i + 64); i < end; ++i) {
                const VariantType t = values[i].Type();
                const std::uint64_t bit = std::uint64_t(1) << (i & 63);
                if (t == VariantType::Unassigned)
                    continue;
                if (t == VariantType::Null) {
                    nulls |= bit;
                    continue;
                }
                if constexpr (move)
                    ::new (static_cast<void*>(to + count)) Variant(std::move(values[i]));
                else
                    ::new (static_cast<void*>(to + count)) Variant(values[i]);
                row.m_head->count = ++count;   // a copy that throws leaves the row's count right
                keptBits |= bit;
            }
            marks[w] = PacketRow::Block{keptBits, nulls, before};
        }
        row.m_size = n;
    }
    static void SetBlock(PacketRow& row, int block, std::uint64_t kept, std::uint64_t nulls)
    {
        row.Blocks()[block].kept = kept;
        row.Blocks()[block].nulls = nulls;
    }
};

// Row state bits a packet may carry.
constexpr std::uint8_t KnownRowStateBits = rsOriginal | rsDeleted | rsInserted | rsModified | rsDetailUpdates;

int DataSetFieldCount(const QList<FieldDesc>& fields);

// The fields of a DataSet field (an empty list when it has none).
const QList<FieldDesc>& DetailFields(const FieldDesc& field);

// Names not empty, shorter than MaxFieldNameLength, unique ignoring case;
// nested field lists checked to MaxDepth. Throws FormatError.
void ValidateFieldList(const QList<FieldDesc>& fields, int depth = 0);

// Known parameter types and directions.
void ValidateParams(const QList<PacketParam>& params);

// Rows as wide as the fields, one detail packet per DataSet field, known
// row states; detail levels checked recursively.
void ValidateRows(const QList<FieldDesc>& fields, const std::vector<PacketRow>& rows, int depth = 0);

[[noreturn]] void ThrowFieldNameTooLong();

// The top-level field lists this thread has met lately (at most
// KnownFieldLists): whether a list was checked, and its binary form once
// written or read. A list is found by its data: the copy kept here holds
// that data, so it cannot change or be freed while the entry stands (a
// change to any other copy detaches it first). A binary form is found by
// its bytes: bytes that begin with a list's whole binary form read as that
// list. The providers answer the same columns read after read, so a
// packet's fields are checked, written and read once, not per packet.
struct KnownFieldList {
    QList<FieldDesc> fields;
    bool valid = false;
    QByteArray binary;
    // The bytes of the rows BinaryRowsWriter last wrote of this list: the
    // next packet of the same list starts with that much room, not growing
    // (and copying) its buffer step by step.
    std::size_t lastRowBytes = 0;
};
constexpr int KnownFieldLists = 48;
KnownFieldList* FindFieldList(const QList<FieldDesc>& fields);
// The entry of fields (made when missing; the oldest entry makes room).
// The pointer stands until the next RememberFieldList of this thread.
KnownFieldList& RememberFieldList(const QList<FieldDesc>& fields);
KnownFieldList* FindFieldListBinary(const unsigned char* bytes, std::size_t available);

// Takes the rows of a binary packet one at a time (DecodeFlatBinaryPacket).
class FlatRowSink {
public:
    virtual ~FlatRowSink() = default;
    // The packet without its rows, and how many rows follow: the layout to
    // build the rows in (kept alive until the decoding ends), or nullptr to
    // decline the packet. May throw.
    virtual const detail::RowLayout* Begin(const DataPacket& header, std::size_t rows) = 0;
    // Row index built in that layout, its values in their column's form
    // (detail::CanonicalValue). Called on several threads at once for
    // distinct rows.
    virtual void Row(std::size_t index, detail::PackedRow&& row) = 0;
};

// Decodes a binary packet whose fields are flat (no DataSet field) and whose
// rows are all unmodified straight into row blocks for sink, without a
// Variant per value, large packets in parts on up to four threads. False
// when the packet is not of that kind, is not well formed, a value does not
// convert to its column's form, or the sink declined or threw: the caller
// then reads it with DecodeBinaryPacket, which reports a fault as always;
// what the sink was given is to be dropped.
bool DecodeFlatBinaryPacket(const QByteArray& bytes, FlatRowSink& sink);

// Rows handed on while a packet is still written: a BinaryRowsWriter that
// claimed a stream (RowStreamScope) gives it its fields, then its rows in
// parts of RowsPerStreamPart as they are written, then the packet it
// finished. A writer that hands no part (fewer rows) gives nothing else.
// The calls come on the writer's thread.
class RowStream {
public:
    virtual ~RowStream() = default;
    // False declines: the writer then writes as without a stream.
    virtual bool Start(const QList<FieldDesc>& fields) = 0;
    // Whole rows, each from its state byte, in the order written.
    virtual void Part(QByteArray rows, std::size_t count) = 0;
    // The packet Finish returned (the last part was handed before it).
    virtual void Finished(const QByteArray& packet) = 0;
};
constexpr std::size_t RowsPerStreamPart = 2048;

// While it stands, the next BinaryRowsWriter made on this thread (of flat
// fields) takes the stream, and only that one: the writer of a nested read
// (a provider's event reading meanwhile) takes it when it comes first, and
// then the caller finds that the packet it got is not the one streamed
// (StreamedRows::Wait) and reads the packet's bytes as without a stream.
class RowStreamScope {
public:
    explicit RowStreamScope(std::shared_ptr<RowStream> stream);
    ~RowStreamScope();
    RowStreamScope(const RowStreamScope&) = delete;
    RowStreamScope& operator=(const RowStreamScope&) = delete;

private:
    std::shared_ptr<RowStream> m_outer;
};
// The stream of this thread's scope, taken from it (null when none).
std::shared_ptr<RowStream> ClaimRowStream();

// Takes the rows a StreamedRows decodes.
class StreamedRowSink {
public:
    virtual ~StreamedRowSink() = default;
    // On the writer's thread, at the first part: the layout to build the rows
    // in (kept alive while the stream stands), or nullptr to decline. May
    // throw (declines).
    virtual const detail::RowLayout* Begin(const QList<FieldDesc>& fields) = 0;
    // On the decode thread, one part after another in order: the
    // rows built in that layout, their values in their column's form (as
    // DecodeFlatBinaryPacket builds them).
    virtual void Rows(std::vector<detail::PackedRow>& rows) = 0;
};

// A RowStream that decodes each part on the process's decode thread (one,
// kept for every stream, taking their parts in turn) while the writer goes
// on writing the next one, for sink. Wait tells whether
// the rows sink got are the whole of a packet; Cancel stops the helper and
// drops the parts not yet decoded. Either must return before sink goes;
// the destructor cancels. A part that is not flat unmodified rows, or does
// not decode, ends the decoding: Wait then answers false.
class StreamedRows final : public RowStream {
public:
    explicit StreamedRows(StreamedRowSink& sink);
    ~StreamedRows() override;
    StreamedRows(const StreamedRows&) = delete;
    StreamedRows& operator=(const StreamedRows&) = delete;

    bool Start(const QList<FieldDesc>& fields) override;
    void Part(QByteArray rows, std::size_t count) override;
    void Finished(const QByteArray& packet) override;

    // Waits for every part handed to be decoded and stops the helper. True
    // when they all decoded and packet holds the very bytes the writer
    // finished (the same data, not equal data): header then has the
    // packet's attributes, fields and parameters, and the sink has its
    // every row. False: what the sink got is to be dropped.
    bool Wait(const QByteArray& packet, DataPacket& header);
    void Cancel() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Decodes and checks the UTF-8 after an ASCII prefix of i bytes into d,
// which has room for one unit per byte; returns the end, or nullptr when
// the text is not strict UTF-8.
inline char16_t* DecodeUtf8Tail(const unsigned char* s, std::size_t i, std::size_t n, char16_t* d)
{
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            *d++ = c;
            ++i;
        } else if (c < 0xE0) {
            if (c < 0xC2 || i + 1 >= n || (s[i + 1] & 0xC0) != 0x80)
                return nullptr;
            *d++ = char16_t(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            if (i + 2 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80)
                return nullptr;
            const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return nullptr;
            *d++ = char16_t(cp);
            i += 3;
        } else if (c <= 0xF4) {
            if (i + 3 >= n || (s[i + 1] & 0xC0) != 0x80 || (s[i + 2] & 0xC0) != 0x80 || (s[i + 3] & 0xC0) != 0x80)
                return nullptr;
            const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                                (char32_t(s[i + 2] & 0x3F) << 6) | char32_t(s[i + 3] & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return nullptr;
            *d++ = QChar::highSurrogate(cp);
            *d++ = QChar::lowSurrogate(cp);
            i += 4;
        } else {
            return nullptr;
        }
    }
    return d;
}

// Strict UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). The text is allocated once at its exact size: short texts are
// decoded on the stack first, long ones counted before they are decoded.
inline bool DecodeUtf8(const unsigned char* s, std::size_t n, QString& out)
{
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    if (i == n) {
        out = QString::fromLatin1(reinterpret_cast<const char*>(s), qsizetype(n));
        return true;
    }
    constexpr std::size_t ShortText = 256;
    if (n <= ShortText) {
        char16_t buffer[ShortText];
        for (std::size_t j = 0; j < i; ++j)
            buffer[j] = s[j];
        const char16_t* end = DecodeUtf8Tail(s, i, n, buffer + i);
        if (!end)
            return false;
        out = QString(reinterpret_cast<const QChar*>(buffer), qsizetype(end - buffer));
        return true;
    }
    std::size_t units = i;
    for (std::size_t j = i; j < n;) {
        const unsigned char c = s[j];
        if (c < 0x80) {
            ++j, ++units;
            continue;
        }
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        units += len == 4 ? 2 : 1;
        j += len;
    }
    // units is exact for valid UTF-8 and never less than what the checked
    // decoding below writes: a 4-byte form counts 2 and writes 2, any other
    // lead byte counts 1 and writes at most 1.
    out = QString(qsizetype(units), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (std::size_t j = 0; j < i; ++j)
        d[j] = s[j];
    const char16_t* end = DecodeUtf8Tail(s, i, n, d + i);
    if (!end || std::size_t(end - d) != units) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace platform::packet
