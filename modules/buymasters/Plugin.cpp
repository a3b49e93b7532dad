// The purchase master plug-in: bin/Lib/buymasters.so (module table DllFile
// "buymasters.dll"). Its registration routine hands the plug-in object
// the supplier list TSupplierListForm (1310, BDSU); the buyer and purchase
// organisation lists follow it, in that order, as they are built.

#include "framework/QXDllExport.h"
#include "modules/buymasters/SupplierListForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSupplierListForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
