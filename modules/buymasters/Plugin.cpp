// The purchase master plug-in: bin/Lib/buymasters.so (module table DllFile
// "buymasters.dll"). Its registration routine hands the plug-in object
// the supplier list TSupplierListForm (1310, BDSU), then the buyer list
// TDefBuyerForm (1312, BDBY) and the purchase organisation list
// TDefPOrganizationForm (1311, BDPO).

#include "framework/QXDllExport.h"
#include "modules/buymasters/SupplierListForm.h"
// purchase organisation
#include "modules/buymasters/DefBuyerForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSupplierListForm>();
    // purchase organisation
    QXDllExport::PluginObject->RegisterFormClass<TDefBuyerForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefPOrganizationForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
