// The purchase invoice plug-in: bin/Lib/buybilling.so (module table DllFile
// "buybilling.dll"). Its registration routine hands the plug-in object the
// entry form TPurInvoiceCForm (3303, PUIC, "采购账单"). The supplier
// payables list TPayableListForm lives here too; the supplier master's list
// opens it.

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "platform/core/ErrorText.h"
#include "modules/buybilling/PayableListForm.h"
#include "modules/buybilling/PurInvoiceCForm.h"

namespace {

void RegisterPurchaseInvoiceForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TPurInvoiceCForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPurchaseInvoiceForms)

// The supplier payables list for other plug-ins of the process (the
// supplier master's list finds it when this library is loaded): a modal
// "应付款清单" of the supplier, freed when it closes.
extern "C" TALLY_PLUGIN_EXPORT void TallyShowSupplierPayables(int supplierID, const QString* code, const QString* name)
{
    // No exception leaves the library: a failure is shown here.
    TPayableListForm* dialog = nullptr;
    try {
        TPayableListForm::ShowFor(dialog, supplierID, code ? *code : QString(), name ? *name : QString());
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(platform::MessageOf(e));
    }
    delete dialog;
}
