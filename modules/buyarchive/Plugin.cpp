// The purchase records plug-in: bin/Lib/buyarchive.so (module table
// DllFile "buyarchive.dll"). Its registration routine hands the plug-in
// object its module forms.

#include "framework/QXDllExport.h"
#include "modules/buyarchive/PurOpenListForms.h"

namespace {

void RegisterPurchaseRecordForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurOpenRequestBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurAdvanceListBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseRecordForms)
