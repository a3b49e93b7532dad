#include "documents/entry/BillEntryForm.h"

#include "client/IQXActions.h"
#include "documents/entry/EntryData.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::HasRow;

// The shell's wait level and the module's operation bracket; the end runs
// also when the work fails.
struct OperationScope {
    TBillEntryDM& dm;
    bool open = true;
    explicit OperationScope(TBillEntryDM& module) : dm(module)
    {
        QXDllExport::BeginWait();
        dm.BeginOperation();
    }
    void End()
    {
        if (!open)
            return;
        open = false;
        dm.EndOperation();
        QXDllExport::EndWait(true);
    }
    ~OperationScope()
    {
        try {
            End();
        } catch (const std::exception&) {
            // The failure that left the scope is the one to report.
        }
    }
};

} // namespace

// ------------------------------------------------------------------ life

TBillEntryForm::TBillEntryForm(QWidget* parent) : TModuleEntryForm(parent) {}

TBillEntryForm::~TBillEntryForm()
{
    ReleaseLineGrid();
    if (OwnsDataModule() && m_dataModule) {
        m_dataModule->Loading = true;
        m_dataModule->LineEventGuard = false;
    }
    DeleteDataModule();
}

bool TBillEntryForm::ModuleLoading() const
{
    return m_dataModule && m_dataModule->Loading;
}

// ------------------------------------------------------------------ child-form operations

void TBillEntryForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    TQXCustomChildForm::SetModuleParams(kind, name, value);
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    if (kind == QLatin1String("C")) {
        dm.BeginOperation();
        try {
            dm.NewBill();
        } catch (...) {
            dm.EndOperation();
            throw;
        }
        dm.EndOperation();
    } else if (kind == QLatin1String("E")) {
        dm.FindBill();
    } else if (kind == QLatin1String("O")) {
        dm.BeginOperation();
        try {
            dm.OpenBill(value.IsEmpty() ? -1 : value.ToInt());
        } catch (...) {
            dm.EndOperation();
            throw;
        }
        dm.EndOperation();
    }
}

void TBillEntryForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    if (!GetMainDataSet() && m_dataModule)
        SetMainDataSet(&m_dataModule->cdsItem);
    InstallCellPainter(false);
}

void TBillEntryForm::SaveOrAudit(bool audit)
{
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    if (!HasRow(dm.cdsEntry))
        return;
    {
        OperationScope scope(dm);
        if (dm.CanSave()) {
            if (audit)
                dm.AuditBill();
            else
                dm.SaveBill();
        }
        scope.End();
    }
    if (!dm.MessageText().isEmpty())
        QXUtils::ShowWarningInfo(dm.MessageText());
}

void TBillEntryForm::Save()
{
    SaveOrAudit(false);
}

void TBillEntryForm::AuditBill()
{
    SaveOrAudit(true);
}

TBillEntryForm::BillSave TBillEntryForm::AskToSave()
{
    TBillEntryDM& dm = *m_dataModule;
    if (!dm.IsModified())
        return BillSave::Unchanged;
    // A refused check has shown its warning; nothing more happens.
    const SaveAnswer answer = AskSave([&dm] {
        if (dm.CanSave() && dm.SaveBill())
            return true;
        if (!dm.MessageText().isEmpty()) {
            QXDllExport::EndWait(true);
            QXUtils::ShowWarningInfo(dm.MessageText());
        }
        return false;
    });
    if (answer == SaveAnswer::No)
        return BillSave::No;
    return answer == SaveAnswer::Saved ? BillSave::Saved : BillSave::Stay;
}

void TBillEntryForm::PrintBill()
{
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    if (dm.LineCount() > 0) {
        OperationScope scope(dm);
        const BillSave answer = AskToSave();
        scope.End();
        // No prints nothing: what was printed would not be what is stored.
        if (answer == BillSave::No || answer == BillSave::Stay)
            return;
    }
    const QXDllExport::WaitScope wait;
    if (!dm.SummaryView)
        dm.SummarizeLines();
    HandToPrinting({{QStringLiteral("Entry"), &dm.cdsEntry},
                    {QStringLiteral("Item"), &dm.cdsItem},
                    {QStringLiteral("Sum"), &dm.cdsSum}});
}

void TBillEntryForm::DiscardChanges()
{
    if (!m_dataModule || !m_dataModule->cdsEntry.Active())
        return;
    TBillEntryDM& dm = *m_dataModule;
    const bool loading = dm.Loading;
    const bool guard = dm.LineEventGuard;
    dm.Loading = true;
    dm.LineEventGuard = false;
    dm.BeginEndItemUpdate(true);
    struct Restore {
        TBillEntryDM& dm;
        bool loading, guard;
        ~Restore()
        {
            dm.BeginEndItemUpdate(false);
            dm.Loading = loading;
            dm.LineEventGuard = guard;
        }
    } restore{dm, loading, guard};
    DropPendingChanges(dm.RegisteredDataSets());
    // The stored lines only: the entry rows and added lines went with the
    // changes.
    dm.CountLines();
}

void TBillEntryForm::UpdateShellActions()
{
    TQXCustomChildForm::UpdateShellActions();
    if (m_dataModule)
        UpdateModuleActions(m_dataModule->StateCode(), m_dataModule->GetObjType() >= 3000);
}

void TBillEntryForm::ShowVoucher()
{
    if (m_dataModule)
        OpenHeaderVoucher(m_dataModule->cdsEntry);
}

void TBillEntryForm::ShowAttachments()
{
    if (m_dataModule)
        ShowHeaderAttachments(m_dataModule->cdsEntry);
}

void TBillEntryForm::CanCloseQuery(bool& canClose)
{
    canClose = true;
    if (!m_dataModule || EditMode() <= 1 || m_dataModule->LineCount() == 0)
        return;
    TBillEntryDM& dm = *m_dataModule;
    canClose = false;
    QXDllExport::BeginWait();
    dm.BeginOperation();
    try {
        const BillSave answer = AskToSave();
        canClose = answer != BillSave::Stay;
    } catch (...) {
        dm.EndOperation();
        QXDllExport::EndWait(true);
        throw;
    }
    if (canClose) {
        // Closing: the bracket's marks go without refreshing the view.
        dm.AuditSave = false;
        dm.Loading = false;
        dm.LineEventGuard = false;
        if (ItemView() && ItemView()->IsUpdateLocked())
            ItemView()->EndUpdate();
        dm.BeginEndItemUpdate(false);
    } else {
        dm.EndOperation();
    }
    QXDllExport::EndWait(true);
}

// ------------------------------------------------------------------ line grid

void TBillEntryForm::Notify(const QString& name, const Variant& value)
{
    (void)name;
    (void)value;
}
