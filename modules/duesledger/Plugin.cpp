// The receivables plug-in: bin/Lib/duesledger.so (module table DllFile
// "duesledger.dll"). Its registration routine hands the plug-in object the
// module forms of the receivables in this order, each as it is built: the
// sales receipt (TFinGatheringMForm, FRAC) and the sales refund
// (TFinRecrefMForm, FRTC), the receivable write-off (TFinRecCheckMForm,
// 2309); the income document,
// the customer balance table, the settlement records and the advance
// receipt notices follow. A module row naming a class the library does not
// register is refused by the plug-in object.

#include "framework/QXDllExport.h"
#include "modules/duesledger/FinSettleForms.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGatheringMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinRecrefMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinRecCheckMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
