// The GL period-end plug-in: bin/Lib/periodclose.so (module table DllFile
// "periodclose.dll"). Its module forms register here in this order, by
// which the shell opens each by its module code: TFinGLVoucherCheckMForm
// (2050, FAGC, "凭证检查"), TFinGLVoucherPostMForm (2051, FAGP, "凭证登帐"),
// TFinGLAdjustRateMForm (2052, FAGR, "期末调汇"), TFinGLCarryForwardMForm
// (2053, FAGF, "结转损益"), TFinGLAutoPostMForm (2054, FAGA, "自动转账"),
// TFinGLPeriodPostMForm (2055, FAGE, "期末结账").

#include "framework/QXDllExport.h"
#include "modules/periodclose/FinGLAdjustRateMForm.h"
#include "modules/periodclose/FinGLAutoPostMForm.h"
#include "modules/periodclose/FinGLCarryForwardMForm.h"
#include "modules/periodclose/FinGLPeriodPostMForm.h"
#include "modules/periodclose/FinGLVoucherCheckMForm.h"
#include "modules/periodclose/FinGLVoucherPostMForm.h"

namespace {

void RegisterPeriodCloseForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinGLVoucherCheckMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLVoucherPostMForm>();
    // Period-end vouchers: the exchange-rate adjustment and the carry-forward.
    QXDllExport::PluginObject->RegisterFormClass<TFinGLAdjustRateMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCarryForwardMForm>();
    // Automatic transfers (2054, FAGA "自动转账").
    QXDllExport::PluginObject->RegisterFormClass<TFinGLAutoPostMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLPeriodPostMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPeriodCloseForms)
