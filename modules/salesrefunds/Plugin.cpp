// The sales return plug-in: bin/Lib/salesrefunds.so (module table DllFile
// "salesrefunds.dll"). Its registration routine hands the plug-in object
// the module form of the library, by which the shell opens a sales return
// by its module code: TSalReturnCForm (8104, SPTC, "销售退货").

#include "framework/QXDllExport.h"
#include "modules/salesrefunds/SalReturnCForm.h"

namespace {

void RegisterSalesRefundForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalReturnCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesRefundForms)
