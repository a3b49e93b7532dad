// The document hooks of the sales quotation (8105), the sales order (8101)
// and the purchase order (3301) and the order change brackets P0810106 /
// P0810107 and P0330106 / P0330107, whose bodies live in
// server/routines/SalOrder, put into the hook and routine registries when
// the server core is loaded.
//
// Each bracket is a ChangeBracket (ChangeBracket.h); both routines need
// the full right on the order's type. The second's quantity control is the session's CTRQTY with the option
// OrderTag of the sales or purchase options, as the client computes it for
// the hooks (the purchase order's requisitions refuse ordering more than is
// open whatever it says).

#include "server/core/hooks/ChangeBracket.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/PurPriceLimit.h"
#include "server/routines/SalOrder.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

namespace {

using platform::Variant;
using platform::sql::Connection;

// What differs between the two orders' brackets: the type, the routines'
// names, the words of the refusals and the option holding the order's
// quantity control.
struct Bracket {
    int objectType;
    const char* begin;
    const char* end;
    const char* name;
    const char* optionTable;   // T0001002 sales options, T0001001 purchase options
    const char* refusal;
};

const Bracket Brackets[] = {
    {SalOrder::Order, "P0810106", "P0810107", "销售订单", "T0001002", "已审核的销售订单只能通过订单变更修改。"},
    {SalOrder::PurchaseOrder, "P0330106", "P0330107", "采购订单", "T0001001", "已审核的采购订单只能通过订单变更修改。"},
};

bool OrderQuantityControl(Connection& connection, const Bracket& b)
{
    if (DocumentHooks::CurrentUser().ctrQty != 1)
        return false;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    platform::sql::Statement st = query.OpenStatement(
        QStringLiteral("SELECT OrderTag FROM %1 WHERE ValueID = 1").arg(QLatin1String(b.optionTable)), {});
    return st.Next() && !st.Value(0).IsEmpty() && st.Value(0).ToBool();
}

// The maximum purchase price of an approving save (the header stored
// "AC"): under the session's CTRPRICE with the type's option tag on, the
// first line over its limit refuses. The client checks the same before
// it saves.
bool PriceWithinLimit(Connection& connection, int objectType, int docEntry, QString& errorText)
{
    const DocumentHooks::SessionUser& user = DocumentHooks::CurrentUser();
    QString table;
    QString column;
    if (user.ctrPrice != 1 || !RightMap::ApprovalTagColumn(objectType, table, column))
        return true;
    const char* header = nullptr;
    const char* lines = nullptr;
    if (!PurPriceLimit::Tables(objectType, header, lines))
        return true;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    {
        platform::sql::Statement st = query.OpenStatement(
            QStringLiteral("SELECT DocStatus FROM %1 WHERE DocEntry = ?").arg(QLatin1String(header)), {Variant(docEntry)});
        if (!st.Next() || st.Value(0).IsEmpty() || st.Value(0).ToString().trimmed() != QLatin1String("AC"))
            return true;
    }
    {
        platform::sql::Statement st =
            query.OpenStatement(QStringLiteral("SELECT %1 FROM %2 WHERE ValueID = 1").arg(column, table), {});
        if (!st.Next() || st.Value(0).IsEmpty() || !st.Value(0).ToBool())
            return true;
    }
    errorText = PurPriceLimit::Refusal(connection, objectType, docEntry, user.curDigit);
    return errorText.isEmpty();
}

[[maybe_unused]] const bool registered = [] {
    // Approving saves start the lines (an order's take from its sources); a
    // save leaving a purchase order cancelled gives back what no receipt
    // took.
    for (const int objectType : {SalOrder::Quotation, SalOrder::Order, SalOrder::PurchaseOrder})
        DocumentHooks::Register(objectType, {},
                                [objectType](Connection& connection, const DocumentHooks::DocumentArgs& args,
                                             QString& errorText) {
                                    const DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
                                    const auto change =
                                        stash ? std::static_pointer_cast<const SalOrder::Change>(
                                                    stash->Change(objectType, args.docEntry))
                                              : nullptr;
                                    if (objectType == SalOrder::PurchaseOrder && !PriceWithinLimit(connection, objectType,
                                                                                                   args.docEntry, errorText))
                                        return;
                                    SalOrder::OnApproval(connection, objectType, args.docEntry, args.ctrQty, change.get(),
                                                         errorText);
                                    if (errorText.isEmpty())
                                        SalOrder::OnCancel(connection, objectType, args.docEntry);
                                });
    for (const Bracket& b : Brackets) {
        const QString name = QString::fromUtf8(b.name);
        ChangeBracket::Register<SalOrder::Change>(
            {b.objectType, QLatin1String(b.begin), QLatin1String(b.end), name + QStringLiteral("变更"), name,
             QString::fromUtf8(b.refusal)},
            [&b](Connection& c, int docEntry) { return SalOrder::BeginChange(c, docEntry, b.objectType); },
            [&b](Connection& c, const SalOrder::Change& change) {
                SalOrder::EndChange(c, change, OrderQuantityControl(c, b));
            });
    }
    return true;
}();

} // namespace
