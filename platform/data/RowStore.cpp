#include "platform/data/RowStore.h"

#include "platform/core/BitCount.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <new>
#include <unordered_map>

#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::detail {

namespace {

Slot SlotOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Guid:
        return Slot::Text;
    case FieldType::SmallInt: return Slot::I16;
    case FieldType::Word: return Slot::U16;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return Slot::I32;
    case FieldType::LargeInt: return Slot::I64;
    case FieldType::Boolean: return Slot::Bool;
    case FieldType::Float:
    case FieldType::FMTBcd:
        return Slot::F64;
    case FieldType::Currency:
    case FieldType::BCD: return Slot::Cur;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return Slot::Date;
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes:
        return Slot::Bytes;
    case FieldType::DataSet:
    case FieldType::Unknown:
        return Slot::None;
    }
    return Slot::None;
}

std::uint32_t WidthOf(Slot s)
{
    switch (s) {
    case Slot::Bool: return 1;
    case Slot::I16:
    case Slot::U16: return 2;
    case Slot::I32: return 4;
    case Slot::I64:
    case Slot::F64:
    case Slot::Cur:
    case Slot::Date: return 8;
    default: return 0;
    }
}

template <class T>
T Load(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void StoreAt(std::uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// count variable ends (4 bytes each, at any alignment) from `from` plus
// delta, to `to`: the ends of a run of kept slots after a new row's bytes
// before them grew or shrank; four at a time where SSE2 is.
void ShiftedEnds(std::uint8_t* to, const std::uint8_t* from, std::uint32_t count, std::uint32_t delta)
{
    std::uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i d = _mm_set1_epi32(int(delta));
    for (; i + 4 <= count; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), _mm_add_epi32(x, d));
    }
#endif
    for (; i < count; ++i)
        StoreAt(to + 4 * i, Load<std::uint32_t>(from + 4 * i) + delta);
}

// count variable ends set to end (the null slots before a given one).
void FilledEnds(std::uint8_t* to, std::uint32_t count, std::uint32_t end)
{
    std::uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i e = _mm_set1_epi32(int(end));
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i), e);
#endif
    for (; i < count; ++i)
        StoreAt(to + 4 * i, end);
}

template <class T>
int ThreeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

constexpr std::uint32_t Align2(std::uint32_t v)
{
    return (v + 1) & ~std::uint32_t(1);
}

std::int64_t TimeOfDay(std::int64_t msecs)
{
    std::int64_t t = msecs % DateTime::MSecsPerDay;
    return t < 0 ? t + DateTime::MSecsPerDay : t;
}

// Records are carved from chunks that grow from FirstChunk to ChunkSize:
// a store of a few rows (a voucher's header, its lines) makes and frees
// 2 KB of records, not the 8 KB of a whole chunk, which its making writes
// and its freeing reads again, record by record. Smaller first chunks
// (8 to 32 records) made a 1 000-line delivery's posting ~20 % slower in
// wall and CPU time for the same instructions; 64 did not.
constexpr std::size_t ChunkSize = 256;
constexpr std::size_t FirstChunk = 64;
// The size of the chunk at this place among a store's chunks.
constexpr std::size_t ChunkSizeAt(std::size_t place)
{
    return place >= 2 ? ChunkSize : FirstChunk << place;
}
// m_chunkUsed of a store whose last chunk takes no more records (a block
// of AppendRecords).
constexpr std::size_t ChunkFull = ~std::size_t(0);
static_assert(ChunkSizeAt(1) < ChunkSize && ChunkSizeAt(2) == ChunkSize);

} // namespace

QString RoundDecimalText(double value, int decimals, bool* negative)
{
    *negative = value < 0;
    decimals = std::clamp(decimals, 0, 20);
    const double a = std::fabs(value);
    if (!(a < 1e15))
        return QString::number(a, 'f', decimals);   // no decimals left to read at this magnitude
    // Read through 15 significant digits, so 2.675 (stored as 2.67499...)
    // rounds as the decimal number the user typed; then round once (0.004999
    // is 0.00, not 0.00500 first and 0.01 then).
    const std::optional<Decimal> d = Decimal::FromString(QString::number(a, 'g', 15));
    QString kept = d ? d->Round(decimals).ToString() : QString::number(a, 'f', decimals);
    if (decimals > 0) {
        qsizetype dot = kept.indexOf(u'.');
        if (dot < 0) {
            kept += u'.';
            dot = kept.size() - 1;
        }
        kept += QString(decimals - (kept.size() - dot - 1), u'0');
    }
    return kept;
}

double RoundToScale(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    // A value that already is the nearest double of a decimal k / 10^d
    // rounds to itself: below 1e15 units k has at most 15 digits, so the
    // value's 15-digit text is that decimal (a running balance of millions
    // at scale 6 takes no text).
    static constexpr double Tens[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double a = std::fabs(value);
    const double scaled = a * Tens[decimals];
    if (scaled < 1e15) {
        // A whole number (most quantities) is its own decimal at any scale:
        // no rounding call and no division.
        if (double(std::int64_t(a)) == a)
            return value < 0 ? -a : a;
        // rint: the same value as nearbyint in the default rounding mode,
        // without saving and restoring the floating-point state per call.
        const double units = std::rint(scaled);
        if (units / Tens[decimals] == a)
            return value < 0 ? -a : a;
        // Binary noise away from a half (a REAL sum such as 0.1 + 0.2): below
        // 9e12 units the 15-digit text keeps two digits past the units, so
        // it and the product differ from the exact units by under 0.01 and
        // round to the same units.
        if (scaled < 9e12 && std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > 0.01) {
            const double r = units / Tens[decimals];
            return value < 0 && r != 0 ? -r : r;
        }
    }
    // A negative value that rounds to nothing is zero, not -0: the rounded
    // value rounds to itself (a row stores what Field::Convert gave).
    bool neg;
    const double r = RoundDecimalText(value, decimals, &neg).toDouble();
    return neg && r != 0 ? -r : r;
}


namespace {

// The layouts last worked out, each with the field list it was made from:
// a list that shares that list's data (a snapshot of a dataset, its store
// copied back) has the same fields, so it takes the layout as made. Held
// lists keep their data, so the data's address names one list only.
struct KeptLayout {
    QList<FieldDesc> fields;
    RowLayout layout;
};
constexpr std::size_t KeptLayouts = 16;
thread_local std::array<KeptLayout, KeptLayouts> t_keptLayouts;
thread_local std::size_t t_nextKeptLayout = 0;

} // namespace

RowLayout::RowLayout(const QList<FieldDesc>& fields)
{
    if (!fields.isEmpty()) {
        for (const KeptLayout& kept : t_keptLayouts) {
            if (kept.fields.constData() == fields.constData() && kept.fields.size() == fields.size()) {
                *this = kept.layout;
                return;
            }
        }
    }
    m_columns.resize(size_t(fields.size()));
    m_nullBytes = std::uint32_t((fields.size() + 7) / 8);
    std::uint32_t offset = m_nullBytes;
    // Widest values first keeps the fixed part compact whatever the field order.
    for (std::uint32_t width : {8u, 4u, 2u, 1u}) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            ColumnLayout& c = m_columns[size_t(i)];
            c.type = fields[i].type;
            c.slot = SlotOf(c.type);
            if (c.type == FieldType::FMTBcd && fields[i].size > 0 && fields[i].size <= 15)
                c.scale = std::int8_t(fields[i].size);
            if (WidthOf(c.slot) == width) {
                c.offset = offset;
                offset += width;
            }
        }
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        ColumnLayout& c = m_columns[size_t(i)];
        if (c.slot == Slot::Text || c.slot == Slot::Bytes) {
            c.offset = m_varCount++;
            m_varColumns.push_back(int(i));
        } else if (c.slot == Slot::None && c.type == FieldType::DataSet)
            c.offset = std::uint32_t(m_detailCount++);
    }
    m_fixedEnd = offset;
    m_fixedColumns.assign(m_fixedEnd - m_nullBytes, -1);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const ColumnLayout& c = m_columns[size_t(i)];
        for (std::uint32_t b = 0; b < WidthOf(c.slot); ++b)
            m_fixedColumns[c.offset - m_nullBytes + b] = int(i);
    }
    if (!fields.isEmpty()) {
        KeptLayout& slot = t_keptLayouts[t_nextKeptLayout++ % KeptLayouts];
        slot.fields = fields;
        slot.layout = *this;
    }
}

Variant CanonicalValue(FieldType type, const Variant& value)
{
    if (value.IsEmpty())
        return Variant::Null();
    switch (SlotOf(type)) {
    case Slot::Text:
        if (value.Type() == VariantType::String)
            return value;
        return value.ToString();
    case Slot::Bool: return value.ToBool();
    case Slot::I16:
    case Slot::U16:
    case Slot::I32: return int(value.ToInt());
    case Slot::I64: return static_cast<long long>(value.ToInt64());
    case Slot::F64: return value.ToDouble();
    case Slot::Cur: return value.ToCurrency();
    case Slot::Date: {
        const DateTime d = value.ToDateTime();
        if (type == FieldType::Date)
            return d.DateOnly();
        if (type == FieldType::Time)
            return DateTime::FromMSecs(TimeOfDay(d.MSecs()));
        return d;
    }
    case Slot::Bytes: return value.ToBytes();
    case Slot::None: return Variant();
    }
    return Variant();
}

bool IsCanonical(const ColumnLayout& column, const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Null: return true;
    case VariantType::String: return column.slot == Slot::Text;
    case VariantType::Boolean: return column.slot == Slot::Bool;
    case VariantType::Integer: return column.slot == Slot::I16 || column.slot == Slot::U16 || column.slot == Slot::I32;
    case VariantType::Int64: return column.slot == Slot::I64;
    case VariantType::Double: return column.slot == Slot::F64;
    case VariantType::Currency: return column.slot == Slot::Cur;
    case VariantType::DateTime: return column.slot == Slot::Date && column.type == FieldType::DateTime;
    case VariantType::Bytes: return column.slot == Slot::Bytes;
    default: return false;
    }
}

namespace {

// A fixed-width value (not null, canonical) into its place in a row's data.
// Round: a double of a scaled column is rounded to its scale first; without,
// it is taken as at its scale already (Field::Convert rounds it so, and a
// rounded double rounds to itself).
template <bool Round = true>
void StoreFixed(std::uint8_t* d, const ColumnLayout& c, const Variant& v)
{
    switch (c.slot) {
    case Slot::Bool:
        d[c.offset] = v.ToBool() ? 1 : 0;
        break;
    case Slot::I16:
        StoreAt(d + c.offset, std::int16_t(v.ToInt()));
        break;
    case Slot::U16:
        StoreAt(d + c.offset, std::uint16_t(v.ToInt()));
        break;
    case Slot::I32:
        StoreAt(d + c.offset, std::int32_t(v.ToInt()));
        break;
    case Slot::I64:
        StoreAt(d + c.offset, std::int64_t(v.ToInt64()));
        break;
    case Slot::F64:
        if constexpr (Round)
            StoreAt(d + c.offset, c.scale >= 0 ? RoundToScale(v.ToDouble(), c.scale) : v.ToDouble());
        else
            StoreAt(d + c.offset, v.ToDouble());
        break;
    case Slot::Cur:
        StoreAt(d + c.offset, v.ToCurrency().Units());
        break;
    case Slot::Date:
        StoreAt(d + c.offset, v.ToDateTime().MSecs());
        break;
    default:
        break;
    }
}

} // namespace

PackedRow PackedRow::Build(const RowLayout& layout, const Variant* values)
{
    const int n = layout.Count();
    const std::uint32_t varStart = layout.FixedEnd() + 4 * layout.VarCount();
    std::uint32_t varBytes = 0;
    for (int i = 0; i < n; ++i) {
        const ColumnLayout& c = layout.Column(i);
        if (values[i].IsEmpty())
            continue;
        if (c.slot == Slot::Text)
            varBytes = Align2(varBytes) + std::uint32_t(values[i].StringRef().size()) * 2;
        else if (c.slot == Slot::Bytes)
            varBytes = Align2(varBytes) + std::uint32_t(values[i].ToBytes().size());
    }
    const std::size_t total = sizeof(Head) + Align2(varStart) + varBytes;
    auto* p = static_cast<std::uint8_t*>(std::malloc(total));
    if (!p)
        throw std::bad_alloc();
    std::memset(p, 0, sizeof(Head) + Align2(varStart));
    PackedRow row;
    row.m_p = p;
    row.Header()->refs = 1;
    row.Header()->slab = 0;
    std::uint8_t* d = p + sizeof(Head);
    std::uint8_t* var = d + Align2(varStart);
    std::uint32_t end = 0;
    for (int i = 0; i < n; ++i) {
        const ColumnLayout& c = layout.Column(i);
        const Variant& v = values[i];
        const bool null = v.IsEmpty();
        if (null)
            d[i >> 3] |= std::uint8_t(1u << (i & 7));
        switch (c.slot) {
        case Slot::Text:
            if (!null) {
                const QString& s = v.StringRef();
                end = Align2(end);
                std::memcpy(var + end, s.constData(), size_t(s.size()) * 2);
                end += std::uint32_t(s.size()) * 2;
            }
            StoreAt(d + layout.FixedEnd() + 4 * c.offset, end);
            break;
        case Slot::Bytes:
            if (!null) {
                const QByteArray b = v.ToBytes();
                end = Align2(end);
                std::memcpy(var + end, b.constData(), size_t(b.size()));
                end += std::uint32_t(b.size());
            }
            StoreAt(d + layout.FixedEnd() + 4 * c.offset, end);
            break;
        default:
            if (!null)
                StoreFixed(d, c, v);
            break;
        }
    }
    return row;
}

namespace {

// A variable slot (a text or bytes column) a row is given a value for, and
// the value's place among those given.
struct GivenSlot {
    std::uint32_t slot;
    int value;
};
using GivenSlots = QVarLengthArray<GivenSlot, 32>;

// The variable slots among cols, ascending, each with the last value given
// for it.
void GivenVariableSlots(const RowLayout& layout, const int* cols, int n, GivenSlots& out)
{
    for (int i = 0; i < n; ++i) {
        const ColumnLayout& c = layout.Column(cols[i]);
        if (c.slot != Slot::Text && c.slot != Slot::Bytes)
            continue;
        qsizetype at = out.size();
        while (at > 0 && out[at - 1].slot > c.offset)
            --at;
        if (at > 0 && out[at - 1].slot == c.offset) {
            out[at - 1].value = i;
            continue;
        }
        // Most values come in the columns' order: appended, nothing moved.
        out.append(GivenSlot{c.offset, i});
        for (qsizetype k = out.size() - 1; k > at; --k)
            out[k] = out[k - 1];
        out[at] = GivenSlot{c.offset, i};
    }
}

// The end offset of a row's variable slot vi, stored at ends + 4 * vi.
std::uint32_t EndAt(const std::uint8_t* ends, std::uint32_t vi)
{
    return Load<std::uint32_t>(ends + 4 * vi);
}

} // namespace

PackedRow PackedRow::BuildSparse(const RowLayout& layout, const int* cols, const Variant* values, int n)
{
    const int count = layout.Count();
    const std::uint32_t varCount = layout.VarCount();
    // One pass over the values given sorts them out: a mark per variable
    // slot given (read back in slot order, so no sort), the value given
    // last for it, and the places of the fixed values. Only the slots
    // given are visited after it: the ends of the slots between them are
    // the end before, as Build stores a null's.
    const std::uint32_t words = (varCount + 63) / 64;
    QVarLengthArray<std::uint64_t, 4> marked(words);
    std::fill(marked.begin(), marked.end(), 0);
    QVarLengthArray<int, 64> slotValue(varCount);   // read only where marked
    QVarLengthArray<int, 64> fixedAt(n);
    int fixedCount = 0;
    for (int i = 0; i < n; ++i) {
        const ColumnLayout& c = layout.Column(cols[i]);
        if (c.slot != Slot::Text && c.slot != Slot::Bytes) {
            fixedAt[fixedCount++] = i;
            continue;
        }
        marked[c.offset >> 6] |= std::uint64_t(1) << (c.offset & 63);
        slotValue[c.offset] = i;
    }
    // f(slot, value index) for each slot given, ascending.
    const auto forEachGiven = [&](auto&& f) {
        for (std::uint32_t w = 0; w < words; ++w) {
            for (std::uint64_t bits = marked[w]; bits != 0; bits &= bits - 1) {
                const std::uint32_t slot = 64 * w + std::uint32_t(std::countr_zero(bits));
                f(slot, slotValue[slot]);
            }
        }
    };
    QVarLengthArray<QByteArray, 4> bytes;   // binary values, encoded once
    const auto span = [&](int i, const std::uint8_t*& data, std::uint32_t& size) {
        const Variant& v = values[i];
        if (layout.Column(cols[i]).slot == Slot::Text) {
            const QString& s = v.StringRef();
            data = reinterpret_cast<const std::uint8_t*>(s.constData());
            size = std::uint32_t(s.size()) * 2;
        } else {
            bytes.append(v.ToBytes());
            data = reinterpret_cast<const std::uint8_t*>(bytes.last().constData());
            size = std::uint32_t(bytes.last().size());
        }
    };
    std::uint32_t varBytes = 0;
    forEachGiven([&](std::uint32_t, int i) {
        const Variant& v = values[i];
        if (v.IsEmpty())
            return;
        const std::uint32_t size = layout.Column(cols[i]).slot == Slot::Text ? std::uint32_t(v.StringRef().size()) * 2
                                                                              : std::uint32_t(v.ToBytes().size());
        varBytes = Align2(varBytes) + size;
    });
    const std::uint32_t varStart = layout.FixedEnd() + 4 * varCount;
    const std::size_t total = sizeof(Head) + Align2(varStart) + varBytes;
    auto* p = static_cast<std::uint8_t*>(std::malloc(total));
    if (!p)
        throw std::bad_alloc();
    std::memset(p, 0, sizeof(Head) + Align2(varStart));
    PackedRow row;
    row.m_p = p;
    row.Header()->refs = 1;
    row.Header()->slab = 0;
    std::uint8_t* d = p + sizeof(Head);
    // Every column null, as Build marks the empty ones; the given ones
    // cleared below.
    std::memset(d, 0xFF, std::size_t(count >> 3));
    if (count & 7)
        d[count >> 3] = std::uint8_t((1u << (count & 7)) - 1);
    std::uint8_t* var = d + Align2(varStart);
    std::uint8_t* ends = d + layout.FixedEnd();
    const std::vector<int>& varColumns = layout.VarColumns();
    std::uint32_t end = 0;
    std::uint32_t next = 0;   // the first slot whose end is not stored yet
    forEachGiven([&](std::uint32_t slot, int i) {
        FilledEnds(ends + 4 * next, slot - next, end);
        if (!values[i].IsEmpty()) {
            const int col = varColumns[slot];
            d[col >> 3] &= std::uint8_t(~(1u << (col & 7)));
            const std::uint8_t* data;
            std::uint32_t size;
            span(i, data, size);
            end = Align2(end);
            if (size)
                std::memcpy(var + end, data, size);
            end += size;
        }
        StoreAt(ends + 4 * slot, end);
        next = slot + 1;
    });
    FilledEnds(ends + 4 * next, varCount - next, end);
    // The fixed columns in the order given, so the last value given for a
    // column is the one kept: a null clears the bytes an earlier value set.
    for (int k = 0; k < fixedCount; ++k) {
        const int i = fixedAt[k];
        const int col = cols[i];
        const ColumnLayout& c = layout.Column(col);
        const std::uint8_t bit = std::uint8_t(1u << (col & 7));
        if (values[i].IsEmpty()) {
            d[col >> 3] |= bit;
            std::memset(d + c.offset, 0, WidthOf(c.slot));
        } else {
            d[col >> 3] &= std::uint8_t(~bit);
            StoreFixed<false>(d, c, values[i]);   // nothing for a detail column, as in Build
        }
    }
    return row;
}

PackedRow PackedRow::WithValue(const RowLayout& layout, int col, const Variant& value) const
{
    const ColumnLayout& c = layout.Column(col);
    if (c.slot == Slot::Text || c.slot == Slot::Bytes)
        return Spliced(layout, &col, &value, 1);
    if (c.slot == Slot::None) {
        std::vector<Variant> values(size_t(layout.Count()));
        for (int i = 0; i < layout.Count(); ++i)
            values[size_t(i)] = i == col ? value : Get(layout, i);
        return Build(layout, values.data());
    }
    // A fixed-width value: the same block with the value's bytes and null bit.
    const std::uint32_t varStart = Align2(layout.FixedEnd() + 4 * layout.VarCount());
    const std::uint32_t varBytes =
        layout.VarCount() == 0 ? 0 : Load<std::uint32_t>(Data() + layout.FixedEnd() + 4 * (layout.VarCount() - 1));
    PackedRow row = FromData(Data(), varStart + varBytes);
    std::uint8_t* d = row.m_p + sizeof(Head);
    const std::uint8_t bit = std::uint8_t(1u << (col & 7));
    if (value.IsEmpty()) {
        d[col >> 3] |= bit;
        std::memset(d + c.offset, 0, WidthOf(c.slot));
    } else {
        d[col >> 3] &= std::uint8_t(~bit);
        StoreFixed(d, c, value);
    }
    return row;
}

PackedRow PackedRow::WithValues(const RowLayout& layout, const int* cols, const Variant* values, int n) const
{
    if (n == 1)
        return WithValue(layout, cols[0], values[0]);
    bool variable = false, none = false;
    for (int i = 0; i < n && !none; ++i) {
        const Slot slot = layout.Column(cols[i]).slot;
        variable = variable || slot == Slot::Text || slot == Slot::Bytes;
        none = slot == Slot::None;
    }
    if (variable && !none)
        return Spliced(layout, cols, values, n);
    if (none) {
        std::vector<Variant> all(size_t(layout.Count()));
        for (int i = 0; i < layout.Count(); ++i)
            all[size_t(i)] = Get(layout, i);
        for (int i = 0; i < n; ++i)
            all[size_t(cols[i])] = values[i];
        return Build(layout, all.data());
    }
    PackedRow row = n == 0 ? *this : WithValue(layout, cols[0], values[0]);
    std::uint8_t* d = row.m_p + sizeof(Head);
    for (int i = 1; i < n; ++i) {
        const ColumnLayout& c = layout.Column(cols[i]);
        const std::uint8_t bit = std::uint8_t(1u << (cols[i] & 7));
        if (values[i].IsEmpty()) {
            d[cols[i] >> 3] |= bit;
            std::memset(d + c.offset, 0, WidthOf(c.slot));
        } else {
            d[cols[i] >> 3] &= std::uint8_t(~bit);
            StoreFixed(d, c, values[i]);
        }
    }
    return row;
}

PackedRow PackedRow::Spliced(const RowLayout& layout, const int* cols, const Variant* values, int n) const
{
    const std::uint32_t varCount = layout.VarCount();
    const std::uint32_t varBase = layout.VarBase();
    const std::vector<int>& varColumns = layout.VarColumns();
    // The variable slots given, ascending (the last value given for a slot
    // wins, as in WithValues), their bytes encoded once. Both lists are on
    // the stack for up to 32 texts and 16 values given: a pass over every
    // row of a table (SetFieldsInRows) allocates only the rows.
    GivenSlots given;
    GivenVariableSlots(layout, cols, n, given);
    QVarLengthArray<QByteArray, 16> bytes(n);
    const auto newSpan = [&](int i, const std::uint8_t*& data, std::uint32_t& size) {
        const ColumnLayout& c = layout.Column(cols[i]);
        if (c.slot == Slot::Text) {
            const QString& s = values[i].StringRef();
            data = reinterpret_cast<const std::uint8_t*>(s.constData());
            size = std::uint32_t(s.size()) * 2;
        } else {
            if (bytes[i].isNull())
                bytes[i] = values[i].ToBytes();
            data = reinterpret_cast<const std::uint8_t*>(bytes[i].constData());
            size = std::uint32_t(bytes[i].size());
        }
    };
    const std::uint8_t* src = Data();
    const std::uint8_t* srcVar = src + varBase;
    const std::uint8_t* srcEnds = src + layout.FixedEnd();
    const auto srcBefore = [srcEnds](std::uint32_t vi) { return vi == 0 ? 0u : EndAt(srcEnds, vi - 1); };
    // The slots between the given ones keep their bytes. Every row block
    // is laid out as Build lays it out: a null slot's end is the end before
    // it, another slot's the end before it made even plus its size. So when
    // the new row's end before a run of kept slots has the parity of this
    // row's end there, the run's bytes (with the padding between them) are
    // one block at a distance of delta = newEnd - oldEnd, an even number,
    // and each kept end is this row's end plus delta: one copy a run, not a
    // pass per slot. At the other parity (after a binary value of an odd
    // size) the run is laid out slot by slot.
    const auto keptBySlot = [&](std::uint32_t vi, std::uint32_t& end, std::uint8_t* var, std::uint8_t* ends) {
        if (IsNull(varColumns[vi])) {
            if (ends)
                StoreAt(ends + 4 * vi, end);
            return;
        }
        const std::uint32_t e = EndAt(srcEnds, vi);
        const std::uint32_t b = std::min(Align2(srcBefore(vi)), e);
        end = Align2(end);
        if (var && e > b)
            std::memcpy(var + end, srcVar + b, e - b);
        end += e - b;
        if (ends)
            StoreAt(ends + 4 * vi, end);
    };
    // The kept slots first to last - 1 after the new row's end `end`; var
    // and ends null: only the size.
    const auto kept = [&](std::uint32_t first, std::uint32_t last, std::uint32_t& end, std::uint8_t* var,
                          std::uint8_t* ends) {
        if (first >= last)
            return;
        const std::uint32_t before = srcBefore(first);
        if (((end ^ before) & 1) != 0) {
            for (std::uint32_t vi = first; vi < last; ++vi)
                keptBySlot(vi, end, var, ends);
            return;
        }
        const std::uint32_t delta = end - before;   // modulo 2^32: the new row's bytes may start before
        const std::uint32_t runEnd = EndAt(srcEnds, last - 1);
        if (var) {
            const std::uint32_t from = Align2(before);
            if (runEnd > from)
                std::memcpy(var + (from + delta), srcVar + from, runEnd - from);
            ShiftedEnds(ends + 4 * first, srcEnds + 4 * first, last - first, delta);
        }
        end = runEnd + delta;
    };
    // The size of the variable bytes, laid out as Build lays them out.
    std::uint32_t varBytes = 0;
    std::uint32_t next = 0;
    for (const GivenSlot& g : given) {
        kept(next, g.slot, varBytes, nullptr, nullptr);
        if (!values[g.value].IsEmpty()) {
            const std::uint8_t* data;
            std::uint32_t size;
            newSpan(g.value, data, size);
            varBytes = Align2(varBytes) + size;
        }
        next = g.slot + 1;
    }
    kept(next, varCount, varBytes, nullptr, nullptr);
    const std::size_t total = sizeof(Head) + varBase + varBytes;
    auto* p = static_cast<std::uint8_t*>(std::malloc(total));
    if (!p)
        throw std::bad_alloc();
    PackedRow row;
    row.m_p = p;
    row.Header()->refs = 1;
    row.Header()->slab = 0;
    std::uint8_t* d = p + sizeof(Head);
    std::memcpy(d, src, layout.FixedEnd());
    std::memset(d + layout.FixedEnd(), 0, varBase - layout.FixedEnd());
    std::uint8_t* var = d + varBase;
    std::uint8_t* ends = d + layout.FixedEnd();
    std::uint32_t end = 0;
    next = 0;
    for (const GivenSlot& g : given) {
        kept(next, g.slot, end, var, ends);
        const int col = varColumns[g.slot];
        const std::uint8_t bit = std::uint8_t(1u << (col & 7));
        if (values[g.value].IsEmpty()) {
            d[col >> 3] |= bit;
        } else {
            d[col >> 3] &= std::uint8_t(~bit);
            const std::uint8_t* data;
            std::uint32_t size;
            newSpan(g.value, data, size);
            end = Align2(end);
            if (size)
                std::memcpy(var + end, data, size);
            end += size;
        }
        StoreAt(ends + 4 * g.slot, end);
        next = g.slot + 1;
    }
    kept(next, varCount, end, var, ends);
    // The fixed columns given.
    for (int i = 0; i < n; ++i) {
        const ColumnLayout& c = layout.Column(cols[i]);
        if (c.slot == Slot::Text || c.slot == Slot::Bytes)
            continue;
        const std::uint8_t bit = std::uint8_t(1u << (cols[i] & 7));
        if (values[i].IsEmpty()) {
            d[cols[i] >> 3] |= bit;
            std::memset(d + c.offset, 0, WidthOf(c.slot));
        } else {
            d[cols[i] >> 3] &= std::uint8_t(~bit);
            StoreFixed(d, c, values[i]);
        }
    }
    return row;
}

PackedRow PackedRow::FromData(const std::uint8_t* data, std::uint32_t size)
{
    const std::size_t total = sizeof(Head) + size;
    auto* p = static_cast<std::uint8_t*>(std::malloc(total));
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p + sizeof(Head), data, size);
    PackedRow row;
    row.m_p = p;
    row.Header()->refs = 1;
    row.Header()->slab = 0;
    return row;
}

[[gnu::hot]] PackedRow PackedRow::FromData(const std::uint8_t* data, std::uint32_t size, RowSlab& slab)
{
    std::uint32_t offset = 0;
    std::uint8_t* p = slab.Take(sizeof(Head) + size, offset);
    if (!p)
        return FromData(data, size);
    std::memcpy(p + sizeof(Head), data, size);
    PackedRow row;
    row.m_p = p;
    row.Header()->refs = 1;
    row.Header()->slab = offset;
    return row;
}

void PackedRow::Drop() noexcept
{
    if (Refs().fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (const std::uint32_t slab = Header()->slab)
            RowSlab::FreeRow(m_p - slab);
        else
            std::free(m_p);
    }
    m_p = nullptr;
}

namespace {

// A slab starts with the count of its live rows, plus Bias while its carver
// still holds it: the carver takes off Bias less the rows it carved when it
// lets go, so whoever brings the count to zero frees the slab.
struct SlabHead {
    std::atomic<std::uint32_t> live;
    std::uint32_t size;
};
constexpr std::uint32_t SlabBias = 1u << 31;
constexpr std::size_t SlabFirst = (sizeof(SlabHead) + 7) & ~std::size_t(7);

// Full-size slabs let go are kept for the next rows, up to 16 MB for the
// process: the rows of a large read are carved on one thread and often
// freed on another, and memory given back to the allocator of a helper's
// arena goes back to the system and is faulted in again page by page at
// the next read.
class SlabCache {
public:
    static SlabCache& Instance()
    {
        static SlabCache* cache = new SlabCache;   // never destroyed: rows may be freed at exit
        return *cache;
    }
    void* Take() noexcept
    {
        std::lock_guard lock(m_mutex);
        if (m_free.empty())
            return nullptr;
        void* p = m_free.back();
        m_free.pop_back();
        return p;
    }
    bool Keep(void* slab) noexcept
    {
        std::lock_guard lock(m_mutex);
        if (m_free.size() >= MaxKept)
            return false;
        m_free.push_back(slab);
        return true;
    }

private:
    static constexpr std::size_t MaxKept = (16u << 20) / RowSlab::SlabBytes;
    SlabCache() { m_free.reserve(MaxKept); }
    std::mutex m_mutex;
    std::vector<void*> m_free;
};

void FreeSlab(std::uint8_t* base) noexcept
{
    auto* head = reinterpret_cast<SlabHead*>(base);
    const bool full = head->size == RowSlab::SlabBytes;
    head->~SlabHead();
    if (!full || !SlabCache::Instance().Keep(base))
        std::free(base);
}

} // namespace

[[gnu::hot]] std::uint8_t* RowSlab::Take(std::size_t bytes, std::uint32_t& offset)
{
    bytes = (bytes + 7) & ~std::size_t(7);
    if (bytes > SlabBytes / 4)
        return nullptr;
    if (!m_base || m_used + bytes > m_size) {
        Release();
        // A block the expected size does not hold takes a full slab.
        m_size = SlabFirst + bytes > m_next ? SlabBytes : m_next;
        m_next = SlabBytes;
        m_base = m_size == SlabBytes ? static_cast<std::uint8_t*>(SlabCache::Instance().Take()) : nullptr;
        if (!m_base)
            m_base = static_cast<std::uint8_t*>(std::malloc(m_size));
        if (!m_base)
            throw std::bad_alloc();
        new (m_base) SlabHead{SlabBias, std::uint32_t(m_size)};
        m_used = SlabFirst;
    }
    std::uint8_t* p = m_base + m_used;
    offset = std::uint32_t(m_used);
    m_used += bytes;
    ++m_carved;
    return p;
}

void RowSlab::Release() noexcept
{
    if (!m_base)
        return;
    auto* head = reinterpret_cast<SlabHead*>(m_base);
    const std::uint32_t drop = SlabBias - m_carved;
    if (head->live.fetch_sub(drop, std::memory_order_acq_rel) == drop) {
        FreeSlab(m_base);
    }
    m_base = nullptr;
    m_used = 0;
    m_size = 0;
    m_carved = 0;
}

void RowSlab::FreeRows(std::uint8_t* base, std::uint32_t n) noexcept
{
    auto* head = reinterpret_cast<SlabHead*>(base);
    if (head->live.fetch_sub(n, std::memory_order_acq_rel) == n) {
        FreeSlab(base);
    }
}

void PackedRow::Releaser::Release(PackedRow& row) noexcept
{
    if (!row.m_p)
        return;
    if (row.Refs().fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (const std::uint32_t offset = row.Header()->slab) {
            std::uint8_t* const slab = row.m_p - offset;
            if (slab != m_slab) {
                Flush();
                m_slab = slab;
            }
            ++m_rows;
        } else {
            std::free(row.m_p);
        }
    }
    row.m_p = nullptr;
}

void PackedRow::Releaser::Flush() noexcept
{
    if (m_rows)
        RowSlab::FreeRows(m_slab, m_rows);
    m_slab = nullptr;
    m_rows = 0;
}

void RowSlab::FreeRow(std::uint8_t* base) noexcept
{
    auto* head = reinterpret_cast<SlabHead*>(base);
    if (head->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        FreeSlab(base);
    }
}

void PackedRow::VarRange(const RowLayout& layout, int col, std::uint32_t& begin, std::uint32_t& end) const noexcept
{
    const std::uint32_t vi = layout.Column(col).offset;
    const std::uint8_t* ends = Data() + layout.FixedEnd();
    end = Load<std::uint32_t>(ends + 4 * vi);
    begin = vi == 0 ? 0 : Load<std::uint32_t>(ends + 4 * (vi - 1));
    begin = std::min(Align2(begin), end);
}

QStringView PackedRow::Text(const RowLayout& layout, int col) const
{
    if (IsNull(col))
        return {};
    std::uint32_t b, e;
    VarRange(layout, col, b, e);
    const std::uint8_t* var = Data() + Align2(layout.FixedEnd() + 4 * layout.VarCount());
    return QStringView(reinterpret_cast<const char16_t*>(var + b), qsizetype((e - b) / 2));
}

Variant PackedRow::Get(const RowLayout& layout, int col) const
{
    const ColumnLayout& c = layout.Column(col);
    if (c.slot == Slot::None)
        return Variant();   // nested details live beside the row
    if (!m_p || IsNull(col))
        return Variant::Null();
    const std::uint8_t* d = Data();
    switch (c.slot) {
    case Slot::Bool: return bool(d[c.offset]);
    case Slot::I16: return int(Load<std::int16_t>(d + c.offset));
    case Slot::U16: return int(Load<std::uint16_t>(d + c.offset));
    case Slot::I32: return int(Load<std::int32_t>(d + c.offset));
    case Slot::I64: return static_cast<long long>(Load<std::int64_t>(d + c.offset));
    case Slot::F64: return Load<double>(d + c.offset);
    case Slot::Cur: return Currency::FromUnits(Load<std::int64_t>(d + c.offset));
    case Slot::Date: return DateTime::FromMSecs(Load<std::int64_t>(d + c.offset));
    case Slot::Text: return TextPresent(layout, col).toString();
    case Slot::Bytes: {
        std::uint32_t b, e;
        VarRange(layout, col, b, e);
        const std::uint8_t* var = d + Align2(layout.FixedEnd() + 4 * layout.VarCount());
        return QByteArray(reinterpret_cast<const char*>(var + b), qsizetype(e - b));
    }
    case Slot::None: return Variant();
    }
    return Variant();
}

Decimal PackedRow::GetDecimal(const RowLayout& layout, int col) const
{
    const ColumnLayout& c = layout.Column(col);
    if (c.slot == Slot::None || !m_p || IsNull(col))
        return Decimal();   // FromVariant of Unassigned or Null
    const std::uint8_t* d = Data();
    switch (c.slot) {
    case Slot::Bool: return Decimal::FromInteger(d[c.offset] ? 1 : 0);
    case Slot::I16: return Decimal::FromInteger(Load<std::int16_t>(d + c.offset));
    case Slot::U16: return Decimal::FromInteger(Load<std::uint16_t>(d + c.offset));
    case Slot::I32: return Decimal::FromInteger(Load<std::int32_t>(d + c.offset));
    case Slot::I64: return Decimal::FromInteger(Load<std::int64_t>(d + c.offset));
    case Slot::Cur: return Decimal::FromCurrency(Currency::FromUnits(Load<std::int64_t>(d + c.offset)));
    case Slot::F64: return Decimal::FromDouble(Load<double>(d + c.offset));   // FromVariant of a Double
    default: return Decimal::FromVariant(Get(layout, col));
    }
}

int PackedRow::CompareColumn(const RowLayout& layout, int col, const PackedRow& a, const PackedRow& b,
                             bool caseInsensitive)
{
    const bool na = a.IsNull(col);
    const bool nb = b.IsNull(col);
    if (na || nb)
        return ThreeWay(int(!na), int(!nb));
    const ColumnLayout& c = layout.Column(col);
    const std::uint8_t* da = a.Data() + c.offset;
    const std::uint8_t* db = b.Data() + c.offset;
    switch (c.slot) {
    case Slot::Bool: return ThreeWay(*da, *db);
    case Slot::I16: return ThreeWay(Load<std::int16_t>(da), Load<std::int16_t>(db));
    case Slot::U16: return ThreeWay(Load<std::uint16_t>(da), Load<std::uint16_t>(db));
    case Slot::I32: return ThreeWay(Load<std::int32_t>(da), Load<std::int32_t>(db));
    case Slot::I64:
    case Slot::Cur:
    case Slot::Date: return ThreeWay(Load<std::int64_t>(da), Load<std::int64_t>(db));
    case Slot::F64: return ThreeWay(Load<double>(da), Load<double>(db));
    case Slot::Text: {
        const int r = a.Text(layout, col).compare(b.Text(layout, col),
                                                  caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case Slot::Bytes: {
        const QByteArray x = a.Get(layout, col).ToBytes();
        const QByteArray y = b.Get(layout, col).ToBytes();
        const int r = x.compare(y);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case Slot::None: return 0;
    }
    return 0;
}

int PackedRow::CompareWith(const RowLayout& layout, int col, const Variant& key, bool caseInsensitive,
                           bool partialText) const
{
    const bool nr = IsNull(col);
    const bool nk = key.IsEmpty();
    if (nr || nk)
        return ThreeWay(int(!nr), int(!nk));
    const ColumnLayout& c = layout.Column(col);
    const std::uint8_t* d = Data() + c.offset;
    switch (c.slot) {
    case Slot::Bool: return ThreeWay(int(*d), int(key.ToBool()));
    case Slot::I16: return ThreeWay(std::int64_t(Load<std::int16_t>(d)), key.ToInt64());
    case Slot::U16: return ThreeWay(std::int64_t(Load<std::uint16_t>(d)), key.ToInt64());
    case Slot::I32: return ThreeWay(std::int64_t(Load<std::int32_t>(d)), key.ToInt64());
    case Slot::I64: return ThreeWay(Load<std::int64_t>(d), key.ToInt64());
    case Slot::Cur: return ThreeWay(Load<std::int64_t>(d), key.ToCurrency().Units());
    case Slot::Date: return ThreeWay(Load<std::int64_t>(d), key.ToDateTime().MSecs());
    case Slot::F64: return ThreeWay(Load<double>(d), key.ToDouble());
    case Slot::Text: {
        QStringView mine = Text(layout, col);
        const QString& k = key.StringRef();
        if (partialText && mine.size() > k.size())
            mine = mine.left(k.size());
        const int r = mine.compare(k, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case Slot::Bytes: {
        const int r = Get(layout, col).ToBytes().compare(key.ToBytes());
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case Slot::None: return 0;
    }
    return 0;
}

bool PackedRow::SameColumn(const RowLayout& layout, int col, const PackedRow& other) const
{
    const bool na = IsNull(col);
    const bool nb = other.IsNull(col);
    if (na || nb)
        return na == nb;
    const ColumnLayout& c = layout.Column(col);
    switch (c.slot) {
    case Slot::Text:
    case Slot::Bytes: {
        std::uint32_t b1, e1, b2, e2;
        VarRange(layout, col, b1, e1);
        other.VarRange(layout, col, b2, e2);
        if (e1 - b1 != e2 - b2)
            return false;
        const std::uint32_t varStart = Align2(layout.FixedEnd() + 4 * layout.VarCount());
        return std::memcmp(Data() + varStart + b1, other.Data() + varStart + b2, e1 - b1) == 0;
    }
    case Slot::None: return true;
    default:
        return std::memcmp(Data() + c.offset, other.Data() + c.offset, WidthOf(c.slot)) == 0;
    }
}

int PackedRow::NullCount(int columns) const noexcept
{
    const std::uint8_t* const bits = Bits();
    int count = 0;
    int c = 0;
    for (; c + 64 <= columns; c += 64) {
        std::uint64_t word;
        std::memcpy(&word, bits + c / 8, 8);
        count += BitCount(word);
    }
    for (; c + 8 <= columns; c += 8)
        count += BitCount(unsigned(bits[c / 8]));
    if (c < columns)
        count += BitCount(unsigned(bits[c / 8]) & ((1u << (columns - c)) - 1));
    return count;
}

bool PackedRow::SameVariableBytes(const RowLayout& layout, const PackedRow& other) const noexcept
{
    const auto vars = std::uint32_t(layout.VarCount());
    if (vars == 0)
        return true;
    // The ends of the variable columns, then the bytes up to the last end.
    const std::uint8_t* ends = Data() + layout.FixedEnd();
    const std::uint8_t* otherEnds = other.Data() + layout.FixedEnd();
    if (std::memcmp(ends, otherEnds, 4 * vars) != 0)
        return false;
    const std::uint32_t size = Load<std::uint32_t>(ends + 4 * (vars - 1));
    const std::uint32_t varStart = Align2(layout.FixedEnd() + 4 * vars);
    return std::memcmp(Data() + varStart, other.Data() + varStart, size) == 0;
}

void PackedRow::ChangedColumns(const RowLayout& layout, const PackedRow& other, std::vector<int>& out) const
{
    const std::uint8_t* a = Data();
    const std::uint8_t* b = other.Data();
    const std::size_t start = out.size();
    const auto n = std::uint32_t(layout.Count());
    const std::uint32_t nullBytes = layout.NullBytes();
    const std::uint32_t fixedEnd = layout.FixedEnd();
    const auto differ = [](const std::uint8_t* x, const std::uint8_t* y, std::uint32_t len) {
        if (len == 8) {
            std::uint64_t u, v;
            std::memcpy(&u, x, 8);
            std::memcpy(&v, y, 8);
            return u != v;
        }
        return std::memcmp(x, y, len) != 0;
    };
    // 1. Null in one row only: changed (SameColumn's nulls first).
    for (std::uint32_t at = 0; at < nullBytes; at += 8) {
        const std::uint32_t len = std::min<std::uint32_t>(8, nullBytes - at);
        if (!differ(a + at, b + at, len))
            continue;
        for (std::uint32_t k = at; k < at + len; ++k) {
            for (unsigned bits = unsigned(a[k] ^ b[k]); bits != 0; bits &= bits - 1) {
                const std::uint32_t col = 8 * k + std::uint32_t(std::countr_zero(bits));
                if (col < n && layout.Column(int(col)).slot != Slot::None)
                    out.push_back(int(col));
            }
        }
    }
    // 2. A fixed column null in neither row whose bytes differ (the bytes of
    // a column are side by side: one entry per column).
    // 64 bytes the same in both rows (most of a change's fixed part) are
    // passed over by one test (four 16-byte compares where SSE2 is), then
    // 32 (a narrow row's fixed part); the blocks that differ and the last
    // bytes are looked at 8 bytes at a time.
    const auto differBlock = [](const std::uint8_t* x, const std::uint8_t* y, std::uint32_t len) {
#if defined(__SSE2__)
        const auto at = [](const std::uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
        __m128i same = _mm_and_si128(_mm_cmpeq_epi8(at(x), at(y)), _mm_cmpeq_epi8(at(x + 16), at(y + 16)));
        if (len == 64)
            same = _mm_and_si128(same, _mm_and_si128(_mm_cmpeq_epi8(at(x + 32), at(y + 32)),
                                                     _mm_cmpeq_epi8(at(x + 48), at(y + 48))));
        return _mm_movemask_epi8(same) != 0xFFFF;
#else
        std::uint64_t u[8], v[8];
        std::memcpy(u, x, len);
        std::memcpy(v, y, len);
        std::uint64_t d = 0;
        for (std::uint32_t k = 0; k < len / 8; ++k)
            d |= u[k] ^ v[k];
        return d != 0;
#endif
    };
    int last = -1;   // a column's bytes may span two words
    for (std::uint32_t from = nullBytes; from < fixedEnd;) {
        const std::uint32_t left = fixedEnd - from;
        const std::uint32_t block = left >= 64 ? 64 : left >= 32 ? 32 : left;
        const std::uint32_t to = from + block;
        const bool differs = block < 32 || differBlock(a + from, b + from, block);
        from = to;
        if (!differs)
            continue;
        for (std::uint32_t at = to - block; at < to; at += 8) {
            const std::uint32_t len = std::min<std::uint32_t>(8, to - at);
            if (!differ(a + at, b + at, len))
                continue;
            for (std::uint32_t k = at; k < at + len; ++k) {
                if (a[k] == b[k])
                    continue;
                const int col = layout.FixedColumnAt(k);
                if (col == last)
                    continue;
                last = col;
                if (!IsNull(col) && !other.IsNull(col))
                    out.push_back(col);
            }
        }
    }
    // 3. A variable column null in neither row, read when the variable
    // bytes differ.
    const auto vars = std::uint32_t(layout.VarCount());
    const std::uint8_t* const endsA = a + fixedEnd;
    const std::uint8_t* const endsB = b + fixedEnd;
    if (vars > 0 && std::memcmp(endsA, endsB, 4 * vars) == 0) {
        // Every column at the same place in both rows (an edit that kept
        // the texts' lengths: a renumbered level code): the bytes are
        // compared a word at a time and only a column holding a byte that
        // differs is compared whole (the padding before a column may
        // differ without the column differing).
        const std::uint32_t varBase = layout.VarBase();
        const std::uint32_t size = Load<std::uint32_t>(endsA + 4 * (vars - 1));
        const std::uint8_t* const va = a + varBase;
        const std::uint8_t* const vb = b + varBase;
        const std::vector<int>& varColumns = layout.VarColumns();
        std::uint32_t vi = 0;   // the slot the bytes at `at` belong to, or one before it
        for (std::uint32_t at = 0; at < size;) {
            const std::uint32_t len = std::min<std::uint32_t>(8, size - at);
            if (!differ(va + at, vb + at, len)) {
                at += len;
                continue;
            }
            std::uint32_t k = at;
            while (va[k] == vb[k])
                ++k;
            while (Load<std::uint32_t>(endsA + 4 * vi) <= k)
                ++vi;
            const int col = varColumns[vi];
            const std::uint32_t end = Load<std::uint32_t>(endsA + 4 * vi);
            const std::uint32_t begin = std::min(Align2(vi == 0 ? 0 : Load<std::uint32_t>(endsA + 4 * (vi - 1))), end);
            if (k >= begin && !IsNull(col) && !other.IsNull(col) &&
                std::memcmp(va + begin, vb + begin, end - begin) != 0)
                out.push_back(col);
            at = k >= begin ? end : begin;   // past the column, or on to its first byte
        }
    } else if (!SameVariableBytes(layout, other)) {
        for (const int col : layout.VarColumns())
            if (!IsNull(col) && !other.IsNull(col) && !SameColumn(layout, col, other))
                out.push_back(col);
    }
    std::sort(out.begin() + std::ptrdiff_t(start), out.end());
}

RowStore::RowStore(const QList<FieldDesc>& fields) : m_fields(fields), m_layout(fields) {}

RowStore::~RowStore() { Clear(); }

Record* RowStore::NewRecord()
{
    Record* r;
    if (!m_free.empty()) {
        r = m_free.back();
        m_free.pop_back();
    } else {
        if (m_chunks.empty() || m_chunkUsed >= ChunkSizeAt(m_chunks.size() - 1)) {
            m_chunks.push_back(std::make_unique<Record[]>(ChunkSizeAt(m_chunks.size())));
            m_chunkUsed = 0;
        }
        r = &m_chunks.back()[m_chunkUsed++];
    }
    r->id = NextId();
    r->status = usUnmodifiedV;
    return r;
}

void RowStore::FreeRecord(Record* r)
{
    r->cur = PackedRow();
    r->base = PackedRow();
    r->details.reset();
    r->id = 0;
    r->status = usUnmodifiedV;
    m_free.push_back(r);
}

int RowStore::OrderIndex(const Record* r) const
{
    const auto it = std::find(order.begin(), order.end(), r);
    return it == order.end() ? -1 : int(it - order.begin());
}

void RowStore::Erase(Record* r)
{
    const int i = OrderIndex(r);
    if (i >= 0)
        order.erase(order.begin() + i);
    log.erase(std::remove_if(log.begin(), log.end(), [r](const LogEntry& e) { return e.record == r; }),
              log.end());
    FreeRecord(r);
}

namespace {
std::atomic<std::uint32_t> lastId{0};
} // namespace

std::uint32_t RowStore::NextId()
{
    std::uint32_t id = ++lastId;
    while (id == 0)
        id = ++lastId;
    return id;
}

void RowStore::AppendRecords(std::size_t n)
{
    if (n == 0)
        return;
    auto block = std::make_unique<Record[]>(n);
    Record* records = block.get();
    m_chunks.push_back(std::move(block));
    // NewRecord starts a chunk of its own after this one.
    m_chunkUsed = ChunkFull;
    // One block of ids, unless it would wrap past zero.
    const std::uint32_t first = n < 0xFFFFFFFFu ? lastId.fetch_add(std::uint32_t(n)) + 1 : 0;
    const bool wraps = first == 0 || std::uint64_t(first) + n - 1 > 0xFFFFFFFFull;
    order.reserve(order.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        Record* r = records + i;
        r->id = wraps ? NextId() : first + std::uint32_t(i);
        order.push_back(r);
    }
}

std::shared_ptr<RowStore> RowStore::CopyOf(const RowStore& source, const QList<FieldDesc>& fields)
{
    auto copy = std::make_shared<RowStore>(fields);
    copy->packetAttributes = source.packetAttributes;
    copy->packetParams = source.packetParams;
    std::unordered_map<const Record*, Record*> made;
    made.reserve(source.order.size());
    copy->AppendRecords(source.order.size());
    for (std::size_t i = 0; i < source.order.size(); ++i) {
        const Record* from = source.order[i];
        Record* to = copy->order[i];
        to->cur = from->cur;
        to->base = from->base;
        to->status = from->status;
        if (from->details)
            to->details = std::make_unique<std::vector<DataPacket>>(*from->details);
        made.emplace(from, to);
    }
    copy->log.reserve(source.log.size());
    for (const LogEntry& entry : source.log)
        copy->log.push_back(LogEntry{made.at(entry.record), entry.prevStatus, entry.prevValues});
    return copy;
}

void RowStore::TakeRows(RowStore& other)
{
    std::swap(m_chunks, other.m_chunks);
    std::swap(m_free, other.m_free);
    std::swap(m_chunkUsed, other.m_chunkUsed);
    std::swap(order, other.order);
    std::swap(log, other.log);
    packetAttributes = other.packetAttributes;
    packetParams = other.packetParams;
}

void RowStore::Clear()
{
    // The rows first, in the order they were mostly carved in: their slabs'
    // counts taken down a run at a time.
    {
        PackedRow::Releaser releaser;
        for (LogEntry& e : log)
            releaser.Release(e.prevValues);
        for (Record* r : order) {
            releaser.Release(r->cur);
            releaser.Release(r->base);
        }
    }
    log.clear();
    order.clear();
    m_free.clear();
    m_chunks.clear();
    m_chunkUsed = 0;
}

namespace {

// The helper thread that frees the stores RowStore::Release hands it, one
// after another; started at the first and stopped (after the last is
// freed) when the process ends.
class StoreReleaser {
public:
    static StoreReleaser& Instance()
    {
        static StoreReleaser releaser;
        return releaser;
    }
    ~StoreReleaser()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    // False when there is no helper to be had (the caller frees the store).
    bool Hand(std::shared_ptr<RowStore>& store) noexcept
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return false;
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread([this] { Run(); });
                } catch (const std::system_error&) {
                    return false;
                }
            }
            try {
                m_stores.push_back(std::move(store));
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        m_wake.notify_one();
        return true;
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || !m_stores.empty(); });
            if (m_stores.empty())
                return;
            std::shared_ptr<RowStore> store = std::move(m_stores.front());
            m_stores.pop_front();
            lock.unlock();
            store.reset();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<RowStore>> m_stores;
    std::thread m_thread;
    bool m_stop = false;
};

// Below this many rows a store is freed faster than it is handed on.
constexpr std::size_t MinReleasedRows = 8192;

} // namespace

void RowStore::Release(std::shared_ptr<RowStore>&& store) noexcept
{
    std::shared_ptr<RowStore> s = std::move(store);
    // No look at the rows: one of them held elsewhere keeps its block (the
    // counts are atomic), and only a layout with DataSet columns gives
    // records detail packets.
    if (!s || s.use_count() != 1 || s->order.size() < MinReleasedRows || !s->log.empty() || !s->cursors.empty() ||
        s->Layout().DetailCount() > 0)
        return;
    StoreReleaser::Instance().Hand(s);
}

} // namespace platform::detail
