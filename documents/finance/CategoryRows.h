#pragma once
// The rows of a placed tree (the chart of accounts, the check-item
// categories of provider QX_FINBaseACheckLevels) as rows of the level-code
// tree of AccountLevelCodes.h, and the changed rows written back, so the
// account editor, the category editor and the item form place and remove
// nodes through the same functions. The columns are the node editor's
// (LevelNodeColumns, framework/common/levels/LevelNodeEdit.h).

#include "documents/finance/AccountLevelCodes.h"
#include "framework/common/levels/LevelNodeEdit.h"

#include <QColor>
#include <QList>

namespace platform {
class ClientDataSet;
}

namespace finance {

// The text colour of a node with children at depth levels: navy, lighter
// by 20 % a level below the first, by 80 % from the sixth level on.
QColor ParentNodeColour(int levels);

// The row of the current record.
ChartAccount NodeRow(const platform::ClientDataSet& rows, const LevelNodeColumns& columns);
// The row of the category list's current record.
inline ChartAccount CategoryRow(const platform::ClientDataSet& categories)
{
    return NodeRow(categories, LevelNodeColumns::Categories());
}
// Every record of the category list (the filter as it stands).
QList<ChartAccount> CategoryRows(platform::ClientDataSet& categories);
// Writes the tree values of row into the current record (in edit state).
void SetCategoryTree(platform::ClientDataSet& categories, const ChartAccount& row);
// The rows marked changed go into the list, located by DacvLevel; the rows
// of removed are deleted. The list's filter is off afterwards.
void WriteCategoryRows(platform::ClientDataSet& categories, const QList<ChartAccount>& rows,
                       const QList<int>& removed = {});

// Every record of any placed tree named by its columns (the filter as it
// stands), the fields looked up once.
QList<ChartAccount> NodeRows(platform::ClientDataSet& rows, const LevelNodeColumns& columns);

} // namespace finance
