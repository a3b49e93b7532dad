// The sales quotation plug-in: bin/Lib/salesoffers.so (module table
// DllFile "salesoffers.dll"). Its registration routine hands the plug-in
// object the entry form TSalQuotationCForm (8105, SPQC, "销售报价").

#include "framework/QXDllExport.h"
#include "modules/salesoffers/SalQuotationCForm.h"

namespace {

void RegisterQuotationForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TSalQuotationCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterQuotationForms)
