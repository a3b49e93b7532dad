// The master-data rules of the apply (ReferenceGuard.h): deletes of rows
// that other rows name are refused, and item rows written through the
// item record provider keep their companion rows; new item, site and
// warehouse rows get the columns the documents keep. All run inside the
// provider's apply, on the stored rows.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/ReferenceGuard.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

#include <QHash>
#include <memory>
#include <utility>
#include <vector>

using platform::Variant;

namespace {

std::optional<Variant> ValueOf(TQXPacketDataSet& delta, const QString& column, bool wantNew)
{
    const int index = delta.FieldIndex(column);
    if (index < 0)
        return std::nullopt;
    const Variant v = wantNew ? delta.NewValue(index) : delta.OldValue(index);
    if (v.IsUnassigned())
        return std::nullopt;
    return v;
}

} // namespace

void TZarnServiceNWA::GuardMasterDataWrites(TQXDataSetProvider& provider)
{
    QList<const ReferenceGuard::Guarded*> guarded;
    TQXUpdateTables& tables = provider.UpdateTables();
    for (int i = 0; i < tables.Count(); ++i)
        if (const ReferenceGuard::Guarded* g = ReferenceGuard::Find(tables.Items(i).TableName()))
            guarded.append(g);
    const bool itemRecord = provider.Name.compare(ReferenceGuard::ItemRecordProvider, Qt::CaseInsensitive) == 0;
    if (guarded.isEmpty() && !itemRecord)
        return;
    auto earlier = provider.BeforeUpdateRecord;
    // The referencing tables of the set, read from its catalogue at the
    // first delete of each provider of the session (the schema changes
    // only by an upgrade, which no session outlives).
    auto resolved = std::make_shared<QHash<const ReferenceGuard::Guarded*, QList<ReferenceGuard::Reference>>>();
    provider.BeforeUpdateRecord = [this, guarded, itemRecord, earlier, resolved](TQXBaseProvider& p, TQXPacketDataSet& delta,
                                                                                TUpdateKind kind, bool& applied) {
        if (earlier)
            earlier(p, delta, kind, applied);
        if (kind == ukDelete)
            for (const ReferenceGuard::Guarded* g : guarded) {
                const Variant key = ValueOf(delta, g->key, false).value_or(Variant::Null());
                if (!g->references.isEmpty() && !resolved->contains(g) && !key.IsEmpty())
                    resolved->insert(g, ReferenceGuard::Resolve(m_query->GetConnection(), *g));
                const QString refused = g->references.isEmpty() ? ReferenceGuard::PropertyValueInUse(*m_query, key)
                                                                : ReferenceGuard::InUse(*m_query, *g, resolved->value(g), key);
                if (!refused.isEmpty())
                    RefuseRow(refused);
            }
        if (itemRecord)
            CheckItemRecordRow(delta, kind);
    };
}

namespace {

// Columns a provider's new rows carry that no update list names (the
// documents keep them): written by the server at the end of the apply that
// inserted the rows, from the values the rows came with, by one statement per
// table (see WriteInsertOnlyColumns). Keys: table column = delta column;
// types: each key's and column's SQL type on PostgreSQL, in their order.
struct InsertOnly {
    const char* provider;
    const char* table;
    std::vector<std::pair<const char*, const char*>> keys;
    std::vector<const char*> columns;
    std::vector<const char*> types;
};

const std::vector<InsertOnly>& InsertOnlyColumns()
{
    static const std::vector<InsertOnly> rows{
        {"QX_DMMaterielForBase", "T0101011", {{"PurPartID", "PartID"}}, {"LastPurPric", "LowPurPric", "LastPurDate"},
         {"int", "numeric(19,6)", "numeric(19,6)", "timestamp"}},
        {"QX_DMMaterielForBase", "T0101012", {{"SalPartID", "PartID"}}, {"LastSalPric", "LastSalDate"},
         {"int", "numeric(19,6)", "timestamp"}},
        {"QX_DMMaterieForFactory", "T0101015", {{"FTPartID", "FTPartID"}, {"FTFTCode", "FTFTCode"}},
         {"FTLastDate", "FTInitDate"}, {"int", "varchar(20)", "timestamp", "timestamp"}},
        {"QX_DMMaterieForInv", "T0101013",
         {{"InvPartID", "InvPartID"}, {"InvFTCode", "InvFTCode"}, {"InvWHCode", "InvWHCode"}},
         {"InvLastDate", "StockOpeningDate", "InvCntDate", "InvNextCntDate"},
         {"int", "varchar(20)", "varchar(20)", "timestamp", "timestamp", "timestamp", "timestamp"}},
    };
    return rows;
}

} // namespace

// One UPDATE a row would, on PostgreSQL, reuse a plan made while the
// tables were nearly empty (early in a long import's transaction) and scan
// them as they grow, and on SQLite cost a statement per row: the rows of one
// apply are kept and written, at the end of the apply and inside its
// transaction, by one statement per table and chunk of 500 rows,
// "WITH v(keys, columns) AS (VALUES ...) UPDATE ... FROM v". PostgreSQL
// casts each value to its column's type there; SQLite binds them as they
// are (a cast to a date type there would make a date a number), and the
// column's affinity applies as for any assignment.
void TZarnServiceNWA::WriteInsertOnlyColumns(TQXDataSetProvider& provider)
{
    std::vector<const InsertOnly*> mine;
    for (const InsertOnly& row : InsertOnlyColumns())
        if (provider.Name.compare(QLatin1String(row.provider), Qt::CaseInsensitive) == 0)
            mine.push_back(&row);
    if (mine.empty())
        return;
    // Per table of mine: the values of the rows kept, keys first, and the
    // delta's field index of each (found again when the name there differs).
    struct Pending {
        std::vector<QList<Variant>> values;
        std::vector<std::vector<int>> fields;
    };
    auto pending = std::make_shared<Pending>();
    pending->values.resize(mine.size());
    for (const InsertOnly* row : mine)
        pending->fields.emplace_back(row->keys.size() + row->columns.size(), -1);
    auto after = provider.AfterUpdateRecord;
    provider.AfterUpdateRecord = [after, mine, pending](TQXBaseProvider& p, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (after)
            after(p, delta, kind);
        if (kind != ukInsert)
            return;
        for (size_t t = 0; t < mine.size(); ++t) {
            const InsertOnly& row = *mine[t];
            std::vector<int>& fields = pending->fields[t];
            QList<Variant>& values = pending->values[t];
            size_t i = 0;
            const auto take = [&](const char* name) {
                const QLatin1String field(name);
                int& at = fields[i++];
                if (at < 0 || at >= delta.FieldCount() || delta.FieldDef(at).name.compare(field, Qt::CaseInsensitive) != 0)
                    at = delta.FieldIndex(field);
                const Variant v = at < 0 ? Variant() : delta.NewValue(at);
                values << (v.IsUnassigned() ? Variant::Null() : v);
            };
            for (const auto& [column, from] : row.keys)
                take(from);
            for (const char* column : row.columns)
                take(column);
        }
    };
    auto before = provider.BeforeApplyUpdates;
    provider.BeforeApplyUpdates = [before, pending](TQXCustomProvider& p, Variant& ownerData) {
        for (QList<Variant>& values : pending->values)
            values.clear();
        if (before)
            before(p, ownerData);
    };
    auto applied = provider.AfterApplyUpdates;
    provider.AfterApplyUpdates = [this, applied, mine, pending](TQXCustomProvider& p, Variant& ownerData) {
        constexpr qsizetype Chunk = 500;
        const bool lite = m_connection->BackendKind() == platform::sql::Backend::SQLite;
        for (size_t t = 0; t < mine.size(); ++t) {
            const InsertOnly& row = *mine[t];
            QList<Variant> all = std::exchange(pending->values[t], {});
            const qsizetype width = qsizetype(row.keys.size() + row.columns.size());
            QStringList names;
            QString tuple;
            QStringList sets;
            QStringList where;
            for (const auto& [column, from] : row.keys) {
                names << QLatin1String(column);
                where << QStringLiteral("%1.%2 = v.%2").arg(QLatin1String(row.table), QLatin1String(column));
            }
            for (const char* column : row.columns) {
                names << QLatin1String(column);
                sets << QStringLiteral("%1 = v.%1").arg(QLatin1String(column));
            }
            for (const char* type : row.types)
                tuple += (tuple.isEmpty() ? QStringLiteral("(") : QStringLiteral(", ")) +
                         (lite ? QStringLiteral("?") : QStringLiteral("CAST(? AS ") + QLatin1String(type) + u')');
            tuple += u')';
            for (qsizetype at = 0; at < all.size(); at += Chunk * width) {
                const QList<Variant> part = all.mid(at, Chunk * width);
                QStringList tuples;
                for (qsizetype r = 0; r < part.size() / width; ++r)
                    tuples << tuple;
                platform::sql::Statement st = m_connection->Prepare(
                    QStringLiteral("WITH v(%1) AS (VALUES %2) UPDATE %3 SET %4 FROM v WHERE %5")
                        .arg(names.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")),
                             QLatin1String(row.table), sets.join(QStringLiteral(", ")),
                             where.join(QStringLiteral(" AND "))));
                int b = 0;
                for (const Variant& v : part)
                    st.Bind(++b, v);
                st.Execute();
            }
        }
        if (applied)
            applied(p, ownerData);
    };
}

void TZarnServiceNWA::CheckItemRecordRow(TQXPacketDataSet& delta, TUpdateKind kind)
{
    if (kind == ukInsert) {
        const Variant part = ValueOf(delta, QStringLiteral("PartID"), true).value_or(Variant::Null());
        if (part.IsEmpty())
            RefuseRow(QStringLiteral("存货档案没有存货编号，不能保存。"));
        for (const auto& [table, key] : ReferenceGuard::Companions()) {
            const std::optional<Variant> v = ValueOf(delta, key, true);
            if (!v || v->IsEmpty() || v->ToString() != part.ToString())
                RefuseRow(QStringLiteral("存货档案的%1必须等于存货编号 %2。").arg(key, part.ToString()));
        }
        return;
    }
    if (kind != ukModify)
        return;
    // An item made before its companion rows gets them now, empty, so that
    // the update finds them; the read showed their columns as NULL.
    const Variant part = ValueOf(delta, QStringLiteral("PartID"), false).value_or(Variant::Null());
    if (part.IsEmpty())
        return;
    for (const auto& [table, key] : ReferenceGuard::Companions()) {
        const std::optional<Variant> next = ValueOf(delta, key, true);
        if (next && next->ToString() != part.ToString())
            RefuseRow(QStringLiteral("存货档案的%1必须等于存货编号 %2。").arg(key, part.ToString()));
        m_query->ExecuteStatement(QStringLiteral("INSERT INTO %1 (%2) SELECT PartID FROM T0101010 WHERE PartID = ? "
                                                 "AND NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)")
                                      .arg(table, key),
                                  {part, part});
    }
}

namespace {

// The figures that follow a unit column of a site or warehouse row and
// that no update list names (the stock limits are settings the provider
// writes itself); a unit change converts them on the client and they are
// written here, compared with the values read.
struct FigureGroup {
    const char* unit;
    std::vector<const char*> figures;
};
struct ConvertedRows {
    const char* provider;
    const char* table;
    std::vector<const char*> keys;   // table column = delta column
    std::vector<FigureGroup> groups;
};

const std::vector<ConvertedRows>& ConvertedFigures()
{
    static const std::vector<ConvertedRows> rows{
        {"QX_DMMaterieForFactory",
         "T0101015",
         {"FTPartID", "FTFTCode"},
         {{"FTUM",
           {"FTCurr", "FTAllocated", "FTInOrder", "FTRemain", "FTPlanQty", "FTUsable", "FTConsign", "FTAssignee",
            "FTWaitToInv", "FTChecking", "FTAvgPrice"}},
          {"FTPackUM", {"FTCurrPack", "FTConsignPack", "FTAssigneePack"}}}},
        {"QX_DMMaterieForInv",
         "T0101013",
         {"InvPartID", "InvFTCode", "InvWHCode"},
         {{"InvUM",
           {"InvCurr", "InvAllocated", "InvInOrder", "InvRemain", "InvPlanQty", "InvUsable", "InvConsign",
            "InvAssignee", "InvChecking", "InvAvgPrice"}},
          {"InvPackUM", {"InvCurrPack", "InvConsignPack", "InvAssigneePack"}}}},
    };
    return rows;
}

} // namespace

void TZarnServiceNWA::WriteConvertedFigures(TQXDataSetProvider& provider)
{
    const ConvertedRows* mine = nullptr;
    for (const ConvertedRows& row : ConvertedFigures())
        if (provider.Name.compare(QLatin1String(row.provider), Qt::CaseInsensitive) == 0)
            mine = &row;
    if (!mine)
        return;
    auto after = provider.AfterUpdateRecord;
    provider.AfterUpdateRecord = [this, after, mine](TQXBaseProvider& p, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (after)
            after(p, delta, kind);
        if (kind != ukModify)
            return;
        for (const FigureGroup& group : mine->groups) {
            const std::optional<Variant> unit = ValueOf(delta, QLatin1String(group.unit), true);
            const Variant before = ValueOf(delta, QLatin1String(group.unit), false).value_or(Variant::Null());
            if (!unit || unit->ToString() == before.ToString() || before.IsEmpty())
                continue;
            QStringList sets;
            QStringList where;
            QList<Variant> setValues;
            QList<Variant> whereValues;
            for (const char* column : group.figures) {
                const std::optional<Variant> next = ValueOf(delta, QLatin1String(column), true);
                if (!next)
                    continue;
                const Variant read = ValueOf(delta, QLatin1String(column), false).value_or(Variant::Null());
                sets << QLatin1String(column) + QStringLiteral(" = ?");
                setValues << *next;
                if (read.IsEmpty()) {
                    where << QLatin1String(column) + QStringLiteral(" IS NULL");
                } else {
                    where << QLatin1String(column) + QStringLiteral(" = ?");
                    whereValues << read;
                }
            }
            if (sets.isEmpty())
                continue;
            for (const char* key : mine->keys) {
                where << QLatin1String(key) + QStringLiteral(" = ?");
                // After the row's own update its key holds the new value.
                const std::optional<Variant> now = ValueOf(delta, QLatin1String(key), true);
                whereValues << (now ? *now : ValueOf(delta, QLatin1String(key), false).value_or(Variant::Null()));
            }
            const qint64 written = m_query->ExecuteStatement(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(QLatin1String(mine->table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                setValues + whereValues);
            if (written != 1)
                RefuseRow(QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        }
    };
}
