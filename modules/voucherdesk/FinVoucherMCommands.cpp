// TFinVoucherMForm: the toolbar, header and auxiliary-panel commands, the
// module parameters and printing.

#include "modules/voucherdesk/FinVoucherM_Frm.h"

#include "modules/voucherdesk/FinVoucherDM.h"

void TFinVoucherMForm::SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value)
{
    // The kind is stored before the base class handles the call, so code reached from there
    // already sees the new mode. Each call overwrites the field, so the last kind set is the one
    // that counts.
    ModuleMode = kind;
    TBillEntryForm::SetModuleParams(kind, name, value);
}

void TFinVoucherMForm::PrintBill()
{
    // The class name in front calls the base version directly. A plain PrintBill() here would call
    // this override again without end; the same holds for SetModuleParams above.
    TBillEntryForm::PrintBill();
}

void TFinVoucherMForm::ListForPeriod() {}
void TFinVoucherMForm::ListUnapproved() {}
void TFinVoucherMForm::ListUnposted() {}
void TFinVoucherMForm::ImportTemplet() {}
void TFinVoucherMForm::TempletNumEntered(platform::Variant&, QString&, bool&) {}
void TFinVoucherMForm::OpenTemplet() {}
void TFinVoucherMForm::ClearPercentLink() {}
void TFinVoucherMForm::ReverseVoucherClicked() {}
void TFinVoucherMForm::CopyVoucherClicked() {}
void TFinVoucherMForm::ReverseChecked() {}
void TFinVoucherMForm::EditCashFlow() {}
void TFinVoucherMForm::SelectAccount() {}
void TFinVoucherMForm::AccountNameButtonClicked() {}
void TFinVoucherMForm::OpenAccountDetailBook() {}
void TFinVoucherMForm::NewAccount() {}
void TFinVoucherMForm::ShowRefEntry() {}
void TFinVoucherMForm::HandWrittenClicked() {}
void TFinVoucherMForm::NumCaChanged() {}
void TFinVoucherMForm::DocDateChanged() {}
void TFinVoucherMForm::ExplanationButtonClicked() {}
void TFinVoucherMForm::ProjectChanged() {}
void TFinVoucherMForm::DefineProject() {}
void TFinVoucherMForm::AddPayMethod() {}
void TFinVoucherMForm::ShowPayInfo() {}
void TFinVoucherMForm::EditSlotCheckItems(int) {}
