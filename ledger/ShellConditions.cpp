// The books' FromRecord entries: the condition builder (BookConditions)
// with the session values of the shell the library is linked into. Kept
// until the book forms hand their query and session values to the builder
// themselves (bookbase::LedgerSession); then this unit goes, and with it the
// library's last read of the shell's session for the books.

#include "framework/QXDllExport.h"
#include "ledger/BookConditions.h"
#include "ledger/RecordFields.h"
#include "platform/data/ClientDataSet.h"

namespace {

ledger::SessionValues Shell()
{
    ledger::SessionValues s;
    s.systemCurrency = QXDllExport::SysValues.SysCur;
    const platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    if (info && info->Active() && !info->IsEmpty())
        s.glStartPeriodID = ledger::Number(*info, "GLStartPeriodID");
    return s;
}

} // namespace

glledger::Conditions glledger::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    return ledger::LedgerConditions({&where, acctWhere, {}}, Shell());
}

acctbalance::Conditions acctbalance::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    return ledger::BalanceConditions({&where, acctWhere, {}}, Shell());
}

acctdaily::Conditions acctdaily::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere,
                                            const QString& docWhere)
{
    return ledger::DailyConditions({&where, acctWhere, docWhere}, Shell());
}

acctcollect::Conditions acctcollect::FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    return ledger::CollectConditions({&where, acctWhere, {}}, Shell());
}
