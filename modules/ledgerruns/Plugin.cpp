// The period-end runs' plug-in: bin/Lib/ledgerruns.so (module table DllFile
// "ledgerruns.dll"). RegisterLedgerRunsForms registers the recurring
// voucher run TFinBatchpostForm (2162, FARB, "经常性记账") and then the
// reversal run TFinRunReverseForm (2161, FARR, "冲销凭证").

#include "framework/QXDllExport.h"
#include "modules/ledgerruns/FinBatchpostForm.h"
#include "modules/ledgerruns/FinRunReverseForm.h"

namespace {

void RegisterLedgerRunsForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TFinBatchpostForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinRunReverseForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterLedgerRunsForms)
