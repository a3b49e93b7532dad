// The receivables plug-in: bin/Lib/duesledger.so (module table DllFile
// "duesledger.dll"). Its registration routine hands the plug-in object the
// module forms of the receivables in this order, each as it is built: the
// sales receipt (TFinGatheringMForm, FRAC), the sales refund
// (TFinRecrefMForm, FRTC), the income (TFinIncomeMForm, FRPC), the receivable write-off (TFinRecCheckMForm,
// 2309), the customer balance table (TFinReceivableBForm, FRBL), the
// settlement records (TFinRecBalanceBForm, FRSL) and the advance receipt
// notices (TFinGathpreBForm, FRGL). A module row naming a class the library does not
// register is refused by the plug-in object.

#include "framework/QXDllExport.h"
#include "modules/duesledger/FinIncomeMForm.h"
#include "modules/duesledger/FinReceivableLists.h"
#include "modules/duesledger/FinSettleForms.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGatheringMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinRecrefMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinIncomeMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinRecCheckMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinReceivableBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinRecBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGathpreBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
