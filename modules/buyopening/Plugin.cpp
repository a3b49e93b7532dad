// The opening balances plug-in of the purchase side: bin/Lib/buyopening.so
// (module table DllFile "buyopening.dll"). Its registration routine hands
// the plug-in object the entry form of the opening open receipts
// TInitReceiptCForm (3312, PUID, "以往未清收货").

#include "framework/QXDllExport.h"
#include "modules/buyopening/InitReceiptCForm.h"

namespace {

void RegisterPurchaseOpeningForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInitReceiptCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseOpeningForms)
