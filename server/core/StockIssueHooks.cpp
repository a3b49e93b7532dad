// The document hooks of the stock documents whose movement lives in
// server/routines, put into the hook registry when the server core is
// loaded (as the standard hook routines are, DocumentHooks.cpp).

#include "server/core/DocumentHooks.h"
#include "server/routines/StockIssue.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    // The other stock issue moves its stock on the approving save, after
    // its header and lines are stored.
    DocumentHooks::Register(StockIssue::ObjectType, {},
                            [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                               QString& errorText) {
                                StockIssue::TakeOutOnApproval(connection, args.docEntry, args.ctrQty, errorText);
                            });
    return true;
}();

} // namespace
