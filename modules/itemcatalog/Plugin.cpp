// The item catalogue plug-in: bin/Lib/itemcatalog.so (module table DllFile
// "itemcatalog.dll"). Its registration routine hands the plug-in object,
// in this order, the item list TMaterielListForm (1110, BDMT), the site
// stock query TMaterielFindForm (1120, BDFS), the forecast stock query
// TMaterielForeForm (1130, BDFC), the warehouse list
// TDefWareHouseForm (1030, BDWH), the site maintenance
// TDefPlantModuleForm (1015, DMFT) and the stock keeper list TDefCustosForm
// (1031, BDCS).

#include "framework/QXDllExport.h"
#include "modules/itemcatalog/DefWareHouseForm.h"
// stock keepers
#include "modules/itemcatalog/DefCustosForm.h"
#include "modules/itemcatalog/MaterielFindForm.h"
#include "modules/itemcatalog/MaterielForeForm.h"
#include "modules/itemcatalog/MaterielListForm.h"

namespace {

void RegisterItemCatalogForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TMaterielListForm>();
    QXDllExport::PluginObject->RegisterFormClass<TMaterielFindForm>();
    QXDllExport::PluginObject->RegisterFormClass<TMaterielForeForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefWareHouseForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefPlantModuleForm>();
    // stock keepers
    QXDllExport::PluginObject->RegisterFormClass<TDefCustosForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterItemCatalogForms)
