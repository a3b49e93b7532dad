// The payables records plug-in: bin/Lib/buyarchive.so (module table
// DllFile "buyarchive.dll"). Its registration routine hands the plug-in
// object the record forms in the plug-in's order: the payables ageing
// summary TPurGeneralDaysBForm (P011) and detail TPurDetailDaysBForm
// (P012), the supplier balance table TPurSuppBalanceBForm (P013), the
// unsettled prepayments TPurAdvanceListBForm (P014) and the open
// requisition lines TPurOpenRequestBForm (P015).

#include "framework/QXDllExport.h"
#include "modules/buyarchive/PurArchiveForms.h"
// --- the prepayments and open requisition lines: their header here
#include "modules/buyarchive/PurOpenListForms.h"

namespace {

void RegisterPayablesRecordForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurGeneralDaysBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurDetailDaysBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurSuppBalanceBForm>();
    // --- TPurAdvanceListBForm (3334), then TPurOpenRequestBForm (3333)
    QXDllExport::PluginObject->RegisterFormClass<TPurAdvanceListBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurOpenRequestBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPayablesRecordForms)
