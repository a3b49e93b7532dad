#pragma once
// The server side of the purchase requisition (3308): what its approving
// save does, run by the document after-hook on every hooked save of a
// requisition inside the save's transaction.
//
// - A requisition not stored "AC" (a draft) takes nothing and starts
//   nothing.
// - Starting lines: the save that approves the requisition (the header
//   reached "AC" in this transaction) starts every line, whatever state
//   the delta gave it: ItStatus "N" and OpenQty = Qty. A later save of the
//   approved requisition starts only the lines not yet started (ItStatus
//   empty or "0"), so a second save changes nothing.
// - Demand: each starting line taken from material-plan demand (FromMRP,
//   BaseIt the DemID of T0712020) first lowers that demand's OpenQty by its
//   Qty, converted from the line's unit into the demand's, in one guarded
//   UPDATE that never goes below 0 ("C" when nothing is left open, else
//   "Y"). A line taking more than is open, from a demand that is missing,
//   cancelled ("A"), closed ("C") or not released ("0"), refuses the save
//   with a text naming the line; of two requisitions taking the last open
//   demand the later is refused. The demand rows are written with the
//   server's authority (no delta writes them).
//
// Every write runs under a savepoint of the caller's transaction: a
// refusal leaves nothing of it behind.

#include <QString>

namespace platform::sql {
class Connection;
}

namespace PurRequisition {

inline constexpr int ObjectType = 3308;

// The after-hook: `approving` says whether this transaction approved the
// requisition. errorText becomes the refusal; database failures are thrown.
void OnSave(platform::sql::Connection& connection, int docEntry, bool approving, QString& errorText);

} // namespace PurRequisition
