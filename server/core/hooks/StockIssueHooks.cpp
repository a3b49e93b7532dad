// The document hooks of the stock documents whose movement lives in
// server/routines, put into the hook registry when the server core is
// loaded (as the standard hook routines are, DocumentHooks.cpp).

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/StockIssue.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    // The stock issues move their stock (and the issues to partners write
    // their sources back) on the approving save, after header and lines
    // are stored.
    for (const int objectType : StockIssue::ObjectTypes())
        DocumentHooks::Register(objectType, {},
                                [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                                   QString& errorText) {
                                    StockIssue::TakeOutOnApproval(connection, args.objectType, args.docEntry, args.ctrQty,
                                                                  errorText);
                                });
    return true;
}();

} // namespace
