// TFinVTempletMForm: the check before saving, the save (and the
// re-approval of a changed template) and the shell actions.

#include "modules/voucherdesk/FinVTempletM_Frm.h"

#include "client/IQXShell.h"
#include "documents/DocumentCore.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/FinVTemplet_DM.h"

void TFinVTempletMForm::Save()
{
    TBillEntryForm::Save();
}

bool TFinVTempletMForm::ValidateInput()
{
    return true;
}

void TFinVTempletMForm::UpdateShellActions()
{
    TBillEntryForm::UpdateShellActions();
}
