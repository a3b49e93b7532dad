// The stock issue plug-in: bin/Lib/stockissue.so (module table DllFile
// "stockissue.dll"). Its registration routine hands the plug-in object the
// module forms of the library, by which the shell opens each document by
// its module code: TInvOutMForm (3521, module WHOI, "内部出库单").

#include "framework/QXDllExport.h"
#include "modules/stockissue/InvOutMForm.h"

namespace {

void RegisterStockIssueForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvOutMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterStockIssueForms)
