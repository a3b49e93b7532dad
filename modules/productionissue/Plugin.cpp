// The production issue plug-in: bin/Lib/productionissue.so (module table
// DllFile "productionissue.dll"). Its registration routine hands the
// plug-in object TLineUseMForm (3526, WHLO) and then TLineReturnMForm
// (3516, WHLI).

#include "framework/QXDllExport.h"
#include "modules/productionissue/LineUseForms.h"

namespace {

void RegisterProductionIssueForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TLineUseMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TLineReturnMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterProductionIssueForms)
