// The stock count plug-in: bin/Lib/stockcount.so (module table DllFile
// "stockcount.dll"). Its registration routine hands the plug-in object the
// entry form TInvStockCheckCForm (3504, WHCC, "库存盘点单").

#include "framework/QXDllExport.h"
#include "modules/stockcount/InvStockCheckCForm.h"

namespace {

void RegisterStockCountForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvStockCheckCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockCountForms)
