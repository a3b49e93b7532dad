/*
 * Turns an open, sorted list into a grouped one: title, subtotal and total rows are added to the
 * dataset itself, between the provider's own rows. MergeGroups drives the work. It resolves the
 * requested levels against the list, has the server compute the sums through the fetch callback,
 * walks the rows once to find where a key changes, and rebuilds the list in the merged order.
 * KeyText links the two sides, because server sums and list rows meet by the same key text, so
 * both must be built through it. The sign and size of DataType carry the row kind from the merge
 * to the colouring code at the end.
 */
#include "modules/querykit/GroupedQuery.h"

#include "controls/QXUtils.h"
#include "controls/widgets/QXCommon.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHash>
#include <QRandomGenerator>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace querykit {

namespace {

// The text key of a group row (a row of the list itself, never stored): a
// random GUID in the form QXUtils::NewGUIDString gives, drawn from the
// process's securely seeded generator instead of the system's source (a
// call to the system per row was a fifth of a large merge).
QString GroupRowId()
{
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), qsizetype(words.size()));
    std::array<unsigned char, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    // The high four bits become 4 and the low four stay random, so 0xAB turns into 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);   // version 4: random
    // The top two bits become binary 10, so 0xFF turns into 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);   // the RFC 4122 variant
    // "{8-4-4-4-12}" in upper-case hex digits.
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    // 38 characters are 32 hex digits, 4 dashes and 2 braces; the buffer starts uninitialised, so
    // the writes below must fill exactly that many.
    QString text(38, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    *out++ = u'{';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = u'-';
        *out++ = Digits[bytes[i] >> 4];
        *out++ = Digits[bytes[i] & 0x0F];
    }
    *out = u'}';
    return text;
}

} // namespace

// Looks an item up by key without regard to case. The pointer leads into the spec's own list, so
// it holds only while that list is unchanged; null means an unknown key, which ends the level list
// in MergeGroups.
const GroupItem* GroupSpec::Item(const QString& key) const
{
    for (const GroupItem& item : items)
        if (item.key.compare(key, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

// Each entry gives the key field, the field with its display name and the kind. The kind decides
// how KeyText compares values, so a numeric code has to be listed as Integer here.
QList<GroupItem> SalesGroupItems()
{
    const auto text = [](const char* key, const char* name) {
        return GroupItem{QLatin1String(key), QLatin1String(name), KeyKind::Text};
    };
    return {text("CustCode", "DocCustName"),
            GroupItem{QStringLiteral("CustGroupID"), QStringLiteral("CustGroupName"), KeyKind::Integer},
            text("OGCode", "OGName"),
            text("SOCode", "SOName"),
            text("SpCode", "SpName"),
            text("SACode", "SAName"),
            text("DCCode", "DCName"),
            text("StateCode", "StateName"),
            GroupItem{QStringLiteral("ObjType"), QStringLiteral("ObjName"), KeyKind::Integer},
            text("InduCode", "InduDesc"),
            text("AcctCode", "AcctName"),
            text("WHCode", "WHName"),
            text("PartCode", "PartDesc"),
            text("MCCode", "MCName")};
}

QList<GroupItem> PurchaseGroupItems()
{
    const auto text = [](const char* key, const char* name) {
        return GroupItem{QLatin1String(key), QLatin1String(name), KeyKind::Text};
    };
    return {text("SuppCode", "DocSuppName"),
            GroupItem{QStringLiteral("SuppGroupID"), QStringLiteral("SuppGroupName"), KeyKind::Integer},
            text("POCode", "POName"),
            text("BuyerCode", "Buyer"),
            text("StateCode", "StateName"),
            GroupItem{QStringLiteral("ObjType"), QStringLiteral("ObjName"), KeyKind::Integer},
            text("WHCode", "WHName"),
            text("PartCode", "PartDesc"),
            text("MCCode", "MCName")};
}

// Date items have no name field, so their labels travel as numbers in the key field itself: 0 for
// a subtotal and -1 for the total. DateItemText turns these into words.
QList<GroupItem> DateGroupItems()
{
    return {GroupItem{QStringLiteral("DocYear"), QString(), KeyKind::DateItem},
            GroupItem{QStringLiteral("DocMonth"), QString(), KeyKind::DateItem},
            GroupItem{QStringLiteral("DocQuarter"), QString(), KeyKind::DateItem}};
}

// The returned function gives back the server's packet as text. MergeGroups takes an empty text as
// a failed fetch.
ReportFetch ServerReportFetch()
{
    return [](const QString& sql, const QString& provider, const QString& where) {
        return QXDllExport::CallServer(QStringLiteral("GetReportData"), {Variant(sql), Variant(provider), Variant(where)})
            .ToString();
    };
}

namespace {

// A flag as the backends type a bit column: Boolean, or a small integer
// (PostgreSQL's answer for bit); cleared to false or 0.
bool IsFlagField(const Field& f)
{
    return f.DataType() == FieldType::Boolean || f.DataType() == FieldType::SmallInt ||
           f.DataType() == FieldType::Integer || f.DataType() == FieldType::Word;
}

// The value written follows the field's type: false for a Boolean field, 0 for the integer kinds
// that IsFlagField also accepts.
void ClearFlag(Field& f)
{
    f.SetValue(f.DataType() == FieldType::Boolean ? Variant(false) : Variant(0));
}

const QString LineBreak = QStringLiteral("\n\r");

// Only fractional types are summed. Integer fields stay out, which keeps integer keys, flags and
// numeric row markers from being added up.
bool Aggregated(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD ||
           type == FieldType::FMTBcd;
}

// The level's items resolved against the list: key and name field indexes
// (-1 when the list lacks them).
struct Level {
    // Points into the GroupSpec's item list, so the spec must outlive the level.
    const GroupItem* item = nullptr;
    int key = -1;
    int name = -1;
};

// A level's sum rows by their composite key.
struct LevelSums {
    // Null when the level is not shown or its fetch failed; subtotal tests this before it copies
    // sums.
    std::unique_ptr<ClientDataSet> data;
    // Maps the joined KeyText of the level's keys, from the top level down, to the row position in
    // data.
    QHash<QByteArray, int> rows;
    // For every field of the level dataset, the list's field of that name.
    std::vector<std::pair<int, int>> copy;
};

// A sum as the server gave it, cut to the 6 decimals of NUMERIC(19,6) (a
// backend that sums in binary floating point leaves noise below them).
Variant Rounded(const Variant& value)
{
    // Values of other types pass unchanged, including the text and integer keys that are copied
    // along with the sums. A Double of 0.30000000000000004 becomes 0.3.
    if (value.Type() != platform::VariantType::Double)
        return value;
    return Variant(std::round(value.ToDouble() * 1e6) / 1e6);
}

} // namespace

// Builds the comparable form of one key value. The letter keeps an empty value apart from the
// number 0 or a text, and the leading byte marks where each part starts when parts are joined:
// keys 1 and 23 give other bytes than 12 and 3. DateItem keys take the number branch like Integer
// ones.
QByteArray KeyText(const Variant& value, KeyKind kind)
{
    if (value.IsEmpty())
        return QByteArrayLiteral("\x01N");
    if (kind == KeyKind::Text)
        return QByteArrayLiteral("\x01T") + platform::sql::TextKey(value.ToString());
    // Numbers, also when the server's packet types them differently.
    return QByteArrayLiteral("\x01I") + QByteArray::number(qlonglong(value.ToInt64()));
}

// Lists the aggregates for the SELECT. Each result keeps its field's own name, because the merge
// later finds the target field by that name. With Price averaged, the fields Qty and Price give
// "SUM(Qty) AS Qty,ROUND(AVG(Price),6) AS Price".
QString AggregateList(const ClientDataSet& data, const GroupSpec& spec)
{
    QStringList parts;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const Field& f = data.Fields(i);
        if (f.IsCalculated() || !Aggregated(f.DataType()))
            continue;
        const QString& n = f.FieldName();
        // The field name is upper-cased for the lookup, so the names in spec.averaged must be in
        // upper case to match.
        parts << (spec.averaged.contains(n.toUpper()) ? QStringLiteral("ROUND(AVG(") + n + QStringLiteral("),6) AS ") + n
                                                      : QStringLiteral("SUM(") + n + QStringLiteral(") AS ") + n);
    }
    return parts.join(u',');
}

// Builds the sums query for one level. The keys must hold the whole path down to that level: for
// CustCode over PartCode, the second level groups by "CustCode, PartCode", so one part sold to two
// customers gives two rows.
QString LevelSql(const QStringList& keys, const QString& aggregates)
{
    const QString k = keys.join(QStringLiteral(", "));
    return QStringLiteral("SELECT ") + k + u',' + LineBreak + aggregates + LineBreak +
           QStringLiteral("FROM (#SQLText#) TS") + LineBreak + QStringLiteral("GROUP BY ") + k + LineBreak +
           QStringLiteral("ORDER BY ") + k;
}

// Without GROUP BY the answer is a single row over the whole list. MergeGroups asks for it only
// when there is at least one aggregate.
QString TotalSql(const QString& aggregates)
{
    return QStringLiteral("SELECT ") + aggregates + LineBreak + QStringLiteral("FROM (#SQLText#) TS");
}

// The rows must arrive sorted by the level keys, because a group ends where a key changes; a key
// that came back later would open a second group showing the same server sum again. A failed fetch
// does not stop the merge: the group rows are still added, without sums, and the result carries
// the first error text.
GroupResult MergeGroups(ClientDataSet& data, ClientDataSet& sum, const GroupSpec& spec, const GroupRun& run,
                        const ReportFetch& fetch, const std::function<QString()>& errorText)
{
    GroupResult result;
    // Closed before the early return, so an empty list does not leave the previous total behind.
    sum.Close();
    if (!data.Active() || data.IsEmpty())
        return result;
    data.CheckBrowseMode();
    const int remembered = data.RecNo();

    // The levels the list can group by (a level naming an unknown item or a
    // key the list lacks ends the list there: nothing below it could break).
    std::vector<Level> levels;
    for (const QString& code : run.levels) {
        const GroupItem* item = spec.Item(code);
        const Field* key = item ? data.FindField(item->key) : nullptr;
        if (!key)
            break;
        const Field* name = item->name.isEmpty() ? nullptr : data.FindField(item->name);
        levels.push_back({item, key->Index(), name ? name->Index() : -1});
    }
    const int count = int(levels.size());
    // With multiLevel each level gets its rows; otherwise just the deepest one does. Three levels
    // without multiLevel give group rows for index 2 alone, still split by all three keys.
    const auto shown = [&](int level) { return run.multiLevel || level == count - 1; };

    const auto failed = [&] {
        if (result.error.isEmpty())
            result.error = errorText ? errorText() : QString();
    };
    const QString aggregates = AggregateList(data, spec);
    // Counts the attempt even if it fails. A false result means the dataset holds no usable sums;
    // the exception from a bad packet is caught here so that the remaining levels still load.
    const auto load = [&](ClientDataSet& into, const QString& sql) {
        ++result.fetches;
        const QString packet = fetch(sql, run.provider, run.whereText);
        if (packet.isEmpty()) {
            failed();
            return false;
        }
        try {
            into.SetData(packet.toUtf8());
            return true;
        } catch (const std::exception& e) {
            if (result.error.isEmpty())
                result.error = QString::fromUtf8(e.what());
            return false;
        }
    };

    // Group data, one dataset per shown level, keyed by its key values.
    std::vector<LevelSums> sums(static_cast<size_t>(count));
    // Grows by one key per level, also for levels not shown, so a deeper query always groups by
    // its full path.
    QStringList keys;
    for (int l = 0; l < count; ++l) {
        keys << levels[size_t(l)].item->key;
        if (!shown(l))
            continue;
        LevelSums& s = sums[size_t(l)];
        s.data = std::make_unique<ClientDataSet>();
        if (!load(*s.data, LevelSql(keys, aggregates))) {
            // Dropping the dataset marks the level as having no sums; its subtotal rows then carry
            // keys and labels only.
            s.data.reset();
            continue;
        }
        // Key columns are found by name in the answer. A missing one counts as a null value in the
        // composite key.
        std::vector<int> keyAt;
        for (int k = 0; k <= l; ++k) {
            const Field* f = s.data->FindField(levels[size_t(k)].item->key);
            keyAt.push_back(f ? f->Index() : -1);
        }
        const int rows = s.data->RecordCount();
        for (int r = 0; r < rows; ++r) {
            QByteArray composite;
            for (int k = 0; k <= l; ++k)
                composite += KeyText(keyAt[size_t(k)] < 0 ? Variant::Null() : s.data->ValueAt(r, keyAt[size_t(k)]),
                                     levels[size_t(k)].item->kind);
            s.rows.insert(composite, r);
        }
        // The key columns match by name too, so a subtotal also takes over the server's key values
        // for its group.
        for (int i = 0; i < s.data->FieldCount(); ++i)
            if (const Field* target = data.FindField(s.data->Fields(i).FieldName()))
                s.copy.emplace_back(i, target->Index());
    }
    const bool haveTotal = !aggregates.isEmpty() && load(sum, TotalSql(aggregates));

    // The group rows are appended to the list itself (each Append is
    // cheap); the merged order is kept as positions and the list is then
    // rebuilt in that order in one pass, the rows' values shared, not copied.
    const bool logged = data.LogChanges();
    // Both switches are saved here and put back after the rebuild. Logging is off meanwhile so
    // that the added rows are not recorded as changes to the data.
    const bool readOnly = data.ReadOnly();
    data.SetLogChanges(false);
    data.SetReadOnly(false);
    // These field settings stay loosened after the merge; only the two dataset switches are
    // restored.
    for (int i = 0; i < data.FieldCount(); ++i) {
        data.Fields(i).SetReadOnly(false);
        data.Fields(i).SetRequired(false);   // a group row has no document
    }
    ClientDataSet& merged = data;
    Field* dataType = merged.FindField(QStringLiteral("DataType"));
    Field* rowId = merged.FindField(QStringLiteral("RowID"));
    // A list keyed by an integer RowID (the requisition lines) numbers its
    // group rows -1, -2, ...: no provider row has a key below 1.
    const bool textKey = !rowId || !(rowId->DataType() == FieldType::Integer || rowId->DataType() == FieldType::AutoInc ||
                                     rowId->DataType() == FieldType::LargeInt);
    // Resolves the names once, before the row loop. Names the list lacks and fields that are not
    // flag-like are dropped silently.
    const auto booleans = [&](const QStringList& names) {
        std::vector<Field*> found;
        for (const QString& name : names)
            if (Field* f = merged.FindField(name); f && IsFlagField(*f))
                found.push_back(f);
        return found;
    };
    const std::vector<Field*> flags = booleans(spec.clearedFlags);
    const std::vector<Field*> totalFlags = booleans(spec.totalClearedFlags);
    const auto fieldOf = [&](const QString& name) -> Field* {
        return name.isEmpty() ? nullptr : merged.FindField(name);
    };
    Field* deepestLabel = fieldOf(spec.deepestLabel);

    // Taken before the first Append, so it counts the provider's rows only. Those keep positions 0
    // to rows - 1 during the walk, and the group rows follow from position rows on.
    const int rows = data.RecordCount();
    // Per level: the key text and raw value of the open group and the row
    // it began at (its key and name values are read from that row when its
    // subtotal is made). A raw value equal to the open group's needs no key
    // text; only a different one is compared under the server's rule.
    std::vector<QByteArray> prevKey(static_cast<size_t>(count));
    std::vector<Variant> prevRaw(static_cast<size_t>(count));
    std::vector<int> groupStart(static_cast<size_t>(count), 0);
    const auto sameRaw = [](const Variant& x, const Variant& y) {
        return x.Type() == y.Type() && (x.IsEmpty() || x.ToString() == y.ToString());
    };
    // Starts new groups from the given level down, since a change in an upper key also restarts
    // each level below it, even where the lower key stayed the same.
    const auto open = [&](int from, int r) {
        for (int l = from; l < count; ++l) {
            const Level& lv = levels[size_t(l)];
            prevRaw[size_t(l)] = data.ValueAt(r, lv.key);
            prevKey[size_t(l)] = KeyText(prevRaw[size_t(l)], lv.item->kind);
            groupStart[size_t(l)] = r;
        }
    };
    std::vector<Variant> values;
    // Copies the values out before a new row is appended. They lie in pairs: the key of level k at
    // 2k and its name at 2k + 1, with null where the level has no name field.
    const auto readKeys = [&](int upTo, int r) {
        values.clear();
        for (int k = 0; k <= upTo; ++k) {
            const Level& lv = levels[size_t(k)];
            values.push_back(data.ValueAt(r, lv.key));
            values.push_back(lv.name >= 0 ? data.ValueAt(r, lv.name) : Variant::Null());
        }
    };

    // The merged order as source positions: entry i names the row that ends up at place i. Each
    // provider row and each group row is entered exactly once.
    QList<int> order;
    order.reserve(rows + rows / 4 + 16);
    int nextGroupRow = rows;
    // Appends a group row and leaves it open for editing; the caller fills it and must post it.
    // The counter has to stay in step with Append: with 100 provider rows the first group row
    // takes position 100, the counter moves to 101, and an integer RowID becomes -(101 - 100) =
    // -1.
    const auto begin = [&](int type) {
        order.append(nextGroupRow++);
        merged.Append();
        if (dataType)
            dataType->SetAsInteger(type);
        if (rowId && textKey)
            rowId->SetAsString(GroupRowId());
        else if (rowId)
            rowId->SetAsInteger(-(nextGroupRow - rows));
        for (Field* f : flags)
            ClearFlag(*f);
        ++result.addedRows;
    };
    const auto setKeys = [&](int upTo) {
        for (int k = 0; k <= upTo; ++k) {
            const Level& lv = levels[size_t(k)];
            merged.Fields(lv.key).SetValue(values[size_t(k) * 2]);
            if (lv.name >= 0)
                merged.Fields(lv.name).SetValue(values[size_t(k) * 2 + 1]);
        }
    };
    // Title rows carry negative types, -1 for the top level and -2 for the next. They hold keys
    // and names but no sums.
    const auto title = [&](int l, int r) {
        readKeys(l, r);
        begin(-(l + 1));
        setKeys(l);
        merged.Post();
    };
    // Closes the open group of a level with type l + 1. Keys and names come from the row where the
    // group began, because the walk already stands on the next group's first row.
    const auto subtotal = [&](int l) {
        readKeys(l, groupStart[size_t(l)]);
        begin(l + 1);
        setKeys(l);
        if (l == count - 1) {
            if (deepestLabel)
                deepestLabel->SetAsString(QStringLiteral("小计"));
        } else {
            // Above the deepest level the word goes into the column of the level below, which is
            // empty on this row. For DocYear over DocMonth, the year's subtotal gets DocMonth 0,
            // shown as the subtotal word.
            const Level& next = levels[size_t(l) + 1];
            if (next.item->kind == KeyKind::DateItem)
                merged.Fields(next.key).SetAsInteger(0);
            else if (next.name >= 0)
                merged.Fields(next.name).SetAsString(QStringLiteral("小计"));
        }
        const LevelSums& s = sums[size_t(l)];
        if (s.data) {
            // prevKey still describes the group being closed, so subtotal has to run before open
            // replaces it. If the server has no row under this key, the subtotal keeps its labels
            // and gets no sums.
            QByteArray composite;
            for (int k = 0; k <= l; ++k)
                composite += prevKey[size_t(k)];
            if (const auto it = s.rows.constFind(composite); it != s.rows.cend())
                for (const auto& [from, to] : s.copy)
                    merged.Fields(to).SetValue(Rounded(s.data->ValueAt(*it, from)));
        }
        merged.Post();
    };
    // Example with two levels, titles and subtotals, all levels shown, and rows A1, A2, B2: title
    // A, title A1, row, subtotal A1, title A2, row, subtotal A2, subtotal A, title B, title B2,
    // row, subtotal B2, subtotal B, total. At B2 the second key has not changed, yet its group
    // still closes because the first one did.
    for (int r = 0; r < rows; ++r) {
        if (r == 0) {
            open(0, 0);
            if (run.titles)
                for (int l = 0; l < count; ++l)
                    if (shown(l))
                        title(l, 0);
        } else {
            int changed = -1;
            for (int l = 0; l < count && changed < 0; ++l) {
                const Level& lv = levels[size_t(l)];
                const Variant raw = data.ValueAt(r, lv.key);
                if (sameRaw(raw, prevRaw[size_t(l)]))
                    continue;
                // The raw values differ but count as one key, so the group goes on. Remembering
                // the new raw value lets the following equal rows take the quick comparison.
                if (KeyText(raw, lv.item->kind) == prevKey[size_t(l)])
                    prevRaw[size_t(l)] = raw;
                else
                    changed = l;
            }
            if (changed >= 0) {
                // Closed from the deepest level up, so inner subtotals stand before the outer one.
                if (run.subtotals)
                    for (int l = count - 1; l >= changed; --l)
                        if (shown(l))
                            subtotal(l);
                open(changed, r);
                // Titles run the other way, from the changed level down, ahead of the row that
                // caused them.
                if (run.titles)
                    for (int l = changed; l < count; ++l)
                        if (shown(l))
                            title(l, r);
            }
        }
        order.append(r);
    }
    // No later row closes the last groups, so every shown level is closed here.
    if (run.subtotals)
        for (int l = count - 1; l >= 0; --l)
            if (shown(l))
                subtotal(l);

    // The total row.
    begin(TotalRow);
    // Cleared in addition to the flags that begin clears on each group row.
    for (Field* f : totalFlags)
        ClearFlag(*f);
    // The total word goes to the first level's name column, or as -1 into a date key. Without
    // levels, the first name in totalLabels that the list really has takes it, and the rest are
    // not tried.
    if (count > 0) {
        const Level& first = levels.front();
        if (first.item->kind == KeyKind::DateItem)
            merged.Fields(first.key).SetAsInteger(-1);
        else if (first.name >= 0)
            merged.Fields(first.name).SetAsString(QStringLiteral("累计"));
    } else {
        for (const QString& name : spec.totalLabels)
            if (Field* f = fieldOf(name)) {
                f->SetAsString(QStringLiteral("累计"));
                break;
            }
    }
    // Reached with sums only if the total query succeeded; otherwise the total row keeps just its
    // label.
    if (haveTotal && !sum.IsEmpty()) {
        sum.First();
        for (int i = 0; i < sum.FieldCount(); ++i)
            if (Field* target = merged.FindField(sum.Fields(i).FieldName()))
                target->SetValue(Rounded(sum.Fields(i).Value()));
    }
    merged.Post();

    RebuildInOrder(data, order);
    // Logging comes back only after the rebuild, so the reordering is not recorded either.
    data.SetLogChanges(logged);
    data.SetReadOnly(readOnly);
    // This restores the row number, not the document: after the merge, the same number may fall on
    // a title or on another line.
    if (remembered > 0 && remembered <= data.RecordCount())
        data.SetRecNo(remembered);
    return result;
}

// Each entry in order is a current row position, listed in the wanted sequence. The field
// restrictions are lifted here as well, so the function does not depend on MergeGroups having done
// so.
void RebuildInOrder(ClientDataSet& data, const QList<int>& order)
{
    for (int i = 0; i < data.FieldCount(); ++i) {
        data.Fields(i).SetReadOnly(false);
        data.Fields(i).SetRequired(false);
    }
    data.KeepRowsInOrder(order);
}

// Gives the display text for a date key: empty stays empty, 0 and -1 become the two label words,
// and any other number is shown as it is, so 3 gives "3".
QString DateItemText(const Variant& value)
{
    if (value.IsEmpty())
        return QString();
    const qint64 n = value.ToInt64();
    if (n == 0)
        return QStringLiteral("小计");
    if (n == -1)
        return QStringLiteral("累计");
    return QString::number(n);
}

bool IsGroupRow(int dataType)
{
    return dataType != DetailRow;
}

// Reads the marker through its text, so a DataType stored as text or as a number works alike; " 2
// " gives 2. Null, empty or non-numeric values count as a detail row.
int RowKind(const platform::Variant& dataType)
{
    if (dataType.IsNull() || dataType.IsEmpty())
        return DetailRow;
    bool ok = false;
    const int kind = dataType.ToString().trimmed().toInt(&ok);
    return ok ? kind : DetailRow;
}

// Installs the view's style callback. It keeps the bare owner, view and data pointers, so all
// three must still exist whenever the view asks for a style.
void AttachGroupRowColors(QWidget* owner, platform::ui::GridView* view, platform::ClientDataSet* data)
{
    auto* focused = new platform::ui::GridStyle(owner);
    focused->SetColor(owner->palette().color(QPalette::Base));
    focused->SetTextColor(owner->palette().color(QPalette::WindowText));
    // Held through a shared pointer so that copies of the callback use one cache; each row type
    // gets its style once, on first use.
    auto styles = std::make_shared<QHash<int, platform::ui::GridStyle*>>();
    view->OnGetContentStyle = [owner, view, data, focused, styles](int row,
                                                                  const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!data->Active())
            return nullptr;
        // Tested before the row type, so a focused group row shows the normal text colour instead
        // of its group colour.
        if (row == view->FocusedRow())
            return focused;
        const platform::Field* f = data->FindField(QStringLiteral("DataType"));
        // The view's row number is used directly as the dataset's row position, so both must count
        // rows in the same order.
        const int type = f ? RowKind(data->ValueAt(row, f->Index())) : DetailRow;
        if (type == DetailRow)
            return nullptr;
        platform::ui::GridStyle*& style = (*styles)[type];
        if (!style) {
            const std::uint32_t c = GroupRowColor(type);
            style = new platform::ui::GridStyle(owner);
            // The low byte is red and the third is blue: 0x460000 gives red 0, green 0, blue 70.
            style->SetTextColor(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
        return style;
    };
}

// Returns the text colour for a row type. The total is tested ahead of the sign checks and keeps
// the plain olive. Titles lighten the dark blue by 30 per level, so -2 gives 60, and subtotals
// lighten the olive by 10 per level; both stop growing at the fourth level, at 120 and 40.
std::uint32_t GroupRowColor(int dataType)
{
    constexpr std::uint32_t darkBlue = 0x460000;
    constexpr std::uint32_t olive = 0x006464;
    if (dataType == TotalRow)
        return olive;
    if (dataType < 0)
        return QXCommon::LighterColor(darkBlue, quint8(-dataType <= 4 ? 30 * -dataType : 120));
    if (dataType > 0)
        return QXCommon::LighterColor(olive, quint8(dataType <= 4 ? 10 * dataType : 40));
    return 0;
}

} // namespace querykit
