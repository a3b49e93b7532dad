#pragma once
// The server side of the orders: the sales quotation (8105), the sales
// order (8101) and the purchase order (3301), one engine with a record per
// kind: the lines' start on approval, the order taking its source lines
// (quotation lines, requisition lines), and the order change bracket
// (P0810106 / P0810107, P0330106 / P0330107).
//
// The purchase order differs where its record says: its lines take from
// approved requisitions (3308) and ordering more than is open is refused
// whatever the quantity control; what was taken of a line is ReceiveQty /
// InvoiceQty; its change takes the order's effect off the requisitions
// (BeginChange: every locked line gives back its Qty, a cancelled "A" line
// what receipts and invoices took) and EndChange takes the changed order's
// effect again in one guarded UPDATE per line, so a raised Qty orders more
// and a cancelled line gives back what no receipt took; EndChange also
// refuses a line added above the locked ones and "A" on a completed "C"
// line. A cancelled order ("CA") gives back what no receipt took.
//
// - Start. A line of a document stored "AC" whose ItStatus is empty or "0"
//   has not started: the approving save (the document after-hook) starts
//   it with OpenQty = Qty and ItStatus "N". Only lines not yet started
//   start, so a second save of the approved document changes nothing, and
//   a draft's save none.
// - An order line that starts and names a quotation line (BaseType 8105,
//   BaseEntry, BaseIt) first takes its quantity, converted into the
//   quotation line's unit, from that line's OpenQty (IssueWriteBack: one
//   guarded UPDATE, never below 0; ItStatus "Y" / "C"; TargetType,
//   TargetEntry, TargetIt, TargetRef the order line; the quotation's
//   UpdOpening from all its lines). Under quantity control a line over
//   what is open refuses the approval naming the line; without it the open
//   quantity stops at 0. Only a quotation stored "AC" is taken from.
// - The change. P0810106 (BeginChange) reads an approved order's started
//   lines ("N", "Y", "C", "A") and locks its header and lines; what later
//   documents took of each line is kept: the larger of DeliveryQty,
//   InvoiceQty and, for a line not cancelled, Qty - OpenQty. P0810107
//   (EndChange) then checks and recomputes the stored order: no locked line
//   is gone or has another item, no Qty is below what was taken or
//   AllocatedQty; each locked line's OpenQty is Qty - taken (0 for "A")
//   and its state "A" as the change left it, else "N" (nothing taken), "C"
//   (nothing open) or "Y"; the lines the change added start as above; the
//   header's DlvStatus follows the lines' OpenQty and InvoStatus their
//   InvoiceQty ("C" nothing left, "N" nothing done, "Y" otherwise; "A"
//   lines left out).
//
// Every write runs under a savepoint of the caller's transaction: a refusal
// or failure leaves nothing of it behind.

#include "platform/core/Decimal.h"

#include <QString>

#include <vector>

namespace platform::sql {
class Connection;
}

namespace SalOrder {

inline constexpr int Order = 8101;
inline constexpr int Quotation = 8105;
inline constexpr int PurchaseOrder = 3301;
inline constexpr int Requisition = 3308;

// An order line as P0810106 found it.
struct LockedLine {
    int docIt = 0;
    int itNum = 0;
    int partID = 0;
    QString partCode;
    QString itDesc;
    QString status;                // ItStatus when the change began
    platform::Decimal taken;       // what later documents took of it
    platform::Decimal allocated;   // AllocatedQty
};

// An order change begun: the order and its started lines.
struct Change {
    int objectType = Order;
    int docEntry = 0;
    std::vector<LockedLine> lines;
};

// The after-hook of an approving save of a quotation or an order: starts
// the lines not yet started (and not locked by `change`); an order's lines
// take from their quotation lines first. errorText becomes the refusal;
// database failures are thrown. A document not stored "AC" starts nothing.
void OnApproval(platform::sql::Connection& connection, int objectType, int docEntry, bool ctrQty, const Change* change,
                QString& errorText);

// P0810106 / P0330106: the order's change begins. Throws DataError when the
// order is not stored "AC".
Change BeginChange(platform::sql::Connection& connection, int docEntry, int objectType = Order);

// P0810107 / P0330107: the change ends. Throws DataError with the refusal.
void EndChange(platform::sql::Connection& connection, const Change& change, bool ctrQty);

// The after-hook of a save that leaves a purchase order stored "CA": what
// no receipt took of its lines goes back to their requisition lines, once
// (the lines keep nothing open). Other kinds and states: nothing.
void OnCancel(platform::sql::Connection& connection, int objectType, int docEntry);

} // namespace SalOrder
