// The ledger books plug-in: bin/Lib/ledgerbooks.so (module table DllFile
// "ledgerbooks.dll"). Its book forms register here in this order, by which
// the shell opens each by its module code: TFinGLBForm (2061, F061,
// "总分类账"), TFinGLDetailedBForm (2062, F062, "明细分类账"),
// TFinGLItemBForm (2066, F066, "辅助核算项目总账") with its linked twin
// TFinGLItemSBForm (F066S), TFinGLItemDetailedBForm (2067, F067,
// "辅助核算项目明细账") with its linked twin TFinGLItemSDetailedBForm
// (F067S), TFinGLCoteDetailedBForm (2063, F063, "多栏式明细账"); the later
// books join in the same order after them.

#include "framework/QXDllExport.h"
#include "modules/glqueryframes/FinGLCoteDetailedIfDBFrame.h"
#include "modules/ledgerbooks/FinDefGLCoteDetailedForm.h"
#include "modules/ledgerbooks/FinGLBForm.h"
#include "modules/ledgerbooks/FinGLCoteDetailedBForm.h"
#include "modules/ledgerbooks/FinGLDetailedBForm.h"
#include "modules/ledgerbooks/FinGLItemBForm.h"
#include "modules/ledgerbooks/FinGLItemDetailedBForm.h"

namespace {

void RegisterLedgerBookForms()
{
    TFinGLCoteDetailedIfDBFrame::SetDesignDialogFactory([](QWidget* owner) -> QDialog* { return new TFinDefGLCoteDetailedForm(owner); });
    QXDllExport::PluginObject->RegisterFormClass<TFinGLBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLDetailedBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLItemBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLItemSBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLItemDetailedBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLItemSDetailedBForm>();
    QXDllExport::PluginObject->RegisterFormClass<TFinGLCoteDetailedBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterLedgerBookForms)
