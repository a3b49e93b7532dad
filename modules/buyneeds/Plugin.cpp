// The requisition plug-in: bin/Lib/buyneeds.so (module table DllFile
// "buyneeds.dll"). Its registration routine hands the plug-in object the
// module forms of the library, in this order: TPurRequestCForm (3308, PURC,
// "采购申请") and TPurRequestSForm (3371, PURB, "采购申请货源确认").

#include "framework/QXDllExport.h"
#include "modules/buyneeds/PurRequestCForm.h"
#include "modules/buyneeds/PurRequestSForm.h"

namespace {

void RegisterBuyNeedsForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurRequestCForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurRequestSForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterBuyNeedsForms)
