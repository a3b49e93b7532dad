// The master-data rules of the apply (ReferenceGuard.h): deletes of rows
// that other rows name are refused, and item rows written through the
// item record provider keep their companion rows. Both run inside the
// provider's apply, on the stored rows.

#include "platform/core/Errors.h"
#include "server/core/ReferenceGuard.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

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
    provider.BeforeUpdateRecord = [this, guarded, itemRecord, earlier](TQXBaseProvider& p, TQXPacketDataSet& delta,
                                                                      TUpdateKind kind, bool& applied) {
        if (earlier)
            earlier(p, delta, kind, applied);
        if (kind == ukDelete)
            for (const ReferenceGuard::Guarded* g : guarded) {
                const Variant key = ValueOf(delta, g->key, false).value_or(Variant::Null());
                const QString refused = g->references.isEmpty() ? ReferenceGuard::PropertyValueInUse(*m_query, key)
                                                                : ReferenceGuard::InUse(*m_query, *g, key);
                if (!refused.isEmpty())
                    RefuseRow(refused);
            }
        if (itemRecord)
            CheckItemRecordRow(delta, kind);
    };
    if (!itemRecord)
        return;
    auto after = provider.AfterUpdateRecord;
    provider.AfterUpdateRecord = [this, after](TQXBaseProvider& p, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (after)
            after(p, delta, kind);
        if (kind == ukInsert)
            WriteItemHistory(delta);
    };
}

void TZarnServiceNWA::WriteItemHistory(TQXPacketDataSet& delta)
{
    // The columns documents keep (last and lowest prices, their dates) are
    // in no update list, so a save of an existing item never writes them
    // (nor compares them: a document may have booked them meanwhile); a new
    // item's companions get the values its row came with.
    const Variant part = ValueOf(delta, QStringLiteral("PartID"), true).value_or(Variant::Null());
    const auto value = [&delta](const char* column) {
        return ValueOf(delta, QLatin1String(column), true).value_or(Variant::Null());
    };
    m_query->ExecuteStatement(
        QStringLiteral("UPDATE T0101011 SET LastPurPric = ?, LowPurPric = ?, LastPurDate = ? WHERE PurPartID = ?"),
        {value("LastPurPric"), value("LowPurPric"), value("LastPurDate"), part});
    m_query->ExecuteStatement(QStringLiteral("UPDATE T0101012 SET LastSalPric = ?, LastSalDate = ? WHERE SalPartID = ?"),
                              {value("LastSalPric"), value("LastSalDate"), part});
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
