// The inventory extensions plug-in: bin/Lib/stockplus.so (module table
// DllFile "stockplus.dll"). Its registration routine hands the plug-in
// object the stock forms in the plug-in's order: the movement journal and
// the receipt and issue details, the current stock, the stock by
// warehouse, shelf-life and value-share lists, the costing run and the
// month-end close, the price entry, the production statistics.

#include "framework/QXDllExport.h"
#include "modules/stockplus/AbcBForm.h"
#include "modules/stockplus/InvCollectDetailsBForm.h"
#include "modules/stockplus/InvCostKeeperMForm.h"
#include "modules/stockplus/InvDetailsBForm.h"
#include "modules/stockplus/InvEnterPriceMForm.h"
#include "modules/stockplus/InvPostMForm.h"
#include "modules/stockplus/InvStorageBForm.h"
#include "modules/stockplus/InvStorehouseBForm.h"
#include "modules/stockplus/LapseDaysBForm.h"
// --- production statistics
#include "modules/stockplus/InvStatBForm.h"
// --- cost carry-forward
#include "modules/stockplus/InvAutoPostMForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInvDetailsBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvCollectDetailsBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvStorageBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvStorehouseBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TLapseDaysBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TAbcBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvCostKeeperMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvPostMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvEnterPriceMForm>();
    // --- production statistics
    QXDllExport::PluginObject->RegisterFormClass<TInvCLTJBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInvYLTJBForm>();
    // --- cost carry-forward
    QXDllExport::PluginObject->RegisterFormClass<TInvAutoPostMForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
