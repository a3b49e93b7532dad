// The GL journal's cash-flow assignment ("指定现金流量(&X)", F6): the
// focused voucher is read with its lines and cash-flow rows, the working
// sets are rebuilt by the voucher module's rules
// (TFinVoucherDM::BuildCashFlowSummary), and one of the voucher module's
// two dialogs opens: the voucher dialog when cash-flow accounts remain,
// else the line dialog. A draft, unposted voucher (as read at the start)
// saves the dialog's rows on OK in one server transaction; the save first
// holds the voucher's header row and reads it again, so a voucher approved
// or posted by another session meanwhile is left as it is, with
// "保存凭证失败，凭证已被其他用户修改。".

#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowMForm.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"
#include "modules/voucherdesk/cashflow/FinVoucherRowFlowMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QAction>
#include <QDialog>

using platform::ClientDataSet;
using platform::Variant;

namespace {

void Reopen(ClientDataSet& ds, const QString& where)
{
    ds.Close();
    ds.SetCommandText(where);
    ds.Open();
}

// In the caller's transaction: the header row held (a no-op update of a
// posting mark, which waits for and then blocks any other session's
// sign-off or posting of it) and read again; false when it is no longer an
// unposted draft.
bool HoldDraft(int docEntry)
{
    const QString key = QString::number(docEntry);
    QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 2101, 2171\n-- writes: T0210100\n"
                                             "UPDATE T0210100 SET DocStatus = DocStatus WHERE DocEntry = ") +
                              key);
    ClientDataSet header;
    header.SetRemoteServer(QXDllExport::AppServer);
    header.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    header.SetCommandText(QStringLiteral("WHERE DocEntry = ") + key);
    header.Open();
    return !header.IsEmpty() && FinVoucherFlowRows::Text(header, "DocStatus").trimmed() == QLatin1String("CG") &&
           FinVoucherFlowRows::Integer(header, "DueTag") == 0;
}

} // namespace

void TFinVoucherBForm::PrepareCashFlow()
{
    const int row = cdsItem->Active() ? cdsItem->RecNo() : 0;
    const Variant docEntry =
        cdsEntry->Active() && !cdsEntry->IsEmpty() ? cdsEntry->FieldByName(QStringLiteral("DocEntry")).Value() : Variant();
    TFinVoucherDM::BuildCashFlowSummary(*cdsItem, *cdsFlow, *cdsFlowItem, *cdsFlowToAcct, docEntry);
    if (cdsItem->IsEmpty())
        return;
    if (row < 1 || row > cdsItem->RecordCount())
        cdsItem->First();
    else
        cdsItem->SetRecNo(row);
}

void TFinVoucherBForm::menFloweClick()
{
    pmDataPopup();
    if (!menCashFlow->isEnabled() || !HasRows())
        return;
    QXDllExport::BeginWait();
    bool waiting = true;
    const auto endWait = [&waiting] {
        if (waiting)
            QXDllExport::EndWait();
        waiting = false;
    };
    int answer = QDialog::Rejected;
    bool readOnly = true;
    int docEntry = 0;
    try {
        docEntry = cdsData->FieldByName(QStringLiteral("DocEntry")).AsInteger();
        const QString key = QString::number(docEntry);
        Reopen(*cdsEntry, QStringLiteral("WHERE DocEntry = ") + key);
        for (ClientDataSet* ds : {cdsItem, cdsFlow, cdsFlowItem})
            Reopen(*ds, QStringLiteral("WHERE DocEntry = ") + key + QStringLiteral(" ORDER BY DocIt"));
        if (cdsEntry->IsEmpty()) {
            endWait();
            QXUtils::ShowInformation(QStringLiteral("凭证权限限制或凭证已被删除。"));
            return;
        }
        PrepareCashFlow();
        if (!cdsFlow->IsEmpty() && cdsFlowToAcct->IsEmpty()) {
            endWait();
            QXUtils::ShowInformation(QStringLiteral("凭证无法指定现金流量项目的对方科目！"));
            return;
        }
        readOnly = FinVoucherFlowRows::Integer(*cdsEntry, "DueTag") != 0 ||
                   FinVoucherFlowRows::Text(*cdsEntry, "DocStatus").trimmed() != QLatin1String("CG");
        if (cdsFlow->IsEmpty()) {
            if (!RowFlowForm) {
                RowFlowForm = TQXCustomForm::Create<TFinVoucherRowFlowMForm>(this);
                RowFlowForm->SetResultDataSet(cdsFlowItem);
            }
            RowFlowForm->ReadOnly = readOnly;
            RowFlowForm->cdsFlowToAcct->SetData(cdsFlowToAcct->Data());
            if (!cdsItem->IsEmpty())
                RowFlowForm->cdsFlowToAcct->Locate(QStringLiteral("DocIt"),
                                                   cdsItem->FieldByName(QStringLiteral("DocIt")).Value());
            RowFlowForm->cdsFlowItem->SetData(cdsFlowItem->Data());
            endWait();
            answer = RunRowFlowDialog ? RunRowFlowDialog(*RowFlowForm) : RowFlowForm->exec();
        } else {
            if (!FlowForm) {
                FlowForm = TQXCustomForm::Create<TFinVoucherFlowMForm>(this);
                FlowForm->SetResultDataSets(cdsFlow, cdsFlowItem);
            }
            FlowForm->ReadOnly = readOnly;
            FlowForm->RequireSchedule = FinOption(14);
            FlowForm->cdsFlowToAcct->SetData(cdsFlowToAcct->Data());
            FlowForm->cdsFlowToValue->SetData(cdsFlowToAcct->Data());
            FlowForm->cdsFlow->SetData(cdsFlow->Data());
            FlowForm->cdsFlowItem->SetData(cdsFlowItem->Data());
            endWait();
            answer = RunFlowDialog ? RunFlowDialog(*FlowForm) : FlowForm->exec();
        }
    } catch (...) {
        endWait();
        throw;
    }
    if (answer != QDialog::Accepted || readOnly)
        return;
    QXDllExport::WaitScope wait;
    try {
        QXDllExport::ServerTransaction transaction;
        if (!HoldDraft(docEntry))
            throw platform::Error(QStringLiteral("凭证已被其他用户修改。"));
        QXDllExport::ApplyUpdatesChecked(*cdsFlow, false);
        QXDllExport::ApplyUpdatesChecked(*cdsFlowItem, false);
        transaction.Commit();
        cdsFlow->MergeChangeLog();
        cdsFlowItem->MergeChangeLog();
    } catch (const platform::Error&) {
        QXUtils::ShowWarningInfo(QStringLiteral("保存凭证失败，凭证已被其他用户修改。"));
    }
}
