// TFinVoucherMForm: the check before saving, saving (option 23: a new
// voucher follows), approval, review and signing (option 28: the next
// waiting voucher follows) and the shell actions.
//
// The check's steps are FinVoucherMRules::RunSaveCheck (FinVoucherMRules.h);
// the form reads its editors for it and puts the focus where the check
// says. A header failure is shown here; a line failure is left in the
// module's CheckErrorText for CanSave to show.

#include "modules/voucherdesk/entry/FinVoucherMForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/entry/FinVoucherMRules.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QLabel>

using platform::ClientDataSet;
using platform::Field;

namespace {

using EntryData::HasRow;

bool RatifierLimitOn()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* limit = init && init->Active() && !init->IsEmpty() ? init->FindField(QStringLiteral("RatifierLimit")) : nullptr;
    return limit && limit->AsBoolean();
}

} // namespace

bool TFinVoucherMForm::ValidateInput()
{
    if (!HasModule())
        return true;
    TFinVoucherDM& dm = VoucherDM();
    FinVoucherMRules::SaveCheckInput in;
    in.docNumText = edDocNum->EditText();
    in.docDateText = edDocDate->EditText();
    in.projectReadOnly = edProject->EffectiveReadOnly();
    in.cashFlowRequired = CashFlowRequired;
    in.settlementRequired = SettlementRequired;
    in.dropCarriedLine = QXFrame::CAcctEnterOption.startsWith(u'1');
    in.itemCaption = QXFrame::PartNameCaption;
    in.slotLabel = [this](int slot) {
        const QLabel* label = slot >= 1 && slot <= 8 ? lbDefRefCode[slot - 1] : nullptr;
        return label ? label->text() : QString();
    };
    const FinVoucherMRules::SaveCheckOutcome out = FinVoucherMRules::RunSaveCheck(dm, *cdsPublic, in);
    if (out.ok)
        return true;
    if (out.focus.kind == FinVoucherMRules::CheckFocus::Editor || out.focus.kind == FinVoucherMRules::CheckFocus::Column)
        ArrangeAuxPanel();
    TakeCheckFocus(out.focus.kind, out.focus.name);
    if (!out.warning.isEmpty()) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(out.warning);
    }
    return false;
}

void TFinVoucherMForm::TakeCheckFocus(int kind, const QString& name)
{
    switch (kind) {
    case FinVoucherMRules::CheckFocus::Editor:
        if (QWidget* editor = findChild<QWidget*>(name)) {
            if (editor->isVisible())
                editor->setFocus();
        }
        break;
    case FinVoucherMRules::CheckFocus::Column:
        FocusField(name.toLatin1().constData());
        [[fallthrough]];
    case FinVoucherMRules::CheckFocus::Grid:
        if (grdItem && grdItem->isVisible())
            grdItem->setFocus();
        break;
    default:
        break;
    }
}

void TFinVoucherMForm::Save()
{
    if (!HasModule() || !HasRow(VoucherDM().cdsEntry))
        return;
    TFinVoucherDM& dm = VoucherDM();
    if (!dm.EnterOption(23)) {
        TVoucherEntryFrame::Save();
        return;
    }
    dm.ClearMessageText();
    QXDllExport::BeginWait();
    // The saved voucher is named in the status bar once the next one is open.
    QString saved;
    dm.RunOperation(
        [&dm, &saved] {
            if (dm.CanSave())
                dm.SaveThenNewBill([&dm, &saved] { saved = dm.VoucherStatusText(QStringLiteral("成功保存")); });
        },
        true);
    if (!saved.isEmpty())
        QXDllExport::ShellMessage(saved, QStringLiteral("O"));
    if (!dm.MessageText().isEmpty())
        QXUtils::ShowWarningInfo(dm.MessageText());
}

void TFinVoucherMForm::AuditBill()
{
    if (!HasModule() || !HasRow(VoucherDM().cdsEntry))
        return;
    TFinVoucherDM& dm = VoucherDM();
    ClientDataSet& e = dm.cdsEntry;
    const bool entryMode = dm.VoucherMode == QLatin1String("E");
    // The entry mode approves only a stored, unchanged voucher: the reason
    // comes before the save check.
    if (entryMode) {
        if (const QString refusal = dm.EntryApprovalRefusal(); !refusal.isEmpty()) {
            QXUtils::ShowInformation(refusal);
            return;
        }
    }
    if (RatifierLimitOn() && (entryMode || ModuleMode == QLatin1String("Approve")) &&
        e.FieldByName(QStringLiteral("MakerID")).AsString() == QXDllExport::GetUserID()) {
        QXUtils::ShowWarningInfo(QStringLiteral("审核人与制单人不能为同一人。"));
        return;
    }
    if (NoCashierSignAfterApproval && ModuleMode == QLatin1String("Cashier") &&
        e.FieldByName(QStringLiteral("ApproveTag")).AsBoolean()) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统参数控制凭证审核后不允许出纳签字。"));
        return;
    }
    if (!dm.EnterOption(28)) {
        TVoucherEntryFrame::AuditBill();
        return;
    }
    dm.ClearMessageText();
    // The module shows the messages of its approval itself; the form shows
    // only those of the save check before it.
    bool approving = false;
    QXDllExport::BeginWait();
    dm.RunOperation(
        [&] {
            if (!dm.CanSave())
                return;
            const int handled = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
            approving = true;
            dm.Approve();
            if (!entryMode && dm.MessageText().isEmpty())
                MoveToNextWaiting(handled);
        },
        true);
    if (!approving && !dm.MessageText().isEmpty())
        QXUtils::ShowWarningInfo(dm.MessageText());
}

void TFinVoucherMForm::MoveToNextWaiting(int handled)
{
    TFinVoucherDM& dm = VoucherDM();
    ClientDataSet& nav = dm.cdsNavigation;
    if (nav.ProviderName().isEmpty())
        return;
    bool reopened = false;
    if (!nav.Active()) {
        dm.NavigationWhere = FinVoucherMRules::SignOffNavigationWhere(ModuleMode);
        dm.ReopenNavigation();
        reopened = true;
    }
    if (!nav.Active())
        return;
    // A list read after the step no longer holds the voucher just handled:
    // its first row is the next one.
    if (!nav.IsEmpty() && (!reopened || nav.Locate(QStringLiteral("DocEntry"), platform::Variant(handled))))
        nav.Next();
    const int next = nav.IsEmpty() ? handled : nav.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    if (next != handled || (!nav.IsEmpty() && nav.RecNo() < nav.RecordCount()))
        dm.OpenBill(next);
    else
        SetShellStatus(QStringLiteral("已经是筛选凭证中的最后一张凭证。"));
}

void TFinVoucherMForm::UpdateShellActions()
{
    if (!HasModule() || VoucherDM().PickingAccounts)
        return;
    DebitTyped = false;
    CreditTyped = false;
    TVoucherEntryFrame::UpdateShellActions();
    VoucherDM().ApplyModeToActions();
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        shell->SetActionState(QStringLiteral("BillSetup"), EntryData::SessionFlag(QStringLiteral("DesignModule")), true);
        for (const char* name : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbKJDoc"})
            shell->SetActionState(QLatin1String(name), false, true);
    }
}
