#include "documents/finance/CategoryRows.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

namespace finance {

using platform::ClientDataSet;
using platform::Variant;

QColor ParentNodeColour(int levels)
{
    const int lighter = std::min((levels - 1) * 20, 80);
    return QColor(std::min(255, lighter * 255 / 100), std::min(255, lighter * 255 / 100),
                  std::min(255, 128 + lighter * 127 / 100));
}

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

QList<ChartAccount> NodeRows(ClientDataSet& list, const LevelNodeColumns& columns)
{
    QList<ChartAccount> rows;
    rows.reserve(list.RecordCount());
    for (list.First(); !list.Eof(); list.Next())
        rows.append(NodeRow(list, columns));
    return rows;
}

QList<ChartAccount> CategoryRows(ClientDataSet& categories)
{
    return NodeRows(categories, LevelNodeColumns::Categories());
}

void WriteNodeRows(ClientDataSet& list, const LevelNodeColumns& c, const QList<ChartAccount>& rows,
                   const QList<int>& removed)
{
    list.SetFiltered(false);
    for (int id : removed)
        if (list.Locate(c.key, Variant(id)))
            list.Delete();
    for (const ChartAccount& row : rows) {
        if (!row.changed || !list.Locate(c.key, Variant(row.acctID)))
            continue;
        list.Edit();
        list.FieldByName(c.levelCode).SetAsString(row.levelCode);
        list.FieldByName(c.parentCode).SetAsString(row.pLevelCode);
        list.FieldByName(c.levels).SetAsInteger(row.levels);
        list.FieldByName(c.isNode).SetAsBoolean(row.isNode);
        list.Post();
    }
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
