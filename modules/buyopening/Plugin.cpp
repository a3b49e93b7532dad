// The opening balances plug-in of the purchase side: bin/Lib/buyopening.so
// (module table DllFile "buyopening.dll"). Its registration routine hands
// the plug-in object the entry forms of the opening open receipts
// TInitReceiptCForm (3312, PUID, "以往未清收货") and of the opening payables
// TInitPayableCForm (3313, PUII, "以往未清应付"), in that order.

#include "framework/QXDllExport.h"
#include "modules/buyopening/InitPayableCForm.h"
#include "modules/buyopening/InitReceiptCForm.h"

namespace {

void RegisterPurchaseOpeningForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TInitReceiptCForm>();
    QXDllExport::PluginObject->RegisterFormClass<TInitPayableCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseOpeningForms)
