// The sales extensions plug-in: bin/Lib/salesplus.so (module table DllFile
// "salesplus.dll"). Its registration routine hands the plug-in object the
// sales query lists in the plug-in's order: the document list
// TSalEnterBForm (S001) first, the sales detail query TSalDetailBForm
// (S002) and summary query TSalGeneralBForm (S003), the line lists
// TSalListBForm (S009) last; later queries take their places between.

#include "framework/QXDllExport.h"
#include "modules/salesplus/SalEnterBForm.h"
#include "modules/salesplus/SalFollowUpForms.h"
#include "modules/salesplus/SalGatheringBForm.h"
#include "modules/salesplus/SalGatheringCheckBForm.h"
#include "modules/salesplus/SalGroupBForm.h"
#include "modules/salesplus/SalListBForm.h"

namespace {

void RegisterSalesQueryForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalEnterBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalDetailBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalGeneralBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalWaitdlvBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalWaitInvoiceBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalWaitGatheringBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalGatheringBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalGatheringCheckBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalListBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesQueryForms)
