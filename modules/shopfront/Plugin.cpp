// The retail sales plug-in: bin/Lib/shopfront.so (module table DllFile
// "shopfront.dll"). Its registration routine hands the plug-in object the
// entry form TSalRetailCForm (8109, SPBC, "零售单").

#include "framework/QXDllExport.h"
#include "modules/shopfront/SalRetailCForm.h"

namespace {

void RegisterRetailForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalRetailCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterRetailForms)
