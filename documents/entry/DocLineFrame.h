#pragma once
// The frame of the trade document's line commands (TDocEntryDM::LineCommand),
// shared by the line commands (documents/entry/EntryLineCommands.cpp) and the batch
// line entry (documents/entry/DocBatchEntry.cpp): the current line posted, the
// wait state, every registered dataset's controls off and the blank rows
// trimmed; at the end, also after a failure, the rows padded again, the
// controls and line events restored and the form's shell actions refreshed.
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/DocEntryDM.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"

#include <functional>

struct TDocEntryDM::LineCommand {
    explicit LineCommand(TDocEntryDM& module) : dm(module), frozen(module.m_frozen), events(module.m_lineEvents)
    {
        EntryData::PostChanges(dm.cdsItem);
        EntryData::PostChanges(dm.cdsEntry);
        dm.SetControlsDisabled(true);
        dm.TrimItemRows();
        lines = dm.cdsItem.TakeSnapshot();
        header = dm.cdsEntry.TakeSnapshot();
        lineCount = dm.m_lineCount;
    }
    // A failed command: the lines, the header's totals and the line count
    // as they were before it, on the row it started from; the failure shown.
    void Failed(const std::exception& failure, int row)
    {
        try {
            if (dm.cdsItem.State() != platform::dsBrowse)
                dm.cdsItem.Cancel();
            if (dm.cdsEntry.State() != platform::dsBrowse)
                dm.cdsEntry.Cancel();
            dm.cdsItem.RestoreSnapshot(lines);
            dm.cdsEntry.RestoreSnapshot(header);
            dm.m_lineCount = lineCount;
            if (row > 0 && row <= dm.cdsItem.RecordCount())
                dm.cdsItem.SetRecNo(row);
        } catch (const std::exception&) {
            // The command's own failure is the one to report.
        }
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
    ~LineCommand()
    {
        try {
            if (dm.cdsItem.State() != platform::dsBrowse)
                dm.cdsItem.Cancel();
            dm.PadItemRows();
            if (afterPad)
                afterPad();
        } catch (const std::exception& failure) {
            QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
        }
        dm.SetControlsDisabled(frozen);
        dm.m_lineEvents = events;
        if (dm.m_host)
            dm.m_host->RefreshShellActions();
    }
    LineCommand(const LineCommand&) = delete;
    LineCommand& operator=(const LineCommand&) = delete;

    TDocEntryDM& dm;
    const QXDllExport::WaitScope wait;
    const bool frozen;
    const bool events;
    platform::DataSetSnapshot lines;
    platform::DataSetSnapshot header;
    int lineCount = 0;
    // Runs after the rows are padded again, before the controls come back.
    std::function<void()> afterPad;
};
