// The document hooks of the master production schedule (7101) and its plan
// change bracket P0710106 / P0710107, whose bodies live in
// server/routines/ProductionPlan, put into the hook and routine registries
// when the server core is loaded. (The production bills 3516, 3517 and
// 3526 move their stock through the stock engine's hooks.)
//
// The bracket's first routine (@DocEntry) opens the change in the
// session's hook stash (inside the save's transaction only); while it is
// open the session may change the approved schedule's content
// (RequireChangeBracket), and the transaction does not commit until the
// second closed it. Both need the full right on 7101.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/ProductionPlan.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

const char* const Begin = "P0710106";
const char* const End = "P0710107";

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
    if (DocumentHooks::SessionLevel(ProductionPlan::ObjectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash || !connection.InTransaction())
        throw platform::DataError(QStringLiteral("计划变更必须在保存的事务中进行。"));
    return *stash;
}

RoutineResult BeginPlanChange(Connection& connection, RoutineParams& params)
{
    const int docEntry = DocEntryOf(Begin, params);
    DocumentHooks::HookStash& stash = ChangingSession(connection);
    if (!stash.Change(ProductionPlan::ObjectType, docEntry))
        stash.OpenChange(ProductionPlan::ObjectType, docEntry,
                         std::make_shared<const ProductionPlan::Change>(ProductionPlan::BeginChange(connection, docEntry)),
                         QStringLiteral("主生产计划的变更没有完成（%1），不能提交。").arg(QLatin1String(End)));
    return {};
}

RoutineResult EndPlanChange(Connection& connection, RoutineParams& params)
{
    const int docEntry = DocEntryOf(End, params);
    DocumentHooks::HookStash& stash = ChangingSession(connection);
    const auto change =
        std::static_pointer_cast<const ProductionPlan::Change>(stash.Change(ProductionPlan::ObjectType, docEntry));
    if (!change)
        throw platform::DataError(QStringLiteral("主生产计划的变更没有开始（%1），不能完成。").arg(QLatin1String(Begin)));
    ProductionPlan::EndChange(connection, *change);
    stash.CloseChange(ProductionPlan::ObjectType, docEntry);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(ProductionPlan::ObjectType, {},
                            [](Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
                                const DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
                                const bool approving = stash && stash->Approved(ProductionPlan::ObjectType, args.docEntry);
                                const auto change = stash ? std::static_pointer_cast<const ProductionPlan::Change>(
                                                                stash->Change(ProductionPlan::ObjectType, args.docEntry))
                                                          : nullptr;
                                ProductionPlan::OnSave(connection, args.docEntry, approving, change.get(), errorText);
                            });
    DocumentHooks::RequireChangeBracket(ProductionPlan::ObjectType,
                                        QStringLiteral("已审核的主生产计划只能通过计划变更修改。"));
    platform::sql::RoutineRegistry::Global()->Register(QLatin1String(Begin), BeginPlanChange);
    platform::sql::RoutineRegistry::Global()->Register(QLatin1String(End), EndPlanChange);
    return true;
}();

} // namespace
