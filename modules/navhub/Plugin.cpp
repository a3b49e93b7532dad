// The navigator's plug-in: bin/Lib/navhub.so, the module forms it offers
// by class name (the module table's SFMF row names TMainForm).

#include "framework/QXDllExport.h"
#include "modules/navhub/MainForm.h"

namespace {

void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TMainForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterForms)
