// The tariffbooks plug-in: bin/Lib/tariffbooks.so (module table DllFile
// "tariffbooks.dll"). Its registration routine hands the plug-in object the
// module forms of the library, in this order: TPriceListMForm (8020, SDPL,
// "销售价目表"), TPriceDiscMForm (8030, SDPD, "销售折扣") and
// TPriceBaseListForm (8021, SDPB, "销售基础价格清单").

#include "framework/QXDllExport.h"
#include "modules/tariffbooks/PriceBaseListForm.h"
#include "modules/tariffbooks/PriceDiscMForm.h"
#include "modules/tariffbooks/PriceListMForm.h"

namespace {

void RegisterTariffForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPriceListMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPriceDiscMForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPriceBaseListForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterTariffForms)
