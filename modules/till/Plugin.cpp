// The cash plug-in: bin/Lib/till.so (module table DllFile "till.dll"). Its
// registration routine hands the plug-in object the library's module form
// classes in their fixed order: the cash journal, the cash count sheets,
// the daily report, the collation with the ledger, the running ledger, the
// cash account list and the cashier closing. Each class joins here as its
// form is built; today the cash journal TTillJournalBForm (FCJL), the
// running ledger TTillWasteBookBForm (FCJW), the cash account list
// TTillInitBForm (FCJI), the count sheets TTillCheckBForm (FCJC), the daily report TTillDayrepBForm (FCJD), the
// collation TTillCollateBForm (FCJG) and the cashier closing
// TTillAccountPostForm (FCJP).

#include "framework/QXDllExport.h"
#include "modules/till/TillAccountPostForm.h"
#include "modules/till/TillCheckBForm.h"
#include "modules/till/TillCollateBForm.h"
#include "modules/till/TillDayrepBForm.h"
#include "modules/till/TillInitBForm.h"
#include "modules/till/TillJournalBForm.h"

namespace {

void RegisterTillForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TTillJournalBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillCheckBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillDayrepBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillCollateBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillWasteBookBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillInitBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TTillAccountPostForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterTillForms)
