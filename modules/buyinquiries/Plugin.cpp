// The request for quotation plug-in: bin/Lib/buyinquiries.so (module table
// DllFile "buyinquiries.dll"). Its registration routine hands the plug-in
// object the entry form TPurRfqCForm (3305, PUQC, "询价 / 供应商报价") and
// then the demand condition form TPurRfqRForm.

#include "framework/QXDllExport.h"
#include "modules/buyinquiries/PurRfqCForm.h"
#include "modules/buyinquiries/PurRfqRForm.h"

namespace {

void RegisterQuotationForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurRfqCForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPurRfqRForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterQuotationForms)
