// The balance tables plug-in: bin/Lib/balancegrids.so (module table DllFile
// "balancegrids.dll"). Its tables register here in this order, by which the
// shell opens each by its module code: TFinGLBalanceBForm (2071, F071,
// "科目余额表"), TFinTrialBalanceBForm (2072, F072, "余额试算平衡表"),
// TFinGLCollectBForm (2075, F075, "科目汇总表"), TFinGLDailyBForm (2073,
// F073, "科目日报表").

#include "framework/QXDllExport.h"
#include "modules/balancegrids/FinGLBalanceB_Frm.h"
#include "modules/balancegrids/FinGLCollectB_Frm.h"
#include "modules/balancegrids/FinGLDailyB_Frm.h"
#include "modules/balancegrids/FinTrialBalanceB_Frm.h"

namespace {

void RegisterBalanceTableForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGLBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinTrialBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCollectBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLDailyBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterBalanceTableForms)
