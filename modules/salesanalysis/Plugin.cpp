// The sales analysis plug-in: bin/Lib/salesanalysis.so (module table
// DllFile "salesanalysis.dll"). Its registration routine hands the plug-in
// object its three reports in this order: the summary TSalCollectRForm
// (S021), the month report TSalMonthRForm (S022) and the year comparison
// TSalComparativeRForm (S023).

#include "framework/QXDllExport.h"
#include "modules/salesanalysis/SalAnalysisForms.h"

namespace {

void RegisterSalesAnalysisForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalCollectRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalMonthRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSalComparativeRForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterSalesAnalysisForms)
