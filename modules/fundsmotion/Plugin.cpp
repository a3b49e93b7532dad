// The cash-flow plug-in: bin/Lib/fundsmotion.so (module table DllFile
// "fundsmotion.dll"). Its forms register here; the shell opens each by its
// module code: TFinGLCashFlowBForm (2083, F083, "现金流量表").

#include "framework/QXDllExport.h"
#include "modules/fundsmotion/FinGLCashFlowBForm.h"

namespace {

void RegisterCashFlowForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCashFlowBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterCashFlowForms)
