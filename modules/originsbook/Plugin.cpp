// The originsbook plug-in: the customer and then the supplier item-source
// lists, opened by the shell through the module table (SDIS, BDIS).

#include "framework/QXDllExport.h"
#include "modules/originsbook/SourceListForm.h"

namespace {

void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TCustSourceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSuppSourceBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterForms)
