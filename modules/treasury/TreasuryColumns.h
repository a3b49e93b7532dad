#pragma once
// The grid columns of the treasury lists (the adjustments, the collation
// and its account groups, the opening records and the opening lines), made
// from each form's table of fields.

#include <QString>

namespace platform::ui {
class GridColumn;
class GridView;
} // namespace platform::ui

namespace TreasuryColumns {

// view's column of field, named namePrefix + field, captioned (UTF-8),
// hidden unless shown and as wide as width when that is above 0.
platform::ui::GridColumn* Add(platform::ui::GridView& view, const QString& namePrefix, const char* field,
                              const char* caption, bool shown, int width);

// A debit or credit amount of a line (ItDebit…, ItCredit…, local or FC).
bool IsDebitOrCredit(const char* field);

} // namespace TreasuryColumns
