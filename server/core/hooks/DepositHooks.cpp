// The document hooks of the held-receipt deposit (2206), whose body lives
// in server/routines/HeldFundsDeposit, put into the hook registry when the
// server core is loaded. The deposit's module runs the after-hook on every
// save. The bank deposit (2207) and withdrawal (2208) register none: their
// hooks accept.

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/HeldFundsDeposit.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(HeldFundsDeposit::ObjectType, {},
                            [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                               QString& errorText) { HeldFundsDeposit::OnSave(connection, args.docEntry, errorText); });
    return true;
}();

} // namespace
