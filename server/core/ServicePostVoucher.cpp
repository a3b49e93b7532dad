// PostVoucher: the GL voucher of a posted document saved in one call. The
// request and the answer are SaveDocument's (platform/remote/DocumentSave.h);
// what differs is that the rows are written here, without the resolver's
// per-row work, under the checks the generic save makes for them:
//
// - every delta is checked under its provider's write rights, by the
//   provider's name (CheckDeltaRights: the type levels, the document
//   header's status and maker, CheckBillRows), as it is to be written (the
//   id and numbers in it) and before anything is written;
// - the voucher lines are summed again here, to the last decimal: debit
//   equals credit and both equal the header's totals;
// - the id, the number (GetEntityID, GetDocNum), the voucher lock, the free
//   number under it and the voucher's DocIndex under the lock, in that
//   order, as SaveDocument takes them; the period is the posting's: the one
//   that holds the voucher's date and is not closed (refused when it is not
//   active or is locked), else the request's fallback date and its period
//   (refused when there is none or it is closed, not active or locked);
// - the whole save runs in one transaction of its own (nested in the
//   caller's), rolled back whole on any refusal or failure; a caller whose
//   one level ends with the save (Request::endsTransaction) has it
//   committed here, with the last writes.
//
// The writes: a provider without update events, update tables or a local
// dataset is written directly, its columns chosen and its values converted
// as the resolver does (TypedColumnValue, through CheckedColumnValue), so
// the stored rows are the same.
// New rows go in multi-row INSERTs (SQLite: runs of one shape; PostgreSQL:
// runs of any shapes, DEFAULT where a row gives nothing); each changed row
// goes by its WHERE of the provider's update mode, its count checked as one
// (PostgreSQL: changed rows of one shape that follow each other, compared
// by a unique key of integer columns, go as one joined UPDATE,
// PostingJoined, its count checked as the run's rows; a delta of two or
// more changed rows of a table without such a key is applied through
// its provider, whose resolver joins them, and whose own rights check rules
// by the headers the checks above read, so such a delta is checked as
// stored before the save, as a delta written here is). The statements are
// prepared once per connection and kept. Any other provider applies its
// delta through the provider, as the generic save does.

#include "server/core/ServiceModule.h"

#include "server/core/PostingJoined.h"
#include "server/core/KeptStatements.h"

#include "controls/QXProvider.h"
#include "controls/QXResolver.h"
#include "platform/core/BitCount.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/remote/DocumentSave.h"
#include "platform/sql/GatewayQuery.h"
#include "server/core/ServiceSupport.h"
#include "server/core/hooks/DocumentHooks.h"
#include "ledger/rules/LockRows.h"
#include "ledger/rules/VoucherNumberText.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

using platform::DataPacket;
using platform::FieldType;
using platform::Variant;
namespace DocumentSave = platform::remote::DocumentSave;

namespace {

constexpr int VoucherType = 2101;
// Rows of one multi-row INSERT, and its values at most (both backends'
// parameter limits lie well above).
constexpr int ChunkRows = 64;
constexpr int ChunkValues = 8000;
// Changed rows of one delta from which PostgreSQL writes them by the
// provider's apply when its table has no unique key of integer columns
// (see the writes).
constexpr std::size_t JoinedUpdateRows = 2;

const QString StatementsKey = QStringLiteral("PostVoucher:statements");
// What the keys of statements kept by their text (or table) begin with: no
// plan id is all ones, so no shape's key begins so.
const QByteArray TextKey(8, '\xff');
const QString NotFoundText = QStringLiteral("Record not found or changed by another user");

using ServiceSupport::PlainIdentifier;

// A delta field written or compared: where it lies in the delta's rows, the
// column it goes into, and what the resolver would do with it.
struct PlanField {
    int index = 0;
    QString name;     // the delta's field name (in conversion errors)
    QString column;   // as the table's catalogue names it
    platform::sql::ColumnInfo info;
    ColumnCheck check;           // how its values are converted (GatheredValues)
    bool updatable = false;
    bool whereAlways = false;    // compared in every WHERE
    bool whereChanged = false;   // compared when the row changes it
    bool castable = false;       // its declared type can be written in a cast (PostingJoined)
    bool unique = false;         // PostgreSQL: a key column of a unique index
};

// What a provider writes of a delta's fields, worked out once per provider,
// its result fields and the delta's fields.
struct TablePlan {
    const TQXDataSetProvider* provider = nullptr;
    // The provider's result fields and the delta's fields it was made from
    // (held: a list met again is the same list, not one made where it was).
    QList<platform::FieldDesc> serverFields;
    QList<platform::FieldDesc> deltaFields;
    QString table;
    std::vector<PlanField> write;   // the INSERT's and the SET's fields
    std::vector<PlanField> where;   // the WHERE's
    bool holdsKey = false;          // the WHERE's fields hold the table's whole primary key
    // PostgreSQL: the unique keys of integer columns that hold at every
    // moment (UniqueKeysOf), each as the positions in where of its
    // columns (a key whose every column the WHERE compares once).
    std::vector<std::vector<std::size_t>> integerKeys;
    // By the delta's field index, 64 a word: the updatable fields of
    // write; and per delta field its place in write (-1: none). A row
    // gives an updatable field when the field is not Unassigned in it, so
    // the fields a row gives are its marks of assigned fields masked by
    // these (GivenFields), ascending as write is.
    std::vector<std::uint64_t> updatable;
    std::vector<int> writeAt;
    // The WHERE's fields the same way, by the delta's field index, 64 a
    // word: those compared in every WHERE, those compared when the row
    // changes them, and the text columns outside the primary key (compared
    // outside the index choice when the whole key is, 'p'); per delta field
    // its place in where (-1: none). A row's compared fields are then
    // whereAlways | (whereChanged & its assigned marks), as Compared
    // answers field by field, ascending as where is.
    std::vector<std::uint64_t> whereAlways;
    std::vector<std::uint64_t> whereChanged;
    std::vector<std::uint64_t> whereOutsideKey;
    std::vector<int> whereAt;
    std::vector<std::size_t> keyWhere;   // the places in where of primary key columns
    quint64 id = 0;                 // the statements' keys name the plan by it
};

// A provider whose delta is written here: nothing of its own runs around
// or for its rows (its error event only keeps the failure's text, which a
// failure here keeps too).
bool WrittenDirectly(TQXDataSetProvider& p)
{
    return !p.ProviderEvent && !p.ResolveToDataSet() && !p.LocalDataSet() && p.DataSet() && !p.OnUpdateData &&
           !p.BeforeUpdateRecord && !p.AfterUpdateRecord && !p.BeforeApplyUpdates && !p.AfterApplyUpdates &&
           !(p.Options & poReadOnly);
}

// The values of a period and numbering read, with the date and category
// they were made for.
using KeptNumberingValues = std::pair<std::pair<platform::DateTime, int>, QList<Variant>>;

// The indexes of fields found by name in the deltas' lists of fields
// (DataPacket::FieldIndex, which compares every name case-blind), kept
// with the lists they were found in: a list is held, so a list met again
// at the same place is the same list (a delta handed over in the process
// keeps its dataset's list), and the names asked of it are a handful.
class KeptFieldIndexes {
public:
    int At(const DataPacket& delta, const QString& name)
    {
        auto list = std::find_if(m_lists.begin(), m_lists.end(), [&](const List& l) {
            return l.fields.constData() == delta.fields.constData() && l.fields.size() == delta.fields.size();
        });
        if (list == m_lists.end()) {
            if (m_lists.size() >= 8)
                m_lists.pop_back();
            list = m_lists.insert(m_lists.begin(), List{delta.fields, {}});
        }
        for (const auto& [asked, at] : list->at)
            if (asked == name)
                return at;
        const int at = delta.FieldIndex(name);
        list->at.emplace_back(name, at);
        return at;
    }

private:
    struct List {
        QList<platform::FieldDesc> fields;
        std::vector<std::pair<QString, int>> at;   // by the name as asked
    };
    std::vector<List> m_lists;
};

// The statements this routine prepared on the session's connection, by
// text, the columns of the tables it wrote and its plans. Kept in the
// session's hook stash, which lets them go before the connection goes.
struct Prepared {
    QHash<QByteArray, std::shared_ptr<platform::sql::Statement>> statements;   // by shape, or by text
    QHash<QString, QHash<QString, platform::sql::ColumnInfo>> columns;   // by lower-case table, column
    QHash<QString, std::shared_ptr<TablePlan>> plans;   // by provider and the delta's field names
    // The plans last used, met again by their lists (a delta handed over in
    // the process keeps its dataset's list of fields).
    std::vector<std::shared_ptr<TablePlan>> recent;
    quint64 lastPlan = 0;
    // The first and last posting day of the open period the session's last
    // voucher found its date in, and that period (none after one that did
    // not).
    std::optional<std::pair<platform::DateTime, platform::DateTime>> openDays;
    Variant openPeriod;
    // The values of the statement being bound, kept with its room: a
    // voucher's statements bind a few hundred values, and a list made anew
    // for each delta grew to them again on every save.
    QList<Variant> params;
    // SQLite: reads rendered from T-SQL, by text and values' types, with the
    // value each parameter of the native text takes.
    KeptStatements reads;
    // SQLite: the values of the period and numbering read (PeriodAndNumberingRead)
    // for the day and category they were made for.
    KeptNumberingValues numberingValues;
    // The deltas' field indexes by name.
    KeptFieldIndexes fieldIndexes;
    // The index reads' texts (FieldMaxText) by table, field and condition,
    // each with the catalogue's version it was made under.
    QHash<QString, std::pair<QList<quint64>, TZarnServiceNWA::FieldMax>> fieldMaxTexts;
};

const QHash<QString, platform::sql::ColumnInfo>& ColumnsOf(Prepared& prepared, platform::sql::Connection& c,
                                                          const QString& table)
{
    const QString key = table.toLower();
    auto it = prepared.columns.find(key);
    if (it == prepared.columns.end()) {
        QHash<QString, platform::sql::ColumnInfo> columns;
        for (const platform::sql::ColumnInfo& column : c.Columns(table))
            columns.insert(column.name.toLower(), column);
        if (columns.isEmpty())
            throw platform::DataError(QStringLiteral("Table '%1' not found").arg(table));
        it = prepared.columns.insert(key, std::move(columns));
    }
    return *it;
}

bool IntegerColumn(const platform::sql::ColumnInfo& column)
{
    return column.type == FieldType::SmallInt || column.type == FieldType::Integer ||
           column.type == FieldType::LargeInt || column.type == FieldType::AutoInc;
}

// A unique index of a PostgreSQL table: its key columns (lower case);
// sure: it holds for every row at every moment (checked at once, valid,
// without a predicate or an expression); expressions: some key is an
// expression (then columns lists the others).
struct UniqueKey {
    QStringList columns;
    bool sure = false;
    bool expressions = false;
};

std::vector<UniqueKey> UniqueKeysOf(platform::sql::Connection& c, const QString& table)
{
    platform::sql::Statement read = c.Query(
        QStringLiteral("SELECT array_to_string(ARRAY(SELECT lower(a.attname) FROM unnest(i.indkey::int2[]) WITH "
                       "ORDINALITY AS k(attnum, ord) JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                       "k.attnum WHERE k.ord <= i.indnkeyatts ORDER BY k.ord), ','), i.indimmediate AND i.indisvalid "
                       "AND i.indpred IS NULL AND i.indexprs IS NULL, i.indexprs IS NOT NULL FROM pg_index i WHERE "
                       "i.indrelid = to_regclass(?) AND i.indisunique"),
        {Variant(table)});
    std::vector<UniqueKey> keys;
    while (read.Next()) {
        UniqueKey k;
        k.columns = read.Value(0).ToString().split(u',', Qt::SkipEmptyParts);
        k.sure = read.Value(1).ToBool();
        k.expressions = read.Value(2).ToBool();
        keys.push_back(std::move(k));
    }
    return keys;
}

// The plan of a provider's delta, as the resolver plans it: with one update
// table, its update list for the written fields and its key list (key-only
// mode) or update list for the compared ones, every one of them compared;
// without one, the provider's table and its fields' flags by the update
// mode. A plan without written fields leaves the delta to the provider.
const TablePlan& PlanOf(Prepared& prepared, TQXDataSetProvider& provider, const DataPacket& delta,
                        platform::sql::Connection& c)
{
    const QList<platform::FieldDesc> serverFields = provider.ResultFields();
    const auto current = [&](const TablePlan& plan) {
        return plan.provider == &provider && plan.serverFields.constData() == serverFields.constData() &&
               plan.serverFields.size() == serverFields.size();
    };
    for (const std::shared_ptr<TablePlan>& plan : prepared.recent)
        if (current(*plan) && plan->deltaFields.constData() == delta.fields.constData() &&
            plan->deltaFields.size() == delta.fields.size())
            return *plan;
    const auto remember = [&](std::shared_ptr<TablePlan> plan) -> const TablePlan& {
        plan->deltaFields = delta.fields;
        prepared.recent.insert(prepared.recent.begin(), plan);
        if (prepared.recent.size() > 16)
            prepared.recent.pop_back();
        return *plan;
    };
    QString key = provider.Name;
    for (const platform::FieldDesc& f : delta.fields) {
        key += QChar(u'\x1f');
        key += f.name;
    }
    if (const auto it = prepared.plans.constFind(key); it != prepared.plans.cend() && current(**it))
        return remember(*it);
    auto made = std::make_shared<TablePlan>();
    TablePlan& plan = *made;
    plan.id = ++prepared.lastPlan;
    plan.provider = &provider;
    plan.serverFields = serverFields;
    TQXUpdateTables& tables = provider.UpdateTables();
    TQXUpdateTable* table = tables.Count() == 1 ? &tables.Items(0) : nullptr;
    plan.table = table ? table->TableName() : provider.TableName();
    if (tables.Count() > 1 || !PlainIdentifier(plan.table)) {
        prepared.plans.insert(key, made);
        return remember(made);
    }
    const auto folded = [](const QStringList& names) {
        QSet<QString> set;
        for (const QString& n : names)
            set.insert(n.toCaseFolded());
        return set;
    };
    const QSet<QString> writeNames = table ? folded(table->UpdateFieldList()) : QSet<QString>();
    const QSet<QString> whereNames =
        table ? folded(table->UpdateMode == upWhereKeyOnly ? table->KeyFieldList() : table->UpdateFieldList())
              : QSet<QString>();
    QHash<QString, const platform::FieldDesc*> byName;
    for (const platform::FieldDesc& f : serverFields)
        if (const QString name = f.name.toCaseFolded(); !byName.contains(name))
            byName.insert(name, &f);
    const QHash<QString, platform::sql::ColumnInfo>& columns = ColumnsOf(prepared, c, plan.table);
    // PostgreSQL: the table's unique keys (a joined UPDATE sets none of
    // their columns; one of integer columns that holds at every moment
    // picks the rows).
    QSet<QString> unique;
    bool allUnique = false;
    std::vector<QStringList> sureKeys;
    if (c.BackendKind() == platform::sql::Backend::PostgreSQL)
        for (const UniqueKey& k : UniqueKeysOf(c, plan.table)) {
            allUnique = allUnique || k.expressions;
            for (const QString& column : k.columns)
                unique.insert(column);
            bool integer = k.sure && !k.columns.isEmpty();
            for (const QString& column : k.columns) {
                const auto info = columns.constFind(column);
                integer = integer && info != columns.cend() && IntegerColumn(*info);
            }
            if (integer)
                sureKeys.push_back(k.columns);
        }
    for (int i = 0; i < delta.fields.size(); ++i) {
        const QString name = delta.fields[i].name.toCaseFolded();
        const platform::FieldDesc* s = byName.value(name, nullptr);
        if (!s)
            throw platform::DataError(
                QStringLiteral("Field '%1' is not a field of the provider's result").arg(delta.fields[i].name));
        const QStringList dotted = s->origin.split(u'.');
        const QString column = !s->origin.isEmpty() && (dotted.size() == 2 || dotted.size() == 3) ? dotted.last()
                                                                                                 : delta.fields[i].name;
        const auto info = columns.constFind(column.toLower());
        if (info == columns.cend())
            continue;   // only columns of the table are written or compared
        const bool calculated = s->attributes.Value(QStringLiteral("SERVER_CALC")).ToBool();
        PlanField f;
        f.index = i;
        f.name = delta.fields[i].name;
        f.column = info->name;
        f.info = *info;
        f.check = ColumnCheckOf(*info);
        f.updatable = WrittenField(s->type, s->provFlags, s->readOnly, calculated);
        f.castable = PostingJoined::CastableType(info->declaredType);
        f.unique = allUnique || unique.contains(info->name.toLower());
        if (!table || writeNames.contains(name))
            plan.write.push_back(f);
        if (table && !whereNames.contains(name))
            continue;
        const WhereUse use = !calculated && RecordDataSize(s->type, s->size) < 8192
                                 ? FieldWhereUse(s->type, s->provFlags, provider.UpdateMode, table != nullptr)
                                 : WhereUse::Never;
        f.whereAlways = use == WhereUse::Always;
        f.whereChanged = use == WhereUse::WhenChanged;
        plan.where.push_back(std::move(f));
    }
    for (const QStringList& k : sureKeys) {
        std::vector<std::size_t> at;
        for (const QString& column : k) {
            std::size_t found = 0, count = 0;
            for (std::size_t i = 0; i < plan.where.size(); ++i)
                if (plan.where[i].column.compare(column, Qt::CaseInsensitive) == 0) {
                    found = i;
                    ++count;
                }
            if (count == 1)
                at.push_back(found);
        }
        if (at.size() == std::size_t(k.size()))
            plan.integerKeys.push_back(std::move(at));
    }
    qsizetype keys = 0;
    for (const platform::sql::ColumnInfo& column : columns)
        keys += column.primaryKey ? 1 : 0;
    for (std::size_t i = 0; i < plan.where.size(); ++i)
        if (plan.where[i].info.primaryKey)
            plan.keyWhere.push_back(i);
    plan.holdsKey = keys > 0 && qsizetype(plan.keyWhere.size()) == keys;
    plan.updatable.assign(std::size_t((delta.fields.size() + 63) / 64), 0);
    plan.writeAt.assign(std::size_t(delta.fields.size()), -1);
    for (std::size_t i = 0; i < plan.write.size(); ++i) {
        const PlanField& f = plan.write[i];
        plan.writeAt[std::size_t(f.index)] = int(i);
        if (f.updatable)
            plan.updatable[std::size_t(f.index) / 64] |= std::uint64_t(1) << (f.index % 64);
    }
    const std::size_t words = std::size_t((delta.fields.size() + 63) / 64);
    plan.whereAlways.assign(words, 0);
    plan.whereChanged.assign(words, 0);
    plan.whereOutsideKey.assign(words, 0);
    plan.whereAt.assign(std::size_t(delta.fields.size()), -1);
    for (std::size_t i = 0; i < plan.where.size(); ++i) {
        const PlanField& f = plan.where[i];
        const std::size_t word = std::size_t(f.index) / 64;
        const std::uint64_t bit = std::uint64_t(1) << (f.index % 64);
        plan.whereAt[std::size_t(f.index)] = int(i);
        if (f.whereAlways)
            plan.whereAlways[word] |= bit;
        if (f.whereChanged)
            plan.whereChanged[word] |= bit;
        const bool text = f.info.type == FieldType::String || f.info.type == FieldType::WideString ||
                          f.info.type == FieldType::FixedChar;
        if (text && !f.info.primaryKey)
            plan.whereOutsideKey[word] |= bit;
    }
    prepared.plans.insert(key, made);
    return remember(made);
}

// Whether a WHERE compares the field for a row of these new values.
inline bool Compared(const PlanField& f, const platform::PacketRow& now)
{
    return f.whereAlways || (f.whereChanged && f.index < now.Size() && !now.IsUnassigned(f.index));
}

// The plan's write fields a row gives (updatable and not Unassigned in the
// row: what `f.updatable && !row.Value(f.index).IsUnassigned()` answers for
// each), found from the row's marks, not by a look at every field: their
// places in write ascending, as given(place, index). A row's marks past its
// size are clear, as a plan's are past the delta's fields.
template <typename Given>
void GivenFields(const TablePlan& plan, const platform::PacketRow& row, Given&& given)
{
    for (std::size_t w = 0; w < plan.updatable.size(); ++w) {
        std::uint64_t bits = row.AssignedBits(int(w)) & plan.updatable[w];
        while (bits) {
            const int index = int(w * 64) + std::countr_zero(bits);
            bits &= bits - 1;
            given(std::size_t(plan.writeAt[std::size_t(index)]), index);
        }
    }
}

// GivenFields with each field's value: given(place, value), in one pass
// over the row's values.
template <typename Given>
void GivenValues(const TablePlan& plan, const platform::PacketRow& row, Given&& given)
{
    row.ForEachAssigned([&](int index, const Variant& value) {
        const std::size_t word = std::size_t(index) / 64;
        if (word < plan.updatable.size() && (plan.updatable[word] >> (index % 64) & 1))
            given(std::size_t(plan.writeAt[std::size_t(index)]), value);
    });
}

// A changed row's WHERE: per field of where its mark ('0' not compared,
// 'v' by value, 'p' by value outside the index choice (byKey: the whole
// primary key compared by value, and a text column outside it), 'n' IS
// NULL), and each old value compared by value handed to compared(field,
// value) in the WHERE's order. The compared fields come from the row's
// marks, word by word (ascending, as where is), each old value found by
// one look-up at its place (a Null or Unassigned one has none). Answers
// whether any field is compared.
template <typename Compared>
bool WhereMarks(const TablePlan& plan, const platform::PacketRow& old, const platform::PacketRow& now, bool byKey,
                char* marks, Compared&& compared)
{
    bool any = false;
    std::fill_n(marks, plan.where.size(), '0');
    for (std::size_t w = 0; w < plan.whereAlways.size(); ++w) {
        std::uint64_t bits = plan.whereAlways[w] | (plan.whereChanged[w] & now.AssignedBits(int(w)));
        any = any || bits != 0;
        while (bits) {
            const int bit = std::countr_zero(bits);
            bits &= bits - 1;
            const int index = int(w * 64) + bit;
            const std::size_t place = std::size_t(plan.whereAt[std::size_t(index)]);
            const Variant* const value = old.KeptAt(index);
            if (!value) {
                marks[place] = 'n';
                continue;
            }
            compared(plan.where[place], *value);
            marks[place] = byKey && (plan.whereOutsideKey[w] >> bit & 1) ? 'p' : 'v';
        }
    }
    return any;
}

// The headers a block's rows checks find read (m_billHeadersRead): those
// given, and each one read in the block kept for the next check of it.
template <typename Headers>
struct HeadersReadOnce {
    std::optional<Headers>& read;
    HeadersReadOnce(std::optional<Headers>& r, Headers given) : read(r) { read.emplace(std::move(given)); }
    ~HeadersReadOnce() { read.reset(); }
    HeadersReadOnce(const HeadersReadOnce&) = delete;
    HeadersReadOnce& operator=(const HeadersReadOnce&) = delete;
};

// SQLite: where the numbering's columns begin in PeriodAndNumberingRead's
// row (after the period's).
constexpr int NumberingColumn = 5;

// SQLite: the voucher period's read of the day (the first period by its
// posting days that holds it and is not closed: PeriodID, Active, Locked,
// PostingFrom, PostingTo) and, in the same row, the voucher's numbering
// definition with the counter of the day's bucket (NumberingRowSql, from
// NumberingColumn on); no row without such a period. Run after the id
// take, whose write holds the database's write lock to the transaction's
// end, so the counter it reads is the one the number's take counts on
// from. The values are made again only for another day or category.
KeptStatements::Use PeriodAndNumberingRead(KeptStatements& kept, platform::sql::Connection& c, const Variant& day,
                                           int numCa, const platform::DateTime& date,
                                           KeptNumberingValues& values)
{
    std::optional<TZarnServiceNWA::NumberingRow> numbering;
    if (values.second.isEmpty() || !(values.first.first == date) || values.first.second != numCa) {
        numbering = TZarnServiceNWA::NumberingRowSql(VoucherType, numCa, date);
        values.first = {date, numCa};
        values.second = numbering->columnValues + numbering->joinValues;
        values.second << day << day;
    }
    QList<Variant> bound;
    return kept.Run(
        c, QStringLiteral("PostVoucher: period and numbering"),
        [&] {
            if (!numbering)
                numbering = TZarnServiceNWA::NumberingRowSql(VoucherType, numCa, date);
            QList<int> order;
            for (int i = 0; i < values.second.size(); ++i)
                order << i;
            return KeptStatements::Text{
                QStringLiteral("SELECT p.PeriodID, p.Active, p.Locked, p.PostingFrom, p.PostingTo, ") +
                    numbering->columns + QStringLiteral(" FROM T0102000 p ") + numbering->join +
                    QStringLiteral(" WHERE p.PostingFrom <= ? AND p.PostingTo >= ? AND p.GLPost = 0 ORDER BY "
                                   "p.PostingFrom LIMIT 1"),
                order};
        },
        values.second, bound);
}

// SQLite, under the database's write lock (the id and number takes wrote):
// in one read, the number of voucher lock rows (the lock row's UPDATE
// would only take the write lock this transaction holds), whether a voucher
// of the period and category holds the number, and the largest index by
// the index read's T-SQL text (GetFieldMaxValue's, rendered once and kept
// with the read). Values: the period, the category and the number.
KeptStatements::Use LockFreeIndexRead(KeptStatements& kept, platform::sql::Connection& c,
                                      const platform::sql::GatewayQuery& query, const QString& table,
                                      const QString& periodField, const QString& numberField, const QString& indexText,
                                      const QList<Variant>& values)
{
    QList<Variant> bound;
    return kept.Run(
        c, QStringLiteral("lock, free, index\n") + indexText,
        [&] {
            const platform::sql::GatewayQuery::Prepared index = query.RenderPositional(indexText, QList<Variant>(), true);
            return KeptStatements::Text{
                QStringLiteral("SELECT (SELECT COUNT(*) FROM T0000039 WHERE LockName = '%1'), (SELECT 1 FROM %2 WHERE "
                               "%3 = ? AND NumCa = ? AND %4 = ? LIMIT 1), (%5)")
                    .arg(QString::fromUtf16(LockRows::Voucher), table, periodField, numberField, index.sql),
                {0, 1, 2}};
        },
        values, bound);
}

// A row's values to bind as the resolver writes or compares them
// (TypedColumnValue), in the statement's order: a value the column takes
// as it is where it lies in the delta's row, without a copy; a converted
// one in converted, whose room Start makes for every value a row can give
// (no value moves while the row's are gathered; Add refuses one past it).
// The row's values are then bound in one call (or, PostgreSQL, copied
// into a joined run).
struct GatheredValues {
    QVarLengthArray<const Variant*, 256> at;
    std::vector<Variant> converted;
    std::size_t room = 0;

    void Start(std::size_t most)
    {
        at.clear();
        converted.clear();
        if (converted.capacity() < most)
            converted.reserve(most);
        room = most;
    }
    void Add(const PlanField& f, const Variant& v)
    {
        if (v.IsEmpty() || TakenAsIs(f.check, v)) {
            at.append(&v);
        } else {
            if (converted.size() >= room) [[unlikely]]
                throw platform::FormatError(QStringLiteral("PostVoucher: more values than the plan's fields"));
            converted.push_back(TypedColumnValue(f.name, v, f.info));
            at.append(&converted.back());
        }
    }
    void BindTo(platform::sql::Statement::Binder& binder) const { binder.Bind(at.constData(), at.size()); }
};

} // namespace

Variant TZarnServiceNWA::PostVoucher(const platform::VariantArray& args)
{
    const DocumentSave::Request request = DocumentSave::DecodeRequest(args);
    RequireConnection();
    // A voucher's header and its columns only: the names the reads and
    // checks below are made of are these, whatever a request names.
    const auto is = [](const QString& name, const char* expected) {
        return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
    };
    if (request.objType != VoucherType || request.numbering != DocumentSave::Numbering::NextFree ||
        request.beforeHook || request.afterHook || !request.reads.isEmpty() ||
        !is(request.sequenceTable, "T0210100") || !is(request.sequenceField, "DocIndex") ||
        !is(request.periodField, "PeriodID") || !is(request.numberField, "DocNum") || !is(request.keyField, "DocEntry") ||
        !is(request.dateField, "DocDate"))
        throw platform::FormatError(QStringLiteral("PostVoucher: a GL voucher (T0210100) numbered NextFree, without hooks "
                                                   "or reads"));

    auto prepared = std::static_pointer_cast<Prepared>(m_hookStash.Kept(StatementsKey));
    if (!prepared) {
        prepared = std::make_shared<Prepared>();
        m_hookStash.Keep(StatementsKey, prepared);
    }
    const auto fieldAt = [&prepared](const DataPacket& delta, const QString& name) {
        return prepared->fieldIndexes.At(delta, name);
    };
    // FieldMaxText of the voucher's index read, kept while the catalogue's
    // answers are those it was made from (a schema that changed makes it
    // again, with its failures); a text that fails is not kept.
    const auto fieldMaxText = [&](const QString& condition) -> FieldMax {
        QList<quint64> version;
        if (!m_connection->Types().AppendVersion(version))
            return FieldMaxText(request.sequenceTable, request.sequenceField, condition);
        QString key = request.sequenceTable;
        key += QChar(u'\x1f');
        key += request.sequenceField;
        key += QChar(u'\x1f');
        key += condition;
        const auto kept = prepared->fieldMaxTexts.constFind(key);
        if (kept != prepared->fieldMaxTexts.cend() && kept->first == version)
            return kept->second;
        FieldMax text = FieldMaxText(request.sequenceTable, request.sequenceField, condition);
        if (prepared->fieldMaxTexts.size() >= 64)
            prepared->fieldMaxTexts.clear();
        prepared->fieldMaxTexts.insert(key, {std::move(version), text});
        return text;
    };

    // The deltas and their providers, by name, as an apply finds them.
    struct Part {
        const DocumentSave::Request::Delta* request = nullptr;
        DataPacket delta;
        TQXDataSetProvider* provider = nullptr;
    };
    std::vector<Part> parts;
    parts.reserve(std::size_t(request.deltas.size()));
    int header = -1;
    int lines = -1;
    for (const DocumentSave::Request::Delta& d : request.deltas) {
        Part part;
        part.request = &d;
        part.delta = DocumentSave::DeltaPacket(d);
        part.provider = FindProvider(d.provider);
        if (!part.provider || !part.provider->Exported)
            throw platform::DataError(QStringLiteral("服务器上没有名为“%1”的数据提供者。").arg(d.provider));
        if (d.header) {
            if (header >= 0)
                throw platform::FormatError(QStringLiteral("PostVoucher: more than one header delta"));
            header = int(parts.size());
        } else if (lines < 0 && d.keyed && fieldAt(part.delta, QStringLiteral("ItDebit")) >= 0) {
            lines = int(parts.size());
        }
        parts.push_back(std::move(part));
    }
    if (header < 0 || lines < 0)
        throw platform::FormatError(QStringLiteral("PostVoucher: the voucher's header and lines"));
    DataPacket& h = parts[std::size_t(header)].delta;
    if (h.rows.size() != 1 || h.rows.front().state != platform::rsInserted)
        throw platform::FormatError(QStringLiteral("PostVoucher: one new header row"));
    const auto headerValue = [&h, &fieldAt](const QString& field) {
        const int at = fieldAt(h, field);
        return at < 0 ? Variant() : h.rows.front().Value(at);
    };
    const auto setInHeader = [&h, &fieldAt](const QString& field, const Variant& value) {
        const int at = fieldAt(h, field);
        if (at < 0)
            throw platform::FormatError(QStringLiteral("PostVoucher: the header has no field %1").arg(field));
        h.rows.front().Set(at, value);
    };

    // Every line balances: the sums of the sides, exact, equal each other
    // and the header's totals.
    {
        const DataPacket& l = parts[std::size_t(lines)].delta;
        const int debitAt = fieldAt(l, QStringLiteral("ItDebit"));
        const int creditAt = fieldAt(l, QStringLiteral("ItCredit"));
        if (creditAt < 0)
            throw platform::FormatError(QStringLiteral("PostVoucher: the lines have no field ItCredit"));
        platform::Decimal debit, credit;
        int count = 0;
        for (const platform::PacketRow& row : l.rows) {
            if (row.state != platform::rsInserted)
                throw platform::FormatError(QStringLiteral("PostVoucher: the lines are new rows"));
            debit += platform::Decimal::FromVariant(row.Value(debitAt));
            credit += platform::Decimal::FromVariant(row.Value(creditAt));
            ++count;
        }
        const platform::Decimal docDebit = platform::Decimal::FromVariant(headerValue(QStringLiteral("DocDebit")));
        const platform::Decimal docCredit = platform::Decimal::FromVariant(headerValue(QStringLiteral("DocCredit")));
        if (count < 2 || debit != credit || docDebit != debit || docCredit != credit)
            throw platform::DataError(
                QStringLiteral("记账凭证借贷不平衡（分录借方合计 %1，贷方合计 %2；凭证借方 %3，贷方 %4），不能保存。")
                    .arg(debit.ToString(), credit.ToString(), docDebit.ToString(), docCredit.ToString()));
    }

    platform::sql::Connection& c = *m_connection;
    const bool sqlite = c.BackendKind() == platform::sql::Backend::SQLite;
    const auto statement = [&](const QString& sql) -> platform::sql::Statement& {
        const QByteArray key = TextKey + sql.toUtf8();
        auto it = prepared->statements.find(key);
        if (it == prepared->statements.end())
            it = prepared->statements.insert(key, std::make_shared<platform::sql::Statement>(c.Prepare(sql)));
        return **it;
    };
    // SQLite: a T-SQL read rendered once for its values' types and kept,
    // bound to these values (in the order of the native text) from its start.
    const auto renderedRead = [&](const QString& text, const QList<Variant>& values) {
        // The types' letters, then the text: no letter is a line end, so
        // the first line end parts them.
        QString key;
        for (const Variant& v : values)
            key += QChar(u'A' + int(v.Type()));
        key += u'\n';
        key += text;
        return prepared->reads.Run(
            c, key,
            [&] {
                platform::sql::GatewayQuery::Prepared p = m_query->RenderPositional(text, values, true);
                return KeptStatements::Text{std::move(p.sql), std::move(p.order)};
            },
            values, prepared->params);
    };
    // The bill header reads the rows checks of deltas will make
    // (BillHeaderReads), by statements kept for them (PostgreSQL: bound to
    // go in a pipeline sent anyway; SQLite: run as they are read); Keep then
    // takes what each gave into the reads the checks find
    // (m_billHeadersRead), so no check waits for a read of its own. A read
    // made so runs after everything sent before it in the transaction, as
    // the check's own read would.
    struct HeaderReads {
        std::vector<std::pair<QString, platform::sql::Statement*>> reads;   // key, bound read
        std::vector<const TQXDataSetProvider*> providers;
        QHash<QString, int> uses;
        QSet<QString> keys;   // a header several deltas name is read once
    };
    const auto headerReads = [&](HeaderReads& into, const TQXDataSetProvider& provider, const DataPacket& delta,
                                 QList<platform::sql::Statement*>& together) {
        for (const BillHeaderRead& read : BillHeaderReads(provider, delta)) {
            if (into.keys.contains(read.key))
                continue;
            into.keys.insert(read.key);
            const int use = into.uses[read.sql]++;
            const QByteArray key = TextKey + read.sql.toUtf8() + '#' + QByteArray::number(use);
            auto it = prepared->statements.find(key);
            if (it == prepared->statements.end())
                it = prepared->statements.insert(key, std::make_shared<platform::sql::Statement>(c.Prepare(read.sql)));
            platform::sql::Statement& st = **it;
            st.Reset();
            st.BindAll({read.entry});
            together.append(&st);
            into.reads.emplace_back(read.key, &st);
            into.providers.push_back(&provider);
        }
    };
    const auto keepReads = [&](HeaderReads& from, QHash<QString, StoredBillHeader>& into) {
        for (std::size_t i = 0; i < from.reads.size(); ++i) {
            platform::sql::Statement& st = *from.reads[i].second;
            into.insert(from.reads[i].first, StoredBillHeaderOf(*from.providers[i], st));
            st.Reset();
        }
        from = {};
    };
    DocumentSave::Answer answer;
    BeginTrans();
    try {
        // Every statement of the save runs without a savepoint of its own:
        // any failure undoes the whole transaction (the catch below).
        const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
        // The number takes (SQLite) take no savepoint of their own either.
        struct WholeTransaction {
            bool& on;
            explicit WholeTransaction(bool& flag) : on(flag) { on = true; }
            ~WholeTransaction() { on = false; }
        } wholeTake{m_wholeTransaction};
        const auto refused = [&](const QString& text) {
            RollbackTrans();
            answer.outcome = DocumentSave::Outcome::HookRefused;
            answer.message = text;
            return DocumentSave::EncodeAnswer(answer);
        };

        // The id, with the period's read in its round trip; the number; the
        // voucher lock; the free number and the index under it.
        //
        // The voucher's period: the first by its posting days that holds
        // the header's date and is not closed (refused when it is not
        // active or is locked). Without one the voucher takes the request's
        // fallback date and that date's period (refused when there is none
        // or it is closed, not active or locked); without a fallback date
        // the save is refused as the period check refuses it.
        const Variant date = headerValue(request.dateField);
        std::optional<platform::sql::Statement> ownPeriodRead;
        // A kept read is let go of its row when the save ends, however it ends.
        KeptStatements::Use keptPeriodRead;
        platform::sql::Statement* periodRead = nullptr;
        if (!date.IsEmpty()) {
            const Variant day(platform::DateTime::FromDate(date.ToDateTime().Date()));
            const QList<Variant> days{day, day};
            const QString text =
                QStringLiteral("SELECT TOP 1 PeriodID, Active, Locked, PostingFrom, PostingTo FROM T0102000 "
                               "WHERE PostingFrom <= ? AND PostingTo >= ? AND GLPost = 0 ORDER BY PostingFrom");
            if (sqlite) {
                // With the numbering definition and its counters in the
                // same statement, run after the id take (which holds the
                // database's write lock from there on).
                keptPeriodRead = PeriodAndNumberingRead(prepared->reads, c, day, request.numCa, date.ToDateTime(),
                                                        prepared->numberingValues);
                periodRead = keptPeriodRead.get();
            } else {
                periodRead = &ownPeriodRead.emplace(m_query->OpenStatement(text, days));
            }
        }
        QList<platform::sql::Statement*> alongside;
        // SQLite runs it when it is read, after the id take (which holds
        // the write lock from there on).
        if (periodRead && !sqlite)
            alongside.append(periodRead);
        // PostgreSQL: the number's take goes in the id take's pipeline,
        // after the statement that locks the id's row (NumberTakeAhead:
        // none where the take must go as GetDocNum takes it), when the date
        // lies in the posting days of the open period the session's last
        // voucher found: the take is then for the voucher's own date.
        const bool dateSeen = !date.IsEmpty() && prepared->openDays &&
                              prepared->openDays->first <= date.ToDateTime().DateOnly() &&
                              date.ToDateTime().DateOnly() <= prepared->openDays->second;
        std::optional<platform::sql::Statement> numberTake;
        if (dateSeen)
            numberTake = NumberTakeAhead(VoucherType, request.numCa, date.ToDateTime());
        QList<platform::sql::Statement*> afterLock;
        if (numberTake)
            afterLock.append(&*numberTake);
        // Whether the index read may go ahead: as GetFieldMaxValue reads
        // it, its text and the read check of its table; a protected column
        // is left to it, and so is a refused read (it refuses below, in the
        // save's order).
        const auto indexReadAhead = [&](const FieldMax& text) {
            for (const platform::sql::ProtectedColumn& pc : ServiceSupport::ProtectedColumns())
                if (pc.table.compare(text.table, Qt::CaseInsensitive) == 0 &&
                    pc.column.compare(text.column.name, Qt::CaseInsensitive) == 0)
                    return false;
            return AccountSetReadRefusal(text.table.toLower()).isEmpty();
        };
        // PostgreSQL, the take sent ahead and the voucher lock not yet
        // held: the lock, the free-number check of the number the take
        // gives, the read of the largest index and the headers the checks
        // read go in the same pipeline, after the take (the id's row, the
        // number's definition, then the voucher's lock row: the order every
        // save locks them in; each statement runs to its end before the
        // next begins, so the reads run under the lock). The check makes
        // the number in SQL with the template the session's last take found
        // and the period its last voucher of these days found
        // (FreeNumberCheckAhead); its answer, and an index read scoped by
        // that period, count only when the take finds that template and the
        // period read that period, else they run again under the lock once
        // those are known (below).
        struct LockAhead {
            std::optional<platform::sql::Statement> lock;
            // The free-number check, with the largest index in its row.
            std::optional<platform::sql::Statement> free;
            QString format;                                // the template it assumed
            Variant period;                                // the period it assumed
            FieldMax maxText;
            HeaderReads reads;
        };
        std::optional<LockAhead> ahead;
        if (numberTake && !request.sequenceField.isEmpty() && !prepared->openPeriod.IsEmpty() &&
            !LockRows::Held(c, LockRows::Voucher)) {
            const auto seen = m_numberFormatSeen.constFind((qint64(VoucherType) << 32) | quint32(request.numCa));
            const Variant assumed = prepared->openPeriod;
            const QString condition = request.sequenceByPeriod
                                          ? QStringLiteral("%1 = %2").arg(request.periodField).arg(assumed.ToInt())
                                          : request.sequenceCondition;
            // A text that cannot be made is left to fail below, in the
            // save's order.
            std::optional<FieldMax> maxText;
            try {
                maxText = fieldMaxText(condition);
            } catch (const platform::Error&) {
            }
            // The largest index is read in the check's row (one statement
            // after the lock: both read what the lock's last holder
            // committed).
            std::optional<platform::sql::Statement> free;
            if (seen != m_numberFormatSeen.cend() && maxText && indexReadAhead(*maxText))
                free = FreeNumberCheckAhead(
                    VoucherType, request.numCa, date.ToDateTime(), *seen, request.sequenceTable, request.periodField,
                    request.numberField, assumed,
                    m_query->RenderPositional(maxText->sql, QList<Variant>(), true).sql);
            if (free) {
                ahead.emplace();
                ahead->free = std::move(free);
                ahead->format = *seen;
                ahead->period = assumed;
                ahead->lock.emplace(c.Prepare(LockRows::Statement(LockRows::Voucher)));
                ahead->maxText = std::move(*maxText);
                afterLock << &*ahead->lock << &*ahead->free;
                for (const Part& part : parts)
                    headerReads(ahead->reads, *part.provider, part.delta, afterLock);
            }
        }
        const int entry =
            GetEntityID(QString::number(VoucherType), 1, alongside, numberTake ? &afterLock : nullptr);
        if (entry == -1)
            throw platform::DataError(m_lastError);
        // What the id take did not send (no statement of it locked the id's
        // row: a block this transaction reserved) goes now, the take first.
        if (afterLock.size() > 1)
            c.RunTogether(afterLock);
        answer.docEntry = entry;
        m_connection->NoteHold(DocumentHooks::NewEntryHold(VoucherType, entry));
        const auto column = [](platform::sql::Statement& st, int at) {
            const Variant v = st.Value(at);
            return v.IsEmpty() ? QString() : v.ToString().trimmed();
        };
        Variant period;
        platform::DateTime voucherDate = date.IsEmpty() ? platform::DateTime() : date.ToDateTime();
        // SQLite: the row of the period's read holds the numbering
        // definition and its counter for the header's date.
        const platform::sql::Statement* numberingRow = nullptr;
        if (periodRead && periodRead->Next()) {
            numberingRow = sqlite ? periodRead : nullptr;
            if (column(*periodRead, 1) != u"Y")
                return refused(QStringLiteral("单据日期所在会计期间没有激活，不可以添加记账凭证。"));
            if (column(*periodRead, 2) == u"Y")
                return refused(QStringLiteral("单据日期所在会计期间被冻结，不可以添加记账凭证。"));
            period = periodRead->Value(0);
            prepared->openDays.emplace(periodRead->Value(3).ToDateTime(), periodRead->Value(4).ToDateTime());
            prepared->openPeriod = period;
        } else {
            prepared->openDays.reset();
            prepared->openPeriod = Variant();
            // The take sent ahead was for the header's date, whose period
            // was closed or removed since the last voucher: the roll-back
            // undoes it and the save starts again, taking the number after
            // the period (the days are forgotten: no take goes ahead again).
            if (numberTake) {
                RollbackTrans();
                return PostVoucher(args);
            }
            if (request.fallbackDate == platform::DateTime()) {
                const QString refusal = VoucherPeriodRefusal(date, period);
                if (!refusal.isEmpty())
                    return refused(refusal);
            } else {
                const platform::DateTime fallback = request.fallbackDate.DateOnly();
                platform::sql::Statement read = VoucherPeriodRead(Variant(fallback));
                if (!read.Next())
                    return refused(QStringLiteral("当前日期所在期间不存在，不能保存凭证。"));
                const Variant closed = read.Value(3);
                if (!closed.IsEmpty() && closed.ToBool())
                    return refused(QStringLiteral("当前日期所在会计期间已经结账，不可以添加记账凭证。"));
                if (column(read, 1) != u"Y")
                    return refused(QStringLiteral("当前日期所在会计期间没有激活，不可以添加记账凭证。"));
                if (column(read, 2) == u"Y")
                    return refused(QStringLiteral("当前日期所在会计期间被冻结，不可以添加记账凭证。"));
                period = read.Value(0);
                voucherDate = fallback;
                setInHeader(request.dateField, Variant(fallback));
            }
        }
        setInHeader(request.periodField, period);

        QString takenFormat;
        answer.docNum = numberTake ? FinishNumberTake(*numberTake, VoucherType, request.numCa, voucherDate, nullptr,
                                                      &takenFormat)
                                   : GetDocNum(VoucherType, request.numCa, 1, voucherDate, nullptr, {}, numberingRow,
                                               NumberingColumn);
        if (answer.docNum.isEmpty())
            throw platform::DataError(m_lastError);
        keptPeriodRead = {};   // its row is read
        // The statements sent with the take under the voucher lock: each
        // answer counts only where what it assumed holds.
        std::optional<bool> freeFound;   // the free-number check's answer for this number
        std::optional<Variant> keptLargest;   // the largest index, read with the check
        std::optional<FieldMax> maxText;
        std::optional<platform::sql::Statement> maxRead;
        QHash<QString, StoredBillHeader> checkedHeaders;   // read ahead for the checks
        if (ahead) {
            LockRows::Taken(c, LockRows::Voucher, ahead->lock->Execute());
            const bool samePeriod = !period.IsEmpty() && period.ToInt() == ahead->period.ToInt();
            if (!ahead->free->Next())
                throw platform::SqlError(QStringLiteral("PostVoucher: the free-number check gave no row"));
            if (samePeriod && takenFormat == ahead->format)
                freeFound = ahead->free->Value(0).ToBool();
            // An index read scoped by another period is read again below.
            if (samePeriod || !request.sequenceByPeriod) {
                keptLargest = FieldMaxFrom(ahead->free->Value(1), ahead->maxText.column);
                maxText = std::move(ahead->maxText);
            }
            keepReads(ahead->reads, checkedHeaders);
        }
        // The id into every keyed delta's new and changed rows.
        for (Part& part : parts) {
            if (!part.request->keyed && !part.request->header)
                continue;
            const QString field = part.request->keyField.isEmpty() ? request.keyField : part.request->keyField;
            const int at = fieldAt(part.delta, field);
            if (at < 0)
                throw platform::FormatError(QStringLiteral("PostVoucher: %1 has no field %2").arg(part.request->provider, field));
            for (platform::PacketRow& row : part.delta.rows)
                if (row.state == platform::rsInserted || row.state == platform::rsModified)
                    row.Set(at, Variant(entry));
        }
        // Under the voucher lock: the free-number check of the number, and
        // the largest index (on PostgreSQL in one round trip with the lock,
        // in that order, each to its end before the next begins).
        platform::sql::Statement& held =
            statement(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND NumCa = ? AND %3 = ? LIMIT 1")
                          .arg(request.sequenceTable, request.periodField, request.numberField));
        held.Reset();
        held.BindAll({period, Variant(request.numCa), Variant(answer.docNum)});
        const QString condition = request.sequenceByPeriod
                                      ? QStringLiteral("%1 = %2").arg(request.periodField).arg(period.ToInt())
                                      : request.sequenceCondition;
        bool heldSent = false;   // the check bound as below went with the lock
        if (!sqlite && !request.sequenceField.isEmpty() && !LockRows::Held(c, LockRows::Voucher)) {
            // As GetFieldMaxValue reads it: its text, the read check of its
            // table; a protected column is left to it.
            maxText = fieldMaxText(condition);
            bool open = true;
            for (const platform::sql::ProtectedColumn& pc : ServiceSupport::ProtectedColumns())
                if (pc.table.compare(maxText->table, Qt::CaseInsensitive) == 0 &&
                    pc.column.compare(maxText->column.name, Qt::CaseInsensitive) == 0)
                    open = false;
            if (const QString refusal = AccountSetReadRefusal(maxText->table.toLower()); !refusal.isEmpty())
                throw platform::AccessError(refusal);
            if (open) {
                heldSent = true;
                maxRead.emplace(m_query->OpenStatement(maxText->sql, {}));
                platform::sql::Statement lock = c.Prepare(LockRows::Statement(LockRows::Voucher));
                QList<platform::sql::Statement*> together{&lock, &held, &*maxRead};
                // The headers the checks below read, after the lock.
                HeaderReads reads;
                for (const Part& part : parts)
                    headerReads(reads, *part.provider, part.delta, together);
                c.RunTogether(together);
                LockRows::Taken(c, LockRows::Voucher, lock.Execute());
                keepReads(reads, checkedHeaders);
            }
        }
        // SQLite: the lock row's check, the free-number check of this number
        // and the largest index in one read (LockFreeIndexRead).
        if (sqlite && !LockRows::Held(c, LockRows::Voucher) &&
            (request.sequenceByPeriod || request.sequenceCondition.trimmed().isEmpty())) {
            // A text that cannot be made, a protected column or a refused
            // read is left to the steps below, in the save's order.
            std::optional<FieldMax> text;
            try {
                text = fieldMaxText(condition);
            } catch (const platform::Error&) {
            }
            if (text && indexReadAhead(*text)) {
                const KeptStatements::Use read = LockFreeIndexRead(
                    prepared->reads, c, *m_query, request.sequenceTable, request.periodField, request.numberField,
                    text->sql, {period, Variant(request.numCa), Variant(answer.docNum)});
                if (!read->Next())
                    throw platform::SqlError(QStringLiteral("PostVoucher: the lock read gave no row"));
                LockRows::Taken(c, LockRows::Voucher, read->Value(0).ToInt64());
                freeFound = !read->Value(1).IsEmpty();
                keptLargest = FieldMaxFrom(read->Value(2), text->column);
            }
        }
        LockRows::Take(c, LockRows::Voucher);   // held already when it went with the reads
        {
            bool first = true;
            const auto taken = [&] {
                if (first && freeFound.has_value()) {
                    first = false;
                    return *freeFound;
                }
                if (!first || !heldSent) {
                    held.Reset();
                    held.BindAll({period, Variant(request.numCa), Variant(answer.docNum)});
                }
                first = false;
                const bool found = held.Next();
                held.Reset();
                return found;
            };
            for (int take = 0; take < 1000 && taken(); ++take) {
                answer.docNum = GetDocNum(VoucherType, request.numCa, 1, voucherDate);
                if (answer.docNum.isEmpty())
                    throw platform::DataError(m_lastError);
            }
        }
        setInHeader(request.numberField, Variant(answer.docNum));
        {
            const Variant word = headerValue(QStringLiteral("NumDesc"));
            const QString text = VoucherNumberText::Of(word.IsEmpty() ? QString() : word.ToString(), answer.docNum);
            if (fieldAt(h, QStringLiteral("DocSNum")) >= 0)
                setInHeader(QStringLiteral("DocSNum"), text.isEmpty() ? Variant::Null() : Variant(text));
        }
        if (!request.sequenceField.isEmpty()) {
            // SQLite: the index read as GetFieldMaxValue makes it (its text,
            // its condition's check, the read check of its table; a protected
            // column and a refused read are left to it), run by a statement
            // kept for the text. Kept only for a condition the server makes
            // (none, or the period's), so the statements kept stay a few;
            // the text reads that one table alone, which is what the client
            // statement's read check would find.
            if (sqlite && !maxRead && !keptLargest &&
                (request.sequenceByPeriod || request.sequenceCondition.trimmed().isEmpty())) {
                const FieldMax text = fieldMaxText(condition);
                if (indexReadAhead(text)) {
                    const KeptStatements::Use read = renderedRead(text.sql, {});
                    keptLargest = FieldMaxOf(*read, text.column);
                }
            }
            const Variant largest = maxRead       ? FieldMaxOf(*maxRead, maxText->column)
                                    : keptLargest ? *keptLargest
                                                  : GetFieldMaxValue(request.sequenceTable, request.sequenceField, condition);
            setInHeader(request.sequenceField, Variant((largest.IsEmpty() ? 0 : largest.ToInt()) + 1));
        }

        // The rights of every delta as it is to be written (the ids, the
        // number and the period in it), by its provider, before any write:
        // the document header's check reads it as stored.
        QHash<QString, StoredBillHeader> storedHeaders;   // every header those checks read
        if (sqlite) {
            // The same reads by the statements kept for them, each run as
            // it is read, here where the checks would read.
            HeaderReads reads;
            QList<platform::sql::Statement*> unsent;
            for (const Part& part : parts)
                headerReads(reads, *part.provider, part.delta, unsent);
            keepReads(reads, checkedHeaders);
        }
        {
            // A header several deltas name (the document's, by its own row
            // and its lines) is read once: nothing is written before the
            // last check.
            const HeadersReadOnce once(m_billHeadersRead, std::move(checkedHeaders));
            for (Part& part : parts)
                CheckDeltaRights(*part.provider, part.delta);
            storedHeaders = std::move(*m_billHeadersRead);
        }

        // The writes, delta by delta in the request's order. On PostgreSQL
        // the direct writes wait and go to the database together (one
        // pipeline, in their order) before a provider's own apply, the
        // links and the commit; each is then checked as it would be alone.
        // A statement of one shape is kept once per use in a pipeline.
        struct Pending {
            platform::sql::Statement* statement;
            qint64 rows;   // the rows it must write; any with -1
        };
        std::vector<Pending> pending;
        QHash<QByteArray, int> uses;
        const auto fail = [this](const QString& text) {
            m_lastError = text;   // as the providers' error event keeps it
            throw platform::DataError(text);
        };
        const auto check = [&](qint64 affected, qint64 rows) {
            if (affected == rows || rows < 0)
                return;
            fail(rows == 1 && affected > 1 ? QStringLiteral("Update affected more than 1 record.") : NotFoundText);
        };
        const auto flush = [&] {
            if (pending.empty())
                return;
            QList<platform::sql::Statement*> together;
            for (const Pending& w : pending)
                together.append(w.statement);
            if (together.size() > 1)
                c.RunTogether(together);
            const std::vector<Pending> sent = std::exchange(pending, {});
            uses.clear();
            for (const Pending& w : sent)
                check(w.statement->Execute(), w.rows);
        };
        // The statement kept under key (its text made the first time), its
        // parameters bound by bind (a Statement::Binder, in the statement's
        // order), then run (SQLite) or sent with the writes (PostgreSQL).
        const auto writeBound = [&](QByteArray key, const auto& text, const auto& bind, qint64 rows) {
            if (!sqlite) {
                const int use = uses[key]++;
                key.append(reinterpret_cast<const char*>(&use), sizeof use);
            }
            auto it = prepared->statements.find(key);
            if (it == prepared->statements.end())
                it = prepared->statements.insert(key, std::make_shared<platform::sql::Statement>(c.Prepare(text())));
            platform::sql::Statement& st = **it;
            st.Reset();
            platform::sql::Statement::Binder binder(st);
            bind(binder);
            binder.Done();
            if (sqlite)
                check(st.Execute(), rows);
            else
                pending.push_back({&st, rows});
        };
        const auto write = [&](const QByteArray& key, const auto& text, const QList<Variant>& params, qint64 rows) {
            writeBound(key, text, [&](platform::sql::Statement::Binder& b) { b.Bind(params.constData(), params.size()); },
                       rows);
        };
        // The voucher links, checked as their batch, written by kept
        // statements (any count: a document may have none of them), with
        // the writes on PostgreSQL: before the first delta applied by its
        // provider, else after the last delta.
        bool linksWritten = false;
        // (SQLite: after the last delta, whatever the deltas write.)
        bool linksEarly = !sqlite;
        for (std::size_t at = 0; linksEarly && at < parts.size(); ++at)
            for (const QString& table : request.linkTables) {
                const Part& part = parts[at];
                TQXUpdateTables& tables = part.provider->UpdateTables();
                for (int i = -1; i < tables.Count(); ++i)
                    if (table.compare(i < 0 ? part.provider->TableName() : tables.Items(i).TableName(),
                                      Qt::CaseInsensitive) == 0)
                        linksEarly = false;
            }
        const auto writeLinks = [&] {
            if (std::exchange(linksWritten, true) || request.linkTables.isEmpty())
                return;
            CheckVoucherLinks(request);
            const QList<Variant> link{Variant(entry), Variant(request.linkObjType), Variant(request.linkDocEntry)};
            for (const QString& table : request.linkTables)
                write(
                    TextKey + table.toUtf8(),
                    [&] { return QStringLiteral("UPDATE %1 SET JrnlID = ? WHERE ObjType = ? AND DocEntry = ?").arg(table); },
                    link, -1);
        };
        for (Part& part : parts) {
            TQXDataSetProvider& provider = *part.provider;
            DataPacket& delta = part.delta;
            const QString claimed = delta.attributes.Value(QStringLiteral("TABLE_NAME")).ToString();
            if (!claimed.isEmpty() && claimed.compare(provider.TableName(), Qt::CaseInsensitive) != 0)
                throw platform::DataError(QStringLiteral("The delta names table '%1', which is not the table of provider %2")
                                              .arg(claimed, provider.Name));
            const TablePlan* plan = WrittenDirectly(provider) ? &PlanOf(*prepared, provider, delta, c) : nullptr;
            bool direct = plan && !plan->write.empty();
            std::size_t changed = 0;
            for (const platform::PacketRow& row : delta.rows) {
                direct = direct && (row.state == platform::rsInserted || row.state == platform::rsOriginal ||
                                    row.state == platform::rsModified);
                changed += row.state == platform::rsModified ? 1 : 0;
            }
            // PostgreSQL: many changed rows (a large document's lines) of a
            // table with a unique key of integer columns go here as joined
            // UPDATEs (below); of another table they go through the
            // provider's own apply, whose resolver joins them: a statement a
            // row binds every compared column of every row apart.
            if (!sqlite && changed >= JoinedUpdateRows)
                direct = direct && !plan->integerKeys.empty();
            if (!direct) {
                // PostgreSQL: the links go with the writes before the first
                // apply (when no delta writes a link table), so nothing is
                // left to send after the applies but the commit.
                if (linksEarly)
                    writeLinks();
                flush();
                // The apply checks its delta again (AS_ApplyUpdates) against
                // the headers as stored before the save, which the checks
                // above ruled by: every delta is checked before anything is
                // written, whichever way it goes (a header delta of this
                // save closing the document does not refuse its own lines'
                // writes, as on SQLite). The check is the one that passed
                // above, on the same delta and the same rows: it refuses
                // nothing the first did not.
                const HeadersReadOnce once(m_billHeadersRead, storedHeaders);
                int errorCount = 0;
                Variant ownerData;
                const DataPacket errors = ProviderCalls().AS_ApplyUpdates(provider.Name, delta, -1, errorCount, ownerData);
                if (errorCount != 0)
                    throw platform::DataError(
                        platform::ApplyFailureText(errors, errorCount, [this] { return m_lastError; }));
                continue;
            }
            // The part's notes, taken before its writes: a written row's
            // values are let go as soon as they are converted for its
            // statement (below: while still in cache, where freeing every
            // packet at the end meets them cold), and the notes read the
            // rights column. Taken first
            // they are what they would be after: a failing write throws, and
            // the roll-back that follows clears every note of the
            // transaction (RollbackTrans), so a note outlives the save only
            // when all its writes went through, as before (on PostgreSQL the
            // writes were still pending when the notes were taken anyway).
            NoteRightsWrite(provider);
            NotePassedDelta(provider, delta, 0);
            const auto letGo = [](platform::PacketRow& row) { row.Clear(); };
            // Each statement is kept under its shape: the plan, the kind,
            // the row count and one mark per plan field (SET / VALUES: '1'
            // given; WHERE: 'v' by value, 'p' by value outside the index
            // choice, 'n' IS NULL); its text is made the first time only.
            const auto keyOf = [&](char kind, std::size_t rows) {
                QByteArray key;
                key.reserve(qsizetype(sizeof plan->id + sizeof rows + 2 + plan->write.size() + plan->where.size()));
                key.append(reinterpret_cast<const char*>(&plan->id), sizeof plan->id);
                key.append(reinterpret_cast<const char*>(&rows), sizeof rows);
                key.append(kind);
                return key;
            };
            // A row's values where they lie, in the statement's order (kept
            // for the delta, with their room).
            GatheredValues gathered;
            // New rows: the shapes of a run and the fields it gives (kept
            // for the delta, with their room).
            std::vector<std::uint64_t> shapes, allShape, nextShape;
            // A changed row's key is written in place, one mark a field,
            // into a buffer kept for the delta; SQLite: a row of the shape
            // the row before had runs the statement that row ran (changed
            // rows of one shape follow each other: a document's lines).
            QByteArray key = keyOf('U', 1);
            const qsizetype setAt = key.size();
            const qsizetype whereAt = setAt + qsizetype(plan->write.size());
            key.resize(whereAt + qsizetype(plan->where.size()));
            QByteArray lastKey;
            platform::sql::Statement* lastUpdate = nullptr;
            // A changed row's one-row UPDATE, by its key's marks.
            const auto oneRowText = [&](const QByteArray& marks) {
                QString sql = QStringLiteral("update ") + plan->table + QStringLiteral(" set ");
                bool more = false;
                for (std::size_t i = 0; i < plan->write.size(); ++i) {
                    if (marks[setAt + qsizetype(i)] != '1')
                        continue;
                    sql += (more ? QStringLiteral(", ") : QString()) + plan->write[i].column + QStringLiteral(" = ?");
                    more = true;
                }
                sql += QStringLiteral(" where ");
                more = false;
                for (std::size_t i = 0; i < plan->where.size(); ++i) {
                    const char mark = marks[whereAt + qsizetype(i)];
                    if (mark == '0')
                        continue;
                    sql += (more ? QStringLiteral(" and ") : QString()) +
                           (mark == 'p' ? QStringLiteral("+") : QString()) + plan->where[i].column +
                           (mark == 'n' ? QStringLiteral(" is null") : QStringLiteral(" = ?"));
                    more = true;
                }
                return sql;
            };
            // PostgreSQL: changed rows of one shape, one after another (a
            // document's lines), gathered into a run written by one joined
            // UPDATE (PostingJoined: every row compared and set as its own
            // UPDATE would, the count checked as the run's rows, else the
            // save fails whole as a row's own UPDATE fails it: no row of
            // the run can update more than its one row). A run of one row
            // goes by its own UPDATE.
            PostingJoined::Run joined;
            const auto writeRun = [&] {
                const std::size_t n = joined.Rows();
                if (n == 1) {
                    const QByteArray& marks = joined.Key();
                    write(marks, [&] { return oneRowText(marks); }, joined.OnlyRow(), 1);
                } else if (n > 1) {
                    QByteArray joinedKey = joined.Key();
                    joinedKey[qsizetype(sizeof plan->id + sizeof n)] = 'J';
                    joinedKey += joined.Types();
                    write(joinedKey, [&] {
                        const QByteArray& marks = joined.Key();
                        QStringList set, declared;
                        std::vector<std::pair<QString, bool>> where;
                        for (std::size_t i = 0; i < plan->write.size(); ++i)
                            if (marks[setAt + qsizetype(i)] == '1') {
                                set << plan->write[i].column;
                                declared << plan->write[i].info.declaredType;
                            }
                        for (std::size_t i = 0; i < plan->where.size(); ++i) {
                            const char mark = marks[whereAt + qsizetype(i)];
                            if (mark == '0')
                                continue;
                            where.emplace_back(plan->where[i].column, mark != 'n');
                            if (mark != 'n')
                                declared << plan->where[i].info.declaredType;
                        }
                        return PostingJoined::UpdateText(plan->table, set, where, joined.Types(), declared);
                    }, joined.Arrays(), qint64(n));
                }
                joined.Clear();
            };
            // A changed row (its key's marks and parameters made) into the
            // run, after the run written when it does not join it; a row of
            // a shape that cannot join goes alone. A shape joins when every
            // column it sets or compares has a declared type a cast can
            // name, it compares every column of a unique key of integer
            // columns by value (plan->integerKeys) and sets no column of
            // any unique key (each row's WHERE then meets its own stored
            // row whatever the rows before it wrote, as when written one by
            // one): the parameters holding that key are kept.
            const auto addChanged = [&](PostingJoined::Run::Row row) {
                if (!joined.Joins(key, row)) {
                    writeRun();
                    bool joins = !plan->integerKeys.empty();
                    int at = 0;
                    QByteArray texts;   // '1' a parameter of a text column
                    const auto textual = [](const PlanField& f) {
                        switch (f.info.type) {
                        case FieldType::String:
                        case FieldType::FixedChar:
                        case FieldType::WideString:
                        case FieldType::Memo:
                        case FieldType::WideMemo:
                        case FieldType::Guid: return '1';
                        default: return '0';
                        }
                    };
                    for (std::size_t i = 0; joins && i < plan->write.size(); ++i)
                        if (key[setAt + qsizetype(i)] == '1') {
                            joins = plan->write[i].castable && !plan->write[i].unique;
                            texts += textual(plan->write[i]);
                            ++at;
                        }
                    std::vector<int> paramOf(plan->where.size(), -1);   // a where field's parameter
                    for (std::size_t i = 0; joins && i < plan->where.size(); ++i)
                        if (key[whereAt + qsizetype(i)] == 'v') {
                            joins = plan->where[i].castable;
                            texts += textual(plan->where[i]);
                            paramOf[i] = at++;
                        }
                    std::vector<int> keys;
                    for (std::size_t k = 0; joins && keys.empty() && k < plan->integerKeys.size(); ++k) {
                        for (const std::size_t i : plan->integerKeys[k])
                            keys.push_back(paramOf[i]);
                        if (std::find(keys.cbegin(), keys.cend(), -1) != keys.cend())
                            keys.clear();
                    }
                    joins = joins && !keys.empty();
                    for (const int k : keys)
                        joins = joins && (PostingJoined::BoundType(*row[std::size_t(k)]) == 'i' ||
                                          PostingJoined::BoundType(*row[std::size_t(k)]) == 'l');
                    if (joins) {
                        joined.Start(key, std::move(keys), std::move(texts));
                        joined.Reserve(changed);
                    }
                    if (!joins || !joined.Joins(key, row)) {
                        joined.Clear();
                        writeBound(key, [&] { return oneRowText(key); }, [&](platform::sql::Statement::Binder& b) {
                            for (const Variant* v : row)
                                b.Bind(*v);
                        }, 1);
                        return;
                    }
                }
                joined.Add(row);
            };
            std::size_t r = 0;
            while (r < delta.rows.size()) {
                platform::PacketRow& first = delta.rows[r];
                if (first.state != platform::rsInserted) {
                    // A changed row: its original values, then its changes.
                    if (first.state != platform::rsOriginal || r + 1 >= delta.rows.size() ||
                        delta.rows[r + 1].state != platform::rsModified)
                        throw platform::FormatError(QStringLiteral("PostVoucher: a changed row without its original"));
                    const platform::PacketRow& old = first;
                    const platform::PacketRow& now = delta.rows[r + 1];
                    r += 2;
                    // The key's marks first; the values are converted as
                    // they are bound (SQLite: straight from the rows into
                    // the statement; PostgreSQL: into the row's parameters,
                    // which a joined run gathers), the SET's in the plan's
                    // order, then the WHERE's: the first that does not
                    // convert refuses the save, as it did.
                    char* const marks = key.data();
                    int given = 0;
                    std::fill_n(marks + setAt, plan->write.size(), '0');
                    GivenFields(*plan, now, [&](std::size_t place, int) {
                        marks[setAt + qsizetype(place)] = '1';
                        ++given;
                    });
                    if (given == 0) {
                        letGo(delta.rows[r - 2]);
                        letGo(delta.rows[r - 1]);
                        continue;   // nothing of the table changes
                    }
                    // The WHERE: every compared field's old value, a null
                    // one as IS NULL. SQLite: with the whole primary key
                    // compared by value, the other text comparisons are
                    // kept out of the index choice ("+column"): the key
                    // finds the row, the same rows match.
                    bool byKey = sqlite && plan->holdsKey;
                    for (const std::size_t i : plan->keyWhere)
                        if (!Compared(plan->where[i], now) || old.IsEmpty(plan->where[i].index))
                            byKey = false;
                    // The row's values in the statement's order: the SET's
                    // new ones (a SET value that does not convert refuses
                    // first), then the WHERE's old ones it compares by value.
                    gathered.Start(plan->write.size() + plan->where.size());
                    GivenValues(*plan, now, [&](std::size_t place, const Variant& v) {
                        gathered.Add(plan->write[place], v);
                    });
                    const bool none = !WhereMarks(*plan, old, now, byKey, marks + whereAt,
                                                  [&](const PlanField& f, const Variant& v) { gathered.Add(f, v); });
                    if (none)
                        fail(QStringLiteral("Unable to find record.  No key specified"));
                    if (!sqlite) {
                        // The run copies the values: the rows go after.
                        addChanged(PostingJoined::Run::Row(gathered.at.constData(), std::size_t(gathered.at.size())));
                        letGo(delta.rows[r - 2]);
                        letGo(delta.rows[r - 1]);
                        continue;
                    }
                    // The statement of the row before when the row has its
                    // shape, else the one kept under this key.
                    if (!lastUpdate || lastKey != key) {
                        auto it = prepared->statements.find(key);
                        if (it == prepared->statements.end())
                            it = prepared->statements.insert(
                                key, std::make_shared<platform::sql::Statement>(c.Prepare(oneRowText(key))));
                        lastUpdate = it->get();
                        lastKey = key;
                    }
                    lastUpdate->Reset();
                    platform::sql::Statement::Binder binder(*lastUpdate);
                    gathered.BindTo(binder);
                    binder.Done();
                    letGo(delta.rows[r - 2]);
                    letGo(delta.rows[r - 1]);
                    check(lastUpdate->Execute(), 1);
                    continue;
                }
                writeRun();   // PostgreSQL: the changed rows before, in their order
                // New rows in multi-row INSERTs. SQLite: runs of one shape
                // (the fields given a value). PostgreSQL: runs of the plan's
                // new rows whatever each gives (a voucher's debit and credit
                // lines give each other's amounts none): the statement names
                // every column a row of the run gives and a row says DEFAULT
                // where it gives none, so the column defaults still apply.
                // A row's values are converted as it joins the run, in the
                // rows' order (as they were after the run was found).
                // A row's shape: the fields it gives, as the marks of its
                // assigned fields masked by the plan's updatable ones, 64 a
                // word by the delta's field index (the order of write).
                const std::size_t words = plan->updatable.size();
                const auto shapeOf = [&](const platform::PacketRow& row, std::uint64_t* shape) {
                    int given = 0;
                    for (std::size_t w = 0; w < words; ++w) {
                        shape[w] = row.AssignedBits(int(w)) & plan->updatable[w];
                        given += platform::BitCount(shape[w]);
                    }
                    return given;
                };
                // A shape's marks by place in write ('1' given), for a text.
                const auto marksOf = [&](const std::uint64_t* shape) {
                    QByteArray m(qsizetype(plan->write.size()), '0');
                    for (std::size_t w = 0; w < words; ++w)
                        for (std::uint64_t bits = shape[w]; bits; bits &= bits - 1)
                            m[plan->writeAt[w * 64 + std::size_t(std::countr_zero(bits))]] = '1';
                    return m;
                };
                // A row's given values (those its shape marks), converted
                // and bound from the row in one call, then the row goes.
                const auto bindRow = [&](platform::sql::Statement::Binder& b, platform::PacketRow& row) {
                    gathered.Start(plan->write.size());
                    GivenValues(*plan, row, [&](std::size_t place, const Variant& v) {
                        gathered.Add(plan->write[place], v);
                    });
                    gathered.BindTo(b);
                    letGo(row);
                };
                // The run's shapes, one after another (SQLite: the first's
                // only, every row of the run has it; PostgreSQL: each row's),
                // and the fields any row of the run gives.
                shapes.resize(words);
                const int given = shapeOf(first, shapes.data());
                if (given == 0) {
                    ++r;   // nothing to write, as the resolver writes nothing for it
                    continue;
                }
                allShape.assign(shapes.cbegin(), shapes.cend());
                nextShape.resize(words);
                int values = given;
                std::size_t end = r + 1;
                while (end < delta.rows.size() && end - r < std::size_t(ChunkRows) &&
                       delta.rows[end].state == platform::rsInserted) {
                    const int n = shapeOf(delta.rows[end], nextShape.data());
                    if (n == 0 || (sqlite && !std::equal(nextShape.cbegin(), nextShape.cend(), shapes.cbegin())) ||
                        values + n > ChunkValues)
                        break;
                    for (std::size_t w = 0; w < words; ++w)
                        allShape[w] |= nextShape[w];
                    values += n;
                    if (!sqlite)
                        shapes.insert(shapes.end(), nextShape.cbegin(), nextShape.cend());
                    ++end;
                }
                const std::size_t rows = end - r;
                QByteArray statementKey = keyOf('I', rows);
                statementKey.append(reinterpret_cast<const char*>(allShape.data()), qsizetype(words * sizeof(std::uint64_t)));
                if (!sqlite)
                    statementKey.append(reinterpret_cast<const char*>(shapes.data()),
                                        qsizetype(shapes.size() * sizeof(std::uint64_t)));
                writeBound(statementKey, [&] {
                    const QByteArray all = marksOf(allShape.data());
                    QString names;
                    for (std::size_t i = 0; i < plan->write.size(); ++i)
                        if (all[qsizetype(i)] == '1')
                            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + plan->write[i].column;
                    QString text;
                    for (std::size_t k = 0; k < rows; ++k) {
                        const QByteArray shape = marksOf(shapes.data() + (sqlite ? 0 : k * words));
                        text += text.isEmpty() ? QStringLiteral("(") : QStringLiteral(", (");
                        for (qsizetype i = 0; i < all.size(); ++i)
                            if (all[i] == '1')
                                text += shape[i] == '1' ? QStringLiteral("?, ") : QStringLiteral("DEFAULT, ");
                        text.chop(2);
                        text += u')';
                    }
                    // SQLite: a run of several rows answers a constraint
                    // failure by rolling the transaction back (OR ROLLBACK).
                    // With the default answer, a statement that can fail
                    // after writing some of its rows keeps a statement
                    // journal (the first change of every page it touches
                    // copied aside: a voucher's lines reach the table and
                    // its seven indexes) to undo that statement alone. Here
                    // any failure undoes the whole transaction all the same
                    // (the catch below rolls back whatever SQLite left
                    // open), so a refused posting leaves nothing either way.
                    const QLatin1StringView verb = sqlite && rows > 1 ? QLatin1StringView("insert or rollback into")
                                                                      : QLatin1StringView("insert into");
                    return QStringLiteral("%4 %1 (%2) values %3").arg(plan->table, names, text, verb);
                }, [&](platform::sql::Statement::Binder& b) {
                    // In the rows' order, each row's in the plan's: the first
                    // value that does not convert refuses the save.
                    for (std::size_t k = r; k < end; ++k)
                        bindRow(b, delta.rows[k]);
                }, qint64(rows));
                r = end;
            }
            writeRun();
        }
        writeLinks();
        // PostgreSQL: the writes still waiting (and a write the last apply
        // held back) go with the COMMIT, each write's count checked on the
        // server; one that fails or changes another count leaves nothing
        // committed, and its check refuses the save as flush (or the
        // commit, for the held write) would.
        QList<platform::sql::Statement*> last;
        QList<qint64> counts;
        for (const Pending& w : pending) {
            last.append(w.statement);
            counts.append(w.rows);
        }
        // The caller's level ends with this call and is the transaction's
        // only one besides the save's own: the save's commit is the
        // caller's (answered as committed, the caller sends no CommitTrans).
        // Inside a transaction of a caller further out the save nests.
        const bool endsTransaction = request.endsTransaction && m_transDepth == 2;
        if (endsTransaction)
            --m_transDepth;
        using Outcome = platform::sql::Connection::CommitOutcome;
        const Outcome outcome = sqlite ? Outcome::NotSent : CommitTogether(last, counts);
        answer.committed = endsTransaction;
        if (outcome == Outcome::NotSent) {
            flush();
            CommitTrans();
        } else {
            for (const Pending& w : std::exchange(pending, {}))
                check(w.statement->Execute(), w.rows);
            if (outcome == Outcome::NotCommitted)
                throw platform::SqlError(QStringLiteral("the transaction was rolled back because a statement in it failed"));
        }
    } catch (...) {
        try {
            RollbackTrans();
        } catch (const std::exception&) {
            // The failure that stopped the save is the one to report.
        }
        throw;
    }
    return DocumentSave::EncodeAnswer(answer);
}
