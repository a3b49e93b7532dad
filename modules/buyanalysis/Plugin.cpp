// The purchase analysis plug-in: bin/Lib/buyanalysis.so (module table
// DllFile "buyanalysis.dll"). Its registration routine hands the plug-in
// object its three reports in this order: the summary TPurCollectRForm
// (P021), the month report TPurMonthRForm (P022) and the year comparison
// TPurComparativeRForm (P023).

#include "framework/QXDllExport.h"
#include "modules/buyanalysis/PurAnalysisForms.h"

namespace {

void RegisterPurchaseAnalysisForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurCollectRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurMonthRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurComparativeRForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseAnalysisForms)
