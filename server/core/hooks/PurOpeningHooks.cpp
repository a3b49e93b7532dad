// The document hook of the opening payable (3313): every save runs it, the
// approving one books the payable (server/routines/PurOpening).

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/PurOpening.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(PurOpening::Payable, {},
                            [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                               QString& errorText) { PurOpening::PayableOnSave(connection, args.docEntry, errorText); });
    return true;
}();

} // namespace
