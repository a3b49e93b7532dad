/*
 * Saves a voucher by running the before-hook, applying header, lines and optional details, then
 * running the after-hook, where any refusal or failed apply throws and skips the remaining steps.
 */
#include "ledger/VoucherApply.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

namespace VoucherApply {

namespace {

constexpr int VoucherType = 2101;

void RunHook(const VoucherServer& server, const char* hook, int docEntry)
{
    const QString refusal = server.runHook(QLatin1String(hook), VoucherType, docEntry, server.ctrQty);
    // Turning the refusal into an exception lets the caller's transaction handling see it.
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
}

} // namespace

void ApplyVoucher(const VoucherServer& server, int docEntry, platform::ClientDataSet& header,
                  platform::ClientDataSet& lines, platform::ClientDataSet* details)
{
    RunHook(server, "DocBeforeUpdates", docEntry);
    server.apply(header);
    server.apply(lines);
    if (details && details->Active())
        server.apply(*details);
    RunHook(server, "DocAfterUpdates", docEntry);
}

} // namespace VoucherApply
