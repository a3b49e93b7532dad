#pragma once
// The failure steps of the finance dialogs' and the chart's saves, which
// send their rows in one server transaction: the transaction rolled back
// with the save's own failure kept as the one to report, and a dataset's
// unsent edit and changes dropped.

#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"

#include <QString>

#include <exception>

namespace finance {

// The failure's text, after rolling back the server's transaction; a
// rollback that fails too is passed over.
inline QString RolledBack(const std::exception& failure)
{
    const QString message = QString::fromUtf8(failure.what());
    try {
        QXDllExport::ServerRollbackTrans();
    } catch (const std::exception&) {
    }
    return message;
}

// The dataset's current edit cancelled and its unsent changes dropped.
inline void DropChanges(platform::ClientDataSet& ds)
{
    if (ds.State() != platform::dsBrowse)
        ds.Cancel();
    ds.CancelUpdates();
}

} // namespace finance
