#pragma once
// What the cash plug-in's list forms share: the shell actions a report has
// no use for switched off, and the cash journal list ("FCJL") opened in its
// "S:W" mode on a one-row condition packet, the shell's updates locked
// meanwhile (released also when the opening fails).

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

namespace till {

// One column of a report grid; right-aligned ones hold figures.
struct ReportColumn {
    const char* field;
    const char* caption;
    int width;
    bool figure;
};

// The read-only report grid "gdbData" of form added to layout, its view
// "grdData" on data keyed by key, whole rows selected, with the columns
// (object names "col" + field). The caller attaches the grid to its form.
platform::ui::Grid* AddReportGrid(QWidget* form, QBoxLayout* layout, platform::ClientDataSet* data, const QString& key,
                                  std::initializer_list<ReportColumn> columns);

// "sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy" and "DataFind" off.
void DisableListActions();

// The cash journal of the packet's account, currency and dates.
void OpenCashJournal(int parentHandle, const QString& packetXml);

} // namespace till
