// The current-account reconciliation plug-in: bin/Lib/contrareconcile.so.
// Its registration routine hands the plug-in object the three forms in this
// order: the write-off TFinGLComeGoCheckMForm ("往来核销", 2041), the
// statement TFinGLComeGoListBForm ("往来对账单", 2042) and the ageing
// analysis TFinGLComeGoDaysBForm ("账龄分析表", 2043).

#include "framework/QXDllExport.h"
// --- includes: write-off (2041)
#include "modules/contrareconcile/FinGLComeGoCheckMForm.h"
// --- includes: statement (2042)
#include "modules/contrareconcile/FinGLComeGoListBForm.h"
// --- includes: ageing (2043)
#include "modules/contrareconcile/FinGLComeGoDaysBForm.h"

namespace {

void RegisterContraReconcileForms()
{
    // --- the write-off (2041)
    QXDllExport::PluginObject->RegisterFormClass<TFinGLComeGoCheckMForm>();

    // --- the statement (2042)
    QXDllExport::PluginObject->RegisterFormClass<TFinGLComeGoListBForm>();

    // --- the ageing analysis (2043)
    QXDllExport::PluginObject->RegisterFormClass<TFinGLComeGoDaysBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterContraReconcileForms)
