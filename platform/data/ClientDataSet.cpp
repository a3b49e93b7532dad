#include "platform/data/ClientDataSet.h"

#include "platform/core/BitCount.h"
#include "platform/core/Errors.h"
#include "platform/core/TextPieces.h"
#include "platform/data/Abort.h"
#include "platform/data/EmptyDetails.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/PacketCommon_p.h"
#include "platform/data/RowStore.h"

#include <QFile>
#include <QVarLengthArray>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace platform {

using detail::LogEntry;
using detail::PackedRow;
using detail::Record;
using detail::RowLayout;
using detail::RowStore;

namespace {

// The required fields as they stand now, copied for a bulk write: its row
// loop may call out to code that changes them.
QVarLengthArray<const Field*, 16> RequiredNow(const std::vector<const Field*>& kept)
{
    return QVarLengthArray<const Field*, 16>(kept.begin(), kept.end());
}

constexpr std::uint8_t kInsertion = 0xFF;
const QString kChangeLogAttr = QStringLiteral("CHANGE_LOG");
const QString kDeltaAttr = QStringLiteral("DATASET_DELTA");

// True when kept (not null) holds the characters of text. A delta's texts
// are mostly codes and names of a few characters, compared here a
// character at a time in less than the call to a general comparison costs.
inline bool KeptTextIs(const QString& kept, QStringView text)
{
    const qsizetype n = text.size();
    if (kept.isNull() || kept.size() != n)
        return false;
    const QChar* a = kept.constData();
    const QChar* b = text.data();
    if (n > 16)
        return std::memcmp(a, b, size_t(n) * sizeof(QChar)) == 0;
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool IsEditState(DataSetState s)
{
    return s == dsEdit || s == dsInsert;
}

// Keeps a value for the time of a scope.
template <class T>
class Scoped {
public:
    Scoped(T& slot, T value) : m_slot(slot), m_old(slot) { slot = value; }
    ~Scoped() { m_slot = m_old; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    T& m_slot;
    T m_old;
};

} // namespace

struct ClientDataSet::KeyBuffer {
    std::vector<Variant> start, end;
    bool editingEnd = false;
};

// A record as the filter expression reads it.
class ClientDataSet::RecordRow final : public FilterRow {
public:
    RecordRow(const RowLayout& layout, const Record* r) : m_layout(layout), m_record(r) {}
    Variant Value(int index) const override { return m_record->cur.Get(m_layout, index); }

private:
    const RowLayout& m_layout;
    const Record* m_record;
};

// ---------------------------------------------------------------- lifetime

namespace {

// The last generation given out to a dataset of the process (fields and
// contents draw from it alike).
std::atomic<std::uint64_t> g_lastGeneration{0};

std::uint64_t NextGeneration()
{
    return g_lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

ClientDataSet::ClientDataSet() : m_fieldsGeneration(NextGeneration()), m_contentsGeneration(NextGeneration()) {}

ClientDataSet::ClientDataSet(const QString& name)
    : m_name(name), m_fieldsGeneration(NextGeneration()), m_contentsGeneration(NextGeneration())
{
}

ClientDataSet::~ClientDataSet()
{
    const auto listeners = m_listeners;
    for (DataSetListener* l : listeners)
        l->DataSetEvent(*this, DataEvent::Destroyed, 0);
    if (m_store) {
        auto& cursors = m_store->cursors;
        cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    }
}

void ClientDataSet::Fail(const QString& message) const
{
    if (m_name.isEmpty())
        throw DataError(message);
    throw DataError(m_name + QStringLiteral(": ") + message);
}

void ClientDataSet::CheckActive() const
{
    if (m_state == dsInactive)
        Fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void ClientDataSet::CheckCanModify() const
{
    if (m_readOnly)
        Fail(QStringLiteral("Cannot modify a read-only dataset"));
}

const RowLayout& ClientDataSet::Layout() const
{
    return m_store->Layout();
}

// ---------------------------------------------------------------- fields

Field& ClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        throw RangeError(QStringLiteral("Field index %1 out of range").arg(index));
    return *m_fields[size_t(index)];
}

namespace {

// A hash of a field name that names equal but for case share: the length
// and the characters folded to ASCII lower case; any other character adds
// only its presence (case folding keeps a name's length). Four characters
// go into one step, so that a name of twelve takes three multiplications.
std::uint32_t NameHash(const QString& name)
{
    const auto fold = [](char16_t u) -> std::uint64_t {
        if (u >= 0x80) {
            const char16_t folded = QChar::toCaseFolded(u);
            u = folded < 0x80 ? folded : char16_t(0x80);
        }
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + (u'a' - u'A'));
        return u;
    };
    const char16_t* c = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype n = name.size();
    std::uint64_t h = 14695981039346656037ull ^ std::uint64_t(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint64_t four = fold(c[i]) | fold(c[i + 1]) << 16 | fold(c[i + 2]) << 32 | fold(c[i + 3]) << 48;
        h = (h ^ four) * 1099511628211ull;
    }
    std::uint64_t rest = 0;
    for (int shift = 0; i < n; ++i, shift += 16)
        rest |= fold(c[i]) << shift;
    h = (h ^ rest) * 1099511628211ull;
    return std::uint32_t(h ^ (h >> 29));
}

bool SameName(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

} // namespace

void ClientDataSet::BuildNameSlots() const
{
    std::size_t size = 8;
    while (size < m_fields.size() * 2)
        size *= 2;
    m_nameSlots.assign(size, NameSlot{0, 0});
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const QString& name = m_fields[i]->m_name;
        const std::uint32_t h = NameHash(name);
        std::size_t at = h & mask;
        bool taken = false;
        while (m_nameSlots[at].field != 0) {
            const NameSlot& slot = m_nameSlots[at];
            if (slot.hash == h && SameName(m_fields[slot.field - 1]->m_name, name)) {
                taken = true;   // an earlier field of the name keeps it
                break;
            }
            at = (at + 1) & mask;
        }
        if (!taken)
            m_nameSlots[at] = NameSlot{h, std::uint32_t(i + 1)};
    }
}

Field* ClientDataSet::FindField(const QString& name) const
{
    if (m_fields.empty())
        return nullptr;
    // A name of static text (its data never freed, never written) finds its
    // field by its address; the field's name must still be it, written the
    // same way.
    LiteralSlot* literal = nullptr;
    if (!name.data_ptr().isMutable() && !name.isEmpty()) {
        if (m_literalSlots.empty())
            m_literalSlots.resize(LiteralSlots);
        const auto address = reinterpret_cast<std::uintptr_t>(name.constData());
        literal = &m_literalSlots[((address >> 3) ^ (address >> 11)) & (LiteralSlots - 1)];
        if (literal->epoch == m_namesEpoch && literal->text == name.constData() &&
            literal->size == std::uint32_t(name.size()) && literal->field != 0 && literal->field <= m_fields.size()) {
            Field* f = m_fields[literal->field - 1].get();
            if (f->m_name.size() == name.size() &&
                std::memcmp(f->m_name.constData(), name.constData(), std::size_t(name.size()) * sizeof(QChar)) == 0)
                return f;
        }
    }
    if (m_nameSlots.empty())
        BuildNameSlots();
    const std::uint32_t h = NameHash(name);
    const std::size_t mask = m_nameSlots.size() - 1;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const NameSlot& slot = m_nameSlots[at];
        if (slot.field == 0)
            return nullptr;
        if (slot.hash == h) {
            Field* f = m_fields[slot.field - 1].get();
            if (SameName(f->m_name, name)) {
                if (literal)
                    *literal = LiteralSlot{name.constData(), std::uint32_t(name.size()), slot.field, m_namesEpoch};
                return f;
            }
        }
    }
}

Field& ClientDataSet::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return *f;
    Fail(QStringLiteral("Field '%1' not found").arg(name));
}

Field& ClientDataSet::AddField(const QString& name, FieldType type, int size)
{
    if (Active())
        Fail(QStringLiteral("Cannot add field '%1' to an open dataset").arg(name));
    if (FindField(name))
        Fail(QStringLiteral("Duplicate field name '%1'").arg(name));
    if (name.trimmed().isEmpty())
        Fail(QStringLiteral("Field name missing"));
    auto f = std::unique_ptr<Field>(new Field(this, name, type, size, fkData));
    f->m_persistent = true;
    f->m_fieldIndex = int(m_fields.size());
    m_fields.push_back(std::move(f));
    // A look-up by name may find another field now: the fields of the
    // last Close no longer come back under their generation.
    m_spareGeneration = 0;
    m_fieldsAsBuilt = false;
    m_requiredKept = false;
    FieldsChanged();
    return *m_fields.back();
}

Field& ClientDataSet::AddCalculatedField(const QString& name, FieldType type, int size)
{
    Field& f = AddField(name, type, size);
    f.m_kind = fkCalculated;
    return f;
}

Field& ClientDataSet::AddLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                                     ClientDataSet* lookupDataSet, const QString& lookupKeyFields,
                                     const QString& lookupResultField)
{
    if (!lookupDataSet)
        Fail(QStringLiteral("Lookup field '%1' has no lookup dataset").arg(name));
    if (SplitFieldNames(keyFields).size() != SplitFieldNames(lookupKeyFields).size() || keyFields.trimmed().isEmpty())
        Fail(QStringLiteral("Lookup field '%1': key fields and lookup key fields differ in number").arg(name));
    Field& f = AddField(name, type, size);
    f.m_kind = fkLookup;
    f.m_keyFields = keyFields;
    f.m_lookupDataSet = lookupDataSet;
    f.m_lookupKeyFields = lookupKeyFields;
    f.m_lookupResultField = lookupResultField;
    return f;
}

void ClientDataSet::ClearFields()
{
    if (Active())
        Fail(QStringLiteral("Cannot remove the fields of an open dataset"));
    m_fieldsGeneration = NextGeneration();
    m_fields.clear();
    m_spareFields.clear();
    m_spareGeneration = 0;
    m_fieldsAsBuilt = false;
    m_requiredKept = false;
    m_builtDescs = QList<FieldDesc>();
    FieldsChanged();
    m_columnFields.clear();
    Notify(DataEvent::LayoutChanged);
}

Variant ClientDataSet::FieldValues(const QString& names) const
{
    const QStringList list = SplitFieldNames(names);
    if (list.size() == 1)
        return FieldByName(list[0]).Value();
    VariantArray values;
    for (const QString& n : list)
        values.append(FieldByName(n).Value());
    return values;
}

void ClientDataSet::SetFieldValues(const QString& names, const Variant& values)
{
    const QStringList list = SplitFieldNames(names);
    if (list.size() == 1) {
        FieldByName(list[0]).SetValue(values);
        return;
    }
    const VariantArray array = values.ToArray();
    if (array.size() != list.size())
        Fail(QStringLiteral("%1 values given for %2 fields").arg(array.size()).arg(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        FieldByName(list[i]).SetValue(array[i]);
}

QList<FieldDesc> ClientDataSet::DescsFromDefs() const
{
    QList<FieldDesc> descs;
    if (!m_fieldDefs.IsEmpty()) {
        for (const FieldDef& d : m_fieldDefs.Items()) {
            FieldDesc f;
            f.name = d.Name;
            f.type = d.DataType;
            f.size = d.Size;
            f.precision = d.Precision;
            f.required = d.Required;
            f.readOnly = d.ReadOnly;
            f.provFlags = pfInUpdate | pfInWhere;
            descs.append(f);
        }
        return descs;
    }
    for (const auto& f : m_fields) {
        if (f->m_kind == fkData)
            descs.append(f->Desc());
    }
    return descs;
}

// Checks that the persistent data fields exist in descs with a matching type.
static void CheckPersistent(const ClientDataSet& ds, const std::vector<std::unique_ptr<Field>>& fields,
                            const QList<FieldDesc>& descs)
{
    for (const auto& f : fields) {
        if (f->Kind() != fkData)
            continue;
        const FieldDesc* found = nullptr;
        for (const FieldDesc& d : descs) {
            if (d.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                found = &d;
        }
        const QString prefix = ds.Name().isEmpty() ? QString() : ds.Name() + QStringLiteral(": ");
        if (!found)
            throw DataError(prefix + QStringLiteral("Field '%1' not found").arg(f->FieldName()));
        if (found->type != f->DataType())
            throw DataError(prefix + QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                                         .arg(f->FieldName(), FieldTypeName(f->DataType()), FieldTypeName(found->type)));
    }
}

void ClientDataSet::BuildFields(const QList<FieldDesc>& descs)
{
    const std::uint64_t spareGeneration = std::exchange(m_spareGeneration, 0);
    // The fields of the last Close as they were built from this very list
    // (the same shared list: the store of a snapshot of it, or a reopen of
    // it), untouched since and still at their places: what the comparing
    // path below gives (every field taken as it is, the generation and the
    // name table back), without reading a field. A field whose property or
    // event was set, a persistent field, another list (even one equal to
    // it) or fields dropped without being kept take the comparing path.
    if (m_fieldsAsBuilt && m_fields.empty() && spareGeneration != 0 && m_spareFields.size() == size_t(descs.size()) &&
        descs.constData() == m_builtDescs.constData() && descs.size() == m_builtDescs.size()) {
        m_fields = std::move(m_spareFields);
        m_spareFields.clear();
        m_columnFields.resize(m_fields.size());
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_columnFields[i] = m_fields[i].get();
        m_fieldsGeneration = spareGeneration;
        m_descsAsStored = true;
        m_calcValues.clear();
        m_calcValid = false;
        return;
    }
    m_fieldsAsBuilt = false;
    m_requiredKept = false;
    std::vector<std::unique_ptr<Field>> persistent;
    for (auto& f : m_fields) {
        if (f->m_persistent)
            persistent.push_back(std::move(f));
    }
    const bool anyPersistent = !persistent.empty();
    m_fields.clear();
    m_fields.reserve(std::size_t(descs.size()) + persistent.size());
    // The fields of the last Close, when the packet has the same columns
    // (names, types and sizes in order): the same Field objects again (a
    // document's datasets reopen on every save, and pointers callers hold
    // stay valid). One as it was built is taken as it is; one a caller
    // changed is set back to what building it would give (its properties
    // and events cleared, the packet's FIELDPROPS applied again).
    // A column whose type or size changed (a computed column typed by its
    // values) gets a new field; the others keep theirs.
    std::vector<std::unique_ptr<Field>> spare = std::move(m_spareFields);
    m_spareFields.clear();
    const bool sameCount = spare.size() == size_t(descs.size());
    std::vector<bool> reuseAt(sameCount ? spare.size() : 0, false);
    // A spare field as building it from its column would make it (its
    // description, the name among it, compared once here).
    std::vector<bool> builtAt(sameCount ? spare.size() : 0, false);
    bool reuse = sameCount;
    // The name table the spare fields were looked up by (kept by the
    // Close) serves again when every name comes back at its place.
    bool sameNames = sameCount && persistent.empty();
    for (size_t i = 0; sameCount && i < spare.size(); ++i) {
        const FieldDesc& d = descs[qsizetype(i)];
        const Field& f = *spare[i];
        builtAt[i] = f.AsBuiltFrom(d);
        const bool sameName = builtAt[i] || f.m_name == d.name;
        reuseAt[i] = f.m_kind == fkData && !f.m_persistent && f.m_type == d.type && f.m_size == d.size && sameName;
        reuse = reuse && reuseAt[i];
        sameNames = sameNames && sameName;
    }
    m_columnFields.assign(size_t(descs.size()), nullptr);
    // Every column's field is the one it was before the Close: the same
    // objects at the same places, so the generation they had comes back.
    bool allSpare = reuse && spareGeneration != 0;
    for (qsizetype i = 0; i < descs.size(); ++i) {
        const FieldDesc& d = descs[i];
        std::unique_ptr<Field> field;
        for (auto& p : persistent) {
            if (p && p->m_kind == fkData && p->m_name.compare(d.name, Qt::CaseInsensitive) == 0) {
                field = std::move(p);
                allSpare = false;
                break;
            }
        }
        if (!field && sameCount && reuseAt[size_t(i)]) {
            field = std::move(spare[size_t(i)]);
            if (!builtAt[size_t(i)])
                field->BuildFrom(d);
        }
        if (!field) {
            field.reset(new Field(this, d.name, d.type, d.size, fkData));
            field->BuildFrom(d);
        }
        field->m_detailFields = d.detailFields;
        field->m_column = int(i);
        field->m_calcSlot = -1;
        field->m_fieldIndex = int(m_fields.size());
        m_columnFields[size_t(i)] = field.get();
        m_fields.push_back(std::move(field));
    }
    int slot = 0;
    for (auto& p : persistent) {
        if (!p)
            continue;
        p->m_column = -1;
        p->m_calcSlot = slot++;
        p->m_fieldIndex = int(m_fields.size());
        m_fields.push_back(std::move(p));
    }
    m_fieldsGeneration = allSpare ? spareGeneration : NextGeneration();
    if (!sameNames)
        FieldsChanged();
    m_calcValues.assign(size_t(slot), Variant::Null());
    m_calcValid = false;
    // Without a persistent field every field was just built from its
    // column, taken as built from it (AsBuiltFrom), or set back to that
    // (BuildFrom), and given the column's detail fields: each has the
    // description at its place. A persistent field keeps its own
    // properties, and may differ from its column in the case of its name.
    m_fieldsAsBuilt = !anyPersistent;
    m_descsAsStored = m_fieldsAsBuilt;
    m_builtDescs = m_fieldsAsBuilt ? descs : QList<FieldDesc>();
}

void ClientDataSet::DropDynamicFields(bool keepSpare)
{
    const std::uint64_t built = m_fieldsGeneration;
    m_fieldsGeneration = NextGeneration();
    m_descsAsStored = false;
    // Fields as they were built, kept at their places (index, column) for
    // BuildFields to take back as they are: what the loop below gives
    // (every field spare, the name table kept), without reading a field.
    // While closed they answer no read or write (the dataset is inactive).
    if (keepSpare && m_fieldsAsBuilt && !m_fields.empty()) {
        m_spareFields = std::move(m_fields);
        m_fields.clear();
        m_spareGeneration = built;
        m_columnFields.clear();
        return;
    }
    m_fieldsAsBuilt = false;
    m_requiredKept = false;
    m_builtDescs = QList<FieldDesc>();
    std::vector<std::unique_ptr<Field>> kept;
    const std::size_t before = m_fields.size();
    m_spareFields.clear();
    m_spareGeneration = 0;
    for (auto& f : m_fields) {
        if (f->m_persistent) {
            f->m_column = -1;
            f->m_fieldIndex = int(kept.size());
            kept.push_back(std::move(f));
        } else if (keepSpare && f->m_kind == fkData) {
            f->m_column = -1;
            f->m_fieldIndex = -1;
            m_spareFields.push_back(std::move(f));
        }
    }
    m_fields = std::move(kept);
    if (!m_spareFields.empty())
        m_spareGeneration = built;
    // Without fields no look-up reads the name table: it stays for the
    // spare fields' return (BuildFields) when they were every field, in
    // the order the table numbers them.
    if (!m_fields.empty() || m_spareFields.empty() || m_spareFields.size() != before)
        FieldsChanged();
    m_columnFields.clear();
}

// ---------------------------------------------------------------- reading and writing values

const Record* ClientDataSet::ReadRecord() const
{
    if (m_probe)
        return m_probe;
    EnsureView();
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_pos)];
}

// Inlined into its three readers, which are each a call from Field.
[[gnu::always_inline]] inline ClientDataSet::ReadSource ClientDataSet::SourceOfRead(const Field& f, bool keepText) const
{
    CheckActive();
    ReadSource source;
    if (f.m_kind != fkData)
        return source;
    if (f.m_column < 0)
        Fail(QStringLiteral("Field '%1' is not bound to the data").arg(f.m_name));
    if (m_state == dsSetKey && m_keyBuffer) {
        const auto& buf = m_keyBuffer->editingEnd ? m_keyBuffer->end : m_keyBuffer->start;
        source.value = &buf[size_t(f.m_column)];
    } else if (!m_probe && !m_editValues.empty()) {
        // A fixed-width column the edit has not read or written is read
        // from the row the edit started from (unchanged while it lasts):
        // the value EditValue would copy into the edit's slot, without the
        // copy, the mark and the slot's release at the Post. A text read
        // as a value is kept in its slot at its first read, so that later
        // reads share it; a reader that makes no value of it (keepText
        // false: a test for null, a decimal) reads the row.
        const size_t c = size_t(f.m_column);
        if (!m_editColumns.empty() && m_editColumns[c] == ecUnread) {
            const detail::Slot slot = Layout().Column(f.m_column).slot;
            if (!keepText || (slot != detail::Slot::Text && slot != detail::Slot::Bytes)) {
                source.row = &m_editBase;
                source.stored = true;
                return source;
            }
        }
        source.value = &EditValue(f.m_column);
    } else {
        const Record* r = ReadRecord();
        source.row = r ? &r->cur : nullptr;
        source.stored = true;
    }
    return source;
}

Decimal ClientDataSet::ReadDecimal(const Field& f) const
{
    const ReadSource source = SourceOfRead(f, false);
    if (source.value)
        return Decimal::FromVariant(*source.value);
    if (source.stored)
        return source.row ? source.row->GetDecimal(Layout(), f.m_column) : Decimal();
    return Decimal::FromVariant(ReadField(f));
}

bool ClientDataSet::ReadsNull(const Field& f) const
{
    const ReadSource source = SourceOfRead(f, false);
    if (source.value)
        return source.value->IsEmpty();
    if (source.stored) {
        // Get gives Null for a null bit and nothing (Unassigned) for a
        // nested-details column: both empty.
        return !source.row || !*source.row || source.row->IsNull(f.m_column) ||
               Layout().Column(f.m_column).slot == detail::Slot::None;
    }
    return ReadField(f).IsEmpty();
}

namespace {

// StoredValue's text: the one kept for the column when it is the same
// (kept: one string per column of a layout of `columns` columns; texts
// longer than `longest` are neither kept nor shared).
Variant SharedText(std::vector<QString>& kept, std::size_t columns, int column, QStringView text, qsizetype longest)
{
    if (text.size() > longest)
        return text.toString();
    if (kept.size() != columns)
        kept.assign(columns, QString());
    QString& last = kept[size_t(column)];
    if (!KeptTextIs(last, text))
        last = text.toString();
    return last;
}

} // namespace

// Inlined into ReadField and EditValue: a value that is not a text costs
// one test more than the row's Get.
[[gnu::always_inline]] inline Variant ClientDataSet::StoredValue(const PackedRow& row, int column) const
{
    const RowLayout& layout = Layout();
    if (layout.Column(column).slot != detail::Slot::Text || !row || row.IsNull(column)) [[likely]]
        return row.Get(layout, column);
    return SharedText(m_readTexts, size_t(layout.Count()), column, row.TextPresent(layout, column), kSharedTextChars);
}

Variant ClientDataSet::ReadField(const Field& f) const
{
    const ReadSource source = SourceOfRead(f, true);
    if (source.value)
        return *source.value;
    if (source.stored)
        return source.row ? StoredValue(*source.row, f.m_column) : Variant::Null();
    // Calculated and lookup fields: computed once per record.
    auto* self = const_cast<ClientDataSet*>(this);
    const void* target = m_probe ? static_cast<const void*>(m_probe)
                                 : (!m_editValues.empty() ? static_cast<const void*>(&m_editValues)
                                                          : static_cast<const void*>(ReadRecord()));
    if (m_calcDepth == 0 && (!m_calcValid || m_calcRecord != target)) {
        self->m_calcRecord = static_cast<const Record*>(target);
        self->ComputeCalcFields();
    }
    return m_calcValues[size_t(f.m_calcSlot)];
}

void ClientDataSet::ComputeCalcFields()
{
    std::fill(m_calcValues.begin(), m_calcValues.end(), Variant::Null());
    m_calcValid = true;
    if (m_calcValues.empty())
        return;
    if (!m_probe && m_editValues.empty() && !ReadRecord())
        return;
    ++m_calcDepth;
    try {
        for (const auto& f : m_fields) {
            if (f->m_kind == fkLookup)
                m_calcValues[size_t(f->m_calcSlot)] = LookupValue(*f);
        }
        if (OnCalcFields) {
            Scoped<DataSetState> state(m_state, dsCalcFields);
            OnCalcFields(*this);
        }
    } catch (...) {
        --m_calcDepth;
        throw;
    }
    --m_calcDepth;
}

Variant ClientDataSet::LookupValue(const Field& f)
{
    ClientDataSet* other = f.m_lookupDataSet;
    if (!other || !other->Active())
        return Variant::Null();
    const QStringList keys = SplitFieldNames(f.m_keyFields);
    Variant keyValues;
    if (keys.size() == 1) {
        keyValues = FieldByName(keys[0]).Value();
    } else {
        VariantArray a;
        for (const QString& k : keys)
            a.append(FieldByName(k).Value());
        keyValues = a;
    }
    const Variant v = other->Lookup(f.m_lookupKeyFields, keyValues, f.m_lookupResultField);
    return v.IsEmpty() ? Variant::Null() : f.Convert(v);
}

Variant ClientDataSet::RecordValue(const Record* r, const Field& f)
{
    Scoped<const Record*> probe(m_probe, r);
    const Variant v = f.Value();
    if (f.m_kind != fkData)
        m_calcValid = false;
    return v;
}

void ClientDataSet::WriteField(Field& f, const Variant& value)
{
    CheckActive();
    if (m_state == dsSetKey && m_keyBuffer) {
        if (f.m_kind != fkData)
            Fail(QStringLiteral("Field '%1' is not part of the data").arg(f.DisplayName()));
        auto& buf = m_keyBuffer->editingEnd ? m_keyBuffer->end : m_keyBuffer->start;
        buf[size_t(f.m_column)] = value.IsUnassigned() ? Variant::Null() : f.Convert(value);
        return;
    }
    if (f.m_kind != fkData) {
        if (m_state != dsCalcFields)
            Fail(QStringLiteral("Field '%1' cannot be modified").arg(f.DisplayName()));
        m_calcValues[size_t(f.m_calcSlot)] = f.Convert(value);
        return;
    }
    if (!IsEditState(m_state) || m_probe)
        Fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (f.m_readOnly)
        Fail(QStringLiteral("Field '%1' cannot be modified").arg(f.DisplayName()));
    Variant v = f.Convert(value);
    // The value written over is not read from the row: a column the edit
    // has not read keeps an empty slot, and a refused value gives it back
    // unread.
    const size_t c = size_t(f.m_column);
    const std::uint8_t mark = m_editColumns.empty() ? std::uint8_t(ecWritten) : m_editColumns[c];
    Variant& slot = m_editValues[c];
    Variant old = std::move(slot);
    slot = std::move(v);
    if (!m_editColumns.empty())
        m_editColumns[c] = ecWritten;
    if (f.OnValidate) {
        try {
            f.OnValidate(f);
        } catch (...) {
            m_editValues[c] = std::move(old);
            if (!m_editColumns.empty())
                m_editColumns[c] = mark;
            throw;
        }
    }
    m_modified = true;
    m_calcValid = false;
    if (f.OnChange)
        f.OnChange(f);
    Notify(DataEvent::FieldChanged, f.m_fieldIndex);
}

Variant ClientDataSet::FieldOldValue(const Field& f) const
{
    CheckActive();
    if (f.m_kind != fkData)
        return f.Value();
    const Record* r = m_probe ? m_probe : (m_editRecord ? m_editRecord : (m_editValues.empty() ? ReadRecord() : nullptr));
    if (!r)
        return Variant::Null();
    if (r->status == detail::usInsertedV)
        return Variant::Null();
    if (r->base)
        return r->base.Get(Layout(), f.m_column);
    return r->cur.Get(Layout(), f.m_column);
}

Variant ClientDataSet::FieldNewValue(const Field& f) const
{
    if (m_reconcileError && f.m_kind == fkData && !m_corrections[size_t(f.m_column)].IsUnassigned())
        return m_corrections[size_t(f.m_column)];
    return f.Value();
}

void ClientDataSet::SetFieldNewValue(const Field& f, const Variant& value)
{
    if (!m_reconcileError || f.m_kind != fkData)
        Fail(QStringLiteral("Field '%1': a new value can only be set while reconciling").arg(f.DisplayName()));
    m_corrections[size_t(f.m_column)] = f.Convert(value);
}

Variant ClientDataSet::FieldCurValue(const Field& f) const
{
    if (!m_reconcileError || f.m_kind != fkData)
        return Variant();
    const auto& cur = m_reconcileError->currentValues;
    if (f.m_column < cur.size())
        return cur[f.m_column];
    return Variant();
}

// ---------------------------------------------------------------- opening and closing

void ClientDataSet::Activate(std::shared_ptr<RowStore> store)
{
    BuildFields(store->Fields());
    m_store = std::move(store);
    m_store->cursors.push_back(this);
    m_state = dsBrowse;
    m_modified = false;
    m_probe = nullptr;
    try {
        m_index = ResolveIndex();
        ParseFilter();
        RebuildView();
    } catch (...) {
        m_store->cursors.erase(std::remove(m_store->cursors.begin(), m_store->cursors.end(), this),
                               m_store->cursors.end());
        m_store.reset();
        m_view.clear();
        m_state = dsInactive;
        DropDynamicFields();
        throw;
    }
    SetCurrent(m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
}

void ClientDataSet::CreateDataSet()
{
    const QList<FieldDesc> descs = DescsFromDefs();
    if (descs.isEmpty())
        Fail(QStringLiteral("No fields defined. Cannot create dataset"));
    DataPacket shape;
    shape.fields = descs;
    ValidatePacketShape(shape);
    if (Active())
        Close();
    Fire(BeforeOpen);
    auto store = std::make_shared<RowStore>(descs);
    CheckPersistent(*this, m_fields, descs);
    Activate(std::move(store));
    m_allFetched = true;
    Notify(DataEvent::ActiveChanged);
    Fire(AfterOpen);
    DoAfterScroll();
}

void ClientDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen);
    std::shared_ptr<RowStore> store;
    if (!m_providerName.isEmpty()) {
        if (!m_remoteServer)
            Fail(QStringLiteral("Remote server not assigned for provider '%1'").arg(m_providerName));
        int recsOut = 0;
        store = FetchStore(m_packetRecords, grMetaData | grReset, recsOut);
    } else {
        Fail(QStringLiteral("Missing data provider or data packet"));
    }
    CheckPersistent(*this, m_fields, store->Fields());
    Activate(std::move(store));
    Notify(DataEvent::ActiveChanged);
    Fire(AfterOpen);
    DoAfterScroll();
}

void ClientDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose);
    FreeEditBuffer();
    if (m_store) {
        auto& cursors = m_store->cursors;
        cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    }
    // A large store of this cursor alone is freed on a helper.
    RowStore::Release(std::move(m_store));
    m_view.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_state = dsInactive;
    m_filter.reset();
    m_keyBuffer.reset();
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    m_calcValid = false;
    DropDynamicFields(true);
    Notify(DataEvent::ActiveChanged);
    Fire(AfterClose);
}

void ClientDataSet::ReopenEmpty()
{
    if (!Active()) {
        Open();
        return;
    }
    auto store = std::make_shared<RowStore>(m_store->Fields());
    store->packetAttributes = m_store->packetAttributes;
    store->packetParams = m_store->packetParams;
    Close();
    SetStore(std::move(store));
}

void ClientDataSet::EmptyDataSet()
{
    CheckActive();
    if (IsEditState(m_state))
        Cancel();
    for (ClientDataSet* c : m_store->cursors) {
        if (c != this && IsEditState(c->m_state))
            c->Cancel();
    }
    m_store->Clear();
    for (ClientDataSet* c : m_store->cursors) {
        c->m_view.clear();
        c->m_viewDirty = false;
        c->m_pos = -1;
        c->m_bof = c->m_eof = true;
        c->m_calcValid = false;
        c->Notify(DataEvent::DataSetChanged);
    }
}

void ClientDataSet::CopyStructure(const ClientDataSet& source)
{
    FieldDefs defs;
    if (source.Active()) {
        for (const auto& f : source.m_fields) {
            if (f->m_kind != fkData)
                continue;
            FieldDef& d = defs.Add(f->m_name, f->m_type, f->m_size, f->m_required);
            d.Precision = f->m_precision;
            d.ReadOnly = f->m_readOnly;
        }
    } else {
        defs = source.m_fieldDefs;
    }
    if (Active())
        Close();
    m_fieldDefs = defs;
    CreateDataSet();
}

// ---------------------------------------------------------------- the view

std::vector<ClientDataSet::IndexKey> ClientDataSet::ResolveIndex() const
{
    std::vector<IndexKey> keys;
    QString fields, desc, caseIns;
    unsigned options = 0;
    if (!m_indexName.isEmpty()) {
        const IndexDef* def = m_indexDefs.Find(m_indexName);
        if (!def)
            Fail(QStringLiteral("Index '%1' not found").arg(m_indexName));
        fields = def->Fields;
        desc = def->DescFields;
        caseIns = def->CaseInsFields;
        options = def->Options;
    } else {
        fields = m_indexFieldNames;
    }
    const QStringList descList = SplitFieldNames(desc);
    const QStringList ciList = SplitFieldNames(caseIns);
    for (const QString& name : SplitFieldNames(fields)) {
        const Field& f = FieldByName(name);
        if (f.m_kind != fkData || f.m_column < 0 || f.m_type == FieldType::DataSet)
            Fail(QStringLiteral("Field '%1' cannot be used in an index").arg(f.m_name));
        IndexKey k;
        k.column = f.m_column;
        k.descending = (options & ixDescending) || descList.contains(name, Qt::CaseInsensitive);
        k.caseInsensitive = (options & ixCaseInsensitive) || ciList.contains(name, Qt::CaseInsensitive);
        keys.push_back(k);
    }
    return keys;
}

void ClientDataSet::ParseFilter()
{
    m_filter.reset();
    if (!m_filtered || m_filterText.trimmed().isEmpty() || !m_store)
        return;
    const RowLayout& layout = Layout();
    auto resolve = [this, &layout](QStringView name) -> std::optional<FilterField> {
        const Field* f = FindField(name.toString());
        if (!f || f->m_kind != fkData || f->m_column < 0)
            return std::nullopt;
        return FilterField{f->m_column, layout.Column(f->m_column).type};
    };
    unsigned options = 0;
    if (m_filterOptions & foCaseInsensitive)
        options |= foCaseInsensitive;
    if (m_filterOptions & foNoPartialCompare)
        options |= foNoPartialCompare;
    // A parse depends on the text, the options and the fields' columns and
    // types, which hold until the fields are built again.
    if (m_parsedFiltersGeneration != m_fieldsGeneration) {
        m_parsedFilters.clear();
        m_parsedFiltersGeneration = m_fieldsGeneration;
    }
    QString key = QString::number(options) + u'\x1f' + m_filterText;
    if (const auto it = m_parsedFilters.find(key); it != m_parsedFilters.end()) {
        m_filter = it->second;
        return;
    }
    auto parsed = std::make_shared<const FilterExpression>(FilterExpression::Parse(m_filterText, resolve, options));
    if (m_parsedFilters.size() >= 64)
        m_parsedFilters.clear();
    m_parsedFilters.emplace(std::move(key), parsed);
    m_filter = std::move(parsed);
}

int ClientDataSet::CompareRecords(const Record* a, const Record* b) const
{
    const RowLayout& layout = Layout();
    for (const IndexKey& k : m_index) {
        int r = PackedRow::CompareColumn(layout, k.column, a->cur, b->cur, k.caseInsensitive);
        if (r)
            return k.descending ? -r : r;
    }
    return 0;
}

int ClientDataSet::CompareKey(const Record* r, const VariantArray& key, int count, bool partial) const
{
    const RowLayout& layout = Layout();
    for (int i = 0; i < count; ++i) {
        const IndexKey& k = m_index[size_t(i)];
        const bool text = layout.Column(k.column).slot == detail::Slot::Text;
        int c = r->cur.CompareWith(layout, k.column, key[i], k.caseInsensitive, partial && text && i == count - 1);
        if (c)
            return k.descending ? -c : c;
    }
    return 0;
}

bool ClientDataSet::InRange(const Record* r) const
{
    if (!m_rangeActive)
        return true;
    if (!m_rangeStart.isEmpty() && CompareKey(r, m_rangeStart, int(m_rangeStart.size()), false) < 0)
        return false;
    if (!m_rangeEnd.isEmpty() && CompareKey(r, m_rangeEnd, int(m_rangeEnd.size()), false) > 0)
        return false;
    return true;
}

bool ClientDataSet::PassesFilter(const Record* r)
{
    if (!m_filtered)
        return true;
    if (m_filter && !m_filter->IsEmpty() && !m_filter->Matches(RecordRow(Layout(), r)))
        return false;
    if (OnFilterRecord) {
        Scoped<const Record*> probe(m_probe, r);
        Scoped<DataSetState> state(m_state, dsFilter);
        bool accept = true;
        m_calcValid = false;
        OnFilterRecord(*this, accept);
        m_calcValid = false;
        return accept;
    }
    return true;
}

bool ClientDataSet::RecordVisible(const Record* r)
{
    const unsigned flags = m_statusFilter ? m_statusFilter : (usfUnmodified | usfModified | usfInserted);
    if (!(flags & (1u << r->status)))
        return false;
    return InRange(r) && PassesFilter(r);
}

void ClientDataSet::RebuildView()
{
    m_contentsGeneration = NextGeneration();
    m_viewDirty = false;
    m_view.clear();
    if (!m_store)
        return;
    // No filter, range or status filter and no change logged: every row is
    // unmodified and shows (a row changes its status only with a change in
    // the log), so the view is the rows without a look at each.
    if (!m_filtered && !m_rangeActive && m_statusFilter == 0 && m_store->log.empty()) {
        m_view.assign(m_store->order.begin(), m_store->order.end());
    } else {
        m_view.reserve(m_store->order.size());
        for (Record* r : m_store->order) {
            if (RecordVisible(r))
                m_view.push_back(r);
        }
    }
    if (!m_index.empty()) {
        const auto before = [this](const Record* a, const Record* b) { return CompareRecords(a, b) < 0; };
        // Rows often come in the index's order already (the query sorted
        // them); a sorted view is left as it is, as the stable sort would.
        if (!std::is_sorted(m_view.begin(), m_view.end(), before))
            std::stable_sort(m_view.begin(), m_view.end(), before);
    }
    m_calcValid = false;
}

void ClientDataSet::EnsureView() const
{
    if (m_viewDirty)
        const_cast<ClientDataSet*>(this)->RebuildView();
}

int ClientDataSet::ViewPos(const Record* r) const
{
    if (!r)
        return -1;
    EnsureView();
    if (!m_index.empty()) {
        // Binary search the run of equal keys, then look for the record in it.
        auto lo = std::lower_bound(m_view.begin(), m_view.end(), r, [this](const Record* a, const Record* b) {
            return CompareRecords(a, b) < 0;
        });
        for (auto it = lo; it != m_view.end() && CompareRecords(*it, r) == 0; ++it) {
            if (*it == r)
                return int(it - m_view.begin());
        }
    }
    const auto it = std::find(m_view.begin(), m_view.end(), r);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

void ClientDataSet::RemoveFromView(const Record* r)
{
    const int p = ViewPos(r);
    if (p >= 0)
        m_view.erase(m_view.begin() + p);
}

// Puts a record into this cursor's view where the order wants it; returns
// its position, or -1 when the view does not show it.
int ClientDataSet::PlaceInView(Record* r, int naturalHint)
{
    if (!RecordVisible(r))
        return -1;
    if (!m_index.empty()) {
        auto it = std::upper_bound(m_view.begin(), m_view.end(), r, [this](const Record* a, const Record* b) {
            return CompareRecords(a, b) < 0;
        });
        const auto pos = it - m_view.begin();
        m_view.insert(it, r);
        return int(pos);
    }
    if (naturalHint < 0 || naturalHint > int(m_view.size()))
        naturalHint = int(m_view.size());
    m_view.insert(m_view.begin() + naturalHint, r);
    return naturalHint;
}

void ClientDataSet::SetCurrent(int pos)
{
    if (m_view.empty())
        pos = -1;
    else
        pos = std::clamp(pos, 0, int(m_view.size()) - 1);
    if (pos != m_pos)
        m_calcValid = false;
    m_pos = pos;
}

// Rebuilds the view keeping the current record where it can.
void ClientDataSet::Resync()
{
    const Record* cur = (m_pos >= 0 && m_pos < int(m_view.size())) ? m_view[size_t(m_pos)] : nullptr;
    if (cur && cur->id == 0)
        cur = nullptr;   // freed by the change
    const int oldPos = m_pos;
    RebuildView();
    int p = ViewPos(cur);
    SetCurrent(p >= 0 ? p : oldPos);
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    m_calcValid = false;
}

// Another cursor on the same rows changed them.
void ClientDataSet::StoreChanged()
{
    if (m_editRecord && m_store->OrderIndex(m_editRecord) < 0)
        FreeEditBuffer(), m_state = dsBrowse;
    Resync();
    Notify(DataEvent::DataSetChanged);
}

void ClientDataSet::OthersChanged()
{
    if (!m_store)
        return;
    const std::vector<ClientDataSet*>& cursors = m_store->cursors;
    // Most stores have one cursor, this one: nothing to tell, nothing copied.
    if (cursors.size() == 1 && cursors.front() == this)
        return;
    // The others as they are now, on the stack: a cursor told runs its
    // listeners, which may clone or close a cursor of the store.
    QVarLengthArray<ClientDataSet*, 8> others;
    for (ClientDataSet* c : cursors) {
        if (c != this)
            others.append(c);
    }
    for (ClientDataSet* c : others)
        c->StoreChanged();
}

// ---------------------------------------------------------------- cursor

bool ClientDataSet::IsEmpty() const
{
    CheckActive();
    EnsureView();
    return m_view.empty() && m_state != dsInsert;
}

int ClientDataSet::RecordCount() const
{
    CheckActive();
    EnsureView();
    return int(m_view.size());
}

int ClientDataSet::RecNo() const
{
    CheckActive();
    EnsureView();
    if (m_state == dsInsert || m_pos < 0)
        return -1;
    return m_pos + 1;
}

void ClientDataSet::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    EnsureView();
    if (recNo < 1 || recNo > int(m_view.size()) || recNo == m_pos + 1)
        return;
    DoBeforeScroll();
    SetCurrent(recNo - 1);
    m_bof = m_eof = false;
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
}

void ClientDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    EnsureView();
    SetCurrent(0);
    m_bof = true;
    m_eof = m_view.empty();
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
}

void ClientDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    while (!m_allFetched && GetNextPacket() > 0) {
    }
    EnsureView();
    SetCurrent(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
}

int ClientDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    EnsureView();
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    DoBeforeScroll();
    const int old = m_pos;
    if (distance > 0) {
        while (m_pos + distance >= int(m_view.size()) && !m_allFetched && m_fetchOnDemand && GetNextPacket() > 0)
            EnsureView();
        const long long target = (long long)(m_pos) + distance;
        if (target >= (long long)(m_view.size())) {
            SetCurrent(int(m_view.size()) - 1);
            m_eof = true;
        } else {
            SetCurrent(int(target));
            m_eof = false;
        }
        m_bof = false;
    } else {
        const long long target = (long long)(m_pos) + distance;
        if (target < 0) {
            SetCurrent(0);
            m_bof = true;
        } else {
            SetCurrent(int(target));
            m_bof = false;
        }
        m_eof = false;
    }
    if (m_view.empty())
        m_bof = m_eof = true;
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
    return m_pos - old;
}

Bookmark ClientDataSet::GetBookmark() const
{
    CheckActive();
    const Record* r = m_editRecord ? m_editRecord : (m_state == dsInsert ? nullptr : ReadRecord());
    if (!r)
        return {};
    return Bookmark{m_store.get(), r->id};
}

static int FindById(const std::vector<Record*>& view, const void* store, const void* expected, std::uint32_t id)
{
    if (store != expected || id == 0)
        return -1;
    for (size_t i = 0; i < view.size(); ++i) {
        if (view[i]->id == id)
            return int(i);
    }
    return -1;
}

Bookmark ClientDataSet::BookmarkAt(int row) const
{
    if (!Active())
        return {};
    EnsureView();
    if (row < 0 || row >= int(m_view.size()))
        return {};
    return Bookmark{m_store.get(), m_view[size_t(row)]->id};
}

bool ClientDataSet::BookmarkValid(const Bookmark& bookmark) const
{
    if (!Active())
        return false;
    EnsureView();
    return FindById(m_view, bookmark.store, m_store.get(), bookmark.id) >= 0;
}

void ClientDataSet::GotoBookmark(const Bookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    EnsureView();
    const int p = FindById(m_view, bookmark.store, m_store.get(), bookmark.id);
    if (p < 0)
        Fail(QStringLiteral("Record not found"));
    DoBeforeScroll();
    SetCurrent(p);
    m_bof = m_eof = false;
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
}

int ClientDataSet::CompareBookmarks(const Bookmark& a, const Bookmark& b) const
{
    if (a.IsEmpty() || b.IsEmpty())
        return int(!a.IsEmpty()) - int(!b.IsEmpty());
    if (a == b)
        return 0;
    CheckActive();
    EnsureView();
    const int pa = FindById(m_view, a.store, m_store.get(), a.id);
    const int pb = FindById(m_view, b.store, m_store.get(), b.id);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}


// ---------------------------------------------------------------- locate and keys

VariantArray ClientDataSet::CanonicalKey(const VariantArray& values) const
{
    if (values.size() > qsizetype(m_index.size()))
        Fail(QStringLiteral("%1 key values given for an index of %2 fields").arg(values.size()).arg(m_index.size()));
    VariantArray key;
    key.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int col = m_index[size_t(i)].column;
        key.append(detail::CanonicalValue(Layout().Column(col).type, values[i]));
    }
    return key;
}

int ClientDataSet::LowerBound(const VariantArray& key, int count, bool partial) const
{
    EnsureView();
    int lo = 0;
    int hi = int(m_view.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareKey(m_view[size_t(mid)], key, count, partial) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int ClientDataSet::LocateRow(const QString& keyFields, const Variant& keyValues, unsigned options)
{
    CheckActive();
    EnsureView();
    // One key field (the usual Locate) is looked up without a list of names
    // or of values: a row is located on every post of some forms.
    const bool oneName = !keyFields.contains(u';');
    const QStringList names = oneName ? QStringList() : SplitFieldNames(keyFields);
    const QString oneField = oneName ? keyFields.trimmed() : QString();
    if (oneName ? oneField.isEmpty() : names.isEmpty())
        Fail(QStringLiteral("No key fields given"));
    const qsizetype keyCount = oneName ? 1 : names.size();
    // The given values (an array's list shared, not copied).
    const VariantArray given = keyValues.Type() == VariantType::Array ? keyValues.ToArray() : VariantArray();
    QVarLengthArray<const Variant*, 4> values;
    if (keyCount == 1) {
        if (keyValues.Type() == VariantType::Array && given.size() == 1)
            values.append(&given.front());
        else
            values.append(&keyValues);
    } else {
        if (keyValues.Type() != VariantType::Array || given.size() != keyCount)
            Fail(QStringLiteral("%1 key fields need an array of %1 values").arg(keyCount));
        for (const Variant& v : given)
            values.append(&v);
    }
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    const RowLayout& layout = Layout();
    QVarLengthArray<const Field*, 4> fields;
    VariantArray canon;
    canon.reserve(keyCount);
    bool allData = true;
    for (qsizetype i = 0; i < keyCount; ++i) {
        const Field& f = FieldByName(oneName ? oneField : names[i]);
        fields.push_back(&f);
        if (f.m_kind == fkData) {
            canon.append(detail::CanonicalValue(layout.Column(f.m_column).type, *values[i]));
        } else {
            allData = false;
            canon.append(*values[i]);
        }
    }
    const int n = int(fields.size());

    // An index whose first fields are the key fields finds the row by binary search.
    if (allData && int(m_index.size()) >= n) {
        // The key values in the index's order; the list itself while that
        // order is the given one.
        VariantArray ordered;
        bool inOrder = true;
        bool usable = true;
        for (int i = 0; i < n && usable; ++i) {
            const IndexKey& k = m_index[size_t(i)];
            int which = -1;
            for (int j = 0; j < n; ++j) {
                if (fields[size_t(j)]->m_column == k.column)
                    which = j;
            }
            if (which < 0) {
                usable = false;
                break;
            }
            const bool text = layout.Column(k.column).slot == detail::Slot::Text;
            if (text && k.caseInsensitive != ci)
                usable = false;
            if (text && partial && i != n - 1)
                usable = false;
            if (inOrder && which != i) {
                inOrder = false;
                ordered = canon.mid(0, i);
            }
            if (!inOrder)
                ordered.append(canon[which]);
        }
        if (usable) {
            const VariantArray& key = inOrder ? canon : ordered;
            const int pos = LowerBound(key, n, partial);
            if (pos < int(m_view.size()) && CompareKey(m_view[size_t(pos)], key, n, partial) == 0)
                return pos;
            return -1;
        }
    }

    for (int row = 0; row < int(m_view.size()); ++row) {
        const Record* r = m_view[size_t(row)];
        bool match = true;
        for (int i = 0; i < n && match; ++i) {
            const Field& f = *fields[size_t(i)];
            if (f.m_kind == fkData) {
                const bool text = layout.Column(f.m_column).slot == detail::Slot::Text;
                match = r->cur.CompareWith(layout, f.m_column, canon[i], ci && text, partial && text) == 0;
            } else {
                const Variant v = RecordValue(r, f);
                if (partial && v.Type() == VariantType::String && canon[i].Type() == VariantType::String)
                    match = v.StringRef().startsWith(canon[i].StringRef(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
                else
                    match = Variant::Compare(v, canon[i], ci ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
            }
        }
        if (match)
            return row;
    }
    return -1;
}

bool ClientDataSet::Locate(const QString& keyFields, const Variant& keyValues, unsigned options)
{
    CheckActive();
    CheckBrowseMode();
    const int row = LocateRow(keyFields, keyValues, options);
    if (row < 0)
        return false;
    DoBeforeScroll();
    SetCurrent(row);
    m_bof = m_eof = false;
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
    return true;
}

Variant ClientDataSet::Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields)
{
    const int row = LocateRow(keyFields, keyValues, 0);
    if (row < 0)
        return Variant::Null();
    const Record* r = m_view[size_t(row)];
    const QStringList names = SplitFieldNames(resultFields);
    if (names.size() == 1)
        return RecordValue(r, FieldByName(names[0]));
    VariantArray out;
    for (const QString& name : names)
        out.append(RecordValue(r, FieldByName(name)));
    return out;
}

bool ClientDataSet::FindKey(const VariantArray& keyValues)
{
    CheckActive();
    CheckBrowseMode();
    if (m_index.empty())
        Fail(QStringLiteral("No index currently active"));
    const VariantArray key = CanonicalKey(keyValues);
    const int pos = LowerBound(key, int(key.size()), false);
    if (pos >= int(m_view.size()) || CompareKey(m_view[size_t(pos)], key, int(key.size()), false) != 0)
        return false;
    DoBeforeScroll();
    SetCurrent(pos);
    m_bof = m_eof = false;
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
    return true;
}

void ClientDataSet::FindNearest(const VariantArray& keyValues)
{
    CheckActive();
    CheckBrowseMode();
    if (m_index.empty())
        Fail(QStringLiteral("No index currently active"));
    const VariantArray key = CanonicalKey(keyValues);
    const int pos = LowerBound(key, int(key.size()), false);
    DoBeforeScroll();
    SetCurrent(pos);
    m_bof = m_pos <= 0;
    m_eof = m_view.empty() || pos >= int(m_view.size());
    Notify(DataEvent::Scrolled, m_pos + 1);
    DoAfterScroll();
}

void ClientDataSet::DisableControls()
{
    ++m_disableCount;
}

void ClientDataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_eventsPending) {
        m_eventsPending = false;
        Notify(DataEvent::DataSetChanged);
    }
}

Variant ClientDataSet::ValueAt(int row, int fieldIndex)
{
    CheckActive();
    EnsureView();
    if (row < 0 || row >= int(m_view.size()))
        throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
    const Field& f = Fields(fieldIndex);
    const Record* r = m_view[size_t(row)];
    if (!m_editValues.empty() && r == m_editRecord)
        return f.Value();
    return RecordValue(r, f);
}

QStringView ClientDataSet::TextViewAt(int row, int fieldIndex)
{
    CheckActive();
    EnsureView();
    if (row < 0 || row >= int(m_view.size()))
        throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
    const Field& f = Fields(fieldIndex);
    if (f.m_kind != fkData || f.m_column < 0 || Layout().Column(f.m_column).slot != detail::Slot::Text)
        Fail(QStringLiteral("Field '%1' is not a stored text column").arg(f.m_name));
    const Record* r = m_view[size_t(row)];
    if (!m_editValues.empty() && r == m_editRecord)
        return EditText(f.m_column);
    return r->cur ? r->cur.Text(Layout(), f.m_column) : QStringView();
}

void ClientDataSet::TextViewsAt(int fieldIndex, std::vector<QStringView>& out)
{
    CheckActive();
    EnsureView();
    const Field& f = Fields(fieldIndex);
    if (f.m_kind != fkData || f.m_column < 0 || Layout().Column(f.m_column).slot != detail::Slot::Text)
        Fail(QStringLiteral("Field '%1' is not a stored text column").arg(f.m_name));
    const RowLayout& layout = Layout();
    const int column = f.m_column;
    const Record* edited = m_editValues.empty() ? nullptr : m_editRecord;
    // Each row's text read in place (TextPresent, inline): a chart's
    // thousands of level codes cost no call a row.
    out.resize(m_view.size());
    QStringView* at = out.data();
    for (const Record* r : m_view) {
        const PackedRow& cur = r->cur;
        if (edited && r == edited) [[unlikely]]
            *at = EditText(column);
        else
            *at = cur && !cur.IsNull(column) ? cur.TextPresent(layout, column) : QStringView();
        ++at;
    }
}

QString ClientDataSet::DisplayTextAt(int row, int fieldIndex)
{
    CheckActive();
    EnsureView();
    if (row < 0 || row >= int(m_view.size()))
        throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
    const Field& f = Fields(fieldIndex);
    const Record* r = m_view[size_t(row)];
    if (!m_editValues.empty() && r == m_editRecord)
        return f.DisplayText();
    Scoped<const Record*> probe(m_probe, r);
    return f.DisplayText();
}

// ---------------------------------------------------------------- editing

namespace {

// Calls f(c), in ascending order, for each column c whose edit mark has
// one of the given bits (ecRead, ecWritten; ecUnread is 0). The marks are
// read eight at a time: a post of a wide row whose edit touched a few
// columns looks at a word per eight columns, not at each mark.
template <class F>
void ForEachMarked(const std::vector<std::uint8_t>& marks, unsigned bits, F&& f)
{
    const std::size_t n = marks.size();
    std::size_t c = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t mask = 0x0101010101010101ull * (bits & 0xFFu);
        for (; c + 8 <= n; c += 8) {
            std::uint64_t word;
            std::memcpy(&word, marks.data() + c, sizeof word);
            word &= mask;
            while (word) {
                const int at = std::countr_zero(word) >> 3;   // the first marked byte
                f(c + std::size_t(at));
                word &= ~(std::uint64_t(0xFF) << (at * 8));
            }
        }
    }
    for (; c < n; ++c)
        if (marks[c] & bits)
            f(c);
}

} // namespace

void ClientDataSet::SetState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Notify(DataEvent::StateChanged, int(state));
}

void ClientDataSet::ReleaseEditValues(const std::vector<std::uint8_t>& marks)
{
    // An edit's values are only in the slots it read or wrote: those are
    // emptied and the block kept for the next edit. An insert's (no marks)
    // go with their block.
    if (marks.empty() || marks.size() != m_editValues.size()) {
        m_editValues.clear();
        return;
    }
    ForEachMarked(marks, ecRead | ecWritten, [this](std::size_t c) { m_editValues[c] = Variant(); });
    m_spareEditValues.swap(m_editValues);
    m_editValues.clear();
}

void ClientDataSet::FreeEditBuffer()
{
    ReleaseEditValues(m_editColumns);
    m_editColumns.clear();
    m_editBase = PackedRow();
    m_editRecord = nullptr;
    m_insertBefore = nullptr;
    m_appending = false;
    m_modified = false;
    m_calcValid = false;
}

void ClientDataSet::CheckBrowseMode()
{
    CheckActive();
    if (m_state == dsSetKey) {
        SetState(dsBrowse);
        return;
    }
    if (!IsEditState(m_state))
        return;
    Notify(DataEvent::UpdateRecord);
    if (m_modified)
        Post();
    else
        Cancel();
}

void ClientDataSet::BeginInsertAppend(bool append)
{
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    DoBeforeScroll();
    EnsureView();
    Record* cur = (!append && m_pos >= 0 && m_pos < int(m_view.size())) ? m_view[size_t(m_pos)] : nullptr;
    m_insertBefore = cur;
    m_appending = cur == nullptr;
    m_insertPos = cur ? m_pos : int(m_view.size());
    m_editRecord = nullptr;
    m_editColumns.clear();
    m_editBase = PackedRow();
    m_editValues.assign(size_t(Layout().Count()), Variant::Null());
    m_calcValid = false;
    SetState(dsInsert);
    try {
        Fire(OnNewRecord);
    } catch (...) {
        FreeEditBuffer();
        SetState(dsBrowse);
        throw;
    }
    m_modified = false;
    Fire(AfterInsert);
    DoAfterScroll();
}

void ClientDataSet::Append()
{
    BeginInsertAppend(true);
}

void ClientDataSet::Insert()
{
    BeginInsertAppend(false);
}

void ClientDataSet::Edit()
{
    CheckActive();
    if (IsEditState(m_state))
        return;
    CheckBrowseMode();
    EnsureView();
    if (m_pos < 0 || m_pos >= int(m_view.size())) {
        Insert();
        return;
    }
    CheckCanModify();
    Record* r = m_view[size_t(m_pos)];
    if (r->status == detail::usDeletedV)
        Fail(QStringLiteral("Cannot modify a deleted record"));
    Fire(BeforeEdit);
    m_editRecord = r;
    // The values are read from the row as it stands now when they are
    // first asked for; the row is held, so that a change another cursor
    // makes to the record meanwhile is not seen (as if every value had
    // been read here).
    const std::size_t columns = std::size_t(Layout().Count());
    m_editBase = r->cur;
    if (m_spareEditValues.size() == columns) {
        m_editValues.swap(m_spareEditValues);   // every slot empty
    } else {
        m_editValues.clear();
        m_editValues.resize(columns);
    }
    m_editColumns.assign(columns, ecUnread);
    m_modified = false;
    m_calcValid = false;
    SetState(dsEdit);
    Fire(AfterEdit);
}

Variant& ClientDataSet::EditValue(int column) const
{
    Variant& value = m_editValues[size_t(column)];
    if (!m_editColumns.empty() && m_editColumns[size_t(column)] == ecUnread) {
        value = StoredValue(m_editBase, column);
        m_editColumns[size_t(column)] = ecRead;
    }
    return value;
}

bool ClientDataSet::EditValueEmpty(int column) const
{
    if (!m_editColumns.empty() && m_editColumns[size_t(column)] == ecUnread)
        return !m_editBase || m_editBase.IsNull(column) || Layout().Column(column).slot == detail::Slot::None;
    return m_editValues[size_t(column)].IsEmpty();
}

QStringView ClientDataSet::EditText(int column) const
{
    if (!m_editColumns.empty() && m_editColumns[size_t(column)] == ecUnread)
        return m_editBase ? m_editBase.Text(Layout(), column) : QStringView();
    const Variant& v = m_editValues[size_t(column)];
    return v.Type() == VariantType::String ? QStringView(v.StringRef()) : QStringView();
}

PackedRow ClientDataSet::BuildRow() const
{
    const RowLayout& layout = Layout();
    if (m_editColumns.empty())
        return PackedRow::Build(layout, m_editValues.data());
    // An edit: the row it started from with the columns written.
    if (!m_editBase) {
        for (int c = 0; c < layout.Count(); ++c)
            EditValue(c);
        return PackedRow::Build(layout, m_editValues.data());
    }
    // The written columns and their values; a post of a few columns (the
    // common edit) gathers them without a heap block.
    QVarLengthArray<int, 16> columns;
    QVarLengthArray<Variant, 16> values;
    ForEachMarked(m_editColumns, ecWritten, [&](std::size_t c) {
        columns.append(int(c));
        values.append(m_editValues[c]);
    });
    if (columns.isEmpty())
        return m_editBase;
    return m_editBase.WithValues(layout, columns.data(), values.data(), int(columns.size()));
}

void ClientDataSet::LogChange(Record* r, std::uint8_t prevStatus, const PackedRow& prev)
{
    m_store->log.push_back(LogEntry{r, prevStatus, prev});
}

Record* ClientDataSet::DoPost()
{
    PackedRow row = BuildRow();
    if (m_state == dsEdit) {
        Record* r = m_editRecord;
        if (m_logChanges) {
            LogChange(r, r->status, r->cur);
            if (r->status == detail::usUnmodifiedV) {
                r->base = r->cur;
                r->status = detail::usModifiedV;
            }
        }
        const int oldPos = (m_pos >= 0 && m_pos < int(m_view.size()) && m_view[size_t(m_pos)] == r) ? m_pos : ViewPos(r);
        if (oldPos >= 0 && m_index.empty()) {
            // Without an index a record stays at its place: it leaves the
            // view only when it no longer shows.
            r->cur = std::move(row);
            if (!RecordVisible(r))
                m_view.erase(m_view.begin() + oldPos);
            SetCurrent(oldPos);
            return r;
        }
        if (oldPos >= 0)
            m_view.erase(m_view.begin() + oldPos);
        r->cur = std::move(row);
        const int p = PlaceInView(r, oldPos);
        SetCurrent(p >= 0 ? p : oldPos);
        return r;
    }
    Record* r = m_store->NewRecord();
    r->cur = std::move(row);
    if (Layout().DetailCount() > 0)
        r->details = std::make_unique<std::vector<DataPacket>>(EmptyDetails(m_store->Fields()));
    auto& order = m_store->order;
    const int at = m_appending || !m_insertBefore ? -1 : m_store->OrderIndex(m_insertBefore);
    if (at < 0)
        order.push_back(r);
    else
        order.insert(order.begin() + at, r);
    if (m_logChanges) {
        r->status = detail::usInsertedV;
        LogChange(r, kInsertion, PackedRow());
    }
    const int hint = m_appending ? -1 : (m_insertPos >= 0 && m_insertPos < int(m_view.size()) &&
                                                 m_view[size_t(m_insertPos)] == m_insertBefore
                                             ? m_insertPos
                                             : ViewPos(m_insertBefore));
    const int p = PlaceInView(r, hint);
    SetCurrent(p >= 0 ? p : m_insertPos);
    return r;
}

const std::vector<const Field*>& ClientDataSet::RequiredFields() const
{
    if (!m_requiredKept) {
        m_required.clear();
        for (const auto& f : m_fields) {
            if (f->m_kind == fkData && f->m_required && !f->m_readOnly && f->m_type != FieldType::AutoInc)
                m_required.push_back(f.get());
        }
        m_requiredKept = true;
    }
    return m_required;
}

void ClientDataSet::Post()
{
    CheckActive();
    if (!IsEditState(m_state))
        Fail(QStringLiteral("Dataset not in edit or insert mode"));
    Notify(DataEvent::UpdateRecord);
    Fire(BeforePost);
    for (const Field* f : RequiredFields()) {
        if (EditValueEmpty(f->m_column))
            Fail(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
    }
    const bool inserting = m_state == dsInsert;
    const Record* posted = DoPost();
    // The edit's column marks outlive the edit buffer for AfterPost
    // (PostWrote); their storage comes back for the next edit.
    std::vector<std::uint8_t> columns;
    columns.swap(m_editColumns);
    ReleaseEditValues(columns);
    FreeEditBuffer();
    m_bof = m_eof = m_view.empty();
    SetState(dsBrowse);
    OthersChanged();
    const bool shown = m_pos >= 0 && m_pos < int(m_view.size()) && m_view[size_t(m_pos)] == posted;
    if (!shown)
        Notify(DataEvent::DataSetChanged);   // the row left the view (filter, range) or moved out of sight
    else
        Notify(inserting ? DataEvent::RowInserted : DataEvent::RecordChanged, m_pos + 1);
    {
        struct Posted {
            const std::vector<std::uint8_t>*& at;
            const std::vector<std::uint8_t>* before;
            ~Posted() { at = before; }
        } scope{m_postedColumns, std::exchange(m_postedColumns, columns.empty() ? nullptr : &columns)};
        Fire(AfterPost);
    }
    if (m_editColumns.capacity() == 0 && !IsEditState(m_state)) {
        columns.clear();
        m_editColumns.swap(columns);
    }
}

bool ClientDataSet::PostWrote(const Field& field) const
{
    if (!m_postedColumns || field.m_dataSet != this || field.m_kind != fkData || field.m_column < 0 ||
        std::size_t(field.m_column) >= m_postedColumns->size())
        return true;
    return (*m_postedColumns)[std::size_t(field.m_column)] == ecWritten;
}

void ClientDataSet::Cancel()
{
    CheckActive();
    if (m_state == dsSetKey) {
        SetState(dsBrowse);
        return;
    }
    if (!IsEditState(m_state))
        return;
    Fire(BeforeCancel);
    FreeEditBuffer();
    SetState(dsBrowse);
    Notify(DataEvent::RecordChanged, m_pos + 1);
    Fire(AfterCancel);
}

void ClientDataSet::DeleteRecord(Record* r)
{
    if (r->status == detail::usDeletedV)
        Fail(QStringLiteral("Record already deleted"));
    if (m_logChanges && r->status != detail::usInsertedV) {
        LogChange(r, r->status, r->cur);
        if (!r->base)
            r->base = r->cur;
        r->status = detail::usDeletedV;
        return;
    }
    // An inserted row, or any row while changes are not logged, leaves without a trace.
    m_store->Erase(r);
}

void ClientDataSet::Delete()
{
    CheckActive();
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    EnsureView();
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        Fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    CheckCanModify();
    Record* r = m_view[size_t(m_pos)];
    if (r->status == detail::usDeletedV)
        Fail(QStringLiteral("Record already deleted"));
    Fire(BeforeDelete);
    DoBeforeScroll();
    const int pos = m_pos;
    const bool wasLast = pos == int(m_view.size()) - 1;
    FreeEditBuffer();
    m_view.erase(m_view.begin() + pos);
    const std::uint32_t id = r->id;
    DeleteRecord(r);
    // Shown again when the status filter shows deleted rows.
    const bool stays = r->id == id && PlaceInView(r, pos) >= 0;
    SetState(dsBrowse);
    SetCurrent(pos);
    m_bof = m_view.empty();
    m_eof = m_view.empty() || wasLast;
    m_calcValid = false;
    OthersChanged();
    Notify(stays ? DataEvent::RecordChanged : DataEvent::RowDeleted, pos + 1);
    Fire(AfterDelete);
    DoAfterScroll();
}

void ClientDataSet::AppendRecord(const VariantArray& values)
{
    BeginInsertAppend(true);
    try {
        for (qsizetype i = 0; i < values.size() && i < qsizetype(m_fields.size()); ++i) {
            if (!values[i].IsUnassigned())
                m_fields[size_t(i)]->SetValue(values[i]);
        }
        Post();
    } catch (...) {
        if (IsEditState(m_state)) {
            FreeEditBuffer();
            SetState(dsBrowse);
        }
        throw;
    }
}

void ClientDataSet::SetFieldInAllRows(Field& field, const Variant& value)
{
    CheckActive();
    CheckBrowseMode();
    if (field.m_dataSet != this || field.m_kind != fkData)
        Fail(QStringLiteral("Field '%1' is not part of the data").arg(field.DisplayName()));
    EnsureView();
    if (m_view.empty())
        return;
    CheckCanModify();
    if (field.m_readOnly)
        Fail(QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayName()));
    const Variant v = field.Convert(value);
    const RowLayout& layout = Layout();
    // Post's check of each row: a required field must have a value.
    const auto required = RequiredNow(RequiredFields());
    const std::vector<Record*> rows = m_view;
    for (Record* r : rows) {
        if (r->status == detail::usDeletedV)
            Fail(QStringLiteral("Cannot modify a deleted record"));
        for (const Field* f : required) {
            if (f == &field ? v.IsEmpty() : r->cur.IsNull(f->m_column))
                Fail(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
        }
    }
    for (Record* r : rows) {
        if (m_logChanges) {
            LogChange(r, r->status, r->cur);
            if (r->status == detail::usUnmodifiedV) {
                r->base = r->cur;
                r->status = detail::usModifiedV;
            }
        }
        r->cur = r->cur.WithValue(layout, field.m_column, v);
    }
    Resync();
    OthersChanged();
    Notify(DataEvent::DataSetChanged);
}

void ClientDataSet::SetFieldsInRows(const QList<Field*>& fields,
                                    const std::function<bool(int row, QList<Variant>& values)>& fill, RowFill mode)
{
    CheckActive();
    CheckBrowseMode();
    for (const Field* field : fields) {
        if (field->m_dataSet != this || field->m_kind != fkData)
            Fail(QStringLiteral("Field '%1' is not part of the data").arg(field->DisplayName()));
    }
    EnsureView();
    if (m_view.empty() || fields.isEmpty())
        return;
    CheckCanModify();
    for (const Field* field : fields) {
        if (field->m_readOnly)
            Fail(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    }
    const RowLayout& layout = Layout();
    std::vector<int> cols;
    cols.reserve(size_t(fields.size()));
    for (const Field* field : fields)
        cols.push_back(field->m_column);
    const auto required = RequiredNow(RequiredFields());
    // First every new row, checked; then the writes, so a failure changes nothing.
    const std::vector<Record*> rows = m_view;
    std::vector<std::pair<Record*, PackedRow>> written;
    written.reserve(rows.size());
    QList<Variant> values;
    std::vector<Variant> converted(size_t(fields.size()));
    // The columns of the values given in a row (Given, GivenConverted).
    std::vector<int> givenCols(cols.size());
    const bool prefilled = mode == RowFill::Prefilled;
    for (size_t i = 0; i < rows.size(); ++i) {
        Record* r = rows[i];
        // The list of the fields' size is kept from row to row, not emptied
        // and grown again value by value: prefilled, the row's values are
        // written over the last row's; given, every value is left
        // unassigned by the last row's pass below.
        if (values.size() != fields.size()) {
            values.clear();
            values.resize(fields.size());
        }
        Variant* at = values.data();
        if (prefilled) {
            for (size_t k = 0; k < cols.size(); ++k)
                at[k] = r->cur.Get(layout, cols[k]);
        }
        if (!fill(int(i), values)) {
            if (!prefilled)
                for (Variant& value : values)
                    value = Variant();
            continue;
        }
        if (values.size() != fields.size())
            Fail(QStringLiteral("SetFieldsInRows: %1 values for %2 fields").arg(values.size()).arg(fields.size()));
        if (r->status == detail::usDeletedV)
            Fail(QStringLiteral("Cannot modify a deleted record"));
        int n = 0;
        const int* writtenCols = cols.data();
        if (prefilled) {
            for (qsizetype k = 0; k < fields.size(); ++k)
                converted[size_t(k)] = fields[k]->Convert(values[k]);
            n = int(cols.size());
        } else {
            // Only the values given; each leaves its place unassigned for
            // the next row.
            at = values.data();
            for (size_t k = 0; k < cols.size(); ++k) {
                if (at[k].IsUnassigned())
                    continue;
                givenCols[size_t(n)] = cols[k];
                if (mode == RowFill::GivenConverted) {
                    converted[size_t(n)] = std::move(at[k]);
                } else {
                    converted[size_t(n)] = fields[qsizetype(k)]->Convert(at[k]);
                    at[k] = Variant();
                }
                ++n;
            }
            writtenCols = givenCols.data();
        }
        PackedRow next = n == 0 ? r->cur : r->cur.WithValues(layout, writtenCols, converted.data(), n);
        for (const Field* f : required) {
            if (next.IsNull(f->m_column))
                Fail(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
        }
        written.emplace_back(r, std::move(next));
    }
    if (written.empty())
        return;
    for (auto& [r, next] : written) {
        if (m_logChanges) {
            LogChange(r, r->status, r->cur);
            if (r->status == detail::usUnmodifiedV) {
                r->base = r->cur;
                r->status = detail::usModifiedV;
            }
        }
        r->cur = std::move(next);
    }
    Resync();
    OthersChanged();
    Notify(DataEvent::DataSetChanged);
}

bool ClientDataSet::SameColumns(const ClientDataSet& other) const
{
    if (!m_store || !other.m_store)
        return false;
    if (m_store == other.m_store)
        return Layout().DetailCount() == 0;
    const QList<FieldDesc>& a = m_store->Fields();
    const QList<FieldDesc>& b = other.m_store->Fields();
    if (a.size() != b.size() || Layout().DetailCount() > 0)
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].size != b[i].size ||
            a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

void ClientDataSet::AppendRowsFrom(ClientDataSet& source, const QList<int>& rows)
{
    CheckActive();
    source.CheckActive();
    CheckBrowseMode();
    if (rows.isEmpty())
        return;
    CheckCanModify();
    if (!SameColumns(source))
        Fail(QStringLiteral("Cannot copy rows of '%1': its columns differ").arg(source.Name()));
    source.EnsureView();
    const auto required = RequiredNow(RequiredFields());
    // First every row, checked; then the appends, so a failure adds nothing.
    std::vector<PackedRow> values;
    values.reserve(size_t(rows.size()));
    for (int row : rows) {
        if (row < 0 || row >= int(source.m_view.size()))
            throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
        const PackedRow& cur = source.m_view[size_t(row)]->cur;
        for (const Field* f : required) {
            if (cur.IsNull(f->m_column))
                Fail(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
        }
        values.push_back(cur);
    }
    auto& order = m_store->order;
    order.reserve(order.size() + values.size());
    m_store->log.reserve(m_store->log.size() + (m_logChanges ? values.size() : 0));
    Record* last = nullptr;
    for (PackedRow& v : values) {
        Record* r = m_store->NewRecord();
        r->cur = std::move(v);
        order.push_back(r);
        if (m_logChanges) {
            r->status = detail::usInsertedV;
            LogChange(r, kInsertion, PackedRow());
        }
        last = r;
    }
    RebuildView();
    const int p = ViewPos(last);
    SetCurrent(p >= 0 ? p : m_pos);
    m_bof = m_eof = m_view.empty();
    m_calcValid = false;
    OthersChanged();
    Notify(DataEvent::DataSetChanged);
}

void ClientDataSet::AppendFromValues(std::span<const int> fields, std::span<const Variant> values, int rows)
{
    AppendRows(fields, values, rows, true);
}

void ClientDataSet::AppendConvertedValues(std::span<const int> fields, std::span<const Variant> values, int rows)
{
    AppendRows(fields, values, rows, false);
}

void ClientDataSet::AppendRows(std::span<const int> fields, std::span<const Variant> values, int rows, bool convert)
{
    CheckActive();
    CheckBrowseMode();
    if (rows < 0 || values.size() != std::size_t(rows) * fields.size())
        Fail(QStringLiteral("%1: %2 values for %3 rows of %4 fields")
                 .arg(convert ? QStringLiteral("AppendFromValues") : QStringLiteral("AppendConvertedValues"))
                 .arg(values.size())
                 .arg(rows)
                 .arg(fields.size()));
    if (rows == 0)
        return;
    CheckCanModify();
    const int n = int(fields.size());
    QVarLengthArray<int, 64> cols(n);
    QVarLengthArray<const Field*, 64> given(n);
    for (int k = 0; k < n; ++k) {
        const int at = fields[std::size_t(k)];
        if (at < 0 || at >= int(m_fields.size()))
            throw RangeError(QStringLiteral("Field index %1 out of range").arg(at));
        const Field& f = *m_fields[std::size_t(at)];
        if (f.m_kind != fkData)
            Fail(QStringLiteral("Field '%1' is not part of the data").arg(f.DisplayName()));
        if (f.m_readOnly)
            Fail(QStringLiteral("Field '%1' cannot be modified").arg(f.DisplayName()));
        cols[k] = f.m_column;
        given[k] = &f;
    }
    // Post's check: a required field must have a value (the last one given
    // for a column counts).
    const auto required = RequiredNow(RequiredFields());
    const RowLayout& layout = Layout();
    // First every row, converted (unless its values are as their fields
    // store them) and checked; then the appends, so a failure adds nothing.
    // One row (a line appended as it is made) is built without a heap block.
    QVarLengthArray<PackedRow, 1> built;
    built.reserve(rows);
    QVarLengthArray<Variant, 64> converted(convert ? n : 0);
    for (int row = 0; row < rows; ++row) {
        const Variant* in = values.data() + std::size_t(row) * std::size_t(n);
        if (convert) {
            for (int k = 0; k < n; ++k)
                converted[k] = given[k]->Convert(in[k]);
            in = converted.data();
        }
        for (const Field* f : required) {
            bool filled = false;
            for (int k = n - 1; k >= 0; --k) {
                if (cols[k] == f->m_column) {
                    filled = !in[k].IsEmpty();
                    break;
                }
            }
            if (!filled)
                Fail(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
        }
        built.push_back(PackedRow::BuildSparse(layout, cols.data(), in, n));
    }
    auto& order = m_store->order;
    // Room for the rows, growing as push_back grows (a reserve of just
    // enough, call after call, would copy the lists at every call).
    const auto makeRoom = [n = std::size_t(built.size())](auto& list) {
        if (list.capacity() < list.size() + n)
            list.reserve(std::max(list.size() + n, 2 * list.capacity()));
    };
    makeRoom(order);
    if (m_logChanges)
        makeRoom(m_store->log);
    EnsureView();
    int lastPos = -1;
    for (PackedRow& packed : built) {
        Record* r = m_store->NewRecord();
        r->cur = std::move(packed);
        if (layout.DetailCount() > 0)
            r->details = std::make_unique<std::vector<DataPacket>>(EmptyDetails(m_store->Fields()));
        order.push_back(r);
        if (m_logChanges) {
            r->status = detail::usInsertedV;
            LogChange(r, kInsertion, PackedRow());
        }
        lastPos = PlaceInView(r, -1);
    }
    SetCurrent(lastPos >= 0 ? lastPos : int(m_view.size()));
    m_bof = m_eof = m_view.empty();
    m_calcValid = false;
    OthersChanged();
    const bool shown = rows == 1 && lastPos >= 0 && m_pos == lastPos;
    if (shown)
        Notify(DataEvent::RowInserted, m_pos + 1);
    else
        Notify(DataEvent::DataSetChanged);
}

void ClientDataSet::InsertRecord(const VariantArray& values)
{
    BeginInsertAppend(false);
    try {
        for (qsizetype i = 0; i < values.size() && i < qsizetype(m_fields.size()); ++i) {
            if (!values[i].IsUnassigned())
                m_fields[size_t(i)]->SetValue(values[i]);
        }
        Post();
    } catch (...) {
        if (IsEditState(m_state)) {
            FreeEditBuffer();
            SetState(dsBrowse);
        }
        throw;
    }
}

// ---------------------------------------------------------------- change log

int ClientDataSet::ChangeCount() const
{
    return m_store ? int(m_store->log.size()) : 0;
}

UpdateStatus ClientDataSet::GetUpdateStatus() const
{
    CheckActive();
    if (m_state == dsInsert)
        return usInserted;
    const Record* r = m_editRecord ? m_editRecord : ReadRecord();
    if (!r)
        return usUnmodified;
    return UpdateStatus(r->status);
}

void ClientDataSet::ResyncAll()
{
    const auto cursors = m_store->cursors;
    for (ClientDataSet* c : cursors) {
        c->Resync();
        c->Notify(DataEvent::DataSetChanged);
    }
}

void ClientDataSet::MergeChangeLog()
{
    CheckActive();
    CheckBrowseMode();
    auto& order = m_store->order;
    std::vector<Record*> kept;
    kept.reserve(order.size());
    for (Record* r : order) {
        if (r->status == detail::usDeletedV) {
            m_store->FreeRecord(r);
            continue;
        }
        r->status = detail::usUnmodifiedV;
        r->base = PackedRow();
        kept.push_back(r);
    }
    order = std::move(kept);
    m_store->log.clear();
    ResyncAll();
}

void ClientDataSet::KeepRowsInOrder(const QList<int>& rows)
{
    CheckActive();
    CheckBrowseMode();
    EnsureView();
    // The kept records are marked in their status (a high bit no status
    // uses) while the rows are checked; a failure takes the marks back.
    constexpr std::uint8_t kept = 0x80;
    std::vector<Record*> order;
    order.reserve(size_t(rows.size()));
    const auto unmark = [&] {
        for (Record* r : order)
            r->status &= std::uint8_t(~kept);
    };
    for (int row : rows) {
        if (row < 0 || row >= int(m_view.size())) {
            unmark();
            throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
        }
        Record* r = m_view[size_t(row)];
        if (r->status & kept) {
            unmark();
            Fail(QStringLiteral("Row %1 is given more than once").arg(row + 1));
        }
        r->status |= kept;
        order.push_back(r);
    }
    m_store->log.clear();
    for (Record* r : m_store->order) {
        if (!(r->status & kept))
            m_store->FreeRecord(r);
    }
    for (Record* r : order) {
        r->status = detail::usUnmodifiedV;
        r->base = PackedRow();
    }
    m_store->order = std::move(order);
    ResyncAll();
}

void ClientDataSet::CancelUpdates()
{
    CheckActive();
    Cancel();
    auto& order = m_store->order;
    std::vector<Record*> kept;
    kept.reserve(order.size());
    for (Record* r : order) {
        if (r->status == detail::usInsertedV) {
            m_store->FreeRecord(r);
            continue;
        }
        if (r->base)
            r->cur = std::move(r->base);
        r->base = PackedRow();
        r->status = detail::usUnmodifiedV;
        kept.push_back(r);
    }
    order = std::move(kept);
    m_store->log.clear();
    ResyncAll();
}

void ClientDataSet::RevertInternal(Record* r)
{
    auto& log = m_store->log;
    const auto first = std::find_if(log.begin(), log.end(), [r](const LogEntry& e) { return e.record == r; });
    if (first == log.end()) {
        r->status = detail::usUnmodifiedV;
        r->base = PackedRow();
        return;
    }
    if (first->prevStatus == kInsertion) {
        m_store->Erase(r);
        return;
    }
    r->cur = first->prevValues;
    r->status = first->prevStatus;
    if (r->status == detail::usUnmodifiedV)
        r->base = PackedRow();
    log.erase(std::remove_if(log.begin(), log.end(), [r](const LogEntry& e) { return e.record == r; }), log.end());
}

bool ClientDataSet::RevertRecord()
{
    CheckActive();
    Cancel();
    Record* r = const_cast<Record*>(ReadRecord());
    if (!r || r->status == detail::usUnmodifiedV)
        return false;
    RevertInternal(r);
    ResyncAll();
    return true;
}

bool ClientDataSet::UndoLastChange(bool followChange)
{
    CheckActive();
    Cancel();
    auto& log = m_store->log;
    if (log.empty())
        return false;
    LogEntry e = std::move(log.back());
    log.pop_back();
    Record* r = e.record;
    bool alive = true;
    if (e.prevStatus == kInsertion) {
        m_store->Erase(r);
        alive = false;
    } else {
        r->cur = std::move(e.prevValues);
        r->status = e.prevStatus;
        if (r->status == detail::usUnmodifiedV)
            r->base = PackedRow();
    }
    ResyncAll();
    if (followChange && alive) {
        const int p = ViewPos(r);
        if (p >= 0) {
            SetCurrent(p);
            m_bof = m_eof = false;
            Notify(DataEvent::Scrolled, m_pos + 1);
        }
    }
    return true;
}

void ClientDataSet::SetStatusFilter(unsigned flags)
{
    if (flags == m_statusFilter)
        return;
    if (Active())
        CheckBrowseMode();
    m_statusFilter = flags;
    if (Active())
        FilterChanged();
}

std::vector<Record*> ClientDataSet::DeltaRecords() const
{
    std::vector<Record*> out;
    // Every row a pending insertion (a new document's lines): each has one
    // insertion in the log, and the log's insertions are the rows in the
    // order they were added.
    if (!m_store->order.empty() && std::all_of(m_store->order.begin(), m_store->order.end(), [](const Record* r) {
            return r->status == detail::usInsertedV;
        })) {
        out.reserve(m_store->order.size());
        for (const LogEntry& e : m_store->log) {
            if (e.prevStatus == kInsertion)
                out.push_back(e.record);
        }
        if (out.size() == m_store->order.size())
            return out;
        out.clear();
    }
    // Each changed record at its first place in the log. Most are there once
    // (a renumbering edits each row once): that is found by sorting a copy
    // of the list, and only a record there more than once needs a set.
    out.reserve(m_store->log.size());
    for (const LogEntry& e : m_store->log) {
        if (e.record->status != detail::usUnmodifiedV)
            out.push_back(e.record);
    }
    std::vector<const Record*> sorted(out.begin(), out.end());
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
        return out;
    std::unordered_set<const Record*> seen;
    seen.reserve(sorted.size());
    std::size_t kept = 0;
    for (Record* r : out) {
        if (seen.insert(r).second)
            out[kept++] = r;
    }
    out.resize(kept);
    return out;
}

QList<FieldDesc> ClientDataSet::ColumnDescs() const
{
    // While every column's field still has the description the store was
    // made with, the store's own list: a packet of it shares that list, so
    // its check and its binary form are found for it (packet::KnownFieldList)
    // instead of being done again for every delta.
    // The fields tell when a property their description holds is set
    // (FieldTouched), so one that has not been since the open needs no
    // compare.
    if (m_store && m_descsAsStored)
        return m_store->Fields();
    if (m_store) {
        const QList<FieldDesc>& stored = m_store->Fields();
        bool same = stored.size() == qsizetype(m_columnFields.size());
        for (size_t i = 0; same && i < m_columnFields.size(); ++i)
            same = m_columnFields[i]->HasDesc(stored[qsizetype(i)]);
        if (same)
            return stored;
    }
    QList<FieldDesc> descs;
    descs.reserve(qsizetype(m_columnFields.size()));
    for (const Field* f : m_columnFields)
        descs.append(f->Desc());
    return descs;
}

namespace {

// What a delta reads of the columns of a layout: each column's kind, the
// text columns with their place among them, and per 64 columns the marks
// of the columns there are, of the texts and of the nested ones, so that a
// row's values are read a word of columns at a time. Made once per field
// list, as its RowLayout is (kept by the list's data, the list held with
// it so that its data stays its own): a posting's four deltas a document
// find them made.
struct DeltaColumns {
    enum class Kind : std::uint8_t { Plain, Text, Nested };
    std::vector<Kind> kinds;
    std::vector<int> textColumns;
    std::vector<int> textSlot;   // per column: its index in textColumns, -1 for the others
    std::vector<std::uint64_t> present, texts, nested;

    explicit DeltaColumns(const RowLayout& layout)
    {
        const int n = layout.Count();
        const size_t words = size_t(n + 63) / 64;
        kinds.reserve(size_t(n));
        textSlot.assign(size_t(n), -1);
        present.assign(words, 0);
        texts.assign(words, 0);
        nested.assign(words, 0);
        for (int c = 0; c < n; ++c) {
            const detail::Slot slot = layout.Column(c).slot;
            const std::uint64_t bit = std::uint64_t(1) << (c & 63);
            present[size_t(c >> 6)] |= bit;
            if (slot == detail::Slot::None) {
                kinds.push_back(Kind::Nested);
                nested[size_t(c >> 6)] |= bit;
            } else if (slot == detail::Slot::Text) {
                kinds.push_back(Kind::Text);
                texts[size_t(c >> 6)] |= bit;
                textSlot[size_t(c)] = int(textColumns.size());
                textColumns.push_back(c);
            } else {
                kinds.push_back(Kind::Plain);
            }
        }
    }
};

std::shared_ptr<const DeltaColumns> DeltaColumnsOf(const QList<FieldDesc>& fields, const RowLayout& layout)
{
    struct Kept {
        QList<FieldDesc> fields;
        std::shared_ptr<const DeltaColumns> columns;
    };
    constexpr unsigned KeptCount = 8;
    thread_local Kept kept[KeptCount];
    thread_local unsigned next = 0;
    if (fields.isEmpty())
        return std::make_shared<const DeltaColumns>(layout);
    for (const Kept& k : kept) {
        if (k.columns && k.fields.constData() == fields.constData() && k.fields.size() == fields.size())
            return k.columns;
    }
    Kept& slot = kept[next++ % KeptCount];
    slot.columns = std::make_shared<const DeltaColumns>(layout);
    slot.fields = fields;
    return slot.columns;
}

// A delta's values of stored rows, where a text equal to the one the same
// column gave in the row before is that text shared (the parent's level
// code of 100 siblings, a side, a currency, a line's account): one string,
// not one per row. A null string never stands for an empty text.
class DeltaTexts {
    using Kind = DeltaColumns::Kind;

public:
    // fields: the list layout was made of.
    DeltaTexts(const QList<FieldDesc>& fields, const RowLayout& layout)
        : m_layout(layout), m_columnsKept(DeltaColumnsOf(fields, layout)), m_columns(*m_columnsKept),
          m_last(m_columns.textColumns.size())
    {
    }
    // Row.Get(layout, c), a text shared as above. The column's kind is
    // known from the start: a null (most columns of a wide table) is
    // answered from the row's null bits without reading the layout.
    Variant Value(const PackedRow& row, int c)
    {
        const Kind kind = m_columns.kinds[size_t(c)];
        if (kind == Kind::Nested)
            return Variant();   // nested details live beside the row
        if (!row || row.IsNull(c))
            return Variant::Null();
        if (kind == Kind::Plain)
            return row.GetPresent(m_layout, c);
        return TextValue(row, c);
    }
    // Value of a text column not null.
    Variant TextValue(const PackedRow& row, int c)
    {
        const QStringView text = row.TextPresent(m_layout, c);
        QString& last = m_last[size_t(m_columns.textSlot[size_t(c)])];
        if (!KeptTextIs(last, text))
            last = text.toString();
        return last;
    }

    // The values of a row in column order, each made in its place in the
    // list that holds them (QList's range constructor): no Variant made
    // first and then written over.
    class Columns {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Variant;
        using difference_type = qsizetype;
        using pointer = const Variant*;
        using reference = Variant;
        Columns() = default;
        // base: the row's original, when the values are a change's (a
        // column the change leaves as it was is Variant()); unset: a null
        // is Variant() (a new row's field left empty).
        // sameTexts: base and row hold the same variable bytes
        // (PackedRow::SameVariableBytes), so a text column is the same in
        // both when its null bits are.
        Columns(DeltaTexts& texts, const PackedRow& row, int c, const PackedRow* base = nullptr, bool unset = false,
                bool sameTexts = false)
            : m_texts(&texts), m_row(&row), m_base(base), m_c(c), m_unset(unset), m_sameTexts(sameTexts)
        {
        }
        Variant operator*() const
        {
            const Kind kind = m_texts->m_columns.kinds[size_t(m_c)];
            if (m_base && (m_sameTexts && kind == Kind::Text ? m_base->IsNull(m_c) == m_row->IsNull(m_c)
                                                             : m_base->SameColumn(m_texts->m_layout, m_c, *m_row)))
                return Variant();
            // A null (most columns of a wide row) made here, without the
            // call into Value: Variant() for a new row's field left empty
            // and for a nested column, else Null.
            if (!*m_row || m_row->IsNull(m_c))
                return m_unset || kind == Kind::Nested ? Variant() : Variant::Null();
            return m_texts->Value(*m_row, m_c);
        }
        Columns& operator++()
        {
            ++m_c;
            return *this;
        }
        Columns operator++(int)
        {
            Columns before = *this;
            ++m_c;
            return before;
        }
        friend bool operator==(const Columns& a, const Columns& b) { return a.m_c == b.m_c; }
        friend difference_type operator-(const Columns& a, const Columns& b) { return a.m_c - b.m_c; }

    private:
        DeltaTexts* m_texts = nullptr;
        const PackedRow* m_row = nullptr;
        const PackedRow* m_base = nullptr;
        int m_c = 0;
        bool m_unset = false;
        bool m_sameTexts = false;
    };
    // A stored row's values (an original or a deleted row) into out, which
    // is empty. A null is only a mark of the row (PacketRow keeps no
    // Variant for it).
    void Values(const PackedRow& row, PacketRow& out) { Fill(row, false, out); }
    // The values of a new row: unassigned for each field left empty, so
    // that the database gives it its column default.
    void Inserted(const PackedRow& row, PacketRow& out) { Fill(row, true, out); }
    // The change of a modified row: unassigned where it equals base. The
    // columns that differ are found on the two blocks first
    // (PackedRow::ChangedColumns) and only those made: an edit that set a
    // few of a wide row's columns reads those, the others cost no value.
    void Changes(const PackedRow& base, const PackedRow& row, PacketRow& out)
    {
        const int n = m_layout.Count();
        if (!base || !row) {
            const bool sameTexts = base && row && base.SameVariableBytes(m_layout, row);
            Columns c(*this, row, 0, &base, false, sameTexts);
            out.Reserve(n);
            for (int i = 0; i < n; ++i, ++c)
                out.Append(*c);
            out.Squeeze();
            return;
        }
        m_changed.clear();
        base.ChangedColumns(m_layout, row, m_changed);
        // Ascending: each value goes at the end of the row's kept list.
        out.BeginFill(n, int(m_changed.size()));
        for (const int c : m_changed) {
            if (row.IsNull(c))
                out.FillNull(c);
            else
                out.FillKeptMade(c, [&] { return Value(row, c); });
        }
        out.EndFill();
    }

private:
    // The texts of row not null that are not the texts kept from the row
    // before made the texts kept, at once, as pieces of one block
    // (MakeTextPieces): a row's texts of its own cost one allocation. Each
    // text of row that is not null is then the text kept for its column.
    void Prime(const PackedRow& row)
    {
        QVarLengthArray<QStringView, 16> views;
        QVarLengthArray<QString*, 16> into;
        for (size_t w = 0; w < m_columns.texts.size(); ++w) {
            std::uint64_t given = m_columns.texts[w] & ~row.NullWord(m_layout, int(w));
            while (given) {
                const int c = int(64 * w) + std::countr_zero(given);
                given &= given - 1;
                const QStringView text = row.TextPresent(m_layout, c);
                QString& last = m_last[size_t(m_columns.textSlot[size_t(c)])];
                if (KeptTextIs(last, text))
                    continue;
                if (text.isEmpty()) {
                    last = text.toString();
                    continue;
                }
                views.append(text);
                into.append(&last);
            }
        }
        if (views.size() == 1)
            *into[0] = views[0].toString();
        else if (views.size() > 1)
            MakeTextPieces(views.data(), into.data(), int(views.size()));
    }
    // A stored row's values (Null for a null field), or a new row's (unset:
    // Unassigned for a null field); a nested field is Unassigned. The row's
    // columns are taken a word of 64 at a time: its null bits are the
    // row's marks of Null (or of nothing) as they are, and only the values
    // there are are made, each in its place in the row.
    void Fill(const PackedRow& row, bool unset, PacketRow& out)
    {
        const int n = m_layout.Count();
        const size_t words = m_columns.present.size();
        if (!row) {
            out.BeginFill(n, 0);
            for (size_t w = 0; !unset && w < words; ++w)
                out.FillWord(int(w), 0, m_columns.present[w] & ~m_columns.nested[w], [](int) { return Variant(); });
            out.EndFill();
            return;
        }
        Prime(row);
        int kept = 0;
        for (size_t w = 0; w < words; ++w)
            kept += BitCount(m_columns.present[w] & ~m_columns.nested[w] & ~row.NullWord(m_layout, int(w)));
        out.BeginFill(n, kept);
        for (size_t w = 0; w < words; ++w) {
            const std::uint64_t nulls = row.NullWord(m_layout, int(w));
            const std::uint64_t values = m_columns.present[w] & ~m_columns.nested[w];
            out.FillWord(int(w), values & ~nulls, unset ? 0 : values & nulls, [&](int c) -> Variant {
                if (m_columns.kinds[size_t(c)] == Kind::Text)
                    return m_last[size_t(m_columns.textSlot[size_t(c)])];
                return row.GetPresent(m_layout, c);
            });
        }
        out.EndFill();
    }

    const RowLayout& m_layout;
    const std::shared_ptr<const DeltaColumns> m_columnsKept;
    const DeltaColumns& m_columns;
    // The text each text column gave last (by its index among them).
    std::vector<QString> m_last;
    std::vector<int> m_changed;   // Changes' columns, kept for the next row
};

} // namespace

DataPacket ClientDataSet::BuildDelta(const std::vector<Record*>& records) const
{
    DataPacket p;
    p.fields = ColumnDescs();
    p.attributes = m_store->packetAttributes;
    p.attributes.Set(kDeltaAttr, 1);
    const RowLayout& layout = Layout();
    const bool hasDetails = layout.DetailCount() > 0;
    DeltaTexts texts(m_store->Fields(), layout);
    // A modified record takes two rows, its original and its change.
    p.rows.reserve(records.size() + size_t(std::count_if(records.begin(), records.end(), [](const Record* r) {
                       return r->status == detail::usModifiedV;
                   })));
    for (const Record* r : records) {
        PacketRow row;
        if (hasDetails)
            row.details = EmptyDetails(p.fields);
        switch (r->status) {
        case detail::usInsertedV:
            // Fields left empty in a new row travel unassigned, so that the
            // database gives them its column defaults.
            // Each value made in its place in the row's list.
            row.state = rsInserted;
            texts.Inserted(r->cur, row);
            p.rows.push_back(std::move(row));
            break;
        case detail::usDeletedV:
            row.state = rsDeleted;
            texts.Values(r->base ? r->base : r->cur, row);
            p.rows.push_back(std::move(row));
            break;
        case detail::usModifiedV: {
            // Each value made in its place in the row's list.
            row.state = rsOriginal;
            texts.Values(r->base, row);
            PacketRow changed;
            changed.state = rsModified;
            texts.Changes(r->base, r->cur, changed);
            if (hasDetails)
                changed.details = EmptyDetails(p.fields);
            p.rows.push_back(std::move(row));
            p.rows.push_back(std::move(changed));
            break;
        }
        default:
            break;
        }
    }
    return p;
}

DataPacket ClientDataSet::Delta() const
{
    CheckActive();
    return BuildDelta(DeltaRecords());
}

DataPacket ClientDataSet::DeletionDelta(const QList<int>& rows)
{
    CheckActive();
    EnsureView();
    std::vector<Record*> records;
    records.reserve(size_t(rows.size()));
    // A row given twice fails at its second place, before any later row's
    // own fault: found by sorting the records (no set of them is built
    // unless there is one).
    const auto failRepeatedBefore = [&](size_t end) {
        std::unordered_set<const Record*> seen;
        for (size_t i = 0; i < end; ++i) {
            if (!seen.insert(records[i]).second)
                Fail(QStringLiteral("Row %1 is already deleted").arg(rows[qsizetype(i)] + 1));
        }
    };
    for (int row : rows) {
        if (row < 0 || row >= int(m_view.size())) {
            failRepeatedBefore(records.size());
            throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
        }
        Record* r = m_view[size_t(row)];
        if (r->status == detail::usInsertedV || r->status == detail::usDeletedV) {
            failRepeatedBefore(records.size());
            if (r->status == detail::usInsertedV)
                Fail(QStringLiteral("Row %1 was added after the read: it cannot be deleted on the server").arg(row + 1));
            Fail(QStringLiteral("Row %1 is already deleted").arg(row + 1));
        }
        records.push_back(r);
    }
    std::vector<const Record*> sorted(records.begin(), records.end());
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        failRepeatedBefore(records.size());
    DataPacket p = BuildDelta({});
    const RowLayout& layout = Layout();
    const bool hasDetails = layout.DetailCount() > 0;
    p.rows.resize(records.size());
    DeltaTexts texts(m_store->Fields(), layout);
    for (size_t i = 0; i < records.size(); ++i) {
        PacketRow& row = p.rows[i];
        row.state = rsDeleted;
        const PackedRow& read = records[i]->base ? records[i]->base : records[i]->cur;
        texts.Values(read, row);
        if (hasDetails)
            row.details = EmptyDetails(p.fields);
    }
    return p;
}

bool ClientDataSet::OnlyInsertedRows() const
{
    CheckActive();
    return std::all_of(m_store->order.begin(), m_store->order.end(),
                       [](const Record* r) { return r->status == detail::usInsertedV; });
}

AttributeList& ClientDataSet::PacketAttributes()
{
    CheckActive();
    return m_store->packetAttributes;
}

// ---------------------------------------------------------------- packets

std::shared_ptr<RowStore> ClientDataSet::StoreFromPacket(const DataPacket& packet) const
{
    ValidatePacketShape(packet);
    auto store = std::make_shared<RowStore>(packet.fields);
    store->packetAttributes = packet.attributes;
    const Variant changeLog = packet.attributes.Value(kChangeLogAttr);
    if (packet.attributes.Contains(kChangeLogAttr))
        store->packetAttributes.Remove(kChangeLogAttr);
    store->packetParams = packet.params;
    const RowLayout& layout = store->Layout();
    const int n = layout.Count();
    const size_t width = size_t(n);
    std::vector<Variant> vals(width);
    std::vector<Variant> orig(width);
    std::vector<Record*> records;
    records.reserve(packet.rows.size());
    std::vector<Record*> changed;

    auto convert = [&](const PacketRow& row, size_t rowNo, std::vector<Variant>& out, const std::vector<Variant>* fallback) {
        if (row.Size() != n)
            throw FormatError(QStringLiteral("Row %1 has %2 values for %3 fields").arg(rowNo + 1).arg(row.Size()).arg(n));
        auto at = row.Each().begin();
        for (int c = 0; c < n; ++c, ++at) {
            const Variant& v = *at;
            if (fallback && v.IsUnassigned()) {
                out[size_t(c)] = (*fallback)[size_t(c)];
                continue;
            }
            try {
                out[size_t(c)] = detail::CanonicalValue(layout.Column(c).type, v);
            } catch (const Error& e) {
                throw FormatError(QStringLiteral("Row %1, field '%2': %3").arg(rowNo + 1).arg(packet.fields[c].name, e.Message()));
            }
        }
    };
    auto details = [&](Record* r, const PacketRow& row) {
        if (layout.DetailCount() == 0)
            return;
        r->details = std::make_unique<std::vector<DataPacket>>(row.details);
        if (int(r->details->size()) != layout.DetailCount())
            *r->details = EmptyDetails(packet.fields);
    };

    for (size_t i = 0; i < packet.rows.size(); ++i) {
        const PacketRow& row = packet.rows[i];
        Record* r = store->NewRecord();
        if (row.state & rsOriginal) {
            if (i + 1 >= packet.rows.size() || !(packet.rows[i + 1].state & rsModified))
                throw FormatError(QStringLiteral("Row %1 holds original values but no modified row follows").arg(i + 1));
            convert(row, i, orig, nullptr);
            convert(packet.rows[i + 1], i + 1, vals, &orig);
            r->base = PackedRow::Build(layout, orig.data());
            r->cur = PackedRow::Build(layout, vals.data());
            r->status = detail::usModifiedV;
            details(r, packet.rows[i + 1]);
            ++i;
        } else if (row.state & rsModified) {
            throw FormatError(QStringLiteral("Row %1 is a modified row without its original values").arg(i + 1));
        } else {
            convert(row, i, vals, nullptr);
            r->cur = PackedRow::Build(layout, vals.data());
            if (row.state & rsInserted) {
                r->status = detail::usInsertedV;
            } else if (row.state & rsDeleted) {
                r->base = r->cur;
                r->status = detail::usDeletedV;
            }
            details(r, row);
        }
        records.push_back(r);
        if (r->status != detail::usUnmodifiedV)
            changed.push_back(r);
        store->order.push_back(r);
    }

    // The change order saved with the data; rows it does not name follow in row order.
    std::vector<Record*> logOrder;
    std::unordered_set<Record*> placed;
    if (changeLog.Type() == VariantType::String) {
        for (const QString& part : changeLog.StringRef().split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int k = part.trimmed().toInt(&ok);
            if (!ok || k < 0 || k >= int(records.size()) || records[size_t(k)]->status == detail::usUnmodifiedV ||
                !placed.insert(records[size_t(k)]).second)
                throw FormatError(QStringLiteral("CHANGE_LOG names row %1, which is not a changed row").arg(part.trimmed()));
            logOrder.push_back(records[size_t(k)]);
        }
    }
    for (Record* r : changed) {
        if (!placed.count(r))
            logOrder.push_back(r);
    }
    for (Record* r : logOrder) {
        if (r->status == detail::usInsertedV)
            store->log.push_back(LogEntry{r, kInsertion, PackedRow()});
        else
            store->log.push_back(LogEntry{r, detail::usUnmodifiedV, r->base});
    }
    return store;
}

DataPacket ClientDataSet::Data() const
{
    if (!Active())
        return DataPacket();
    DataPacket p;
    p.fields = ColumnDescs();
    p.attributes = m_store->packetAttributes;
    p.params = m_store->packetParams;
    const RowLayout& layout = Layout();
    const int n = layout.Count();
    // Each value made in the row, room for the ones it keeps (the columns
    // not null) made first.
    auto fill = [&](const PackedRow& from, PacketRow& to) {
        to.Reserve(n, from ? n - from.NullCount(n) : 0);
        for (int c = 0; c < n; ++c)
            to.Append(from.Get(layout, c));
    };
    const bool hasDetails = layout.DetailCount() > 0;
    std::unordered_map<const Record*, int> ordinal;
    p.rows.reserve(m_store->order.size());
    int k = 0;
    for (const Record* r : m_store->order) {
        PacketRow row;
        if (hasDetails)
            row.details = r->details ? *r->details : EmptyDetails(p.fields);
        switch (r->status) {
        case detail::usModifiedV: {
            PacketRow orig;
            orig.state = rsOriginal;
            fill(r->base, orig);
            if (hasDetails)
                orig.details = EmptyDetails(p.fields);
            p.rows.push_back(std::move(orig));
            row.state = rsModified;
            row.Reserve(n);
            for (int c = 0; c < n; ++c)
                row.Append(r->base.SameColumn(layout, c, r->cur) ? Variant() : r->cur.Get(layout, c));
            break;
        }
        case detail::usDeletedV:
            row.state = rsDeleted;
            fill(r->base ? r->base : r->cur, row);
            break;
        case detail::usInsertedV:
            row.state = rsInserted;
            fill(r->cur, row);
            break;
        default:
            row.state = rsUnmodified;
            fill(r->cur, row);
            break;
        }
        if (r->status != detail::usUnmodifiedV)
            ordinal.emplace(r, k);
        p.rows.push_back(std::move(row));
        ++k;
    }
    if (!m_store->log.empty()) {
        QStringList order;
        for (const Record* r : DeltaRecords())
            order.append(QString::number(ordinal.at(r)));
        p.attributes.Set(kChangeLogAttr, order.join(u','));
    }
    return p;
}

DataSetSnapshot ClientDataSet::TakeSnapshot() const
{
    DataSetSnapshot snapshot;
    if (Active())
        snapshot.m_store = RowStore::CopyOf(*m_store, ColumnDescs());
    return snapshot;
}

void ClientDataSet::RestoreSnapshot(const DataSetSnapshot& snapshot)
{
    if (snapshot.m_store)
        SetStore(RowStore::CopyOf(*snapshot.m_store, snapshot.m_store->Fields()));
}

void ClientDataSet::SetData(const DataPacket& packet)
{
    SetStore(StoreFromPacket(packet));
}

void ClientDataSet::SetStore(std::shared_ptr<RowStore> store)
{
    CheckPersistent(*this, m_fields, store->Fields());
    if (!Active()) {
        Fire(BeforeOpen);
        Activate(std::move(store));
        m_allFetched = true;
        Notify(DataEvent::ActiveChanged);
        Fire(AfterOpen);
        DoAfterScroll();
        return;
    }
    FreeEditBuffer();
    m_state = dsBrowse;
    std::shared_ptr<RowStore> old = m_store;
    const int oldPos = m_pos;
    auto& cursors = old->cursors;
    cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    try {
        Activate(std::move(store));
    } catch (...) {
        Activate(old);
        SetCurrent(oldPos);
        throw;
    }
    m_allFetched = true;
    Notify(DataEvent::LayoutChanged);
    Notify(DataEvent::DataSetChanged);
    DoAfterScroll();
}

void ClientDataSet::SetData(const QByteArray& encoded)
{
    if (LooksLikeBinaryPacket(encoded))
        SetStore(StoreFromBinary(encoded));
    else
        SetData(DecodePacket(encoded));
}

QString ClientDataSet::XMLData() const
{
    if (!Active())
        return QString();
    return QString::fromUtf8(EncodeXmlPacket(Data()));
}

void ClientDataSet::SetXMLData(const QString& xml)
{
    SetData(DecodeXmlPacket(xml.toUtf8()));
}

void ClientDataSet::SaveToFile(const QString& fileName, Format format) const
{
    CheckActive();
    const QByteArray bytes = format == Format::Xml ? EncodeXmlPacket(Data()) : EncodeBinaryPacket(Data());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw IoError(QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString()));
}

void ClientDataSet::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Cannot open file %1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("Cannot read file %1: %2").arg(fileName, file.errorString()));
    SetData(bytes);
}

// ---------------------------------------------------------------- remote use

DataPacket ClientDataSet::FetchRecords(int count, int options, int& recsOut)
{
    Variant ownerData;
    if (BeforeGetRecords)
        BeforeGetRecords(*this, ownerData);
    Variant params = m_params.Pack();
    recsOut = 0;
    DataPacket packet =
        m_remoteServer->AS_GetRecords(m_providerName, count, recsOut, options, m_commandText, params, ownerData);
    if (!params.IsEmpty())
        m_params.AssignValues(Params::Unpack(params));
    if (AfterGetRecords)
        AfterGetRecords(*this, ownerData);
    m_allFetched = count <= 0 || recsOut < count;
    return packet;
}

namespace {

// The rows of a streamed packet (packet::StreamedRows) built into a store
// as its parts come: the same store StoreFromBinary builds of the packet's
// bytes, or none (Take) when the packet is to be read from its bytes.
struct StreamedStoreSink final : packet::StreamedRowSink {
    std::shared_ptr<RowStore> store;

    const RowLayout* Begin(const QList<FieldDesc>& fields) override
    {
        store = std::make_shared<RowStore>(fields);
        return &store->Layout();
    }
    void Rows(std::vector<PackedRow>& rows) override
    {
        std::vector<Record*>& order = store->order;
        const std::size_t first = order.size();
        // Room by doubling: AppendRecords reserves no more than it needs.
        if (order.capacity() < first + rows.size())
            order.reserve(std::max(order.capacity() * 2, first + rows.size()));
        store->AppendRecords(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            order[first + i]->cur = std::move(rows[i]);
    }
    // The store once every row of bytes is in it, with the packet's
    // attributes and parameters; null for a packet of another kind (a
    // change log, a shape the dataset refuses), which StoreFromBinary
    // reads, or refuses with its own error.
    std::shared_ptr<RowStore> Take(packet::StreamedRows& stream, const QByteArray& bytes)
    {
        DataPacket header;
        if (!stream.Wait(bytes, header) || !store || header.attributes.Contains(kChangeLogAttr))
            return nullptr;
        try {
            ValidatePacketShape(header);
        } catch (const Error&) {
            return nullptr;
        }
        store->packetAttributes = header.attributes;
        store->packetParams = header.params;
        return std::move(store);
    }
};

} // namespace

std::shared_ptr<RowStore> ClientDataSet::FetchStore(int count, int options, int& recsOut)
{
    Variant ownerData;
    if (BeforeGetRecords)
        BeforeGetRecords(*this, ownerData);
    Variant params = m_params.Pack();
    recsOut = 0;
    QByteArray bytes;
    DataPacket packet;
    // A server that writes the packet on this thread (in process) hands its
    // rows on in parts while it reads, and they are built into the store on
    // a helper meanwhile; the stream stops (its rows dropped) however the
    // call ends.
    StreamedStoreSink sink;
    const auto stream = std::make_shared<packet::StreamedRows>(sink);
    const struct StopStream {
        packet::StreamedRows& stream;
        ~StopStream() { stream.Cancel(); }
    } stop{*stream};
    bool binary;
    {
        const packet::RowStreamScope scope(stream);
        binary = m_remoteServer->AS_GetRecordsBinary(m_providerName, count, recsOut, options, m_commandText, params,
                                                     ownerData, bytes);
    }
    if (!binary)
        packet = m_remoteServer->AS_GetRecords(m_providerName, count, recsOut, options, m_commandText, params,
                                               ownerData);
    if (!params.IsEmpty())
        m_params.AssignValues(Params::Unpack(params));
    if (AfterGetRecords)
        AfterGetRecords(*this, ownerData);
    m_allFetched = count <= 0 || recsOut < count;
    if (!binary)
        return StoreFromPacket(packet);
    if (std::shared_ptr<RowStore> store = sink.Take(*stream, bytes))
        return store;
    return StoreFromBinary(bytes);
}

std::shared_ptr<RowStore> ClientDataSet::StoreFromBinary(const QByteArray& bytes) const
{
    // Flat, unmodified rows are built straight from the bytes into row
    // blocks; any other packet, or any fault, goes the general way, which
    // gives the same store or the same error.
    struct Sink final : packet::FlatRowSink {
        std::shared_ptr<RowStore> store;
        const RowLayout* Begin(const DataPacket& header, std::size_t n) override
        {
            if (header.attributes.Contains(kChangeLogAttr))
                return nullptr;
            ValidatePacketShape(header);
            store = std::make_shared<RowStore>(header.fields);
            store->packetAttributes = header.attributes;
            store->packetParams = header.params;
            // The records exist before the rows are read on several threads.
            store->AppendRecords(n);
            return &store->Layout();
        }
        void Row(std::size_t index, PackedRow&& row) override { store->order[index]->cur = std::move(row); }
    };
    if (bytes.isEmpty())
        return StoreFromPacket(DataPacket());
    Sink sink;
    if (!packet::DecodeFlatBinaryPacket(bytes, sink))
        return StoreFromPacket(DecodeBinaryPacket(bytes));
    return std::move(sink.store);
}

void ClientDataSet::AppendPacketRows(const DataPacket& packet)
{
    const QList<FieldDesc>& fields = m_store->Fields();
    if (!packet.fields.isEmpty()) {
        bool same = packet.fields.size() == fields.size();
        for (qsizetype i = 0; same && i < fields.size(); ++i)
            same = packet.fields[i].name.compare(fields[i].name, Qt::CaseInsensitive) == 0 &&
                   packet.fields[i].type == fields[i].type;
        if (!same)
            throw FormatError(QStringLiteral("The next packet of provider '%1' has other fields").arg(m_providerName));
    }
    DataPacket shaped;
    shaped.fields = fields;
    shaped.rows = packet.rows;
    for (PacketRow& row : shaped.rows)
        row.state = rsUnmodified;
    auto more = StoreFromPacket(shaped);
    for (Record* src : more->order) {
        Record* r = m_store->NewRecord();
        r->cur = src->cur;
        r->details = std::move(src->details);
        m_store->order.push_back(r);
    }
    ResyncAll();
}

int ClientDataSet::GetNextPacket()
{
    CheckActive();
    if (m_allFetched || m_providerName.isEmpty() || !m_remoteServer)
        return 0;
    int recsOut = 0;
    const DataPacket packet = FetchRecords(m_packetRecords, 0, recsOut);
    if (packet.rows.empty())
        return 0;
    AppendPacketRows(packet);
    return int(packet.rows.size());
}

void ClientDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    if (ChangeCount() > 0)
        Fail(QStringLiteral("Must apply updates before refreshing data"));
    if (m_providerName.isEmpty() || !m_remoteServer)
        Fail(QStringLiteral("Missing data provider or data packet"));
    Fire(BeforeRefresh);
    int recsOut = 0;
    const DataPacket packet = FetchRecords(m_packetRecords, grMetaData | grReset, recsOut);
    auto fresh = StoreFromPacket(packet);
    bool same = fresh->Fields().size() == m_store->Fields().size();
    for (qsizetype i = 0; same && i < fresh->Fields().size(); ++i)
        same = fresh->Fields()[i].name.compare(m_store->Fields()[i].name, Qt::CaseInsensitive) == 0 &&
               fresh->Fields()[i].type == m_store->Fields()[i].type;
    if (!same)
        Fail(QStringLiteral("The fields of provider '%1' changed; close and open the dataset").arg(m_providerName));
    const int oldPos = m_pos;
    m_store->TakeRows(*fresh);
    ResyncAll();
    SetCurrent(oldPos);
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    Fire(AfterRefresh);
}

void ClientDataSet::FetchParams()
{
    if (m_providerName.isEmpty() || !m_remoteServer)
        Fail(QStringLiteral("Missing data provider"));
    Variant ownerData;
    m_params = Params::Unpack(m_remoteServer->AS_GetParams(m_providerName, ownerData));
}

void ClientDataSet::Execute()
{
    if (m_providerName.isEmpty() || !m_remoteServer)
        Fail(QStringLiteral("Missing data provider"));
    Variant ownerData;
    if (BeforeExecute)
        BeforeExecute(*this, ownerData);
    Variant params = m_params.Pack();
    m_remoteServer->AS_Execute(m_providerName, m_commandText, params, ownerData);
    if (!params.IsEmpty())
        m_params.AssignValues(Params::Unpack(params));
    if (AfterExecute)
        AfterExecute(*this, ownerData);
}

Variant ClientDataSet::DataRequest(const Variant& data)
{
    if (m_providerName.isEmpty() || !m_remoteServer)
        Fail(QStringLiteral("Missing data provider"));
    return m_remoteServer->AS_DataRequest(m_providerName, data);
}

int ClientDataSet::ApplyUpdates(int maxErrors)
{
    CheckActive();
    CheckBrowseMode();
    if (m_providerName.isEmpty() || !m_remoteServer)
        Fail(QStringLiteral("Missing data provider"));
    Variant ownerData;
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(*this, ownerData);
    if (ChangeCount() == 0) {
        if (AfterApplyUpdates)
            AfterApplyUpdates(*this, ownerData);
        return 0;
    }
    const std::vector<Record*> records = DeltaRecords();
    const DataPacket delta = BuildDelta(records);
    int errorCount = 0;
    const DataPacket result =
        m_remoteServer->AS_ApplyUpdates(m_providerName, delta, maxErrors, errorCount, ownerData);
    if (AfterApplyUpdates)
        AfterApplyUpdates(*this, ownerData);
    const QList<UpdateError> errors = DecodeUpdateErrors(result);
    if (errorCount < errors.size())
        errorCount = int(errors.size());
    // Past the allowed errors the provider wrote nothing; and when it counts
    // failures it does not name, no row can be taken as written.
    const bool rolledBack = (maxErrors >= 0 && errorCount > maxErrors) || errorCount > errors.size();
    const QList<AppliedRow> applied = rolledBack ? QList<AppliedRow>() : DecodeAppliedRows(result);
    for (const AppliedRow& a : applied) {
        if (a.recordNo < 1 || a.recordNo > int(records.size()))
            throw FormatError(QStringLiteral("The apply result names change %1 of a delta of %2")
                                  .arg(a.recordNo)
                                  .arg(records.size()));
    }
    // Deleted rows the server wrote are freed by the reconcile: never merged.
    std::vector<bool> mergeable;
    for (const AppliedRow& a : applied)
        mergeable.push_back(records[size_t(a.recordNo - 1)]->status != detail::usDeletedV);
    ApplyReconcile(records, errors, rolledBack);
    // Written rows take the values the server now holds (deleted rows are gone).
    if (!applied.isEmpty()) {
        const RowLayout& layout = Layout();
        const int n = layout.Count();
        for (qsizetype i = 0; i < applied.size(); ++i) {
            const AppliedRow& a = applied[i];
            if (!mergeable[size_t(i)])
                continue;
            Record* r = records[size_t(a.recordNo - 1)];
            if (r->id == 0 || r->status != detail::usUnmodifiedV)
                continue;
            std::vector<Variant> v(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                const Variant s = c < a.values.size() ? a.values[c] : Variant();
                v[size_t(c)] = s.IsUnassigned() ? r->cur.Get(layout, c) : detail::CanonicalValue(layout.Column(c).type, s);
            }
            r->cur = PackedRow::Build(layout, v.data());
        }
        ResyncAll();
    }
    return errorCount;
}

bool ClientDataSet::Reconcile(const DataPacket& errorPacket)
{
    CheckActive();
    CheckBrowseMode();
    const QList<UpdateError> errors = DecodeUpdateErrors(errorPacket);
    ApplyReconcile(DeltaRecords(), errors, false);
    return errors.isEmpty();
}

void ClientDataSet::ApplyReconcile(const std::vector<Record*>& records, const QList<UpdateError>& errors,
                                   bool rolledBack)
{
    const RowLayout& layout = Layout();
    const int n = layout.Count();
    std::unordered_set<Record*> failed;
    for (const UpdateError& e : errors) {
        if (e.recordNo < 1 || e.recordNo > int(records.size()))
            throw FormatError(QStringLiteral("The error packet names change %1 of a delta of %2")
                                  .arg(e.recordNo)
                                  .arg(records.size()));
        failed.insert(records[size_t(e.recordNo - 1)]);
    }
    if (!rolledBack) {
        // Rows the server wrote leave the log.
        std::unordered_set<Record*> written;
        for (Record* r : records) {
            if (!failed.count(r))
                written.insert(r);
        }
        auto& log = m_store->log;
        log.erase(std::remove_if(log.begin(), log.end(), [&](const LogEntry& e) { return written.count(e.record) > 0; }),
                  log.end());
        auto& order = m_store->order;
        std::vector<Record*> kept;
        kept.reserve(order.size());
        for (Record* r : order) {
            if (written.count(r)) {
                if (r->status == detail::usDeletedV) {
                    m_store->FreeRecord(r);
                    continue;
                }
                r->status = detail::usUnmodifiedV;
                r->base = PackedRow();
            }
            kept.push_back(r);
        }
        order = std::move(kept);
    }

    auto valuesOf = [&](const PackedRow& row) {
        std::vector<Variant> v;
        v.resize(size_t(n));
        for (int c = 0; c < n; ++c)
            v[size_t(c)] = row.Get(layout, c);
        return v;
    };
    auto serverValue = [&](const UpdateError& e, int c) -> Variant {
        if (c >= e.currentValues.size() || e.currentValues[c].IsUnassigned())
            return Variant();
        return detail::CanonicalValue(layout.Column(c).type, e.currentValues[c]);
    };

    for (const UpdateError& e : errors) {
        Record* r = records[size_t(e.recordNo - 1)];
        if (r->id == 0)
            continue;
        ReconcileAction action = raSkip;
        if (OnReconcileError) {
            const UpdateKind kind = r->status == detail::usInsertedV  ? ukInsert
                                    : r->status == detail::usDeletedV ? ukDelete
                                                                      : ukModify;
            m_corrections.assign(size_t(n), Variant());
            Scoped<const Record*> probe(m_probe, r);
            Scoped<const UpdateError*> current(m_reconcileError, &e);
            m_calcValid = false;
            OnReconcileError(*this, ReconcileError{e.message, e.errorCode, e.context}, kind, action);
            m_calcValid = false;
        }
        if (action == raAbort)
            break;
        switch (action) {
        case raCancel:
            RevertInternal(r);
            break;
        case raRefresh: {
            const bool inserted = r->status == detail::usInsertedV;
            RevertInternal(r);
            if (!inserted && !e.currentValues.isEmpty()) {
                std::vector<Variant> v = valuesOf(r->cur);
                for (int c = 0; c < n; ++c) {
                    const Variant s = serverValue(e, c);
                    if (!s.IsUnassigned())
                        v[size_t(c)] = s;
                }
                r->cur = PackedRow::Build(layout, v.data());
            }
            break;
        }
        case raMerge:
            if (r->status != detail::usInsertedV && !e.currentValues.isEmpty() && r->base) {
                std::vector<Variant> base = valuesOf(r->base);
                std::vector<Variant> cur = valuesOf(r->cur);
                for (int c = 0; c < n; ++c) {
                    const Variant s = serverValue(e, c);
                    if (s.IsUnassigned())
                        continue;
                    if (r->base.SameColumn(layout, c, r->cur))
                        cur[size_t(c)] = s;
                    base[size_t(c)] = s;
                }
                r->base = PackedRow::Build(layout, base.data());
                r->cur = r->status == detail::usDeletedV ? r->base : PackedRow::Build(layout, cur.data());
                for (LogEntry& entry : m_store->log) {
                    if (entry.record == r) {
                        entry.prevValues = r->base;
                        break;
                    }
                }
            }
            break;
        case raCorrect: {
            std::vector<Variant> v = valuesOf(r->cur);
            bool any = false;
            for (int c = 0; c < n; ++c) {
                if (!m_corrections[size_t(c)].IsUnassigned()) {
                    v[size_t(c)] = m_corrections[size_t(c)];
                    any = true;
                }
            }
            if (any)
                r->cur = PackedRow::Build(layout, v.data());
            break;
        }
        default:
            break;
        }
    }
    m_corrections.clear();
    ResyncAll();
}

// ---------------------------------------------------------------- filters

void ClientDataSet::FilterChanged()
{
    Resync();
    m_bof = true;
    m_eof = m_view.empty();
    Notify(DataEvent::DataSetChanged);
}

void ClientDataSet::SetFilter(const QString& text)
{
    if (text == m_filterText)
        return;
    if (Active())
        CheckBrowseMode();
    const QString old = m_filterText;
    m_filterText = text;
    ReparseFilter([&] { m_filterText = old; });
}

void ClientDataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (Active())
        CheckBrowseMode();
    m_filtered = on;
    if (Active()) {
        try {
            ParseFilter();
        } catch (...) {
            m_filtered = !on;
            m_filter.reset();
            throw;
        }
        FilterChanged();
    }
}

void ClientDataSet::SetFilterOptions(unsigned options)
{
    if (options == m_filterOptions)
        return;
    if (Active())
        CheckBrowseMode();
    const unsigned old = m_filterOptions;
    m_filterOptions = options;
    ReparseFilter([&] { m_filterOptions = old; });
}

// After a change of the filter text or options: parses the active filter
// again; on failure restores the previous setting and expression.
void ClientDataSet::ReparseFilter(const std::function<void()>& restoreSetting)
{
    if (!Active() || !m_filtered)
        return;
    auto oldExpr = std::move(m_filter);
    try {
        ParseFilter();
    } catch (...) {
        restoreSetting();
        m_filter = std::move(oldExpr);
        throw;
    }
    FilterChanged();
}

// ---------------------------------------------------------------- indexes and ranges

void ClientDataSet::ApplyIndexChange()
{
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    Resync();
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    Notify(DataEvent::DataSetChanged);
}

void ClientDataSet::SetIndexFieldNames(const QString& names)
{
    ChangeIndex(names, QString());
}

void ClientDataSet::SetIndexName(const QString& name)
{
    ChangeIndex(QString(), name);
}

// Sets one of the two index choices (the other is cleared); a choice that
// does not resolve leaves both as they were.
void ClientDataSet::ChangeIndex(const QString& fieldNames, const QString& indexName)
{
    if (Active())
        CheckBrowseMode();
    const QString oldNames = m_indexFieldNames;
    const QString oldName = m_indexName;
    m_indexFieldNames = fieldNames;
    m_indexName = indexName;
    if (!Active())
        return;
    try {
        m_index = ResolveIndex();
    } catch (...) {
        m_indexFieldNames = oldNames;
        m_indexName = oldName;
        throw;
    }
    ApplyIndexChange();
}

void ClientDataSet::SetRange(const VariantArray& startValues, const VariantArray& endValues)
{
    CheckActive();
    CheckBrowseMode();
    if (m_index.empty())
        Fail(QStringLiteral("No index currently active"));
    VariantArray start = CanonicalKey(startValues);
    VariantArray end = CanonicalKey(endValues);
    m_rangeStart = std::move(start);
    m_rangeEnd = std::move(end);
    m_rangeActive = true;
    Resync();
    Notify(DataEvent::DataSetChanged);
    First();
}

void ClientDataSet::CancelRange()
{
    CheckActive();
    CheckBrowseMode();
    if (!m_rangeActive)
        return;
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    Resync();
    Notify(DataEvent::DataSetChanged);
    First();
}

void ClientDataSet::BeginRangeKey(bool end)
{
    CheckActive();
    CheckBrowseMode();
    if (m_index.empty())
        Fail(QStringLiteral("No index currently active"));
    if (!m_keyBuffer) {
        m_keyBuffer = std::make_unique<KeyBuffer>();
        m_keyBuffer->start.assign(size_t(Layout().Count()), Variant());
        m_keyBuffer->end.assign(size_t(Layout().Count()), Variant());
    }
    auto& keys = end ? m_keyBuffer->end : m_keyBuffer->start;
    std::fill(keys.begin(), keys.end(), Variant());
    m_keyBuffer->editingEnd = end;
    SetState(dsSetKey);
}

void ClientDataSet::SetRangeStart()
{
    BeginRangeKey(false);
}

void ClientDataSet::SetRangeEnd()
{
    BeginRangeKey(true);
}

void ClientDataSet::ApplyRange()
{
    CheckActive();
    if (m_state == dsSetKey)
        SetState(dsBrowse);
    if (!m_keyBuffer)
        Fail(QStringLiteral("No range keys set"));
    auto keyOf = [this](const std::vector<Variant>& buf) {
        VariantArray key;
        for (const IndexKey& k : m_index) {
            const Variant& v = buf[size_t(k.column)];
            if (v.IsUnassigned())
                break;
            key.append(v);
        }
        return key;
    };
    const VariantArray start = keyOf(m_keyBuffer->start);
    const VariantArray end = keyOf(m_keyBuffer->end);
    m_keyBuffer.reset();
    SetRange(start, end);
}

// ---------------------------------------------------------------- clones

void ClientDataSet::CloneCursor(ClientDataSet& source, bool reset, bool keepSettings)
{
    source.CheckActive();
    if (&source == this)
        Fail(QStringLiteral("A dataset cannot clone itself"));
    const std::shared_ptr<RowStore> store = source.m_store;
    const Record* sourceCurrent = source.ReadRecord();
    if (Active())
        Close();
    if (reset) {
        m_filterText.clear();
        m_filtered = false;
        m_filterOptions = 0;
        m_indexFieldNames.clear();
        m_indexName.clear();
        m_statusFilter = 0;
    } else if (!keepSettings) {
        m_filterText = source.m_filterText;
        m_filtered = source.m_filtered;
        m_filterOptions = source.m_filterOptions;
        m_indexDefs = source.m_indexDefs;
        m_indexFieldNames = source.m_indexFieldNames;
        m_indexName = source.m_indexName;
        m_statusFilter = source.m_statusFilter;
    }
    const bool copyRange = !reset && !keepSettings && source.m_rangeActive;
    m_providerName = source.m_providerName;
    m_remoteServer = source.m_remoteServer;
    m_commandText = source.m_commandText;
    CheckPersistent(*this, m_fields, store->Fields());
    Activate(store);
    if (copyRange) {
        m_rangeActive = true;
        m_rangeStart = source.m_rangeStart;
        m_rangeEnd = source.m_rangeEnd;
        RebuildView();
    }
    const int p = ViewPos(sourceCurrent);
    SetCurrent(p >= 0 ? p : 0);
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    Notify(DataEvent::ActiveChanged);
}

// ---------------------------------------------------------------- listeners and events

void ClientDataSet::AddListener(DataSetListener* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void ClientDataSet::RemoveListener(DataSetListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void ClientDataSet::Notify(DataEvent event, int info)
{
    // Every change of the rows shown is told to the listeners with one of
    // these (the cursor's moves, its state and the edit buffer's fields
    // are not).
    switch (event) {
    case DataEvent::ActiveChanged:
    case DataEvent::LayoutChanged:
    case DataEvent::DataSetChanged:
    case DataEvent::RecordChanged:
    case DataEvent::RowInserted:
    case DataEvent::RowDeleted:
        m_contentsGeneration = NextGeneration();
        break;
    default:
        break;
    }
    if (m_listeners.empty())
        return;
    if (m_disableCount > 0) {
        m_eventsPending = true;
        return;
    }
    const auto listeners = m_listeners;
    for (DataSetListener* l : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            l->DataSetEvent(*this, event, info);
    }
}

void ClientDataSet::Fire(const DataSetNotify& event)
{
    if (event)
        event(*this);
}

void ClientDataSet::DoBeforeScroll()
{
    Fire(BeforeScroll);
}

void ClientDataSet::DoAfterScroll()
{
    Fire(AfterScroll);
}


} // namespace platform
