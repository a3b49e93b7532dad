// The ledger engine's entries that take the plug-in's shell session
// (framework/QXDllExport) instead of being handed it: the check-item
// books' ShellPeriods (SessionPeriods with the shell's system record and
// connection) and the default batch runner (OnServer on the shell's
// server). The engine declares them and never reads the shell itself; they
// are defined here, in the book base that every book plug-in links, until
// the book forms hand their session in themselves.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "ledger/GLItemCaseBatches.h"
#include "modules/bookbase/LedgerSession.h"

GLItemCaseBatches::Periods GLItemCaseBatches::ShellPeriods(int beginPeriodID, int endPeriodID, int beginYear)
{
    return SessionPeriods(QXDllExport::SysInitInfoData, QXDllExport::ShellConnection, beginPeriodID, endPeriodID,
                          beginYear);
}

BookBatch::BatchRunner::BatchRunner()
    : BatchRunner(OnServer([] { return QXDllExport::AppServer; }, [] { return QXDllExport::GetServerErrorText(); }))
{
}
