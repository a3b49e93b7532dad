/*
 * Builds the read-only grid of a report form, turns off the shell actions that such a form does
 * not use, and opens the cash journal for a given condition packet. The functions are independent
 * of one another and keep no state here; they act on the caller's form and on the shell.
 */
#include "modules/till/TillListParts.h"

#include "client/IQXShell.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/ListFormBars.h"
#include "platform/core/Variant.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

namespace till {

void DisableListActions()
{
    // With no shell set, nothing is switched and the call does nothing.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "DataFind"})
            shell->SetActionState(QLatin1String(action), false, true);
}

platform::ui::Grid* AddReportGrid(QWidget* form, QBoxLayout* layout, platform::ClientDataSet* data, const QString& key,
                                  std::initializer_list<ReportColumn> columns)
{
    platform::ui::Grid* grid = ListFormBars::AddSplitGrid(form, layout, QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(key);
    view->SetEditing(false);
    view->SetRowSelect(true);
    // Field names are plain ASCII identifiers read as Latin-1, while captions may hold Chinese
    // text and are decoded as UTF-8.
    for (const ReportColumn& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        if (c.figure)
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return grid;
}

void OpenCashJournal(int parentHandle, const QString& packetXml)
{
    QXDllExport::WaitScope wait;
    // Unlike the wait scope, this lock has no object that releases it, so the normal path and the
    // catch must each unlock once.
    QXDllExport::LockShellUpdate();
    try {
        QXDllExport::OpenModule(QStringLiteral("FCJL"), parentHandle, QStringLiteral("S:W"), QString(),
                                platform::Variant(packetXml));
    } catch (...) {
        QXDllExport::UnlockShellUpdate(true);
        throw;
    }
    QXDllExport::UnlockShellUpdate(true);
}

} // namespace till
