// The opening stock's change bracket P0350906 / P0350907 (3509,
// "期初变更"), whose bodies live in server/routines/StockOpeningChange, put
// into the routine registry when the server core is loaded. (The
// approval's booking is the stock engine's hook, StockIssueHooks.)
//
// The first routine (@DocEntry) opens the change in the session's hook
// stash (inside the save's transaction only); while it is open the session
// may change the approved (or closed) document's content
// (RequireChangeBracket, ChangeReachesClosed), and the transaction does
// not commit until the second closed it. Both need the full right on 3509.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/StockOpeningChange.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

const char* const Begin = "P0350906";
const char* const End = "P0350907";
constexpr int ObjectType = StockOpeningChange::ObjectType;

int DocEntryOf(const char* routine, const RoutineParams& params)
{
    if (params.isEmpty() || params.front().value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function '%1' expects parameter '@DocEntry', which was not supplied.")
                .arg(QLatin1String(routine)));
    return params.front().value.ToInt();
}

DocumentHooks::HookStash& ChangingSession(Connection& connection)
{
    if (DocumentHooks::SessionLevel(ObjectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash || !connection.InTransaction())
        throw platform::DataError(QStringLiteral("期初变更必须在保存的事务中进行。"));
    return *stash;
}

RoutineResult BeginOpeningChange(Connection& connection, RoutineParams& params)
{
    const int docEntry = DocEntryOf(Begin, params);
    DocumentHooks::HookStash& stash = ChangingSession(connection);
    // A change already open keeps what its start found (the stock was
    // taken off once).
    if (!stash.Change(ObjectType, docEntry))
        stash.OpenChange(ObjectType, docEntry,
                         std::make_shared<const StockOpeningChange::Change>(StockOpeningChange::Begin(connection, docEntry)),
                         QStringLiteral("期初入库单的变更没有完成（%1），不能提交。").arg(QLatin1String(End)));
    return {};
}

RoutineResult EndOpeningChange(Connection& connection, RoutineParams& params)
{
    const int docEntry = DocEntryOf(End, params);
    DocumentHooks::HookStash& stash = ChangingSession(connection);
    const auto change = std::static_pointer_cast<const StockOpeningChange::Change>(stash.Change(ObjectType, docEntry));
    if (!change)
        throw platform::DataError(QStringLiteral("期初入库单的变更没有开始（%1），不能完成。").arg(QLatin1String(Begin)));
    StockOpeningChange::End(connection, *change, DocumentHooks::CurrentUser().ctrQty == 1);
    stash.CloseChange(ObjectType, docEntry);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::RequireChangeBracket(ObjectType, QStringLiteral("已审核的期初入库单只能通过期初变更修改。"));
    DocumentHooks::ChangeReachesClosed(ObjectType);
    platform::sql::RoutineRegistry::Global()->Register(QLatin1String(Begin), BeginOpeningChange);
    platform::sql::RoutineRegistry::Global()->Register(QLatin1String(End), EndOpeningChange);
    return true;
}();

} // namespace
