// The receivables records plug-in: bin/Lib/salesarchive.so (module table
// DllFile "salesarchive.dll"). Its registration routine hands the plug-in
// object the record forms in the plug-in's order: the receivables ageing
// summary TSalGeneralDaysBForm (S011) and detail TSalDetailDaysBForm
// (S012) and the customer balance table TSalCustBalanceBForm (S013).

#include "framework/QXDllExport.h"
#include "modules/salesarchive/SalArchiveForms.h"

namespace {

void RegisterReceivablesRecordForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalGeneralDaysBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalDetailDaysBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalCustBalanceBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterReceivablesRecordForms)
