// The ledger engine's entries that take the plug-in's shell session
// (framework/QXDllExport) instead of being handed it: the books' FromRecord
// entries (the condition builder with LedgerSession()), the check-item
// books' ShellPeriods (SessionPeriods with the shell's system record and
// connection) and the default batch runner (OnServer on the shell's
// server). The engine declares them and never reads the shell itself; they
// are defined here, in the book base that every book plug-in links, until
// the book forms hand their session in themselves.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BalanceBatches.h"
#include "ledger/BookBatch.h"
#include "ledger/CollectBatches.h"
#include "ledger/DailyBatches.h"
#include "ledger/GLItemCaseBatches.h"
#include "ledger/GLLedgerBatches.h"
#include "modules/bookbase/LedgerSession.h"

glledger::Conditions glledger::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    return ledger::LedgerConditions({&where, acctWhere, {}}, bookbase::LedgerSession());
}

acctbalance::Conditions acctbalance::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    return ledger::BalanceConditions({&where, acctWhere, {}}, bookbase::LedgerSession());
}

acctdaily::Conditions acctdaily::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere,
                                            const QString& docWhere)
{
    return ledger::DailyConditions({&where, acctWhere, docWhere}, bookbase::LedgerSession());
}

acctcollect::Conditions acctcollect::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    return ledger::CollectConditions({&where, acctWhere, {}}, bookbase::LedgerSession());
}

glitemcase::Periods glitemcase::ShellPeriods(int beginPeriodID, int endPeriodID, int beginYear)
{
    return SessionPeriods(QXDllExport::SysInitInfoData, QXDllExport::ShellConnection, beginPeriodID, endPeriodID,
                          beginYear);
}

bookbase::BatchRunner::BatchRunner()
    : BatchRunner(OnServer([] { return QXDllExport::AppServer; }, [] { return QXDllExport::GetServerErrorText(); }))
{
}
