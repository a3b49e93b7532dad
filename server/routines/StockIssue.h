#pragma once
// The stock movement of the stock issues (object types 3521 other issues,
// 3522 issues to customers, 3523 issues to suppliers) and of the sales
// return (8104, into stock), run by the document after-hook of the save
// that approves the bill. One engine: the kinds
// differ only in their header and line tables, and the issues to partners
// also write their source lines' open quantities back (IssueWriteBack).
//
// - Once: the bill's header is marked StockTag 1 by the same guarded UPDATE
//   that finds it stored "AC" with StockTag 0; a bill that is not approved,
//   already moved or not stored there moves nothing.
// - Each line with an item and a quantity leaves its warehouse row
//   (T0101013) and its plant row (T0101015): Qty converted by P0000003 from
//   the line unit UMCode into the row's own unit (InvUM, FTUM). InvCurr goes
//   down, and FTCurr and FTUsable together, so a plant's warehouse rows
//   (in one unit) keep summing to its plant quantity; the value goes down
//   by the quantity times the row's average price (the price stays); the
//   last issue dates InvOutDate / FTOutDate take the bill's DocDate. A row
//   that does not exist yet is made with 0 stock in the item's unit first.
//   Lines of items not kept in stock (StockMag 0) move nothing.
// - Stock control (ctrQty): the warehouse decrement of an issuing line is
//   one UPDATE guarded by InvCurr >= the quantity; no row changed refuses
//   the save with a text naming item, warehouse and shortage. Two sessions
//   issuing the last units therefore cannot both pass: the second waits for
//   the first's row lock and then finds too little.
//
// - The sales return (8104) first lowers its source lines' returnable
//   quantities (IssueWriteBack; refusing a line over what is left only
//   under quantity control, ctrQty), then, only with its header's ImmStocks
//   on, books each line in: InvCurr, FTCurr and FTUsable go up, the value
//   at the row's average price, InvInDate / FTInDate the return's DocDate.
//   Without ImmStocks no stock moves (a later stock receipt does). Its
//   header's StockTag marks it once as for the issues.
//
// - The sales delivery (8102) first lowers its source lines' open
//   quantities and raises their delivered quantities (IssueWriteBack: orders,
//   pre-invoices, returns, stock issues; a line over what is open refuses
//   only under quantity control), then, only with its header's ImmStocks
//   on, takes each line out of stock as the issues do. StockTag marks it
//   once, and the same UPDATE sets its open delivery amount OpenDlvBalance
//   to DocTotal.
// - The consignment delivery (8106) is the delivery's twin: it takes from
//   orders and stock issues only, and its open delivery amount is NetTotal.
// - The sales invoice (8103) takes from deliveries, consignment deliveries,
//   orders, customer stock issues and credit notes (IssueWriteBack; the
//   invoiced amount also lowers a delivery's OpenDlvBalance), then, with
//   ImmStocks on and not a pre-invoice (PreInvoice), takes its lines out of
//   stock. Its mark's UPDATE fixes the balance: AcctGathering :=
//   DocGathering, DocBalance := DocTotal - DocGathering - DocCounteract (both
//   currencies), the credit-note, advance and open delivery amounts 0,
//   FixDate := DueDate.
// - The sales credit note (8107) books in, as the sales return does: it
//   first lowers its source lines (IssueWriteBack: returns, pre-invoices
//   and customer stock issues by their OpenQty, invoice lines by their
//   returned quantity not yet credited OReturnQty; a line over what is open
//   refuses only under quantity control), then, with ImmStocks on and not
//   a re-issued invoice (PreInvoice), books its lines into stock at the
//   rows' average price. Its mark's UPDATE fixes the balance: AcctGathering
//   := DocGathering (the refund paid out), DocBalance := DocTotal -
//   DocGathering (both currencies), the invoice offset and open delivery
//   amounts 0, FixDate := DueDate.
// - The retail sale (8109) has no sources and always issues: its approving
//   mark sets PayTo := ShipTo (the delivery text becomes the invoice text)
//   and FixDate := DueDate, then its lines leave stock as the issues' do,
//   under the same stock control. No credit check runs for it.
// - The pre-billing document (8108) moves no stock and writes no stock
//   record: its approving mark sets UpdInvntry and UpdOpening "N", its
//   open balance DocBalance := DocTotal and the amount paid DocGathering
//   := 0 (both currencies), with the server's authority; its lines start,
//   and each line taken from an order line raises that line's pre-billed
//   quantity PreBillQty (IssueWriteBack), refused above the order line's
//   Qty under quantity control (a second pre-billing of the same
//   quantity), clamped at Qty without it. The order's OpenQty stays for
//   the invoice or delivery that follows.
// - The opening open delivery (8112, in the delivery's tables) has no
//   sources and moves no stock, whatever its ImmStocks: its approving mark
//   sets OpenDlvBalance := NetTotal, once, and starts its lines; a line
//   naming a source is refused by the write-back. The delivery's and its
//   marks also require the header's ObjType (one table, two types). No
//   credit check runs for it.
// - The approval's own check (onApproval, the customer's credit) runs after
//   the write-back, before any stock moves.
// - The trade documents (8102, 8103, 8104, 8106, 8107, 8108, 8109, 8112) start their lines in the same
//   approving save: a line still a draft (ItStatus empty or "0") reads "N"
//   (未执行) from then on, as the approved lines of orders do.
//
// - The purchase receipt (3302) and invoice (3303) book in. Their lines
//   first lower their sources' open quantities (IssueWriteBack: orders
//   within their over-receipt limit WaitFluc, pre-paid invoices, returns,
//   stock receipts; receipts, orders, credit notes and stock receipts for
//   the invoice), refusing a line over what is open whatever the quantity
//   control. The approving mark sets the receipt's OpenDlvBalance to
//   DocTotal, the invoice's balance (PurInvoiceApproval), and UpdOpening
//   and WHOpening "N"; the supplier's stored balances and the invoice's
//   open item follow (PurBalances). Only with ImmStocks on (and for the
//   invoice, not a pre-invoice) the lines go into stock at their own local
//   amount — a receipt line's Price x ExchRate x Qty, an invoice line's
//   ItTotal — which moves the rows' average price to value / quantity; an
//   invoice line taken from a receipt or stock receipt (BaseType 3302,
//   3512) or shipped to a customer (ToCustomer) never moves stock. The
//   lines booked have OpenWH 0, and WHOpening follows the lines ("C" when
//   none is left to put into stock). Without ImmStocks the lines stay open
//   for stock receipts (OpenWH as saved, WHOpening "N").
//
// - The stock receipts book in on every approval: the other receipt
//   (3511) has no sources; the receipts from a supplier (3512) and from a
//   customer (3513) first lower their sources' open quantities
//   (IssueWriteBack: purchase receipts and invoices OpenWH, pre-invoices
//   and orders OpenQty, supplier stock issues OpenQty; sales credit notes
//   OpenWH, refund bills raising OpenOut, invoices OReturnQty, customer
//   stock issues OpenQty), refusing a line over what is open whatever the
//   quantity control. Each line goes into its warehouse and plant rows in
//   their own units at the line's ItTotal (0 with the header's FreeTag),
//   which moves the rows' average price to value / quantity. StockTag
//   marks the receipt once.
// - The purchase return (3304) and credit note (3307) take out. Their
//   lines first lower their sources (IssueWriteBack: the return's
//   receipts, credit notes and supplier stock issues by OpenQty and
//   invoice lines by their returnable OReturnQty; the credit note's
//   returns, pre-paid invoices and supplier stock issues by OpenQty and,
//   for its lines with InvoiceRetrunTag, invoice lines by OReturnQty),
//   refusing a line over what is open whatever the quantity control. The
//   approving mark sets UpdOpening and WHOpening "N", the return's
//   OpenDlvBalance := NetTotal and the credit note's refund and open
//   credit (PurCreditApproval, checked first as the form checks it,
//   PurBalances::CheckPayment); the supplier's ReturnBalance, or its
//   SuppBalance, LoanBalance and the credit note's open item, follow
//   (PurBalances). Every line's OpenWH is its Qty from then on; only with
//   ImmStocks on (the credit note not as PreInvoice) the lines leave stock
//   at the rows' average price under the stock control (CTRQTY), with
//   OpenWH 0 and WHOpening following them.
//
// - The form conversion (3505) and the inventory cost allocation (3506)
//   have their own movement (StockIssueValue, Kind::ownMovement), run after
//   their approving mark in place of a write-back and the line movement.

// - The opening open receipt (3312, in the receipt's tables) moves no
//   stock and writes no stock record, whatever its ImmStocks: its
//   approving mark (typed: the header's ObjType must be 3312) sets
//   OpenDlvBalance := NetTotal, UpdOpening and WHOpening "N" once, and its
//   lines' OpenQty := Qty (open for invoices and returns, which take it as
//   a receipt); the supplier's DlvBalance follows (PurBalances).
// - The opening stock (3509) books its lines in on its approving save, at
//   their ItTotal, each into its warehouse and plant rows in their own
//   units; StockTag marks it once.
//
// All writes run under a savepoint of the caller's transaction: a refusal
// or failure leaves nothing of the movement behind, the mark included.

#include <QString>

#include <functional>
#include <vector>

namespace platform::sql {
class Connection;
class SqlRewriter;
}

namespace StockIssue {

inline constexpr int OtherIssue = 3521;
inline constexpr int ToCustomer = 3522;
inline constexpr int ToSupplier = 3523;
inline constexpr int SalesReturn = 8104;
inline constexpr int SalesDelivery = 8102;
inline constexpr int SalesConsignment = 8106;
inline constexpr int SalesInvoice = 8103;
inline constexpr int SalesCredit = 8107;
inline constexpr int SalesPreBilling = 8108;
inline constexpr int SalesRetail = 8109;
inline constexpr int SalesOpeningDelivery = 8112;
inline constexpr int PurReceipt = 3302;
inline constexpr int PurInvoice = 3303;
inline constexpr int OtherReceipt = 3511;
inline constexpr int FromSupplier = 3512;
inline constexpr int FromCustomer = 3513;
inline constexpr int PurReturn = 3304;
inline constexpr int PurCredit = 3307;
// productionintake, productionissue: the finished-goods receipt books in
// after writing back its plan and order lines (ProductionPlan); the issue
// to production takes out under the stock control, the return from
// production books back in.
inline constexpr int ProductionIntake = 3517;
inline constexpr int ProductionIssue = 3526;
inline constexpr int ProductionReturn = 3516;

// --- buyopening
inline constexpr int PurOpeningReceipt = 3312;
// --- stockopening
inline constexpr int OpeningStock = 3509;

// The object types whose approval runs TakeOutOnApproval.
const std::vector<int>& ObjectTypes();

// errorText becomes the refusal; database failures are thrown. An object
// type not among ObjectTypes() throws. onApproval runs once, on the save
// that approves the bill (after its mark and the write-back of its
// sources, before any stock moves, inside
// the savepoint); a text it sets refuses the approval.
void TakeOutOnApproval(platform::sql::Connection& connection, int objectType, int docEntry, bool ctrQty,
                       QString& errorText, const std::function<void(QString& errorText)>& onApproval = {});
// The same through a rewriter the caller keeps for the connection (made on
// it: the connection's types), so that the texts of the movement, run on
// every approval of a session, are parsed and rendered once while the
// schema stands (SqlRewriter::RenderSingle).
void TakeOutOnApproval(platform::sql::Connection& connection, platform::sql::SqlRewriter& rewriter, int objectType,
                       int docEntry, bool ctrQty, QString& errorText,
                       const std::function<void(QString& errorText)>& onApproval = {});

} // namespace StockIssue
