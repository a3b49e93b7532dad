// The deposits plug-in: bin/Lib/deposits.so (module table DllFile
// "deposits.dll"). Its registration routine hands the plug-in object, in
// this order, the held-receipt deposit TFinTransitionMForm (2206, FBDT,
// "暂存资金存款"), the bank deposit TFinDepositsMForm (2207, FBDC) and the
// bank withdrawal TFinDrawmoneyMForm (2208, FBDM).

#include "framework/QXDllExport.h"
#include "modules/deposits/FinCashMoveMForm.h"
#include "modules/deposits/FinTransitionMForm.h"

namespace {

void RegisterDepositForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinTransitionMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinDepositsMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinDrawmoneyMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterDepositForms)
