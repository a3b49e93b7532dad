// Update tables, the delta tree and the resolvers of the provider unit.

#include "controls/QXResolver.h"
#include "controls/QXProvider.h"

#include "platform/core/Currency.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/EmptyDetails.h"
#include "platform/sql/ConnectionImpl.h"   // DateTimeFromStorage
#include "platform/sql/HoldBack.h"

#include <QRegularExpression>
#include <QtEndian>
#include <cstring>
#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <charconv>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>
#include <optional>
#include <span>

using platform::DataError;
using platform::DataPacket;
using platform::FieldDesc;
using platform::FieldType;
using platform::Variant;

namespace {

QString TrimControls(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

QStringList CleanList(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        const QString name = TrimControls(line);
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

// The parts of a dotted name; quoted parts ("a.b", [a.b], `a.b`) stay whole.
QStringList DottedParts(const QString& name)
{
    QStringList parts;
    QString part;
    QChar close;
    for (const QChar c : name) {
        if (!close.isNull()) {
            part.append(c);
            if (c == close)
                close = QChar();
        } else if (c == u'.') {
            parts.append(part);
            part.clear();
        } else {
            if (c == u'"' || c == u'`' || c == u'\'')
                close = c;
            else if (c == u'[')
                close = u']';
            part.append(c);
        }
    }
    parts.append(part);
    return parts;
}

int DataSize(const TQXDeltaField& f)
{
    return RecordDataSize(f.type, f.size);
}

// A table name as the schema knows it: without a "dbo." owner and without
// the quotes ([T], "T") around it, as SQL texts may write it.
QString BareTableName(const QString& name)
{
    QStringList parts = DottedParts(TrimControls(name));
    if (parts.size() == 2) {
        QString owner = parts[0];
        if (owner.size() >= 2 && (owner.startsWith(u'[') || owner.startsWith(u'"')))
            owner = owner.mid(1, owner.size() - 2);
        if (owner.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            parts.removeFirst();
    }
    if (parts.size() != 1)
        return name;
    QString bare = parts[0];
    if (bare.size() >= 2 && ((bare.startsWith(u'[') && bare.endsWith(u']')) ||
                             (bare.startsWith(u'"') && bare.endsWith(u'"'))))
        bare = bare.mid(1, bare.size() - 2);
    return bare;
}

// ---------------------------------------------------------------- typed values

QString Shown(const Variant& v)
{
    QString text;
    try {
        text = v.ToString();
    } catch (const std::exception&) {
        text = v.TypeName();
    }
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

[[noreturn]] void NotOfKind(const QString& field, const Variant& v, const char* kind)
{
    throw DataError(QStringLiteral("字段 %1 的值“%2”不是有效的%3，不能保存")
                        .arg(field, Shown(v), QString::fromUtf8(kind)));
}

[[noreturn]] void OutOfRange(const QString& field, const Variant& v)
{
    throw DataError(QStringLiteral("字段 %1 的值“%2”超出了允许的范围，不能保存").arg(field, Shown(v)));
}

// Plain decimal text: an optional sign, digits with at most one point, an
// optional exponent. No blanks inside, no hexadecimal, no "inf" or "nan".
bool DecimalText(QStringView t, double& out)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(t).hasMatch())
        return false;
    return platform::TextToDouble(t, &out) && std::isfinite(out);
}

// A number held by a value, for numeric columns; nullopt when it is none.
std::optional<double> NumberOf(const Variant& v)
{
    switch (v.Type()) {
    case platform::VariantType::Integer:
    case platform::VariantType::Int64:
    case platform::VariantType::Double:
    case platform::VariantType::Currency: {
        const double d = v.ToDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    case platform::VariantType::Boolean: return v.ToBool() ? 1.0 : 0.0;
    case platform::VariantType::String: {
        double d;
        if (DecimalText(QStringView(v.StringRef()).trimmed(), d))
            return d;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

Variant IntegerValue(const QString& field, const Variant& v, std::int64_t low, std::int64_t high)
{
    std::int64_t n = 0;
    switch (v.Type()) {
    case platform::VariantType::Integer:
    case platform::VariantType::Int64: n = v.ToInt64(); break;
    case platform::VariantType::Boolean: n = v.ToBool() ? 1 : 0; break;
    case platform::VariantType::String: {
        bool ok = false;
        const QStringView t = QStringView(v.StringRef()).trimmed();
        n = t.toLongLong(&ok);
        if (ok)
            break;
        double d;
        if (!DecimalText(t, d))
            NotOfKind(field, v, "整数");
        if (d != std::trunc(d))
            NotOfKind(field, v, "整数");
        if (d < -9.2e18 || d > 9.2e18)
            OutOfRange(field, v);
        n = std::int64_t(d);
        break;
    }
    case platform::VariantType::Double:
    case platform::VariantType::Currency: {
        const double d = v.ToDouble();
        if (!std::isfinite(d) || d != std::trunc(d))
            NotOfKind(field, v, "整数");
        if (d < -9.2e18 || d > 9.2e18)
            OutOfRange(field, v);
        n = std::int64_t(d);
        break;
    }
    default: NotOfKind(field, v, "整数");
    }
    if (n < low || n > high)
        OutOfRange(field, v);
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return Variant(int(n));
    return Variant(static_cast<long long>(n));
}

// Decimal text of at most four decimals, read exactly.
std::optional<platform::Currency> ExactDecimal(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    if (text.contains(u'e') || text.contains(u'E') || (point >= 0 && text.size() - point - 1 > 4))
        return std::nullopt;
    try {
        return platform::Currency::FromString(text);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

// 10^n for n below 300 (as std::pow gives it), worked out once: every
// decimal value written or compared is checked against its column's bound.
double PowerOfTen(int n)
{
    static const std::array<double, 300> powers = [] {
        std::array<double, 300> p{};
        for (int i = 0; i < int(p.size()); ++i)
            p[size_t(i)] = std::pow(10.0, i);
        return p;
    }();
    return n >= 0 && n < int(powers.size()) ? powers[size_t(n)] : std::pow(10.0, n);
}

} // namespace

// The value as a column of the given type and size stores it. Decimal text
// for a decimal column becomes an exact Currency when it has at most four
// decimals, else a double, as the client's own decimal fields travel.
Variant TypedColumnValue(const QString& field, const Variant& v, const platform::sql::ColumnInfo& column)
{
    if (v.IsEmpty())
        return v;
    using platform::VariantType;
    switch (column.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
    case FieldType::Guid:
    case FieldType::Memo:
    case FieldType::WideMemo: {
        if (v.Type() == VariantType::Bytes || v.Type() == VariantType::Array)
            NotOfKind(field, v, "文本");
        QString converted;
        if (v.Type() != VariantType::String)
            converted = v.ToString();
        const QString& text = v.Type() == VariantType::String ? v.StringRef() : converted;
        qsizetype length = text.size();
        if (column.type == FieldType::FixedChar)   // blank padded: trailing blanks take no room
            while (length > 0 && text[length - 1] == u' ')
                --length;
        if (column.size > 0 && length > column.size)
            throw DataError(QStringLiteral("字段 %1 的值长 %2 个字符，超过了允许的 %3 个字符，不能保存")
                                .arg(field)
                                .arg(length)
                                .arg(column.size));
        return v.Type() == VariantType::String ? v : Variant(std::move(converted));
    }
    case FieldType::SmallInt: return IntegerValue(field, v, -32768, 32767);
    case FieldType::Word: return IntegerValue(field, v, 0, 65535);
    case FieldType::Integer:
    case FieldType::AutoInc:
        return IntegerValue(field, v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case FieldType::LargeInt:
        return IntegerValue(field, v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    case FieldType::Boolean: {
        if (v.Type() == VariantType::Boolean)
            return v;
        if (v.Type() == VariantType::String) {
            const QStringView t = QStringView(v.StringRef()).trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1")
                return Variant(true);
            if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
                return Variant(false);
            NotOfKind(field, v, "逻辑值");
        }
        const std::optional<double> d = NumberOf(v);
        if (!d || (*d != 0.0 && *d != 1.0))
            NotOfKind(field, v, "逻辑值");
        return Variant(*d != 0.0);
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd: {
        const std::optional<double> d = NumberOf(v);
        if (!d)
            NotOfKind(field, v, "数值");
        // numeric(p, s) holds fewer than 10^(p-s) in magnitude.
        if (column.precision > 0 && column.precision - column.scale < 300 &&
            std::fabs(*d) >= PowerOfTen(column.precision - column.scale))
            OutOfRange(field, v);
        if (v.Type() == VariantType::String) {
            if (column.type != FieldType::Float)
                if (const auto exact = ExactDecimal(QStringView(v.StringRef()).trimmed()))
                    return Variant(*exact);
            return Variant(*d);
        }
        return v.Type() == VariantType::Boolean ? Variant(int(*d)) : v;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        if (v.Type() == VariantType::DateTime) {
            if (!v.ToDateTime().IsInRange())
                OutOfRange(field, v);
            return v;
        }
        if (v.Type() == VariantType::String) {
            if (const auto d = platform::DateTime::Parse(v.StringRef()))
                return Variant(*d);
            NotOfKind(field, v, "日期");
        }
        const std::optional<double> d = NumberOf(v);
        if (!d || v.Type() == VariantType::Boolean)
            NotOfKind(field, v, "日期");
        try {
            return Variant(platform::DateTime::FromOADate(*d));
        } catch (const platform::Error&) {
            OutOfRange(field, v);
        }
    }
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes: {
        if (v.Type() != VariantType::Bytes && v.Type() != VariantType::String)
            NotOfKind(field, v, "二进制数据");
        if (v.Type() == VariantType::Bytes && column.type != FieldType::Blob && column.size > 0 &&
            v.ToBytes().size() > column.size)
            throw DataError(QStringLiteral("字段 %1 的值长 %2 个字节，超过了允许的 %3 个字节，不能保存")
                                .arg(field)
                                .arg(v.ToBytes().size())
                                .arg(column.size));
        return v;
    }
    default: return v;
    }
}

ColumnCheck ColumnCheckOf(const platform::sql::ColumnInfo& column)
{
    using Kind = ColumnCheck::Kind;
    ColumnCheck check;
    switch (column.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Guid:
    case FieldType::Memo:
    case FieldType::WideMemo: check.kind = Kind::Text; break;
    case FieldType::FixedChar: check.kind = Kind::FixedText; break;
    case FieldType::Integer:
    case FieldType::AutoInc: check.kind = Kind::Int32; break;
    case FieldType::Boolean: check.kind = Kind::Boolean; break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd:
        check.kind = Kind::Number;
        if (column.precision > 0 && column.precision - column.scale < 300)
            check.bound = PowerOfTen(column.precision - column.scale);
        break;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: check.kind = Kind::Date; break;
    default: check.kind = Kind::Other; break;
    }
    check.size = column.size;
    return check;
}

// The values each kind takes as they are: a text within the size, an int
// in an integer column, a finite number within the bound, a date in range,
// a logical value in a logical column; each is stored unchanged, so the row
// gets the very value it would from TypedColumnValue. Any other value, and
// one that fails the check, goes through TypedColumnValue, which converts it
// or refuses it with its own text.
platform::Variant CheckedColumnValue(const ColumnCheck& check, const QString& field, const platform::sql::ColumnInfo& column,
                                     const platform::Variant& v)
{
    return TakenAsIs(check, v) ? v : TypedColumnValue(field, v, column);
}

namespace {

QString ErrorText(const std::exception& e)
{
    if (auto* pe = dynamic_cast<const platform::Error*>(&e))
        return pe->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

// ======================================================================= update tables

void TQXUpdateTable::SetTableName(const QString& name)
{
    if (name == m_tableName)
        return;
    m_tableName = name;
    m_updateFields.clear();
    m_keyFields.clear();
}

const QStringList& TQXUpdateTable::UpdateFieldList()
{
    if (m_updateFields.isEmpty() && m_dataSet && !m_tableName.isEmpty()) {
        platform::sql::Connection& c = m_dataSet->GetConnection();
        const QString table = BareTableName(m_tableName);
        if (c.TableExists(table)) {
            for (const platform::sql::ColumnInfo& col : c.Columns(table))
                m_updateFields.append(col.name);
        }
    }
    return m_updateFields;
}

void TQXUpdateTable::SetUpdateFieldList(const QStringList& fields)
{
    m_updateFields = CleanList(fields);
}

void TQXUpdateTable::SetKeyFieldList(const QStringList& fields)
{
    m_keyFields = CleanList(fields);
}

void TQXUpdateTable::SetUpdateFields(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\r\\n]"));
    m_updateFields = CleanList(text.split(separators));
}

void TQXUpdateTable::SetKeyFields(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\r\\n]"));
    m_keyFields = CleanList(text.split(separators));
}

TQXUpdateTable& TQXUpdateTables::AddUpdateTable()
{
    m_items.push_back(std::make_unique<TQXUpdateTable>());
    m_items.back()->SetDataSet(m_dataSet);
    return *m_items.back();
}

void TQXUpdateTables::Assign(const TQXUpdateTables& source)
{
    std::vector<std::unique_ptr<TQXUpdateTable>> items;
    for (const auto& item : source.m_items) {
        items.push_back(std::make_unique<TQXUpdateTable>(*item));
        items.back()->SetDataSet(m_dataSet);
    }
    m_items = std::move(items);
}

TQXUpdateTable* TQXUpdateTables::FindTable(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item->TableName().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

void TQXUpdateTables::GetTableList(QList<TQXUpdateTable*>& list, const QString& names) const
{
    for (const QString& name : names.split(u';'))
        list.append(FindTable(name.trimmed()));
}

void TQXUpdateTables::GetAliasList(QList<TQXUpdateTable*>& list, const QString& alias) const
{
    for (const auto& item : m_items) {
        if (item->Alias.compare(alias, Qt::CaseInsensitive) == 0)
            list.append(item.get());
    }
}

void TQXUpdateTables::SetDataSet(platform::sql::GatewayQuery* dataSet)
{
    m_dataSet = dataSet;
    for (const auto& item : m_items)
        item->SetDataSet(dataSet);
}

// ======================================================================= TQXUpdateTree

namespace {

quint64 NextTreeSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

namespace {

bool SameData(const QList<FieldDesc>& a, const QList<FieldDesc>& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

std::shared_ptr<const TQXDeltaFieldMap> MapFields(const DataPacket& delta, const QList<FieldDesc>& serverFields)
{
    auto map = std::make_shared<TQXDeltaFieldMap>();
    // The provider's fields by case-folded name, the first of a name.
    QHash<QString, const FieldDesc*> byName;
    byName.reserve(serverFields.size());
    for (const FieldDesc& s : serverFields) {
        const QString key = s.name.toCaseFolded();
        if (!byName.contains(key))
            byName.insert(key, &s);
    }
    for (int i = 0; i < delta.fields.size(); ++i) {
        const FieldDesc& d = delta.fields[i];
        TQXDeltaField f;
        f.index = i;
        f.fieldName = d.name;
        const FieldDesc* server = byName.value(d.name.toCaseFolded(), nullptr);
        if (!server) {
            // Never written or compared; the rows of this delta fail.
            f.known = false;
            f.dataField = false;
            f.tag = 1;
            if (map->refusal.isEmpty())
                map->refusal = QStringLiteral("Field '%1' is not a field of the provider's result").arg(d.name);
            map->fields.append(f);
            continue;
        }
        const QStringList parts = DottedParts(server->origin);
        if (!server->origin.isEmpty() && (parts.size() == 2 || parts.size() == 3)) {
            f.columnName = parts.last();
            f.originTable = parts[parts.size() - 2];
        } else {
            f.columnName = d.name;
        }
        f.type = server->type;
        f.size = server->size;
        f.providerFlags = server->provFlags;
        f.readOnly = server->readOnly;
        if (server->attributes.Value(QStringLiteral("SERVER_CALC")).ToBool()) {
            f.tag = 1;
            f.dataField = false;
        }
        const Variant props = d.attributes.Value(QStringLiteral("FIELDPROPS"));
        if (props.Type() == platform::VariantType::String)
            f.properties = TQXPropReader::Read(props.ToString());
        map->fields.append(f);
    }
    return map;
}

// Maps a resolver keeps (the oldest go first).
constexpr std::size_t KeptFieldMaps = 16;

} // namespace

std::shared_ptr<const TQXDeltaFieldMap> TQXUpdateTree::FieldMaps::Find(const QList<FieldDesc>& delta,
                                                                        const QList<FieldDesc>& server) const
{
    if (delta.isEmpty() || server.isEmpty())
        return nullptr;
    // The same lists, or lists of the same fields: each save's delta comes
    // decoded anew, with the fields of the one before.
    for (const Entry& e : m_entries) {
        if ((SameData(e.delta, delta) || e.delta == delta) && (SameData(e.server, server) || e.server == server))
            return e.map;
    }
    return nullptr;
}

void TQXUpdateTree::FieldMaps::Keep(const QList<FieldDesc>& delta, const QList<FieldDesc>& server,
                                    std::shared_ptr<const TQXDeltaFieldMap> map)
{
    if (delta.isEmpty() || server.isEmpty())
        return;
    if (m_entries.size() >= KeptFieldMaps)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({delta, server, std::move(map)});
}

TQXUpdateTree::TQXUpdateTree(const DataPacket& delta, const QList<FieldDesc>& serverFields, FieldMaps* maps)
    : m_serial(NextTreeSerial())
{
    m_delta.ViewPacket(delta);
    if (maps)
        m_map = maps->Find(delta.fields, serverFields);
    if (!m_map) {
        m_map = MapFields(delta, serverFields);
        if (maps)
            maps->Keep(delta.fields, serverFields, m_map);
    }
    m_refusal = m_map->refusal;
}

// ======================================================================= TQXCustomResolver

platform::UpdateError TQXCustomResolver::ErrorOf(TQXUpdateTree& tree, TUpdateKind kind, const QString& message)
{
    TQXInternalPacketDataSet& ds = tree.Delta();
    platform::UpdateError e;
    e.recordNo = ds.RecNo();
    e.updateKind = kind == ukInsert ? platform::rsInserted : kind == ukDelete ? platform::rsDeleted : platform::rsModified;
    e.message = message;
    e.currentValues = ds.CurValues();
    return e;
}

TQXCustomResolver::Deferral TQXCustomResolver::ResolveRow(TQXUpdateTree& tree, TUpdateKind kind, Stage stage,
                                                          bool defer)
{
    if (stage == Stage::Full) {
        if (!tree.Refusal().isEmpty())
            throw DataError(tree.Refusal());
        const TProviderOptions options = m_provider->Options;
        if (kind == ukModify && (options & poDisableEdits))
            throw DataError(QStringLiteral("Modifications are not allowed"));
        if (kind == ukInsert && (options & poDisableInserts))
            throw DataError(QStringLiteral("Inserts are not allowed"));
        if (kind == ukDelete && (options & poDisableDeletes))
            throw DataError(QStringLiteral("Deletes are not allowed"));
    }
    bool applied = false;
    if (stage == Stage::Full && m_provider->BeforeUpdateRecord)
        m_provider->BeforeUpdateRecord(*m_provider, tree.Delta(), kind, applied);
    if (!applied && stage != Stage::AfterOnly) {
        if (defer && (kind == ukDelete || kind == ukModify)) {
            // DeferDelete holds modifications too (the row's status says which).
            const Deferral d = DeferDelete(tree);
            if (d != Deferral::Refused)
                return d;   // AfterUpdateRecord runs once the row is written
        }
        switch (kind) {
        case ukModify: DoUpdate(tree); break;
        case ukInsert: DoInsert(tree); break;
        case ukDelete: DoDelete(tree); break;
        }
    }
    if (m_provider->AfterUpdateRecord)
        m_provider->AfterUpdateRecord(*m_provider, tree.Delta(), kind);
    return Deferral::Refused;
}

namespace {

// The statements of the modification that ended the run held before it
// (DeferDelete answered Flush), kept for the call that holds that row once
// the run is written — the same row of the same apply, its values unchanged
// in between: modifications are held only without record hooks — so that
// rows of alternating shapes are not generated twice. Emptied when an apply
// starts.
struct EndedRun {
    const void* resolver = nullptr;
    const void* delta = nullptr;
    int recNo = 0;
    QList<TQXSQLResolver::GeneratedSQL> statements;
};

EndedRun& EndedRunOf()
{
    thread_local EndedRun ended;
    return ended;
}

void ForgetEndedRun() { EndedRunOf() = {}; }

} // namespace

DataPacket TQXCustomResolver::ApplyUpdates(const DataPacket& delta, int maxErrors, int& errorCount)
{
    errorCount = 0;
    ForgetEndedRun();
    TQXUpdateTree tree(delta, ServerFields(), &m_fieldMaps);
    InternalBeforeResolve(tree);
    BeginUpdate();
    InitTreeData(tree);
    TQXInternalPacketDataSet& ds = tree.Delta();
    if (m_provider->OnUpdateData)
        m_provider->OnUpdateData(*m_provider, ds);

    QList<platform::UpdateError> errors;
    QList<platform::AppliedRow> applied;
    const bool propagate = (m_provider->Options & poPropogateChanges) != 0;
    bool stop = false;
    const auto kindOf = [](std::uint8_t status) {
        return status == platform::rsInserted ? ukInsert : status == platform::rsDeleted ? ukDelete : ukModify;
    };
    // Every changed row but the one that aborted fails with "not applied".
    const auto abortAll = [&](const AbortApply& e, TUpdateKind kind) {
        ds.ClearCurValues();
        TResolverResponse response = rrAbort;
        if (m_provider->OnUpdateError)
            m_provider->OnUpdateError(*m_provider, ds, e, kind, response);
        const int failed = ds.RecNo();
        errors.clear();
        applied.clear();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const std::uint8_t s = ds.UpdateStatus();
            if (s == platform::rsUnmodified)
                continue;
            errors.append(ErrorOf(tree, kindOf(s), ds.RecNo() == failed
                                                       ? e.Message()
                                                       : QStringLiteral("Not applied: the apply was rolled back")));
        }
        errorCount = std::max(int(errors.size()), maxErrors + 1);
        stop = true;
    };
    // The current row alone, or from a stage of it; with defer a delete may
    // be held back (the answer of ResolveRow, else Refused).
    const auto resolve = [&](TUpdateKind kind, Stage stage = Stage::Full, bool defer = false) {
        for (;;) {
            QString message;
            std::unique_ptr<platform::Error> failure;
            try {
                const Deferral d = ResolveRow(tree, kind, stage, defer);
                if (d != Deferral::Refused)
                    return d;
                if (propagate && kind != ukDelete) {
                    platform::AppliedRow a;
                    a.recordNo = ds.RecNo();
                    a.updateKind = kind == ukInsert ? platform::rsInserted : platform::rsModified;
                    a.values = PropagatedValues(tree, kind);
                    applied.append(std::move(a));
                }
                break;
            } catch (const AbortApply& e) {
                // The transaction is gone: nothing of this apply was written.
                abortAll(e, kind);
                break;
            } catch (const std::exception& e) {
                if (m_failFast)
                    throw RetryApply{};
                message = ErrorText(e);
                if (auto* pe = dynamic_cast<const platform::Error*>(&e))
                    failure = std::make_unique<platform::Error>(pe->Message(), pe->Code());
                else
                    failure = std::make_unique<platform::Error>(message);
            }
            ds.ClearCurValues();
            try {
                InitializeConflictBuffer(tree);
            } catch (const std::exception&) {
                // The error record then carries no current values.
                ds.ClearCurValues();
            }
            TResolverResponse response = (maxErrors == -1 || errorCount < maxErrors) ? rrSkip : rrAbort;
            if (m_provider->OnUpdateError)
                m_provider->OnUpdateError(*m_provider, ds, *failure, kind, response);
            if (response == rrSkip || response == rrAbort) {
                ++errorCount;
                errors.append(ErrorOf(tree, kind, message));
                if (maxErrors != -1 && errorCount > maxErrors)
                    response = rrAbort;
                stop = response == rrAbort;
                break;
            }
            if (response == rrIgnore)
                break;
            // rrMerge and rrApply retry the row against the values now stored.
            if (kind == ukInsert)
                throw DataError(QStringLiteral("Invalid response"));
            defer = false;
            for (int i = 0; i < ds.FieldCount(); ++i) {
                const Variant cur = ds.CurValue(i);
                if (cur.IsUnassigned())
                    continue;
                if (response == rrMerge && !ds.NewValue(i).IsUnassigned() && !(cur == ds.OldValue(i)))
                    throw DataError(QStringLiteral("Invalid response"));
                ds.SetOldValue(i, cur);
            }
        }
        return Deferral::Refused;
    };
    // The inserts and deletes held back (DeferInsert, DeferDelete) are
    // written before any other row is resolved and at the end; those a
    // failed statement left unwritten are resolved alone, in order. The
    // deletes held ran their BeforeUpdateRecord; AfterUpdateRecord runs for
    // each once it is written.
    const bool mayDefer = !propagate && !m_provider->BeforeUpdateRecord && !m_provider->AfterUpdateRecord;
    // With a BeforeUpdateRecord that only checks an insert (TQXBaseProvider::
    // HooksAllowBatchedInserts) inserts are held too: the check runs for the
    // row before it joins the run, and a row it refuses is resolved alone
    // once the rows held before it are written — its check then runs again
    // and fails it with its own text at its own place, as without holding;
    // a held row its run's statement leaves unwritten is resolved alone
    // without its check running again.
    const bool mayDeferInserts =
        mayDefer || (!propagate && !m_provider->AfterUpdateRecord && m_provider->HooksAllowBatchedInserts);
    const bool mayDeferDeletes =
        (!m_provider->BeforeUpdateRecord && !m_provider->AfterUpdateRecord) || m_provider->HooksAllowBatchedDeletes;
    QList<int> deferred;
    TUpdateKind deferredKind = ukInsert;
    const auto flush = [&] {
        if (deferred.isEmpty())
            return;
        const QList<int> rows = std::exchange(deferred, {});
        const int at = ds.RecNo();
        qsizetype written = 0;
        try {
            written = WriteDeferred();
        } catch (const AbortApply& e) {
            ds.SetRecNo(rows.first());
            abortAll(e, deferredKind);
            return;
        }
        if (deferredKind == ukDelete && m_provider->AfterUpdateRecord) {
            for (qsizetype i = 0; i < written && !stop; ++i) {
                ds.SetRecNo(rows[i]);
                resolve(ukDelete, Stage::AfterOnly);
            }
        }
        for (qsizetype i = written; i < rows.size() && !stop; ++i) {
            ds.SetRecNo(rows[i]);
            // A held delete or insert passed its checks and ran its
            // BeforeUpdateRecord already (modifications are held only
            // without record hooks).
            resolve(deferredKind, deferredKind == ukModify ? Stage::Full : Stage::SkipBefore);
        }
        ds.SetRecNo(at);
    };
    for (ds.First(); !ds.Eof() && !stop; ds.Next()) {
        const std::uint8_t status = ds.UpdateStatus();
        if (status == platform::rsUnmodified)
            continue;
        const TUpdateKind kind = kindOf(status);
        if (mayDeferInserts && kind == ukInsert && tree.Refusal().isEmpty() &&
            !(m_provider->Options & poDisableInserts)) {
            if (m_provider->BeforeUpdateRecord) {
                bool written = false, passed = true;
                try {
                    m_provider->BeforeUpdateRecord(*m_provider, ds, kind, written);
                } catch (const AbortApply& e) {
                    abortAll(e, kind);
                    break;
                } catch (const std::exception&) {
                    passed = false;
                }
                if (!passed || written) {
                    flush();
                    if (stop)
                        break;
                    if (!passed)
                        resolve(kind);   // a row the check refuses fails alone
                    continue;            // else the hook wrote the row itself
                }
            }
            Deferral d = DeferInsert(tree);
            if (d == Deferral::Flush) {
                flush();
                if (stop)
                    break;
                d = DeferInsert(tree);
            }
            if (d == Deferral::Deferred) {
                deferred.append(ds.RecNo());
                deferredKind = ukInsert;
                continue;
            }
            // Resolved alone; a check that passed does not run again.
            flush();
            if (stop)
                break;
            resolve(kind, Stage::SkipBefore);
            continue;
        }
        // Deletes are held, and modifications of one shape (sent together
        // on PostgreSQL); a row that fails there is resolved alone.
        const bool holdDelete = mayDeferDeletes && kind == ukDelete && !(m_provider->Options & poDisableDeletes);
        const bool holdModify = mayDefer && kind == ukModify && !(m_provider->Options & poDisableEdits);
        if ((holdDelete || holdModify) && tree.Refusal().isEmpty()) {
            Deferral d = resolve(kind, Stage::Full, true);
            if (d == Deferral::Flush) {
                flush();
                if (stop)
                    break;
                // A delete held ran its BeforeUpdateRecord already.
                d = resolve(kind, kind == ukDelete ? Stage::SkipBefore : Stage::Full, true);
            }
            if (d == Deferral::Deferred) {
                deferred.append(ds.RecNo());
                deferredKind = kind;
            }
            continue;
        }
        flush();
        if (stop)
            break;
        resolve(kind);
    }
    if (!stop)
        flush();
    EndUpdate();
    FreeTreeData(tree);
    // Past the maximum nothing of the apply is kept.
    if (maxErrors != -1 && errorCount > maxErrors)
        applied.clear();
    if (errors.isEmpty() && applied.isEmpty())
        return {};
    return platform::EncodeApplyResult(delta.fields, errors, applied);
}

DataPacket TQXCustomResolver::RowRequest(const DataPacket& row, int requestType)
{
    TQXUpdateTree tree(row, ServerFields());
    if (!tree.Refusal().isEmpty())
        throw DataError(tree.Refusal());
    InternalBeforeResolve(tree);
    BeginUpdate();
    DataPacket out = RowRequestAnswer(tree, requestType);
    EndUpdate();
    return out;
}

DataPacket TQXCustomResolver::RowRequestAnswer(TQXUpdateTree& tree, int requestType)
{
    const DataPacket& row = tree.Delta().Packet();
    DataPacket out;
    out.fields = row.fields;
    TQXInternalPacketDataSet& ds = tree.Delta();
    if (requestType & platform::xrpRefresh) {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.ClearCurValues();
            InitializeConflictBuffer(tree);
            if (!ds.HasCurValues())
                continue;
            platform::PacketRow r;
            for (int i = 0; i < ds.FieldCount(); ++i) {
                const Variant cur = ds.CurValue(i);
                r.Append(cur.IsUnassigned() ? ds.Value(i) : cur);
            }
            out.rows.push_back(std::move(r));
        }
    } else if (requestType & platform::xrpFetchDetails) {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            platform::PacketRow r;
            for (int i = 0; i < ds.FieldCount(); ++i)
                r.Append(ds.Value(i));
            out.rows.push_back(std::move(r));
        }
    }
    if (requestType & platform::xrpFetchDetails) {
        for (platform::PacketRow& r : out.rows)
            r.details = platform::EmptyDetails(out.fields);
    }
    return out;
}

QList<Variant> TQXCustomResolver::PropagatedValues(TQXUpdateTree& tree, TUpdateKind kind)
{
    TQXInternalPacketDataSet& ds = tree.Delta();
    QList<Variant> values;
    for (int i = 0; i < ds.FieldCount(); ++i)
        values.append(ds.Value(i));
    return values;
}

// ======================================================================= TQXSQLResolver

TQXSQLResolver::TQXSQLResolver(TQXDataSetProvider* provider) : TQXCustomResolver(provider), m_dsProvider(provider) {}

// Keeps the statements of one apply: on while it runs, and they are freed
// when the outermost apply ends, before its transaction is committed or
// rolled back.
class TQXSQLResolver::StatementScope {
public:
    explicit StatementScope(TQXSQLResolver& resolver) : m_resolver(resolver), m_outer(resolver.m_cacheStatements)
    {
        resolver.m_cacheStatements = true;
    }
    ~StatementScope()
    {
        if (m_outer)
            return;
        m_resolver.m_cacheStatements = false;
        m_resolver.m_statements.clear();
        m_resolver.m_deferred = {};
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    TQXSQLResolver& m_resolver;
    bool m_outer;
};

namespace {

// A delta of one changed record without detail rows (a document's header):
// its statement runs in its own savepoint in one round trip, where the
// apply's savepoint and its release would be two more.
bool OneChangedRecord(const DataPacket& delta)
{
    int records = 0;
    for (const platform::PacketRow& row : delta.rows) {
        if (row.state == platform::rsOriginal)
            continue;   // the other half of a modified record
        if (row.state != platform::rsUnmodified && ++records > 1)
            return false;
        for (const DataPacket& detail : row.details)
            if (!detail.rows.empty())
                return false;
    }
    return true;
}

} // namespace

namespace {

thread_local ApplyGroup* CurrentGroup = nullptr;
// RunRows of the last statement of a run of inserts: under a group it may
// be held back (HoldBack.h).
thread_local bool HoldNextRun = false;
// The run of inserts WriteDeferred writes (for RunRows): its values, rows
// of one width (0: a mixed run, whose rows differ in width), and each
// column's type, worked out at the column's first NULL: that of its first
// value in the run that is not NULL (Null: none is; Unassigned: not yet
// worked out).
struct HeldRunColumns {
    const Variant* values = nullptr;
    qsizetype total = 0;
    qsizetype width = 0;
    std::vector<platform::VariantType> types;

    platform::VariantType TypeOf(qsizetype column)
    {
        platform::VariantType& type = types[size_t(column)];
        if (type == platform::VariantType::Unassigned) {
            type = platform::VariantType::Null;
            for (qsizetype at = column; at < total; at += width) {
                if (!values[at].IsEmpty()) {
                    type = values[at].Type();
                    break;
                }
            }
        }
        return type;
    }
};
thread_local HeldRunColumns* RunColumns = nullptr;
const QString GroupSavepoint = QStringLiteral("qx_group");

} // namespace

ApplyGroup::ApplyGroup(platform::sql::Connection& connection) : m_connection(connection), m_outer(CurrentGroup)
{
    CurrentGroup = this;
}

ApplyGroup::~ApplyGroup()
{
    CurrentGroup = m_outer;
    // A write still held (a throw, or neither Release nor Undo) goes with
    // the next statement sent, which throws when it fails, or goes with a
    // roll-back: never lost, and no longer this group's.
    platform::sql::HoldBack::Disown(m_connection);
}

ApplyGroup* ApplyGroup::Holding(const platform::sql::Connection& connection)
{
    ApplyGroup* g = CurrentGroup;
    if (!g || g->m_failed || g->m_released || &g->m_connection != &connection ||
        connection.BackendKind() != platform::sql::Backend::PostgreSQL || !connection.InTransaction() ||
        connection.InReadTransaction())
        return nullptr;
    return g;
}

void ApplyGroup::Begin()
{
    if (m_begun)
        return;
    m_connection.Savepoint(GroupSavepoint);
    m_begun = true;
}

void ApplyGroup::Undo()
{
    m_failed = true;
    platform::sql::HoldBack::Forget(m_connection);   // undone with the rest, unsent
    if (!m_begun)
        return;
    m_begun = false;
    if (!m_connection.InTransaction())
        return;
    m_connection.RollbackToSavepoint(GroupSavepoint);
    m_connection.ReleaseSavepoint(GroupSavepoint);
}

void ApplyGroup::Release()
{
    // The last write held back goes first (its failure fails the group:
    // the caller undoes it and applies again alone).
    platform::sql::HoldBack::Send(m_connection);
    m_released = true;
    if (!m_begun)
        return;
    m_begun = false;
    if (m_connection.InTransaction())
        m_connection.ReleaseSavepoint(GroupSavepoint);
}

// On PostgreSQL the statements of an apply inside a transaction run without
// a savepoint each: one savepoint holds the whole apply, and the first row
// that fails takes the apply back to it, to run again with a savepoint per
// statement, where every row is written or fails as it does alone (with its
// own text, MaxErrors and the error hooks as ever). SQLite undoes a failing
// statement by itself. A delta of one record runs with the savepoint per
// statement at once (OneChangedRecord). Under an ApplyGroup (QXResolver.h)
// every apply, of one record or many, runs fail-fast under the group's one
// savepoint, and a failing row fails the group for its caller to undo.
DataPacket TQXSQLResolver::ApplyUpdates(const DataPacket& delta, int maxErrors, int& errorCount)
{
    const StatementScope scope(*this);
    platform::sql::GatewayQuery* ds = m_dsProvider->DataSet();
    if (ApplyGroup* group = (m_failFast || !ds) ? nullptr : ApplyGroup::Holding(ds->GetConnection())) {
        // Under the group's savepoint: the first failing row fails the
        // group, whose caller undoes it and applies again.
        group->Begin();
        m_failFast = true;
        try {
            DataPacket out = TQXCustomResolver::ApplyUpdates(delta, maxErrors, errorCount);
            m_failFast = false;
            return out;
        } catch (const RetryApply&) {
            m_failFast = false;
            group->Fail();
            errorCount = 1;
            return DataPacket{};
        } catch (...) {
            m_failFast = false;
            throw;
        }
    }
    if (m_failFast || !ds || ds->GetConnection().BackendKind() != platform::sql::Backend::PostgreSQL ||
        !ds->GetConnection().InTransaction() || ds->GetConnection().InReadTransaction() || OneChangedRecord(delta))
        return TQXCustomResolver::ApplyUpdates(delta, maxErrors, errorCount);
    platform::sql::Connection& c = ds->GetConnection();
    static const QString savepoint = QStringLiteral("qx_apply");
    c.Savepoint(savepoint);
    m_failFast = true;
    try {
        DataPacket out = TQXCustomResolver::ApplyUpdates(delta, maxErrors, errorCount);
        m_failFast = false;
        if (c.InTransaction())   // not when a multi-record update rolled it all back
            c.ReleaseSavepoint(savepoint);
        return out;
    } catch (const RetryApply&) {
        m_failFast = false;
        c.RollbackToSavepoint(savepoint);
        c.ReleaseSavepoint(savepoint);
        // Prepared anew: what the roll-back undid (a text domain created
        // for a statement) may have gone with it.
        m_statements.clear();
    } catch (...) {
        m_failFast = false;
        if (c.InTransaction()) {
            try {
                c.ReleaseSavepoint(savepoint);
            } catch (const std::exception&) {
                // The apply's own error is the one to report.
            }
        }
        throw;
    }
    return TQXCustomResolver::ApplyUpdates(delta, maxErrors, errorCount);
}

void TQXSQLResolver::BeginUpdate()
{
    m_deferred = {};
    // A plan points into its map, which it keeps; the plans of maps no
    // longer met go when there are too many (between applies only: a plan
    // stands while its apply runs).
    constexpr std::size_t KeptPlans = 64;
    if (m_plans.size() >= KeptPlans)
        m_plans.clear();
    // The rendered texts of mixed inserts go by their rows' shapes: many
    // saves can leave many.
    constexpr std::size_t KeptRenders = 1024;
    if (m_renders.size() >= KeptRenders)
        m_renders.clear();
    // What was worked out from the schema stays while the connection and
    // its schema stay (a roll-back of DDL changes the version too).
    const void* owner = nullptr;
    QList<quint64> version;
    bool known = false;
    if (platform::sql::GatewayQuery* ds = m_dsProvider->DataSet()) {
        platform::sql::Connection& c = ds->GetConnection();
        owner = &c;
        known = c.Types().AppendVersion(version);
    }
    if (!known || owner != m_cacheOwner || version != m_schemaVersion) {
        m_columns.clear();
        m_renders.clear();
        m_planIds.clear();
        m_plans.clear();
        m_cacheOwner = known ? owner : nullptr;
        m_schemaVersion = known ? version : QList<quint64>{};
    }
}

QList<FieldDesc> TQXSQLResolver::ServerFields()
{
    return m_dsProvider->ResultFields();
}

void TQXSQLResolver::InternalBeforeResolve(TQXUpdateTree& tree)
{
    tree.TableName = m_dsProvider->TableName();
    tree.QuoteChar.clear();
    tree.IsSQLBased = true;
    // The table a delta claims is never a write target; one that names
    // another table than the provider's is refused.
    const QString claimed = tree.Delta().Packet().attributes.Value(QStringLiteral("TABLE_NAME")).ToString();
    if (!claimed.isEmpty() && claimed.compare(tree.TableName, Qt::CaseInsensitive) != 0)
        tree.Refuse(QStringLiteral("The delta names table '%1', which is not the table of provider %2")
                        .arg(claimed, m_dsProvider->Name));
}

bool TQXSQLResolver::UseFieldInUpdate(TQXUpdateTree& tree, const TQXDeltaField& f) const
{
    return WrittenField(f.type, f.providerFlags, f.readOnly, !f.dataField || f.tag == 1) &&
           !tree.Delta().NewValue(f.index).IsUnassigned();
}

namespace {

// Whether a field is compared in a WHERE: tables, whether the provider names
// update tables (then every field is); changed, whether the row gives the
// field a new value (asked only in mode "changed").
template <typename Changed>
bool ComparedInWhere(const TQXDeltaField& f, TUpdateMode mode, bool tables, Changed changed)
{
    if (!f.dataField || f.tag == 1)
        return false;
    switch (FieldWhereUse(f.type, f.providerFlags, mode, tables)) {
    case WhereUse::Always: return true;
    case WhereUse::WhenChanged: return changed();
    case WhereUse::Never: break;
    }
    return false;
}

// WhereFields' mark of a field compared only when the row changes it.
constexpr char16_t WhenChanged = 0x8000;

// The plan's fields a WHERE in mode compares by what the fields are (the
// row decides only, in mode "changed", whether a field it changes is
// compared): one character per such field, its position in plan.fields,
// with WhenChanged where the row decides. Worked out once per plan and
// mode and kept with the plan's lines, under a key no shape has (shapes
// begin with a letter); a large field is never compared.
template <typename PlanFields>
const QString& WhereFields(QHash<QByteArray, QStringList>& lines, const PlanFields& fields, TUpdateMode mode,
                           bool tables)
{
    // The keys of the few modes made once, not one a row.
    static const auto keys = [] {
        std::array<std::array<QByteArray, 2>, 8> k;
        for (int m = 0; m < 8; ++m)
            for (int t = 0; t < 2; ++t)
                k[size_t(m)][size_t(t)] = QByteArray("\x01W") + char('0' + m) + (t ? 't' : 'f');
        return k;
    }();
    const QByteArray key = unsigned(mode) < keys.size() ? keys[size_t(mode)][tables ? 1 : 0]
                                                        : QByteArray("\x01W") + char('0' + int(mode)) + (tables ? 't' : 'f');
    auto it = lines.find(key);
    if (it == lines.end()) {
        QString marks;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const TQXDeltaField& f = *fields[i].field;
            if (DataSize(f) >= 8192)
                continue;
            const bool always = ComparedInWhere(f, mode, tables, [] { return false; });
            const bool changed = !always && ComparedInWhere(f, mode, tables, [] { return true; });
            if (always || changed)
                marks += QChar(char16_t(i) | (changed ? WhenChanged : char16_t(0)));
        }
        it = lines.insert(key, QStringList{marks});
    }
    return it->front();
}

} // namespace

bool TQXSQLResolver::UseFieldInWhere(TQXUpdateTree& tree, const TQXDeltaField& f, TUpdateMode mode) const
{
    return ComparedInWhere(f, mode, m_dsProvider->UpdateTables().Count() > 0,
                           [&] { return !tree.Delta().NewValue(f.index).IsUnassigned(); });
}

QString TQXSQLResolver::ColumnSql(const QString& column) const
{
    // The quote character of our SQL-based datasets is empty: a plain name
    // stands as it is (and folds like the schema's names); any other name is
    // bracketed for the gateway.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(column).hasMatch())
        return column;
    QString inner = column;
    if (inner.size() >= 2 && ((inner.startsWith(u'[') && inner.endsWith(u']')) ||
                              (inner.startsWith(u'"') && inner.endsWith(u'"'))))
        inner = inner.mid(1, inner.size() - 2);
    inner.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return u'[' + inner + u']';
}

const QHash<QString, platform::sql::ColumnInfo>& TQXSQLResolver::TableColumns(const QString& table)
{
    auto it = m_columns.find(table.toLower());
    if (it != m_columns.end())
        return *it;
    platform::sql::Connection& c = m_dsProvider->RequireDataSet().GetConnection();
    const QString bare = BareTableName(table);
    QList<platform::sql::ColumnInfo> list;
    try {
        list = c.Columns(bare);
    } catch (const platform::Error&) {
        if (!c.TableExists(bare))
            throw DataError(QStringLiteral("Table '%1' not found").arg(table));
        throw;
    }
    QHash<QString, platform::sql::ColumnInfo> columns;
    columns.reserve(list.size());
    for (const platform::sql::ColumnInfo& col : list)
        columns.insert(col.name.toLower(), col);
    return *m_columns.insert(table.toLower(), columns);
}

namespace {

QString UnquotedColumn(const QString& column)
{
    if (column.size() >= 2 && (column.startsWith(u'[') || column.startsWith(u'"')))
        return column.mid(1, column.size() - 2);
    return column;
}

} // namespace

Variant TQXSQLResolver::ColumnValue(const PlanField& field, const Variant& value)
{
    if (value.IsEmpty())
        return value;
    return CheckedColumnValue(field.check, field.field->fieldName, field.info, value);
}

// In place, a value the column takes as it is stays where it lies; one
// converted is held in converted, its place marked until Generate points
// to it (converted may still grow). The check is the slot's; the field
// itself is read only for a value to convert.
[[gnu::always_inline]] inline void TQXSQLResolver::PutValue(GeneratedSQL& sql, const Plan& plan, int i,
                                                             const Variant& value)
{
    const bool asIs = value.IsEmpty() || TakenAsIs(plan.fieldSlots[size_t(i)].check, value);
    if (!sql.inPlace) {
        if (asIs)
            sql.params.append(value);
        else
            sql.params.append(TypedColumnValue(plan.fields[i].field->fieldName, value, plan.fields[i].info));
    } else if (asIs) {
        sql.refs.push_back(&value);
    } else {
        sql.converted.append(TypedColumnValue(plan.fields[i].field->fieldName, value, plan.fields[i].info));
        sql.refs.push_back(nullptr);
    }
}

Variant TQXSQLResolver::ColumnValue(const TQXDeltaField& field, const Variant& value)
{
    if (value.IsEmpty())
        return value;
    const QHash<QString, platform::sql::ColumnInfo>& columns = TableColumns(m_target);
    const auto it = columns.constFind(UnquotedColumn(field.columnName).toLower());
    if (it == columns.cend())
        return value;
    return TypedColumnValue(field.fieldName, value, *it);
}

TQXSQLResolver::Plan& TQXSQLResolver::PlanFor(TQXUpdateTree& tree, const QStringList* names)
{
    for (const std::unique_ptr<Plan>& plan : m_plans) {
        if (plan->map == tree.FieldMap() && plan->target == m_target && plan->hasNames == (names != nullptr) &&
            (!names || plan->names == *names))
            return *plan;
    }

    const QHash<QString, platform::sql::ColumnInfo>& columns = TableColumns(m_target);
    auto plan = std::make_unique<Plan>();
    plan->map = tree.FieldMap();
    plan->target = m_target;
    plan->hasNames = names != nullptr;
    QSet<QString> named;   // the names given, case-folded
    if (names) {
        plan->names = *names;
        named.reserve(names->size());
        for (const QString& n : *names)
            named.insert(n.toCaseFolded());
    }
    for (const TQXDeltaField& f : tree.Fields()) {
        if (!f.known)
            continue;
        if (names && !named.contains(f.fieldName.toCaseFolded()))
            continue;
        // Only columns of the target table are written or compared.
        const auto it = columns.constFind(UnquotedColumn(f.columnName).toLower());
        if (it == columns.cend())
            continue;
        const bool updatable = WrittenField(f.type, f.providerFlags, f.readOnly, !f.dataField || f.tag == 1);
        plan->fields.append(PlanField{&f, ColumnSql(f.columnName), *it, ColumnCheckOf(*it), updatable});
        plan->fieldSlots.push_back(PlanSlot{plan->fields.back().check, f.index, updatable});
        plan->columns.append(plan->fields.back().column);
    }
    // Plans whose statements are made of the same target and columns share
    // an id (and so their statements) for as long as m_planIds is kept.
    QString signature = plan->target;
    for (const PlanField& f : plan->fields) {
        signature += QChar(u'\x1f');
        signature += f.column;
        signature += f.updatable ? u'+' : u'-';
    }
    static std::atomic<quint64> lastPlan{0};
    auto id = m_planIds.constFind(signature);
    if (id == m_planIds.cend())
        id = m_planIds.insert(signature, ++lastPlan);
    plan->id = *id;
    m_plans.push_back(std::move(plan));
    return *m_plans.back();
}

// shape may view bytes it does not own (ShapeIn): the lines are kept under
// a copy of it.
template <typename Build>
const QStringList& TQXSQLResolver::ShapeLines(Plan& plan, const QByteArray& shape, Build build)
{
    auto it = plan.lines.find(shape);
    if (it == plan.lines.end())
        it = plan.lines.insert(QByteArray(shape.constData(), shape.size()), build());
    return *it;
}

QByteArray TQXSQLResolver::ShapeKey(const Plan& plan, const QByteArray& shape)
{
    QByteArray key;
    key.reserve(int(sizeof plan.id) + shape.size());
    key.append(reinterpret_cast<const char*>(&plan.id), sizeof plan.id);
    key.append(shape);
    return key;
}

namespace {

// Appends ShapeKey(plan, shape) of a shape of size marks (a letter, then
// one '0' per plan field) to key and answers where the shape starts in it:
// the row's marks are written there in place, so a row's statement key is
// one allocation (key has room for it: no reallocation moves the shape).
qsizetype AppendShape(QByteArray& key, quint64 plan, qsizetype size, char letter)
{
    key.append(reinterpret_cast<const char*>(&plan), sizeof plan);
    const qsizetype at = key.size();
    key.append(size, '0');
    key[at] = letter;
    return at;
}

// The shape at key[at, at + size) without copying it (for lookups; see
// ShapeLines).
QByteArray ShapeIn(const QByteArray& key, qsizetype at, qsizetype size)
{
    return QByteArray::fromRawData(key.constData() + at, size);
}

} // namespace

QList<const TQXDeltaField*> TQXSQLResolver::Considered(TQXUpdateTree& tree, const QStringList* names)
{
    QList<const TQXDeltaField*> out;
    for (const PlanField& f : PlanFor(tree, names).fields)
        out.append(f.field);
    return out;
}

namespace {

// The current record's new and old rows are found once per row, not per
// field: NewValueIn(i) and OldValueIn(i) are these rows' values i.
const platform::PacketRow* NewValues(const TQXPacketDataSet& ds) { return ds.FieldCount() > 0 ? ds.NewRow() : nullptr; }
const platform::PacketRow* OldValues(const TQXPacketDataSet& ds) { return ds.FieldCount() > 0 ? ds.OldRow() : nullptr; }

// The lines of a one-row INSERT of the plan's fields a shape marks ('1').
template <typename Plan>
QStringList InsertLines(const Plan& plan, const QByteArray& shape)
{
    QString columns = QStringLiteral("  (");
    QString values = QStringLiteral("  (");
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        if (shape[i + 1] != '1')
            continue;
        columns += plan.fields[i].column + QStringLiteral(", ");
        values += QStringLiteral("?, ");
    }
    columns.chop(2);
    values.chop(2);
    return QStringList{QStringLiteral("insert into ") + plan.target, columns + u')', QStringLiteral("values"),
                       values + u')'};
}

} // namespace

// The statements of a row are built from the target's plan: per row only
// the values are converted; the lines of a shape (a letter for the kind, then
// one mark per plan field) are built the first time the shape occurs.

bool TQXSQLResolver::GenInsertSQL(TQXUpdateTree& tree, GeneratedSQL& sql)
{
    TQXInternalPacketDataSet& ds = tree.Delta();
    Plan& plan = PlanFor(tree, m_table ? &m_table->UpdateFieldList() : nullptr);
    const QList<PlanField>& fields = std::as_const(plan.fields);
    QByteArray shape(fields.size() + 1, '0');
    shape[0] = 'I';
    sql.params.reserve(fields.size());
    const platform::PacketRow* newRow = NewValues(ds);
    for (int i = 0; i < fields.size(); ++i) {
        const PlanField& f = fields[i];
        if (!f.updatable)
            continue;
        const Variant* v = newRow ? &newRow->Value(f.field->index) : nullptr;
        if (!v || v->IsUnassigned())   // UseFieldInUpdate: a value must be given
            continue;
        shape[i + 1] = '1';
        sql.params.append(ColumnValue(f, *v));
    }
    if (sql.params.isEmpty())
        return false;
    sql.key = ShapeKey(plan, shape);
    sql.plan = plan.id;
    sql.planColumns = plan.columns;
    sql.shape = shape;
    sql.lines = ShapeLines(plan, shape, [&] { return InsertLines(plan, shape); });
    return true;
}

namespace {

// The params list of the last update run on this thread, emptied, kept
// for the next row's: an update's list holds an assigned and a compared
// value per column (a few KB, past the allocator's small-block caches), so
// a block reused saves an allocation and a release a row. It holds no
// values between rows.
thread_local QList<Variant> spareUpdateParams;
// The same for an update whose values stay where they lie (refs).
thread_local std::vector<const Variant*> spareUpdateRefs;

} // namespace

bool TQXSQLResolver::GenUpdateSQL(TQXUpdateTree& tree, GeneratedSQL& sql, const QString& alias)
{
    TQXInternalPacketDataSet& ds = tree.Delta();
    Plan& plan = PlanFor(tree, m_table ? &m_table->UpdateFieldList() : nullptr);
    const QList<PlanField>& fields = std::as_const(plan.fields);
    // The key holds the SET's shape and then the WHERE's (GenWhereSQL);
    // the values are the assigned ones and then the compared ones.
    const qsizetype size = fields.size() + 1;
    sql.key.clear();
    sql.key.reserve(2 * (qsizetype(sizeof plan.id) + size) + 2 * 8);
    const qsizetype at = AppendShape(sql.key, plan.id, size, alias.isEmpty() ? 'U' : 'u');
    char* shape = sql.key.data() + at;
    if (sql.inPlace) {
        if (sql.refs.empty() && sql.refs.capacity() < spareUpdateRefs.capacity())
            sql.refs.swap(spareUpdateRefs);
        sql.refs.reserve(size_t(2 * fields.size()));
    } else {
        if (sql.params.isEmpty() && sql.params.capacity() < spareUpdateParams.capacity())
            sql.params.swap(spareUpdateParams);
        sql.params.reserve(2 * fields.size());
    }
    const platform::PacketRow* newRow = NewValues(ds);
    const PlanSlot* cells = plan.fieldSlots.data();
    for (int i = 0; newRow && i < fields.size(); ++i) {
        const PlanSlot& f = cells[i];
        // UseFieldInUpdate: a field the row leaves unchanged is told by its
        // mark, without reading its value.
        if (!f.updatable || newRow->IsUnassigned(f.index))
            continue;
        shape[i + 1] = '1';
        PutValue(sql, plan, i, newRow->Value(f.index));
    }
    if (sql.ValueCount() == 0) {
        sql.key.clear();
        return false;
    }
    // The WHERE's values and shape; its lines are looked up below only when
    // the statement's whole lines are not kept yet.
    {
        struct Later {
            bool& on;
            ~Later() { on = false; }
        } later{m_whereLinesLater = true};
        GenWhereSQL(tree, sql, m_dsProvider->UpdateMode, false);
    }
    // The statement's lines whole, kept under its key (longer than any
    // shape of the plan, so it meets none of them): a row's lines are
    // shared, not joined again.
    sql.lines = ShapeLines(plan, sql.key, [&] {
        const QByteArray set = ShapeIn(sql.key, at, size);
        const QStringList setLines = ShapeLines(plan, set, [&] {   // a copy: the WHERE's lines go into the same hash
            QStringList lines{QStringLiteral("update ") + plan.target + u' ' + alias + QStringLiteral(" set")};
            for (int i = 0; i < plan.fields.size(); ++i) {
                if (set[i + 1] == '1')
                    lines << u' ' + plan.fields[i].column + QStringLiteral(" = ?,");
            }
            lines.last().chop(1);
            return lines;
        });
        // GenWhereSQL appended the WHERE's shape (of its plan) last.
        const qsizetype whereSize = m_wherePlan->fields.size() + 1;
        return setLines + WhereLines(*m_wherePlan, ShapeIn(sql.key, sql.key.size() - whereSize, whereSize), QString());
    });
    return true;
}

void TQXSQLResolver::GenDeleteSQL(TQXUpdateTree& tree, GeneratedSQL& sql, const QString& alias)
{
    sql.key = alias.isEmpty() ? QByteArrayLiteral("D") : QByteArrayLiteral("d");
    // The first line is kept with the plan GenWhereSQL works from (the same
    // names), under a key no shape has: not joined again for every row.
    const QStringList* names = nullptr;
    if (m_table)
        names = m_table->UpdateMode == upWhereKeyOnly ? &m_table->KeyFieldList() : &m_table->UpdateFieldList();
    static const QByteArray heads[2] = {QByteArrayLiteral("\x01HD"), QByteArrayLiteral("\x01Hd")};
    const QString head = ShapeLines(PlanFor(tree, names), heads[alias.isEmpty() ? 0 : 1], [&] {
                             return QStringList{QStringLiteral("delete from ") + m_target + u' ' + alias};
                         }).front();
    GenWhereSQL(tree, sql, m_dsProvider->UpdateMode, false, head, alias.isEmpty() ? 'D' : 'd');
}

void TQXSQLResolver::GenWhereSQL(TQXUpdateTree& tree, GeneratedSQL& sql, TUpdateMode mode, bool keyOnlyLists,
                                 const QString& head, char letter)
{
    TQXInternalPacketDataSet& ds = tree.Delta();
    const QStringList* names = nullptr;
    if (m_table)
        names = (keyOnlyLists || m_table->UpdateMode == upWhereKeyOnly) ? &m_table->KeyFieldList()
                                                                         : &m_table->UpdateFieldList();
    Plan& plan = PlanFor(tree, names);
    const QList<PlanField>& fields = std::as_const(plan.fields);
    // Every compared field: its old value as a parameter, a null one as IS
    // NULL. With a key the shape is written into it in place.
    const qsizetype size = fields.size() + 1;
    QByteArray own;
    qsizetype at = 0;
    if (sql.key.isEmpty()) {
        own = QByteArray(size, '0');
        own[0] = letter;
    } else {
        sql.key.reserve(sql.key.size() + qsizetype(sizeof plan.id) + size);
        at = AppendShape(sql.key, plan.id, size, letter);
    }
    char* shape = sql.key.isEmpty() ? own.data() : sql.key.data() + at;
    if (sql.inPlace)
        sql.refs.reserve(sql.refs.size() + size_t(fields.size()));
    else
        sql.params.reserve(sql.params.size() + fields.size());
    const platform::PacketRow* oldRow = OldValues(ds);
    const platform::PacketRow* newRow = NewValues(ds);
    const bool tables = m_dsProvider->UpdateTables().Count() > 0;
    bool any = false;
    int values = 0;
    int nulls = 0;
    int valueAt = -1;
    const PlanSlot* cells = plan.fieldSlots.data();
    for (const QChar mark : WhereFields(plan.lines, fields, mode, tables)) {
        const int i = mark.unicode() & ~WhenChanged;
        const int index = cells[i].index;
        if ((mark.unicode() & WhenChanged) && !(newRow && !newRow->IsUnassigned(index)))
            continue;
        any = true;
        // A null or absent old value is told by its mark, without reading it.
        const Variant* old = oldRow ? oldRow->KeptAt(index) : nullptr;
        if (!old) {
            shape[i + 1] = 'n';
            ++nulls;
        } else {
            shape[i + 1] = 'v';
            ++values;
            valueAt = i;
            PutValue(sql, plan, i, *old);
        }
    }
    if (!any)
        throw DataError(QStringLiteral("Unable to find record.  No key specified"));
    const bool keyOnly = m_table ? (keyOnlyLists || m_table->UpdateMode == upWhereKeyOnly) : mode == upWhereKeyOnly;
    if (keyOnly && values == 1 && nulls == 0)
        sql.keyColumn = plan.fields[valueAt].column;
    if (m_whereLinesLater) {   // GenUpdateSQL looks its whole statement up first
        m_wherePlan = &plan;
        return;
    }
    const QByteArray marks = own.isEmpty() ? ShapeIn(sql.key, at, size) : own;
    const QStringList& where = WhereLines(plan, marks, head);
    if (head.isEmpty() && !sql.lines.isEmpty())
        sql.lines += where;
    else
        sql.lines = where;
}

const QStringList& TQXSQLResolver::WhereLines(Plan& plan, const QByteArray& shape, const QString& head)
{
    return ShapeLines(plan, shape, [&] {
        QByteArray marks(shape.constData(), shape.size());
        if (head.isEmpty() && marks.startsWith('W'))
            UnindexedComparisons(plan, marks.data());
        QStringList lines;
        if (!head.isEmpty())
            lines << head;
        lines << QStringLiteral("where");
        for (int i = 0; i < plan.fields.size(); ++i) {
            if (marks[i + 1] == 'n')
                lines << u' ' + plan.fields[i].column + QStringLiteral(" is null and");
            else if (marks[i + 1] == 'v')
                lines << u' ' + plan.fields[i].column + QStringLiteral(" = ? and");
            else if (marks[i + 1] == 'p')
                lines << QStringLiteral(" +") + plan.fields[i].column + QStringLiteral(" = ? and");
        }
        lines.last().chop(4);
        return lines;
    });
}

// An UPDATE's WHERE compares every old value, so SQLite's planner may find
// the row through any index whose columns it compares (a unique code's
// index costs a collated compare a level, against the key's integer seek).
// When the WHERE compares the whole primary key by value, the key finds the
// row: the other text columns are written "+column = ?", which SQLite does
// not look up through an index and compares as "column = ?" (the column's
// collation; the resolver binds a text column's value as text, which the
// column's text affinity leaves as it is). The same rows match. Made on
// SQLite only, when a WHERE's lines are built (WhereLines: 'v' becomes 'p'
// in a copy of its shape); the plan's lines go with a change of connection.
void TQXSQLResolver::UnindexedComparisons(Plan& plan, char* shape)
{
    if (m_dsProvider->RequireDataSet().GetConnection().BackendKind() != platform::sql::Backend::SQLite)
        return;
    // Whether the plan holds every column of the target's primary key (and
    // it has one), worked out once per plan and kept with its lines under a
    // key no shape has.
    static const QByteArray holdsKey = QByteArrayLiteral("\x01K");
    const bool wholeKey = !ShapeLines(plan, holdsKey, [&] {
                               qsizetype inTable = 0;
                               for (const platform::sql::ColumnInfo& column : TableColumns(plan.target))
                                   inTable += column.primaryKey ? 1 : 0;
                               qsizetype inPlan = 0;
                               for (const PlanField& f : std::as_const(plan.fields))
                                   inPlan += f.info.primaryKey ? 1 : 0;
                               return inTable > 0 && inPlan == inTable ? QStringList{QStringLiteral("1")}
                                                                       : QStringList{};
                           }).isEmpty();
    if (!wholeKey)
        return;
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        if (plan.fields[i].info.primaryKey && shape[i + 1] != 'v')
            return;
    }
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        const platform::sql::ColumnInfo& info = plan.fields[i].info;
        if (shape[i + 1] == 'v' && !info.primaryKey &&
            (info.type == FieldType::String || info.type == FieldType::WideString || info.type == FieldType::FixedChar))
            shape[i + 1] = 'p';
    }
}

QList<TQXSQLResolver::GeneratedSQL> TQXSQLResolver::Generate(TQXUpdateTree& tree, TUpdateKind kind, bool inPlace)
{
    TQXUpdateTables& tables = m_dsProvider->UpdateTables();
    if (tree.TableName.isEmpty() && tables.Count() == 0)
        throw DataError(QStringLiteral("Unable to resolve records.  Table name not found."));
    const QString alias = tree.HasObjectFields ? QStringLiteral("A") : QString();
    QList<GeneratedSQL> out;
    out.reserve(std::max(1, tables.Count()));   // at most one statement a table
    auto one = [&] {
        GeneratedSQL sql;
        sql.table = m_target;
        sql.inPlace = inPlace && kind == ukModify;
        bool run = true;
        switch (kind) {
        case ukModify: run = GenUpdateSQL(tree, sql, alias); break;
        case ukInsert: run = GenInsertSQL(tree, sql); break;
        case ukDelete: GenDeleteSQL(tree, sql, alias); break;
        }
        if (!run || sql.lines.isEmpty()) {
            if (sql.inPlace && sql.refs.capacity() > spareUpdateRefs.capacity()) {
                sql.refs.clear();
                spareUpdateRefs.swap(sql.refs);
            }
            return;
        }
        // The converted values are all made: their places are final now.
        if (!sql.converted.isEmpty()) {
            qsizetype next = 0;
            for (const Variant*& v : sql.refs)
                if (!v)
                    v = &std::as_const(sql.converted)[next++];
        }
        out.append(std::move(sql));
    };
    if (tables.Count() == 0) {
        m_table = nullptr;
        m_target = tree.TableName;
        one();
    } else {
        for (int i = 0; i < tables.Count(); ++i) {
            m_table = &tables.Items(i);
            m_target = m_table->TableName();
            try {
                one();
            } catch (...) {
                m_table = nullptr;
                throw;
            }
        }
        m_table = nullptr;
    }
    return out;
}

QList<TQXSQLResolver::GeneratedSQL> TQXSQLResolver::GenerateStatements(TQXUpdateTree& tree, TUpdateKind kind)
{
    return Generate(tree, kind, false);
}

void TQXSQLResolver::InternalDoUpdate(TQXUpdateTree& tree, TUpdateKind kind)
{
    m_generated.clear();
    // Run at once through the apply's kept statements, an update binds its
    // values where they lie.
    QList<GeneratedSQL> statements = Generate(tree, kind, m_cacheStatements);
    // An update's params or refs list, emptied, goes back for the next
    // row's (spareUpdateParams, spareUpdateRefs) once its statement has run
    // or failed.
    struct Recycle {
        QList<GeneratedSQL>& statements;
        bool on;
        ~Recycle()
        {
            if (!on || statements.size() != 1)
                return;
            GeneratedSQL& sql = statements.front();
            if (sql.params.capacity() > spareUpdateParams.capacity()) {
                sql.params.clear();
                spareUpdateParams.swap(sql.params);
            }
            if (sql.refs.capacity() > spareUpdateRefs.capacity()) {
                sql.refs.clear();
                spareUpdateRefs.swap(sql.refs);
            }
        }
    } recycle{statements, kind == ukModify};
    const bool capture = kind == ukInsert && (m_dsProvider->Options & poPropogateChanges);
    auto run = [&](const GeneratedSQL& sql) {
        DoExecSQL(sql);
        if (!capture)
            return;
        try {
            CaptureGenerated(tree, sql.table);
        } catch (const std::exception&) {
            // The row is written; without the number the client keeps what it sent.
        }
    };
    if (statements.size() <= 1) {
        for (const GeneratedSQL& sql : statements)
            run(sql);
        return;
    }
    // The tables of one row are written together or not at all.
    platform::sql::Connection& c = m_dsProvider->RequireDataSet().GetConnection();
    static const QString savepoint = QStringLiteral("qx_row");
    c.Savepoint(savepoint);
    try {
        for (const GeneratedSQL& sql : statements)
            run(sql);
    } catch (const AbortApply&) {
        throw;
    } catch (...) {
        try {
            c.RollbackToSavepoint(savepoint);
            c.ReleaseSavepoint(savepoint);
        } catch (const std::exception&) {
            // The statement's own error is the one to report.
        }
        throw;
    }
    c.ReleaseSavepoint(savepoint);
}

namespace {

// Rows and values of one multi-row INSERT: few enough distinct row counts to
// keep the prepared statements of an apply few, and the values well below
// both backends' parameter limits.
constexpr qsizetype DeferredChunkRows = 100;
constexpr qsizetype DeferredChunkValues = 8000;

// When a second row joins a held run (DeferredRun), the run makes room for
// the rows left in the delta at once, at most HeldRunRoom of them (past
// them its lists grow as lists do): its values are not moved again and
// again as the list grows a row at a time.
constexpr qsizetype HeldRunRoom = 4096;
// A held run of inserts of more rows than this is not widened for a row
// that sets other nullable columns (DeferInsert).
constexpr qsizetype WidenedRunRows = 32;
// The rows left in the delta from its current one, at most HeldRunRoom.
qsizetype RowsLeftForRun(const TQXPacketDataSet& delta)
{
    return std::clamp<qsizetype>(qsizetype(delta.RecordCount()) - delta.RecNo() + 1, 1, HeldRunRoom);
}
template <typename Run>
void MakeRoomForRun(Run& run, const TQXPacketDataSet& delta)
{
    if (run.Rows() != 1)
        return;
    const qsizetype left = RowsLeftForRun(delta);
    run.values.reserve(run.values.size() + run.Width(0) * left);
    run.ends.reserve(1 + left);
}

// The table a row joining the held run writes, set as the resolver's
// current table and target as Generate sets them for the table's
// statement: the provider's one update table (nullptr: the tree's own
// table); false, nothing set, when the provider writes more than one table
// or the row's target is not the run's.
bool TakeHeldRunTable(TQXUpdateTables& tables, const QString& treeTable, const QString& runTable,
                      TQXUpdateTable*& current, QString& currentTarget)
{
    if (tables.Count() > 1)
        return false;
    TQXUpdateTable* table = tables.Count() == 1 ? &tables.Items(0) : nullptr;
    const QString& target = table ? table->TableName() : treeTable;
    if (target.isEmpty() || target != runTable)
        return false;
    current = table;
    currentTarget = runTable;
    return true;
}

// Clears the resolver's current table when a join attempt ends.
struct TableClearedOnExit {
    TQXUpdateTable*& table;
    ~TableClearedOnExit() { table = nullptr; }
};

// The held run of inserts' shape worked out once per plan (JoinHeldInsert;
// emptied when DeferInsert begins a run): the fields the run leaves unset,
// as marks by their place in the delta's row, and each field it sets, in
// the plan's order. A row of a wide table sets few of its fields: the unset
// ones are then checked a word of marks at a time against the row's marks
// of what it assigns, without going through the plan's fields.
struct HeldInsertMarks {
    // A set field's values are checked by its column's ColumnCheck, made
    // once (CheckedColumnValue).
    struct Set {
        int field = 0;   // in the plan
        int index = 0;   // in the delta's row
        bool null = false;   // a row without a value takes NULL (NullDefaultColumns)
        ColumnCheck check;
    };
    const void* owner = nullptr;
    const void* plan = nullptr;
    const void* map = nullptr;
    QByteArray shape;
    bool joins = false;        // false: no row takes the run's shape
    // The fields the run leaves unset, marked by their delta index, one
    // word per 64 of the row's fields: read against the row's own marks of
    // its assigned fields (PacketRow::AssignedBits), a word compared instead
    // of a value read per unset field.
    std::vector<std::uint64_t> unset;
    std::vector<Set> set;
};
thread_local HeldInsertMarks heldInsertMarks;

void MarkUnset(std::vector<std::uint64_t>& marks, int index)
{
    const std::size_t word = std::size_t(index) / 64;
    if (marks.size() <= word)
        marks.resize(word + 1);
    marks[word] |= std::uint64_t(1) << (index % 64);
}

// SQLite: the columns of a table that an INSERT leaving them out sets to
// NULL (nullable, no default, not in the key), lower case: an explicit NULL
// there stores the same row, so rows that leave out different ones of them
// still share one multi-row INSERT (SQLite has no DEFAULT in VALUES). Read
// from the schema once per connection, table and schema version (the
// catalogue's, which DDL and its roll-back change); none when the version
// is not known.
struct NullDefaults {
    const void* connection = nullptr;
    QList<quint64> version;
    QString table;
    QSet<QString> columns;
    // The names as the schema writes them, of those columns and of the
    // others: a plan's column named so is answered without a lower-case copy.
    QSet<QString> named, others;
};
thread_local NullDefaults nullDefaults;

const NullDefaults& NullDefaultColumns(platform::sql::Connection& c, const QString& table)
{
    NullDefaults& known = nullDefaults;
    QList<quint64> version;
    if (!c.Types().AppendVersion(version)) {
        known = {};
        return known;
    }
    if (known.connection != &c || known.table != table || known.version != version) {
        known = {};
        platform::sql::Statement st = c.Query(
            QStringLiteral("SELECT name, CASE WHEN \"notnull\" = 0 AND dflt_value IS NULL AND pk = 0 THEN 1 ELSE 0 END "
                           "FROM pragma_table_info(?)"),
            {Variant(BareTableName(table))});
        while (st.Next()) {
            const QString name = st.Value(0).ToString();
            if (st.Value(1).ToInt() != 0) {
                known.columns.insert(name.toLower());
                known.named.insert(name);
            } else {
                known.others.insert(name);
            }
        }
        known.connection = &c;
        known.table = table;
        known.version = std::move(version);
    }
    return known;
}


// Whether a plan's field (updatable, its column's name) writes one of those
// columns.
bool TakesNull(const NullDefaults& nulls, bool updatable, const QString& column)
{
    if (!updatable || column.isEmpty())
        return false;
    if (nulls.named.contains(column))
        return true;
    if (nulls.others.contains(column))
        return false;
    return nulls.columns.contains(column.toLower());
}

} // namespace

// What Generate would give such a row is the held run's own statement (the
// key is the plan's id and the shape): only the values are made. A value
// that does not convert refuses the row as Generate's exception does (its
// conversion runs in the same field order, so the same value fails).
bool TQXSQLResolver::JoinHeldInsert(TQXUpdateTree& tree, Deferral& answer)
{
    if (!TakeHeldRunTable(m_dsProvider->UpdateTables(), tree.TableName, m_deferred.table, m_table, m_target))
        return false;
    TableClearedOnExit reset{m_table};
    const Plan& plan = PlanFor(tree, m_table ? &m_table->UpdateFieldList() : nullptr);
    const QByteArray& shape = m_deferred.shape;
    if (plan.id != m_deferred.plan || shape.size() != plan.fields.size() + 1)
        return false;
    HeldInsertMarks& held = heldInsertMarks;
    if (held.owner != this || held.plan != &plan || held.map != plan.map.get() || held.shape != shape) {
        held = {};
        held.joins = true;
        platform::sql::Connection& c = m_dsProvider->RequireDataSet().GetConnection();
        const NullDefaults* nulls = c.BackendKind() == platform::sql::Backend::SQLite
                                         ? &NullDefaultColumns(c, m_deferred.table)
                                         : nullptr;
        for (qsizetype i = 0; i < plan.fields.size(); ++i) {
            const PlanField& f = plan.fields[i];
            const bool sets = shape[i + 1] == '1';
            if (!f.updatable)
                held.joins = held.joins && !sets;   // never set
            else if (sets)
                held.set.push_back(
                    {int(i), f.field->index, nulls && TakesNull(*nulls, f.updatable, f.info.name), ColumnCheckOf(f.info)});
            else
                MarkUnset(held.unset, f.field->index);
        }
        held.owner = this;
        held.plan = &plan;
        held.map = plan.map.get();
        held.shape = shape;
    }
    if (!held.joins)
        return false;
    TQXInternalPacketDataSet& delta = tree.Delta();
    // A field set where the run leaves it unset, or the other way round,
    // gives another shape: the row does not join.
    const platform::PacketRow* newRow = NewValues(delta);
    if (!newRow) {
        if (!held.set.empty())
            return false;
    } else {
        for (std::size_t w = 0; w < held.unset.size(); ++w)
            if (newRow->AssignedBits(int(w)) & held.unset[w])
                return false;
    }
    // The row's values go straight into the run's, converted in the plan's
    // order; a row that does not join leaves none there.
    MakeRoomForRun(m_deferred, delta);
    QList<Variant>& values = m_deferred.values;
    try {
        for (const HeldInsertMarks::Set& set : held.set) {
            const Variant& v = newRow->Value(set.index);
            if (v.IsUnassigned()) {
                if (set.null) {
                    values.append(Variant::Null());
                    continue;
                }
                m_deferred.DropOpenRow();
                return false;
            }
            {
                const PlanField& f = plan.fields[set.field];
                values.append(CheckedColumnValue(set.check, f.field->fieldName, f.info, v));
            }
        }
    } catch (const std::exception&) {
        m_deferred.DropOpenRow();
        answer = Deferral::Refused;   // resolved alone, it fails with its own text
        return true;
    }
    m_deferred.EndRow();
    m_deferred.shapes.append(shape);
    answer = Deferral::Deferred;
    return true;
}

TQXCustomResolver::Deferral TQXSQLResolver::DeferInsert(TQXUpdateTree& tree)
{
    if (!m_cacheStatements)
        return Deferral::Refused;
    if (m_deferred.Rows() != 0 && m_deferred.kind == ukInsert && !m_deferred.mixed && m_deferred.plan != 0) {
        Deferral answer = Deferral::Refused;
        if (JoinHeldInsert(tree, answer))
            return answer;
    }
    QList<GeneratedSQL> statements;
    try {
        statements = Generate(tree, ukInsert, false);
    } catch (const std::exception&) {
        return Deferral::Refused;   // resolved alone, it fails with its own text
    }
    if (statements.size() != 1 || statements.front().key.isEmpty() || statements.front().lines.size() != 4)
        return Deferral::Refused;
    // SQLite: a row whose columns differ from the held run's only in columns an
    // omitted value leaves NULL (NullDefaultColumns) joins the run: the run
    // then sets every column either sets, and a row without a value of one
    // gives NULL there, which stores the rows as their own statements would.
    const auto widenHeldInsert = [&](GeneratedSQL& sql) -> bool {
        DeferredRun& run = m_deferred;
        if (run.kind != ukInsert || run.mixed || run.table != sql.table || run.plan == 0 || run.plan != sql.plan ||
            run.shape.size() != sql.shape.size() || sql.params.size() != sql.shape.count('1'))
            return false;
        platform::sql::Connection& c = m_dsProvider->RequireDataSet().GetConnection();
        if (c.BackendKind() != platform::sql::Backend::SQLite)
            return false;
        if (!TakeHeldRunTable(m_dsProvider->UpdateTables(), tree.TableName, run.table, m_table, m_target))
            return false;
        TableClearedOnExit reset{m_table};
        Plan& plan = PlanFor(tree, m_table ? &m_table->UpdateFieldList() : nullptr);
        if (plan.id != run.plan || plan.fields.size() + 1 != run.shape.size())
            return false;
        const NullDefaults& nulls = NullDefaultColumns(c, run.table);
        QByteArray all = run.shape;
        for (qsizetype i = 1; i < all.size(); ++i) {
            if (run.shape[i] == sql.shape[i])
                continue;
            if (!TakesNull(nulls, plan.fields[i - 1].updatable, plan.fields[i - 1].info.name))
                return false;
            all[i] = '1';
        }
        // A row's values laid out in the run's columns, NULL where it has none.
        const auto widened = [&all](Variant* row, const QByteArray& shape, QList<Variant>& out) {
            qsizetype at = 0;
            for (qsizetype i = 1; i < all.size(); ++i) {
                if (all[i] != '1')
                    continue;
                out.append(shape[i] == '1' ? std::move(row[at++]) : Variant::Null());
            }
        };
        // Widening moves every value held: a long run is written as it is,
        // and the row begins the next run (which widens at its second row).
        if (all != run.shape && run.Rows() > WidenedRunRows)
            return false;
        if (all != run.shape) {
            QList<Variant> values;
            QList<qsizetype> ends;
            // Room for the rows left in the delta too (the run's lists are
            // not moved again and again as they grow a row at a time).
            const qsizetype room = run.Rows() + RowsLeftForRun(tree.Delta());
            values.reserve(all.count('1') * room);
            ends.reserve(room);
            for (qsizetype r = 0; r < run.Rows(); ++r) {
                widened(run.values.data() + run.Start(r), run.shape, values);
                ends.append(values.size());
            }
            run.values = std::move(values);
            run.ends = std::move(ends);
            run.shape = all;
            run.key = ShapeKey(plan, all);
            run.lines = ShapeLines(plan, all, [&] { return InsertLines(plan, all); });
            for (QByteArray& shape : run.shapes)
                shape = all;
            heldInsertMarks = {};
        }
        QList<Variant> row;
        row.reserve(all.count('1'));
        widened(sql.params.data(), sql.shape, row);
        run.Append(std::move(row));
        run.shapes.append(all);
        return true;
    };
    GeneratedSQL& sql = statements.front();
    if (m_deferred.Rows() != 0 && m_deferred.key != sql.key && widenHeldInsert(sql))
        return Deferral::Deferred;
    if (m_deferred.Rows() != 0 && (m_deferred.key != sql.key || m_deferred.table != sql.table)) {
        // Another set of columns of the same plan: one statement on
        // PostgreSQL, whose VALUES rows take DEFAULT where a row sets no
        // value (SQLite has no DEFAULT there).
        if (m_deferred.kind != ukInsert || m_deferred.table != sql.table || m_deferred.plan == 0 ||
            m_deferred.plan != sql.plan ||
            m_deferred.shape.size() != sql.shape.size() ||
            m_dsProvider->RequireDataSet().GetConnection().BackendKind() != platform::sql::Backend::PostgreSQL)
            return Deferral::Flush;
        m_deferred.mixed = true;
        for (qsizetype i = 1; i < sql.shape.size(); ++i)
            if (sql.shape[i] == '1')
                m_deferred.shape[i] = '1';
    }
    if (m_deferred.Rows() == 0) {
        heldInsertMarks = {};
        m_deferred.table = sql.table;
        m_deferred.key = sql.key;
        m_deferred.lines = sql.lines;
        m_deferred.values.clear();
        m_deferred.plan = sql.plan;
        m_deferred.columns = sql.planColumns;
        m_deferred.shape = sql.shape;
        m_deferred.mixed = false;
    }
    m_deferred.Append(std::move(sql.params));
    m_deferred.shapes.append(std::move(sql.shape));
    return Deferral::Deferred;
}

namespace {

// The lines of a multi-row INSERT of a mixed run (DeferredRun): the columns
// any row sets, each row's values with DEFAULT for the columns it leaves
// unset; its key names the plan, the columns and each row's shape.
void MixedInsert(const QString& table, const QStringList& columns, const QByteArray& all,
                 const QList<QByteArray>& shapes, quint64 plan, QStringList& lines, QByteArray& key)
{
    QString names = QStringLiteral("  (");
    for (qsizetype i = 1; i < all.size(); ++i) {
        if (all[i] == '1')
            names += columns[i - 1] + QStringLiteral(", ");
    }
    names.chop(2);
    QString values;
    key = QByteArrayLiteral("M");
    key.append(reinterpret_cast<const char*>(&plan), sizeof plan);
    key += all;
    for (const QByteArray& shape : shapes) {
        key += '/';
        key += shape;
        values += values.isEmpty() ? QStringLiteral("  (") : QStringLiteral(",\n  (");
        for (qsizetype i = 1; i < all.size(); ++i) {
            if (all[i] == '1')
                values += shape[i] == '1' ? QStringLiteral("?, ") : QStringLiteral("DEFAULT, ");
        }
        values.chop(2);
        values += u')';
    }
    lines = {QStringLiteral("insert into ") + table, names + u')', QStringLiteral("values"), values};
}

// The compared fields of the held run of deletes worked out once a run
// (JoinHeldDelete; emptied when DeferDelete begins a run): for each field
// a deleted row compares, where its old value is in the delta's row and
// whether the run's shape has a value ('v') or IS NULL ('n') there. A
// field compared only when changed is never compared for a deleted row
// (it has no new values): its mark is '0'. Kept for one resolver, plan,
// field map, mode and run key. With each compared value, the last row's
// old value and what it converted to (ColumnValue): a row whose old value
// is the same (packet::SameValue: type and value) takes that converted
// value, as converting it again gives it (a value that fails to convert is
// never kept); emptied with the marks when a run begins.
struct HeldDeleteMarks {
    struct Compared {
        int index = 0;   // in the delta's row
        int field = 0;   // in the plan
        bool converted = false;   // lastOld and lastValue are set
        Variant lastOld, lastValue;
    };
    const void* owner = nullptr;
    const void* plan = nullptr;
    const void* map = nullptr;
    int mode = -1;
    bool tables = false;
    QByteArray key;
    bool joins = false;   // false: no deleted row takes the run's shape
    // The fields the shape compares as IS NULL (their places in the
    // delta's row), tested first in one tight pass; then those it compares
    // with a value, in the WHERE's order (the order of the row's values).
    std::vector<int> nulls;
    std::vector<Compared> compared;
};
thread_local HeldDeleteMarks heldDeleteMarks;

// packet::SameValue (the same type and value: a double bit for bit, a text
// code unit for code unit), a text that shares its data with the other
// (the rows of a delta and of a held run share equal texts) found equal
// without comparing it.
bool SameHeldValue(const Variant& a, const Variant& b)
{
    if (a.Type() == platform::VariantType::String && b.Type() == platform::VariantType::String) {
        const QString& x = a.StringRef();
        const QString& y = b.StringRef();
        return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
    }
    return platform::packet::SameValue(a, b);
}

} // namespace

// A delete that joins the held run of deletes: its WHERE's shape and old
// values worked out from the run's plan as GenWhereSQL works them out, the
// statements not made (Generate); true when the row's table, plan and
// shape are the run's (answer: Deferred, or Flush when a value does not
// convert: resolved alone, it fails with its own text), else false (the
// row goes the long way, which flushes the run).
bool TQXSQLResolver::JoinHeldDelete(TQXUpdateTree& tree, Deferral& answer)
{
    if (!TakeHeldRunTable(m_dsProvider->UpdateTables(), tree.TableName, m_deferred.table, m_table, m_target))
        return false;
    TableClearedOnExit reset{m_table};
    const QStringList* names = nullptr;
    if (m_table)
        names = m_table->UpdateMode == upWhereKeyOnly ? &m_table->KeyFieldList() : &m_table->UpdateFieldList();
    Plan& plan = PlanFor(tree, names);
    const QList<PlanField>& fields = std::as_const(plan.fields);
    // The run's key: the delete's letter, the plan's id and the WHERE's
    // shape (GenDeleteSQL, GenWhereSQL: the letter again, then a mark a
    // plan field).
    const char letter = tree.HasObjectFields ? 'd' : 'D';
    const QByteArray& key = m_deferred.key;
    constexpr qsizetype idEnd = 1 + qsizetype(sizeof plan.id);
    if (key.size() != idEnd + fields.size() + 1 || key[0] != letter || key[idEnd] != letter ||
        std::memcmp(key.constData() + 1, &plan.id, sizeof plan.id) != 0)
        return false;
    const char* const shape = key.constData() + idEnd;
    TQXInternalPacketDataSet& ds = tree.Delta();
    const platform::PacketRow* oldRow = OldValues(ds);
    const platform::PacketRow* newRow = NewValues(ds);
    // The row's parameters go straight into the run's values (no list a
    // row); a row that does not join leaves none there.
    MakeRoomForRun(m_deferred, ds);
    QList<Variant>& params = m_deferred.values;
    // Collects the row's parameters (false: the row does not join the
    // run); a value that cannot be converted leaves the row to be
    // resolved alone, where it fails with its own text.
    const auto join = [&](auto&& collect) {
        try {
            if (!collect()) {
                m_deferred.DropOpenRow();
                return false;
            }
        } catch (const std::exception&) {
            m_deferred.DropOpenRow();
            answer = Deferral::Flush;
            return true;
        }
        m_deferred.EndRow();
        answer = Deferral::Deferred;
        return true;
    };
    const TUpdateMode mode = m_dsProvider->UpdateMode;
    if (oldRow && !newRow) {
        // A deleted row: its marks as the run's, worked out once.
        HeldDeleteMarks& held = heldDeleteMarks;
        if (held.owner != this || held.plan != &plan || held.map != plan.map.get() || held.mode != int(mode) ||
            held.tables != (m_table != nullptr) || held.key != key) {
            held = {};
            held.joins = true;
            for (const QChar mark : WhereFields(plan.lines, fields, mode, m_table != nullptr)) {
                const int i = mark.unicode() & ~WhenChanged;
                const char at = shape[i + 1];
                if (mark.unicode() & WhenChanged) {
                    held.joins = held.joins && at == '0';
                    continue;
                }
                held.joins = held.joins && (at == 'v' || at == 'n');
                if (at == 'v')
                    held.compared.push_back({fields[i].field->index, i, false, {}, {}});
                else
                    held.nulls.push_back(fields[i].field->index);
            }
            std::sort(held.nulls.begin(), held.nulls.end());
            held.owner = this;
            held.plan = &plan;
            held.map = plan.map.get();
            held.mode = int(mode);
            held.tables = m_table != nullptr;
            held.key = key;
        }
        if (!held.joins)
            return false;
        // The next row's values are fetched into the cache while this one
        // is worked on: the delta's rows, written when it was made, are
        // cold by now, and the test of the null fields below (a byte of
        // each value) waited on memory row after row.
        const auto& rows = ds.Packet().rows;
        if (const size_t next = size_t(ds.RecNo()); next < rows.size())
            rows[next].Prefetch();
        for (const int i : held.nulls) {
            if (!oldRow->IsEmpty(i))
                return false;
        }
        return join([&] {
            for (HeldDeleteMarks::Compared& c : held.compared) {
                const Variant& old = oldRow->Value(c.index);
                if (old.IsEmpty())
                    return false;
                if (c.converted && SameHeldValue(old, c.lastOld)) {
                    params.append(c.lastValue);
                    continue;
                }
                params.append(ColumnValue(fields[c.field], old));
                c.lastOld = old;
                c.lastValue = params.back();
                c.converted = true;
            }
            return true;
        });
    }
    const QString& marks = WhereFields(plan.lines, fields, mode, m_table != nullptr);
    return join([&] {
        for (const QChar mark : marks) {
            const int i = mark.unicode() & ~WhenChanged;
            const PlanField& f = fields[i];
            const int index = f.field->index;
            char at = '0';
            if (!(mark.unicode() & WhenChanged) || (newRow && !newRow->IsUnassigned(index))) {
                const Variant* old = oldRow ? &oldRow->Value(index) : nullptr;
                at = !old || old->IsEmpty() ? 'n' : 'v';
                if (at == 'v' && shape[i + 1] == 'v')
                    params.append(ColumnValue(f, *old));
            }
            if (shape[i + 1] != at)
                return false;
        }
        return true;
    });
}

TQXCustomResolver::Deferral TQXSQLResolver::DeferDelete(TQXUpdateTree& tree)
{
    if (!m_cacheStatements)
        return Deferral::Refused;
    const bool pending = m_deferred.Rows() != 0;
    // A modification is held here too, on PostgreSQL: its one-row UPDATE
    // with the rows that set the same columns and compare the same way,
    // written by one joined UPDATE (WriteDeferred). SQLite runs a row's UPDATE about as fast as a
    // row of a joined one (UPDATE … FROM a VALUES table measured no faster
    // for 100 rows), and a run would add a savepoint: there each is written
    // alone.
    const TUpdateKind kind = tree.Delta().UpdateStatus() == platform::rsDeleted ? ukDelete : ukModify;
    if (kind == ukModify &&
        m_dsProvider->RequireDataSet().GetConnection().BackendKind() != platform::sql::Backend::PostgreSQL)
        return pending ? Deferral::Flush : Deferral::Refused;
    EndedRun& ended = EndedRunOf();
    if (pending && kind == ukDelete && m_deferred.kind == ukDelete) {
        Deferral answer = Deferral::Refused;
        if (JoinHeldDelete(tree, answer)) {
            ended = {};
            return answer;
        }
    }
    QList<GeneratedSQL> statements;
    if (ended.resolver == this && ended.delta == &tree.Delta() && ended.recNo == tree.Delta().RecNo() && !pending) {
        statements = std::move(ended.statements);
        ended = {};
    } else {
        ended = {};
        try {
            statements = Generate(tree, kind, false);
        } catch (const std::exception&) {
            // Written alone, it fails with its own text.
            return pending ? Deferral::Flush : Deferral::Refused;
        }
    }
    if (statements.size() != 1 || statements.front().key.isEmpty() || statements.front().lines.size() < 3 ||
        (kind == ukDelete && !statements.front().keyColumn.isEmpty() && statements.front().params.size() != 1))
        return pending ? Deferral::Flush : Deferral::Refused;
    GeneratedSQL& sql = statements.front();
    if (pending && (m_deferred.kind != kind || m_deferred.key != sql.key || m_deferred.table != sql.table)) {
        if (kind != ukModify)   // held deletes may run record hooks before the row comes back
            return Deferral::Flush;
        ended.resolver = this;
        ended.delta = &tree.Delta();
        ended.recNo = tree.Delta().RecNo();
        ended.statements = std::move(statements);
        return Deferral::Flush;
    }
    if (!pending) {
        heldDeleteMarks = {};
        m_deferred = {};
        m_deferred.kind = kind;
        m_deferred.table = sql.table;
        m_deferred.key = sql.key;
        m_deferred.lines = sql.lines;
        if (kind == ukDelete && !sql.keyColumn.isEmpty())
            m_deferred.columns = {sql.keyColumn};
    }
    m_deferred.Append(std::move(sql.params));
    return Deferral::Deferred;
}

namespace {

// Keys of one DELETE … IN (…), and rows of one DELETE whose WHERE repeats
// the rows' comparisons joined by OR (SQLite nests each OR one level deeper
// and allows 1,000 levels); a chunk is padded to the next power of two with
// its last row, so that few statements serve every row count.
constexpr qsizetype DeferredDeleteKeys = 1024;
constexpr qsizetype DeferredDeleteRows = 64;

QByteArray StatementKey(const QByteArray& lineKey, const QString& text, const QList<Variant>& params);
template <typename Run>
qsizetype SameTypesEnd(const Run& run, qsizetype from);

// A one-row DELETE's native text split for the rows' comparisons joined by
// OR: the text before its WHERE and the WHERE's conditions, whose marks are
// plain positional ones (no numbered or named parameters, no quotes that
// could hold a mark). False when the text has another form.
struct OredDelete {
    QString head;
    QString where;   // the conditions with marks
    QString fixed;   // the conditions without (the run's IS NULL tests), or empty
};

// The WHERE's conditions one a line, joined by " and" (as GenWhereSQL
// writes them): those without a mark are the same for every row of a run
// and are written once, before the rows' conditions joined by OR. False
// when the lines have another form.
bool SplitFixedConditions(QStringView where, QString& fixed, QString& marked)
{
    static constexpr QLatin1StringView joint(" and");
    QStringList withMarks, without;
    const QList<QStringView> lines = where.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith(joint, Qt::CaseInsensitive))
                return false;
            line.chop(joint.size());
        }
        if (line.trimmed().isEmpty() || line.count(u'(') != line.count(u')'))
            return false;
        (line.contains(u'?') ? withMarks : without).append(line.toString());
    }
    if (withMarks.isEmpty())
        return false;
    fixed = without.join(QStringLiteral(" and\n"));
    marked = withMarks.join(QStringLiteral(" and\n"));
    return true;
}

bool SplitOredDelete(const QString& text, qsizetype params, OredDelete& out)
{
    static constexpr QLatin1StringView whereLine("\nwhere\n");
    const qsizetype at = text.indexOf(whereLine);
    if (at < 0 || !text.startsWith(QLatin1StringView("delete from "), Qt::CaseInsensitive) ||
        text.left(at).contains(u'?'))
        return false;
    const QStringView where = QStringView(text).mid(at + whereLine.size());
    qsizetype marks = 0;
    for (qsizetype i = 0; i < where.size(); ++i) {
        const QChar ch = where[i];
        if (ch == u'\'' || ch == u'"' || ch == u'[' || ch == u'`' || ch == u'$' || ch == u':' || ch == u'@')
            return false;
        if (ch == u'?') {
            if (i + 1 < where.size() && where[i + 1].isDigit())
                return false;
            ++marks;
        }
    }
    if (marks != params || where.trimmed().isEmpty())
        return false;
    out.head = text.left(at);
    if (!SplitFixedConditions(where, out.fixed, out.where)) {
        out.fixed.clear();
        out.where = where.toString();
    }
    return true;
}

// The native DELETE of `rows` rows: the conditions without marks once, then
// each row's conditions in parentheses, joined by OR.
QString OredDeleteText(const OredDelete& parts, qsizetype rows)
{
    QString text;
    text.reserve(parts.head.size() + 8 + (parts.where.size() + 7) * rows);
    text += parts.head;
    text += QStringLiteral("\nwhere\n");
    if (!parts.fixed.isEmpty()) {
        text += parts.fixed;
        text += QStringLiteral(" and\n");
    }
    text += QStringLiteral("((");
    text += parts.where;
    text += u')';
    for (qsizetype i = 1; i < rows; ++i) {
        text += QStringLiteral("\n or (");
        text += parts.where;
        text += u')';
    }
    text += u')';
    return text;
}

} // namespace

int TQXSQLResolver::WriteDeferredDeletes(DeferredRun& run)
{
    const qsizetype rows = run.Rows();
    platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
    platform::sql::Connection& c = ds.GetConnection();
    // By one key: WHERE key IN (…); else each row's comparisons (all rows
    // of a run compare the same columns, a null old value as IS NULL).
    const bool byKey = !run.columns.isEmpty();
    // PostgreSQL plans a DELETE whose WHERE joins many rows' comparisons by
    // OR each time it runs it (a 64-row chunk of 120 compared columns cost
    // more than its 64 single-row deletes): there the rows' own deletes are
    // sent together instead.
    if (!byKey && c.BackendKind() == platform::sql::Backend::PostgreSQL)
        return WriteJoinedDeletes(run);
    const qsizetype perRow = std::max<qsizetype>(1, run.values.size() / std::max<qsizetype>(1, rows));
    const qsizetype chunk =
        byKey ? DeferredDeleteKeys
              : std::clamp<qsizetype>(DeferredChunkValues / perRow, 2, DeferredDeleteRows);
    qsizetype written = 0;
    // The lines of each width, built once for the run.
    QHash<qsizetype, QStringList> linesOf;
    // Each row's comparisons joined by OR: the one-row DELETE is rendered
    // (once a session, kept in m_renders) and its native WHERE repeated, as
    // the rewriter's cost grows with the text (a 64-row text of 45 compared
    // columns took it tens of milliseconds). Without a savepoint of the
    // apply (m_failFast): SQLite only.
    bool oredDeletes = !byKey && !m_failFast;
    qsizetype stretch = 0;   // the end of the stretch of rows of one set of value types
    bool split = false;
    OredDelete parts;
    QList<int> order;
    QByteArray stretchKey;
    // A row left alone is deleted by its own statement (as unwritten).
    while (rows - written >= 2) {
        const qsizetype n = std::min(chunk, rows - written);
        qsizetype width = 2;
        while (width < n)
            width *= 2;
        if (!byKey && oredDeletes) {
            // A stretch of rows whose values have the types the one-row
            // text was rendered with; a stretch of one row runs that text.
            // The one-row text, its parts and the statements' key are
            // worked out once a stretch.
            if (written >= stretch) {
                stretch = SameTypesEnd(run, written);
                const GeneratedSQL one = run.OneRow(written);
                const Rendered& rendered = RenderedOf(ds, one);
                split = SplitOredDelete(rendered.sql, rendered.order.size(), parts);
                order = rendered.order;
                stretchKey = StatementKey(run.key, QString(), one.params);
                stretchKey[0] = 'O';
            }
            if (split) {
                const qsizetype m = std::min(chunk, stretch - written);
                qsizetype w = 1;
                while (w < m)
                    w *= 2;
                const QByteArray key = stretchKey + 'w' + QByteArray::number(w);
                auto it = m_statements.find(key);
                if (it == m_statements.end())
                    it = m_statements.emplace(key, CachedStatement{{c, OredDeleteText(parts, w)}, order}).first;
                platform::sql::Statement& statement = it->second.statement.Get();
                const auto bound = [&] {
                    statement.Reset();
                    static const Variant null = Variant::Null();
                    int at = 0;
                    for (qsizetype r = 0; r < w; ++r) {
                        const Variant* row = run.Row(written + std::min(r, m - 1));
                        for (const int k : order) {
                            const Variant& v = row[k];
                            statement.Bind(++at, v.IsUnassigned() ? null : v);
                        }
                    }
                    return statement.Execute();
                };
                // One row removed per delete, else the chunk is undone (as below).
                if (!KeepStretch(c, [&] { return bound() == m; }))
                    return int(written);
                written += m;
                continue;
            }
            oredDeletes = false;   // another form: the whole text rendered, as below
        }
        GeneratedSQL sql;
        sql.table = run.table;
        sql.key = run.key + (byKey ? "in" : "or") + QByteArray::number(width);
        if (const auto built = linesOf.constFind(width); built != linesOf.cend()) {
            sql.lines = *built;
        } else if (byKey) {
            QString in = QStringLiteral(" ") + run.columns.front() + QStringLiteral(" in (?");
            in.reserve(in.size() + 3 * width);
            for (qsizetype i = 1; i < width; ++i)
                in += QStringLiteral(", ?");
            in += u')';
            sql.lines = {run.lines.front(), QStringLiteral("where"), in};
        } else {
            const QString one = u'(' + run.lines.mid(2).join(u'\n') + u')';
            QString any = u' ' + one;
            any.reserve((one.size() + 5) * width);
            for (qsizetype i = 1; i < width; ++i) {
                any += QStringLiteral("\n or ");
                any += one;
            }
            sql.lines = {run.lines.front(), QStringLiteral("where"), any};
        }
        linesOf.insert(width, sql.lines);
        // The run's rows are its own (taken from m_deferred): their values
        // move into the statement's; a row that fails is resolved again
        // from the delta, not from here.
        sql.params.reserve(width * perRow);
        const QList<Variant> last = run.RowList(written + n - 1);
        Variant* const held = run.values.data();
        for (qsizetype i = run.Start(written), end = run.ends[written + n - 1]; i < end; ++i)
            sql.params.append(std::move(held[i]));
        for (qsizetype i = n; i < width; ++i)
            sql.params += last;
        // One row removed per delete, else the chunk is undone: a row gone
        // or changed meanwhile, given twice or matching more than one row
        // fails or aborts as it does alone.
        if (!KeepStretch(c, [&] { return RunStatement(ds, sql) == n; }))
            return int(written);
        written += n;
    }
    return int(written);
}

bool TQXSQLResolver::KeepStretch(platform::sql::Connection& c, const std::function<bool()>& written)
{
    static const QString savepoint = QStringLiteral("qx_runs");
    if (!m_failFast)
        c.Savepoint(savepoint);
    bool undo = false;
    try {
        undo = !written();
    } catch (const std::exception&) {
        undo = true;
    }
    if (undo) {
        if (m_failFast)
            throw RetryApply{};
        c.RollbackToSavepoint(savepoint);
        c.ReleaseSavepoint(savepoint);
        // Prepared anew: what the roll-back undid (a text domain created for
        // the statement) may have gone with it.
        m_statements.clear();
        return false;
    }
    if (!m_failFast)
        c.ReleaseSavepoint(savepoint);
    return true;
}

namespace {

// While it lives, statements run without a savepoint each: a stretch runs
// in its own savepoint, or in the fail-fast apply's (see ApplyUpdates).
// At its end the setting is put back as it was found: a run inside a
// caller's scope that turned them off leaves them off.
struct NoStatementSavepoints {
    explicit NoStatementSavepoints(platform::sql::Connection& connection)
        : c(connection), was(connection.StatementSavepoints())
    {
        c.SetStatementSavepoints(false);
    }
    ~NoStatementSavepoints() { c.SetStatementSavepoints(was); }
    NoStatementSavepoints(const NoStatementSavepoints&) = delete;
    NoStatementSavepoints& operator=(const NoStatementSavepoints&) = delete;
    platform::sql::Connection& c;
    const bool was;
};

// The end of the stretch of rows of a held run (DeferredRun) from `from`
// whose values have the types of its first row's.
template <typename Run>
qsizetype SameTypesEnd(const Run& run, qsizetype from)
{
    const qsizetype rows = run.Rows();
    const qsizetype width = run.Width(from);
    const Variant* first = run.Row(from);
    qsizetype end = from + 1;
    for (; end < rows; ++end) {
        if (run.Width(end) != width)
            break;
        const Variant* row = run.Row(end);
        qsizetype k = 0;
        while (k < width && row[k].Type() == first[k].Type())
            ++k;
        if (k < width)
            break;
    }
    return end;
}

} // namespace

int TQXSQLResolver::WriteDeferredEach(DeferredRun& run, qsizetype from)
{
    const qsizetype rows = run.Rows();
    platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
    platform::sql::Connection& c = ds.GetConnection();
    const NoStatementSavepoints noSavepoints(c);
    GeneratedSQL sql;
    sql.table = run.table;
    sql.key = run.key;
    sql.lines = run.lines;
    qsizetype written = from;
    // A row left alone is deleted by its own statement (as unwritten).
    while (rows - written >= 2) {
        // A stretch of rows whose values have the same types: one statement.
        sql.params = run.RowList(written);
        CachedStatement& cached = StatementFor(ds, sql);
        QList<QList<Variant>> values;
        const qsizetype end = SameTypesEnd(run, written);
        for (qsizetype i = written; i < end; ++i) {
            QList<Variant> ordered;
            ordered.reserve(cached.order.size());
            const Variant* row = run.Row(i);
            for (const int k : cached.order) {
                const Variant& v = row[k];
                ordered.append(v.IsUnassigned() ? Variant::Null() : v);
            }
            values.append(std::move(ordered));
        }
        // One row removed per delete, else the stretch is undone and its
        // rows are deleted one by one (as unwritten), each failing or
        // aborting as it does alone.
        if (!KeepStretch(c, [&] {
                const QList<qint64> affected = cached.statement.ExecuteEach(values);
                return std::all_of(affected.cbegin(), affected.cend(), [](qint64 n) { return n == 1; });
            }))
            return int(written);
        written += values.size();
    }
    return int(written);
}

namespace {

// The key of a statement's text and value types in the resolver's caches:
// lines built from shapes by their key, others by their text; written into
// key (its block kept when it is not shared). value(i) is the i-th of n values.
template <typename Value>
void StatementKeyInto(QByteArray& key, const QByteArray& lineKey, const QString& text, qsizetype n, Value value)
{
    qsizetype at = 0;
    if (lineKey.isEmpty()) {
        key = 'T' + text.toUtf8();
        at = key.size();
        key.resize(at + 1 + n);
    } else {
        key.resize(1 + lineKey.size() + 1 + n);
        key[0] = 'S';
        std::copy(lineKey.cbegin(), lineKey.cend(), key.data() + 1);
        at = 1 + lineKey.size();
    }
    // The types written in place: one mark a value, no append a value.
    char* out = key.data() + at;
    *out++ = '\0';
    for (qsizetype i = 0; i < n; ++i)
        *out++ = char('A' + int(value(i).Type()));
}

QByteArray StatementKey(const QByteArray& lineKey, const QString& text, const QList<Variant>& params)
{
    QByteArray key;
    StatementKeyInto(key, lineKey, text, params.size(), [&](qsizetype i) -> const Variant& { return params[i]; });
    return key;
}

} // namespace

namespace {

// A one-row DELETE's native text split for a joined delete: the text before
// its WHERE, the WHERE with each "CAST(? AS type)" as the joined row's
// column qx_v.qx_pN, and those types. False when the text has another form.
struct JoinedDelete {
    QString head;
    QString set;   // an UPDATE's assignments, with the casts replaced as in where
    QString where;
    QStringList types;
    bool update = false;
};

// A one-row UPDATE's native text split the same way: its first line (the
// table and "set"), then its assignments and its WHERE, each
// "CAST(? AS type)" in either replaced in order of appearance (the native
// parameter order).
bool SplitJoinedDelete(const QString& text, qsizetype params, JoinedDelete& out)
{
    static constexpr QLatin1StringView whereLine("\nwhere\n");
    qsizetype at = -1;
    out.update = text.startsWith(QLatin1StringView("update "), Qt::CaseInsensitive);
    if (out.update) {
        at = text.indexOf(u'\n');
        if (at < 0 || !QStringView(text).left(at).trimmed().endsWith(QLatin1StringView(" set"), Qt::CaseInsensitive))
            return false;
    } else if (text.startsWith(QLatin1StringView("delete from "), Qt::CaseInsensitive)) {
        at = text.indexOf(whereLine);
    }
    if (at < 0 || text.left(at).contains(u'?'))
        return false;
    out.head = text.left(at);
    const QStringView body = QStringView(text).mid(at);
    static constexpr QLatin1StringView cast("CAST(? AS ");
    QString replaced;
    out.types.clear();
    qsizetype from = 0;
    for (qsizetype mark = body.indexOf(u'?'); mark >= 0; mark = body.indexOf(u'?', from)) {
        const qsizetype start = mark - 5;
        if (start < 0 || body.mid(start, cast.size()) != cast)
            return false;
        const qsizetype typeFrom = start + cast.size();
        qsizetype end = typeFrom;
        for (int depth = 0; end < body.size(); ++end) {
            const QChar ch = body[end];
            if (ch == u'\'' || ch == u'"' || ch == u'[' || ch == u'?')
                return false;
            if (ch == u'(')
                ++depth;
            else if (ch == u')' && depth-- == 0)
                break;
        }
        if (end >= body.size() || end == typeFrom)
            return false;
        out.types.append(body.mid(typeFrom, end - typeFrom).toString());
        replaced += body.mid(from, start - from);
        replaced += QStringLiteral("qx_v.qx_p") + QString::number(out.types.size());
        from = end + 1;
    }
    replaced += body.mid(from);
    if (out.types.isEmpty() || out.types.size() != params)
        return false;
    out.set.clear();
    out.where = replaced;
    if (out.update) {
        // The assignments end where the WHERE begins; both replaced alike.
        const qsizetype w = replaced.indexOf(whereLine);
        if (w <= 0)
            return false;
        out.set = replaced.left(w);
        out.where = replaced.mid(w);
    }
    return true;
}

// Whether a parameter cast to type compares as text (the text domains and
// PostgreSQL's own text types).
bool IsTextType(const QString& type)
{
    static const QRegularExpression text(
        QStringLiteral("^(tally_(n?text|n?vc[0-9]+|ch[0-9]+|guid)|text|varchar|bpchar|character varying)$"),
        QRegularExpression::CaseInsensitiveOption);
    return text.match(type).hasMatch();
}

// The columns one num_nulls() call tests: PostgreSQL takes at most 100
// arguments a function call, and a run of a wider row that named them all
// in one call failed every time, each chunk then going the one-by-one way.
constexpr qsizetype NullsPerCall = 100;

} // namespace

// The joined statement's WHERE with cheaper forms of the same conditions,
// each true for exactly the rows the one-row condition is true for:
// - a text column compared with a row's value first byte for byte
//   (COLLATE "C"), then, only if that fails, under the column's own
//   collation: byte-equal texts are equal under every collation, so the
//   OR is the column's comparison, and the case-insensitive one (an ICU
//   comparison a row) runs only for texts that differ in their bytes;
// - the run's IS NULL tests (the same for every row) as num_nulls()
//   of their columns (NullsPerCall a call) equal to their count.
// Conditions of another form stay as they are; a WHERE of another form is
// returned unchanged.
QString CheaperJoinedWhere(const QString& where, const QStringList& types)
{
    static constexpr QLatin1StringView whereLine("\nwhere\n");
    static constexpr QLatin1StringView joint(" and\n");
    if (!where.startsWith(whereLine))
        return where;
    static const QRegularExpression isNull(QStringLiteral("^ ?([A-Za-z_][A-Za-z0-9_]*) is null$"));
    static const QRegularExpression compared(QStringLiteral("^ ?([A-Za-z_][A-Za-z0-9_]*) = qx_v\\.qx_p([0-9]+)$"));
    const QStringList conditions = where.mid(whereLine.size()).split(joint);
    QStringList kept;
    QStringList nulls;
    for (const QString& line : conditions) {
        if (const QRegularExpressionMatch m = isNull.match(line); m.hasMatch()) {
            nulls << m.captured(1);
            continue;
        }
        if (const QRegularExpressionMatch m = compared.match(line); m.hasMatch()) {
            const qsizetype k = m.captured(2).toLongLong() - 1;
            if (k >= 0 && k < types.size() && IsTextType(types[k])) {
                const QString column = m.captured(1);
                const QString value = QStringLiteral("qx_v.qx_p") + m.captured(2);
                kept << QStringLiteral(" (") + column + QStringLiteral(" = ") + value + QStringLiteral(" COLLATE \"C\" or ") +
                            column + QStringLiteral(" = ") + value + u')';
                continue;
            }
        }
        kept << line;
    }
    if (nulls.size() >= 2) {
        for (qsizetype from = 0; from < nulls.size(); from += NullsPerCall) {
            const QStringList part = nulls.mid(from, NullsPerCall);
            kept << QStringLiteral(" num_nulls(") + part.join(QStringLiteral(", ")) + QStringLiteral(") = ") +
                        QString::number(part.size());
        }
    } else if (nulls.size() == 1)
        kept << u' ' + nulls.front() + QStringLiteral(" is null");
    return whereLine + kept.join(joint);
}

namespace {

// Whether the joined WHERE compares the table's primary key, when that is
// one column of an integer type, with an integer value of the row: then
// each row of the join matches one stored row at most (a key is unique and
// never null, and integers compare exactly), so n rows deleted or updated
// by n rows of the join means each of them met exactly one. A key of
// another type or of several columns, or none, answers false.
bool WhereHoldsWholeKey(const QHash<QString, platform::sql::ColumnInfo>& columns, const JoinedDelete& parts)
{
    static constexpr QLatin1StringView whereLine("\nwhere\n");
    static constexpr QLatin1StringView joint(" and\n");
    static const QRegularExpression compared(QStringLiteral("^ ?([A-Za-z_][A-Za-z0-9_]*) = qx_v\\.qx_p([0-9]+)$"));
    static const QRegularExpression whole(QStringLiteral("^(smallint|integer|bigint|int[248]?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!parts.where.startsWith(whereLine))
        return false;
    QString key;
    int keys = 0;
    bool integer = false;
    for (const platform::sql::ColumnInfo& column : columns) {
        if (!column.primaryKey)
            continue;
        ++keys;
        key = column.name;
        integer = column.type == platform::FieldType::SmallInt || column.type == platform::FieldType::Integer ||
                  column.type == platform::FieldType::LargeInt || column.type == platform::FieldType::AutoInc;
    }
    if (keys != 1 || !integer)
        return false;
    for (const QString& line : parts.where.mid(whereLine.size()).split(joint)) {
        const QRegularExpressionMatch m = compared.match(line);
        if (!m.hasMatch() || m.captured(1).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype k = m.captured(2).toLongLong() - 1;
        if (k >= 0 && k < parts.types.size() && whole.match(parts.types[k]).hasMatch())
            return true;
    }
    return false;
}

// A checked delete's scalar parameter (CheckedDeleteText's order, as
// -(position + 1 + NumericScalar)) that compares a numeric column with a
// double: bound as the double's shortest decimal text (std::to_chars: it
// reads back as the same double), or null (nothing is equal) for an
// infinite or undefined one.
constexpr int NumericScalar = 1 << 24;
// A checked delete's array parameter (CheckedDeleteText's order): the
// values of the row's position, one a row of the chunk in the order of
// their keys (as -(position + 1 + PlaceArray)), or the chunk's keys in
// that order (PlaceKeys).
constexpr int PlaceArray = 1 << 25;
constexpr int PlaceKeys = -(1 << 26);

Variant ScalarParameter(const Variant* row, int entry)
{
    const int at = -entry - 1;
    if (at < NumericScalar)
        return row[at];
    const double d = row[at - NumericScalar].ToDouble();
    if (!std::isfinite(d))
        return Variant::Null();
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, d);
    if (error != std::errc())
        return Variant::Null();
    return QString::fromLatin1(text, qsizetype(end - text));
}

// A keyed delete checked here: the run's rows deleted by their keys
// alone (one "key = ANY(keys)", the plan of a delete by a list of keys),
// each deleted row's compared columns returned and held against the values
// its one-row WHERE compares with. The client's test must never pass a row
// the WHERE would not: a row whose values all pass was met by its WHERE;
// a row that does not pass (or a key missing) undoes the chunk, whose rows
// are then written one by one, each failing or deleted as it is alone (a
// text equal only under the column's collation is such a row: slower, not
// wrong). So each column is returned in a form whose equality with the
// value is exact and implies the WHERE's:
// - integers: an integer column against an Integer cast to integer or
//   bigint, or an Int64 cast to bigint (no cast can fail or round);
// - doubles: a column of a numeric, float or integer type against a Double
//   cast to double precision (compared as double: the column is cast to
//   it), a float column returned as its double's 8 bytes (float8send; its
//   text would depend on extra_float_digits), equal bit for bit, a numeric
//   or integer column as its exact decimal text, whose nearest double (the
//   cast's value) must be the Double;
// - texts: a varchar or text column against a text cast to unbounded text
//   or to the column's own type (no cast truncates), equal byte for byte
//   (equal under every collation); a blank-padded column never;
// - dates: a timestamp column of at most millisecond precision against a
//   DateTime cast to a timestamp of at least millisecond precision (exact),
//   returned as its text (read into milliseconds without making a
//   Variant), equal to the millisecond;
// - a column whose value differs between the chunk's rows, when it is an
//   integer or a date of the kinds above and the key an integer column:
//   compared by the server, not returned, against the row's own value
//   found at the row's place among the chunk's keys (the keys bound in
//   ascending order, width_bucket's binary search; the column's values
//   bound in the same order, each an array of the value's own type: bound
//   in binary, typed, no cast a row): "col = (CAST(? AS integer[]))
//   [width_bucket(key, CAST(? AS integer[]))]". A key found at another
//   place compares another row's value: never met by a row the WHERE
//   would keep, as each key is distinct and its place exact;
// - the run's IS NULL tests (the same for every row of it) in the WHERE,
//   as num_nulls of their columns.
// constant marks ('1') the compared columns other than the key, in the
// WHERE's order, whose value is the same in every row of the chunk: those
// are compared in the WHERE, each with one scalar parameter cast as the
// one-row text casts it (a text column byte for byte first, as the joined
// form does; a numeric column against a double as a numeric equal to the
// double's shortest decimal, ScalarParameter), and not returned; nothing is
// returned when no column is left.
// Anything else, or a key that is not one integer column, answers false
// (the run keeps the joined form). text: the statement, its first
// parameter the array of keys; order: the row's position of the key, then
// of the value each returned column after the key is held against, then
// each scalar parameter's as -(position + 1) (a numeric one's as
// -(position + 1 + NumericScalar), a varying column's array as
// -(position + 1 + PlaceArray), the keys again as PlaceKeys), in the
// text's order.
bool CheckedDeleteText(const QHash<QString, platform::sql::ColumnInfo>& columns, const JoinedDelete& parts,
                       const QList<Variant>& row, const QList<int>& order, const QByteArray& constant, QString& text,
                       QList<int>& checked)
{
    static constexpr QLatin1StringView whereLine("\nwhere\n");
    static constexpr QLatin1StringView joint(" and\n");
    static const QRegularExpression isNull(QStringLiteral("^ ?([A-Za-z_][A-Za-z0-9_]*) is null$"));
    static const QRegularExpression compared(QStringLiteral("^ ?([A-Za-z_][A-Za-z0-9_]*) = qx_v\\.qx_p([0-9]+)$"));
    static const QRegularExpression wide(QStringLiteral("^(integer|int4|bigint|int8)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression widest(QStringLiteral("^(bigint|int8)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dbl(QStringLiteral("^(double precision|float8)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyText(QStringLiteral("^(tally_n?text|text)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression varText(
        QStringLiteral("^(tally_(n?text|n?vc[0-9]+)|text|varchar(\\([0-9]+\\))?|character varying(\\([0-9]+\\))?)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression msColumn(QStringLiteral("^timestamp\\([0-3]\\)( without time zone)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression msCast(QStringLiteral("^timestamp(\\([3-6]\\))?( without time zone)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (parts.update || !parts.where.startsWith(whereLine) || parts.types.size() != order.size())
        return false;
    const auto integerColumn = [](platform::FieldType t) {
        return t == platform::FieldType::SmallInt || t == platform::FieldType::Integer || t == platform::FieldType::Word ||
               t == platform::FieldType::LargeInt || t == platform::FieldType::AutoInc;
    };
    QString key;
    int keyPosition = -1;
    for (const platform::sql::ColumnInfo& column : columns) {
        if (column.primaryKey) {
            if (!key.isEmpty())
                return false;
            key = column.name;
        }
    }
    if (key.isEmpty())
        return false;
    // Varying integers and dates compared at their row's place among the
    // keys: an integer key (width_bucket of it over an integer[] needs no
    // cast of either, on every server version). Only in a chunk's form
    // (constant given): the run's form lists every compared column
    // returned (WriteCheckedDeletes reads its order so).
    const bool byPlace = !constant.isEmpty() && columns.value(key.toLower()).type == platform::FieldType::Integer;
    QStringList returned;
    QList<int> positions;
    QStringList nulls;
    QString where;        // the chunk's constant columns, compared by the server
    QList<int> scalars;   // their parameters, -(position + 1) each
    qsizetype compares = 0;
    for (const QString& line : parts.where.mid(whereLine.size()).split(joint)) {
        if (const QRegularExpressionMatch m = isNull.match(line); m.hasMatch()) {
            nulls << m.captured(1);
            continue;
        }
        const QRegularExpressionMatch m = compared.match(line);
        if (!m.hasMatch())
            return false;
        const QString name = m.captured(1);
        const qsizetype k = m.captured(2).toLongLong() - 1;
        if (k < 0 || k >= parts.types.size())
            return false;
        const auto column = columns.constFind(name.toLower());
        if (column == columns.cend())
            return false;
        const QString& type = parts.types[k];
        const int position = order[k];
        const platform::VariantType value = row[position].Type();
        QString form;
        if (value == platform::VariantType::Integer || value == platform::VariantType::Int64) {
            if (!integerColumn(column->type) ||
                !(value == platform::VariantType::Integer ? wide : widest).match(type).hasMatch())
                return false;
            form = name;
        } else if (value == platform::VariantType::Double) {
            const platform::FieldType t = column->type;
            if (!dbl.match(type).hasMatch() ||
                !(integerColumn(t) || t == platform::FieldType::Float || t == platform::FieldType::Currency ||
                  t == platform::FieldType::BCD || t == platform::FieldType::FMTBcd))
                return false;
            // A float column as its double's bytes; a numeric or integer
            // column as its exact text, read here as PostgreSQL casts it
            // to double (the nearest double of its decimal).
            form = t == platform::FieldType::Float
                       ? QStringLiteral("float8send(CAST(") + name + QStringLiteral(" AS double precision))")
                       : QStringLiteral("CAST(") + name + QStringLiteral(" AS text)");
        } else if (value == platform::VariantType::String) {
            if (!varText.match(column->declaredType).hasMatch() ||
                !(anyText.match(type).hasMatch() || type.compare(column->declaredType, Qt::CaseInsensitive) == 0))
                return false;
            form = name;
        } else if (value == platform::VariantType::DateTime) {
            if (!msColumn.match(column->declaredType).hasMatch() || !msCast.match(type).hasMatch())
                return false;
            // As its text (the server's own output of a timestamp, no
            // more work there), read here into milliseconds without
            // making a Variant (at most three fraction digits: exact).
            form = QStringLiteral("CAST(") + name + QStringLiteral(" AS text)");
        } else {
            return false;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            if (keyPosition >= 0 || value != platform::VariantType::Integer || !integerColumn(column->type) ||
                !wide.match(type).hasMatch())
                return false;
            keyPosition = position;
            continue;
        }
        // A column whose value is the same in every row of the chunk is
        // compared by the server as the row's own WHERE compares it (the
        // same cast of the same value): a stored row that fails it is not
        // deleted, and the count check undoes the chunk.
        if (compares < constant.size() && constant[compares++] == '1') {
            const QString cast = QStringLiteral("CAST(? AS ") + type + u')';
            const platform::FieldType t = column->type;
            if (IsTextType(type)) {
                where += QStringLiteral(" and (") + name + QStringLiteral(" = ") + cast + QStringLiteral(" COLLATE \"C\" or ") +
                         name + QStringLiteral(" = ") + cast + u')';
                scalars << -(position + 1);
            } else if (value == platform::VariantType::Double &&
                       (t == platform::FieldType::Currency || t == platform::FieldType::BCD || t == platform::FieldType::FMTBcd)) {
                // A numeric column against a double: equal to the double's
                // shortest decimal (NumericScalar), a numeric comparison,
                // where the WHERE's casts the column to double in every row
                // (through its text). A column equal to that decimal casts to
                // the double (the decimal reads back as it), so no row the
                // WHERE keeps is deleted; a column that casts to the double
                // by another decimal (more digits than the shortest) is kept
                // and its chunk goes the one-by-one way.
                where += QStringLiteral(" and ") + name + QStringLiteral(" = CAST(? AS numeric)");
                scalars << -(position + 1 + NumericScalar);
                continue;
            } else {
                where += QStringLiteral(" and ") + name + QStringLiteral(" = ") + cast;
            }
            scalars << -(position + 1);
            continue;
        }
        // An integer or a date that differs from row to row: held by the
        // server against the value at the row's place (an array of the
        // value's own type, no modifier: typed at bind, no cast a row).
        if (byPlace && value != platform::VariantType::Double && value != platform::VariantType::String) {
            const QString element = value == platform::VariantType::DateTime ? QStringLiteral("timestamp") : type;
            where += QStringLiteral(" and ") + name + QStringLiteral(" = (CAST(? AS ") + element +
                     QStringLiteral("[]))[width_bucket(") + key + QStringLiteral(", CAST(? AS integer[]))]");
            scalars << -(position + 1 + PlaceArray) << PlaceKeys;
            continue;
        }
        returned << form;
        positions << position;
    }
    if (keyPosition < 0 || compares < constant.size())
        return false;
    // The run's IS NULL tests hold for every row of it (its shape): the
    // server tests them (NullsPerCall columns a num_nulls).
    if (nulls.size() >= 2) {
        for (qsizetype from = 0; from < nulls.size(); from += NullsPerCall) {
            const QStringList part = nulls.mid(from, NullsPerCall);
            where += QStringLiteral(" and num_nulls(") + part.join(QStringLiteral(", ")) + QStringLiteral(") = ") +
                     QString::number(part.size());
        }
    } else if (nulls.size() == 1)
        where += QStringLiteral(" and ") + nulls.front() + QStringLiteral(" is null");
    text = parts.head + QStringLiteral("\nwhere ") + key + QStringLiteral(" = ANY(CAST(? AS integer[]))") + where;
    if (!returned.isEmpty())
        text += QStringLiteral("\nreturning ") + key + QStringLiteral(", ") + returned.join(QStringLiteral(", "));
    checked = QList<int>{keyPosition} + positions + scalars;
    return true;
}

// Whether a row returned by the checked delete (CheckedDeleteText), read
// into cells (one a returned column), holds the values of the run's row:
// cell 0 its key (already matched), then the columns order[1 … returned)
// name. Each value is compared only in the form the text returns for it;
// any other answers false.
bool CheckedRowHolds(const platform::sql::Statement& statement, const platform::sql::CellRef* cells,
                     const Variant* row, const QList<int>& order, qsizetype returned)
{
    using platform::sql::CellRef;
    for (qsizetype j = 1; j < returned; ++j) {
        const Variant& want = row[order[j]];
        const CellRef& cell = cells[j];
        if (cell.kind == CellRef::Null)
            return false;
        switch (want.Type()) {
        case platform::VariantType::Integer:
        case platform::VariantType::Int64:
            if (cell.kind == CellRef::Int32) {
                if (cell.whole != want.ToInt64())
                    return false;
            } else if (const Variant got = statement.Value(int(j)); cell.kind != CellRef::Other || !got.IsOrdinal() ||
                                                                    got.ToInt64() != want.ToInt64()) {
                return false;
            }
            break;
        case platform::VariantType::Double: {
            const double d = want.ToDouble();
            if (cell.kind == CellRef::Utf8Text) {
                double read = 0;
                const auto [end, error] = std::from_chars(cell.text, cell.text + cell.size, read);
                if (error != std::errc() || end != cell.text + cell.size || !(read == d))
                    return false;
                break;
            }
            if (cell.kind != CellRef::Other)
                return false;
            const Variant got = statement.Value(int(j));
            if (got.Type() != platform::VariantType::Bytes)
                return false;
            const QByteArray bytes = got.ToBytes();
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            const std::uint64_t big = qToBigEndian(bits);
            if (bytes.size() != qsizetype(sizeof big) || std::memcmp(bytes.constData(), &big, sizeof big) != 0)
                return false;
            break;
        }
        case platform::VariantType::String:
            if (cell.kind != CellRef::Utf8Text ||
                !QAnyStringView::equal(QUtf8StringView(cell.text, qsizetype(cell.size)), QStringView(want.StringRef())))
                return false;
            break;
        case platform::VariantType::DateTime: {
            // The column's text (CheckedDeleteText): a text that is not a
            // date in the stored form does not hold.
            if (cell.kind != CellRef::Utf8Text)
                return false;
            const std::optional<platform::DateTime> read =
                platform::sql::DateTimeFromStorage(cell.text, int(cell.size));
            if (!read || read->MSecs() != want.ToDateTime().MSecs())
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The joined delete (DELETE … USING) or update (UPDATE … SET … FROM): the
// row values of each compared or set column bound as one array, read back
// as rows by unnest in the select list (the arrays stepped through
// together, faster on the server than unnest in FROM, which keeps each
// array's rows in a store of its own); each value is cast as the one-row
// text casts it: a value that has a type of its own on PostgreSQL is read
// as that type first, as the one-row statement binds it; with each row's
// number, 1 to n, bound last as one more array. A custom plan counts each
// array's rows; a generic plan takes unnest's guess of 10, under which the
// join probes the key's index as the custom plan does, so the server
// keeps the generic plan after its first runs instead of planning the
// statement again at every run (about 0.5 ms for a ten-line update of
// every column's WHERE). A set-returning function of the count instead
// (generate_series) is guessed at 1 000 rows in a generic plan: a hash
// join over the whole table, which the server rightly never takes, so it
// planned anew each run. One row comes back:
// the rows deleted or updated, how many distinct row numbers they name,
// the least and the greatest; byKey (WhereHoldsWholeKey): the statement
// alone, whose count of rows affected tells it all.
QString JoinedDeleteText(const JoinedDelete& parts, const QList<Variant>& row, const QList<int>& order, bool byKey)
{
    QString text = (byKey ? QString() : QStringLiteral("with qx_w as (\n")) + parts.head + parts.set +
                   (parts.update ? QStringLiteral("\nfrom (select ") : QStringLiteral("\nusing (select "));
    for (qsizetype k = 0; k < parts.types.size(); ++k) {
        const QString& type = parts.types[k];
        QString own;
        switch (row[order[k]].Type()) {
        case platform::VariantType::Integer: own = QStringLiteral("integer"); break;
        case platform::VariantType::Int64: own = QStringLiteral("bigint"); break;
        case platform::VariantType::Double: own = QStringLiteral("double precision"); break;
        case platform::VariantType::Currency: own = QStringLiteral("numeric"); break;
        case platform::VariantType::DateTime: own = QStringLiteral("timestamp"); break;
        case platform::VariantType::Bytes: own = QStringLiteral("bytea"); break;
        default: break;
        }
        text += QStringLiteral("unnest(");
        if (own.isEmpty() || own == type)
            text += QStringLiteral("CAST(? AS ") + type + QStringLiteral("[])");
        else
            text += QStringLiteral("CAST(CAST(? AS ") + own + QStringLiteral("[]) AS ") + type + QStringLiteral("[])");
        text += QStringLiteral(") as qx_p") + QString::number(k + 1) + QStringLiteral(", ");
    }
    text += QStringLiteral("unnest(CAST(? AS integer[])) as qx_n) as qx_v");
    text += CheaperJoinedWhere(parts.where, parts.types);
    if (byKey)
        return text;
    text += QStringLiteral("\nreturning qx_v.qx_n)\nselect count(*), count(distinct qx_n), min(qx_n), max(qx_n) from qx_w");
    return text;
}

// Rows of one joined delete.
constexpr qsizetype JoinedDeleteRows = 4096;

} // namespace

namespace {

// A write held back (HoldBack.h) goes in one pipeline with the bound
// statement, before it, instead of alone just before it: one round trip for
// both (a document header's UPDATE and its lines' joined one).
void SendWithHeld(platform::sql::Connection& c, platform::sql::Statement& statement)
{
    if (platform::sql::HoldBack::Holds(c))
        c.RunTogether(QList<platform::sql::Statement*>{&statement});
}

} // namespace

int TQXSQLResolver::WriteJoinedDeletes(DeferredRun& run)
{
    const qsizetype rows = run.Rows();
    platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
    platform::sql::Connection& c = ds.GetConnection();
    const NoStatementSavepoints noSavepoints(c);
    GeneratedSQL sql;
    sql.table = run.table;
    sql.key = run.key;
    sql.lines = run.lines;
    JoinedDelete parts;
    qsizetype written = 0;
    // A row left alone is deleted by its own statement (as unwritten).
    while (rows - written >= 2) {
        // A stretch of rows whose values have the same types: one text.
        const qsizetype stretch = SameTypesEnd(run, written);
        sql.params = run.RowList(written);
        // Known by the one-row key and the value types; the joined text is
        // kept with the rendered ones (m_renders: while the connection and
        // its schema stay), so later applies neither split nor build it.
        QByteArray key = StatementKey(sql.key, QString(), sql.params);
        key[0] = 'J';
        QByteArray checkedKey = key;   // the checked form's, beside the joined text
        checkedKey[0] = 'K';
        auto joined = m_renders.find(key);
        if (joined == m_renders.end()) {
            const Rendered& one = RenderedOf(ds, sql);
            if (!SplitJoinedDelete(one.sql, one.order.size(), parts))
                return WriteDeferredEach(run, written);
            const QHash<QString, platform::sql::ColumnInfo>& columns = TableColumns(run.table);
            const bool byKey = WhereHoldsWholeKey(columns, parts);
            joined = m_renders.emplace(key, Rendered{JoinedDeleteText(parts, sql.params, one.order, byKey), one.order}).first;
            // The checked form beside it (an empty text: the run's WHERE
            // has no such form), known by the same key under 'K'.
            Rendered checked;
            if (byKey && !CheckedDeleteText(columns, parts, sql.params, one.order, QByteArray(), checked.sql, checked.order))
                checked = {};
            m_renders.insert_or_assign(checkedKey, std::move(checked));
        }
        if (const auto checked = m_renders.find(checkedKey); checked != m_renders.end() && !checked->second.sql.isEmpty()) {
            if (!WriteCheckedDeletes(run, written, stretch, checkedKey, checked->second))
                return int(written);
            continue;
        }
        const QList<int> order = joined->second.order;
        // The text of the summary form begins with its WITH (JoinedDeleteText).
        const bool byKey = !joined->second.sql.startsWith(QLatin1StringView("with qx_w"));
        while (written < stretch) {
            const qsizetype n = std::min(JoinedDeleteRows, stretch - written);
            auto it = m_statements.find(key);
            if (it == m_statements.end())
                it = m_statements.emplace(key, CachedStatement{{c, joined->second.sql}, order}).first;
            QList<Variant> values;
            values.reserve(order.size() + 1);
            // The run's rows are its own (taken from m_deferred; a row that
            // fails is resolved again from the delta): their values move
            // into the columns (the stretch's text is made from the copy of
            // its first row in sql.params).
            // (Rows of a stretch have the same width.)
            Variant* const held = run.values.data() + run.Start(written);
            const qsizetype width = run.Width(written);
            for (const int k : order) {
                platform::VariantArray column;
                column.reserve(n);
                for (qsizetype i = 0; i < n; ++i)
                    column.append(std::move(held[i * width + k]));
                values.append(Variant(std::move(column)));
            }
            platform::VariantArray numbers;
            numbers.reserve(n);
            for (qsizetype i = 1; i <= n; ++i)
                numbers.append(Variant(int(i)));
            values.append(Variant(std::move(numbers)));
            // Each of the n rows deletes or updates exactly one row (n rows
            // written, n distinct row numbers from 1 to n; byKey: n rows
            // written), else the chunk is undone and its rows are written
            // one by one (as unwritten), each failing or aborting as it
            // does alone.
            const bool kept = KeepStretch(c, [&] {
                platform::sql::Statement& statement = it->second.statement.Get();
                statement.Reset();
                statement.BindAll(values);
                SendWithHeld(c, statement);
                if (byKey)
                    return statement.Execute() == n;
                if (!statement.Next())
                    return false;
                const bool each = statement.Value(0).ToInt64() == n && statement.Value(1).ToInt64() == n &&
                                  statement.Value(2).ToInt64() == 1 && statement.Value(3).ToInt64() == n;
                while (statement.Next()) {
                }
                return each;
            });
            if (!kept)
                return int(written);
            written += n;
        }
    }
    return int(written);
}

// The stretch [written, stretch) of a held run of deletes by the checked
// delete (CheckedDeleteText), up to JoinedDeleteRows rows a statement:
// each chunk is kept when every one of its rows' keys is distinct, each
// deleted row holds its row's values and as many rows were deleted as the
// chunk has; else the chunk is undone (KeepStretch) and false answered
// (its rows are then written one by one). The columns whose value is the
// same in every row of a chunk (packet::SameValue: the same type and
// value, a double bit for bit) are compared by the server
// instead of being returned, and so are the varying integers and dates,
// each against its row's value at the row's place among the keys (bound
// in key order): the chunk's text is made for that set of columns once
// (kept with the rendered texts, by the checked form's key and the set).
// written moves past each chunk kept.
bool TQXSQLResolver::WriteCheckedDeletes(DeferredRun& run, qsizetype& written, qsizetype stretch,
                                         const QByteArray& key, const Rendered& checked)
{
    platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
    platform::sql::Connection& c = ds.GetConnection();
    const QList<int>& every = checked.order;   // the key, then each compared column
    const int keyAt = every.front();
    QByteArray constant(every.size() - 1, '0');
    while (written < stretch) {
        const qsizetype n = std::min(JoinedDeleteRows, stretch - written);
        // The chunk's rows, one after the other (a stretch's rows have the
        // same width).
        const Variant* const first = run.Row(written);
        const qsizetype width = run.Width(written);
        const auto rowAt = [&](qsizetype i) { return first + (i - written) * width; };
        for (qsizetype j = 1; j < every.size(); ++j) {
            const Variant& v = first[every[j]];
            bool alike = true;
            for (qsizetype i = written + 1; alike && i < written + n; ++i)
                alike = SameHeldValue(rowAt(i)[every[j]], v);
            constant[j - 1] = alike ? '1' : '0';
        }
        // The chunk's form (its constant columns and those held at their
        // row's place), or the run's when it has none.
        QByteArray formKey = key;
        const Rendered* form = &checked;
        if (!constant.isEmpty()) {
            formKey += '/';
            formKey += constant;
            auto made = m_renders.find(formKey);
            if (made == m_renders.end()) {
                const GeneratedSQL sql = run.OneRow(written);
                const Rendered& one = RenderedOf(ds, sql);
                JoinedDelete parts;
                Rendered text;
                if (!SplitJoinedDelete(one.sql, one.order.size(), parts) ||
                    !CheckedDeleteText(TableColumns(run.table), parts, sql.params, one.order, constant, text.sql,
                                       text.order))
                    text = {};
                made = m_renders.insert_or_assign(formKey, std::move(text)).first;
            }
            if (!made->second.sql.isEmpty())
                form = &made->second;
            else
                formKey = key;
        }
        const QList<int>& order = form->order;
        // The returned columns' positions, then each scalar parameter's
        // (as -(position + 1)).
        const qsizetype returned = std::find_if(order.cbegin(), order.cend(), [](int k) { return k < 0; }) - order.cbegin();
        auto it = m_statements.find(formKey);
        if (it == m_statements.end())
            it = m_statements.emplace(formKey, CachedStatement{{c, form->sql}, order}).first;
        // The chunk's rows by key, in key order: the rows come back from
        // the index in that order mostly, so each is looked for next to the
        // last one found first; the keys are bound in that order too (the
        // places the varying columns' arrays follow).
        std::vector<std::pair<qint64, qsizetype>> rowOf;
        rowOf.reserve(size_t(n));
        for (qsizetype i = written; i < written + n; ++i)
            rowOf.emplace_back(rowAt(i)[keyAt].ToInt64(), i);
        std::sort(rowOf.begin(), rowOf.end());
        // A key named twice: the chunk goes the one-by-one way at once
        // (the second of them fails there as alone).
        if (std::adjacent_find(rowOf.cbegin(), rowOf.cend(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }) != rowOf.cend())
            return false;
        // The values of a row's position, one a row in key order.
        const auto inKeyOrder = [&](int position) {
            platform::VariantArray column;
            column.reserve(n);
            for (const auto& [k, i] : rowOf)
                column.append(rowAt(i)[position]);
            return Variant(std::move(column));
        };
        const Variant keys = inKeyOrder(keyAt);
        std::size_t next = 0;   // where the row after the last one found is
        const auto find = [&](qint64 k) -> const std::pair<qint64, qsizetype>* {
            if (next < rowOf.size() && rowOf[next].first == k)
                return &rowOf[next++];
            const auto at = std::lower_bound(rowOf.cbegin(), rowOf.cend(), k,
                                             [](const auto& e, qint64 wanted) { return e.first < wanted; });
            if (at == rowOf.cend() || at->first != k)
                return nullptr;
            next = std::size_t(at - rowOf.cbegin()) + 1;
            return &*at;
        };
        QList<Variant> values{keys};
        for (qsizetype j = returned; j < order.size(); ++j) {
            const int entry = order[j];
            if (entry == PlaceKeys)
                values.append(keys);
            else if (-entry - 1 >= PlaceArray)
                values.append(inKeyOrder(-entry - 1 - PlaceArray));
            else
                values.append(ScalarParameter(first, entry));
        }
        const bool kept = KeepStretch(c, [&] {
            platform::sql::Statement& statement = it->second.statement.Get();
            statement.Reset();
            statement.BindAll(values);
            SendWithHeld(c, statement);
            // Nothing returned: each key is distinct and names one row at
            // most, so n rows deleted means each met its WHERE.
            if (returned == 1)
                return statement.Execute() == n;
            qsizetype deleted = 0;
            bool each = true;
            std::vector<platform::sql::CellRef> cells(static_cast<size_t>(returned));
            // Every row read, also past one that does not hold.
            while (statement.Next()) {
                ++deleted;
                if (!each)
                    continue;
                statement.ReadCells(cells.data(), int(cells.size()));
                std::int64_t k = cells[0].whole;
                if (cells[0].kind != platform::sql::CellRef::Int32) {
                    const Variant v = statement.Value(0);
                    if (!v.IsOrdinal()) {
                        each = false;
                        continue;
                    }
                    k = v.ToInt64();
                }
                const auto* row = find(k);
                each = row && CheckedRowHolds(statement, cells.data(), rowAt(row->second), order, returned);
            }
            return each && deleted == n;
        });
        if (!kept)
            return false;
        written += n;
    }
    return true;
}

int TQXSQLResolver::WriteDeferred()
{
    DeferredRun run = std::exchange(m_deferred, {});
    if (run.kind == ukDelete)
        return WriteDeferredDeletes(run);
    // The modifications held (DeferDelete, PostgreSQL) of one UPDATE shape:
    // one UPDATE … FROM unnest of the rows' values a stretch, each row's
    // count checked (WriteJoinedDeletes; a one-row text of another form has
    // the rows' own UPDATEs sent together); a run of one row is written as
    // the row alone would be, with the statement already made for it.
    if (run.kind == ukModify) {
        if (run.Rows() != 1)
            return WriteJoinedDeletes(run);
        GeneratedSQL sql;
        sql.table = run.table;
        sql.key = run.key;
        sql.lines = run.lines;
        sql.params = std::move(run.values);
        platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
        if (m_failFast && m_cacheStatements && !sql.key.isEmpty() && ApplyGroup::Holding(ds.GetConnection())) {
            // Under a group the row's UPDATE may wait for the next statement
            // sent, as a run of inserts' last statement does (RunRows): the
            // document header's UPDATE then goes with its lines' joined one.
            // Its count is checked when it goes; a count other than one
            // fails the group, whose caller applies again alone, where the
            // row gets its own text.
            qint64 affected = 0;
            try {
                HoldNextRun = true;
                affected = RunRows(ds, sql, sql.params.constData(), sql.params.size(), 1);
            } catch (const AbortApply&) {
                throw;
            } catch (const std::exception&) {
                throw RetryApply{};
            }
            if (affected != 1)
                throw RetryApply{};
            return 1;
        }
        try {
            DoExecSQL(sql);
        } catch (const AbortApply&) {
            throw;
        } catch (const std::exception&) {
            if (m_failFast)
                throw RetryApply{};
            return 0;   // resolved alone, it fails with its own text
        }
        return 1;
    }
    const qsizetype rows = run.Rows();
    if (rows == 0)
        return 0;
    const qsizetype perRow = std::max<qsizetype>(1, run.values.size() / rows);
    const qsizetype chunk = std::max<qsizetype>(1, std::min(DeferredChunkRows, DeferredChunkValues / perRow));
    platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
    HeldRunColumns columns;
    if (!run.mixed) {
        columns.values = run.values.constData();
        columns.total = run.values.size();
        columns.width = run.Width(0);
        columns.types.assign(size_t(columns.width), platform::VariantType::Unassigned);
    }
    qsizetype written = 0;
    while (written < rows) {
        const qsizetype n = std::min(chunk, rows - written);
        GeneratedSQL sql;
        sql.table = run.table;
        if (run.mixed) {
            MixedInsert(run.table, run.columns, run.shape, run.shapes.mid(written, n), run.plan, sql.lines, sql.key);
        } else if (n == 1) {
            sql.key = run.key;
            sql.lines = run.lines;
        } else {
            // The lines of the one-row statement with its value line
            // repeated; known by the one-row key and the row count.
            sql.key = run.key + 'x' + QByteArray::number(n);
            sql.lines = run.lines.mid(0, 3);
            QString values = run.lines[3];
            values.reserve(run.lines[3].size() * n + 2 * n);
            for (qsizetype i = 1; i < n; ++i) {
                values += QStringLiteral(",\n");
                values += run.lines[3];
            }
            sql.lines.append(values);
        }
        qint64 affected = 0;
        try {
            HoldNextRun = written + n == rows;   // the run's last statement
            RunColumns = run.mixed ? nullptr : &columns;
            affected = RunRows(ds, sql, run.Row(written), run.ends[written + n - 1] - run.Start(written), n);
        } catch (const std::exception&) {
            if (m_failFast)
                throw RetryApply{};
            // The statement is undone alone; its rows are resolved one by
            // one from here.
            return int(written);
        }
        if (affected != n) {
            m_dsProvider->m_startedTransaction = false;
            ds.GetConnection().RollbackTrans();
            throw AbortApply(affected > n ? QStringLiteral("Update affected more than 1 record.")
                                          : QStringLiteral("Record not found or changed by another user"));
        }
        written += n;
    }
    return int(written);
}

namespace {

// Binds the kept statement's parameters in the native order from the
// values value(i) gives (i: the value's place in the statement's params)
// and runs it; without a savepoint of its own when failFast (see
// ApplyUpdates).
// hold (fail-fast only): holds the bound statement back instead and
// answers the rows it is to change, or -1 when it was not held. A write held
// back before (HoldBack.h) goes to the database with this statement, in one
// pipeline.
template <typename Value>
qint64 BindAndRun(platform::sql::Connection& c, platform::sql::Statement& statement, const QList<int>& order,
                  bool failFast, Value value, const std::function<qint64()>& hold = {})
{
    statement.Reset();
    static const Variant null = Variant::Null();
    platform::sql::Statement::Binder binder(statement);
    for (const int i : order) {
        const Variant& v = value(i);
        binder.Bind(v.IsUnassigned() ? null : v);
    }
    if (!failFast)
        return statement.Execute();
    if (hold) {
        if (const qint64 held = hold(); held >= 0)
            return held;
    }
    // Put back as found: inside a caller's scope that turned them off they
    // stay off.
    struct Restore {
        platform::sql::Connection& c;
        const bool was;
        ~Restore() { c.SetStatementSavepoints(was); }
    } restore{c, c.StatementSavepoints()};
    c.SetStatementSavepoints(false);
    if (platform::sql::HoldBack::Holds(c))
        c.RunTogether(QList<platform::sql::Statement*>{&statement});
    return statement.Execute();
}

} // namespace

qint64 TQXSQLResolver::RunStatement(platform::sql::GatewayQuery& ds, const GeneratedSQL& sql)
{
    if (!m_cacheStatements)
        return ds.ExecuteStatement(sql.Text(), sql.Params());
    CachedStatement& cached = StatementFor(ds, sql);
    if (sql.inPlace)
        return BindAndRun(ds.GetConnection(), cached.statement.Get(), cached.order, m_failFast,
                          [&](qsizetype i) -> const Variant& { return *sql.refs[size_t(i)]; });
    return BindAndRun(ds.GetConnection(), cached.statement.Get(), cached.order, m_failFast,
                      [&](qsizetype i) -> const Variant& { return sql.params[i]; });
}

// A chunk of a run holds thousands of values: they are not moved into one
// list; the statement's key is StatementKey of the joined values, which are
// copied once only when the statement is first made.
qint64 TQXSQLResolver::RunRows(platform::sql::GatewayQuery& ds, GeneratedSQL& sql, const Variant* values,
                               qsizetype total, qsizetype n)
{
    const bool mayHold = std::exchange(HoldNextRun, false);
    HeldRunColumns* const columns = std::exchange(RunColumns, nullptr);
    if (!m_cacheStatements || sql.key.isEmpty()) {
        sql.params = QList<Variant>(values, values + total);
        return RunStatement(ds, sql);
    }
    // The statement is kept by the types of its values (StatementKey's
    // marks), a NULL counting as its column's type in the run: that of the
    // column's first value in the run that is not NULL. All chunks of a run
    // whose NULLs lie in other places (a voucher's debit and credit lines)
    // then share one statement, which is rendered for those types (a NULL
    // cast or rounded as a number is still NULL).
    const qsizetype marks = 1 + sql.key.size() + 1;
    QByteArray key(marks + total, Qt::Uninitialized);
    key[0] = 'S';
    std::copy(sql.key.cbegin(), sql.key.cend(), key.data() + 1);
    key[marks - 1] = '\0';
    // The marks written in place; the NULLs' places noted for the pass
    // that types them.
    char* const out = key.data() + marks;
    QVarLengthArray<qsizetype, 256> nulls;
    for (qsizetype i = 0; i < total; ++i) {
        const platform::VariantType type = values[i].Type();
        out[i] = char('A' + int(type));
        if (type == platform::VariantType::Null || type == platform::VariantType::Unassigned)
            nulls.append(i);
    }
    if (!nulls.isEmpty() && columns && columns->width > 0 && total == columns->width * n &&
        values >= columns->values && values + total <= columns->values + columns->total) {
        const qsizetype width = columns->width;
        for (const qsizetype i : nulls) {
            const platform::VariantType type = columns->TypeOf(i % width);
            if (type != platform::VariantType::Null)
                out[i] = char('A' + int(type));
        }
    }
    auto it = m_statements.find(key);
    if (it == m_statements.end()) {
        auto rendered = m_renders.find(key);
        if (rendered == m_renders.end()) {
            std::vector<platform::VariantType> types(static_cast<size_t>(total));
            for (qsizetype i = 0; i < total; ++i)
                types[size_t(i)] = platform::VariantType(key[marks + i] - 'A');
            platform::sql::GatewayQuery::Prepared p = ds.RenderPositional(sql.Text(), types, false);
            rendered = m_renders.emplace(key, Rendered{std::move(p.sql), std::move(p.order)}).first;
        }
        CachedStatement entry{{ds.GetConnection(), rendered->second.sql}, rendered->second.order};
        it = m_statements.emplace(key, std::move(entry)).first;
    }
    CachedStatement* cached = &it->second;
    platform::sql::Connection& c = ds.GetConnection();
    // The last write of an apply under a group may wait for the next
    // statement sent (the next apply's first: one round trip for both). It
    // leaves the cache, which ends with the apply, and lives with the hold;
    // when it fails the group fails, whose caller undoes it and applies
    // again alone.
    const auto hold = [&]() -> qint64 {
        ApplyGroup* group = mayHold ? ApplyGroup::Holding(c) : nullptr;
        if (!group || platform::sql::HoldBack::Holds(c))
            return -1;
        auto node = m_statements.extract(key);
        if (node.empty())
            return -1;
        auto kept = std::make_shared<CachedStatement>(std::move(node.mapped()));
        platform::sql::Statement& statement = kept->statement.Get();
        if (!platform::sql::HoldBack::Hold(c, statement, kept, n,
                                           QStringLiteral("Record not found or changed by another user"),
                                           [group] { group->Fail(); })) {
            m_statements.emplace(key, std::move(*kept));
            return -1;
        }
        return n;
    };
    return BindAndRun(c, cached->statement.Get(), cached->order, m_failFast,
                      [&](qsizetype i) -> const Variant& { return values[i]; }, hold);
}

const TQXSQLResolver::Rendered& TQXSQLResolver::RenderedOf(platform::sql::GatewayQuery& ds, const GeneratedSQL& sql)
{
    QByteArray key;
    StatementKeyInto(key, sql.key, sql.key.isEmpty() ? sql.Text() : QString(), sql.ValueCount(),
                     [&](qsizetype i) -> const Variant& { return sql.ValueAt(i); });
    auto rendered = m_renders.find(key);
    if (rendered == m_renders.end()) {
        platform::sql::GatewayQuery::Prepared p = ds.RenderPositional(sql.Text(), sql.Params(), false);
        rendered = m_renders.emplace(std::move(key), Rendered{std::move(p.sql), std::move(p.order)}).first;
    }
    return rendered->second;
}

TQXSQLResolver::CachedStatement& TQXSQLResolver::StatementFor(platform::sql::GatewayQuery& ds,
                                                              const GeneratedSQL& sql)
{
    // The rewritten text depends on the text and the types of the values.
    // The key is written into the resolver's own block, kept from row to
    // row (a copy goes into the map with a new statement).
    QByteArray& key = m_statementKey;
    StatementKeyInto(key, sql.key, sql.key.isEmpty() ? sql.Text() : QString(), sql.ValueCount(),
                     [&](qsizetype i) -> const Variant& { return sql.ValueAt(i); });
    auto it = m_statements.find(key);
    if (it != m_statements.end())
        return it->second;
    if (sql.key.isEmpty()) {
        platform::sql::GatewayQuery::Prepared p = ds.RenderPositional(sql.Text(), sql.Params(), false);
        CachedStatement entry{{ds.GetConnection(), p.sql}, std::move(p.order)};
        return m_statements.emplace(QByteArray(key.constData(), key.size()), std::move(entry)).first->second;
    }
    const Rendered& r = RenderedOf(ds, sql);
    CachedStatement entry{{ds.GetConnection(), r.sql}, r.order};
    return m_statements.emplace(QByteArray(key.constData(), key.size()), std::move(entry)).first->second;
}

void TQXSQLResolver::DoExecSQL(const GeneratedSQL& sql)
{
    platform::sql::GatewayQuery& ds = m_dsProvider->RequireDataSet();
    const qint64 rows = RunStatement(ds, sql);
    if (rows > 1 && !(m_dsProvider->Options & poAllowMultiRecordUpdates)) {
        m_dsProvider->m_startedTransaction = false;
        ds.GetConnection().RollbackTrans();
        throw AbortApply(QStringLiteral("Update affected more than 1 record."));
    }
    if (rows < 1)
        throw DataError(QStringLiteral("Record not found or changed by another user"));
}

void TQXSQLResolver::CaptureGenerated(TQXUpdateTree& tree, const QString& table)
{
    TQXInternalPacketDataSet& ds = tree.Delta();
    for (const TQXDeltaField& f : tree.Fields()) {
        if (!f.known || f.type != FieldType::AutoInc || m_generated.contains(f.index))
            continue;
        if (!ds.NewValue(f.index).IsEmpty())
            continue;
        const QString origin = f.originTable.isEmpty() ? tree.TableName : f.originTable;
        if (origin.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        // The number the insert just drawn on this connection.
        platform::sql::Connection& c = m_dsProvider->RequireDataSet().GetConnection();
        const Variant id = c.QueryValue(c.BackendKind() == platform::sql::Backend::SQLite
                                            ? QStringLiteral("SELECT last_insert_rowid()")
                                            : QStringLiteral("SELECT lastval()"));
        if (!id.IsEmpty())
            m_generated.insert(f.index, id);
    }
}

QList<Variant> TQXSQLResolver::PropagatedValues(TQXUpdateTree& tree, TUpdateKind kind)
{
    QList<Variant> values = TQXCustomResolver::PropagatedValues(tree, kind);
    for (auto it = m_generated.cbegin(); it != m_generated.cend(); ++it)
        values[it.key()] = it.value();
    if (tree.TableName.isEmpty())
        return values;
    // Read the row back by its key, as the database now holds it.
    try {
        m_table = nullptr;
        m_target = tree.TableName;
        GeneratedSQL sql;
        sql.lines << QStringLiteral("select");
        QStringList where;
        QList<Variant> keys;
        for (const TQXDeltaField* f : Considered(tree, nullptr)) {
            if (!f->dataField || f->tag == 1 || f->type == FieldType::DataSet)
                continue;
            const QString origin = f->originTable.isEmpty() ? tree.TableName : f->originTable;
            if (origin.compare(tree.TableName, Qt::CaseInsensitive) != 0)
                continue;
            sql.lines << u' ' + ColumnSql(f->columnName) + u',';
            sql.fields.append(f->index);
            if (f->providerFlags & platform::pfInKey) {
                if (values[f->index].IsEmpty())
                    return values;
                where << u' ' + ColumnSql(f->columnName) + QStringLiteral(" = ?");
                keys.append(values[f->index]);
            }
        }
        if (where.isEmpty() || sql.fields.isEmpty())
            return values;
        sql.lines.last().chop(1);
        sql.lines << QStringLiteral(" from ") + tree.TableName << QStringLiteral("where") << where.join(QStringLiteral(" and"));
        sql.params = keys;
        platform::sql::Statement st = m_dsProvider->RequireDataSet().OpenStatement(sql.Text(), sql.params);
        if (st.Next()) {
            for (int i = 0; i < sql.fields.size(); ++i)
                values[sql.fields[i]] = st.Value(i);
        }
    } catch (const std::exception&) {
        // The row is written; the client then keeps the values it sent.
    }
    return values;
}

void TQXSQLResolver::InitializeConflictBuffer(TQXUpdateTree& tree)
{
    TQXUpdateTables& tables = m_dsProvider->UpdateTables();
    m_table = nullptr;
    if (tables.Count() > 0) {
        m_table = tables.FindTable(tree.TableName);
        if (!m_table)
            return;
    }
    m_target = m_table ? m_table->TableName() : tree.TableName;
    if (m_target.isEmpty())
        return;
    const QString alias = tree.HasObjectFields ? QStringLiteral("A") : QString();
    GeneratedSQL sql;
    sql.lines << QStringLiteral("select");
    try {
        for (const TQXDeltaField* f : Considered(tree, nullptr)) {
            if (!UseFieldInWhere(tree, *f, m_dsProvider->UpdateMode))
                continue;
            sql.lines << u' ' + ColumnSql(f->columnName) + u',';
            sql.fields.append(f->index);
        }
        if (sql.fields.isEmpty()) {
            m_table = nullptr;
            return;
        }
        sql.lines.last().chop(1);
        sql.lines << QStringLiteral(" from ") + m_target + u' ' + alias;
        GenWhereSQL(tree, sql, upWhereKeyOnly, true);
    } catch (...) {
        m_table = nullptr;
        throw;
    }
    m_table = nullptr;
    DoGetValues(tree, sql);
}

void TQXSQLResolver::DoGetValues(TQXUpdateTree& tree, const GeneratedSQL& sql)
{
    platform::sql::Statement st = m_dsProvider->RequireDataSet().OpenStatement(sql.Text(), sql.params);
    if (!st.Next())
        return;
    for (int i = 0; i < sql.fields.size(); ++i)
        tree.Delta().SetCurValue(sql.fields[i], st.Value(i));
}

DataPacket TQXSQLResolver::RowRequest(const DataPacket& row, int requestType)
{
    TQXUpdateTree tree(row, ServerFields());
    if (!tree.Refusal().isEmpty())
        throw DataError(tree.Refusal());
    tree.TableName = m_dsProvider->TableName();
    BeginUpdate();
    return RowRequestAnswer(tree, requestType);
}

int RecordDataSize(FieldType type, int size)
{
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Guid: return size + 1;
    case FieldType::WideString: return (size + 1) * 2;
    case FieldType::Bytes: return size;
    case FieldType::VarBytes: return size + 2;
    default: return 8;
    }
}

bool WrittenField(FieldType type, std::uint8_t flags, bool readOnly, bool computed)
{
    return (flags & platform::pfInUpdate) && !(flags & platform::pfHidden) && type != FieldType::Unknown &&
           type != FieldType::AutoInc && type != FieldType::DataSet && !readOnly && !computed;
}

WhereUse FieldWhereUse(FieldType type, std::uint8_t flags, TUpdateMode mode, bool tables)
{
    if (type == FieldType::Unknown || type == FieldType::DataSet || platform::IsBlobType(type))
        return WhereUse::Never;
    if (tables)
        return WhereUse::Always;
    const auto when = [](bool compared) { return compared ? WhereUse::Always : WhereUse::Never; };
    switch (mode) {
    case upWhereAll: return when(flags & platform::pfInWhere);
    case upWhereChanged:
        return (flags & platform::pfInKey) ? WhereUse::Always
                                           : (flags & platform::pfInWhere) ? WhereUse::WhenChanged : WhereUse::Never;
    case upWhereKeyOnly: return when(flags & platform::pfInKey);
    }
    return WhereUse::Never;
}
