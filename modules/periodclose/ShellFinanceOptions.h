#pragma once
// The finance options of the shell's account set for the period-end forms:
// character n (1-based) of CDS_FinOption's BooleanStr is "1"
// (GLPostRun::FinanceOption); off when the shell has no list data or the
// set no finance options. Header-only: read from the plug-in's own shell.

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "ledger/GLPostRun.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace ShellFinanceOptions {

inline bool ShellFinanceOption(int position)
{
    if (!QXDllExport::ListData)
        return false;
    try {
        platform::ClientDataSet& options = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_FinOption"));
        const platform::Field* text = options.Active() ? options.FindField(QStringLiteral("BooleanStr")) : nullptr;
        return GLPostRun::FinanceOption(text && !options.IsEmpty() ? text->AsString() : QString(), position);
    } catch (const platform::Error&) {
        // A set whose finance options were never written has no such list.
        return false;
    }
}

} // namespace ShellFinanceOptions
