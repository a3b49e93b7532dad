// The purchase invoice plug-in: bin/Lib/buybilling.so (module table DllFile
// "buybilling.dll"). Its registration routine hands the plug-in object the
// entry form TPurInvoiceCForm (3303, PUIC, "采购账单"). The supplier
// payables list TPayableListForm lives here too; the supplier master's list
// opens it.

#include "framework/QXDllExport.h"
#include "modules/buybilling/PurInvoiceCForm.h"

namespace {

void RegisterPurchaseInvoiceForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurInvoiceCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseInvoiceForms)
