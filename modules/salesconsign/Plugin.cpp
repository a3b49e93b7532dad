// The consignment delivery plug-in: bin/Lib/salesconsign.so (module table
// DllFile "salesconsign.dll"). Its registration routine hands the plug-in
// object the entry form TSalBlanketCForm (8106, SPFE, "代销发货").

#include "framework/QXDllExport.h"
#include "modules/salesconsign/SalBlanketCForm.h"

namespace {

void RegisterConsignmentForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalBlanketCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterConsignmentForms)
