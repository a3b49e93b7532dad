// The sales return plug-in: bin/Lib/salesrefunds.so (module table DllFile
// "salesrefunds.dll"). Its registration routine hands the plug-in object
// the entry form TSalReturnCForm (8104, SPTC, "销售退货").

#include "framework/QXDllExport.h"
#include "modules/salesrefunds/SalReturnCForm.h"

namespace {

void RegisterSalesReturnForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalReturnCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesReturnForms)
