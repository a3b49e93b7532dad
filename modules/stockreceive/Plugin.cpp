// The stock receipt plug-in: bin/Lib/stockreceive.so (module table DllFile
// "stockreceive.dll"). Its registration routine hands the plug-in object
// the module forms of the library, by which the shell opens each document
// by its module code, in this order: TInvIntoMForm (3511, WHII,
// "其他入库单"), TInvSuppIntoMForm (3512, WHIS, "采购入仓"),
// TInvCustIntoMForm (3513, WHIC, "销售入仓单").

#include "framework/QXDllExport.h"
#include "modules/stockreceive/InvIntoMForm.h"
#include "modules/stockreceive/InvPartnerIntoMForm.h"

namespace {

void RegisterStockReceiptForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvIntoMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvSuppIntoMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvCustIntoMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockReceiptForms)
