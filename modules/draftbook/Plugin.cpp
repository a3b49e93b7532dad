// The cheque plug-in: bin/Lib/draftbook.so (module table DllFile
// "draftbook.dll", module FBCQ). Its registration routine hands the
// plug-in object its one module form class, the cheque list
// TDraftBookBForm; the other forms of the library are dialogs it opens.

#include "framework/QXDllExport.h"
#include "modules/draftbook/DraftBookBForm.h"

namespace {

void RegisterDraftBookForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TDraftBookBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterDraftBookForms)
