// TFinVoucherMForm: the check before saving, saving, approval and the
// shell actions.

#include "modules/voucherdesk/FinVoucherM_Frm.h"

#include "modules/voucherdesk/FinVoucherDM.h"

bool TFinVoucherMForm::ValidateInput()
{
    return true;
}

void TFinVoucherMForm::Save()
{
    TBillEntryForm::Save();
}

void TFinVoucherMForm::AuditBill()
{
    TBillEntryForm::AuditBill();
}

void TFinVoucherMForm::UpdateShellActions()
{
    TBillEntryForm::UpdateShellActions();
}
