#pragma once
// The supplier's stored balances that the approval of a purchase receipt
// (3302), invoice (3303), return (3304) or credit note (3307) moves, and
// the open payable items of the invoice and the credit note, run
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
// - A return adds its provisional value (OpenDlvBalance, NetTotal from the
//   approving save) to the supplier's ReturnBalance.
// - A credit note takes its open credit (DocBalance = DocTotal -
//   DocPayment, the refund at once) off the supplier's SuppBalance, adds it
//   to LoanBalance and leaves it as an open item in T0228200 (ObjType and
//   BaseType 3307, Direction -1) that the payables' refunds settle.
// - An opening payable (3313, T0331300) adds its open balance DocBalance
//   (negative for a prepayment) to the supplier's SuppBalance and leaves
//   it as an open item in T0228200 (ObjType and BaseType 3313, FixDate its
//   DueDate): Direction 1 for what is owed, -1 with the amounts made
//   positive for a prepayment, as the payables' payments and refunds take
//   them. A balance of 0 leaves no item.
// - A supplier without a row in T0103010 refuses the approval.
// - CheckPayment: the invoice's payment at once and the credit note's
//   refund as the entry forms check them, again on the stored header, so
//   that a delta sent past the form cannot approve a payment without an
//   account ("需要输入现付帐户。", the credit note "需要输入现收帐户。"), an
//   account with no payment, a payment above the total or a negative
//   total. Other kinds pass.

#include "platform/core/Decimal.h"

#include <QString>

namespace platform::sql {
class GatewayQuery;
}

namespace PurBalances {

enum class Kind { None, Receipt, Invoice, Return, Credit, Opening };

// The sum of OpenDlvBalance of the receipts the invoice's lines name
// (BaseType 3302), read before and after the write-back to know what the
// invoice took of them.
platform::Decimal OpenOfReceipts(platform::sql::GatewayQuery& query, int invoiceEntry);

// false with errorText set when the stored invoice or credit note breaks a
// payment rule.
bool CheckPayment(platform::sql::GatewayQuery& query, Kind kind, int docEntry, QString& errorText);

// false with errorText set when the supplier is not found.
bool OnApproval(platform::sql::GatewayQuery& query, Kind kind, int docEntry, const platform::Decimal& taken,
                QString& errorText);

} // namespace PurBalances
