// The item catalogue plug-in: bin/Lib/itemcatalog.so (module table DllFile
// "itemcatalog.dll"). Its registration routine hands the plug-in object the
// item list TMaterielListForm (1110, BDMT) and the site maintenance
// TDefPlantModuleForm (1015, DMFT). The stock queries and the warehouses
// join them in the order the list's buttons reach them.

#include "framework/QXDllExport.h"
#include "modules/itemcatalog/MaterielListForm.h"

namespace {

void RegisterItemCatalogForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TMaterielListForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefPlantModuleForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterItemCatalogForms)
