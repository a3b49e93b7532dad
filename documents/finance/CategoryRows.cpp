#include "documents/finance/CategoryRows.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace finance {

using platform::ClientDataSet;
using platform::Variant;

ChartAccount NodeRow(const ClientDataSet& ds, const LevelNodeColumns& c)
{
    ChartAccount row;
    row.acctID = ds.FieldByName(c.key).AsInteger();
    row.acctCode = ds.FieldByName(c.code).AsString();
    row.acctName = ds.FieldByName(c.name).AsString();
    row.fullName = ds.FieldByName(c.fullName).AsString();
    row.levelCode = ds.FieldByName(c.levelCode).AsString();
    row.pLevelCode = ds.FieldByName(c.parentCode).AsString();
    row.acctType = ds.FieldByName(c.type).AsInteger();
    row.levels = ds.FieldByName(c.levels).AsInteger();
    row.inFull = ds.FieldByName(c.inFull).AsBoolean();
    row.isNode = ds.FieldByName(c.isNode).AsBoolean();
    return row;
}

QList<ChartAccount> CategoryRows(ClientDataSet& categories)
{
    const LevelNodeColumns columns = LevelNodeColumns::Categories();
    QList<ChartAccount> rows;
    for (categories.First(); !categories.Eof(); categories.Next())
        rows.append(NodeRow(categories, columns));
    return rows;
}

void SetCategoryTree(ClientDataSet& ds, const ChartAccount& row)
{
    ds.FieldByName(QStringLiteral("DacvClassCode")).SetAsString(row.acctCode);
    ds.FieldByName(QStringLiteral("DacvFullName")).SetAsString(row.fullName);
    ds.FieldByName(QStringLiteral("DacvLevelCode")).SetAsString(row.levelCode);
    ds.FieldByName(QStringLiteral("PDacvLevelCode")).SetAsString(row.pLevelCode);
    ds.FieldByName(QStringLiteral("ACheckID")).SetAsInteger(row.acctType);
    ds.FieldByName(QStringLiteral("DacvLevels")).SetAsInteger(row.levels);
    ds.FieldByName(QStringLiteral("DacvIsNode")).SetAsBoolean(row.isNode);
}

void WriteCategoryRows(ClientDataSet& categories, const QList<ChartAccount>& rows, const QList<int>& removed)
{
    categories.SetFiltered(false);
    for (int id : removed) {
        if (categories.Locate(QStringLiteral("DacvLevel"), Variant(id)))
            categories.Delete();
    }
    for (const ChartAccount& row : rows) {
        if (!row.changed || !categories.Locate(QStringLiteral("DacvLevel"), Variant(row.acctID)))
            continue;
        categories.Edit();
        SetCategoryTree(categories, row);
        categories.Post();
    }
}

} // namespace finance
