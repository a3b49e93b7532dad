// The sales invoice plug-in: bin/Lib/salesbilling.so (module table DllFile
// "salesbilling.dll"). Its registration routine hands the plug-in object
// the entry form TSalInvoiceCForm (8103, SPIC, "销售账单").

#include "framework/QXDllExport.h"
#include "modules/salesbilling/SalInvoiceCForm.h"

namespace {

void RegisterSalesInvoiceForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalInvoiceCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesInvoiceForms)
