#include "ledger/VoucherApply.h"

#include "documents/entry/DocumentCore.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

namespace ledgerruns {

namespace {

constexpr int VoucherType = 2101;

void RunHook(const char* hook, int docEntry)
{
    const platform::Variant ctr = DocumentCore::SessionVar(QStringLiteral("CTRQTY"));
    const QString refusal =
        QXDllExport::RunDocumentHook(QLatin1String(hook), VoucherType, docEntry, ctr.IsEmpty() ? 0 : ctr.ToInt());
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
}

} // namespace

void ApplyVoucher(int docEntry, platform::ClientDataSet& header, platform::ClientDataSet& lines,
                  platform::ClientDataSet* details)
{
    RunHook("DocBeforeUpdates", docEntry);
    QXDllExport::ApplyUpdatesChecked(header);
    QXDllExport::ApplyUpdatesChecked(lines);
    if (details && details->Active())
        QXDllExport::ApplyUpdatesChecked(*details);
    RunHook("DocAfterUpdates", docEntry);
}

} // namespace ledgerruns
