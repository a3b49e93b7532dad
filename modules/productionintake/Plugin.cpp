// The finished-goods receipt plug-in: bin/Lib/productionintake.so (module
// table DllFile "productionintake.dll"). Its registration routine hands the
// plug-in object TProductIntoMForm (3517, WHPI).

#include "framework/QXDllExport.h"
#include "modules/productionintake/ProductIntoMForm.h"

namespace {

void RegisterProductionIntakeForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TProductIntoMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterProductionIntakeForms)
