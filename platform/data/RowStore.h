#pragma once
// Row storage of client datasets (internal to platform/data).
//
// A row is one immutable, reference-counted block: a null bit per column,
// the fixed-width values (1 to 8 bytes by type), the end offsets of the
// variable-width values, and their bytes (texts in UTF-16, binary as is).
// Editing builds a new block, so the change log keeps earlier versions by
// reference without copying them. The store holds the records in their
// natural order, the change log, and the cursors that share them (clones).

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"

#include <QStringView>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

class ClientDataSet;

namespace detail {

enum class Slot : std::uint8_t { Bool, I16, U16, I32, I64, F64, Cur, Date, Text, Bytes, None };

struct ColumnLayout {
    FieldType type = FieldType::Unknown;
    Slot slot = Slot::None;
    // Decimals of an FMTBcd column (its size): a double stored there is the
    // nearest double of its value rounded to them; -1 for other columns.
    std::int8_t scale = -1;
    std::uint32_t offset = 0;   // fixed value offset, or index among the variable columns
};

class RowLayout {
public:
    RowLayout() = default;
    explicit RowLayout(const QList<FieldDesc>& fields);

    int Count() const { return int(m_columns.size()); }
    const ColumnLayout& Column(int i) const { return m_columns[size_t(i)]; }
    std::uint32_t NullBytes() const { return m_nullBytes; }
    std::uint32_t FixedEnd() const { return m_fixedEnd; }     // where the variable offsets start
    std::uint32_t VarCount() const { return m_varCount; }
    // Where the variable bytes start: after the ends, on an even offset.
    std::uint32_t VarBase() const { return (m_fixedEnd + 4 * m_varCount + 1) & ~std::uint32_t(1); }
    int DetailCount() const { return m_detailCount; }
    // The column of each variable slot (Text, Bytes), by slot index.
    const std::vector<int>& VarColumns() const { return m_varColumns; }
    // The column whose fixed value holds the byte at offset (NullBytes() <=
    // offset < FixedEnd(): every such byte is one column's).
    int FixedColumnAt(std::uint32_t offset) const { return m_fixedColumns[offset - m_nullBytes]; }

private:
    std::vector<ColumnLayout> m_columns;
    std::vector<int> m_varColumns;
    std::vector<int> m_fixedColumns;   // by byte offset from NullBytes()
    std::uint32_t m_nullBytes = 0;
    std::uint32_t m_fixedEnd = 0;
    std::uint32_t m_varCount = 0;
    int m_detailCount = 0;
};

// The decimal text of value rounded half away from zero to decimals, its
// sign apart ("2.68" for 2.675 at two decimals: the double is read through
// its 15-digit text).
QString RoundDecimalText(double value, int decimals, bool* negative);
// The nearest double of value rounded half away from zero to decimals
// (0..15), reading the double as the decimal it stands for (2.675 is 2.675,
// 0.1 + 0.2 is 0.3). A rounded value rounds to itself: one that rounds to
// nothing is +0, whatever its sign.
double RoundToScale(double value, int decimals);

// Converts a value to the canonical Variant of a column type (the type the
// row block stores); no size checks. Throws ConversionError.
Variant CanonicalValue(FieldType type, const Variant& value);
// True when CanonicalValue(column.type, value) is value itself, so a reader
// of many values can skip the call.
bool IsCanonical(const ColumnLayout& column, const Variant& value);

// Row blocks carved one after another from larger blocks (slabs), for the
// many rows of a packet read in one go: one allocation for a few hundred
// rows instead of one each, and as few frees. A slab is freed when the last
// of its rows is and the carver has let it go. Rows of one slab may be
// freed on different threads. Blocks larger than a quarter of a slab are
// allocated on their own.
class RowSlab {
public:
    RowSlab() = default;
    ~RowSlab() { Release(); }
    RowSlab(const RowSlab&) = delete;
    RowSlab& operator=(const RowSlab&) = delete;

    // Room for a block of bytes (8-byte aligned) and its distance from the
    // start of its slab; nullptr when the block is to be allocated on its own.
    std::uint8_t* Take(std::size_t bytes, std::uint32_t& offset);
    // Lets the current slab go (it is freed with its last row).
    void Release() noexcept;
    // The size of the next slab when the rows to carve are known to need
    // less than a slab (a packet of a few rows): no 64 KB block for a
    // one-row read. Slabs after it are full size.
    void ExpectBytes(std::size_t bytes) noexcept
    {
        bytes = (bytes + 64 + 7) & ~std::size_t(7);
        m_next = bytes < SlabBytes ? bytes : SlabBytes;
    }
    // Called when a row carved from the slab at base is freed.
    static void FreeRow(std::uint8_t* base) noexcept;
    // The same for n rows of that slab at once.
    static void FreeRows(std::uint8_t* base, std::uint32_t n) noexcept;

    static constexpr std::size_t SlabBytes = 64 * 1024;

private:
    std::uint8_t* m_base = nullptr;
    std::size_t m_used = 0;
    std::size_t m_size = 0;          // of the current slab
    std::size_t m_next = SlabBytes;  // of the next one
    std::uint32_t m_carved = 0;
};

class PackedRow {
public:
    PackedRow() noexcept = default;
    PackedRow(const PackedRow& o) noexcept : m_p(o.m_p) { Ref(); }
    PackedRow(PackedRow&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    PackedRow& operator=(const PackedRow& o) noexcept
    {
        if (m_p != o.m_p) {
            Unref();
            m_p = o.m_p;
            Ref();
        }
        return *this;
    }
    PackedRow& operator=(PackedRow&& o) noexcept
    {
        if (this != &o) {
            Unref();
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    ~PackedRow() { Unref(); }

    // values: one per column, already canonical (CanonicalValue) or empty.
    static PackedRow Build(const RowLayout& layout, const Variant* values);
    // A row whose columns cols[i] hold values[i] (canonical or empty; the
    // last one given for a column wins) and every other column null: the
    // same block Build makes of those values, without a value per column.
    // Each value is as its field stores it (Field::Convert's result): a
    // double of a scaled column is at its scale and is stored unrounded.
    static PackedRow BuildSparse(const RowLayout& layout, const int* cols, const Variant* values, int n);
    // This row with one column set to a canonical value (or empty for null).
    PackedRow WithValue(const RowLayout& layout, int col, const Variant& value) const;
    // This row with n columns set at once (cols[i] to values[i], canonical or
    // empty): one copy of the row whatever n is.
    PackedRow WithValues(const RowLayout& layout, const int* cols, const Variant* values, int n) const;
    // A row whose block holds a copy of data: the null bits, fixed values,
    // variable ends and variable bytes laid out as Build lays them out
    // (variable bytes start at layout.VarBase()).
    static PackedRow FromData(const std::uint8_t* data, std::uint32_t size);
    // The same, in a block carved from slab.
    static PackedRow FromData(const std::uint8_t* data, std::uint32_t size, RowSlab& slab);

    // Rows let go one after another, most of them from the same slab: the
    // slab's count of live rows is taken down once per run of its rows
    // instead of once per row (one locked instruction a run).
    class Releaser {
    public:
        Releaser() = default;
        ~Releaser() { Flush(); }
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        void Release(PackedRow& row) noexcept;
        void Flush() noexcept;

    private:
        std::uint8_t* m_slab = nullptr;
        std::uint32_t m_rows = 0;
    };

    explicit operator bool() const noexcept { return m_p != nullptr; }
    // True for an empty row or a block nothing else holds.
    bool Unique() const noexcept { return !m_p || Refs().load(std::memory_order_acquire) == 1; }
    bool IsNull(int col) const noexcept { return (Bits()[col >> 3] >> (col & 7)) & 1; }
    // The number of the columns 0 to columns - 1 that are null (a row not
    // empty): a popcount of the null bits.
    int NullCount(int columns) const noexcept;
    Variant Get(const RowLayout& layout, int col) const;
    // Decimal::FromVariant(Get(layout, col)), without the Variant for a
    // null, a Currency or BCD amount, an integer or a flag.
    Decimal GetDecimal(const RowLayout& layout, int col) const;
    QStringView Text(const RowLayout& layout, int col) const;
    // The null bits of the columns 64 * word to 64 * word + 63 (bit k for
    // column 64 * word + k; a row not empty, word below the layout's
    // words): a stored row's values are read a word of columns at a time,
    // its null columns (most of a wide table's) without a test each. The
    // bits past the layout's last column are not the row's: the caller
    // masks them off (they are the fixed bytes that follow, read as one
    // word where the row's block holds them).
    std::uint64_t NullWord(const RowLayout& layout, int word) const noexcept
    {
        const std::uint32_t at = 8 * std::uint32_t(word);
        std::uint64_t w = 0;
        if (at + 8 <= layout.VarBase()) {
            std::memcpy(&w, Bits() + at, 8);
            return w;
        }
        const std::uint32_t bytes = std::min<std::uint32_t>(8, layout.NullBytes() - at);
        for (std::uint32_t k = 0; k < bytes; ++k)
            w |= std::uint64_t(Bits()[at + k]) << (8 * k);
        return w;
    }
    // Get of a column that is neither null nor nested (a row not empty),
    // read in place: the value made where the caller constructs it.
    Variant GetPresent(const RowLayout& layout, int col) const
    {
        const ColumnLayout& c = layout.Column(col);
        const std::uint8_t* const v = Data() + c.offset;
        switch (c.slot) {
        case Slot::Bool: return bool(*v);
        case Slot::I16: return int(LoadAt<std::int16_t>(v));
        case Slot::U16: return int(LoadAt<std::uint16_t>(v));
        case Slot::I32: return int(LoadAt<std::int32_t>(v));
        case Slot::I64: return static_cast<long long>(LoadAt<std::int64_t>(v));
        case Slot::F64: return LoadAt<double>(v);
        case Slot::Cur: return Currency::FromUnits(LoadAt<std::int64_t>(v));
        case Slot::Date: return DateTime::FromMSecs(LoadAt<std::int64_t>(v));
        case Slot::Text: return TextPresent(layout, col).toString();
        default: return Get(layout, col);
        }
    }
    // Text of a text column that is not null, read in place.
    QStringView TextPresent(const RowLayout& layout, int col) const noexcept
    {
        const std::uint32_t vi = layout.Column(col).offset;
        const std::uint8_t* const ends = Data() + layout.FixedEnd();
        const std::uint32_t end = LoadAt<std::uint32_t>(ends + 4 * vi);
        std::uint32_t begin = vi == 0 ? 0 : LoadAt<std::uint32_t>(ends + 4 * (vi - 1));
        begin = std::min((begin + 1) & ~std::uint32_t(1), end);
        return QStringView(reinterpret_cast<const char16_t*>(Data() + layout.VarBase() + begin),
                           qsizetype((end - begin) / 2));
    }
    // Compares one column of two rows of the same layout (nulls first).
    static int CompareColumn(const RowLayout& layout, int col, const PackedRow& a, const PackedRow& b,
                             bool caseInsensitive);
    // Compares a column with a canonical value (Null first).
    int CompareWith(const RowLayout& layout, int col, const Variant& canonical, bool caseInsensitive,
                    bool partialText) const;
    bool SameColumn(const RowLayout& layout, int col, const PackedRow& other) const;
    // True when the two rows (of the same layout, neither empty) hold the
    // same variable bytes at the same places: then each text or bytes
    // column is the same in both exactly when both or neither are null
    // (SameColumn without reading the column). One comparison for a row
    // whose edit changed fixed columns only (amounts, ids, flags).
    bool SameVariableBytes(const RowLayout& layout, const PackedRow& other) const noexcept;
    // The columns (ascending, appended to out) where SameColumn with other
    // is false; neither row empty. The null bits and the fixed values are
    // compared a word at a time and only the columns of the bytes that
    // differ are looked at; the variable columns are read only when the
    // variable bytes differ (a changed row of a wide table whose edit set
    // two ids costs a pass over its bytes, not a comparison per column).
    void ChangedColumns(const RowLayout& layout, const PackedRow& other, std::vector<int>& out) const;

private:
    // A block's count of holders is atomic: rows of one block may be held
    // by cursors or stores that are let go on different threads (a large
    // store is freed on a helper while a clone or a snapshot on the
    // caller's thread still holds some of its rows).
    struct Head {
        std::uint32_t refs;   // read and written through Refs() once shared
        std::uint32_t slab;   // distance from the start of its slab; 0: allocated on its own
    };
    Head* Header() const noexcept { return reinterpret_cast<Head*>(m_p); }
    std::atomic_ref<std::uint32_t> Refs() const noexcept { return std::atomic_ref<std::uint32_t>(Header()->refs); }
    const std::uint8_t* Bits() const noexcept { return m_p + sizeof(Head); }
    const std::uint8_t* Data() const noexcept { return m_p + sizeof(Head); }
    void VarRange(const RowLayout& layout, int col, std::uint32_t& begin, std::uint32_t& end) const noexcept;
    // WithValues when a variable column is among cols: the other columns'
    // bytes copied as they stand, only the given ones encoded.
    PackedRow Spliced(const RowLayout& layout, const int* cols, const Variant* values, int n) const;
    void Ref() noexcept
    {
        if (m_p)
            Refs().fetch_add(1, std::memory_order_relaxed);
    }
    // An empty row (a record's base, a row moved from) costs no call.
    void Unref() noexcept
    {
        if (m_p)
            Drop();
    }
    // Counts the block down, frees it at zero; the row is empty after.
    void Drop() noexcept;

    template <class T>
    static T LoadAt(const std::uint8_t* p) noexcept
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    std::uint8_t* m_p = nullptr;
};

enum UpdateStatusValue : std::uint8_t { usUnmodifiedV, usModifiedV, usInsertedV, usDeletedV };

struct Record {
    PackedRow cur;    // current values
    PackedRow base;   // values before the pending change; set for modified and deleted rows
    std::unique_ptr<std::vector<DataPacket>> details;   // nested detail packets, one per DataSet field
    std::uint32_t id = 0;
    std::uint8_t status = usUnmodifiedV;
};

struct LogEntry {
    Record* record;
    std::uint8_t prevStatus;   // status before the change; 0xFF for an insertion
    PackedRow prevValues;      // values before the change (empty for an insertion)
};

// Rows shared by a dataset and its clones.
class RowStore {
public:
    explicit RowStore(const QList<FieldDesc>& fields);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    const QList<FieldDesc>& Fields() const { return m_fields; }
    const RowLayout& Layout() const { return m_layout; }

    Record* NewRecord();
    // Appends n new records to the natural order, made in one allocation.
    void AppendRecords(std::size_t n);
    // Frees a record no longer referenced by the order or the log.
    void FreeRecord(Record* r);
    // Ids are unique across stores, so a bookmark never finds another row.
    static std::uint32_t NextId();
    // A store of the given fields (of the same types as source's) with
    // source's rows, sharing their blocks, its change log, its attributes
    // and its parameters; the records are new, with new ids.
    static std::shared_ptr<RowStore> CopyOf(const RowStore& source, const QList<FieldDesc>& fields);
    // Takes other's records and log in place of this store's.
    void TakeRows(RowStore& other);

    std::vector<Record*> order;   // natural order, deleted records included
    std::vector<LogEntry> log;    // changes in the order they were made
    AttributeList packetAttributes;
    QList<PacketParam> packetParams;
    std::vector<ClientDataSet*> cursors;   // datasets sharing this store

    // Removes a record from the natural order and every log entry of it, and frees it.
    void Erase(Record* r);
    int OrderIndex(const Record* r) const;   // -1 when missing
    void Clear();                            // every record and the log

    // Lets the store go. A large store that nothing else holds (no cursor,
    // no change log, no detail packets) is freed on a helper thread; rows
    // of it that others hold (a clone, a snapshot, an edit buffer) stay
    // theirs, the blocks' counts being atomic. Any other store is freed
    // here, as reset() frees it.
    static void Release(std::shared_ptr<RowStore>&& store) noexcept;

private:
    QList<FieldDesc> m_fields;
    RowLayout m_layout;
    std::vector<std::unique_ptr<Record[]>> m_chunks;
    std::vector<Record*> m_free;
    std::size_t m_chunkUsed = 0;
};

} // namespace detail
} // namespace platform
