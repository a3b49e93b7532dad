// The stock transfer plug-in: bin/Lib/stocktransfer.so (module table
// DllFile "stocktransfer.dll"). Its registration routine hands the plug-in
// object the entry form TInvMovementCForm (3503, WHMC, "存货调拨").

#include "framework/QXDllExport.h"
#include "modules/stocktransfer/InvMovementCForm.h"

namespace {

void RegisterStockTransferForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvMovementCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockTransferForms)
