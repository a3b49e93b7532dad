// The sales master plug-in: bin/Lib/salesmasters.so (module table DllFile
// "salesmasters.dll"). Its registration routine hands the plug-in object
// the customer list TCustomerListForm (1810, SDCU); the sales office,
// salesperson and sales organisation lists follow it, in that order, as
// they are built.

#include "framework/QXDllExport.h"
#include "modules/salesmasters/CustomerListForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TCustomerListForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
