#pragma once
// The approving save of an opening payable (3313, T0331300), run by the
// document after-hook of its every save (server/core/hooks): drafts change
// nothing; the save that stores it "AC" the first time, with the server's
// authority,
// - refuses an open balance of 0 ("没有输入结欠余额！", as the entry form);
// - fixes the paid part DocPayment := DocTotal - DocBalance in both
//   currencies;
// - adds DocBalance to the supplier's SuppBalance under the supplier's row
//   lock and leaves the open item in T0228200 that the payables' payments
//   (or, for a prepayment, refunds) settle (PurBalances, Kind::Opening).
// The open item marks the approval as done: a later save of the approved
// document finds it and changes nothing. All writes run under a savepoint
// of the caller's transaction; a refusal leaves nothing behind.

#include <QString>

namespace platform::sql {
class Connection;
}

namespace PurOpening {

inline constexpr int Payable = 3313;

// errorText becomes the refusal; database failures are thrown.
void PayableOnSave(platform::sql::Connection& connection, int docEntry, QString& errorText);

} // namespace PurOpening
