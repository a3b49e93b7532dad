// The purchase receipt plug-in: bin/Lib/buyintake.so (module table DllFile
// "buyintake.dll"). Its registration routine hands the plug-in object the
// entry form TPurReceiptCForm (3302, PUDC, "收货采购订单").

#include "framework/QXDllExport.h"
#include "modules/buyintake/PurReceiptCForm.h"

namespace {

void RegisterPurchaseReceiptForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurReceiptCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseReceiptForms)
