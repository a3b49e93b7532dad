// The voucher desk's plug-in: bin/Lib/voucherdesk.so (module table DllFile
// "voucherdesk.dll"). It links the finance dialogs (tally_finance: the
// account editor, the check-item format picker and the check-item
// editors), which its module forms open; those dialogs are modal dialogs,
// not module forms, so they are not registered. The module forms of the
// library register here, by which the shell opens each by its module
// code: TFinVoucherMForm (2101, FAVC, "记账凭证") and, after it, the GL
// journal TFinVoucherBForm (2171, FAVB, "会计分录序时簿").

#include "framework/QXDllExport.h"
#include "modules/voucherdesk/FinVoucherM_Frm.h"
// GL journal
#include "modules/voucherdesk/FinVoucherB_Frm.h"

namespace {

void RegisterVoucherForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinVoucherMForm>();
    // GL journal
    QXDllExport::PluginObject->RegisterFormClass<TFinVoucherBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterVoucherForms)
