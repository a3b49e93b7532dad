/*
 * Connects the shell's commands to the document data module: most operations check that a module
 * or an open header exists, then call the module. Printing and closing first post what is being
 * typed, ask about unsaved changes and go on only if the answer allows it. Blank padding rows are
 * trimmed for the hand-over to printing and padded again afterwards. Where controls are switched
 * off, the former state is remembered and put back, also after a failure. The line view's Tag
 * holds the display mode, so it has to be set before a layout is applied.
 */
#include "documents/entry/DocEntryForm.h"

#include "client/IQXActions.h"
#include "documents/entry/EntryData.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>

using EntryData::HasRow;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

// ------------------------------------------------------------------ life

TDocEntryForm::TDocEntryForm(QWidget* parent) : TModuleEntryForm(parent)
{
    // Remembered for FocusFirstInput, which falls back on it when the form has no first control.
    m_createdFocus = QApplication::focusWidget();
}

TDocEntryForm::~TDocEntryForm()
{
    // The grid is let go while the module and its datasets still exist; the module is deleted
    // after it.
    ReleaseLineGrid();
    DeleteDataModule();
}

bool TDocEntryForm::ModuleLoading() const
{
    return m_dataModule && m_dataModule->Loading();
}

bool TDocEntryForm::HeaderOpen() const
{
    return m_dataModule && m_dataModule->cdsEntry.Active();
}

// ------------------------------------------------------------------ framework operations

void TDocEntryForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    TEntryFormBase::SetModuleParams(kind, name, value);
    if (!m_dataModule)
        return;
    if (kind == QLatin1String("C")) {
        // DiscardChanges uses the module's datasets without a check of its own, so it runs only
        // with an open header.
        if (HeaderOpen())
            DiscardChanges();
        m_dataModule->NewDocument();
    } else if (kind == QLatin1String("E")) {
        m_dataModule->FindDocument();
    } else if (kind == QLatin1String("O")) {
        // An empty value is passed on as -1, while a value of 1234 opens document 1234.
        m_dataModule->OpenDocument(value.IsEmpty() ? -1 : value.ToInt());
    }
}

void TDocEntryForm::PrepareModule(bool& canShow)
{
    TEntryFormBase::PrepareModule(canShow);
    if (!GetMainDataSet() && m_dataModule)
        SetMainDataSet(&m_dataModule->cdsItem);
    InstallCellPainter(true);
}

void TDocEntryForm::Audit()
{
    if (!HeaderOpen())
        return;
    const QXDllExport::WaitScope wait;
    m_dataModule->AuditDocument();
}

void TDocEntryForm::Save()
{
    if (!m_dataModule || !HasRow(m_dataModule->cdsEntry))
        return;
    const QXDllExport::WaitScope wait;
    if (m_dataModule->CheckEditAllowed())
        m_dataModule->SaveDocument();
}

void TDocEntryForm::Print()
{
    if (!m_dataModule)
        return;
    TDocEntryDM& dm = *m_dataModule;
    if (HasRow(dm.cdsEntry)) {
        // A value still being typed is posted first, otherwise the test for changes below could
        // miss it.
        dm.PostPendingEdits();
        if (dm.IsModified(true)) {
            // What is printed must be what is stored.
            const SaveAnswer answer = AskSave([&dm] {
                // The wait state begins inside the callback, so it covers the saving and not the
                // question put to the user.
                const QXDllExport::WaitScope wait;
                return dm.CheckEditAllowed() && dm.SaveDocument();
            });
            if (answer != SaveAnswer::Saved)
                return;
        }
    }
    const QXDllExport::WaitScope wait;
    HandPacketsToPrinting();
}

void TDocEntryForm::HandPacketsToPrinting()
{
    TDocEntryDM& dm = *m_dataModule;
    // The packets hold the real lines only.
    dm.TrimItemRows();
    // The destructor pads the rows on every way out, also when the hand-over throws.
    struct Repad {
        TDocEntryDM& dm;
        ~Repad()
        {
            // An exception leaving a destructor while another one is under way would end the
            // program, so it stops here.
            try {
                dm.PadItemRows();
            } catch (const std::exception&) {
                // The hand-over's own failure is the one to report.
            }
        }
    } repad{dm};
    // Stays null when no registered dataset has this name; the Expns packet is then handed over
    // with a null dataset.
    const ClientDataSet* expenses = nullptr;
    for (const ClientDataSet* ds : dm.RegisteredDataSets()) {
        if (ds->Name() == QLatin1String("cdsExpns"))
            expenses = ds;
    }
    HandToPrinting({{QStringLiteral("Entry"), &dm.cdsEntry},
                    {QStringLiteral("Item"), &dm.cdsItem},
                    {QStringLiteral("Expns"), expenses},
                    {QStringLiteral("Sum"), &dm.cdsSum}});
}

// Needs a module; callers test HeaderOpen first. The controls return to the state found on entry,
// so a caller that had them off keeps them off.
void TDocEntryForm::DiscardChanges()
{
    TDocEntryDM& dm = *m_dataModule;
    const bool frozen = dm.ControlsDisabled();
    dm.SetControlsDisabled(true);
    struct Thaw {
        TDocEntryDM& dm;
        bool frozen;
        ~Thaw()
        {
            try {
                dm.SetControlsDisabled(frozen);
            } catch (const std::exception&) {
                // The failure that left the discard is the one to report.
            }
        }
    } thaw{dm, frozen};
    DropPendingChanges(dm.RegisteredDataSets());
}

void TDocEntryForm::Cancel()
{
    if (!HeaderOpen())
        return;
    TDocEntryDM& dm = *m_dataModule;
    const QXDllExport::WaitScope wait;
    DiscardChanges();
    // The document as stored: its lines counted and padded again, its
    // state and actions from what the server holds.
    if (dm.CurrentEntry() > 0 && HasRow(dm.cdsEntry)) {
        dm.OpenDocument(dm.CurrentEntry());
    } else {
        // This branch calls LoadDocument directly, so padding the rows and refreshing the shell
        // actions are done here as separate steps.
        dm.LoadDocument(-1);
        dm.PadItemRows();
        UpdateShellActions();
    }
}

void TDocEntryForm::UpdateShellActions()
{
    TEntryFormBase::UpdateShellActions();
    if (m_dataModule)
        UpdateModuleActions(m_dataModule->DocState());
}

void TDocEntryForm::ShowVoucher()
{
    if (HeaderOpen())
        OpenHeaderVoucher(m_dataModule->cdsEntry);
}

int TDocEntryForm::ShowDocumentAccessories()
{
    return HeaderOpen() ? ShowHeaderAttachments(m_dataModule->cdsEntry) : 0;
}

bool TDocEntryForm::IsDocumentModified() const
{
    return m_dataModule && m_dataModule->Modified();
}

void TDocEntryForm::CloseQuery(bool& canClose)
{
    canClose = true;
    if (!HeaderOpen())
        return;
    TDocEntryDM& dm = *m_dataModule;
    const bool frozen = dm.ControlsDisabled();
    try {
        // Posting is inside the try block: if it throws, the form stays open and the reason is
        // shown.
        dm.PostPendingEdits();
        // Line edits count too: the question comes whenever the module
        // reports unsaved changes.
        dm.SetControlsDisabled(true);
        if (dm.IsModified(true)) {
            const SaveAnswer answer = AskSave([&dm] {
                const QXDllExport::WaitScope wait;
                return dm.CheckEditAllowed() && dm.SaveDocument();
            });
            // Stay is the one answer that blocks closing; Saved and a refusal to save both let the
            // form go.
            canClose = answer != SaveAnswer::Stay;
        }
        dm.SetControlsDisabled(frozen);
    } catch (const std::exception& failure) {
        canClose = false;
        // The wait state is ended before the warning appears, because the user has to answer it.
        QXDllExport::EndWait(true);
        try {
            dm.SetControlsDisabled(frozen);
        } catch (const std::exception&) {
            // The failure of the close is the one to show.
        }
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
}

// ------------------------------------------------------------------ line grid and display modes

void TDocEntryForm::SelectDisplayMode(int mode)
{
    if (!ItemView())
        return;
    // The tag goes first, since the layout file is chosen by the current mode.
    QXFrame::SetTag(ItemView(), mode);
    BuildItemColumns();
}

int TDocEntryForm::DisplayMode() const
{
    return ItemView() ? QXFrame::Tag(ItemView()) : 0;
}

void TDocEntryForm::SetLineGridReadOnly(bool readOnly)
{
    if (readOnly)
        SetGridReadOnly();
    else
        SetGridEditable();
}

// Sets two things: the keyboard focus on a header control, and the focused column of the line grid
// for when the user gets there.
void TDocEntryForm::FocusFirstInput()
{
    if (FirstControl())
        FocusFirstControl();
    else if (m_createdFocus && m_createdFocus->isEnabled() && isAncestorOf(m_createdFocus))
        m_createdFocus->setFocus();
    platform::ui::GridView* view = ItemView();
    if (!view)
        return;
    platform::ui::GridColumn* first = nullptr;
    for (int i = 0; i < view->ColumnCount(); ++i) {
        platform::ui::GridColumn* c = view->Columns(i);
        // Index decides, not the order in the collection: with a hidden column at 0 and visible
        // ones at 3 and 1, the column at 1 is taken.
        if (c->Visible() && (!first || c->Index() < first->Index()))
            first = c;
    }
    if (first)
        view->SetFocusedColumn(first);
}

void TDocEntryForm::DetachLineGrid(bool detach)
{
    platform::ui::GridView* view = ItemView();
    if (!view)
        return;
    if (detach) {
        // A second detach finds no dataset on the view and leaves the remembered one alone, so one
        // attach is enough to restore it.
        if (view->DataSet()) {
            m_detachedLines = view->DataSet();
            view->SetDataSet(nullptr);
        }
    } else if (m_detachedLines) {
        view->SetDataSet(m_detachedLines);
        m_detachedLines = nullptr;
    }
}
