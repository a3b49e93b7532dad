#pragma once
// The server side of saving a new GL voucher made by module code, as the
// voucher module saves it: the 2101 before-hook, the header's, the lines'
// and the detail rows' deltas, the after-hook. The after-hook checks the
// sign-offs, refuses a number another voucher holds and gives the voucher
// its DocIndex under the voucher lock (per period with finance option 21).
// Shared by the recurring and reversal runs and the period-end voucher
// module. The caller holds the server transaction; nothing here commits.
// The server calls and the session's CTRQTY are handed in by the caller
// (its shell's), so the engine does not reach for a shell itself.

#include <QString>

#include <functional>

namespace platform {
class ClientDataSet;
}

namespace VoucherApply {

// The calls a voucher's save makes on the session's server.
struct VoucherServer {
    // Runs a document hook (DocBeforeUpdates, DocAfterUpdates) of a
    // document; the hook's refusal, empty when it lets the save pass.
    std::function<QString(const QString& hook, int objType, int docEntry, int ctrQty)> runHook;
    // Applies a dataset's delta; raises the server's text of a failed apply.
    std::function<void(platform::ClientDataSet& dataSet)> apply;
    int ctrQty = 0;   // the session value CTRQTY, handed to the hooks
};

// Raises the hook's refusal or the server's text of a failed apply.
void ApplyVoucher(const VoucherServer& server, int docEntry, platform::ClientDataSet& header,
                  platform::ClientDataSet& lines, platform::ClientDataSet* details = nullptr);

} // namespace VoucherApply
