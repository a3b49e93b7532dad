// The cash plug-in: bin/Lib/till.so (module table DllFile "till.dll"). Its
// registration routine hands the plug-in object the library's module form
// classes in their fixed order: the cash journal, the cash count sheets,
// the daily report, the collation with the ledger, the running ledger, the
// cash account list and the cashier closing. Each class joins here as its
// form is built; today the cash account list TTillInitBForm (FCJI).

#include "framework/QXDllExport.h"
#include "modules/till/TillInitBForm.h"

namespace {

void RegisterTillForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTillInitBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterTillForms)
