// The document hooks of the purchase requisition (3308), whose body lives
// in server/routines/PurRequisition, put into the hook registry when the
// server core is loaded. The requisition's module runs the hooks on every
// save; the after-hook acts on a requisition stored "AC" only, and tells
// the body whether this transaction approved it.

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/PurRequisition.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(PurRequisition::ObjectType, {},
                            [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                               QString& errorText) {
                                const DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
                                const bool approving = stash && stash->Approved(PurRequisition::ObjectType, args.docEntry);
                                PurRequisition::OnSave(connection, args.docEntry, approving, errorText);
                            });
    return true;
}();

} // namespace
