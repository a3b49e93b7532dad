// The cost allocation plug-in: bin/Lib/costshare.so (module table DllFile
// "costshare.dll"). Its registration routine hands the plug-in object the
// entry form TInvCostShareCForm (3506, WHRC, "库存费用分摊").

#include "framework/QXDllExport.h"
#include "modules/costshare/InvCostShareCForm.h"

namespace {

void RegisterCostShareForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvCostShareCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterCostShareForms)
