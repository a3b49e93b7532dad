// The bank plug-in: bin/Lib/treasury.so (module table DllFile
// "treasury.dll"). Its registration routine hands the plug-in object the
// library's module form classes in their fixed order: the journal list,
// reconciliation, the two daily reports, the statement list, the account
// list, the adjustment statement, the long-outstanding items, the funds
// position, the ledger collation and the two opening-item lists. Each class
// joins here as its form is built: today all of them.

#include "framework/QXDllExport.h"
#include "modules/treasury/TreasuryAdjustBForm.h"
#include "modules/treasury/TreasuryCollateBForm.h"
#include "modules/treasury/TreasuryDayrepBForm.h"
#include "modules/treasury/TreasuryGLCollateBForm.h"
#include "modules/treasury/TreasuryInitBForm.h"
#include "modules/treasury/TreasuryInitRecordBForm.h"
#include "modules/treasury/TreasuryJournalBForm.h"
#include "modules/treasury/TreasuryOpeningBForm.h"
#include "modules/treasury/TreasuryRecordBForm.h"

namespace {

void RegisterTreasuryForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryJournalBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryCollateBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryDayrepBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryRDayrepBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryRecordBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryInitBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryAdjustBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryOpeningBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryJournalRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryGLCollateBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryInitRecordBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTreasuryInitJournalBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterTreasuryForms)
