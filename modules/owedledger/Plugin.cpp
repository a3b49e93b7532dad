// The payables plug-in: bin/Lib/owedledger.so (module table DllFile
// "owedledger.dll"). Its registration routine hands the plug-in object the
// module forms of the payables in this order: the purchase payment
// (TFinPaymentMForm, FPAC, 2202) and the purchase refund (TFinPayrefMForm,
// FPTC, 2203), the payable write-off (TFinPayCheckMForm, 2209); the
// expenditure and the three lists join in the order of the module tree. The data modules are
// TFinPaymentDM and TFinPayrefDM (documents/finance).

#include "framework/QXDllExport.h"
#include "modules/owedledger/FinPaymentMForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinPaymentMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayrefMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinPayCheckMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
