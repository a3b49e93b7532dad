/*
 * Carries the shell's commands for a bill (new, open, save, audit, print, discard, close) to the
 * TBillEntryDM data module and builds the widgets that bill forms share. The module holds the
 * datasets and the state flags; the form adds the questions, warnings and wait level around its
 * calls. Text typed into a line cell or the document date runs through a module or form handler,
 * and a reported error is thrown as platform::Error. Selecting the summary page recomputes the
 * totals, and printing relies on the SummaryView flag set there. The toolbar has to be built
 * before its buttons.
 */
#include "documents/entry/BillEntryForm.h"

#include "controls/forms/QXFrame.h"

#include "client/IQXActions.h"
#include "documents/entry/EntryData.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/BillEntryDM.h"
#include "documents/entry/EntryModule.h"
#include "documents/entry/RuledEdit.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "client/QXListDataDM.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::HasRow;

// The shell's wait level and the module's operation bracket; the end runs
// also when the work fails.
struct OperationScope {
    TBillEntryDM& dm;
    // True until End has run, so an explicit End followed by the destructor closes the bracket
    // once.
    bool open = true;
    explicit OperationScope(TBillEntryDM& module) : dm(module)
    {
        QXDllExport::BeginWait();
        dm.BeginOperation();
    }
    // Call this directly when the work is done: a failure in EndOperation then reaches the caller,
    // while the same failure from the destructor is swallowed.
    void End()
    {
        if (!open)
            return;
        // Cleared before the calls below, so that if EndOperation throws, the destructor does not
        // run it a second time.
        open = false;
        dm.EndOperation();
        QXDllExport::EndWait(true);
    }
    ~OperationScope()
    {
        // A destructor that throws during unwinding would terminate the program, hence the catch.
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
    // The line grid is released first, while the module and its datasets still exist.
    ReleaseLineGrid();
    // The flags are touched only on a module this form owns; a module owned elsewhere keeps its
    // state. Loading is raised before the deletion, so code that tests it sees a module that is
    // not in normal editing.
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
    // The base class handles the parameters first, even when there is no module to pass them on
    // to.
    TQXCustomChildForm::SetModuleParams(kind, name, value);
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    // A new and an opened bill run inside the module's operation bracket.
    const auto bracketed = [&dm](const std::function<void()>& step) {
        // EndOperation runs once on either path: in the catch before the rethrow, or after a step
        // that succeeded.
        dm.BeginOperation();
        try {
            step();
        } catch (...) {
            dm.EndOperation();
            throw;
        }
        dm.EndOperation();
    };
    // Takes three steps: new, find and open by entry number. Finding runs without the bracket. The
    // lambdas refer to locals of this method, so they are valid only while RunModuleParams is
    // running and must not be stored.
    RunModuleParams(kind, value,
                    {[&] { bracketed([&dm] { dm.NewBill(); }); }, [&dm] { dm.FindBill(); },
                     [&](int docEntry) { bracketed([&dm, docEntry] { dm.OpenBill(docEntry); }); }});
}

void TBillEntryForm::PrepareModule(bool& canShow)
{
    PrepareModuleLines(canShow, false);
}

// Shared body of Save and AuditBill. It does nothing without a module or an entry row. When
// CanSave refuses, nothing is written and the text left in MessageText becomes the warning.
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
        // Closes the operation and the wait level before the warning, so the dialog does not open
        // inside them. The message is also shown after a successful save if the module left one.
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

// Settles unsaved changes and tells the caller how it went: Unchanged without asking, No when the
// user declines, Saved after a successful save, Stay for any other answer. It dereferences
// m_dataModule unchecked, so callers test it first.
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
            // Both callers have begun a wait before asking; it is ended here so that the warning
            // does not appear under it. The callers still make their own EndWait call afterwards.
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
    // A bill without lines skips the question and goes straight on to printing.
    if (dm.LineCount() > 0) {
        OperationScope scope(dm);
        const BillSave answer = AskToSave();
        // Ended before the early return below and before the separate wait that covers printing.
        scope.End();
        // No prints nothing: what was printed would not be what is stored.
        if (answer == BillSave::No || answer == BillSave::Stay)
            return;
    }
    const QXDllExport::WaitScope wait;
    // With the summary page in front, cdsSum was already filled when that page was selected;
    // otherwise the totals have to be computed now, before the dataset is handed over.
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
    // Both flags are remembered and put back at the end, since this may be called while they are
    // already set to something else.
    const bool loading = dm.Loading;
    const bool guard = dm.LineEventGuard;
    dm.Loading = true;
    dm.LineEventGuard = false;
    // The update lock is taken before Restore is constructed, so its destructor releases a lock
    // that was really taken.
    dm.BeginEndItemUpdate(true);
    struct Restore {
        TBillEntryDM& dm;
        bool loading, guard;
        ~Restore()
        {
            // Runs on every exit, also when dropping the changes throws. The update lock is
            // released while Loading is still set, and the former flag values return after that.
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
    // The base class updates its actions first; the module's state code and object type then
    // decide the rest.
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

// Decides whether the form may close. Edit mode 1 or lower, or a bill without lines, closes
// without a question. Otherwise No, Saved and Unchanged allow closing, and Stay keeps the form
// open.
void TBillEntryForm::CanCloseQuery(bool& canClose)
{
    canClose = true;
    if (!m_dataModule || EditMode() <= 1 || m_dataModule->LineCount() == 0)
        return;
    TBillEntryDM& dm = *m_dataModule;
    // Refused until an answer is known, so an exception while asking or saving leaves the form
    // open.
    canClose = false;
    QXDllExport::BeginWait();
    // The bracket is opened by hand rather than with OperationScope, because the closing path
    // below must leave out EndOperation, which the scope would call.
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
        // EndUpdate is called only on a view that is locked, which keeps the lock and unlock calls
        // paired.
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

// ------------------------------------------------------------------ shared layout parts

platform::ClientDataSet* TBillEntryForm::ShellList(const QString& name)
{
    // Returns null both when the shell offers no list data and when looking up the name throws a
    // standard exception, so callers must cope with a missing list.
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TBillEntryForm::BindList(platform::ui::LookupComboBox* edit, platform::ClientDataSet* list, const char* key,
                              const char* shown)
{
    edit->SetListDataSet(list);
    edit->SetKeyFieldNames(QLatin1String(key));
    edit->SetListFieldNames(QLatin1String(shown));
    // The same field serves as the displayed text and as the result, while the key field
    // identifies the row.
    edit->SetResultFieldName(QLatin1String(shown));
}

// Turns typed text into a handler call. Empty text becomes Null rather than an empty string. The
// value is a local copy that is dropped afterwards, so a handler has to store its result itself;
// an error flag is thrown as platform::Error with the handler's text.
void TBillEntryForm::RunCellHandler(const CellHandler& handler, const QString& text)
{
    Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
    QString errorText;
    bool error = false;
    handler(value, errorText, error);
    if (error)
        throw platform::Error(errorText);
}

void TBillEntryForm::HookItemLineCells(platform::ClientDataSet& lines,
                                       const std::vector<std::pair<const char*, CellHandler>>& typed)
{
    // Fields the dataset lacks are skipped, so one list can serve line sets with different
    // columns. The handler is copied into the closure, because the caller's list may be gone when
    // a cell is edited.
    for (const auto& [name, handler] : typed) {
        if (platform::Field* f = lines.FindField(QLatin1String(name)))
            f->OnSetText = [handler](platform::Field&, const QString& text) { RunCellHandler(handler, text); };
    }
    // The handler is deliberately empty: text typed into UMName triggers no module call.
    if (platform::Field* f = lines.FindField(QStringLiteral("UMName")))
        f->OnSetText = [](platform::Field&, const QString&) {};
    // The closures below keep this raw pointer, so they must be cleared with ReleaseLineCells
    // before the module is deleted.
    TBillEntryDM* dm = m_dataModule;
    // Covers DefProp0 to DefProp9 and Factor0 to Factor9.
    for (int n = 0; n < 10; ++n) {
        const QString prop = QStringLiteral("DefProp") + QString::number(n);
        if (platform::Field* f = lines.FindField(prop)) {
            f->OnSetText = [dm, prop](platform::Field&, const QString& text) {
                // The lambda adapts the argument order: PropValueEntered takes the error flag
                // before the text, a CellHandler the other way round.
                RunCellHandler([dm, prop](Variant& v, QString& t, bool& e) { dm->PropValueEntered(prop, v, e, t); }, text);
            };
        }
        const QString factor = QStringLiteral("Factor") + QString::number(n);
        if (platform::Field* f = lines.FindField(factor)) {
            f->OnSetText = [dm, factor](platform::Field&, const QString& text) {
                // Factors go straight to the module without an error flag, so a refusal could
                // reach the editor only as an exception.
                dm->ApplyColumnValue(factor, text.isEmpty() ? Variant::Null() : Variant(text));
            };
        }
    }
}

// Counterpart of HookItemLineCells. AfterOpen is cleared even on a closed dataset; the field
// handlers are cleared only while it is active.
void TBillEntryForm::ReleaseLineCells(platform::ClientDataSet& lines)
{
    lines.AfterOpen = nullptr;
    for (int i = 0; lines.Active() && i < lines.FieldCount(); ++i) {
        lines.Fields(i).OnSetText = nullptr;
        lines.Fields(i).OnValidate = nullptr;
        lines.Fields(i).OnGetText = nullptr;
    }
}

void TBillEntryForm::UpdateNumberEditors(QLabel* categoryLabel, platform::ui::LookupComboBox* category,
                                         platform::ui::TextEdit* number)
{
    const platform::ClientDataSet& e = m_dataModule->cdsEntry;
    // The row test comes first, so HandWrtten is not read from an empty dataset; no row counts as
    // not handwritten.
    const bool hand = EntryData::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    categoryLabel->setVisible(!hand);
    category->setVisible(!hand);
    // The number can be typed only for a handwritten bill in insert mode. The same bill in another
    // mode still hides the category, but its number is read-only.
    const bool readOnly = !(hand && EditMode() == emInsert);
    number->SetReadOnly(readOnly);
    number->SetStyleController(readOnly ? GetReadStyle() : GetWriteStyle());
}

void TBillEntryForm::ApplyLineDisplayMode(platform::ui::LookupComboBox* selector, platform::ui::GridView* view, int mode)
{
    // Mode 1 needs the standard layout in cdsItShow, so it is ensured before the columns are
    // built. The selector and the view's tag also carry the new mode by then.
    if (mode == 1)
        EnsureStandardDisplayMode();
    selector->SetEditValue(Variant(mode));
    QXFrame::SetTag(view, mode);
    BuildItemColumns();
}

// Fits whole rows into the grid and gives the leftover pixels to the filler. With grid 400, filler
// 10, header and footer 20 each and a frame of 1, 368 pixels remain; at 22 per row that is 16 rows
// and a filler of 16.
void TBillEntryForm::FitGridRows(platform::ui::Grid* grid, QLabel* filler)
{
    platform::ui::GridView* view = ItemView();
    if (!m_dataModule || !view || !grid || !filler)
        return;
    // Both heights are added, so the result does not depend on how the space is currently split
    // between grid and filler.
    const int space = grid->height() + filler->height();
    const int fixed = (view->ShowHeader() ? view->HeaderHeight() : 0) + (view->ShowFooter() ? view->FooterHeight() : 0) +
                      2 * grid->frameWidth();
    // At least 1, since the height is used as a divisor below.
    const int rowHeight = std::max(1, view->DataRowHeight());
    const int rows = std::max(0, space - fixed) / rowHeight;
    filler->setFixedHeight(std::max(0, space - fixed) % rowHeight);
    // An unchanged row count causes no refresh. While loading, the new count is stored but the
    // view is not refreshed.
    if (rows != m_dataModule->VisibleRowCount()) {
        m_dataModule->SetVisibleRowCount(rows);
        if (!m_dataModule->Loading)
            m_dataModule->RefreshItemView();
    }
}

void TBillEntryForm::MirrorSumColumns()
{
    platform::ui::GridView* sum = SumView();
    platform::ui::GridView* lines = ItemView();
    if (!sum || !lines)
        return;
    for (int i = 0; i < sum->ColumnCount(); ++i) {
        platform::ui::GridColumn* s = sum->Columns(i);
        // Columns are matched by field name, not position, and settings flow from the line grid to
        // the summary. A summary column without a counterpart keeps its own settings.
        if (const platform::ui::GridColumn* l = lines->ColumnByFieldName(s->FieldName())) {
            s->SetVisible(l->Visible());
            s->SetCaption(l->Caption());
            s->SetWidth(l->Width());
        }
    }
}

platform::ui::GridColumn* TBillEntryForm::AddLineColumn(platform::ui::GridView* view, const char* field, const char16_t* caption,
                                                        int width)
{
    const QString name = QLatin1String(field);
    platform::ui::GridColumn* column = view->CreateColumn(name);
    column->setObjectName(view->objectName() + name);
    // A null or empty caption leaves the column with what CreateColumn gave it.
    if (caption && caption[0])
        column->SetCaption(QString::fromUtf16(caption));
    column->SetWidth(width);
    return column;
}

void TBillEntryForm::AddLineButton(platform::ui::GridColumn* column, std::function<void()> onClick)
{
    column->SetEditorKind(platform::ui::EditorKind::Button);
    // The click's integer argument is ignored. Exceptions are reported here because they must not
    // travel through Qt's signal delivery, and the report has to be made inside the catch, where
    // the exception is still current.
    connect(column, &platform::ui::GridColumn::ButtonClick, this, [this, onClick = std::move(onClick)](int) {
        try {
            onClick();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
}

platform::ui::GridView* TBillEntryForm::AddSummaryPage(QTabWidget* pages,
                                                       const std::function<void(platform::ui::GridView*)>& makeColumns)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsSum"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new platform::ui::Grid(page);
    grid->setObjectName(QStringLiteral("grdSum"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvSum"));
    QXFrame::SetTag(view, 10);
    view->SetDataSet(&m_dataModule->cdsSum);
    view->SetEditing(false);
    makeColumns(view);
    layout->addWidget(grid, 1);
    // The handler below compares against this position, so inserting or moving pages ahead of the
    // summary later would make it react to the wrong one.
    const int index = pages->addTab(page, QStringLiteral("汇总"));
    connect(pages, &QTabWidget::currentChanged, this, [this, index](int current) {
        // Updated on each page change, so leaving the summary resets it and PrintBill knows to
        // compute the totals again.
        m_dataModule->SummaryView = current == index;
        if (current != index)
            return;
        MirrorSumColumns();
        m_dataModule->SummarizeLines();
    });
    SetSumView(view);
    return view;
}

void TBillEntryForm::EnsureStandardDisplayMode()
{
    if (m_dataModule)
        EntryModule::EnsureStandardLayout(m_dataModule->cdsItShow);
}

// ------------------------------------------------------------------ the form's frame

QLabel* TBillEntryForm::HeaderLabel(QWidget* panel, const QString& text, const char* name)
{
    auto* l = new QLabel(text, panel);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

platform::ui::LookupComboBox* TBillEntryForm::HeaderLookup(QWidget* panel, const char* name, const char* field)
{
    auto* edit = new platform::ui::LookupComboBox(panel);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(EditorHeight);
    // A null field leaves the lookup unbound, for editors that are not tied to the entry row. With
    // a field, the data module must already exist.
    if (field)
        edit->SetDataBinding(&DataModule()->cdsEntry, QLatin1String(field));
    edit->SetShowListHeader(false);
    return edit;
}

platform::ui::TextEdit* TBillEntryForm::HeaderText(QWidget* panel, const char* name, const char* field)
{
    auto* edit = new platform::ui::TextEdit(panel);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(EditorHeight);
    edit->SetDataBinding(&DataModule()->cdsEntry, QLatin1String(field));
    return edit;
}

platform::ui::DateEdit* TBillEntryForm::HeaderDateEdit(QWidget* panel)
{
    auto* date = new TRuledEdit<platform::ui::DateEdit>(panel);
    date->setObjectName(QStringLiteral("edDocDate"));
    date->setFixedHeight(EditorHeight);
    date->SetDataBinding(&DataModule()->cdsEntry, QStringLiteral("DocDate"));
    // A typed date goes to the module's SetDocDate, which can reject it. It works on a copy
    // because the incoming value is const.
    date->Write = [this](platform::Field&, const platform::Variant& value) {
        platform::Variant typed = value;
        QString errorText;
        bool error = false;
        DataModule()->SetDocDate(typed, errorText, error);
        if (error)
            throw platform::Error(errorText);
    };
    return date;
}

QVBoxLayout* TBillEntryForm::MainLayout()
{
    // Constructing the layout with the form as parent installs it. A Qt widget takes one layout,
    // so this is meant to be called once per form.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    return layout;
}

QHBoxLayout* TBillEntryForm::BuildToolbar(QVBoxLayout* layout)
{
    // Stored in the member because ToolButton uses it as the parent of its buttons.
    plToolbar = new QWidget(this);
    plToolbar->setObjectName(QStringLiteral("plToolbar"));
    auto* row = new QHBoxLayout(plToolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    layout->addWidget(plToolbar);
    return row;
}

TQXSpeedButton* TBillEntryForm::ToolButton(QHBoxLayout* row, const char* name, const QString& caption, int width)
{
    auto* button = new TQXSpeedButton(plToolbar);
    button->setObjectName(QLatin1String(name));
    button->SetCaption(caption);
    button->setFixedSize(width, 26);
    row->addWidget(button);
    return button;
}
