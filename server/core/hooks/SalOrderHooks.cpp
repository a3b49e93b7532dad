// The document hooks of the sales quotation (8105) and the sales order
// (8101) and the order change bracket P0810106 / P0810107, whose bodies
// live in server/routines/SalOrder, put into the hook and routine
// registries when the server core is loaded.
//
// P0810106 @DocEntry opens the change in the session's hook stash (inside
// the save's transaction only); while it is open the session may change
// the approved order's content (RequireChangeBracket), and the transaction
// does not commit until P0810107 @DocEntry closed it. Both need the full
// right on 8101. P0810107's quantity control is the session's CTRQTY with
// the sales option OrderTag, as the client computes it for the hooks.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/SalOrder.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"

namespace {

using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

// The one @DocEntry argument of the bracket's routines.
int DocEntryOf(const char* routine, const RoutineParams& params)
{
    if (params.isEmpty() || params.front().value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function '%1' expects parameter '@DocEntry', which was not supplied.")
                .arg(QLatin1String(routine)));
    return params.front().value.ToInt();
}

// The stash of a session with the full right on orders, inside its
// transaction.
DocumentHooks::HookStash& ChangingSession(Connection& connection)
{
    if (DocumentHooks::SessionLevel(SalOrder::Order) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash || !connection.InTransaction())
        throw platform::DataError(QStringLiteral("销售订单变更必须在保存的事务中进行。"));
    return *stash;
}

bool OrderQuantityControl(Connection& connection)
{
    if (DocumentHooks::CurrentUser().ctrQty != 1)
        return false;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    platform::sql::Statement st = query.OpenStatement(QStringLiteral("SELECT OrderTag FROM T0001002 WHERE ValueID = 1"), {});
    return st.Next() && !st.Value(0).IsEmpty() && st.Value(0).ToBool();
}

RoutineResult BeginOrderChange(Connection& connection, RoutineParams& params)
{
    const int docEntry = DocEntryOf("P0810106", params);
    DocumentHooks::HookStash& stash = ChangingSession(connection);
    // A change already open keeps what its start found.
    if (!stash.Change(SalOrder::Order, docEntry))
        stash.OpenChange(SalOrder::Order, docEntry,
                         std::make_shared<const SalOrder::Change>(SalOrder::BeginChange(connection, docEntry)),
                         QStringLiteral("销售订单的变更没有完成（P0810107），不能提交。"));
    return {};
}

RoutineResult EndOrderChange(Connection& connection, RoutineParams& params)
{
    const int docEntry = DocEntryOf("P0810107", params);
    DocumentHooks::HookStash& stash = ChangingSession(connection);
    const auto change = std::static_pointer_cast<const SalOrder::Change>(stash.Change(SalOrder::Order, docEntry));
    if (!change)
        throw platform::DataError(QStringLiteral("销售订单的变更没有开始（P0810106），不能完成。"));
    SalOrder::EndChange(connection, *change, OrderQuantityControl(connection));
    stash.CloseChange(SalOrder::Order, docEntry);
    return {};
}

[[maybe_unused]] const bool registered = [] {
    // Approving saves start the lines (an order's take from its quotations).
    for (const int objectType : {SalOrder::Quotation, SalOrder::Order})
        DocumentHooks::Register(objectType, {},
                                [objectType](Connection& connection, const DocumentHooks::DocumentArgs& args,
                                             QString& errorText) {
                                    const DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
                                    const auto change =
                                        stash ? std::static_pointer_cast<const SalOrder::Change>(
                                                    stash->Change(objectType, args.docEntry))
                                              : nullptr;
                                    SalOrder::OnApproval(connection, objectType, args.docEntry, args.ctrQty, change.get(),
                                                         errorText);
                                });
    DocumentHooks::RequireChangeBracket(SalOrder::Order, QStringLiteral("已审核的销售订单只能通过订单变更修改。"));
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0810106"), BeginOrderChange);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0810107"), EndOrderChange);
    return true;
}();

} // namespace
