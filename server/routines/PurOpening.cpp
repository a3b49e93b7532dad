/*
 * Books an approved opening payable exactly once, through one query that loads its balance and
 * also demands the approved status and no existing open item. Drafts and repeated saves therefore
 * return before any write. Otherwise the paid part is fixed and PurBalances moves the supplier
 * balance, both inside one savepoint.
 */
#include "server/routines/PurOpening.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/PurBalances.h"
#include "server/routines/RoutineSavepoint.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace PurOpening {

void PayableOnSave(platform::sql::Connection& connection, int docEntry, QString& errorText)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    {
        // Approved and not yet booked: the open item is the mark.
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT H.DocBalance FROM T0331300 H WHERE H.DocEntry = ? AND H.DocStatus = 'AC' AND NOT EXISTS "
                           "(SELECT 1 FROM T0228200 I WHERE I.ObjType = 3313 AND I.BaseType = 3313 AND I.BaseEntry = H.DocEntry)"),
            {Variant(docEntry)});
        if (!st.Next())
            return;
        if (Decimal::FromVariant(st.Value(0)).IsZero()) {
            errorText = QStringLiteral("没有输入结欠余额！");
            return;
        }
    }
    RoutineSavepoint::Run(connection, QStringLiteral("tally_pur_opening"), [&] {
        // An empty amount counts as 0: a DocTotal of 1000 with a DocBalance of 400 stores a
        // DocPayment of 600.
        query.ExecuteStatement(QStringLiteral("UPDATE T0331300 SET DocPayment = COALESCE(DocTotal, 0) - COALESCE(DocBalance, 0), "
                                              "DocPaymentFC = COALESCE(DocTotalFC, 0) - COALESCE(DocBalanceFC, 0) "
                                              "WHERE DocEntry = ?"),
                               {Variant(docEntry)});
        // No receipts are involved, so the taken amount is zero. A false answer makes Run undo the
        // DocPayment update too.
        return PurBalances::OnApproval(query, PurBalances::Kind::Opening, docEntry, Decimal(), errorText);
    });
}

} // namespace PurOpening
