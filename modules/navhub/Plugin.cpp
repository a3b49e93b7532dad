// The navigator's plug-in: bin/Lib/navhub.so, the module forms it offers
// by class name (the module table's SFMF row names TMainForm; the
// control-centre pages are opened by the module rows that name them).

#include "framework/QXDllExport.h"
#include "modules/navhub/ControlCentreForm.h"
#include "modules/navhub/MainForm.h"

namespace {

void RegisterForms()
{
    // The control-centre pages first, then the console.
    QXDllExport::PluginObject->RegisterFormClass<TNormalForm>();
    QXDllExport::PluginObject->RegisterFormClass<TNormalNWDForm>();
    QXDllExport::PluginObject->RegisterFormClass<TProfessionalForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSpreadForm>();
    QXDllExport::PluginObject->RegisterFormClass<TMainForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterForms)
