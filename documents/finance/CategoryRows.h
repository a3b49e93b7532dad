#pragma once
// Check-item categories (provider QX_FINBaseACheckLevels) as rows of the
// level-code tree of AccountLevelCodes.h, and the changed rows written back
// into the category list, so the category editor and the item form place
// and remove categories through the same functions as the chart.

#include "documents/finance/AccountLevelCodes.h"

#include <QList>

namespace platform {
class ClientDataSet;
}

namespace finance {

// The row of the category list's current record.
ChartAccount CategoryRow(const platform::ClientDataSet& categories);
// Every record of the list (the filter as it stands).
QList<ChartAccount> CategoryRows(platform::ClientDataSet& categories);
// Writes the tree values of row into the current record (in edit state).
void SetCategoryTree(platform::ClientDataSet& categories, const ChartAccount& row);
// The rows marked changed go into the list, located by DacvLevel; the rows
// of removed are deleted. The list's filter is off afterwards.
void WriteCategoryRows(platform::ClientDataSet& categories, const QList<ChartAccount>& rows,
                       const QList<int>& removed = {});

} // namespace finance
