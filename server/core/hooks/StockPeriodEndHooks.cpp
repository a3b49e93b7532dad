// The stock period-end runs, whose bodies live in server/routines
// (StockPeriodEnd), put into the routine registry when the server core is
// loaded. Each needs the full right on its form's object type (3501 the
// costing run, 3502 the close and reopen) and takes the period id and its
// first and last day as ISO dates ("yyyy-MM-dd"):
//
//   P0105900 @PeriodID, @PostingFrom, @PostingTo, @IsMake (1 self-made items, 0 the others)
//   P0105911 @PeriodID, @PostingFrom, @PostingTo   the month-end close
//   P0105912 @PeriodID, @PostingFrom, @PostingTo   its reopening

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/StockPeriodEnd.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

struct Arguments {
    int periodID = 0;
    QDate from;
    QDate to;
};

Arguments Read(const RoutineParams& params, const char* name, int count, int objectType)
{
    if (DocumentHooks::SessionLevel(objectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    if (params.size() < count || params[0].value.IsEmpty() || params[1].value.IsEmpty() || params[2].value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function '%1' expects %2 parameters.").arg(QLatin1String(name)).arg(count));
    Arguments a;
    bool ok = false;
    a.periodID = params[0].value.ToString().trimmed().toInt(&ok);
    a.from = StockPeriodEnd::DateArgument(params[1].value.ToString());
    a.to = StockPeriodEnd::DateArgument(params[2].value.ToString());
    if (!ok || !a.from.isValid() || !a.to.isValid())
        throw platform::SqlError(QStringLiteral("Procedure or function '%1': @PeriodID is a period id and the dates "
                                                "are 'yyyy-MM-dd'.")
                                     .arg(QLatin1String(name)));
    return a;
}

RoutineResult Costing(Connection& connection, RoutineParams& params)
{
    const Arguments a = Read(params, "P0105900", 4, StockPeriodEnd::CostingType);
    if (params[3].value.IsEmpty())
        throw platform::SqlError(QStringLiteral("Procedure or function 'P0105900' expects 4 parameters."));
    StockPeriodEnd::Costing(connection, a.periodID, a.from, a.to, params[3].value.ToString().trimmed().toInt() != 0);
    return {};
}

RoutineResult Close(Connection& connection, RoutineParams& params)
{
    const Arguments a = Read(params, "P0105911", 3, StockPeriodEnd::CloseType);
    StockPeriodEnd::Close(connection, a.periodID, a.from, a.to);
    return {};
}

RoutineResult Reopen(Connection& connection, RoutineParams& params)
{
    const Arguments a = Read(params, "P0105912", 3, StockPeriodEnd::CloseType);
    StockPeriodEnd::Reopen(connection, a.periodID, a.from, a.to);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105900"), Costing);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105911"), Close);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0105912"), Reopen);
    return true;
}();

} // namespace
