#pragma once
// The supplier's stored balances that the approval of a purchase receipt
// (3302) or invoice (3303) moves, and the invoice's open payable item, run
// by the approving save's stock movement (StockIssue) inside its
// savepoint, after the document's sources were written back.
//
// - Every write first takes the supplier's row lock (UPDATE T0103010 SET
//   SupplierID = SupplierID), so that two approvals for one supplier take
//   turns and each adds to what the other stored.
// - A receipt adds its value not yet invoiced (OpenDlvBalance, set to
//   DocTotal by the same approving save) to the supplier's DlvBalance.
// - An invoice adds its open balance (DocBalance = DocTotal - DocPayment,
//   fixed by the approving save) to the supplier's SuppBalance and leaves
//   it as an open item in T0228200 (ObjType and BaseType 3303, BaseEntry
//   the invoice, BaseIt 0, Direction 1, DocStatus "AC", the balance in both
//   currencies), where the payments settle it (server/routines/Settlement).
//   What the invoice took of its receipts' OpenDlvBalance (the difference
//   `taken`, IssueWriteBack lowers the receipts) leaves DlvBalance.
// - A supplier without a row in T0103010 refuses the approval.
// - CheckInvoice: the invoice's payment at once as the entry form checks
//   it, again on the stored header, so that a delta sent past the form
//   cannot approve a payment without an account, an account with no
//   payment, a payment above the total or a negative total.

#include "platform/core/Decimal.h"

#include <QString>

namespace platform::sql {
class GatewayQuery;
}

namespace PurBalances {

enum class Kind { None, Receipt, Invoice };

// The sum of OpenDlvBalance of the receipts the invoice's lines name
// (BaseType 3302), read before and after the write-back to know what the
// invoice took of them.
platform::Decimal OpenOfReceipts(platform::sql::GatewayQuery& query, int invoiceEntry);

// false with errorText set when the stored invoice breaks a payment rule.
bool CheckInvoice(platform::sql::GatewayQuery& query, int docEntry, QString& errorText);

// false with errorText set when the supplier is not found.
bool OnApproval(platform::sql::GatewayQuery& query, Kind kind, int docEntry, const platform::Decimal& taken,
                QString& errorText);

} // namespace PurBalances
