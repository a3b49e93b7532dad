// The receivables plug-in: bin/Lib/duesledger.so (module table DllFile
// "duesledger.dll"). Its registration routine hands the plug-in object the
// module forms of the receivables in this order, each as it is built: the
// sales receipt, the sales refund, the income document, the receivable
// write-off, the customer balance table, the settlement records and the
// advance receipt notices. None is built yet: the registration is empty
// and a module row naming a class of this library is refused by the
// plug-in object as unregistered. The receipt's data module is
// TFinGatheringDM (documents/finance), which the receipt form will own.

#include "framework/QXDllExport.h"

namespace {

void RegisterModuleForms() {}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
