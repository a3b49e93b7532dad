// The serial ledger plug-in: the serial document records (WHSB, 3531) and the
// serial file (WHSR, 3533), opened by the shell through the module table.

#include "framework/QXDllExport.h"
#include "modules/tagledger/SerialForms.h"

namespace {

void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSerialDocBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSerialReportBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterForms)
