// The document hooks of the request for quotation (3305), whose body lives
// in server/routines/PurQuotation, put into the hook registry when the
// server core is loaded. The request's module runs the hooks only on the
// save that approves it; the after-hook tells the body whether this
// transaction approved it.

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/PurQuotation.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(PurQuotation::ObjectType, {},
                            [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                               QString& errorText) {
                                const DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
                                const bool approving = stash && stash->Approved(PurQuotation::ObjectType, args.docEntry);
                                PurQuotation::OnSave(connection, args.docEntry, approving, errorText);
                            });
    return true;
}();

} // namespace
