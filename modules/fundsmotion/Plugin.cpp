// The cash-flow plug-in: bin/Lib/fundsmotion.so (module table DllFile
// "fundsmotion.dll"). Its forms register here; the shell opens each by its
// module code: TFinGLCashFlowListBForm (2084, F084, "现金流量查询"),
// TBooksSetupCashFlowBForm (2085, F085, "现金流量初始数据")
// and TFinGLCashFlowBForm (2083, F083, "现金流量表").

#include "framework/QXDllExport.h"
#include "modules/fundsmotion/BooksSetupCashFlowBForm.h"
#include "modules/fundsmotion/FinGLCashFlowBForm.h"
#include "modules/fundsmotion/FinGLCashFlowListBForm.h"

namespace {

void RegisterCashFlowForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCashFlowListBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TBooksSetupCashFlowBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCashFlowBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterCashFlowForms)
