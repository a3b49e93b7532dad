#include "documents/finance/CategoryRows.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace finance {

using platform::ClientDataSet;
using platform::Variant;

ChartAccount CategoryRow(const ClientDataSet& ds)
{
    ChartAccount row;
    row.acctID = ds.FieldByName(QStringLiteral("DacvLevel")).AsInteger();
    row.acctCode = ds.FieldByName(QStringLiteral("DacvClassCode")).AsString();
    row.acctName = ds.FieldByName(QStringLiteral("DacvClassName")).AsString();
    row.fullName = ds.FieldByName(QStringLiteral("DacvFullName")).AsString();
    row.levelCode = ds.FieldByName(QStringLiteral("DacvLevelCode")).AsString();
    row.pLevelCode = ds.FieldByName(QStringLiteral("PDacvLevelCode")).AsString();
    row.acctType = ds.FieldByName(QStringLiteral("ACheckID")).AsInteger();
    row.levels = ds.FieldByName(QStringLiteral("DacvLevels")).AsInteger();
    row.inFull = ds.FieldByName(QStringLiteral("DacvInFull")).AsBoolean();
    row.isNode = ds.FieldByName(QStringLiteral("DacvIsNode")).AsBoolean();
    return row;
}

QList<ChartAccount> CategoryRows(ClientDataSet& categories)
{
    QList<ChartAccount> rows;
    for (categories.First(); !categories.Eof(); categories.Next())
        rows.append(CategoryRow(categories));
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
