// The opening stock's change bracket P0350906 / P0350907 (3509,
// "期初变更"), whose bodies live in server/routines/StockOpeningChange, put
// into the routine registry when the server core is loaded. (The
// approval's booking is the stock engine's hook, StockIssueHooks.)
//
// The bracket is a ChangeBracket (ChangeBracket.h) that reaches closed
// ("CL") documents too; both routines need the full right on 3509.

#include "server/core/hooks/ChangeBracket.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/StockOpeningChange.h"

#include "platform/sql/Connection.h"

namespace {

using platform::sql::Connection;

[[maybe_unused]] const bool registered = [] {
    ChangeBracket::Definition bracket{StockOpeningChange::ObjectType, QStringLiteral("P0350906"), QStringLiteral("P0350907"),
                             QStringLiteral("期初变更"), QStringLiteral("期初入库单"),
                             QStringLiteral("已审核的期初入库单只能通过期初变更修改。")};
    bracket.reachesClosed = true;
    // The start takes the old stock off once; the end books the changed
    // document under the session's quantity control.
    ChangeBracket::Register<StockOpeningChange::Change>(
        bracket, [](Connection& c, int docEntry) { return StockOpeningChange::Begin(c, docEntry); },
        [](Connection& c, const StockOpeningChange::Change& change) {
            StockOpeningChange::End(c, change, DocumentHooks::CurrentUser().ctrQty == 1);
        });
    return true;
}();

} // namespace
