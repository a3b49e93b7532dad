// The purchase return plug-in: bin/Lib/buyrefunds.so (module table DllFile
// "buyrefunds.dll"). Its registration routine hands the plug-in object the
// entry form TPurReturnCForm (3304, PUTC, "退货").

#include "framework/QXDllExport.h"
#include "modules/buyrefunds/PurReturnCForm.h"

namespace {

void RegisterPurchaseReturnForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurReturnCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseReturnForms)
