// The purchase extensions plug-in: bin/Lib/buyplus.so (module table DllFile
// "buyplus.dll"). Its registration routine hands the plug-in object the
// purchase query lists in the plug-in's order: the document list
// TPurEnterBForm (P001), the summary query TPurGeneralBForm (P002) and the
// detail query TPurDetailBForm (P003), then the follow-up lists: orders
// waiting for receipt (P004), receipts not invoiced (P005), the payables
// list (P006), the supplier payment records (P007) and the supplier
// statement (P039).

#include "framework/QXDllExport.h"
#include "modules/buyplus/PurEnterBForm.h"
#include "modules/buyplus/PurFollowUpForms.h"
#include "modules/buyplus/PurGroupBForm.h"
#include "modules/buyplus/PurPaymentBForm.h"
#include "modules/buyplus/PurPaymentCheckBForm.h"

namespace {

void RegisterPurchaseQueryForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurEnterBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurGeneralBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurDetailBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurWaitdlvBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurWaitInvoiceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurWaitPaymentBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurPaymentBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurPaymentCheckBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseQueryForms)
