// The voucher desk's plug-in: bin/Lib/voucherdesk.so. It links the finance
// dialogs (tally_finance: the account editor, the check-item format picker
// and the check-item editors), which its module forms open; those dialogs
// are modal dialogs, not module forms, so they are not registered. The
// module forms of the library (voucher entry, voucher templates, journal)
// register here as they are built; until then the registry stays empty and
// the module table names no class of this library.

#include "framework/QXDllExport.h"

namespace {

void RegisterVoucherForms()
{
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterVoucherForms)
