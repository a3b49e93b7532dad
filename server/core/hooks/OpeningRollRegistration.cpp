// P0211007 @PeriodID, @CurrCode, @AcctID, @ItemTable: the roll of the
// opening balances of one currency into the later periods (OpeningRoll in
// server/routines), run by the opening-balance entry in its save's
// transaction. Only for a session with level 1 or 2 on the opening
// balances (2003). @AcctID is an account id or a list of them ("10,20"),
// 0 or empty every account; @ItemTable 1 rolls the check-item table
// T0211008 as well.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/OpeningRoll.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

platform::sql::RoutineResult RollOpenings(platform::sql::Connection& connection, platform::sql::RoutineParams& params)
{
    const int level = DocumentHooks::SessionLevel(OpeningRoll::ObjectType);
    if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
        throw platform::AccessError(RightMap::RefusalText());
    if (params.size() < 2 || params[0].value.IsEmpty() || params[1].value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function 'P0211007' expects parameters '@PeriodID' and '@CurrCode'."));
    OpeningRoll::Request request;
    request.startPeriod = params[0].value.ToInt();
    request.currCode = params[1].value.ToString();
    const QString accounts = params.size() > 2 && !params[2].value.IsEmpty() ? params[2].value.ToString() : QString();
    for (const QString& part : accounts.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok || id < 0)
            throw platform::SqlError(
                QStringLiteral("Procedure or function 'P0211007': @AcctID is a list of account ids, not '%1'.").arg(accounts));
        if (id > 0)
            request.acctIDs.append(id);
    }
    request.itemTable = params.size() > 3 && !params[3].value.IsEmpty() && params[3].value.ToInt() != 0;
    OpeningRoll::Run(connection, request);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0211007"), RollOpenings);
    return true;
}();

} // namespace
