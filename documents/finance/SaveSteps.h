#pragma once
// The failure step of the finance dialogs' and the chart's saves, which
// send their rows in one server transaction (QXDllExport::ServerTransaction
// rolls it back): a dataset's unsent edit and changes dropped.

#include "platform/data/ClientDataSet.h"

namespace finance {

// The dataset's current edit cancelled and its unsent changes dropped.
inline void DropChanges(platform::ClientDataSet& ds)
{
    if (ds.State() != platform::dsBrowse)
        ds.Cancel();
    ds.CancelUpdates();
}

} // namespace finance
