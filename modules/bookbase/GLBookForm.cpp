/*
 * Builds the shared screen of a book: filter panel, banded grid, option row and navigation
 * buttons, and runs its loads. PrepareBook binds the condition record and opens an empty list;
 * afterwards a book's LoadData passes its work to RunGuardedLoad, whose body ends in LoadList.
 * Each guarded run finishes by copying the condition record into cdsOpenWhere, and OpenLinked and
 * PrintHandOver read that copy, not the live record. Scrolling the list reaches UpdateState
 * through a timer, while Querying keeps option clicks from starting a load inside another.
 */
#include "modules/bookbase/GLBookForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "ledger/RecordFields.h"
#include "modules/bookbase/BookPrintJob.h"
#include "framework/BookSnapshot.h"
#include "modules/glqueryframes/BrowseSetupFixForm.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

IQXShell* Shell()
{
    // Read afresh on every call, so a form made before the shell was set finds it later; callers
    // must test for null.
    return QXDllExport::ShellIntf;
}

// The shell's wait cursor and drawing lock for a scope; nothing without a
// shell (a form made before its plug-in is loaded). resetLock ends every
// level of the drawing lock at the end (after a linked opening, whose
// target may have left one).
struct ShellScope {
    enum Kind { Wait, Lock, WaitAndResetLock };
    // The shell pointer is kept in the scope, so the destructor ends the levels on the same shell
    // that began them, even if the global one changes meanwhile.
    explicit ShellScope(Kind what) : shell(Shell()), kind(what)
    {
        if (!shell)
            return;
        if (kind != Lock)
            shell->BeginWait();
        if (kind != Wait)
            shell->BeginUpdate();
    }
    ~ShellScope()
    {
        if (!shell)
            return;
        // Ends in the reverse order of the constructor: the drawing lock first, the wait cursor
        // last.
        if (kind != Wait)
            shell->EndUpdate(kind == WaitAndResetLock);
        if (kind != Lock)
            shell->EndWait(false);
    }
    // A copy would run the destructor a second time and end more levels than were begun.
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;
    IQXShell* shell;
    Kind kind;
};

// A small arrow glyph for the filter-bar buttons: up hides, down shows.
QImage ArrowGlyph(bool up)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    // The up arrow has its base on y = 6 from x = 0 to 8 and its tip at (4, 2); the down arrow
    // mirrors it, with the base on y = 2 and the tip at (4, 6).
    const QPolygon arrow = up ? QPolygon({QPoint(0, 6), QPoint(8, 6), QPoint(4, 2)})
                              : QPolygon({QPoint(0, 2), QPoint(8, 2), QPoint(4, 6)});
    painter.drawPolygon(arrow);
    return image;
}

TQXSpeedButton* NavButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption,
                          const QString& hint)
{
    auto* b = new TQXSpeedButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setToolTip(hint);
    b->setFixedSize(24, 22);
    row->addWidget(b);
    return b;
}

} // namespace

TGLBookForm::TGLBookForm(QWidget* parent) : TChildBrowseForm(parent), m_batches(std::make_unique<BookBatch::BatchRunner>())
{
    BuildComponents();
}

// Defaulted here because the header only forward-declares BatchRunner, and unique_ptr needs the
// complete type to delete it.
TGLBookForm::~TGLBookForm() = default;

void TGLBookForm::BuildComponents()
{
    // The data sets come first, since the grid and the scroll handler below are attached to
    // cdsData.
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsOpenWhere = CreateClientDataSet(QStringLiteral("cdsOpenWhere"));
    cdsPrint = CreateClientDataSet(QStringLiteral("cdsPrint"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lbTopSplitter = new QLabel(this);
    lbTopSplitter->setObjectName(QStringLiteral("lbTopSplitter"));
    layout->addWidget(lbTopSplitter);

    plNote = new QFrame(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    plNote->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(plNote);
    FilterBarPanels = {plNote};

    cxgData = new platform::ui::Grid(this);
    cxgData->setObjectName(QStringLiteral("cxgData"));
    grdData = cxgData->CreateBandedView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetRowSelect(true);
    grdData->SetEditing(false);
    // The only widget of this layout with a stretch factor, so the grid takes the height that the
    // panels leave over, including that of a hidden filter panel.
    layout->addWidget(cxgData, 1);
    connect(grdData, &platform::ui::BandedGridView::BandSizeChanged, this, [this] { GridColumnsResized(); });
    // The lambda calls the virtual method at click time, so a book's override is reached although
    // the connection is made in the base constructor.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });

    auto* bottom = new QLabel(this);
    bottom->setObjectName(QStringLiteral("lbSplitter"));
    layout->addWidget(bottom);

    plCK = new QFrame(this);
    plCK->setObjectName(QStringLiteral("plCK"));
    plCK->setFrameShape(QFrame::StyledPanel);
    plCK->setFixedHeight(30);
    auto* row = new QHBoxLayout(plCK);
    row->setContentsMargins(6, 2, 4, 2);
    row->setSpacing(8);
    // The row starts as two items, this stretch and the navigation layout; AddOption computes its
    // insert position from that order.
    row->addStretch(1);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(1);
    row->addLayout(nav);
    sbFrist = NavButton(plCK, nav, "sbFrist", QStringLiteral("|◀"), QStringLiteral("第一条"));
    sbPrior = NavButton(plCK, nav, "sbPrior", QStringLiteral("◀"), QStringLiteral("上一条"));
    sbNext = NavButton(plCK, nav, "sbNext", QStringLiteral("▶"), QStringLiteral("下一条"));
    sbLast = NavButton(plCK, nav, "sbLast", QStringLiteral("▶|"), QStringLiteral("最后一条"));
    connect(sbFrist, &TQXSpeedButton::OnClick, this, [this] { First(); });
    connect(sbPrior, &TQXSpeedButton::OnClick, this, [this] { Prior(); });
    connect(sbNext, &TQXSpeedButton::OnClick, this, [this] { Next(); });
    connect(sbLast, &TQXSpeedButton::OnClick, this, [this] { Last(); });
    layout->addWidget(plCK);

    // The filter-bar buttons sit over the top edge of lbTopSplitter at left
    // 1 (children of the form, so the splitter's fitted height never cuts
    // them off).
    btnHideIfBar = new TQXSpeedButton(this);
    btnHideIfBar->setObjectName(QStringLiteral("btnHideIfBar"));
    btnHideIfBar->setToolTip(QStringLiteral("隐藏记录筛选板"));
    btnHideIfBar->SetGlyph(ArrowGlyph(true));
    btnHideIfBar->setFixedSize(13, 11);
    btnHideIfBar->move(1, 0);
    btnShowIfBar = new TQXSpeedButton(this);
    btnShowIfBar->setObjectName(QStringLiteral("btnShowIfBar"));
    btnShowIfBar->setToolTip(QStringLiteral("显示记录筛选板"));
    btnShowIfBar->SetGlyph(ArrowGlyph(false));
    btnShowIfBar->setFixedSize(13, 11);
    btnShowIfBar->move(1, 0);
    btnShowIfBar->hide();
    btnHideIfBar->raise();
    connect(btnHideIfBar, &TQXSpeedButton::OnClick, this, [this] { HideFilterBar(); });
    connect(btnShowIfBar, &TQXSpeedButton::OnClick, this, [this] { ShowFilterBar(); });

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Single shot: a run of scrolls ends in one timeout, and DataScrolled restarts the timer to
    // push that timeout back.
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    cdsData->AfterScroll = [this](ClientDataSet&) { DataScrolled(); };

    SetMainDataSet(cdsData);
    AttachGrid(cxgData);
    TopCount = 0;
}

BookBatch::BatchRunner& TGLBookForm::Batches()
{
    return *m_batches;
}

void TGLBookForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner)
{
    // A null runner is ignored, which keeps m_batches set so that Batches() can dereference it
    // unchecked. A replacement destroys the old runner, so a reference taken from Batches()
    // earlier must not be used afterwards.
    if (runner)
        m_batches = std::move(runner);
}

// ---- the load guard ---------------------------------------------------------

bool TGLBookForm::RunGuardedLoad(const std::function<void()>& body)
{
    // Nothing before the book's frame (and its record) is there.
    if (Closing() || !m_condition)
        return false;
    ShellScope wait(ShellScope::Wait);
    BeginGridUpdate();
    cdsData->DisableControls();
    // Set before body runs, so an option box whose value changes during the load posts its value
    // but does not start a nested load.
    Querying = true;
    bool ok = false;
    QString failure;
    try {
        // Lives inside the try block: when body throws, the snapshot is destroyed without Commit
        // before the handlers run, and so before the list is cleared.
        bookbase::ReadSnapshot snapshot;
        body();
        // A Commit that throws counts as a failed load too, so the rows body has just read are
        // dropped again.
        snapshot.Commit();
        ok = true;
    } catch (const platform::Error& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The final part runs in every case.
    if (!ok)
        ClearList();
    // Comes after ClearList, so after a failure the grid is redrawn from the emptied list and not
    // from the rows of the earlier load.
    cdsData->EnableControls();
    EndGridUpdate();
    try {
        RefreshOpenWhere();
    } catch (const platform::Error& e) {
        // The message of body wins: an error while refreshing is shown only if the load itself
        // reported none, so the user gets one dialog at most.
        if (failure.isEmpty())
            failure = e.Message();
    }
    Querying = false;
    if (!failure.isEmpty()) {
        // Needed for a failure of RefreshOpenWhere alone, where ok is still true from the body.
        ok = false;
        QXUtils::ShowErrorInfo(failure);
    }
    return ok;
}

void TGLBookForm::LoadData(bool reload)
{
    if (m_condition)
        TChildBrowseForm::LoadData(reload);
}

void TGLBookForm::LoadList()
{
    // The qualified call bypasses the virtual LoadData. A book's override runs RunGuardedLoad,
    // whose body calls LoadList; a virtual call here would enter that override again without end.
    TChildBrowseForm::LoadData(false);
}

void TGLBookForm::ClearList()
{
    if (cdsData->Active())
        cdsData->EmptyDataSet();
}

void TGLBookForm::RefreshOpenWhere()
{
    // Without an open record cdsOpenWhere keeps what it had.
    if (!m_condition || !m_condition->Active())
        return;
    // An edit still pending in the query frame is posted first, so the packet copied below holds
    // the values the user sees.
    if (m_condition->State() == platform::dsEdit || m_condition->State() == platform::dsInsert)
        m_condition->Post();
    // Folds the change log into the data, so the copy carries the current record without its edit
    // history.
    m_condition->MergeChangeLog();
    cdsOpenWhere->Close();
    cdsOpenWhere->SetData(m_condition->Data());
}

// ---- preparation ------------------------------------------------------------

void TGLBookForm::PrepareBook(bool& canShow, ClientDataSet* conditionRecord, const QString& prompt,
                              const std::function<void(BookBatch::BatchRunner&)>& emptyResult,
                              const QString& neverTrue)
{
    // Only the pointer is kept, so the record must stay alive as long as the form loads or its
    // option boxes are bound to it.
    m_condition = conditionRecord;
    WhereDataSet = conditionRecord;
    // Catches up on boxes registered before the record was known; boxes added from now on are
    // bound directly by BindOption.
    for (const Option& option : m_options)
        BindNow(option);
    // Fills cdsOpenWhere before any load, so a linked opening has conditions to pass on from the
    // start.
    RefreshOpenWhere();
    TopCount = 0;
    // With the default "-1=1" the condition is false for every row, so the query gives the columns
    // and no data. It must be set before LoadList below.
    FixedWhereText = neverTrue;
    // The first show keeps the prompt: the browse form's reload on show
    // skips once (later shows run the book's load again).
    AutoRefresh = false;
    TChildBrowseForm::PrepareModule(canShow);
    if (!canShow)
        return;
    // Must precede LoadList, because the provider reads the table these batches create.
    if (emptyResult)
        emptyResult(*m_batches);
    LoadList();
    ShowNoDataHint(prompt);
}

// ---- option boxes -----------------------------------------------------------

void TGLBookForm::BindOption(platform::ui::CheckBox* box, const QString& field)
{
    const Option option{box, field};
    m_options.append(option);
    // The box's data set is looked up at click time, since the box may have been registered before
    // any record was bound. The value is posted even while Querying; only the reload is skipped,
    // so the next load still sees the click.
    connect(box, &platform::ui::CheckBox::EditValueChanged, this, [this, box] {
        ClientDataSet* record = box->DataSet();
        if (record && (record->State() == platform::dsEdit || record->State() == platform::dsInsert))
            record->Post();
        if (!Querying)
            LoadData(true);
    });
    if (m_condition)
        BindNow(option);
}

void TGLBookForm::BindNow(const Option& option)
{
    option.box->SetDataBinding(m_condition, option.field);
}

platform::ui::CheckBox* TGLBookForm::AddOption(const QString& name, const QString& caption, const QString& field)
{
    auto* box = new platform::ui::CheckBox(caption, plCK);
    box->setObjectName(name);
    // The cast relies on BuildComponents giving plCK a QHBoxLayout. With stretch and navigation
    // the count is 2, so the first box goes to index 0; then the count is 3 and the second goes to
    // index 1, which keeps the order of adding. This holds while those two are the last items, so
    // option boxes go in before any drill button of the same row.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    // Before the stretch that keeps the navigation buttons at the right.
    row->insertWidget(row->count() - 2, box);
    BindOption(box, field);
    return box;
}

// ---- linked opening and printing --------------------------------------------

int TGLBookForm::OpenLinked(const QString& moduleCode, const QString& tag,
                            const std::function<void(ClientDataSet& openWhere)>& setFields)
{
    ShellScope wait(ShellScope::WaitAndResetLock);
    if (!cdsOpenWhere->Active())
        throw platform::Error(QStringLiteral("没有查询条件，不能联查。"));
    // The edit is made in cdsOpenWhere and not in the condition record, so the query frame keeps
    // its values. The fields set here stay until the next RefreshOpenWhere.
    cdsOpenWhere->Edit();
    try {
        if (setFields)
            setFields(*cdsOpenWhere);
        cdsOpenWhere->Post();
    } catch (...) {
        // Leaves the edit state and discards fields already set, so a half-changed record is not
        // handed on by a later opening.
        cdsOpenWhere->Cancel();
        throw;
    }
    cdsOpenWhere->MergeChangeLog();
    IQXShell* shell = Shell();
    if (!shell)
        return 0;
    // The tag is used twice: a tag "Acct" would give the command "O:Acct" and the parameter name
    // "Acct", with the record's XML as its value.
    return shell->OpenModule(moduleCode, Handle(), QStringLiteral("O:") + tag, tag,
                             Variant(cdsOpenWhere->XMLData()));
}

int TGLBookForm::PrintHandOver(int objType, const QString& caption, const QString& keyField)
{
    ShellScope wait(ShellScope::Wait);
    BeginGridUpdate();
    cdsData->DisableControls();
    // A destructor restores the grid, so the early return and an exception are covered too. It
    // runs after HandOverPrint has returned, and before the wait cursor ends.
    struct Restore {
        TGLBookForm* form;
        ~Restore()
        {
            form->cdsData->EnableControls();
            form->EndGridUpdate();
        }
    } restore{this};

    bookbase::PrintGroups groups(*cdsPrint);
    // Cleared before the test for an open list, so rows of an earlier print job do not remain when
    // there is nothing to print.
    groups.Clear();
    if (!cdsData->Active())
        return 0;
    // Gives an empty text when the copy is closed or has no such field, so a book whose conditions
    // lack these accounts can still print.
    auto openWhere = [this](const char* name) {
        return cdsOpenWhere->Active() && cdsOpenWhere->FindField(QLatin1String(name))
                   ? cdsOpenWhere->FieldByName(QLatin1String(name)).AsString()
                   : QString();
    };
    // One group: every row PrintGroup and DocEntry 1 (a ledger without rows
    // hands over its empty packet).
    groups.AddAll(*cdsData, openWhere("BeginAcctCode"), openWhere("BeginAcctName"));
    groups.Finish();
    return HandOverPrint(objType, caption, cdsOpenWhere, keyField);
}

int TGLBookForm::HandOverPrint(int objType, const QString& caption, ClientDataSet* where, const QString& keyField,
                               const Variant* printPacket)
{
    if (!Shell())
        return 0;
    if (cdsPrint->Active())
        cdsPrint->MergeChangeLog();
    if (where && where->Active())
        where->MergeChangeLog();
    return HandToPrintModule(caption, objType, cdsPrint, where, keyField, printPacket);
}

// ---- column set-up ----------------------------------------------------------

void TGLBookForm::ShowFixSetup()
{
    if (QXDllExport::SysValues.DesignModule) {
        TChildBrowseForm::Setup();
        return;
    }
    // The default is written to the form's own members, so the dialog and the SaveLayout call
    // below use the same number.
    if (LayoutNo.isEmpty())
        LayoutNo = QStringLiteral("0");
    if (ShowNo.isEmpty())
        ShowNo = QStringLiteral("0");
    std::unique_ptr<TBrowseSetupFixForm> dialog(TQXCustomForm::Create<TBrowseSetupFixForm>(this));
    dialog->DataObject = cdsData->ProviderName();
    dialog->ShowNo = ShowNo;
    dialog->LayoutNo = LayoutNo;
    dialog->SetDataSet(cdsData);
    dialog->LoadColumns(grdData);
    if (dialog->ShowModal() != mrOk)
        return;
    // Holds back the view's redraw until all three steps are done; the rows are fitted last, after
    // the columns are in place.
    grdData->BeginUpdate();
    ApplyColumnLayout();
    Relayout(0);
    FitGridToRows();
    grdData->EndUpdate();
    // Without this choice the new columns apply to the open form only and are not saved.
    if (dialog->UpdateConfig())
        SaveLayout(LayoutNo, cdsData->ProviderName(), true);
}

void TGLBookForm::RelayoutGrid()
{
    // The qualified name runs the TQXCustomForm version even if a class further down overrides
    // Relayout.
    TQXCustomForm::Relayout(0);
    FitGridToRows();
}

// ---- filter bar -------------------------------------------------------------

void TGLBookForm::HideFilterBar()
{
    SetFilterBar(false);
}

void TGLBookForm::ShowFilterBar()
{
    SetFilterBar(true);
}

// Under the shell's drawing lock: the other button, the panels, the grid
// fitted to whole rows again.
void TGLBookForm::SetFilterBar(bool shown)
{
    ShellScope lock(ShellScope::Lock);
    // Both buttons sit at the same spot, so one is shown and raised while the other is hidden.
    TQXSpeedButton* now = shown ? btnHideIfBar : btnShowIfBar;
    now->show();
    now->raise();
    (shown ? btnShowIfBar : btnHideIfBar)->hide();
    for (QWidget* panel : FilterBarPanels)
        panel->setVisible(shown);
    m_filterBarShown = shown;
    // Last, because the visibility of the panels decides how much height the grid has.
    FitGridToRows();
}

// ---- state update -----------------------------------------------------------

void TGLBookForm::DataScrolled()
{
    if (BatchPrinting)
        return;
    // Moves at 0, 100 and 250 ms: the first updates at once and starts the timer, the second moves
    // the timeout to 300 ms, the third to 450 ms, where the second and last update runs.
    if (Timer->isActive()) {
        Timer->start();
        return;
    }
    // Started before the update, so a scroll caused by UpdateState itself finds the timer active
    // and only restarts it instead of recursing.
    Timer->start();
    RunStateUpdate();
}

void TGLBookForm::TimerTimer()
{
    // The timer has already stopped when it fires; on a direct call this cancels the pending
    // timeout, so the same update does not run twice.
    Timer->stop();
    RunStateUpdate();
}

void TGLBookForm::RunStateUpdate()
{
    ++m_stateUpdates;
    UpdateState();
}

void TGLBookForm::GridDoubleClick()
{
}

bool TGLBookForm::OpenReadList(bool writable)
{
    ClientDataSet& ds = *cdsData;
    if (!ds.Active())
        return false;
    if (writable)
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).SetReadOnly(false);
    InstallDisplayTexts();
    return true;
}

void TGLBookForm::InstallDisplayTexts()
{
}

void TGLBookForm::DropResultTable(const QString& dropText)
{
    // Meant for a book's destructor, where an escaping exception would end the program.
    try {
        Batches().Run(dropText, {}, BookBatch::BatchRunner::Check::Ignore);
    } catch (const std::exception&) {
    }
}

// ---- shell actions ----------------------------------------------------------

void TGLBookForm::UpdateShellActions()
{
    // The base goes first, so the two states set below have the last word.
    TChildBrowseForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = Shell()) {
        shell->SetActionState(QStringLiteral("DataFind"), false, true);
        shell->SetActionState(QStringLiteral("sbSortBy"), false, true);
    }
}

void TGLBookForm::SortBy()
{
}

TQXSpeedButton* TGLBookForm::AddDrillButton(QHBoxLayout* row, const char* name, const QString& caption, const QString& hint)
{
    // The row must already belong to a widget, which becomes the button's parent and owner.
    auto* b = new TQXSpeedButton(row->parentWidget());
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setToolTip(hint);
    b->setFixedSize(64, 22);
    // With a stretch and the navigation in the row the count is 2, so the button lands at index 1,
    // between them; the next goes to index 2, after the first.
    row->insertWidget(row->count() - 1, b);
    b->setEnabled(false);
    return b;
}

bool TGLBookForm::OpenRowDocument(const char* typeField, const char* entryField, const std::function<void()>& beforeOpen)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return false;
    // The module is resolved before beforeOpen runs, so a row without a module causes no side
    // effects.
    const QString module = QXDllExport::ObjTypeToModuleCode(ledger::Number(*cdsData, typeField));
    if (module.isEmpty())
        return false;
    if (beforeOpen)
        beforeOpen();
    // The entry number is read after beforeOpen, so that callback must leave the current row where
    // it is; otherwise type and number would come from different rows.
    QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                            Variant(ledger::Number(*cdsData, entryField)));
    return true;
}

void TGLBookForm::ColourRowsByText(const QString& field, QList<QPair<QString, QColor>> colours)
{
    // One style object, owned by the form, serves all rows: its colour is set anew just before it
    // is returned, so a returned pointer shows the colour of the latest match.
    auto* style = new platform::ui::GridStyle(this);
    // Replaces any earlier handler, so a book passes all its colours in one call.
    grdData->OnGetContentStyle = [this, field, colours = std::move(colours), style](
                                     int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row == grdData->FocusedRow())
            return nullptr;
        // Looked up on each call and not captured, so the handler holds no field pointer across a
        // reload; a list without the field is drawn uncoloured.
        const platform::Field* f = cdsData->FindField(field);
        if (!f)
            return nullptr;
        const QString text = cdsData->ValueAt(row, f->Index()).ToString();
        // The text must match exactly, and the first matching pair wins, so a later pair with the
        // same text has no effect.
        for (const auto& [rowText, colour] : colours) {
            if (text == rowText) {
                style->SetTextColor(colour);
                return style;
            }
        }
        return nullptr;
    };
}
