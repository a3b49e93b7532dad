// The stock opening plug-in: bin/Lib/stockopening.so (module table DllFile
// "stockopening.dll"). Its registration routine hands the plug-in object
// the entry form of the opening stock TInitIntoCForm (3509, WHIE,
// "存货期初入库").

#include "framework/QXDllExport.h"
#include "modules/stockopening/InitIntoCForm.h"

namespace {

void RegisterStockOpeningForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInitIntoCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockOpeningForms)
