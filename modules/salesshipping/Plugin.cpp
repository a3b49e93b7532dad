// The sales delivery plug-in: bin/Lib/salesshipping.so (module table
// DllFile "salesshipping.dll"). Its registration routine hands the plug-in
// object the entry form TSalDeliveryCForm (8102, SPDC, "销售发货").

#include "framework/QXDllExport.h"
#include "modules/salesshipping/SalDeliveryCForm.h"

namespace {

void RegisterSalesDeliveryForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalDeliveryCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesDeliveryForms)
