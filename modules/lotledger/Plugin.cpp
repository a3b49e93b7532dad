// The batch ledger plug-in: the batch document records (WHLB, 3541) and the
// batch file (WHLR, 3543), opened by the shell through the module table.

#include "framework/QXDllExport.h"
#include "modules/lotledger/BatchForms.h"

namespace {

void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TBatchDocBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TBatchReportBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterForms)
