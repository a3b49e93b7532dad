#pragma once
// The server side of saving a new GL voucher made by module code, as the
// voucher module saves it: the 2101 before-hook, the header's, the lines'
// and the detail rows' deltas, the after-hook. The after-hook checks the
// sign-offs, refuses a number another voucher holds and gives the voucher
// its DocIndex under the voucher lock (per period with finance option 21).
// Shared by the recurring and reversal runs and the period-end voucher
// module (compiled into each plug-in). The caller holds the server
// transaction; nothing here commits.

namespace platform {
class ClientDataSet;
}

namespace ledgerruns {

// Raises the hook's refusal or the server's text of a failed apply.
void ApplyVoucher(int docEntry, platform::ClientDataSet& header, platform::ClientDataSet& lines,
                  platform::ClientDataSet* details = nullptr);

} // namespace ledgerruns
