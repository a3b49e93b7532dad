// The GL journal's commands on the focused voucher and on the selection:
// the voucher through its module (show, edit, approve, check, cashier,
// new, copy, reverse), the source document, the deletion of the selected
// drafts, printing the listed vouchers and the attachments; the journal's
// extra toolbar buttons and the connections of its command entries.
//
// The voucher module decides the direction of approve and check; the
// journal only stops what it can tell from the row (the approver rule,
// option 11, a hand-made draft to reverse). Every opened module marks the
// list for a reload at the next show, except copy and the source document
// (which also skips that reload).
//
// Deletion: the qualifying selected vouchers (drafts neither approved,
// checked nor posted; with ModifyLimit only the user's own), each once,
// are read again inside one server transaction and deleted through their
// providers (the server's bill rules check each deletion again), then the
// clean-up batch runs for them (VoucherDeleteSql: the voucher lock, the
// write-off records, the journals' references, one new posting run of the
// released queue rows and P0105922, which resets their source documents).
// Any failure rolls all of it back.

#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "modules/voucherdesk/journal/FinReVoucherNumForm.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"
#include "ledger/GLBatchText.h"
#include "ledger/VoucherDelete.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/DefAccessoriesForm.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>

#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

const QString kVoucherModule = QStringLiteral("FAVC");

int IntAt(const ClientDataSet& ds, const char* name)
{
    return FinVoucherFlowRows::Integer(ds, name);
}

bool FlagAt(const ClientDataSet& ds, const char* name)
{
    return FinVoucherFlowRows::Integer(ds, name) != 0;
}

QString TextAt(const ClientDataSet& ds, const char* name)
{
    return FinVoucherFlowRows::Text(ds, name).trimmed();
}

} // namespace

// ---- the voucher module ------------------------------------------------------------

namespace {

// Opens the focused row's voucher in its type's module with the mode.
void OpenFocused(TFinVoucherBForm& form, const QString& mode)
{
    if (!form.HasRows())
        return;
    const int objType = IntAt(*form.cdsData, "ObjType");
    const QString code = QXDllExport::ObjTypeToModuleCode(objType);
    if (code.isEmpty())
        return;
    form.SkipNextShowReload = false;
    QXDllExport::OpenModule(code, form.Handle(), mode, QStringLiteral("DocEntry"),
                            Variant(IntAt(*form.cdsData, "DocEntry")));
}

// Opens "FAVC" with mode "C": a new voucher (no name), a copy or a reversal.
void OpenNew(TFinVoucherBForm& form, const QString& name, const Variant& value, bool reload)
{
    if (reload)
        form.SkipNextShowReload = false;
    QXDllExport::OpenModule(kVoucherModule, form.Handle(), QStringLiteral("C"), name, value);
}

// Runs a menu entry's command only while the entry is enabled.
void WhenEnabled(TFinVoucherBForm& form, QAction* entry, void (TFinVoucherBForm::*command)())
{
    form.pmDataPopup();
    if (entry->isEnabled())
        (form.*command)();
}

} // namespace

void TFinVoucherBForm::btnShowClick()
{
    ShowVoucher();
}

void TFinVoucherBForm::grdDataCellDblClick()
{
    ShowVoucher();
}

void TFinVoucherBForm::btnEditClick()
{
    OpenFocused(*this, QStringLiteral("E"));
}

void TFinVoucherBForm::menModifyDocClick()
{
    WhenEnabled(*this, menModifyDoc, &TFinVoucherBForm::btnEditClick);
}

void TFinVoucherBForm::btnApproveClick()
{
    if (!HasRows())
        return;
    if (RatifierLimit && !FlagAt(*cdsData, "ApproveTag") && TextAt(*cdsData, "MakerID") == QXDllExport::GetUserID()) {
        QXUtils::ShowWarningInfo(QStringLiteral("审核人与制单人不能为同一人。"));
        return;
    }
    OpenFocused(*this, QStringLiteral("Approve"));
}

void TFinVoucherBForm::menApproveClick()
{
    WhenEnabled(*this, menApprove, &TFinVoucherBForm::btnApproveClick);
}

void TFinVoucherBForm::menUnApproveClick()
{
    WhenEnabled(*this, menUnApprove, &TFinVoucherBForm::btnApproveClick);
}

void TFinVoucherBForm::btnCheckClick()
{
    OpenFocused(*this, QStringLiteral("Check"));
}

void TFinVoucherBForm::menFHClick()
{
    WhenEnabled(*this, menFH, &TFinVoucherBForm::btnCheckClick);
}

void TFinVoucherBForm::menHFHClick()
{
    WhenEnabled(*this, menHFH, &TFinVoucherBForm::btnCheckClick);
}

void TFinVoucherBForm::btnCashierClick()
{
    if (!HasRows())
        return;
    if (FinOption(11) && FlagAt(*cdsData, "ApproveTag")) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统参数控制凭证审核后不允许出纳签字。"));
        return;
    }
    OpenFocused(*this, QStringLiteral("Cashier"));
}

void TFinVoucherBForm::menCashierClick()
{
    WhenEnabled(*this, menCashier, &TFinVoucherBForm::btnCashierClick);
}

void TFinVoucherBForm::menNewDocClick()
{
    pmDataPopup();
    if (menNewDoc->isEnabled())
        OpenNew(*this, QString(), Variant(QString()), true);
}

void TFinVoucherBForm::menCopyDocClick()
{
    pmDataPopup();
    if (menCopyDoc->isEnabled() && HasRows())
        OpenNew(*this, QStringLiteral("Copy"), Variant(IntAt(*cdsData, "DocEntry")), false);
}

void TFinVoucherBForm::menRedocClick()
{
    pmDataPopup();
    if (!menRedoc->isEnabled() || !HasRows())
        return;
    if (TextAt(*cdsData, "DocStatus") == QLatin1String("CG") && TextAt(*cdsData, "AutoTag") != QLatin1String("Y")) {
        QXUtils::ShowInformation(QStringLiteral("此凭证未审核，不能冲销。"));
        return;
    }
    OpenNew(*this, QStringLiteral("Redoc"), Variant(IntAt(*cdsData, "DocEntry")), true);
}

void TFinVoucherBForm::btnRefDocClick()
{
    if (!HasRows())
        return;
    const int baseType = IntAt(*cdsData, "BaseType");
    if (baseType == 0)
        return;
    const int level = QXDllExport::CheckRight(baseType);
    if (level < 1 || level > 3)
        throw platform::Error(QStringLiteral("没有访问原始凭证的权限！"));
    if (baseType < 0)
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(baseType);
    if (code.isEmpty())
        return;
    // The list is as it was when the document closes again.
    SkipNextShowReload = true;
    QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                            Variant(IntAt(*cdsData, "BaseEntry")));
}

bool TFinVoucherBForm::InServerTransaction(const std::function<void()>& work, const QString& failurePrefix)
{
    QXDllExport::WaitScope wait;
    try {
        QXDllExport::ServerTransaction transaction;
        // ExecuteBatch raises the session's last error text when one is left.
        work();
        transaction.Commit();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(failurePrefix + e.Message());
        return false;
    }
    return true;
}

// ---- deletion ----------------------------------------------------------------------

namespace {

// The selected vouchers that may be deleted, each once in selection order.
QList<int> DeletableEntries(ClientDataSet& ds, const QList<int>& rows, bool modifyLimit, const QString& userID)
{
    const auto index = [&](const char* name) { return ds.FieldByName(QLatin1String(name)).Index(); };
    const int entry = index("DocEntry"), status = index("DocStatus"), approved = index("ApproveTag"),
              checked = index("CheckTag"), posted = index("DueTag"), maker = index("MakerID");
    QList<int> entries;
    for (int row : rows) {
        const int e = ds.ValueAt(row, entry).ToInt();
        if (entries.contains(e) || ds.ValueAt(row, status).ToString().trimmed() != QLatin1String("CG") ||
            ds.ValueAt(row, approved).ToBool() || ds.ValueAt(row, checked).ToBool() || ds.ValueAt(row, posted).ToBool())
            continue;
        const Variant m = ds.ValueAt(row, maker);
        if (modifyLimit && (m.IsEmpty() ? QString() : m.ToString().trimmed()) != userID)
            continue;
        entries.append(e);
    }
    return entries;
}

// Inside the caller's transaction: the vouchers still drafts are deleted
// with their lines and cash-flow rows, then the clean-up batch runs.
void DeleteVouchers(const QList<int>& entries)
{
    const VoucherDelete::Server server{
        [](const QString& provider, const QString& where) {
            auto ds = std::make_unique<ClientDataSet>();
            ds->SetRemoteServer(QXDllExport::AppServer);
            ds->SetProviderName(provider);
            ds->SetCommandText(QStringLiteral("WHERE ") + where);
            ds->Open();
            return ds;
        },
        [](ClientDataSet& ds) { QXDllExport::ApplyUpdatesChecked(ds); },
        [](const QString& batch) { QXDllExport::ExecuteBatch(batch); }};
    VoucherDelete::DeleteDrafts(server, entries);
}

} // namespace

void TFinVoucherBForm::menDeleteDocClick()
{
    pmDataPopup();
    const QList<int> rows = SelectedDataRows();
    if (!menDeleteDoc->isEnabled() || rows.isEmpty())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选中的凭证？")) != 1)
        return;
    const QList<int> entries = DeletableEntries(*cdsData, rows, EntryData::SessionFlag(QStringLiteral("ModifyLimit")),
                                                QXDllExport::GetUserID());
    if (entries.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("选中凭证中没有可被删除的凭证。"));
        return;
    }
    if (InServerTransaction([&entries] { DeleteVouchers(entries); }, QStringLiteral("删除凭证失败：")))
        ReloadKeepRow();
}

// ---- printing and attachments -------------------------------------------------------

void TFinVoucherBForm::btnDocPrintClick()
{
    if (!cdsData->Active())
        return;
    QXDllExport::WaitScope wait;
    cdsPrintData->Close();
    cdsPrintData->SetCommandText(cdsData->CommandText());
    cdsPrintData->Open();
    const int handle = QXDllExport::OpenModule(QStringLiteral("PRTB"), Handle(), QStringLiteral("O"),
                                               QStringLiteral("会计凭证"), Variant(TFinVoucherDM::ObjectType));
    IQXShell* shell = QXDllExport::ShellIntf;
    if (handle <= 0 || !shell)
        return;
    const QString data = QStringLiteral("D");
    shell->SetFormParams(handle, data, QStringLiteral("WHERE"), TChildBrowseForm::PacketWithoutChangeLog(*cdsWhere));
    shell->SetFormParams(handle, data, QStringLiteral("DATA"), TChildBrowseForm::PacketWithoutChangeLog(*cdsPrintData));
    shell->SetFormParams(handle, QStringLiteral("R"), QString(), Variant(QString()));
}

void TFinVoucherBForm::Accessories()
{
    if (!HasRows())
        return;
    const int entry = IntAt(*cdsData, "DocEntry");
    if (entry < 1)
        return;
    std::unique_ptr<TDefAccessoriesForm> dialog(TQXCustomForm::Create<TDefAccessoriesForm>(this));
    dialog->SetParams(TFinVoucherDM::ObjectType, entry, QString(), 0);
    dialog->SetTitle(QStringLiteral("记帐凭证"));
    if (RunAccessoriesDialog)
        RunAccessoriesDialog(*dialog);
    else
        dialog->exec();
}

// ---- renumbering ------------------------------------------------------------------

QString TFinVoucherBForm::RenumberBatch(bool byNumber, int periodID) const
{
    return GLBatchText::ReplaceParam(byNumber ? cmDocNum : cmDocDate, {{QStringLiteral("@PeriodID"), QString::number(periodID)}});
}

void TFinVoucherBForm::btnRenoClick()
{
    if (VoucherLevel != 1)
        return;
    std::unique_ptr<TFinReVoucherNumForm> dialog(TQXCustomForm::Create<TFinReVoucherNumForm>(this));
    const int answer = RunRenumberDialog ? RunRenumberDialog(*dialog) : dialog->exec();
    if (answer != QDialog::Accepted)
        return;
    const QString batch = RenumberBatch(dialog->ByNumber(), dialog->PeriodID);
    if (!InServerTransaction([&batch] { QXDllExport::ExecuteBatch(batch); }, QStringLiteral("凭证号重排失败：")))
        return;
    {
        QXDllExport::WaitScope wait;
        LoadData(true);
    }
    QXUtils::ShowInformation(QStringLiteral("凭证号重排完成！"));
}

void TFinVoucherBForm::menRenoClick()
{
    WhenEnabled(*this, menArrange, &TFinVoucherBForm::btnRenoClick);
}

// ---- the toolbar buttons and the connections ------------------------------------------

void TFinVoucherBForm::BuildJournalCommands()
{
    cdsPrintData = CreateClientDataSet(QStringLiteral("cdsPrintData"));
    cdsPrintData->SetProviderName(QStringLiteral("QX_FINDocVoucherListCurt"));
    cdsEntry = CreateClientDataSet(QStringLiteral("cdsEntry"));
    cdsEntry->SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    cdsItem = CreateClientDataSet(QStringLiteral("cdsItem"));
    cdsItem->SetProviderName(QStringLiteral("QX_FINDocVoucherIt"));
    cdsFlow = CreateClientDataSet(QStringLiteral("cdsFlow"));
    cdsFlow->SetProviderName(QStringLiteral("QX_FINDocVoucherFlow"));
    cdsFlowItem = CreateClientDataSet(QStringLiteral("cdsFlowItem"));
    cdsFlowItem->SetProviderName(QStringLiteral("QX_FINDocVoucherFlowItem"));
    cdsFlowToAcct = CreateClientDataSet(QStringLiteral("cdsFlowToAcct"));
    TFinVoucherDM::DefineFlowToAcct(*cdsFlowToAcct);
    // The renumbering runs on the server (P0210101: the numbering's own
    // width and counter bucket); the two texts differ in the order only.
    cmDocNum = QStringLiteral("-- rights: 2101\nEXEC P0210101 @PeriodID, 0");
    cmDocDate = QStringLiteral("-- rights: 2101\nEXEC P0210101 @PeriodID, 1");

    // The print and renumbering buttons follow the cashier button.
    auto* row = static_cast<QHBoxLayout*>(pnlTool->layout());
    const int at = row->indexOf(btnCashier) + 1;
    const auto button = [this, row](int position, const char* name, const QString& caption) {
        auto* b = new TQXSpeedButton(pnlTool);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedSize(64, 25);
        row->insertWidget(position, b);
        return b;
    };
    btnDocPrint = button(at, "btnDocPrint", QStringLiteral("批量打印"));
    btnReno = button(at + 1, "btnReno", QStringLiteral("凭证整理"));

    const auto guarded = [this](void (TFinVoucherBForm::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(btnRefDoc, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnRefDocClick));
    connect(btnEdit, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnEditClick));
    for (TQXSpeedButton* b : {btnApprove, btnUnApprove})
        connect(b, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnApproveClick));
    for (TQXSpeedButton* b : {btnCheck, btnUnCheck})
        connect(b, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnCheckClick));
    connect(btnCashier, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnCashierClick));
    connect(btnDocPrint, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnDocPrintClick));
    connect(btnReno, &TQXSpeedButton::OnClick, this, guarded(&TFinVoucherBForm::btnRenoClick));
    const struct {
        QAction* entry;
        void (TFinVoucherBForm::*handler)();
    } entries[] = {
        {menApprove, &TFinVoucherBForm::menApproveClick},   {menUnApprove, &TFinVoucherBForm::menUnApproveClick},
        {menFH, &TFinVoucherBForm::menFHClick},             {menHFH, &TFinVoucherBForm::menHFHClick},
        {menCashier, &TFinVoucherBForm::menCashierClick},   {menModifyDoc, &TFinVoucherBForm::menModifyDocClick},
        {menNewDoc, &TFinVoucherBForm::menNewDocClick},     {menCopyDoc, &TFinVoucherBForm::menCopyDocClick},
        {menRedoc, &TFinVoucherBForm::menRedocClick},       {menDeleteDoc, &TFinVoucherBForm::menDeleteDocClick},
        {menCashFlow, &TFinVoucherBForm::menFloweClick},    {menArrange, &TFinVoucherBForm::menRenoClick},
    };
    for (const auto& e : entries)
        connect(e.entry, &QAction::triggered, this, guarded(e.handler));
    menCashFlow->setShortcut(QKeySequence(Qt::Key_F6));
    menCashFlow->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(menCashFlow);
}

void TFinVoucherBForm::UpdateJournalCommandStates()
{
    if (!btnDocPrint)
        return;
    btnDocPrint->setEnabled(HasRows());
    btnReno->setEnabled(VoucherLevel == 1);
}
