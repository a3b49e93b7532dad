// The form conversion plug-in: bin/Lib/stockassembly.so (module table
// DllFile "stockassembly.dll"). Its registration routine hands the plug-in
// object the entry form TInvBuiltupCForm (3505, WHBC, "形态转换单").

#include "framework/QXDllExport.h"
#include "modules/stockassembly/InvBuiltupCForm.h"

namespace {

void RegisterStockAssemblyForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvBuiltupCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockAssemblyForms)
