#pragma once
// What the filter and the sort dialogs share: their layout, title, grid
// with the hidden row number and the lookup of offered columns, buttons,
// the columns they offer and Enter moving to the next cell of their grid.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TQXBitBtn;

namespace platform {
class AppServer;
class ClientDataSet;
} // namespace platform

namespace platform::ui {
class Grid;
class GridColumn;
class GridView;
} // namespace platform::ui

namespace ListDialogColumns {

inline constexpr int Margin = 8;
inline constexpr int TitleHeight = 22;
inline constexpr int ButtonHeight = 25;
inline constexpr int ButtonWidth = 75;

// The title label "lbTitle" across the top of a dialog formWidth wide.
QLabel* CreateTitle(QWidget* parent, const QString& text, int formWidth);

// The grid "grdData" with its editable view "grdDataView" over data, and
// the hidden read-only row number column "grdDataColIndex" (ColIndex, "序").
// Returns the view; grid receives the grid.
platform::ui::GridView* CreateRowGrid(QWidget* parent, platform::ClientDataSet* data, platform::ui::Grid*& grid);

// Adds the column "grdData<fieldName>" for fieldName, edited by a lookup
// combo over listDataSet (keyField shown as listField, no list header).
platform::ui::GridColumn* AddLookupColumn(platform::ui::GridView* view, const QString& fieldName,
                                          const QString& caption, int width, platform::ClientDataSet* listDataSet,
                                          const QString& keyField, const QString& listField, int dropDownRows);

// Adds the FieldName column: a lookup over the offered columns in viewCol
// (ColumnName shown as Caption, 16 rows).
platform::ui::GridColumn* AddFieldNameColumn(platform::ui::GridView* view, const QString& caption, int width,
                                             platform::ClientDataSet* viewCol);

// The rows dataset's first two fields: ColIndex and FieldName.
void AddRowFields(platform::ClientDataSet& data);

// Points viewCol at the catalogue (ENV_EnvDataObject) through connection.
void SetUpCatalogue(platform::ClientDataSet& viewCol, platform::AppServer* connection);

// A button with caption and objectName that is never the auto default.
TQXBitBtn* CreateButton(QWidget* parent, const QString& caption, const QString& objectName);

// Places the grid under the title, tall enough for rows rows, ok and
// cancel at the bottom right and fixes the size of form. Returns the top
// of the buttons' row.
int LayOut(QWidget* form, platform::ui::Grid* grid, int rows, int formWidth, QPushButton* ok, QPushButton* cancel);

// LayoutNo "0" when empty, ShowNo LayoutNo when empty.
void DefaultLayoutAndShow(QString& layoutNo, QString& showNo);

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

} // namespace ListDialogColumns
