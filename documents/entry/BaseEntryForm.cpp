/*
 * Guards the operations of a one-table entry form and passes them to the data module it holds in
 * m_dataModule. An operation without a module does nothing of its own, and most also need cdsEntry
 * to be open. Control comes in through the child-form overrides; the header row's state, the
 * access level and the document state then decide what is allowed. The module's Loading flag is
 * shared state: ModuleLoading reports it, and both Cancel and the destructor raise it while they
 * disturb the data.
 */
#include "documents/entry/BaseEntryForm.h"

#include "client/IQXActions.h"
#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;

namespace {

void SetAction(const char* name, bool enabled)
{
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->SetActionState(QLatin1String(name), enabled, true);
}

bool FieldAbove0(const ClientDataSet& header, const char* name)
{
    // A closed dataset, a missing field, no row, or a value of 0 or less gives false, so a
    // document type without the field just has the action disabled.
    const Field* f = header.Active() ? header.FindField(QLatin1String(name)) : nullptr;
    return f && HasRow(header) && f->AsInteger() > 0;
}

} // namespace

TBaseEntryForm::TBaseEntryForm(QWidget* parent) : TModuleEntryForm(parent)
{
    SetFormKind(1);
}

TBaseEntryForm::~TBaseEntryForm()
{
    // Loading goes up before the module is deleted, so ModuleLoading answers true during the
    // teardown. A module the form does not own keeps its flag.
    if (OwnsDataModule() && m_dataModule)
        m_dataModule->Loading = true;
    DeleteDataModule();
}

bool TBaseEntryForm::QueryFormInterface(const QUuid& iid, void** object)
{
    // Row actions bypass TEntryFormBase and get the child form's own answer.
    if (iid == QUuid(IID_IQXRowActions))
        return TQXCustomChildForm::QueryFormInterface(iid, object);
    return TEntryFormBase::QueryFormInterface(iid, object);
}

void TBaseEntryForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    TQXCustomChildForm::SetModuleParams(kind, name, value);
    if (!m_dataModule)
        return;
    TBaseEntryDM& dm = *m_dataModule;
    RunModuleParams(kind, value,
                    {[&dm] { dm.NewDocument(); }, [&dm] { dm.Find(); }, [&dm](int docEntry) { dm.OpenDocument(docEntry); }});
}

void TBaseEntryForm::Audit()
{
    if (m_dataModule && m_dataModule->cdsEntry.Active())
        m_dataModule->Approve();
}

void TBaseEntryForm::Save()
{
    if (!m_dataModule || !m_dataModule->cdsEntry.Active())
        return;
    TBaseEntryDM& dm = *m_dataModule;
    const ClientDataSet& e = dm.cdsEntry;
    // A new document is exempt from the maker check. Both tests are needed: dsInsert covers a row
    // still being typed, usInserted one that is posted locally but not yet stored.
    if (HasRow(e) && e.GetUpdateStatus() != platform::usInserted && e.State() != platform::dsInsert &&
        EntryModule::OtherMaker(e)) {
        QXUtils::ShowWarningInfo(QStringLiteral("系统禁止修改/删除他人填制凭证。"));
        return;
    }
    dm.Save();
}

void TBaseEntryForm::Print()
{
    if (!m_dataModule)
        return;
    const QXDllExport::WaitScope wait;
    HandToPrinting({{QStringLiteral("Entry"), &m_dataModule->cdsEntry}});
}

void TBaseEntryForm::Cancel()
{
    if (!m_dataModule || !m_dataModule->cdsEntry.Active())
        return;
    TBaseEntryDM& dm = *m_dataModule;
    const bool loading = dm.Loading;
    dm.Loading = true;
    // The destructor puts back the earlier value, not plain false, even if dropping the changes
    // throws; a Cancel during a load leaves Loading true.
    struct Restore {
        TBaseEntryDM& dm;
        bool loading;
        ~Restore() { dm.Loading = loading; }
    } restore{dm, loading};
    DropPendingChanges(dm.RegisteredDataSets());
}

void TBaseEntryForm::UpdateShellActions()
{
    TQXCustomChildForm::UpdateShellActions();
    if (!m_dataModule)
        return;
    const TBaseEntryDM& dm = *m_dataModule;
    const int level = dm.AccessLevel();
    const int state = dm.State();
    // Level 2 in state 2, for example, enables save and cancel but not enter, delete or close.
    // Level 3 fails this test yet still reaches the attachments below.
    const bool entry = level == 1 || level == 2;
    const ClientDataSet& e = dm.cdsEntry;
    SetAction("sbEnter", level == 1 && (state == 1 || state == 2));
    SetAction("sbSave", entry && state >= 1 && state <= 3);
    SetAction("DataDelete", entry && state == 1);
    SetAction("DataCancel", entry && (state == 2 || state == 3));
    SetAction("DataClose", entry && state == 3);
    SetAction("sbTarget", FieldAbove0(e, "TargetEntry"));
    SetAction("sbBase", FieldAbove0(e, "BaseEntry"));
    SetAction("sbAppend", entry);
    const bool fresh = e.Active() && (e.State() == platform::dsInsert || (HasRow(e) && e.GetUpdateStatus() == platform::usInserted));
    SetAction("sbAccessories", level >= 1 && level <= 3 && e.Active() && !fresh);
    // These three are only ever switched off here; with a PartID field their state is left alone.
    if (!e.Active() || !e.FindField(QStringLiteral("PartID"))) {
        SetAction("sbDemandList", false);
        SetAction("sbPartQuery", false);
        SetAction("sbLastPrice", false);
    }
}

void TBaseEntryForm::ShowVoucher()
{
    if (m_dataModule)
        m_dataModule->ShowJournalVoucher();
}

void TBaseEntryForm::Accessories()
{
    if (m_dataModule)
        ShowHeaderAttachments(m_dataModule->cdsEntry);
}

void TBaseEntryForm::CloseQuery(bool& canClose)
{
    canClose = true;
    if (!m_dataModule || EditMode() <= 1 || !m_dataModule->cdsEntry.Active())
        return;
    TBaseEntryDM& dm = *m_dataModule;
    try {
        // Posting comes first so that IsModified also sees an edit still in progress. It can
        // throw, hence its place inside the try.
        dm.PostPendingEdits();
        if (!dm.IsModified())
            return;
        const SaveAnswer answer = AskSave([&dm] { return dm.Save(); });
        if (answer == SaveAnswer::No) {
            // Closing the datasets discards the refused changes before the form goes.
            for (ClientDataSet* ds : dm.RegisteredDataSets())
                ds->Close();
        }
        canClose = answer != SaveAnswer::Stay;
    } catch (const std::exception& failure) {
        // A failed post or save keeps the form open, with the edits still in it, and the message
        // is shown here instead of passing to the caller.
        canClose = false;
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
}
