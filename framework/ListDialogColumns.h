#pragma once
// What the filter and the sort dialogs share: the columns they offer and
// Enter moving to the next cell of their grid.

#include <QString>

class QWidget;

namespace platform {
class AppServer;
class ClientDataSet;
} // namespace platform

namespace platform::ui {
class GridView;
} // namespace platform::ui

namespace ListDialogs {

// Reopens viewCol (ENV_EnvDataObject) with the search columns of the data
// object and view (both quoted with doubled quotes). When that gives no row
// and listView is set, appends one row (ColumnName, Caption) per column of
// the view, in column order, whose Tag is 0 or more and whose field is not
// listed yet; these rows stay in the dialog (the change log is merged).
void LoadOfferedColumns(platform::ClientDataSet& viewCol, platform::AppServer* connection,
                        const QString& dataObject, const QString& showNo, const platform::ui::GridView* listView);

// Enter pressed while the focus is in view (its cells or an open in-place
// editor): consumed and sent on as Tab, so the editor commits and the next
// cell takes the focus. True when consumed.
bool EnterToNextCell(platform::ui::GridView* view, int& key, bool control);

} // namespace ListDialogs
