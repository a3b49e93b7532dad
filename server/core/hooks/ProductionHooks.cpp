// The document hooks of the master production schedule (7101) and its plan
// change bracket P0710106 / P0710107, whose bodies live in
// server/routines/ProductionPlan, put into the hook and routine registries
// when the server core is loaded. (The production bills 3516, 3517 and
// 3526 move their stock through the stock engine's hooks.)
//
// The bracket is a ChangeBracket (ChangeBracket.h): both routines need the
// full right on 7101.

#include "server/core/hooks/ChangeBracket.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/ProductionPlan.h"

#include "platform/sql/Connection.h"

namespace {

using platform::sql::Connection;

[[maybe_unused]] const bool registered = [] {
    DocumentHooks::Register(ProductionPlan::ObjectType, {},
                            [](Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
                                const DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
                                const bool approving = stash && stash->Approved(ProductionPlan::ObjectType, args.docEntry);
                                const auto change = stash ? std::static_pointer_cast<const ProductionPlan::Change>(
                                                                stash->Change(ProductionPlan::ObjectType, args.docEntry))
                                                          : nullptr;
                                ProductionPlan::OnSave(connection, args.docEntry, approving, change.get(), errorText);
                            });
    ChangeBracket::Register<ProductionPlan::Change>(
        {ProductionPlan::ObjectType, QStringLiteral("P0710106"), QStringLiteral("P0710107"), QStringLiteral("计划变更"),
         QStringLiteral("主生产计划"), QStringLiteral("已审核的主生产计划只能通过计划变更修改。")},
        [](Connection& c, int docEntry) { return ProductionPlan::BeginChange(c, docEntry); },
        [](Connection& c, const ProductionPlan::Change& change) { ProductionPlan::EndChange(c, change); });
    return true;
}();

} // namespace
