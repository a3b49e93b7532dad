// The sales credit note plug-in: bin/Lib/salescredits.so (module table
// DllFile "salescredits.dll"). Its registration routine hands the plug-in
// object the entry form TSalLoanNoteCForm (8107, SPLC, "贷项账单").

#include "framework/QXDllExport.h"
#include "modules/salescredits/SalLoanNoteCForm.h"

namespace {

void RegisterSalesCreditForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalLoanNoteCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesCreditForms)
