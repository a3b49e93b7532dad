// The balance tables plug-in: bin/Lib/balancegrids.so (module table DllFile
// "balancegrids.dll"). Its tables register here in this order, by which the
// shell opens each by its module code: TFinGLBalanceBForm (2071, F071,
// "科目余额表"), TFinTrialBalanceBForm (2072, F072, "余额试算平衡表"),
// TFinGLCollectBForm (2075, F075, "科目汇总表"), TFinGLDailyBForm (2073,
// F073, "科目日报表"), TFinGLItemBalanceBForm (2076, F076, "辅助核算项目余额表")
// and its linked twin TFinGLItemSBalanceBForm (F076S).

#include "framework/QXDllExport.h"
#include "modules/balancegrids/FinGLBalanceBForm.h"
#include "modules/balancegrids/FinGLCollectBForm.h"
#include "modules/balancegrids/FinGLDailyBForm.h"
#include "modules/balancegrids/FinGLItemBalanceBForm.h"
#include "modules/balancegrids/FinTrialBalanceBForm.h"

namespace {

void RegisterBalanceTableForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGLBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinTrialBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCollectBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLDailyBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLItemBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLItemSBalanceBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterBalanceTableForms)
