// The inventory records plug-in: bin/Lib/stockarchive.so. Its registration
// routine hands the plug-in object the ten record forms in the plug-in's
// order: the over/short list TInvSafetyStockBForm (3551), the site and
// warehouse warning lists TInvFTCautionStockBForm (3552) and
// TInvWHCautionStockBForm (3553), the count gains and losses
// TInvStockCheckBForm (3561), the site and warehouse transfer lists
// TInvFTMoveBForm (3562) and TInvWHMoveBForm (3563), the slow-moving stock
// TInvDullDaysBForm (3575), the receipt and issue summaries
// TInvCollectSumRForm (3578) and TInvCollectCaseRForm (3574), and the stock
// ledger TInvStockAccountBForm (3555).

#include "framework/QXDllExport.h"
#include "modules/stockarchive/InvRecordListForm.h"
#include "modules/stockarchive/InvCollectRForm.h"
#include "modules/stockarchive/InvStockAccountBForm.h"

namespace {

void RegisterInventoryRecordForms()
{
    // --- the lists (3551, 3552, 3553, 3561, 3562, 3563, 3575)
    QXDllExport::PluginObject->RegisterFormClass<TInvSafetyStockBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvFTCautionStockBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvWHCautionStockBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvStockCheckBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvFTMoveBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvWHMoveBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvDullDaysBForm>();

    // --- the summaries and the ledger (3578, 3574, 3555)
    QXDllExport::PluginObject->RegisterFormClass<TInvCollectSumRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvCollectCaseRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvStockAccountBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterInventoryRecordForms)
