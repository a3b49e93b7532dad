/*
 * Holds the in-memory side of a data packet: attribute lookup, compact row storage, value-by-value
 * equality, and the checks that a packet's fields, parameters and rows fit together. A row is a
 * single allocation of a head, mark blocks of 64 positions each, and a packed list of the values
 * that are neither Null nor Unassigned; the methods that change a row keep these three in step.
 * Shape checks run fields first, then parameters, then rows, because the row check walks nested
 * packets along the field list. Field lists that passed are remembered per thread, so the same
 * list is not checked again while its entry lasts. DecodePacket picks the binary or XML decoder
 * from the first bytes.
 */
#include "platform/data/DataPacket.h"
#include "platform/data/EmptyDetails.h"

#include "platform/data/PacketCommon_p.h"

#include <QSet>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- attributes

const Variant& AttributeList::Value(const QString& name) const
{
    // Shared by every failed lookup, so the method can return a reference. A found value is a
    // reference into the list and holds only until the list changes.
    static const Variant unassigned;
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return unassigned;
}

// Tells a stored Unassigned value from a missing name, which Value answers alike.
bool AttributeList::Contains(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An existing entry keeps its position and the spelling of its name: setting "ABC" where "abc" is
// present changes only the value. This keeps names unique when case is ignored, which lookup and
// removal rely on, as both stop at the first match.
void AttributeList::Set(const QString& name, const Variant& value)
{
    for (auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

void AttributeList::Remove(const QString& name)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            m_items.removeAt(i);
            return;
        }
    }
}

// Equal when both hold the same names (ignoring case) with the same values,
// in any order: the XML encoding keeps text attributes apart from typed ones.
bool operator==(const AttributeList& a, const AttributeList& b)
{
    // With equal counts and names unique ignoring case, looking up a's names in b is enough; b
    // cannot hold an extra one.
    if (a.m_items.size() != b.m_items.size())
        return false;
    for (const auto& item : a.m_items) {
        const auto match = std::find_if(b.m_items.begin(), b.m_items.end(), [&](const auto& other) {
            return other.first.compare(item.first, Qt::CaseInsensitive) == 0;
        });
        // The lookup ignores case but the spelling found must then be identical, so "Abc" and
        // "abc" make the lists unequal.
        if (match == b.m_items.end() || match->first != item.first || !packet::SameValue(item.second, match->second))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- equality

bool operator==(const FieldDesc& a, const FieldDesc& b)
{
    // Nested fields are compared by content through DetailFields, so an absent nested list equals
    // an empty one. The comparison recurses through further levels.
    return a.name == b.name && a.type == b.type && a.size == b.size && a.precision == b.precision &&
           a.required == b.required && a.readOnly == b.readOnly && a.provFlags == b.provFlags &&
           a.origin == b.origin && a.attributes == b.attributes &&
           packet::DetailFields(a) == packet::DetailFields(b);
}

// ---------------------------------------------------------------- rows

PacketRow::PacketRow(const PacketRow& other) : state(other.state), details(other.details)
{
    // A row of size zero takes over only state and details; room reserved in the other row is not
    // copied.
    if (!other.m_size)
        return;
    const int used = BlocksFor(other.m_size);
    const int count = other.m_head->count;
    // Sized to what is in use, not to the other row's capacity. Kept() must be taken after this,
    // since the values start behind the block area and that area may be shorter here.
    Regrow(used, count);
    std::memcpy(static_cast<void*>(Blocks()), other.Blocks(), sizeof(Block) * std::size_t(used));
    const Variant* from = other.Kept();
    Variant* to = Kept();
    try {
        for (int k = 0; k < count; ++k) {
            ::new (static_cast<void*>(to + k)) Variant(from[k]);
            // Counted one by one, so that if a copy throws, Clear destroys exactly the values
            // already built. The destructor does not run for a constructor that throws, hence the
            // explicit Clear.
            ++m_head->count;
        }
    } catch (...) {
        Clear();
        throw;
    }
    m_size = other.m_size;
}

// Moves the row into a new allocation with room for at least the given blocks and values, never
// less than it holds. Pointers from Blocks() and Kept() are invalid afterwards. The allocation
// comes before any change, so a failure there leaves the row as it was. Blocks beyond those in use
// are left uninitialised; whoever extends the size must fill them.
void PacketRow::Regrow(int blocks, int capacity)
{
    const int count = m_head ? m_head->count : 0;
    const int used = BlocksFor(m_size);
    blocks = std::max(blocks, used);
    capacity = std::max(capacity, count);
    auto* head = static_cast<Head*>(::operator new(sizeof(Head) + sizeof(Block) * std::size_t(blocks) +
                                                   sizeof(Variant) * std::size_t(capacity)));
    head->capacity = capacity;
    head->count = count;
    head->blocks = blocks;
    head->spare = 0;
    if (m_head) {
        auto* to = reinterpret_cast<Block*>(head + 1);
        std::memcpy(static_cast<void*>(to), Blocks(), sizeof(Block) * std::size_t(used));
        // Values begin after all the allocated blocks, used or not, so a change in the number of
        // blocks also shifts where the values lie.
        Variant* const values = reinterpret_cast<Variant*>(to + blocks);
        Variant* const old = Kept();
        // A Variant's move does not throw.
        for (int k = 0; k < count; ++k) {
            ::new (static_cast<void*>(values + k)) Variant(std::move(old[k]));
            old[k].~Variant();
        }
        ::operator delete(m_head);
    }
    m_head = head;
}

// Doubles the room for values (4, 8, 16 and so on), so repeated insertions do not reallocate each
// time. Needs an existing head.
void PacketRow::Grow()
{
    Regrow(m_head->blocks, m_head->capacity < 4 ? 4 : 2 * m_head->capacity);
}

// Prepares the block for the position at m_size without changing m_size. It is meant for a size
// that is a multiple of 64; otherwise it would wipe the marks of a block in use. At size 128, w is
// 2, and if the room is short it grows to 5 blocks.
void PacketRow::OpenBlock()
{
    const int w = m_size >> 6;
    if (!m_head)
        Regrow(1, 4);
    else if (m_head->blocks <= w)
        Regrow(2 * w + 1, m_head->capacity);
    // Every value kept so far lies in an earlier block, so the whole count is this block's
    // starting offset in the kept list.
    Blocks()[w] = Block{0, 0, m_head->count};
}

// Ends the kept values but leaves the marks in the blocks as they were, so a caller must reset the
// marks or free the storage before the row is read again.
void PacketRow::DestroyKept()
{
    if (!m_head)
        return;
    Variant* const values = Kept();
    for (int k = 0; k < m_head->count; ++k)
        values[k].~Variant();
    m_head->count = 0;
}

// Null counts as assigned; only Unassigned positions are left out.
int PacketRow::AssignedCount() const
{
    int n = 0;
    for (int w = 0, blocks = BlocksFor(m_size); w < blocks; ++w)
        n += Count(Blocks()[w].kept | Blocks()[w].nulls);
    return n;
}

// Replaces the value at i, inserting into or removing from the packed list as needed. Null and
// Unassigned take no slot there, so storing one over a kept value shortens the list.
void PacketRow::Set(int i, Variant value)
{
    Q_ASSERT(unsigned(i) < unsigned(m_size));
    const int w = i >> 6;
    const std::uint64_t bit = std::uint64_t(1) << (i & 63);
    const VariantType t = value.Type();
    const bool keep = t != VariantType::Unassigned && t != VariantType::Null;
    // Growing must come before the block and value pointers below are taken, because it moves the
    // storage.
    if (keep && !(Blocks()[w].kept & bit) && m_head->count == m_head->capacity)
        Grow();
    Block& b = Blocks()[w];
    Variant* const values = Kept();
    const int count = m_head->count;
    // The slot is the number of kept values before position i: those of earlier blocks plus the
    // lower bits of this one. For i = 67, w is 1 and the bit is the fourth; with before = 10 and
    // positions 64 and 66 kept, the slot is 12.
    const int at = int(b.before) + Count(b.kept & (bit - 1));
    int moved = 0;   // change of the kept count for the blocks after this one
    if (b.kept & bit) {
        if (keep) {
            // A kept position has no null mark and the count does not change, so nothing else
            // needs updating.
            values[at] = std::move(value);
            return;
        }
        // Closes the gap by moving later values down one slot; the last slot is then left
        // moved-from and is destroyed.
        std::move(values + at + 1, values + count, values + at);
        values[count - 1].~Variant();
        m_head->count = count - 1;
        b.kept &= ~bit;
        moved = -1;
    } else if (keep) {
        if (at == count) {
            ::new (static_cast<void*>(values + count)) Variant(std::move(value));
        } else {
            ::new (static_cast<void*>(values + count)) Variant(std::move(values[count - 1]));
            // The slot past the end is raw memory, so the last value was constructed there rather
            // than assigned. With 5 values and slot 2, value 4 goes to slot 5, values 2 and 3 move
            // to 3 and 4, and slot 2 takes the new one.
            std::move_backward(values + at, values + count - 1, values + count);
            values[at] = std::move(value);
        }
        m_head->count = count + 1;
        b.kept |= bit;
        moved = 1;
    }
    if (t == VariantType::Null)
        b.nulls |= bit;
    else
        b.nulls &= ~bit;
    // Later blocks store how many values precede them, so one inserted or removed here shifts them
    // all by one.
    if (moved)
        for (int k = w + 1, blocks = BlocksFor(m_size); k < blocks; ++k)
            Blocks()[k].before += moved;
}

// Makes room without changing the size or any value. A negative kept asks for one slot per
// position; room already present is never reduced.
void PacketRow::Reserve(int n, int kept)
{
    if (kept < 0)
        kept = n;
    const int blocks = BlocksFor(std::max(n, 0));
    if (blocks == 0 && kept <= 0)
        return;
    if (!m_head || m_head->blocks < blocks || m_head->capacity < kept)
        Regrow(std::max(blocks, m_head ? m_head->blocks : 0), std::max(kept, m_head ? m_head->capacity : 0));
}

// New positions are Unassigned, and a negative size counts as zero. Shrinking destroys the values
// cut off but keeps the allocation for reuse.
void PacketRow::Resize(int n)
{
    if (n < 0)
        n = 0;
    if (n == m_size)
        return;
    if (n > m_size) {
        const int used = BlocksFor(m_size);
        const int blocks = BlocksFor(n);
        // Only new blocks are initialised below. The free bits of the old last block are already
        // zero, because shrinking clears them.
        if (!m_head || m_head->blocks < blocks)
            Regrow(blocks, m_head ? m_head->capacity : 0);
        Block* const all = Blocks();
        for (int w = used; w < blocks; ++w)
            all[w] = Block{0, 0, m_head->count};
        m_size = n;
        return;
    }
    const int blocks = BlocksFor(n);
    int keep = 0;
    if (blocks > 0) {
        Block& last = Blocks()[blocks - 1];
        // Clears marks past the new end, which growth and row equality need to be zero. Shrinking
        // to 70 leaves 6 positions in block 1, so the mask is 0x3F. At a multiple of 64 the mask
        // would come out as zero and erase a full block, so it is skipped.
        if (n & 63) {
            const std::uint64_t keepBits = (std::uint64_t(1) << (n & 63)) - 1;
            last.kept &= keepBits;
            last.nulls &= keepBits;
        }
        keep = int(last.before) + Count(last.kept);
    }
    Variant* const values = Kept();
    for (int k = keep; k < m_head->count; ++k)
        values[k].~Variant();
    m_head->count = keep;
    m_size = n;
}

// Drops the old values and sets n Unassigned positions, with room for the given number of kept
// values. The caller fills in marks, values and each block's offset, which start at zero.
void PacketRow::BeginFill(int n, int kept)
{
    DestroyKept();
    // With the size and count at zero, a Regrow below carries nothing over from the old contents.
    m_size = 0;
    const int blocks = BlocksFor(n);
    if (blocks == 0 && kept <= 0)
        return;
    if (!m_head || m_head->blocks < blocks || m_head->capacity < kept)
        Regrow(blocks, kept);
    std::memset(static_cast<void*>(Blocks()), 0, sizeof(Block) * std::size_t(blocks));
    m_size = n;
}

void PacketRow::SetValues(const Variant* values, int n)
{
    packet::RowAccess::Assign<false>(*this, values, n);
}

// Moves the values out of the list only when no other list shares its data; a shared one is
// copied, so its other holders keep their values.
void PacketRow::SetValues(QList<Variant>&& values)
{
    if (!values.isDetached()) {
        SetValues(std::as_const(values));
        return;
    }
    packet::RowAccess::Assign<true>(*this, values.data(), int(values.size()));
}

// A negative count means up to the end, and a start past the end gives an empty list. The row is
// walked from its first position, so the cost grows with from as well as count.
QList<Variant> PacketRow::Values(int from, int count) const
{
    if (from < 0)
        from = 0;
    if (count < 0 || count > m_size - from)
        count = std::max(0, m_size - from);
    QList<Variant> out;
    out.reserve(count);
    int i = 0;
    for (const Variant& v : Each()) {
        if (i >= from + count)
            break;
        if (i++ >= from)
            out.append(v);
    }
    return out;
}

// Frees the storage, unlike a resize to zero. The row's state and details stay.
void PacketRow::Clear()
{
    DestroyKept();
    ::operator delete(m_head);
    m_head = nullptr;
    m_size = 0;
}

// A row keeps Null and Unassigned only as marks and every other value in
// its kept list, so two rows hold the same values exactly when their marks
// agree and their kept values are the same one by one.
bool operator==(const PacketRow& a, const PacketRow& b)
{
    if (a.state != b.state || a.m_size != b.m_size || a.details != b.details)
        return false;
    if (!a.m_size)
        return true;
    // The offsets in the blocks need no comparison, since they follow from the kept marks.
    const int count = a.m_head->count;
    if (count != b.m_head->count)
        return false;
    for (int w = 0, blocks = PacketRow::BlocksFor(a.m_size); w < blocks; ++w) {
        if (a.Blocks()[w].kept != b.Blocks()[w].kept || a.Blocks()[w].nulls != b.Blocks()[w].nulls)
            return false;
    }
    for (int k = 0; k < count; ++k) {
        if (!packet::SameValue(a.Kept()[k], b.Kept()[k]))
            return false;
    }
    return true;
}

bool operator==(const PacketParam& a, const PacketParam& b)
{
    return a.name == b.name && a.type == b.type && a.direction == b.direction && a.size == b.size &&
           packet::SameValue(a.value, b.value);
}

bool operator==(const DataPacket& a, const DataPacket& b)
{
    return a.fields == b.fields && a.rows == b.rows && a.params == b.params && a.attributes == b.attributes;
}

int DataPacket::FieldIndex(const QString& name) const
{
    // Names equal ignoring case have the same length (Qt folds case one
    // UTF-16 unit at a time and a shorter name compares unequal): names of
    // another length are passed over without the folding compare.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i].name;
        if (field.size() == name.size() && field.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------- shape

namespace packet {

// Strict equality: types must agree, so an Integer 1 differs from an Int64 1, and Null differs
// from Unassigned. Arrays are compared element by element under the same rules.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.Type() != b.Type())
        return false;
    switch (a.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return true;
    case VariantType::Boolean:
        return a.ToBool() == b.ToBool();
    case VariantType::Integer:
    case VariantType::Int64:
        return a.ToInt64() == b.ToInt64();
    case VariantType::Double: {
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        // Compared by bits: a NaN equals the same NaN, while 0.0 and -0.0 differ.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case VariantType::Currency:
        return a.ToCurrency() == b.ToCurrency();
    case VariantType::DateTime:
        return a.ToDateTime() == b.ToDateTime();
    case VariantType::String:
        return a.StringRef() == b.StringRef();
    case VariantType::Bytes:
        return a.ToBytes() == b.ToBytes();
    case VariantType::Array: {
        const VariantArray x = a.ToArray();
        const VariantArray y = b.ToArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!SameValue(x[i], y[i]))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Counts this level only, not fields inside nested lists. It is the number of detail packets each
// row must have.
int DataSetFieldCount(const QList<FieldDesc>& fields)
{
    int n = 0;
    for (const FieldDesc& f : fields)
        n += f.type == FieldType::DataSet;
    return n;
}

// The shared empty list lets callers take a reference even where no nested list is set.
const QList<FieldDesc>& DetailFields(const FieldDesc& field)
{
    static const QList<FieldDesc> none;
    return field.detailFields ? *field.detailFields : none;
}

void ThrowFieldNameTooLong()
{
    // The limit is exclusive: a name of MaxFieldNameLength characters is already refused, so the
    // longest allowed is one less.
    throw FormatError(QStringLiteral("Field name cannot be longer then %1 characters.  Try setting "
                                     "ObjectView to True on the dataset")
                          .arg(MaxFieldNameLength - 1));
}

namespace {

// The name as the duplicate check compares it: case-folded. A name of
// ASCII letters only (every name of the schema) folds to its lower case,
// worked out here without Unicode's tables; any other takes them.
QString FoldedName(const QString& name)
{
    QString folded = name;
    // data() detaches the copy, so writing through this pointer leaves name alone. A character
    // outside ASCII drops the partly folded copy and folds the original instead.
    char16_t* c = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0, n = folded.size(); i < n; ++i) {
        if (c[i] >= 0x80)
            return name.toCaseFolded();
        if (c[i] >= u'A' && c[i] <= u'Z')
            c[i] = char16_t(c[i] + (u'a' - u'A'));
    }
    return folded;
}

} // namespace

namespace {

std::vector<std::unique_ptr<KnownFieldList>>& KnownLists()
{
    // One cache per thread, so no lock is needed. Entries are held by pointer, so their addresses
    // survive reordering of the vector; they end when RememberFieldList evicts them.
    thread_local std::vector<std::unique_ptr<KnownFieldList>> lists;
    return lists;
}

// The entry at i moved to the front (the oldest entries sit at the back).
KnownFieldList* Front(std::vector<std::unique_ptr<KnownFieldList>>& lists, std::size_t i)
{
    // Entries before i keep their order: a, b, c, d with i = 2 becomes c, a, b, d.
    if (i > 0)
        std::rotate(lists.begin(), lists.begin() + std::ptrdiff_t(i), lists.begin() + std::ptrdiff_t(i) + 1);
    return lists.front().get();
}

} // namespace

// Finds a list by its buffer, not its contents; an equal list built separately is not found. The
// entry shares the buffer, which keeps it from being freed and reused, and a copy changed later
// detaches to another one. Empty lists are excluded because they have no buffer of their own to
// tell them apart.
KnownFieldList* FindFieldList(const QList<FieldDesc>& fields)
{
    if (fields.isEmpty())
        return nullptr;
    auto& lists = KnownLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const QList<FieldDesc>& known = lists[i]->fields;
        if (known.constData() == fields.constData() && known.size() == fields.size())
            return Front(lists, i);
    }
    return nullptr;
}

KnownFieldList& RememberFieldList(const QList<FieldDesc>& fields)
{
    if (KnownFieldList* known = FindFieldList(fields))
        return *known;
    auto& lists = KnownLists();
    // The back holds the entry unused for longest, as each hit moves its entry to the front. A
    // reference returned earlier must not be held across later calls that may evict it.
    if (lists.size() >= std::size_t(KnownFieldLists))
        lists.pop_back();
    auto entry = std::make_unique<KnownFieldList>();
    entry->fields = fields;
    lists.insert(lists.begin(), std::move(entry));
    return *lists.front();
}

// Finds an entry whose recorded encoding is a prefix of bytes. Entries without one are skipped, as
// an empty prefix would match any input, and the length test keeps the comparison within the
// available bytes.
KnownFieldList* FindFieldListBinary(const unsigned char* bytes, std::size_t available)
{
    auto& lists = KnownLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const QByteArray& binary = lists[i]->binary;
        if (!binary.isEmpty() && std::size_t(binary.size()) <= available &&
            std::memcmp(binary.constData(), bytes, std::size_t(binary.size())) == 0)
            return Front(lists, i);
    }
    return nullptr;
}

void ValidateFieldList(const QList<FieldDesc>& fields, int depth)
{
    // Only the outermost list uses the cache: a nested list that is valid by itself may still lie
    // too deep here.
    if (depth == 0) {
        if (const KnownFieldList* known = FindFieldList(fields); known && known->valid)
            return;
    }
    if (depth > MaxDepth)
        throw FormatError(QStringLiteral("Data packet nested deeper than %1 levels").arg(MaxDepth));
    QSet<QString> seen;
    seen.reserve(fields.size());
    for (const FieldDesc& f : fields) {
        if (f.name.isEmpty())
            throw FormatError(QStringLiteral("Data packet has a field without a name"));
        if (f.name.size() >= MaxFieldNameLength)
            ThrowFieldNameTooLong();
        // Names must differ by more than case: "ID" and "Id" in one list are refused. Each nested
        // list has its own set, so a name may recur at another level.
        const QString key = FoldedName(f.name);
        if (seen.contains(key))
            throw FormatError(QStringLiteral("Data packet has the field name \"%1\" more than once").arg(f.name));
        seen.insert(key);
        if (f.type > FieldType::DataSet)
            throw FormatError(QStringLiteral("The field \"%1\" has the unknown type %2").arg(f.name).arg(int(f.type)));
        if (f.type == FieldType::DataSet)
            ValidateFieldList(DetailFields(f), depth + 1);
    }
    // Reached only when no check threw, nested lists included, so a refused list is never marked
    // valid.
    if (depth == 0 && !fields.isEmpty())
        RememberFieldList(fields).valid = true;
}

void ValidateParams(const QList<PacketParam>& params)
{
    for (const PacketParam& p : params) {
        if (p.type > FieldType::DataSet || p.direction > ParamDirection::Result)
            throw FormatError(QStringLiteral("The parameter \"%1\" has an unknown type or direction").arg(p.name));
    }
}

// Needs a field list already accepted by ValidateFieldList: the recursion follows its nested
// fields, so the depth limit checked there bounds this one too. Row numbers in messages start at
// 1.
void ValidateRows(const QList<FieldDesc>& fields, const std::vector<PacketRow>& rows, int depth)
{
    const int details = DataSetFieldCount(fields);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PacketRow& row = rows[r];
        if (row.Size() != fields.size())
            throw FormatError(QStringLiteral("Row %1 of the data packet has %2 values for %3 fields")
                                  .arg(r + 1)
                                  .arg(row.Size())
                                  .arg(fields.size()));
        if (row.state & ~KnownRowStateBits)
            throw FormatError(QStringLiteral("Row %1 of the data packet has the unknown row state %2")
                                  .arg(r + 1)
                                  .arg(row.state));
        if (row.details.size() != std::size_t(details))
            throw FormatError(QStringLiteral("Row %1 of the data packet has %2 detail packets for %3 "
                                             "nested fields")
                                  .arg(r + 1)
                                  .arg(row.details.size())
                                  .arg(details));
        // Counts DataSet fields, not columns. With fields Integer, DataSet, String, DataSet, the
        // fourth field's packet is details[1].
        std::size_t d = 0;
        for (const FieldDesc& f : fields) {
            if (f.type != FieldType::DataSet)
                continue;
            const DataPacket& detail = row.details[d++];
            const QList<FieldDesc>& expected = DetailFields(f);
            // Checked before the recursion, so the detail rows are measured against the fields
            // their own packet carries.
            if (detail.fields != expected)
                throw FormatError(QStringLiteral("Row %1: the detail packet of \"%2\" does not have the "
                                                 "fields of its nested field")
                                      .arg(r + 1)
                                      .arg(f.name));
            ValidateParams(detail.params);
            ValidateRows(expected, detail.rows, depth + 1);
        }
    }
}

} // namespace packet

// Gives one rowless packet per DataSet field, in field order, as ValidateRows expects of a row.
// Deeper levels need none, since details belong to rows.
std::vector<DataPacket> EmptyDetails(const QList<FieldDesc>& fields)
{
    std::vector<DataPacket> out;
    for (const FieldDesc& d : fields) {
        if (d.type != FieldType::DataSet)
            continue;
        DataPacket p;
        if (d.detailFields)
            p.fields = *d.detailFields;
        out.push_back(std::move(p));
    }
    return out;
}

// Throws FormatError at the first mismatch and returns normally when the shape holds.
void ValidatePacketShape(const DataPacket& packet)
{
    packet::ValidateFieldList(packet.fields);
    packet::ValidateParams(packet.params);
    packet::ValidateRows(packet.fields, packet.rows);
}

DataPacket DecodePacket(const QByteArray& bytes)
{
    if (LooksLikeBinaryPacket(bytes))
        return DecodeBinaryPacket(bytes);
    // Skips a UTF-8 byte order mark and blanks only to find the first real character; the XML
    // decoder still receives the bytes whole. A mark followed by two spaces and "<" is recognised
    // at index 5.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i < bytes.size() && bytes[i] == '<')
        return DecodeXmlPacket(bytes);
    // Input of blanks alone is not empty here and gets the second message.
    if (bytes.isEmpty())
        throw FormatError(QStringLiteral("The data packet is empty"));
    throw FormatError(QStringLiteral("The data is neither a binary nor an XML data packet"));
}

} // namespace platform
