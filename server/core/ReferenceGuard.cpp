#include "server/core/ReferenceGuard.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"

#include <QHash>
#include <QMutex>
#include <QSet>

using platform::Variant;

namespace ReferenceGuard {

const QString ItemRecordProvider = QStringLiteral("QX_DMMaterielForBase");

namespace {

QList<Reference> CustomerReferences()
{
    QList<Reference> refs;
    for (const char* table :
         {"T0360020",   // sales sources
          "T0108140",   // discount lists
          "T0230200",   // receipts
          "T0230400",   // incomes
          "T0230500",   // receivable settlements
          "T0230300",   // sales refunds
          "T0220400",   // expenditures
          "T0211400", "T0211500",   // bank journal and statement lines
          "T0210120",   // voucher lines
          "T0210220",   // voucher template lines
          "T0211011", "T0211012",   // automatic postings
          "T0211008", "T0211018",   // check-item balances and openings
          "T0810600", "T0810200", "T0810300", "T0810700", "T0810100", "T0810500", "T0810900", "T0810400",
          "T0811300",   // blanket orders, deliveries, invoices, credit notes, orders, quotations, retail, returns, openings
          "T0351300", "T0352200"})   // customer stock in and out
        refs.append({QLatin1String(table), QStringLiteral("CustomerID")});
    return refs;
}

} // namespace

const QList<Guarded>& Table()
{
    static const QList<Guarded> table{
        {QStringLiteral("T0101000"), QStringLiteral("MCa"), QStringLiteral("存货组"), {{QString(), QStringLiteral("MCa")}}},
        {QStringLiteral("T0101003"), QStringLiteral("MftrID"), QStringLiteral("制造商"),
         {{QString(), QStringLiteral("MftrID")}}},
        {QStringLiteral("T0100110"), QStringLiteral("TaxID"), QStringLiteral("税码"),
         {{QString(), QStringLiteral("TaxID")},
          {QStringLiteral("T0101011"), QStringLiteral("PartPurTaxID")},
          {QStringLiteral("T0101012"), QStringLiteral("PartSalTaxID")}}},
        // Customers: the tables of the documents and lists that name one.
        // A table the set lacks (a module not installed) names no customer.
        {QStringLiteral("T0108010"), QStringLiteral("CustomerID"), QStringLiteral("客户"), CustomerReferences()},
    };
    return table;
}

const Guarded* Find(const QString& table)
{
    for (const Guarded& g : Table())
        if (g.table.compare(table, Qt::CaseInsensitive) == 0)
            return &g;
    if (table.compare(QLatin1String("T0101020"), Qt::CaseInsensitive) == 0) {
        static const Guarded values{QStringLiteral("T0101020"), QStringLiteral("PropIndex"), QStringLiteral("存货属性值"), {}};
        return &values;
    }
    return nullptr;
}

namespace {

bool PlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    return true;
}

// Tables of the set with a column of that name, in the catalogue's
// spelling.
QStringList TablesWithColumn(platform::sql::Connection& db, const QString& column)
{
    const bool pg = db.BackendKind() == platform::sql::Backend::PostgreSQL;
    // The column is a plain name (checked by the caller).
    const QString name = column.toLower();
    auto st = pg ? db.Query(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                                           "AND a.attnum > 0 AND NOT a.attisdropped WHERE c.relkind IN ('r', 'p') "
                                           "AND c.relnamespace = current_schema()::regnamespace "
                                           "AND lower(a.attname) = '%1'").arg(name))
                 : db.Query(QStringLiteral("SELECT m.name FROM sqlite_schema m JOIN pragma_table_info(m.name) p "
                                           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                           "AND lower(p.name) = '%1'").arg(name));
    QStringList tables;
    while (st.Next())
        tables << st.Value(0).ToString();
    return tables;
}

} // namespace

QList<Reference> Resolve(platform::sql::Connection& db, const Guarded& guarded)
{
    QList<Reference> out;
    // The set's tables with a column of each name (one catalogue read a
    // name): a listed table absent from the set, or without the column,
    // names nothing.
    QHash<QString, QSet<QString>> present;
    const auto has = [&](const QString& table, const QString& column) {
        const QString key = column.toLower();
        auto it = present.find(key);
        if (it == present.end()) {
            QSet<QString> names;
            for (const QString& t : TablesWithColumn(db, column))
                names.insert(t.toLower());
            it = present.insert(key, names);
        }
        return it->contains(table.toLower());
    };
    for (const Reference& r : guarded.references) {
        if (!PlainName(r.column) || (!r.table.isEmpty() && !PlainName(r.table)))
            continue;
        const QStringList tables = r.table.isEmpty() ? TablesWithColumn(db, r.column) : QStringList{r.table};
        for (const QString& t : tables) {
            if (!r.table.isEmpty() && !has(t, r.column))
                continue;
            if (t.compare(guarded.table, Qt::CaseInsensitive) == 0 && r.column.compare(guarded.key, Qt::CaseInsensitive) == 0)
                continue;
            out.append({t, r.column});
        }
    }
    return out;
}

QString InUse(platform::sql::GatewayQuery& query, const Guarded& guarded, const Variant& key)
{
    if (key.IsEmpty())
        return {};
    return InUse(query, guarded, Resolve(query.GetConnection(), guarded), key);
}

QString UsageStatement(const QList<Reference>& resolved)
{
    // One statement for every reference (one round trip): the number of
    // the first table that names the key, 0 for none.
    QStringList whens;
    for (int i = 0; i < resolved.size(); ++i)
        if (PlainName(resolved[i].table) && PlainName(resolved[i].column))
            whens << QStringLiteral("WHEN EXISTS (SELECT 1 FROM %1 WHERE %2 = ?) THEN %3")
                         .arg(resolved[i].table, resolved[i].column)
                         .arg(i + 1);
    return whens.isEmpty() ? QString() : QStringLiteral("SELECT CASE ") + whens.join(u' ') + QStringLiteral(" ELSE 0 END");
}

QString InUse(platform::sql::GatewayQuery& query, const Guarded& guarded, const QList<Reference>& resolved,
              const Variant& key)
{
    if (key.IsEmpty())
        return {};
    const QString sql = UsageStatement(resolved);
    if (sql.isEmpty())
        return {};
    QList<Variant> values;
    for (const Reference& r : resolved)
        if (PlainName(r.table) && PlainName(r.column))
            values << key;
    auto st = query.OpenStatement(sql, values);
    const int hit = st.Next() ? st.Value(0).ToInt() : 0;
    if (hit > 0 && hit <= resolved.size())
        return QStringLiteral("%1已被使用（%2），不能删除。").arg(guarded.what, resolved[hit - 1].table.toUpper());
    return {};
}

QString PropertyValueInUse(platform::sql::GatewayQuery& query, const Variant& propIndex)
{
    if (propIndex.IsEmpty())
        return {};
    auto row = query.OpenStatement(QStringLiteral("SELECT PropType, PropID, PartID, PropValue FROM T0101020 WHERE PropIndex = ?"),
                        {propIndex});
    if (!row.Next())
        return {};
    const int type = row.Value(0).ToInt();
    const int id = row.Value(1).ToInt();
    const int part = row.Value(2).ToInt();
    const Variant value = row.Value(3);
    // Values of the custom columns (type 1) are stored by the items; the
    // input items' values (type 0) are copied into document lines as text
    // and stay there whatever the list holds.
    if (type != 1 || id < 0 || id >= 20 || value.IsEmpty())
        return {};
    const QString column = QStringLiteral("PartProp%1").arg(id + 1);
    auto st = part == 0
                  ? query.OpenStatement(QStringLiteral("SELECT TOP 1 1 FROM T0101010 WHERE %1 = ?").arg(column), {value})
                  : query.OpenStatement(QStringLiteral("SELECT TOP 1 1 FROM T0101010 WHERE %1 = ? AND PartID = ?").arg(column),
                                        {value, Variant(part)});
    if (st.Next())
        return QStringLiteral("存货属性值“%1”已被存货使用，不能删除。").arg(value.ToString());
    return {};
}

const QList<std::pair<QString, QString>>& Companions()
{
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("T0101011"), QStringLiteral("PurPartID")},  {QStringLiteral("T0101012"), QStringLiteral("SalPartID")},
        {QStringLiteral("T0101016"), QStringLiteral("PlanPartID")}, {QStringLiteral("T0101017"), QStringLiteral("EngPartID")},
        {QStringLiteral("T010101A"), QStringLiteral("PartPropID")}};
    return list;
}

} // namespace ReferenceGuard
