// The statements plug-in: bin/Lib/statementbook.so (module table DllFile
// "statementbook.dll"). Its forms register here in this order, by which the
// shell opens each by its module code: TStatementBookTempletBForm (2090,
// F090, "财务报表模板"), TFinGLBalanceSheetBForm (2091,
// F091, "资产负债表"), TFinGLProfitLossBForm (2092, F092, "利润表"),
// TFinGLProfitdDistributeBForm (2093, F093, "利润分配表") and
// TStatementBookOtherBForm (2095, F095, "财务其它报表").

#include "framework/QXDllExport.h"
#include "modules/statementbook/StatementBForm.h"
#include "modules/statementbook/StatementBookTempletBForm.h"

namespace {

void RegisterStatementForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TStatementBookTempletBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLBalanceSheetBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLProfitLossBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLProfitdDistributeBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TStatementBookOtherBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStatementForms)
