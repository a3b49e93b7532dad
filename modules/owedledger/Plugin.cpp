// The payables plug-in: bin/Lib/owedledger.so (module table DllFile
// "owedledger.dll"). Its registration routine hands the plug-in object the
// module forms of the payables in this order: the purchase payment
// (TFinPaymentMForm, FPAC, 2202) and the purchase refund (TFinPayrefMForm,
// FPTC, 2203), the expenditure (TFinPayoutMForm, FPPC, 2204), the payable
// write-off (TFinPayCheckMForm, 2209), the supplier balance table
// (TFinPayableBForm, FPBL, 2281), the settlement records
// (TFinPayBalanceBForm, FPSL, 2282) and the advance payment requests
// (TFinPaypreBForm, FPGL, rights of 2204). The data modules are
// TFinPaymentDM and TFinPayrefDM (documents/finance).

#include "framework/QXDllExport.h"
#include "modules/owedledger/FinPayableLists.h"
#include "modules/owedledger/FinPaymentMForm.h"
#include "modules/owedledger/FinPayoutMForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinPaymentMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayrefMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayoutMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayCheckMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayableBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayBalanceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPaypreBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
