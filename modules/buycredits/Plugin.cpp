// The purchase credit note plug-in: bin/Lib/buycredits.so (module table
// DllFile "buycredits.dll"). Its registration routine hands the plug-in
// object the entry form TPurLoanNoteCForm (3307, PULC, "贷项账单").

#include "framework/QXDllExport.h"
#include "modules/buycredits/PurLoanNoteCForm.h"

namespace {

void RegisterPurchaseCreditForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurLoanNoteCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseCreditForms)
