// The voucher desk's plug-in: bin/Lib/voucherdesk.so (module table DllFile
// "voucherdesk.dll"). It links the finance dialogs (tally_finance: the
// account editor, the check-item format picker and the check-item
// editors), which its module forms open; those dialogs are modal dialogs,
// not module forms, so they are not registered. The module forms of the
// library register here, by which the shell opens each by its module
// code: TFinVoucherMForm (2101, FAVC, "记账凭证"), the voucher templates
// TFinVTempletMForm (2102, FAVT, "凭证模板") and the GL journal
// TFinVoucherBForm (2171, FAVB, "会计分录序时簿"), in that order. A class
// registered twice raises "动态库内注册模块号 %S 错误" and the library does
// not load.

#include "framework/QXDllExport.h"
#include "modules/voucherdesk/entry/FinVoucherMForm.h"
// voucher templates
#include "modules/voucherdesk/templates/FinVTempletMForm.h"
// GL journal
#include "modules/voucherdesk/journal/FinVoucherBForm.h"

namespace {

void RegisterVoucherForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinVoucherMForm>();
    // voucher templates
    QXDllExport::PluginObject->RegisterFormClass<TFinVTempletMForm>();
    // GL journal
    QXDllExport::PluginObject->RegisterFormClass<TFinVoucherBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterVoucherForms)
