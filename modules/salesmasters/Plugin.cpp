// The sales master plug-in: bin/Lib/salesmasters.so (module table DllFile
// "salesmasters.dll"). Its registration routine hands the plug-in object
// the customer list TCustomerListForm (1810, SDCU), then the sales office
// list TDefSOfficeForm (1804, SDSO), the salesperson list TDefSpForm (1820,
// SDSP) and the sales organisation list TDefSOrganizationForm (1801, SDOG).

#include "framework/QXDllExport.h"
#include "modules/salesmasters/CustomerListForm.h"
// sales organisation
#include "modules/salesmasters/DefSOfficeForm.h"
#include "modules/salesmasters/DefSOrganizationForm.h"
#include "modules/salesmasters/DefSpForm.h"

namespace {

void RegisterModuleForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TCustomerListForm>();
    // sales organisation
    QXDllExport::PluginObject->RegisterFormClass<TDefSOfficeForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefSpForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefSOrganizationForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterModuleForms)
