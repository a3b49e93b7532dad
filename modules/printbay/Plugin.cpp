// The print library: bin/Lib/printbay.so (module table DllFile
// "printbay.dll", module codes "PRTB" and "PRTD"). Its registration
// routine runs once, when the plug-in framework creates the library's
// plug-in object: the report engine's texts and the Qt dialogs it opens
// (print, page set-up, file dialogs) are put into Chinese through Qt's
// translations, then the module forms register — TPrtBrowseChildForm, then
// TPrtDocChildForm, the list and document print forms.

#include "framework/QXDllExport.h"
#include "modules/printbay/PrintTranslations.h"
#include "modules/printbay/PrtBrowseChildForm.h"
#include "modules/printbay/PrtDocChildForm.h"

namespace {

void RegisterPrintForms()
{
    printbay::InstallTranslations();
    QXDllExport::PluginObject->RegisterFormClass<TPrtBrowseChildForm>();
    QXDllExport::PluginObject->RegisterFormClass<TPrtDocChildForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterPrintForms)
