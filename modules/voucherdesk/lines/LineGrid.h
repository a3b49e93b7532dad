#pragma once
// The line grid of the voucher desk's entry forms (vouchers and voucher
// templates): the view over the lines keyed by DocIt with the row
// indicator and the footer sums of debit and credit, a blank empty text,
// no end ellipsis, no sorting, the editor always shown and Enter on to the
// next cell; the columns from a table; and the watch that tells when the
// focus enters or leaves the grid (the view or one of its cell editors).

#include <QMetaObject>
#include <QString>
#include <functional>
#include <span>

class QObject;
class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

namespace LineGrid {

// A line column of a layout: field, caption, width, shown, read only.
struct LineColumnDef {
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
    bool readOnly;
};

// "grdItem" + the field; the currency's format and decimals columns are
// named after their look.
QString LineColumnName(const char* field);

// Makes cxgItem with the view grdItem on parent over the lines.
platform::ui::GridView* MakeLineGrid(QWidget* parent, platform::ui::Grid*& grid, platform::ClientDataSet& lines,
                                     std::span<const LineColumnDef> columns);

// Calls entered / left when the application's focus moves into or out of
// the view (closed(): nothing). The connection is the caller's to end.
QMetaObject::Connection WatchGridFocus(QObject* context, platform::ui::GridView* view,
                                       const std::function<bool()>& closed, std::function<void()> entered,
                                       std::function<void()> left);

// The row rule of both forms, on the row just made current: a row without
// line number (ItNum not above 0) is not entered, and line 1 (previous) is
// not left without an explanation; either sends the cursor back to
// previous (a record number) and gives false.
bool LineMayBeEntered(platform::ClientDataSet& lines, int previous);

} // namespace LineGrid
