#pragma once
// The stock movement of an other stock issue (object type 3521), run by the
// document after-hook of the save that approves the bill.
//
// - Once: the bill's header (T0352100) is marked StockTag 1 by the same
//   guarded UPDATE that finds it stored "AC" with StockTag 0; a bill that is
//   not approved, already moved or not stored there moves nothing.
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
// All writes run under a savepoint of the caller's transaction: a refusal
// or failure leaves nothing of the movement behind, the mark included.

#include <QString>

namespace platform::sql {
class Connection;
}

namespace StockIssue {

inline constexpr int ObjectType = 3521;

// errorText becomes the refusal; database failures are thrown.
void TakeOutOnApproval(platform::sql::Connection& connection, int docEntry, bool ctrQty, QString& errorText);

} // namespace StockIssue
