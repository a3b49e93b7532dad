// The master-data rules of the apply (ReferenceGuard.h): deletes of rows
// that other rows name are refused, and item rows written through the
// item record provider keep their companion rows; new item, site and
// warehouse rows get the columns the documents keep. All run inside the
// provider's apply, on the stored rows.

#include "platform/core/Errors.h"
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
// documents keep them): written by the server right after the row's insert,
// from the values the row came with. Keys: table column = delta column.
struct InsertOnly {
    const char* provider;
    const char* table;
    std::vector<std::pair<const char*, const char*>> keys;
    std::vector<const char*> columns;
};

const std::vector<InsertOnly>& InsertOnlyColumns()
{
    static const std::vector<InsertOnly> rows{
        {"QX_DMMaterielForBase", "T0101011", {{"PurPartID", "PartID"}}, {"LastPurPric", "LowPurPric", "LastPurDate"}},
        {"QX_DMMaterielForBase", "T0101012", {{"SalPartID", "PartID"}}, {"LastSalPric", "LastSalDate"}},
        {"QX_DMMaterieForFactory", "T0101015", {{"FTPartID", "FTPartID"}, {"FTFTCode", "FTFTCode"}},
         {"FTLastDate", "FTInitDate"}},
        {"QX_DMMaterieForInv", "T0101013",
         {{"InvPartID", "InvPartID"}, {"InvFTCode", "InvFTCode"}, {"InvWHCode", "InvWHCode"}},
         {"InvLastDate", "StockOpeningDate", "InvCntDate", "InvNextCntDate"}},
    };
    return rows;
}

} // namespace

void TZarnServiceNWA::WriteInsertOnlyColumns(TQXDataSetProvider& provider)
{
    std::vector<const InsertOnly*> mine;
    for (const InsertOnly& row : InsertOnlyColumns())
        if (provider.Name.compare(QLatin1String(row.provider), Qt::CaseInsensitive) == 0)
            mine.push_back(&row);
    if (mine.empty())
        return;
    auto after = provider.AfterUpdateRecord;
    provider.AfterUpdateRecord = [this, after, mine](TQXBaseProvider& p, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (after)
            after(p, delta, kind);
        if (kind != ukInsert)
            return;
        for (const InsertOnly* row : mine) {
            QStringList sets;
            QStringList where;
            QList<Variant> values;
            for (const char* column : row->columns) {
                sets << QLatin1String(column) + QStringLiteral(" = ?");
                values << ValueOf(delta, QLatin1String(column), true).value_or(Variant::Null());
            }
            for (const auto& [column, from] : row->keys) {
                where << QLatin1String(column) + QStringLiteral(" = ?");
                values << ValueOf(delta, QLatin1String(from), true).value_or(Variant::Null());
            }
            m_query->ExecuteStatement(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                          .arg(QLatin1String(row->table), sets.join(QStringLiteral(", ")),
                                               where.join(QStringLiteral(" AND "))),
                                      values);
        }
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
