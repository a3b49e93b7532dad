// VoucherLineMerge::Merge, VoucherLineMerge::Folder and the posting
// engine's use of the merge (TDocPosting::MergeVoucherLines): folds the
// voucher lines that would read the same in the ledger (same key fields,
// same side, same group) into the first of them and numbers the remaining
// lines in (ItGroupIndex, ItNum) order. The lines' values are taken once
// (from the rows, or from their maker before any row is made), grouped
// through a hash of their keys and the rows written back once, so the work
// grows linearly with the number of lines; lines of equal ItNum within a
// group keep the order they were added in.

#include "client/docvouchers/VoucherLineMerge.h"

#include "client/docvouchers/DocPostingDM.h"

#include "client/docvouchers/PostingHandles.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"
#include "platform/data/RowReader.h"

#include <QHash>
#include <array>
#include <cstdint>
#include <span>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

using platform::Decimal;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using namespace PostingValues;

namespace {

// The dataset's controls off while the merge reads and writes its rows, on
// again however the scope ends.
struct ControlsOff {
    explicit ControlsOff(platform::ClientDataSet& d) : data(d) { data.DisableControls(); }
    ~ControlsOff() { data.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;
    platform::ClientDataSet& data;
};

// The fields of a line that must agree for two lines to merge; ids compare
// as integers, texts exactly, PayDate by its text form.
constexpr const char* kKeyFields[] = {
    "ItAcctID", "ItCur", "ItExplanation", "TaxID", "Project", "SupplierID", "POCode", "CustomerID", "OGCode",
    "SOCode", "DeptID", "EmpID", "PartID", "FTCode", "WHCode", "DefRef1", "DefRef2", "DefRef3", "DefRef4",
    "DefRef5", "DefRef6", "DefRef7", "DefRef8", "OffsettingAcctID", "PayMethod", "PayNum", "PayDate"};
constexpr int kKeys = int(std::size(kKeyFields));
static_assert(kKeys <= 32, "the put key values are kept as bits");

// The summed amounts, in this order.
constexpr const char* kSumFields[] = {"ItCredit", "ItDebit", "ItCreditFC", "ItDebitFC", "ItTotalFC", "BaseAmount"};
constexpr int kCredit = 0, kDebit = 1, kTotalFC = 4;
constexpr int kSums = 6;

bool IsIdField(const Field& field)
{
    const FieldType t = field.DataType();
    return t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::Word || t == FieldType::LargeInt ||
           t == FieldType::AutoInc;
}

// A field whose AsString is its stored value's text.
bool IsPlainText(const Field& field)
{
    const FieldType t = field.DataType();
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::WideString || t == FieldType::Memo ||
           t == FieldType::WideMemo || t == FieldType::Guid;
}

// The values of a line's key: the id fields as integers (a null id as 0),
// each text as its number among the distinct texts of the merge (a null or
// empty text as 0), the group last. Equal keys have equal values.
struct KeyValues {
    std::array<std::int64_t, kKeys + 1> ids{};
    bool operator==(const KeyValues& o) const { return ids == o.ids; }
};

std::uint64_t HashOf(const KeyValues& k)
{
    std::uint64_t h = 0x84222325CBF29CE4ull;
    for (std::int64_t id : k.ids) {
        h ^= std::uint64_t(id);
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

// The keys met so far, numbered in the order they were first met: a flat
// table of the keys and an open-addressed index of their hashes (no node
// per key, no text copied per key).
class KeyTable {
public:
    int size() const { return int(m_keys.size()); }
    // The key's number; a key not met before gets the next one.
    int Find(const KeyValues& key)
    {
        if (2 * (m_keys.size() + 1) > m_slots.size())
            Grow();
        const std::uint64_t h = HashOf(key);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = std::size_t(h) & mask;; at = (at + 1) & mask) {
            const int known = m_slots[at];
            if (known < 0) {
                m_slots[at] = int(m_keys.size());
                m_keys.push_back(key);
                m_hashes.push_back(h);
                return m_slots[at];
            }
            if (m_hashes[std::size_t(known)] == h && m_keys[std::size_t(known)] == key)
                return known;
        }
    }

    // Forgets the keys, keeping the table's room.
    void Clear()
    {
        m_keys.clear();
        m_hashes.clear();
        std::fill(m_slots.begin(), m_slots.end(), -1);
    }

private:
    void Grow()
    {
        m_slots.assign(m_slots.empty() ? 64 : 2 * m_slots.size(), -1);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            std::size_t at = std::size_t(m_hashes[k]) & mask;
            while (m_slots[at] >= 0)
                at = (at + 1) & mask;
            m_slots[at] = int(k);
        }
    }
    std::vector<KeyValues> m_keys;
    std::vector<std::uint64_t> m_hashes;
    std::vector<int> m_slots;
};

// The texts of the key fields, numbered from 1 as first met; per field the
// text met last is kept, so a run of lines of one text (a voucher's
// currency, its explanation) numbers it without a look-up.
class TextNumbers {
public:
    std::int64_t Of(int field, QStringView text)
    {
        if (text.isEmpty())
            return 0;
        Last& last = m_last[std::size_t(field)];
        if (last.number != 0 && QStringView(last.text) == text)
            return last.number;
        last.text = text.toString();
        last.number = Number(last.text);
        return last.number;
    }
    std::int64_t Of(int field, const QString& text)
    {
        if (text.isEmpty())
            return 0;
        Last& last = m_last[std::size_t(field)];
        if (last.number != 0 && last.text == text)
            return last.number;
        last.text = text;
        last.number = Number(text);
        return last.number;
    }

    // For another fold: the numbers given stay (distinct texts keep
    // distinct numbers), unless they grew many.
    void Restart()
    {
        if (m_numbers.size() <= 1024)
            return;
        m_numbers.clear();
        for (Last& last : m_last)
            last.number = 0;
    }

private:
    std::int64_t Number(const QString& text)
    {
        auto found = m_numbers.constFind(text);
        if (found == m_numbers.constEnd())
            found = m_numbers.insert(text, std::int64_t(m_numbers.size()) + 1);
        return *found;
    }
    struct Last {
        QString text;
        std::int64_t number = 0;
    };
    std::array<Last, kKeys> m_last;
    QHash<QString, std::int64_t> m_numbers;
};

struct Line {
    int group = 0;
    int num = 0;
    int key = 0;   // the key's number: lines of one number have equal keys
    std::array<Decimal, kSums> sums;
    Decimal qty;
    QString unit;
    int partID = 0;
    QString itCur;
    int survivor = -1;   // index of the line this one merges into; -1 when it stays
    bool credit = false, debit = false;
    bool row = true;     // the line has a row in the dataset
    // Bit per sum: the line's row holds the sum as Write would write it
    // back (a zero as null, but ItTotalFC's as 0; an amount as the
    // currency a BCD field keeps). A sum not put is null in the row.
    std::uint8_t sumsAsWritten = std::uint8_t(((1u << kSums) - 1) & ~(1u << kTotalFC));
};

} // namespace

namespace VoucherLineMerge {

// The fields of a lines' dataset the merge reads and writes, and what each
// field's value is to it: found by name once for a layout of the dataset.
struct FolderLayout {
    const platform::ClientDataSet* dataSet = nullptr;
    std::uint64_t generation = 0;   // the dataset's FieldsGeneration they were found under
    const Field* keyFields[kKeys] = {};
    bool idField[kKeys] = {};
    const Field* sumFields[kSums] = {};
    const Field* groupField = nullptr;
    const Field* numField = nullptr;
    const Field* qtyField = nullptr;
    const Field* unitField = nullptr;
    const Field* partField = nullptr;
    const Field* curField = nullptr;
    const Field* priceField = nullptr;
    const Field* docItField = nullptr;
    // What a field's value is to the merge, by Field::Index().
    struct Role {
        std::int8_t key = -1, sum = -1;
        bool qty = false, unit = false, part = false, cur = false, group = false, num = false;
        bool Any() const { return key >= 0 || sum >= 0 || qty || unit || part || cur || group || num; }
    };
    std::vector<Role> roles;
    std::vector<unsigned char> wants;   // by Field::Index(): the role is any

    explicit FolderLayout(const platform::ClientDataSet& v) : dataSet(&v), generation(v.FieldsGeneration())
    {
        roles.resize(std::size_t(v.FieldCount()));
        const auto role = [&](const Field* f) -> Role* { return f ? &roles[std::size_t(f->Index())] : nullptr; };
        for (int i = 0; i < kKeys; ++i) {
            keyFields[i] = v.FindField(S(kKeyFields[i]));
            idField[i] = keyFields[i] && IsIdField(*keyFields[i]);
            if (Role* r = role(keyFields[i]))
                r->key = std::int8_t(i);
        }
        for (int i = 0; i < kSums; ++i) {
            sumFields[i] = v.FindField(S(kSumFields[i]));
            if (Role* r = role(sumFields[i]))
                r->sum = std::int8_t(i);
        }
        groupField = &v.FieldByName(S("ItGroupIndex"));
        numField = &v.FieldByName(S("ItNum"));
        qtyField = v.FindField(S("Qty"));
        unitField = v.FindField(S("UMCode"));
        partField = v.FindField(S("PartID"));
        curField = v.FindField(S("ItCur"));
        priceField = v.FindField(S("Price"));
        docItField = v.FindField(S("DocIt"));
        role(groupField)->group = true;
        role(numField)->num = true;
        if (Role* r = role(qtyField))
            r->qty = true;
        if (Role* r = role(unitField))
            r->unit = true;
        if (Role* r = role(partField))
            r->part = true;
        if (Role* r = role(curField))
            r->cur = true;
        wants.reserve(roles.size());
        for (const Role& r : roles)
            wants.push_back(r.Any() ? 1 : 0);
    }

    // Whether the layout is the dataset's current one.
    bool Of(const platform::ClientDataSet& v) const
    {
        return &v == dataSet && v.FieldsGeneration() == generation;
    }
};

struct Folder::Impl : FolderLayout {
    explicit Impl(const FolderLayout& layout) : FolderLayout(layout) {}
    explicit Impl(std::shared_ptr<const FolderLayout> layout) : FolderLayout(*layout), kept(std::move(layout)) {}

    // The kept layout this one is a copy of (null: none).
    std::shared_ptr<const FolderLayout> kept;

    // Back to no line added, keeping the room of the tables.
    void Clear()
    {
        keys.Clear();
        textNumbers.Restart();
        lines.clear();
        rows = 0;
        key = KeyValues{};
        line = Line{};
        putIds = putTexts = 0;
        earliest.clear();
        sumAsWritten.fill(false);
    }

    // A row of the same fields for the text of a value whose field shows
    // it in a form of its own (a date, a number as text).
    std::unique_ptr<platform::ClientDataSet> scratch;

    KeyTable keys;
    TextNumbers textNumbers;
    std::vector<Line> lines;
    int rows = 0;
    // The line being put; the key values Put set (bits by key field), the
    // only ones to clear for the next line.
    KeyValues key;
    Line line;
    std::uint32_t putIds = 0, putTexts = 0;
    // Per key: the ItNum of the earliest line (in the voucher's order) of
    // one side only, debit and credit; a later line of that side and key
    // never stays, so it needs no row.
    struct Earliest {
        bool set = false;
        int num = 0;
    };
    std::vector<std::array<Earliest, 2>> earliest;
    // Per sum: every row read (Merge) holds it as Write would write it back
    // unfolded (a zero as null, but ItTotalFC's as 0; an amount as the
    // currency a BCD field keeps), so a merge that folds nothing leaves it.
    std::array<bool, kSums> sumAsWritten{};

    // The text AsString gives for a stored value of the field.
    QString TextOf(const Field& field, const Variant& stored)
    {
        if (stored.IsEmpty())
            return QString();
        if (IsPlainText(field) && stored.Type() != platform::VariantType::Bytes)
            return stored.ToString();
        if (!scratch) {
            scratch = std::make_unique<platform::ClientDataSet>();
            scratch->CopyStructure(*field.DataSet());
            scratch->Append();
        }
        Field& f = scratch->Fields(field.Index());
        f.SetValue(stored);
        return f.AsString();
    }

    // How ReadRow takes a key field's value: an id as an integer, a stored
    // text through a view of the row (numbered without a copy when it is the
    // row before's), another stored field by its value read once (its text
    // as AsString shows it, none for a null), a calculated field through
    // the cursor (its AsString).
    enum class Read : std::uint8_t { None, Id, Text, Shown, Cursor };
    Read reads[kKeys] = {};
    bool unitText = false, curText = false;

    static bool StoredText(const Field* f)
    {
        return f && f->Kind() == platform::fkData && IsPlainText(*f);
    }
    void PrepareRead()
    {
        for (int i = 0; i < kKeys; ++i) {
            const Field* f = keyFields[i];
            reads[i] = !f                              ? Read::None
                       : idField[i]                    ? Read::Id
                       : StoredText(f)                 ? Read::Text
                       : f->Kind() == platform::fkData ? Read::Shown
                                                       : Read::Cursor;
        }
        unitText = StoredText(unitField);
        curText = StoredText(curField);
    }
    // The unit and currency of the row read last: a row of the same text
    // shares it (a line's own starts empty for every line).
    QString lastUnit, lastCur;
    // A text's value kept in `to`, copied only when it changed: lines of
    // one voucher mostly share their currency, unit and explanation.
    static void Keep(QString& to, QStringView text)
    {
        if (text.isNull())
            to.clear();
        else if (to.isNull() || QStringView(to) != text)
            to = text.toString();
    }
    // An amount of the row as Exact reads it.
    static Decimal AmountOf(const Field& f, const Variant& value)
    {
        if (value.Type() == platform::VariantType::Double && !std::isfinite(value.ToDouble()))
            throw platform::DataError(QStringLiteral("字段 %1 的值不是有效的数字，记账失败！").arg(f.FieldName()));
        return Decimal::FromVariant(value);
    }
    static Decimal Amount(const platform::RowReader::Row& r, const Field* f)
    {
        return f ? AmountOf(*f, r.Value(f->Index())) : Decimal();
    }

    // The values of a row of v's view, the cursor's row (Merge): the same
    // values the fields' accessors give, read from the row's block.
    void ReadRow(const platform::RowReader::Row& r)
    {
        const auto value = [&](const Field* f) { return r.Value(f->Index()); };
        line.group = value(groupField).ToInt();
        line.num = value(numField).ToInt();
        for (int i = 0; i < kKeys; ++i) {
            const Field* f = keyFields[i];
            switch (reads[i]) {
            case Read::None:
                break;
            case Read::Id:
                key.ids[std::size_t(i)] = value(f).ToInt64();
                break;
            case Read::Text:
                key.ids[std::size_t(i)] = textNumbers.Of(i, r.Text(f->Index()));
                break;
            case Read::Shown:
                // A null (most lines' PayDate) needs no text; another value
                // is shown by the field, the cursor standing on the row.
                if (const Variant stored = value(f); stored.IsEmpty())
                    key.ids[std::size_t(i)] = 0;
                else
                    key.ids[std::size_t(i)] = textNumbers.Of(i, f->AsString());
                break;
            case Read::Cursor:
                key.ids[std::size_t(i)] = f->IsNull() ? 0 : textNumbers.Of(i, f->AsString());
                break;
            }
        }
        for (int i = 0; i < kSums; ++i) {
            const Field* f = sumFields[i];
            if (!f)
                continue;
            const Variant stored = r.Value(f->Index());
            Decimal& sum = line.sums[std::size_t(i)];
            sum = AmountOf(*f, stored);
            const bool rowAsWritten = AsWritten(*f, i, sum, stored);
            SetAsWritten(line, i, rowAsWritten);
            bool& asWritten = sumAsWritten[std::size_t(i)];
            if (asWritten)
                asWritten = rowAsWritten;
        }
        line.qty = Amount(r, qtyField);
        if (unitText) {
            Keep(lastUnit, r.Text(unitField->Index()));
            line.unit = lastUnit;
        } else
            line.unit = unitField ? unitField->AsString() : QString();
        line.partID = partField ? value(partField).ToInt() : 0;
        if (curText) {
            Keep(lastCur, r.Text(curField->Index()));
            line.itCur = lastCur;
        } else
            line.itCur = curField ? curField->AsString() : QString();
    }

    void Put(const Field& field, const Variant& value)
    {
        const std::size_t at = std::size_t(field.Index());
        if (at >= roles.size() || !roles[at].Any())
            return;
        PutStored(field, field.Convert(value));   // fails as writing it into the row would
    }
    void PutStored(const Field& field, const Variant& stored)
    {
        const std::size_t at = std::size_t(field.Index());
        if (at < roles.size() && roles[at].Any())
            PutAt(field, roles[at], stored);
    }
    // The draft's values (fields by index beside them): the empty ones
    // and those of fields the fold does not read are left out.
    void PutValues(const platform::ClientDataSet& v, std::span<const int> fields, std::span<const Variant> values)
    {
        for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k) {
            const std::size_t at = std::size_t(fields[k]);
            if (at < roles.size() && roles[at].Any() && !values[k].IsEmpty())
                PutAt(v.Fields(int(at)), roles[at], values[k]);
        }
    }
    // Whether a row holding `stored` for sum i (read as `sum`) holds it as
    // Write writes it back.
    static bool AsWritten(const Field& f, int i, const Decimal& sum, const Variant& stored)
    {
        return i != kTotalFC && sum.IsZero()
                   ? stored.IsNull()
                   : f.DataType() == FieldType::BCD && stored.Type() == platform::VariantType::Currency;
    }
    static void SetAsWritten(Line& l, int i, bool asWritten)
    {
        if (asWritten)
            l.sumsAsWritten = std::uint8_t(l.sumsAsWritten | (1u << i));
        else
            l.sumsAsWritten = std::uint8_t(l.sumsAsWritten & ~(1u << i));
    }
    void PutAt(const Field& field, const Role r, const Variant& stored)
    {
        if (r.key >= 0) {
            if (idField[r.key]) {
                key.ids[std::size_t(r.key)] = stored.ToInt64();
                putIds |= 1u << r.key;
            } else {
                key.ids[std::size_t(r.key)] = textNumbers.Of(r.key, TextOf(field, stored));
                putTexts |= 1u << r.key;
            }
        }
        if (r.sum >= 0) {
            Decimal& sum = line.sums[std::size_t(r.sum)];
            sum = Decimal::FromVariant(stored);
            SetAsWritten(line, r.sum, AsWritten(field, r.sum, sum, stored));
        }
        if (r.qty)
            line.qty = Decimal::FromVariant(stored);
        if (r.unit)
            line.unit = TextOf(field, stored);
        if (r.part)
            line.partID = stored.ToInt();
        if (r.cur)
            line.itCur = TextOf(field, stored);
        if (r.group)
            line.group = stored.ToInt();
        if (r.num)
            line.num = stored.ToInt();
    }

    // Ends the current line; true when it may stay, so it needs a row.
    bool Add(bool hasRow)
    {
        key.ids.back() = line.group;
        line.key = keys.Find(key);
        if (std::size_t(line.key) == earliest.size())
            earliest.emplace_back();
        line.credit = !line.sums[kCredit].IsZero();
        line.debit = !line.sums[kDebit].IsZero();
        bool needsRow = true;
        if (line.debit != line.credit) {
            Earliest& e = earliest[std::size_t(line.key)][line.debit ? 0 : 1];
            needsRow = !e.set || line.num < e.num;
            if (needsRow)
                e = {true, line.num};
        }
        line.row = hasRow || needsRow;
        if (line.row)
            ++rows;
        lines.push_back(std::move(line));
        line = Line{};
        // Rows read (Merge) set every key field present again; values put
        // set only some, the others must read as null.
        for (int i = 0; putIds != 0 || putTexts != 0; ++i) {
            if (putIds & (1u << i))
                key.ids[std::size_t(i)] = 0;
            if (putTexts & (1u << i))
                key.ids[std::size_t(i)] = 0;
            putIds &= ~(1u << i);
            putTexts &= ~(1u << i);
        }
        return needsRow;
    }

    // Drops the values put for the line being made.
    void DropLine()
    {
        line = Line{};
        for (int i = 0; putIds != 0 || putTexts != 0; ++i) {
            if ((putIds | putTexts) & (1u << i))
                key.ids[std::size_t(i)] = 0;
            putIds &= ~(1u << i);
            putTexts &= ~(1u << i);
        }
    }

    bool AddLike(int like)
    {
        // A key value put: the line is not of the known line's key alone.
        if (like < 0 || std::size_t(like) >= lines.size() || putIds != 0 || putTexts != 0) {
            DropLine();
            return false;
        }
        const Line& known = lines[std::size_t(like)];
        line.credit = !line.sums[kCredit].IsZero();
        line.debit = !line.sums[kDebit].IsZero();
        // Add's rule: only a line of one side whose key has an earlier line
        // of that side needs no row.
        const Earliest* e = line.debit != line.credit ? &earliest[std::size_t(known.key)][line.debit ? 0 : 1] : nullptr;
        if (!e || !e->set || line.num < e->num) {
            DropLine();
            return false;
        }
        line.group = known.group;
        line.key = known.key;
        line.unit = known.unit;
        line.partID = known.partID;
        line.itCur = known.itCur;
        line.row = false;
        lines.push_back(std::move(line));
        line = Line{};
        return true;
    }

    void Write(platform::ClientDataSet& v, const Options& options);
};

Folder::Folder(const platform::ClientDataSet& lines) : d(std::make_unique<Impl>(FolderLayout(lines)))
{
    m_wants = d->wants;
}

Folder::Folder(const platform::ClientDataSet& lines, std::shared_ptr<const FolderLayout>& kept)
{
    if (!kept || !kept->Of(lines))
        kept = std::make_shared<const FolderLayout>(lines);
    d = std::make_unique<Impl>(kept);
    m_wants = d->wants;
}

bool Folder::Restart(const platform::ClientDataSet& lines, const std::shared_ptr<const FolderLayout>& kept)
{
    if (!kept || !kept->Of(lines) || d->kept != kept)
        return false;
    d->Clear();
    return true;
}

Folder::~Folder() = default;

void Folder::Put(const platform::Field& field, const platform::Variant& value)
{
    d->Put(field, value);
}

void Folder::PutStored(const platform::Field& field, const platform::Variant& stored)
{
    d->PutStored(field, stored);
}

void Folder::PutValues(const platform::ClientDataSet& lines, std::span<const int> fields,
                       std::span<const platform::Variant> values)
{
    d->PutValues(lines, fields, values);
}

void Folder::PutDecimal(const platform::Field& field, const platform::Decimal& value)
{
    // As platform::StoreDecimal writes it.
    d->Put(field, field.DataType() == FieldType::BCD ? Variant(value.ToCurrency()) : value.ToVariant());
}

bool Folder::Add()
{
    return d->Add(false);
}

int Folder::LastLine() const
{
    return int(d->lines.size()) - 1;
}

bool Folder::AddLike(int like)
{
    return d->AddLike(like);
}

int Folder::Rows() const
{
    return d->rows;
}

void Folder::Write(platform::ClientDataSet& lines, const Options& options)
{
    d->Write(lines, options);
}

void Folder::Impl::Write(platform::ClientDataSet& v, const Options& options)
{
    v.CheckBrowseMode();
    const ControlsOff controlsOff(v);
    v.SetIndexFieldNames(QString());
    if (v.RecordCount() != rows)
        throw platform::Error(QStringLiteral("凭证分录有 %1 行，合并时应有 %2 行。").arg(v.RecordCount()).arg(rows));

    // 1. The order of the voucher: group, then ItNum, then the order the
    // lines were added in.
    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Line& x = lines[std::size_t(a)];
        const Line& y = lines[std::size_t(b)];
        return x.group != y.group ? x.group < y.group : x.num < y.num;
    });

    // 2. Each line merges into the first line before it (in that order) of
    // the same key that stays and whose side it lies on: a line with a debit
    // only into one with a debit, a credit only into one with a credit, a
    // line without amounts into the first with any. Lines with both amounts
    // take no line of the other side and are never merged themselves.
    struct Firsts {
        int debit = -1, credit = -1;
    };
    std::vector<Firsts> firsts(std::size_t(keys.size()));
    const auto earlier = [&](int a, int b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return a < b ? a : b;
    };
    for (std::size_t p = 0; p < order.size(); ++p) {
        Line& m = lines[std::size_t(order[p])];
        Firsts& f = firsts[std::size_t(m.key)];
        int into = -1;
        if (m.debit && !m.credit)
            into = f.debit;
        else if (m.credit && !m.debit)
            into = f.credit;
        else if (!m.debit && !m.credit)
            into = earlier(f.debit, f.credit);
        if (into >= 0) {
            m.survivor = order[std::size_t(into)];
            continue;
        }
        // A line that stays always has its row (Add's rule).
        if (!m.row)
            throw platform::Error(QStringLiteral("合并凭证分录时缺少应保留的分录行。"));
        if (m.debit && f.debit < 0)
            f.debit = int(p);
        if (m.credit && f.credit < 0)
            f.credit = int(p);
    }

    // 3. Sums, quantities in the survivor's unit.
    std::vector<std::array<Decimal, kSums>> sums(lines.size());
    std::vector<Decimal> qty(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sums[i] = lines[i].sums;
        qty[i] = lines[i].qty;
    }
    // The lines others folded into: only their sums change.
    std::vector<unsigned char> absorbed(lines.size(), 0);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const Line& m = lines[std::size_t(order[p])];
        if (m.survivor < 0)
            continue;
        const std::size_t l = std::size_t(m.survivor);
        absorbed[l] = 1;
        for (int i = 0; i < kSums; ++i)
            sums[l][std::size_t(i)] += m.sums[std::size_t(i)];
        Decimal q = m.qty;
        if (m.unit != lines[l].unit && m.partID > 0 && !q.IsZero() && options.convert)
            q = options.convert(m.partID, m.unit, lines[l].unit, q);
        qty[l] += q;
    }

    // 4. Write back in one pass: the lines that stay are copied, in their
    // natural order, into a fresh table of the same fields with their sums
    // and final numbers, which then replaces the lines (as new rows, as
    // they were: a voucher being built has only new rows). Deleting and
    // editing rows one at a time would search the change log each time.
    std::vector<int> finalNumber(lines.size(), 0);
    int number = 0;
    for (int index : order)
        if (lines[std::size_t(index)].survivor < 0)
            finalNumber[std::size_t(index)] = ++number;
    // The line of each row, in the rows' natural order.
    std::vector<std::size_t> rowLine;
    rowLine.reserve(std::size_t(rows));
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].row)
            rowLine.push_back(i);
    std::size_t folded = 0;
    for (std::size_t index : rowLine)
        if (lines[index].survivor >= 0)
            ++folded;
    // The values a line that stays gets, as StoreDecimal and
    // StoreDecimalOrNull write them: its sums, its quantity and price, its
    // final numbers. The fields' slots in `values` (-1: no such field).
    const auto stored = [](const Field& f, const Decimal& value) {
        if (f.DataType() == FieldType::BCD)
            return Variant(value.ToCurrency());
        return value.ToVariant();
    };
    QList<Field*> written;
    const auto slot = [&](const Field* f) {
        if (!f)
            return -1;
        written.append(const_cast<Field*>(f));
        return int(written.size()) - 1;
    };
    // With nothing folded every line keeps its own sums: those all rows
    // hold as they would be written are left.
    int sumSlot[kSums];
    for (int i = 0; i < kSums; ++i)
        sumSlot[i] = folded == 0 && lines.size() == rowLine.size() && sumAsWritten[std::size_t(i)] ? -1
                                                                                                  : slot(sumFields[i]);
    const bool writesQty = options.priceDigits && qtyField;
    const int qtySlot = writesQty ? slot(qtyField) : -1;
    const int priceSlot = writesQty ? slot(priceField) : -1;
    const int docItSlot = slot(docItField);
    const int numSlot = slot(numField);
    // A value left unassigned is not written (a line of no quantity keeps
    // its quantity and price; a line nothing folded into keeps the sums its
    // row holds as they would be written).
    const auto fill = [&](std::size_t index, QList<Variant>& values) {
        const auto& s = sums[index];
        const unsigned kept = absorbed[index] ? 0u : lines[index].sumsAsWritten;
        for (int i = 0; i < kSums; ++i) {
            if (sumSlot[i] < 0 || (kept >> i & 1u))
                continue;
            const Decimal& sum = s[std::size_t(i)];
            if (i != kTotalFC && sum.IsZero())
                values[sumSlot[i]] = Variant::Null();
            else
                values[sumSlot[i]] = stored(*sumFields[i], sum);
        }
        const Decimal& q = qty[index];
        if (qtySlot >= 0 && !q.IsZero()) {
            values[qtySlot] = stored(*qtyField, q);
            if (priceSlot >= 0) {
                Decimal price = Decimal::Divide(s[kTotalFC], q, options.priceDigits(lines[index].itCur));
                if (options.unsignedPrice && price.Sign() < 0)
                    price = -price;
                values[priceSlot] = stored(*priceField, price);
            }
        }
        const Variant lineNumber(finalNumber[index]);
        if (docItSlot >= 0)
            values[docItSlot] = lineNumber;
        values[numSlot] = lineNumber;
    };
    // The fields of `to` (v or a table of v's stored fields) at the slots.
    const auto fieldsOf = [&](platform::ClientDataSet& to) {
        QList<Field*> fields;
        fields.reserve(written.size());
        for (Field* f : written)
            fields.append(&to == &v ? f : &to.FieldByName(f->FieldName()));
        return fields;
    };
    // Nothing folded: every row takes its values in one pass.
    if (folded == 0) {
        v.SetFieldsInRows(
            fieldsOf(v),
            [&](int row, QList<Variant>& values) {
                fill(rowLine[std::size_t(row)], values);
                return true;
            },
            platform::ClientDataSet::RowFill::Given);
        v.First();
        return;
    }
    // A short voucher (a voucher per document, or lines folded as they
    // were made) is written in place, its folded rows deleted: copying the
    // table would cost more than a few edits and deletions.
    constexpr std::size_t InPlaceLines = 64;
    if (rowLine.size() <= InPlaceLines) {
        const QList<Field*> fields = fieldsOf(v);
        QList<Variant> values;
        v.First();
        for (std::size_t r = 0; r < rowLine.size() && !v.Eof(); ++r) {
            const std::size_t index = rowLine[r];
            if (lines[index].survivor >= 0) {
                v.Delete();   // the cursor stays on the next line
                continue;
            }
            values.fill(Variant(), fields.size());   // unassigned: not written
            fill(index, values);
            v.Edit();
            for (qsizetype k = 0; k < fields.size(); ++k)
                if (!values[k].IsUnassigned())
                    fields[k]->SetValue(values[k]);
            v.Post();
            v.Next();
        }
        v.First();
        return;
    }
    // A long voucher: the rows that stay go over whole, in their natural
    // order, into a fresh table of the same fields (as new rows, as they
    // were: a voucher being built has only new rows), take their values
    // there in one pass and replace the lines. Deleting rows one at a time
    // would search the change log each time.
    QList<int> keptRows;
    keptRows.reserve(qsizetype(rowLine.size() - folded));
    std::vector<std::size_t> keptLine;
    keptLine.reserve(rowLine.size() - folded);
    for (std::size_t r = 0; r < rowLine.size(); ++r) {
        if (lines[rowLine[r]].survivor < 0) {
            keptRows.append(int(r));
            keptLine.push_back(rowLine[r]);
        }
    }
    platform::ClientDataSet kept;
    kept.CopyStructure(v);
    kept.AppendRowsFrom(v, keptRows);
    kept.SetFieldsInRows(
        fieldsOf(kept),
        [&](int row, QList<Variant>& values) {
            fill(keptLine[std::size_t(row)], values);
            return true;
        },
        platform::ClientDataSet::RowFill::Given);
    // The rows go over as they are, without a packet's encoding.
    v.RestoreSnapshot(kept.TakeSnapshot());
    v.First();
}

void Merge(platform::ClientDataSet& v, const Options& options)
{
    v.CheckBrowseMode();
    Folder folder(v);
    Folder::Impl& d = *folder.d;
    // Every line read once, in the dataset's natural order.
    d.lines.reserve(std::size_t(v.RecordCount()));
    const ControlsOff controlsOff(v);
    v.SetIndexFieldNames(QString());
    d.PrepareRead();
    d.sumAsWritten.fill(true);
    // The rows read from their blocks; the cursor moves along for the
    // calculated key fields (read through it).
    const platform::RowReader reader(v);
    int row = 0;
    for (v.First(); !v.Eof(); v.Next()) {
        d.ReadRow(reader.At(row++));
        d.Add(true);
    }
    d.Write(v, options);
}

} // namespace VoucherLineMerge

void TDocPosting::MergeVoucherLines()
{
    // The price's decimals by currency: the first document line of that
    // currency, else the currency list, else the session's home decimals.
    QHash<QString, int> digitsByCur;
    // The currency asked for last (a voucher's lines are mostly of one) is
    // answered without the table's hash.
    QString lastCur;
    int lastDigits = 0;
    bool hasLast = false;
    const auto priceDigits = [&](const QString& cur) {
        if (hasLast && cur == lastCur)
            return lastDigits;
        const auto remember = [&](int digits) {
            lastCur = cur;
            lastDigits = digits;
            hasLast = true;
            return digits;
        };
        if (const auto found = digitsByCur.constFind(cur); found != digitsByCur.constEnd())
            return remember(*found);
        int digits = -1;
        platform::ClientDataSet& docLines = *LinesData;
        const Field* lineCur = docLines.FindField(QStringLiteral("ItCur"));
        const Field* lineDigits = docLines.FindField(QStringLiteral("DeciDigit"));
        if (lineCur && lineDigits) {
            for (int row = 0; row < docLines.RecordCount(); ++row) {
                if (docLines.ValueAt(row, lineCur->Index()).ToString() == cur) {
                    digits = docLines.ValueAt(row, lineDigits->Index()).ToInt();
                    break;
                }
            }
        }
        if (digits < 0) {
            if (!cdsCurrency.Active()) {
                ++m_serverCalls;
                cdsCurrency.Open();
            }
            const platform::Variant listed =
                cdsCurrency.Lookup(QStringLiteral("CurrCode"), platform::Variant(cur), QStringLiteral("DeciDigit"));
            digits = listed.IsEmpty() ? Var(QStringLiteral("CURDIGIT")).ToInt() : listed.ToInt();
        }
        digitsByCur.insert(cur, digits);
        return remember(digits);
    };

    VoucherLineMerge::Options options;
    options.convert = [this](int partID, const QString& from, const QString& to, const Decimal& q) {
        using platform::Variant;
        return Decimal::FromVariant(
            CallServer(QStringLiteral("UnitConvert"), {Variant(partID), Variant(from), Variant(to), Variant(q.ToDouble())}));
    };
    // Quantities and prices only for a document with lines. A voucher
    // line's price is never negative (as FillVoucherLine stores it): a
    // rebate or return line keeps its sign in the amounts and the quantity.
    if (LinesData)
        options.priceDigits = priceDigits;
    if (m_folder) {
        m_spareFolder = std::move(m_folder);
        m_foldFields.clear();
        m_keyDraft = KeyDraft::Off;
        m_spareFolder->Write(cdsVIt, options);
        return;
    }
    VoucherLineMerge::Merge(cdsVIt, options);
}

void TDocPosting::FoldLines()
{
    cdsVIt.CheckBrowseMode();
    if (cdsVIt.RecordCount() != 0)
        throw platform::Error(QStringLiteral("凭证分录已有 %1 行，不能再按合并逐行生成。").arg(cdsVIt.RecordCount()));
    // The folder of the voucher before, when it serves the same layout.
    if (m_spareFolder && m_spareFolder->Restart(cdsVIt, m_foldLayout))
        m_folder = std::move(m_spareFolder);
    else
        m_folder = std::make_unique<VoucherLineMerge::Folder>(cdsVIt, m_foldLayout);
    ++m_folds;
    // The fields the fold wants and those a key draft keeps, found again
    // for another layout of cdsVIt only.
    if (m_foldFieldsLayout != cdsVIt.FieldsGeneration() || m_keyFields.size() != std::size_t(cdsVIt.FieldCount())) {
        m_keptFoldFields.clear();
        for (int i = 0; i < cdsVIt.FieldCount(); ++i)
            if (Field& f = cdsVIt.Fields(i); m_folder->Wants(f))
                m_keptFoldFields.push_back(&f);
        // A key draft keeps what the fold reads and the rate the line's
        // amounts in the currency are computed with.
        m_keyFields.assign(std::size_t(cdsVIt.FieldCount()), 0);
        for (const Field* f : m_keptFoldFields)
            m_keyFields[std::size_t(f->Index())] = 1;
        if (const Field* rate = m_handles->line.Of(cdsVIt).Find(PostingHandles::LExchRate))
            m_keyFields[std::size_t(rate->Index())] = 1;
        m_foldFieldsLayout = cdsVIt.FieldsGeneration();
    }
    m_foldFields = m_keptFoldFields;
    m_keyDraft = KeyDraft::Off;
    m_lastLine = MadeLine{};
    m_madeDebit = Decimal();
    m_madeCredit = Decimal();
    m_draft.open = false;
    m_draft.values.clear();
    m_draft.written.clear();
    m_draft.slotOf.assign(std::size_t(cdsVIt.FieldCount()), -1);
}

bool TDocPosting::BeginKeyDraft()
{
    if (!m_folder)
        return false;
    m_keyDraft = KeyDraft::Key;
    return true;
}

void TDocPosting::BeginLine()
{
    // Every line begins as a draft of values; PostLine makes its row in one
    // append (or none, when it folds). The previous line's draft is empty
    // again (PostLine), or was left by a failure: its values go now.
    cdsVIt.CheckBrowseMode();
    ClearDraft();
    m_draft.slotOf.resize(std::size_t(cdsVIt.FieldCount()), -1);
    m_draft.open = true;
}

void TDocPosting::ClearDraft()
{
    for (int at : m_draft.written)
        m_draft.slotOf[std::size_t(at)] = -1;
    m_draft.written.clear();
    m_draft.values.clear();
}

namespace {

// Whether Field::Convert would give the value back unchanged: a text within
// a variable-length text field's size, a 32-bit integer for an integer
// field, a flag for a flag field, a currency for a currency field. Every
// other value (a longer text, a fixed-length field that pads, a number
// that needs a range check or rounding, a date) goes through Convert,
// which fails where writing it into the row would.
bool AlreadyStored(const Field& field, const Variant& value)
{
    switch (field.DataType()) {
    case FieldType::String:
    case FieldType::WideString:
        return value.Type() == platform::VariantType::String &&
               (field.Size() <= 0 || value.StringRef().size() <= field.Size());
    case FieldType::Integer: return value.Type() == platform::VariantType::Integer;
    case FieldType::Boolean: return value.Type() == platform::VariantType::Boolean;
    case FieldType::Currency: return value.Type() == platform::VariantType::Currency;
    default: return false;
    }
}

} // namespace

bool TDocPosting::DraftTakes(const Field& field) const
{
    return Drafting() && field.DataSet() == &cdsVIt && field.Kind() == platform::fkData && !field.ReadOnly() &&
           std::size_t(field.Index()) < m_draft.slotOf.size();
}

namespace {

// The value into the draft's slot of the field with index `at`: copied
// straight from the caller's value, or moved from a made one, into its
// place (no Variant passed by value and moved on: a line's 20-odd values
// cost a copy each, not a copy and two moves).
template <class Draft, class V>
void IntoDraft(Draft& draft, int at, V&& value)
{
    int& slot = draft.slotOf[std::size_t(at)];
    if (slot >= 0) {
        draft.values[std::size_t(slot)] = std::forward<V>(value);
        return;
    }
    slot = int(draft.values.size());
    draft.written.push_back(at);
    draft.values.push_back(std::forward<V>(value));
}

} // namespace

void TDocPosting::PutInDraft(const Field& field, const Variant& converted)
{
    IntoDraft(m_draft, field.Index(), converted);
}

void TDocPosting::PutInDraft(const Field& field, Variant&& converted)
{
    IntoDraft(m_draft, field.Index(), std::move(converted));
}

void TDocPosting::SetLineValue(Field& field, const Variant& value)
{
    if (!DraftTakes(field)) {
        field.SetValue(value);   // a row's field (or what a row's field refuses)
        return;
    }
    if (KeyDraftDrops(field))
        return;
    // Converted first: a value the field refuses leaves the draft as it was.
    if (AlreadyStored(field, value))
        PutInDraft(field, value);
    else
        PutInDraft(field, field.Convert(value));
}

void TDocPosting::PutConverted(Field& field, const Variant& converted)
{
    if (!DraftTakes(field))
        field.SetValue(converted);
    else if (!KeyDraftDrops(field))
        PutInDraft(field, converted);
}

Variant TDocPosting::LineValue(const Field* field) const
{
    Variant keep;
    return LineValueIn(field, keep);
}

const Variant& TDocPosting::LineValueIn(const Field* field, Variant& keep) const
{
    if (field && Drafting() && field->DataSet() == &cdsVIt && field->Kind() == platform::fkData &&
        std::size_t(field->Index()) < m_draft.slotOf.size()) {
        static const Variant none = Variant::Null();
        const int slot = m_draft.slotOf[std::size_t(field->Index())];
        return slot >= 0 ? m_draft.values[std::size_t(slot)] : none;
    }
    keep = field ? field->Value() : Variant::Null();
    return keep;
}

platform::Field& TDocPosting::LineField(std::size_t line)
{
    return m_handles->line.Of(cdsVIt)[line];
}

void TDocPosting::StoreLineAmount(Field& field, const Decimal& value)
{
    SetLineValue(field, field.DataType() == FieldType::BCD ? Variant(value.ToCurrency()) : value.ToVariant());
}

Decimal TDocPosting::LineAmount(const Field* field) const
{
    if (!field)
        return Decimal();
    const Variant value = LineValue(field);
    if (value.Type() == platform::VariantType::Double && !std::isfinite(value.ToDouble()))
        throw platform::DataError(QStringLiteral("字段 %1 的值不是有效的数字，记账失败！").arg(field->FieldName()));
    return Decimal::FromVariant(value);
}

TDocPosting::MadeLine TDocPosting::PostLine()
{
    MadeLine line;
    const auto& it = m_handles->line.Of(cdsVIt);
    line.acctID = LineValue(it.Find(PostingHandles::LItAcctID));
    if (line.acctID.IsUnassigned())
        line.acctID = Variant::Null();
    line.debit = LineAmount(it.Find(PostingHandles::LItDebit));
    line.credit = LineAmount(it.Find(PostingHandles::LItCredit));
    if (Drafting()) {
        // The draft's values go to the fold; a row is made only for a line
        // that keeps one, from the values written (its description among
        // them), in one append.
        bool keeps = true;
        if (m_folder && m_keyDraft == KeyDraft::Full) {
            m_keyDraft = KeyDraft::Off;   // the key draft of this line added it
        } else if (m_folder) {
            m_folder->PutValues(cdsVIt, m_draft.written, m_draft.values);
            keeps = m_folder->Add();
            if (m_keyDraft == KeyDraft::Key) {
                m_keyDraft = keeps ? KeyDraft::Full : KeyDraft::Off;
                if (keeps) {
                    // Its row comes from the full draft, whose PostLine
                    // counts the line.
                    m_pendingDesc = PendingDesc{};
                    m_draft.open = false;
                    ClearDraft();
                    return line;
                }
            }
        }
        if (keeps) {
            DescribePendingLine();
            m_draft.open = false;
            // SetLineValue converted each value as its field stores it: the
            // row takes them as they are, in the order they were written.
            cdsVIt.AppendConvertedValues(m_draft.written, m_draft.values);
        } else {
            m_pendingDesc = PendingDesc{};   // folded: the merge keeps its sums and quantity
        }
        m_draft.open = false;
        ClearDraft();
    } else if (!m_folder) {
        m_keyDraft = KeyDraft::Off;
        DescribePendingLine();
        cdsVIt.Post();
    } else {
        // A field not put reads as null to the merge. A line the key draft
        // added is not added again.
        const bool added = m_keyDraft == KeyDraft::Full;
        m_keyDraft = KeyDraft::Off;   // a row's line is made in full
        if (!added)
            for (const Field* f : m_foldFields)
                if (const Variant value = f->Value(); !value.IsEmpty())
                    m_folder->PutStored(*f, value);
        if (added || m_folder->Add()) {
            DescribePendingLine();
            cdsVIt.Post();
        } else {
            m_pendingDesc = PendingDesc{};
            cdsVIt.Cancel();   // folded: the merge keeps its sums and quantity
        }
    }
    m_madeDebit += line.debit;
    m_madeCredit += line.credit;
    m_lastLine = line;
    return line;
}

int TDocPosting::LastFoldedLine() const
{
    return m_folder ? m_folder->LastLine() : -1;
}

bool TDocPosting::JoinFolded(int like, int number, bool debit, const Decimal& amount, const Decimal* base,
                             const Decimal& rate, int digits, const Variant& acctID)
{
    if (!m_folder || !JoinLikeLines || cdsVIt.State() != platform::dsBrowse || m_keyDraft != KeyDraft::Off)
        return false;
    const auto& it = m_handles->line.Of(cdsVIt);
    // A value as the draft would hold it (SetLineValue) and as the fold
    // takes it (PostLine: an empty value is not put).
    const auto put = [&](const Field& f, const Variant& value) {
        const Variant stored = AlreadyStored(f, value) ? value : f.Convert(value);
        if (!stored.IsEmpty())
            m_folder->PutStored(f, stored);
        return stored;
    };
    const auto amountValue = [](const Field& f, const Decimal& value) {
        return f.DataType() == FieldType::BCD ? Variant(value.ToCurrency()) : value.ToVariant();
    };
    const Field& side = it[debit ? PostingHandles::LItDebit : PostingHandles::LItCredit];
    const Field& totalFC = it[PostingHandles::LItTotalFC];
    const Field& num = it[PostingHandles::LItNum];
    const Field* baseField = base ? &it[PostingHandles::LBaseAmount] : nullptr;
    put(num, Variant(number));
    const Variant sideValue = put(side, amountValue(side, amount));
    // Read back as LineAmount reads a draft's value.
    const Decimal sideAmount = Decimal::FromVariant(sideValue);
    put(totalFC, amountValue(totalFC, Decimal::Divide(sideAmount, rate, digits)));
    if (baseField)
        put(*baseField, amountValue(*baseField, *base));
    if (!m_folder->AddLike(like))
        return false;
    LineDigits = digits;
    MadeLine line;
    line.acctID = acctID;
    (debit ? line.debit : line.credit) = sideAmount;
    m_madeDebit += line.debit;
    m_madeCredit += line.credit;
    m_lastLine = line;
    return true;
}
