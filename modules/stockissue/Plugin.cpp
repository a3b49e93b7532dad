// The stock issue plug-in: bin/Lib/stockissue.so (module table DllFile
// "stockissue.dll"). Its registration routine hands the plug-in object the
// module forms of the library, by which the shell opens each document by
// its module code, in this order: TInvOutMForm (3521, WHOI, "内部出库单"),
// TInvSuppOutMForm (3523, WHOS, "采购出仓"), TInvCustOutMForm (3522, WHOC,
// "销售出仓单").

#include "framework/QXDllExport.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/InvPartnerOutMForm.h"

namespace {

void RegisterStockIssueForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvOutMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvSuppOutMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvCustOutMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockIssueForms)
