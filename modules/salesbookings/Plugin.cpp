// The sales order plug-in: bin/Lib/salesbookings.so (module table DllFile
// "salesbookings.dll"). Its registration routine hands the plug-in object
// the entry form TSalOrderCForm (8101, SPOC, "销售订单").

#include "framework/QXDllExport.h"
#include "modules/salesbookings/SalOrderCForm.h"

namespace {

void RegisterSalesOrderForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalOrderCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesOrderForms)
