// The purchase extensions plug-in: bin/Lib/buyplus.so (module table DllFile
// "buyplus.dll"). Its registration routine hands the plug-in object the
// purchase query lists in the plug-in's order: the document list
// TPurEnterBForm (P001), the summary query TPurGeneralBForm (P002) and the
// detail query TPurDetailBForm (P003); the follow-up lists take their
// places after them.

#include "framework/QXDllExport.h"
#include "modules/buyplus/PurEnterBForm.h"
#include "modules/buyplus/PurGroupBForm.h"

namespace {

void RegisterPurchaseQueryForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurEnterBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurGeneralBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurDetailBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseQueryForms)
