// The pre-billing plug-in: bin/Lib/salesdraftbills.so (module table DllFile
// "salesdraftbills.dll"). Its registration routine hands the plug-in object
// the entry form TSalPreBillingCForm (8108, SPPC, "预留账单").

#include "framework/QXDllExport.h"
#include "modules/salesdraftbills/SalPreBillingCForm.h"

namespace {

void RegisterPreBillingForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalPreBillingCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPreBillingForms)
