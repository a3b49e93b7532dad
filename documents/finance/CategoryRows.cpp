/*
 * Copies tree records between a dataset and ChartAccount rows, so the level-code functions can
 * work on plain lists without touching a cursor. Reading goes through NodeRow for the current
 * record or NodeRows for a whole pass, with the column names supplied by the caller. Writing back
 * is specific to categories: WriteCategoryRows finds each record by its key and SetCategoryTree
 * fills it. Edits stay in the dataset; nothing here sends them to a server.
 */
#include "documents/finance/CategoryRows.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

namespace finance {

using platform::ClientDataSet;
using platform::Variant;

QColor ParentNodeColour(int levels)
{
    // Depth counts from 1: level 1 gives 0 and the colour (0, 0, 128), level 2 gives 20 and (51,
    // 51, 153), and level 5 reaches the cap of 80 with (204, 204, 229), which deeper levels share.
    const int lighter = std::min((levels - 1) * 20, 80);
    return QColor(std::min(255, lighter * 255 / 100), std::min(255, lighter * 255 / 100),
                  std::min(255, 128 + lighter * 127 / 100));
}

// Reads without moving the cursor, so the caller must already stand on the wanted record. The
// changed mark is not taken from the dataset.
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

QList<ChartAccount> NodeRows(ClientDataSet& list, const LevelNodeColumns& c)
{
    // The fields looked up once: a chart of thousands of rows is read here.
    const platform::Field& key = list.FieldByName(c.key);
    const platform::Field& code = list.FieldByName(c.code);
    const platform::Field& name = list.FieldByName(c.name);
    const platform::Field& fullName = list.FieldByName(c.fullName);
    const platform::Field& levelCode = list.FieldByName(c.levelCode);
    const platform::Field& parentCode = list.FieldByName(c.parentCode);
    const platform::Field& type = list.FieldByName(c.type);
    const platform::Field& levels = list.FieldByName(c.levels);
    const platform::Field& inFull = list.FieldByName(c.inFull);
    const platform::Field& isNode = list.FieldByName(c.isNode);
    QList<ChartAccount> rows;
    rows.reserve(list.RecordCount());
    // The field references stay valid while the cursor moves and give the values of whichever
    // record is current. The pass ends at Eof and the former position is not restored.
    for (list.First(); !list.Eof(); list.Next()) {
        ChartAccount row;
        row.acctID = key.AsInteger();
        row.acctCode = code.AsString();
        row.acctName = name.AsString();
        row.fullName = fullName.AsString();
        row.levelCode = levelCode.AsString();
        row.pLevelCode = parentCode.AsString();
        row.acctType = type.AsInteger();
        row.levels = levels.AsInteger();
        row.inFull = inFull.AsBoolean();
        row.isNode = isNode.AsBoolean();
        rows.append(row);
    }
    return rows;
}

QList<ChartAccount> CategoryRows(ClientDataSet& categories)
{
    return NodeRows(categories, LevelNodeColumns::Categories());
}

// Name, key and inFull are left alone, since only values that depend on the place in the tree are
// written. Posting is up to the caller.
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
    // Records hidden by a filter could not be located below, and their changes would be skipped
    // silently.
    categories.SetFiltered(false);
    for (int id : removed) {
        if (categories.Locate(QStringLiteral("DacvLevel"), Variant(id)))
            categories.Delete();
    }
    for (const ChartAccount& row : rows) {
        // The changed test comes first, so untouched rows cost no search; a successful Locate also
        // makes the record current for Edit.
        if (!row.changed || !categories.Locate(QStringLiteral("DacvLevel"), Variant(row.acctID)))
            continue;
        categories.Edit();
        SetCategoryTree(categories, row);
        categories.Post();
    }
}

} // namespace finance
