// The item master's after-hook (object type 1110), put into the hook
// registry when the server core is loaded: the item save calls it inside
// its transaction after the item's rows are applied, and the sales price
// lists follow the item (server/routines/ItemPricing), written with the
// server's authority.

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/ItemPricing.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(ItemPricing::ItemObjectType, {},
                            [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                               QString&) {
                                ItemPricing::KeepBaseRow(connection, args.docEntry,
                                                         DocumentHooks::CurrentUser().curDigit);
                            });
    return true;
}();

} // namespace
