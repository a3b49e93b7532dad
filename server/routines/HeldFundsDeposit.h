#pragma once
// The server side of the held-receipt deposit (2206): the receipts it takes
// carry its mark. Run by the document after-hook on every hooked save of a
// deposit, inside the save's transaction.
//
// - A deposit stored approved or closed ("AC", "CL") marks every ticked
//   line's receipt (TrnsObjType 2302 in T0230200, 2304 in T0230400, by
//   TrnsEntry): DepositTag = 1, DepositEntry = the deposit. One guarded
//   UPDATE per receipt takes only a receipt that is not marked, or marked
//   by this deposit, and that is neither a draft nor cancelled; the row
//   lock serialises two sessions approving deposits of one receipt, so the
//   later finds the mark and is refused with the receipt's number.
// - A deposit stored in any other state (a draft, a voided deposit "CA"),
//   or deleted, clears the marks it set, so its receipts are pending again.
//
// Every write runs under a savepoint of the caller's transaction: a
// refusal leaves nothing of it behind.

#include <QString>

namespace platform::sql {
class Connection;
}

namespace HeldFundsDeposit {

inline constexpr int ObjectType = 2206;

// The refusal of a receipt another document deposited.
QString DepositedText(const QString& refNum);

// The after-hook. errorText becomes the refusal; database failures are
// thrown.
void OnSave(platform::sql::Connection& connection, int docEntry, QString& errorText);

} // namespace HeldFundsDeposit
