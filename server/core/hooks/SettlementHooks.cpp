// The document hooks of the settlement documents whose ledger lives in
// server/routines/Settlement, put into the hook registry when the server
// core is loaded (as the stock issues' are, StockIssueHooks.cpp).

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/Settlement.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    // The lines settle their bills on the approving save, after header and
    // lines are stored (and give them back on the save that leaves it).
    for (const Settlement::Side* side : Settlement::Sides())
        DocumentHooks::Register(side->objectType, {},
                                [side](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                                       QString& errorText) { Settlement::OnSave(connection, *side, args.docEntry, errorText); });
    return true;
}();

} // namespace
