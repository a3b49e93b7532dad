#pragma once
// The session values the ledger engine's book conditions take
// (ledger::SessionValues), read from the plug-in's shell: its system
// currency and the GL start period of CDS_SysInitInfo (0 when the record is
// not open or holds none). Header-only: each plug-in reads its own shell.

#include "framework/QXDllExport.h"
#include "ledger/BookConditions.h"
#include "ledger/RecordFields.h"
#include "platform/data/ClientDataSet.h"

namespace bookbase {

inline ledger::SessionValues LedgerSession()
{
    ledger::SessionValues s;
    s.systemCurrency = QXDllExport::SysValues.SysCur;
    const platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    if (info && info->Active() && !info->IsEmpty())
        s.glStartPeriodID = ledger::Number(*info, "GLStartPeriodID");
    return s;
}

} // namespace bookbase
