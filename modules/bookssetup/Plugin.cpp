// The finance set-up plug-in: bin/Lib/bookssetup.so (module table DllFile
// "bookssetup.dll"). Its registration routine hands the plug-in object the
// library's module form classes in their fixed order: accountants,
// cashiers, banks, bank accounts, the chart of accounts, opening balances,
// posting accounts and voucher words.

#include "framework/QXDllExport.h"
#include "modules/bookssetup/BankForms.h"
#include "modules/bookssetup/FinAccountingBalanceMForm.h"
#include "modules/bookssetup/FinAccountingEntryBForm.h"
#include "modules/bookssetup/FinGLAccountingConfigureMForm.h"
#include "modules/bookssetup/StaffRegisterForms.h"
#include "modules/bookssetup/VoucherWordForms.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinPurseBearerBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillCashierBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryAccountBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinAccountingEntryBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinAccountingBalanceMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLAccountingConfigureMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinVoucherCaBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
