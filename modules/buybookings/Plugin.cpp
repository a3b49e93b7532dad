// The purchase order plug-in: bin/Lib/buybookings.so (module table DllFile
// "buybookings.dll"). Its registration routine hands the plug-in object the
// entry form TPurOrderCForm (3301, PUOC, "采购订单").

#include "framework/QXDllExport.h"
#include "modules/buybookings/PurOrderCForm.h"

namespace {

void RegisterPurchaseOrderForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurOrderCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseOrderForms)
