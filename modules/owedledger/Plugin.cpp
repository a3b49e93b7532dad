// The payables plug-in: bin/Lib/owedledger.so (module table DllFile
// "owedledger.dll"). Its registration routine hands the plug-in object the
// module forms of the payables in this order: the purchase payment
// (TFinPaymentMForm, FPAC, 2202) and the purchase refund (TFinPayrefMForm,
// FPTC, 2203), the expenditure (TFinPayoutMForm, FPPC, 2204); the payable write-off and the three lists
// join in this order as they are built. The data modules are
// TFinPaymentDM and TFinPayrefDM (documents/finance).

#include "framework/QXDllExport.h"
#include "modules/owedledger/FinPaymentMForm.h"
#include "modules/owedledger/FinPayoutMForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinPaymentMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayrefMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayoutMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
