#pragma once
// Export of a grid view to a file: the rows of its dataset as the view
// shows them, under the captions of its visible columns in display order.
//
// - Excel: an .xlsx workbook with one sheet. Numeric fields become numbers
//   (the column's display format as the cell format), dates and times Excel
//   dates, everything else the cell's text; the caption row is bold and
//   frozen, column widths follow the view's.
// - HTML: one table (UTF-8), numbers right-aligned.
// - XML: <Table> with <Columns> (field, caption, width) and <Rows> of
//   <Row> with one <Cell> per column, the cells' texts.
// - Text: one line per row, cells separated by tabs (tabs and line breaks
//   inside a cell become blanks).
// HTML, XML and text carry the cells' display texts.
//
// The file is written under a temporary name beside it and renamed into
// place when complete, so a failed export leaves an existing file as it
// was. Failures throw platform::Error with a text for the user.

#include <QString>

namespace platform::ui {

class GridView;

enum class GridExportFormat { Excel, Html, Xml, Text };

// "xlsx", "html", "xml" or "txt".
QString GridExportExtension(GridExportFormat format);

// title: the sheet's or page's title (may be empty).
void ExportGrid(const GridView& view, const QString& fileName, GridExportFormat format,
                const QString& title = QString());

} // namespace platform::ui
