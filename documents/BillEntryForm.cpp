/*
 * Drives the window of a bill: it answers shell commands, sets the button states, asks about
 * unsaved changes before printing and closing, and keeps the column layout of the line grid.
 * Commands arrive through two small adapter objects that look up the data module at every call;
 * approval is turned back to the form so that it shares the path of saving. Until CreateDataModule
 * has run, the adapters throw and the form's own operations mostly return at once. Saving,
 * approving, printing and closing run their save inside a wait level and the module's operation
 * bracket, and both must be closed again on failure. The layout file is written by
 * SaveColumnLayout and read back by position in BuildItemColumns, so those two must change
 * together.
 */
#include "documents/BillEntryForm.h"

#include "client/IQXActions.h"
#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/BillEntryDM.h"
#include "documents/LayoutIniFile.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPalette>
#include <QRegularExpression>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// Active is tested first, so a closed dataset counts as having no row and is not asked whether it
// is empty.
bool HasRow(const ClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

// A missing shell and an unset variable both give 0. Callers compare with 1, so an unknown limit
// counts as no limit.
int SessionInt(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value.IsEmpty() ? 0 : value.ToInt();
}

void SetAction(const char* name, bool enabled)
{
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->SetActionState(QLatin1String(name), enabled, true);
}

// Cuts everything up to the last "::", so "a::b::GridView" becomes "GridView". The result goes
// into the section names of the layout file, where a colon also separates the column number from
// the class.
QString ClassName(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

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
    // The flag is cleared before the calls, so an explicit End followed by the destructor closes
    // the bracket once, even when EndOperation throws.
    void End()
    {
        if (!open)
            return;
        open = false;
        dm.EndOperation();
        QXDllExport::EndWait(true);
    }
    // A caller that wants to see a failure of EndOperation calls End itself. Here a std::exception
    // is dropped, because one leaving a destructor would terminate the program.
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

// ------------------------------------------------------------------ command interfaces

// IQXDataActions and IQXRowActions: every call goes to the module's own.
class TBillEntryForm::DataActions final : public IQXRowActions {
public:
    explicit DataActions(TBillEntryForm& form) : f(form) {}
    // The form answers for its adapters, so a caller holding one interface can ask it for the
    // others. 0 means found and -1 means not supported.
    int QueryInterface(const QUuid& iid, void** object) override
    {
        return f.QueryFormInterface(iid, object) ? 0 : -1;
    }
    // The count is constant because the form owns the adapter through a unique_ptr. Release frees
    // nothing, and a pointer kept beyond the form's life dangles.
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    void Find() override { Row().Find(); }
    void Append() override { Row().Append(); }
    void Delete() override { Row().Delete(); }
    void Cancel() override { Row().Cancel(); }
    void Resume() override { Row().Resume(); }
    void Close() override { Row().Close(); }
    void Copy() override { Row().Copy(); }
    void First() override { Row().First(); }
    void Next() override { Row().Next(); }
    void Prior() override { Row().Prior(); }
    void Last() override { Row().Last(); }
    void RowAppend() override { Row().RowAppend(); }
    void RowDelete() override { Row().RowDelete(); }
    void RowCopy() override { Row().RowCopy(); }
    void RowColCopyForPrior() override { Row().RowColCopyForPrior(); }
    void RowColCopyForNext() override { Row().RowColCopyForNext(); }
    void DemandList() override { Row().DemandList(); }
    void RowMultiEnter() override { Row().RowMultiEnter(); }
    void PickSupplierItems() override { Row().PickSupplierItems(); }
    void PickCustomerItems() override { Row().PickCustomerItems(); }
    void UpdateLineProcessingFees() override { Row().UpdateLineProcessingFees(); }
    void EnterBatchInfoPrice() override { Row().EnterBatchInfoPrice(); }
    void RowEnterMultiQty() override { Row().RowEnterMultiQty(); }
    void RowExport() override { Row().RowExport(); }
    void RowImport() override { Row().RowImport(); }
    void RowInsert() override { Row().RowInsert(); }

private:
    // The module is looked up at each call and not stored, since the adapters are built in the
    // form's constructor, before CreateDataModule can have run. A command that comes too early
    // raises an error instead of using a null pointer.
    IQXRowActions& Row()
    {
        if (!f.m_dataModule)
            throw platform::Error(QStringLiteral("单据没有数据模块。"));
        return f.m_dataModule->RowActions();
    }
    TBillEntryForm& f;
};

// IQXDocActions: the module's own, except approval (method 15), which runs
// the form's AuditBill with the save checks and the warning.
class TBillEntryForm::DocActions final : public IQXDocActions {
public:
    explicit DocActions(TBillEntryForm& form) : f(form) {}
    int QueryInterface(const QUuid& iid, void** object) override
    {
        return f.QueryFormInterface(iid, object) ? 0 : -1;
    }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    void RowList() override { Doc().RowList(); }
    void ExtraCommand() override { Doc().ExtraCommand(); }
    void PartQuery() override { Doc().PartQuery(); }
    void Setup() override { Doc().Setup(); }
    void GrossProfit() override { Doc().GrossProfit(); }
    void PayType() override { Doc().PayType(); }
    void VolumeAndWeight() override { Doc().VolumeAndWeight(); }
    void BookOfAccount() override { Doc().BookOfAccount(); }
    void PrintDoc() override { Doc().PrintDoc(); }
    void LastPrice() override { Doc().LastPrice(); }
    void BaseDoc() override { Doc().BaseDoc(); }
    void TargetDoc() override { Doc().TargetDoc(); }
    void NewContact() override { Doc().NewContact(); }
    void ShowContact() override { Doc().ShowContact(); }
    void ToText() override { f.AuditBill(); }
    void UnToText() override { Doc().UnToText(); }
    void StateReport() override { Doc().StateReport(); }
    void SerialReport() override { Doc().SerialReport(); }
    void BatchReport() override { Doc().BatchReport(); }
    void ShowSaveTo() override { Doc().ShowSaveTo(); }

private:
    // Same rule as Row: resolved per call, with an error while the form has no module.
    IQXDocActions& Doc()
    {
        if (!f.m_dataModule)
            throw platform::Error(QStringLiteral("单据没有数据模块。"));
        return f.m_dataModule->DocActions();
    }
    TBillEntryForm& f;
};

// ------------------------------------------------------------------ life

TBillEntryForm::TBillEntryForm(QWidget* parent)
    : TQXCustomChildForm(parent), m_dataActions(std::make_unique<DataActions>(*this)),
      m_docActions(std::make_unique<DocActions>(*this))
{
    SetFormKind(2);
}

TBillEntryForm::~TBillEntryForm()
{
    // The installed painter is a lambda that holds this form, so the view must get its former
    // painter back before the form is gone.
    if (m_painterInstalled && ItemView())
        ItemView()->OnGetContentStyle = m_previousCellPainter;
    // This has to come before the module is deleted, because the path of the layout file is built
    // from the module's object type.
    try {
        SaveColumnLayout();
    } catch (const std::exception&) {
        // A layout that cannot be written keeps the file as it was.
    }
    // Deletes a module made by CreateDataModule. Both flags are set first, so the module's
    // teardown runs with Loading on and the line guard off.
    if (m_ownsDataModule && m_dataModule) {
        m_dataModule->Loading = true;
        m_dataModule->LineEventGuard = false;
        delete m_dataModule;
    }
    // Cleared so that calls arriving while the base class is torn down meet a null pointer and not
    // a deleted module.
    m_dataModule = nullptr;
}

// The first call decides the module; later calls return without running make. If make throws, the
// form stays without a module and the call can be repeated.
void TBillEntryForm::CreateDataModule(const std::function<TBillEntryDM*(TBillEntryForm* owner)>& make)
{
    if (m_dataModule)
        return;
    m_dataModule = make(this);
    m_ownsDataModule = true;
    // An object type set on the form beforehand wins; the module's type is taken over only while
    // the form's is still 0.
    if (ObjType() == 0)
        SetObjType(m_dataModule->GetObjType());
}

// The view is handed to the base class first, because CreatePropertyColumns finds it through
// ItemView.
void TBillEntryForm::SetItemView(platform::ui::GridView* view)
{
    SetGridView(view);
    CreatePropertyColumns();
}

bool TBillEntryForm::QueryFormInterface(const QUuid& iid, void** object)
{
    // Both ids get the same object, as the row interface includes the data operations. The cast to
    // the interface type comes before the store in the void pointer, so the caller can read it
    // back as that interface.
    if (iid == QUuid(IID_IQXDataActions) || iid == QUuid(IID_IQXRowActions)) {
        *object = static_cast<IQXRowActions*>(m_dataActions.get());
        return true;
    }
    if (iid == QUuid(IID_IQXDocActions)) {
        *object = static_cast<IQXDocActions*>(m_docActions.get());
        return true;
    }
    return TQXCustomChildForm::QueryFormInterface(iid, object);
}

void TBillEntryForm::FocusFirstControl()
{
    if (m_firstControl && m_firstControl->isEnabled())
        m_firstControl->setFocus();
}

// A field without a column leaves the focus where it is.
void TBillEntryForm::FocusColumn(const QString& fieldName)
{
    if (!ItemView())
        return;
    if (GridColumn* column = ItemView()->ColumnByFieldName(fieldName))
        ItemView()->SetFocusedColumn(column);
}

// ------------------------------------------------------------------ child-form operations

void TBillEntryForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    TQXCustomChildForm::SetModuleParams(kind, name, value);
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    // "C" starts a new bill, "E" runs the module's search and "O" opens a bill; other kinds end
    // with the base class. EndOperation stands once in the handler and once after the block, so it
    // also runs when the work throws, and the error still goes on to the caller.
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
            // An empty value is passed on as entry -1, while a value of 42 opens entry 42.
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
    // The line dataset becomes the main dataset only if a derived form has not chosen another one
    // before.
    if (!GetMainDataSet() && m_dataModule)
        SetMainDataSet(&m_dataModule->cdsItem);
    platform::ui::GridView* view = ItemView();
    // The flag makes the rest run once. A second pass would store this form's own painter as the
    // previous one, and PaintItemCell would then call itself without end.
    if (QXFrame::CGridIndicator || !view || m_painterInstalled)
        return;
    m_painterInstalled = true;
    m_previousCellPainter = view->OnGetContentStyle;
    m_focusedRowStyle = new platform::ui::GridStyle(this);
    QFont bold = view->font();
    bold.setBold(true);
    m_focusedRowStyle->SetFont(bold);
    view->OnGetContentStyle = [this](int row, const GridColumn* column) { return PaintItemCell(row, column); };
    // Selected rows keep their normal look.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
    palette.setColor(QPalette::HighlightedText, palette.color(QPalette::WindowText));
    view->setPalette(palette);
    // The bold font follows the focused row, so the whole viewport is repainted when the row
    // changes: the row that was left must lose the style and the new one must gain it. With the
    // viewport as context object the connection ends together with it.
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view->viewport(),
                [view] { view->viewport()->update(); });
}

platform::ui::GridStyle* TBillEntryForm::PaintItemCell(int row, const GridColumn* column)
{
    // A style from the earlier painter takes precedence; the bold one is used for cells of the
    // focused row that it left without a style. Null leaves the cell to the grid.
    platform::ui::GridStyle* previous = m_previousCellPainter ? m_previousCellPainter(row, column) : nullptr;
    if (previous)
        return previous;
    return ItemView() && row == ItemView()->FocusedRow() ? m_focusedRowStyle : nullptr;
}

// The common path of Save and AuditBill. Without a module or a header row it returns silently;
// otherwise the checks of CanSave must pass before anything is written, for an approval as well.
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
        // Ended explicitly so that an error from EndOperation reaches the caller, and so that the
        // warning below opens after the wait state has been closed.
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

// Needs a module and expects the caller to have opened the wait level and the operation bracket,
// as PrintBill and CanCloseQuery do. Saved and Unchanged both mean that the screen and the stored
// bill agree.
TBillEntryForm::SaveAnswer TBillEntryForm::AskToSave()
{
    TBillEntryDM& dm = *m_dataModule;
    if (!dm.IsModified())
        return SaveAnswer::Unchanged;
    const int answer = QXUtils::AskSave(QStringLiteral("已经修改凭证，是否保存？"));
    // The dialog's 7 is taken as No and 6 goes on to the save. Any other result counts as Stay, so
    // an unclear answer neither saves nor lets the window close.
    if (answer == 7)
        return SaveAnswer::No;
    if (answer != 6)
        return SaveAnswer::Stay;
    // A refused check has shown its warning; nothing more happens.
    if (!dm.CanSave() || !dm.SaveBill()) {
        if (!dm.MessageText().isEmpty()) {
            // The wait state is reset before the dialog opens. The caller still makes its own
            // EndWait call afterwards.
            QXDllExport::EndWait(true);
            QXUtils::ShowWarningInfo(dm.MessageText());
        }
        return SaveAnswer::Stay;
    }
    return SaveAnswer::Saved;
}

void TBillEntryForm::PrintBill()
{
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    // A bill without lines skips the question and goes straight to the print module.
    if (dm.LineCount() > 0) {
        OperationScope scope(dm);
        const SaveAnswer answer = AskToSave();
        scope.End();
        // No prints nothing: what was printed would not be what is stored.
        if (answer == SaveAnswer::No || answer == SaveAnswer::Stay)
            return;
    }
    const QXDllExport::WaitScope wait;
    // The sums sent below must match the current lines, so they are computed here unless the
    // summary view is on.
    if (!dm.SummaryView)
        dm.SummarizeLines();
    const int handle = QXDllExport::OpenModule(QStringLiteral("PRTD"), Handle(), QStringLiteral("O"), GetTitle(),
                                               Variant(dm.GetObjType()));
    // A handle of 0 or less means that the print module did not open, and there is nothing to send
    // to.
    if (handle <= 0 || !QXDllExport::ShellIntf)
        return;
    IQXShell& shell = *QXDllExport::ShellIntf;
    // Each open dataset is handed over as XML text under its own name; closed ones are left out.
    // The "R" call without name or value must stay last, after all the data has arrived.
    if (dm.cdsEntry.Active())
        shell.SetFormParams(handle, QStringLiteral("D"), QStringLiteral("Entry"), Variant(dm.cdsEntry.XMLData()));
    if (dm.cdsItem.Active())
        shell.SetFormParams(handle, QStringLiteral("D"), QStringLiteral("Item"), Variant(dm.cdsItem.XMLData()));
    if (dm.cdsSum.Active())
        shell.SetFormParams(handle, QStringLiteral("D"), QStringLiteral("Sum"), Variant(dm.cdsSum.XMLData()));
    shell.SetFormParams(handle, QStringLiteral("R"), QString(), Variant());
}

void TBillEntryForm::DiscardChanges()
{
    if (!m_dataModule || !m_dataModule->cdsEntry.Active())
        return;
    TBillEntryDM& dm = *m_dataModule;
    // The flags are remembered and not simply reset at the end, because the method may run inside
    // an operation that has set them already.
    const bool loading = dm.Loading;
    const bool guard = dm.LineEventGuard;
    dm.Loading = true;
    dm.LineEventGuard = false;
    dm.BeginEndItemUpdate(true);
    // A local object does the restoring, so the item update is ended and the flags come back even
    // if cancelling one of the datasets throws.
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
    for (ClientDataSet* ds : dm.RegisteredDataSets()) {
        if (!ds->Active())
            continue;
        // A row still being edited or inserted is cancelled first; CancelUpdates then takes back
        // the changes that were already posted.
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert)
            ds->Cancel();
        ds->CancelUpdates();
    }
    // The stored lines only: the entry rows and added lines went with the
    // changes.
    dm.CountLines();
}

void TBillEntryForm::UpdateShellActions()
{
    TQXCustomChildForm::UpdateShellActions();
    if (!m_dataModule)
        return;
    TBillEntryDM& dm = *m_dataModule;
    const int level = dm.AccessLevel();
    const int state = dm.StateCode();
    const bool entry = level == 1 || level == 2;
    const ClientDataSet& e = dm.cdsEntry;
    const ClientDataSet& lines = dm.cdsItem;
    // True for a header that has been added but not yet stored. Such a bill cannot be deleted and
    // has no attachments button.
    const bool headerInserted = HasRow(e) && e.GetUpdateStatus() == platform::usInserted;
    // Entering needs level 1, while saving and cancelling accept levels 1 and 2. For example,
    // level 2 in state 3 has save enabled but delete, row append and row delete disabled.
    SetAction("sbEnter", level == 1 && (state == 1 || state == 2));
    SetAction("sbSave", entry && state >= 1 && state <= 3);
    SetAction("sbCancel", entry && state >= 1 && state <= 3);
    // The order of the conditions matters: HasRow stands before the field access, so the status is
    // not read from a closed or empty header.
    SetAction("DataDelete", entry && state == 1 && !headerInserted && HasRow(e) &&
                                e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("CG"));
    SetAction("DataRowAppend", entry && state == 1);
    SetAction("DataRowDelete", entry && state == 1);
    SetAction("sbAppend", entry);
    // Tells whether the current line refers to another bill. A closed dataset, a missing field, no
    // lines or a value of 0 all give false; a TargetEntry of 15 enables sbTarget.
    const auto lineRef = [&](const char* field) {
        const Field* f = lines.Active() ? lines.FindField(QLatin1String(field)) : nullptr;
        return dm.LineCount() > 0 && f && !lines.IsEmpty() && f->AsInteger() > 0;
    };
    SetAction("sbTarget", lineRef("TargetEntry"));
    SetAction("sbBase", lineRef("BaseEntry"));
    SetAction("sbAccessories", level >= 1 && level <= 3 && dm.LineCount() >= 1 && e.State() != platform::dsInsert &&
                                   !headerInserted);
    const Field* jrnl = e.Active() ? e.FindField(QStringLiteral("JrnlID")) : nullptr;
    SetAction("sbKJDoc", HasRow(e) && jrnl && jrnl->AsInteger() > 0);
    // These three are switched off here and not switched on: when the condition is false, they
    // keep the state they had before.
    if (dm.GetObjType() < 3000 || !lines.Active() || !lines.FindField(QStringLiteral("PartID"))) {
        SetAction("sbDemandList", false);
        SetAction("sbPartQuery", false);
        SetAction("sbLastPrice", false);
    }
    const ClientDataSet& nav = dm.cdsNavigation;
    const bool navOpen = nav.Active() && !nav.IsEmpty();
    // The record number counts from 1. In a list of 5, row 1 enables next and last, row 5 enables
    // first and prior, and row 3 enables all four. Without an open list all four are off.
    const int row = navOpen ? nav.RecNo() : 0;
    SetAction("DataFirst", navOpen && row > 1);
    SetAction("DataPrior", navOpen && row > 1);
    SetAction("DataNext", navOpen && row < nav.RecordCount());
    SetAction("DataLast", navOpen && row < nav.RecordCount());
    SetAction("sbShowSaveTo", true);
}

void TBillEntryForm::ShowVoucher()
{
    if (!m_dataModule)
        return;
    const ClientDataSet& e = m_dataModule->cdsEntry;
    // A missing row, a missing field and a number of 0 or less all mean that there is no voucher,
    // and the command then does nothing.
    const Field* jrnl = HasRow(e) ? e.FindField(QStringLiteral("JrnlID")) : nullptr;
    if (!jrnl || jrnl->AsInteger() <= 0)
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(2101);
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(jrnl->AsInteger()));
}

void TBillEntryForm::ShowAttachments()
{
    if (!m_dataModule)
        return;
    const ClientDataSet& e = m_dataModule->cdsEntry;
    if (!HasRow(e))
        return;
    const int objType = e.FieldByName(QStringLiteral("ObjType")).AsInteger();
    const int docEntry = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    if (objType > 0 && docEntry > 0)
        ShowAccessories(objType, docEntry, QString(), 0);
}

// Closes without a question when there is no module, the edit mode is 1 or lower, or the bill has
// no lines.
void TBillEntryForm::CanCloseQuery(bool& canClose)
{
    canClose = true;
    if (!m_dataModule || EditMode() <= 1 || m_dataModule->LineCount() == 0)
        return;
    TBillEntryDM& dm = *m_dataModule;
    // Set to false before the work, so an exception leaves the window open with its data.
    canClose = false;
    QXDllExport::BeginWait();
    // OperationScope does not fit here, because it would call EndOperation on every path, and the
    // closing path below has to avoid that call.
    dm.BeginOperation();
    try {
        const SaveAnswer answer = AskToSave();
        canClose = answer == SaveAnswer::Unchanged || answer == SaveAnswer::Saved || answer == SaveAnswer::No;
    } catch (...) {
        dm.EndOperation();
        QXDllExport::EndWait(true);
        throw;
    }
    if (canClose) {
        // Closing: the bracket's marks go without refreshing the view.
        dm.AuditSave = false;
        // Undoes by hand what must not stay set when the window goes. The lock is tested first so
        // that EndUpdate is not called on a view that is not locked.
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

void TBillEntryForm::SetGridEditable()
{
    if (ItemView())
        ItemView()->SetEditing(true);
}

void TBillEntryForm::SetGridReadOnly()
{
    if (ItemView())
        ItemView()->SetEditing(false);
}

// Moves the focus to the part code when the current line has an item number but no code yet. Item
// number 3 with an empty code moves it; the same line with a code filled in does not.
void TBillEntryForm::FocusPartCodeColumn()
{
    GridColumn* code = PartCodeColumn();
    GridColumn* number = ItemNoColumn();
    if (!code || !number || !m_dataModule || !HasRow(m_dataModule->cdsItem))
        return;
    const ClientDataSet& lines = m_dataModule->cdsItem;
    const Field* partCode = lines.FindField(code->FieldName());
    const Field* itNum = lines.FindField(number->FieldName());
    if (partCode && itNum && partCode->AsString().isEmpty() && !itNum->IsNull() && ItemView()->FocusedColumn() != code)
        ItemView()->SetFocusedColumn(code);
}

void TBillEntryForm::CreatePropertyColumns()
{
    platform::ui::GridView* view = ItemView();
    // Until the view has its PartCode column the flag stays false, so a call that comes too early
    // can be repeated. After that the columns are created once.
    if (m_columnsBuilt || !view || !view->ColumnByFieldName(QStringLiteral("PartCode")))
        return;
    m_columnsBuilt = true;
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* count = init && init->Active() ? init->FindField(QStringLiteral("PartFixcolCount")) : nullptr;
    const ClientDataSet* custom = QXDllExport::PartCustomData;
    // With PartFixcolCount at 3 this creates PartProp1 to PartProp3. If the setting is closed or
    // lacks the field, count is null and no column is made.
    for (int i = 1; count && i <= count->AsInteger(); ++i) {
        const QString field = QStringLiteral("PartProp%1").arg(i);
        GridColumn* column = view->CreateColumn(field);
        column->setObjectName(view->objectName() + field);
        column->SetWidth(78);
        column->SetVisible(true);
        column->SetReadOnly(true);
        // The caption comes from the field of the same name in the custom data; without it the new
        // column keeps its default caption.
        if (custom && custom->Active())
            if (const Field* caption = custom->FindField(field))
                column->SetCaption(caption->AsString());
    }
}

void TBillEntryForm::HideCostPriceColumns()
{
    platform::ui::GridView* view = ItemView();
    if (!view)
        return;
    // Fields without a column are skipped. The helper hides and does not show again, so lifting a
    // limit has no effect on columns already hidden.
    const auto hide = [view](std::initializer_list<const char*> fields) {
        for (const char* name : fields) {
            if (GridColumn* column = view->ColumnByFieldName(QLatin1String(name)))
                column->SetVisible(false);
        }
    };
    // Each group hangs on one column: GrosProfit for the cost group and Price for the price group.
    // If the view lacks that column, the rest of its group is left alone.
    if (SessionInt(QStringLiteral("CostShowLimit")) == 1 && view->ColumnByFieldName(QStringLiteral("GrosProfit")))
        hide({"GrosProfit", "GrossBuyPr", "GrosProfitFC", "GrosProfitPrcnt"});
    if (SessionInt(QStringLiteral("PriceShowLimit")) == 1 && view->ColumnByFieldName(QStringLiteral("Price")))
        hide({"Price", "FixPrice", "InfPrice", "FeePrice", "DiscPrcnt", "TaxPrice", "ItTotal", "ItTotalFC", "TaxTotal",
              "TaxTotalFC", "TaxSum", "TaxSumFC", "OpenSum", "OpenSumFC", "PostPrice", "PostTotal", "PostTotalFC",
              "FactCost", "FactCostFC"});
}

// For plain language "en", object type 6102 and view tag 1 the path ends in
// env/format/en/6102_1.its. An empty result means that there is no layout file, and both reading
// and writing are then skipped.
QString TBillEntryForm::ColumnLayoutPath(const QString& folder, const QString& language, int objType, int viewTag)
{
    const QString lang = TBillEntryDM::PlainLanguage(language);
    if (lang.isEmpty() || folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("env/format/%1/%2_%3.its").arg(lang).arg(objType).arg(viewTag));
}

QString TBillEntryForm::ColumnLayoutPath() const
{
    if (!ItemView() || !m_dataModule)
        return QString();
    return ColumnLayoutPath(QXFrame::GetInstallPath(), QXDllExport::SysValues.Language, m_dataModule->GetObjType(),
                            QXFrame::Tag(ItemView()));
}

QString TBillEntryForm::SummaryFilePath() const
{
    QString path = ColumnLayoutPath();
    // Replaces the last four characters, so 6102_1.its becomes 6102_1.itx. This depends on the
    // layout path ending in a dot and three letters.
    if (!path.isEmpty())
        path.replace(path.size() - 4, 4, QStringLiteral(".itx"));
    return path;
}

void TBillEntryForm::BuildItemColumns()
{
    platform::ui::GridView* view = ItemView();
    if (!view || !m_dataModule)
        return;
    const QXDllExport::WaitScope wait;
    const QString path = ColumnLayoutPath();
    // When the path has changed since the last build, the columns on screen still belong to the
    // old file. They are written there before the new layout overwrites them.
    if (!m_layoutFile.isEmpty() && m_layoutFile != path)
        SaveColumnLayout(m_layoutFile);
    TLayoutIniFile file;
    if (!path.isEmpty() && file.Load(path)) {
        // The view is locked only outside of loading, and Unlock releases just the lock taken
        // here, also when a later step throws.
        const bool lock = !m_dataModule->Loading;
        if (lock)
            view->BeginUpdate();
        struct Unlock {
            platform::ui::GridView* v;
            bool on;
            ~Unlock()
            {
                if (on)
                    v->EndUpdate();
            }
        } unlock{view, lock};
        // "<view>/<n>: <column class>", spaces ignored; values by position.
        const QString prefix = view->objectName() + u'/';
        for (const TLayoutIniFile::Section& section : file.sections) {
            QString name = section.name;
            name.remove(u' ');
            const qsizetype colon = name.indexOf(u':');
            // A section such as "View1/0: GridColumn" passes. The head section "View1: GridView"
            // fails for lack of the slash, and a section with fewer than 9 values is skipped,
            // since position 8 is read below.
            if (!name.startsWith(prefix, Qt::CaseInsensitive) || colon < 0 ||
                !name.mid(colon + 1).endsWith(QLatin1String("Column"), Qt::CaseInsensitive) || section.values.size() < 9)
                continue;
            // Columns are matched by field name and not by section number, so a layout survives
            // added or removed columns; entries for unknown fields are passed over.
            GridColumn* column = view->ColumnByFieldName(section.values.at(8).second.trimmed());
            if (!column)
                continue;
            bool ok = false;
            // An index that is not a number or lies outside the present columns is ignored, and
            // the column stays where it is. The width is treated likewise and must be above 0.
            const int index = section.values.at(1).second.toInt(&ok);
            if (ok && index >= 0 && index < view->ColumnCount())
                column->SetIndex(index);
            const int width = section.values.at(7).second.toInt(&ok);
            if (ok && width > 0)
                column->SetWidth(width);
            column->SetVisible(section.values.at(2).second.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
            column->SetCaption(section.values.at(3).second);
        }
        // Item captions, custom properties and factors of the account set.
        const ClientDataSet* init = QXDllExport::SysInitInfoData;
        // An empty setting counts like a missing one, so a column heading does not end up blank.
        const auto initText = [init](const char* field, const char* fallback) {
            const Field* f = init && init->Active() ? init->FindField(QLatin1String(field)) : nullptr;
            const QString text = f ? f->AsString() : QString();
            return text.isEmpty() ? QString::fromUtf8(fallback) : text;
        };
        const auto initInt = [init](const char* field) {
            const Field* f = init && init->Active() ? init->FindField(QLatin1String(field)) : nullptr;
            return f ? f->AsInteger() : 0;
        };
        if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartCode")))
            c->SetCaption(initText("CaptionPartCode", "存货编码"));
        GridColumn* desc = view->ColumnByFieldName(QStringLiteral("ItDesc"));
        if (GridColumn* c = desc ? desc : view->ColumnByFieldName(QStringLiteral("PartDesc")))
            c->SetCaption(initText("CaptionPartDesc", "存货名称"));
        const ClientDataSet* custom = QXDllExport::PartCustomData;
        const bool packet = custom && custom->Active();
        const int props = initInt("PartPropCount");
        const int factors = initInt("PartFactorCount");
        const int fixcols = initInt("PartFixcolCount");
        // May be called only while packet is true, because custom is used without a test.
        // Visibility is combined with the present state: a column hidden by the layout stays
        // hidden even when its number is within the count.
        const auto caption = [&](GridColumn* c, const QString& field, bool shown) {
            if (const Field* f = custom->FindField(field))
                c->SetCaption(f->AsString());
            c->SetVisible(c->Visible() && shown);
        };
        // DefProp and Factor count from 0, hence the "less than": PartPropCount 3 allows DefProp0
        // to DefProp2. The PartProp loop below counts from 1 and uses "less than or equal", so 3
        // allows PartProp1 to PartProp3.
        for (int i = 0; packet && i <= 9; ++i) {
            if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("DefProp%1").arg(i)))
                caption(c, QStringLiteral("DefProp%1").arg(i), i < props);
            if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("Factor%1").arg(i)))
                caption(c, QStringLiteral("Factor%1").arg(i), i < factors);
        }
        // Lines up the property columns behind ItDesc; a view that has only PartDesc is not
        // rearranged. With ItDesc at index 4, Marque is given 5 and PartProp1 gets 6.
        if (QXDllExport::SysValues.DesignModule && desc) {
            int at = desc->Index() + 1;
            if (GridColumn* marque = view->ColumnByFieldName(QStringLiteral("Marque")))
                marque->SetIndex(at++);
            for (int i = 1; i <= 20; ++i) {
                if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartProp%1").arg(i)))
                    c->SetIndex(std::min(at++, view->ColumnCount() - 1));
            }
        }
        for (int i = 1; packet && i <= 20; ++i) {
            if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartProp%1").arg(i)))
                caption(c, QStringLiteral("PartProp%1").arg(i), i <= fixcols);
        }
        // Has to come last: the Visible values from the file were applied above and would
        // otherwise bring restricted columns back.
        HideCostPriceColumns();
    }
    // Remembered even if no file could be loaded, so a later change of path still saves the
    // present columns under this one.
    m_layoutFile = path;
}

void TBillEntryForm::SaveColumnLayout(const QString& path)
{
    platform::ui::GridView* view = ItemView();
    if (!view)
        return;
    // An empty argument means the current path. BuildItemColumns passes the former path instead,
    // to store the old layout before switching.
    const QString target = path.isEmpty() ? ColumnLayoutPath() : path;
    if (target.isEmpty())
        return;
    const QXDllExport::WaitScope wait;
    // Each missing folder of the path, one level after another.
    const QString folder = QFileInfo(target).absolutePath();
    QString built;
    // "/srv/app" is checked as "/", "/srv/" and "/srv/app/", and each missing level is created
    // before the next. A folder that cannot be created raises an error; the destructor drops it.
    for (const QString& part : folder.split(u'/')) {
        built += part.isEmpty() && built.isEmpty() ? QStringLiteral("/") : part + u'/';
        if (!part.isEmpty() && !QFileInfo(built).isDir() && !QDir().mkdir(built))
            throw platform::IoError(QStringLiteral("创建目录%1失败").arg(QDir::toNativeSeparators(built)));
    }
    TLayoutIniFile file;
    TLayoutIniFile::Section& head = file.AddSection(view->objectName() + QStringLiteral(": ") + ClassName(view));
    head.Write(QStringLiteral("GroupByBox"), QStringLiteral("False"));
    head.Write(QStringLiteral("NewItemRow"), QStringLiteral("False"));
    for (int i = 0; i < view->ColumnCount(); ++i) {
        const GridColumn* c = view->Columns(i);
        TLayoutIniFile::Section& s =
            file.AddSection(QStringLiteral("%1/%2: %3").arg(view->objectName()).arg(i).arg(ClassName(c)));
        // The order of these nine values is the file format: the reader takes Index at 1, Visible
        // at 2, Caption at 3, Width at 7 and FieldName at 8. A new value may only be added at the
        // end.
        s.Write(QStringLiteral("Tag"), QString::number(QXFrame::Tag(c)));
        s.Write(QStringLiteral("Index"), QString::number(c->Index()));
        s.Write(QStringLiteral("Visible"), c->Visible() ? QStringLiteral("True") : QStringLiteral("False"));
        s.Write(QStringLiteral("Caption"), c->Caption());
        // This and the next two values are constants that BuildItemColumns does not read. They
        // must stay, because they keep Width and FieldName at their positions.
        s.Write(QStringLiteral("SortOrder"), QStringLiteral("soNone"));
        s.Write(QStringLiteral("SortIndex"), QStringLiteral("-1"));
        s.Write(QStringLiteral("GroupIndex"), QStringLiteral("-1"));
        s.Write(QStringLiteral("Width"), QString::number(c->Width()));
        s.Write(QStringLiteral("FieldName"), c->FieldName());
    }
    file.Save(target);
}
