// The opening balances plug-in of the sales side: bin/Lib/salesopening.so
// (module table DllFile "salesopening.dll"). Its registration routine hands
// the plug-in object the entry form of the opening receivables
// TInitReceivableCForm (8113, SPII, "以往未清应收") and of the opening open
// deliveries TInitDeliveryCForm (8112, SPID, "以往未清发货").

#include "framework/QXDllExport.h"
#include "modules/salesopening/InitDeliveryCForm.h"
#include "modules/salesopening/InitReceivableCForm.h"

namespace {

void RegisterSalesOpeningForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInitReceivableCForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInitDeliveryCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesOpeningForms)
