// The book conditions from a book's query and the session values: every
// field of the condition record is read here, once, with its default.

#include "ledger/BookConditions.h"

#include "ledger/RecordFields.h"
#include "platform/data/ClientDataSet.h"

namespace ledger {
namespace {

} // namespace

GLLedgerBatches::Conditions LedgerConditions(const BookQuery& query, const SessionValues& session)
{
    const platform::ClientDataSet none;   // a query without a record: every field missing
    const platform::ClientDataSet& where = query.record ? *query.record : none;
    GLLedgerBatches::Conditions c;
    c.beginPeriodID = Number(where, "BeginPeriodID");
    c.endPeriodID = Number(where, "EndPeriodID");
    c.currCode = Text(where, "CurrCode");
    c.systemCurrency = session.systemCurrency;
    c.dueTag = Flag(where, "DueTag", true);
    c.beingTag = Flag(where, "BeingTag", false);
    c.beingBalanceTag = Flag(where, "BeingBalanceTag", false);
    c.frozen = Flag(where, "Frozen", true);
    c.onlyIsNode = Flag(where, "OnlyIsNode", false);
    c.beginLevels = Number(where, "BeginLevels", 1);
    c.endLevels = Number(where, "EndLevels", 4);
    c.beginAcctType = Text(where, "BeginAcctType");
    c.beginLevelCode = Text(where, "BeginLevelCode");
    c.endAcctType = Text(where, "EndAcctType");
    c.endLevelCode = Text(where, "EndLevelCode");
    c.acctWhere = query.acctWhere;
    if (session.glStartPeriodID > 0)
        c.rollFrom = session.glStartPeriodID;
    return c;
}

BalanceBatches::Conditions BalanceConditions(const BookQuery& query, const SessionValues& session)
{
    return LedgerConditions(query, session);
}

DailyBatches::Conditions DailyConditions(const BookQuery& query, const SessionValues& session)
{
    const platform::ClientDataSet none;   // a query without a record: every field missing
    const platform::ClientDataSet& where = query.record ? *query.record : none;
    DailyBatches::Conditions c;
    static_cast<BalanceBatches::Conditions&>(c) = BalanceConditions(query, session);
    c.beginDate = Date(where, "BeginDate");
    c.endDate = Date(where, "EndDate");
    c.docWhere = query.docWhere;
    return c;
}

CollectBatches::Conditions CollectConditions(const BookQuery& query, const SessionValues& session)
{
    const platform::ClientDataSet none;   // a query without a record: every field missing
    const platform::ClientDataSet& where = query.record ? *query.record : none;
    CollectBatches::Conditions c;
    c.beginPeriodID = Number(where, "BeginPeriodID");
    c.endPeriodID = Number(where, "EndPeriodID");
    c.currCode = Text(where, "CurrCode");
    c.systemCurrency = session.systemCurrency;
    c.acctWhere = query.acctWhere;
    return c;
}

} // namespace ledger
