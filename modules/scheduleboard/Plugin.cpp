// The master production schedule plug-in: bin/Lib/scheduleboard.so (module
// table DllFile "scheduleboard.dll"). Its registration routine hands the
// plug-in object TApsMpsBForm (AP02, "主生产计划清单") and TApsMpsCForm
// (AP01, 7101, "主生产计划").

#include "framework/QXDllExport.h"
#include "modules/scheduleboard/ApsMpsBForm.h"
#include "modules/scheduleboard/ApsMpsCForm.h"

namespace {

void RegisterScheduleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TApsMpsBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TApsMpsCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterScheduleForms)
