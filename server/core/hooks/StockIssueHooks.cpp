// The document hooks of the stock documents whose movement lives in
// server/routines, put into the hook registry when the server core is
// loaded (as the standard hook routines are, DocumentHooks.cpp).

#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/SalCredit.h"
#include "server/routines/StockIssue.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

namespace {

// The sales option CreditLimit (T0001002), read on the approving save.
bool CreditLimitOn(platform::sql::Connection& connection)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    platform::sql::Statement st = query.OpenStatement(QStringLiteral("SELECT CreditLimit FROM T0001002 WHERE ValueID = 1"), {});
    return st.Next() && !st.Value(0).IsEmpty() && st.Value(0).ToBool();
}

void Move(platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText,
          const std::function<void(QString&)>& credit)
{
    DocumentHooks::HookStash* stash = DocumentHooks::CurrentStash();
    if (!stash) {
        StockIssue::TakeOutOnApproval(connection, args.objectType, args.docEntry, args.ctrQty, errorText, credit);
        return;
    }
    // The movements' rewriter is kept with the session (as the item hook
    // keeps its own): a session's approvals render the statements once.
    platform::sql::SqlRewriter& rewriter = DocumentHooks::KeptRewriter(*stash, connection, QStringLiteral("stock:rewriter"));
    StockIssue::TakeOutOnApproval(connection, rewriter, args.objectType, args.docEntry, args.ctrQty, errorText,
                                  credit);
}

[[maybe_unused]] const bool registered = [] {
    // The stock issues move their stock (and the issues to partners write
    // their sources back) on the approving save, after header and lines
    // are stored. The approving save of a document SalCredit serves first
    // checks the customer's credit when the session's CTRCREDIT and the
    // sales option CreditLimit are on (the customer's row locked, so a
    // second approval for the customer counts the first).
    for (const int objectType : StockIssue::ObjectTypes())
        DocumentHooks::Register(objectType, {},
                                [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args,
                                   QString& errorText) {
                                    std::function<void(QString&)> credit;
                                    if (SalCredit::Checked(args.objectType) && DocumentHooks::CurrentUser().ctrCredit == 1)
                                        credit = [&connection, &args](QString& text) {
                                            if (CreditLimitOn(connection))
                                                SalCredit::CheckApproval(connection, args.objectType, args.docEntry, text);
                                        };
                                    Move(connection, args, errorText, credit);
                                });
    return true;
}();

} // namespace
