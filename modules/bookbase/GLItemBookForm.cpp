/*
 * Supplies the shared behaviour of the check-item book forms in their own and linked variants:
 * building the condition frame, running a guarded query, and opening the next book from a row. A
 * book calls CreateFrame before PrepareItemBook, because the latter uses the frame's condition
 * record without checking for it. User actions and shell parameters change that record, LoadData
 * queries from it through RunItemQuery, and the snapshot cdsOpenWhere remembers the conditions
 * behind the rows on show. Two flags, Querying and QueryBusy, keep changes to the record from
 * starting a load at the wrong moment.
 */
#include "modules/bookbase/GLItemBookForm.h"

#include "client/IQXShell.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookLooks.h"
#include "modules/glqueryframes/FinGLItemBalanceIfDBFrame.h"
#include "modules/glqueryframes/FinGLItemSBalanceIfDBFrame.h"
#include "ledger/GLItemCaseBatches.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QHBoxLayout>
#include <QLineEdit>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const QString kAll = QStringLiteral("全部");

bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

void SetText(ClientDataSet& ds, const char* field, const QString& text)
{
    ds.FieldByName(QLatin1String(field)).SetAsString(text);
}

// The shell's wait cursor and drawing lock around a linked opening; the
// lock is ended at every level afterwards (the opened form may leave one).
struct WaitAndLock {
    // The shell pointer is kept from construction, so the destructor undoes the calls on the same
    // shell. Without a shell, both ends do nothing.
    WaitAndLock() : shell(QXDllExport::ShellIntf)
    {
        if (shell) {
            shell->BeginWait();
            shell->BeginUpdate();
        }
    }
    ~WaitAndLock()
    {
        if (shell) {
            shell->EndUpdate(true);
            shell->EndWait(false);
        }
    }
    // A copy would end the lock and the wait cursor a second time.
    WaitAndLock(const WaitAndLock&) = delete;
    WaitAndLock& operator=(const WaitAndLock&) = delete;
    IQXShell* shell;
};

// The index of the stretch in plCK's row: option boxes go before it, in
// the order they are made.
int StretchIndex(QHBoxLayout* row)
{
    // Inserting a box at the stretch's index pushes the stretch one place right. With one box at 0
    // and the stretch at 1, the next box lands at 1 and the stretch moves to 2, which keeps
    // creation order. A row without a stretch gives 0, so boxes then go to the front.
    for (int i = 0; i < row->count(); ++i)
        if (row->itemAt(i)->spacerItem())
            return i;
    return 0;
}

} // namespace

// ---- free helpers --------------------------------------------------------------

QString bookbase::NoDataPrompt(const QString& title)
{
    return QStringLiteral("请指定") + title + QStringLiteral("查询条件后，单击刷新数据按钮！");
}

bool bookbase::CanDrill(int accessLevel)
{
    return accessLevel >= 1 && accessLevel <= 3;
}

bool bookbase::IsOfficeType(const QString& itemType)
{
    return itemType == QLatin1String("SO") || itemType == QLatin1String("PO");
}

// Equal periods pass: with start period 5, a begin of 5 is accepted and 4 raises the error.
void bookbase::CheckBeginPeriod(int beginPeriodID, int glStartPeriodID)
{
    if (beginPeriodID < glStartPeriodID)
        throw platform::Error(QStringLiteral("开始期间不能小于总账启用期间！"));
}

// For an "SO" row with code "D1" and level code "D1.02", ItemCode becomes "D1.02"; for a type
// other than the two office ones it would be "D1". Project and ItemLevelCode get the level code in
// both cases.
void bookbase::SetPacketItem(ClientDataSet& packet, const QString& itemType, const RowItem& item)
{
    packet.FieldByName(QStringLiteral("ItemID")).SetValue(item.id);
    SetText(packet, "ItemCode", IsOfficeType(itemType) ? item.levelCode : item.code);
    SetText(packet, "ItemDesc", item.name);
    SetText(packet, "ItemLevelCode", item.levelCode);
    SetText(packet, "ItemFTCode", item.ftCode);
    SetText(packet, "Project", item.levelCode);
}

// DetailType is left as it is, so the packet still says which kind of detail the target book
// shows, with no single detail object chosen.
void bookbase::ClearPacketDetail(ClientDataSet& packet)
{
    packet.FieldByName(QStringLiteral("DetailID")).Clear();
    for (const char* field : {"DetailCode", "DetailLevelCode", "DetailFTCode", "DetailProject"})
        packet.FieldByName(QLatin1String(field)).Clear();
    SetText(packet, "DetailDesc", kAll);
}

// The handler fills in the display text and leaves the stored value alone. The value is trimmed
// first, so padding does not spoil the match. A null field is accepted and ignored.
void bookbase::ShowDirection(Field* field)
{
    if (field)
        field->OnGetText = [](Field& self, QString& text, bool) { text = bookbase::DirectionText(self.AsString().trimmed()); };
}

platform::ui::LookupComboBox* bookbase::NewDetailTypeBox(QWidget* parent)
{
    auto* box = new platform::ui::LookupComboBox(parent);
    box->setObjectName(QStringLiteral("edDetailType"));
    box->setFixedWidth(129);
    box->SetDropDownRows(18);
    return box;
}

// ---- the form ----------------------------------------------------------------------

TGLItemBookForm::TGLItemBookForm(const Names& names, Twin twin, QWidget* parent)
    : TGLBookForm(parent), m_names(names), m_twin(twin)
{
    m_grid.Attach(grdData);
    // Both flags start set, so option boxes added while the form is being built cannot load.
    // PrepareItemBook clears Querying, while QueryBusy stays set until the first query has ended.
    QueryBusy = true;
    Querying = true;
    setWindowTitle(IsLinked() ? names.title + QStringLiteral(" - 联查") : names.title);
    SetObjType(names.objType);
    // The own twin knows at once whether it may drill down; the linked one
    // learns it from the record it is given.
    if (!IsLinked())
        DrillRight = RightOf(names.drillObjType);
    cdsData->SetProviderName(names.provider);
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));

    // The cast is unchecked: plCK must have a QHBoxLayout by now. AddItemOption and AddPlainOption
    // rely on the same.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    btnShow = new TQXSpeedButton(plCK);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->SetCaption(names.showCaption);
    btnShow->setToolTip(names.showHint);
    btnShow->setFixedSize(64, 24);
    // Stays disabled until UpdateDrillButton finds both rows and a sufficient right.
    btnShow->setEnabled(false);
    // Right of the stretch, left of the navigation buttons.
    row->insertWidget(StretchIndex(row) + 1, btnShow);
    // DrillDown is virtual and is called at click time, so the book's override runs although the
    // connection is made in the base constructor.
    connect(btnShow, &TQXSpeedButton::OnClick, this, [this] { bookbase::Guarded([this] { DrillDown(); }); });
}

// The result table is dropped only if a frame was made. Automatic refresh is switched off before
// the selectors are freed, while the frame still exists. Deleting the frame here also takes it out
// of its parent plNote, so Qt does not delete it again, and clearing the pointer makes Where()
// return nullptr from then on.
TGLItemBookForm::~TGLItemBookForm()
{
    if (QueryFrame) {
        DropResultTable(m_names.dropResultText);
        SetNoAutoRefresh(true);
        QueryFrame->FreeSelectors();
    }
    delete QueryFrame;
    QueryFrame = nullptr;
}

QString TGLItemBookForm::OwnModuleCode() const
{
    return IsLinked() ? m_names.moduleCode + QStringLiteral("S") : m_names.moduleCode;
}

QString TGLItemBookForm::DrillModuleCode() const
{
    return IsLinked() ? m_names.drillModule + QStringLiteral("S") : m_names.drillModule;
}

QString TGLItemBookForm::BookTitle() const
{
    return IsLinked() ? m_names.linkedTitle : m_names.title;
}

// The cast holds because CreateFrame makes exactly this class for the own twin. Before CreateFrame
// the result is nullptr for both twins, so callers must test it.
TFinGLItemBalanceIfDBFrame* TGLItemBookForm::OwnFrame() const
{
    return IsLinked() ? nullptr : static_cast<TFinGLItemBalanceIfDBFrame*>(QueryFrame);
}

ClientDataSet* TGLItemBookForm::Where() const
{
    return QueryFrame ? QueryFrame->cdsWhere : nullptr;
}

// The empty result doubles as the sign that no item type is chosen, and RunItemQuery refuses to
// run on it.
QString TGLItemBookForm::ItemTypeText() const
{
    const ClientDataSet* where = Where();
    if (!where)
        return QString();
    const QString type = where->FieldByName(QStringLiteral("ItemType")).AsString();
    return type.isEmpty() ? QString() : QueryFrame->CaptionOf(type);
}

void TGLItemBookForm::SetNoAutoRefresh(bool on)
{
    // The linked frame never refreshes by itself (its flag stays set).
    if (TFinGLItemBalanceIfDBFrame* own = OwnFrame())
        own->NoAutoRefresh = on;
}

// An object type of zero or less means no right, and the shell is not asked.
int TGLItemBookForm::RightOf(int objType)
{
    if (objType <= 0)
        return 0;
    return QXDllExport::CheckRight(objType);
}

// A missing frame, a missing field or a null value gives 0, which CanDrill rejects, so the drill
// button stays disabled.
void TGLItemBookForm::ReadLinkedRight()
{
    ClientDataSet* where = Where();
    const Field* ref = where ? where->FindField(QStringLiteral("RefDataType")) : nullptr;
    DrillRight = ref && !ref->IsNull() ? RightOf(ref->AsInteger()) : 0;
}

// ---- preparation ------------------------------------------------------------------

void TGLItemBookForm::CreateFrame()
{
    SetTitle(BookTitle());
    SetSubTitle(QStringLiteral("查阅"));
    if (IsLinked()) {
        auto* frame = new TFinGLItemSBalanceIfDBFrame(plNote);
        // Every reload the frame asks for goes through LoadData, the same path the option boxes
        // use.
        frame->OnRefresh = [this](int) { LoadData(true); };
        QueryFrame = frame;
    } else {
        auto* frame = new TFinGLItemBalanceIfDBFrame(plNote);
        frame->OnReload = [this](int) { LoadData(true); };
        QueryFrame = frame;
    }
    QueryFrame->setFont(font());
    QueryFrame->InitFrame();
    ClientDataSet& where = *QueryFrame->cdsWhere;
    // Fields can be written only in edit state, and InitFrame may have left the record in either
    // state.
    if (!Editing(where))
        where.Edit();
    where.FieldByName(QStringLiteral("OnlyIsNode")).SetAsBoolean(true);
    where.Post();
    // Boxes added before the frame existed had no record to bind to and are bound here.
    // AddItemOption binds at once when the frame is there, so a book may add its boxes before or
    // after this call.
    BindItemOptions();
}

void TGLItemBookForm::PrepareItemBook(bool& canShow, const QString& orderBy)
{
    WhereText.clear();
    FixedOrderText = orderBy;
    // The batch texts are copied into locals so that the lambda owns its own strings and does not
    // depend on the form.
    const QString init = m_names.initResultText;
    const QString drop = m_names.dropResultText;
    PrepareBook(
        canShow, QueryFrame->cdsWhere, IsLinked() ? QString() : bookbase::NoDataPrompt(BookTitle()),
        [init, drop](BookBatch::BatchRunner& batches) {
            batches.Run(drop, {}, BookBatch::BatchRunner::Check::Ignore);
            batches.Run(init, {}, BookBatch::BatchRunner::Check::Ignore);
        },
        IsLinked() ? QString() : QStringLiteral("-1=1"));
    // Print hands this record on for the linked twin.
    WhereDataSet = QueryFrame->cdsWhere;
    // The first, empty load is done: the frame's refresh and the shell's
    // parameters may query from now on.
    Querying = false;
}

platform::ui::CheckBox* TGLItemBookForm::AddItemOption(const QString& name, const QString& caption,
                                                       const QString& field)
{
    auto* box = new platform::ui::CheckBox(caption, plCK);
    box->setObjectName(name);
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    row->insertWidget(StretchIndex(row), box);
    m_itemOptions.append({box, field});
    // The record is posted before loading, so the query sees the new value. If either flag is set,
    // the click changes the condition and nothing is loaded, which also stops a box that changes
    // during a query from starting another one inside it.
    connect(box, &platform::ui::CheckBox::EditValueChanged, this, [this, box] {
        ClientDataSet* record = box->DataSet();
        if (record && Editing(*record))
            record->Post();
        if (!Querying && !QueryBusy)
            LoadData(true);
    });
    if (Where())
        box->SetDataBinding(Where(), field);
    return box;
}

platform::ui::CheckBox* TGLItemBookForm::AddPlainOption(const QString& name, const QString& caption,
                                                        const std::function<void()>& clicked)
{
    auto* box = new platform::ui::CheckBox(caption, plCK);
    box->setObjectName(name);
    box->SetEditValue(Variant(false));
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    row->insertWidget(StretchIndex(row), box);
    // Qt emits clicked for user action but not for setChecked, so setting the box from code does
    // not run the callback.
    connect(box, &QCheckBox::clicked, this, [this, clicked] {
        if (!Querying && clicked)
            clicked();
    });
    return box;
}

void TGLItemBookForm::BindItemOptions()
{
    for (const ItemOption& option : m_itemOptions)
        option.box->SetDataBinding(Where(), option.field);
}

// ---- the query ----------------------------------------------------------------------

GLItemCaseBatches::Periods TGLItemBookForm::QueryPeriods()
{
    // Where() must not be null here, which RunItemQuery ensures. A begin year text that is not a
    // number becomes 0.
    const ClientDataSet& where = *Where();
    const int beginYear = QueryFrame->Conditions().beginYearText.trimmed().toInt();
    GLItemCaseBatches::Periods p =
        GLItemCaseBatches::ShellPeriods(where.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(),
                                 where.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), beginYear);
    // The year-begin look-up is made for case Three alone. It goes through cdsPublic, which
    // OpenDrillDown also refills, so nothing may be kept there between calls.
    if (GLItemCaseBatches::ChooseCase(p) == GLItemCaseBatches::Case::Three)
        p.yearBegin = GLItemCaseBatches::YearBeginPeriod(*cdsPublic, beginYear, p.glStart);
    return p;
}

void TGLItemBookForm::StampConditions(ClientDataSet& where)
{
    Q_UNUSED(where);
}

// The early return comes before any flag is touched, so a refused query leaves the state, the
// snapshot and the rows as they were.
bool TGLItemBookForm::RunItemQuery(const std::function<void(const GLItemCaseBatches::Periods& periods)>& body)
{
    if (!QueryFrame || Querying || ItemTypeText().isEmpty())
        return false;
    QueryBusy = true;
    SetNoAutoRefresh(true);
    ClientDataSet& where = *QueryFrame->cdsWhere;
    // A pending edit is posted so that the query works on what the user last entered.
    if (Editing(where))
        where.Post();
    const bool ok = RunGuardedLoad([&] {
        QueryFrame->ResolvePeriods();
        const GLItemCaseBatches::Periods periods = QueryPeriods();
        // Raises before the record is edited, so a begin period that is too early leaves no
        // half-written fields. The error ends the guarded load, body is not run and the result is
        // false.
        bookbase::CheckBeginPeriod(periods.begin, periods.glStart);
        where.Edit();
        where.FieldByName(QStringLiteral("OnlyIsNode")).SetAsBoolean(true);
        SetText(where, "CurrName", QueryFrame->Conditions().currName);
        SetText(where, "ItemTypeDesc", ItemTypeText());
        // Comes after the common fields, so a book's override can replace them as well as add its
        // own.
        StampConditions(where);
        where.Post();
        where.MergeChangeLog();
        body(periods);
    });
    // RunGuardedLoad's final part has copied the record into the snapshot.
    QueryBusy = false;
    // Reached after a failed load too, because failure is reported through ok. Without this, the
    // option boxes and the frame's refresh would stay blocked.
    SetNoAutoRefresh(false);
    UpdateDrillButton();
    return ok;
}

void TGLItemBookForm::UpdateDrillButton()
{
    btnShow->setEnabled(cdsData->Active() && !cdsData->IsEmpty() && bookbase::CanDrill(DrillRight));
}

// ---- module parameters ---------------------------------------------------------------

void TGLItemBookForm::ShowTableCaption(const ClientDataSet& where)
{
    const platform::Field* f = where.FindField(QStringLiteral("TableCaption"));
    const QString caption = f ? f->AsString() : QString();
    // A missing field counts as an empty caption. The linked twin takes over even an empty one.
    if (IsLinked() || !caption.isEmpty())
        SetTitle(caption);
}

platform::ui::GridColumn* TGLItemBookForm::Column(const QString& fieldName) const
{
    return m_grid.Column(fieldName);
}

platform::ui::GridBand* TGLItemBookForm::Band(int index) const
{
    return m_grid.Band(index);
}

// Compares the snapshot, which describes the rows on show, with the live record. With "SO" in the
// snapshot and "PO" in the record, the list no longer fits and the answer is false. A field absent
// from the snapshot also counts as a difference.
bool TGLItemBookForm::KeepsResult() const
{
    const ClientDataSet* where = Where();
    if (!where || !cdsData->Active() || !cdsOpenWhere->Active() || cdsOpenWhere->IsEmpty())
        return false;
    for (const char* name : {"ItemType", "DetailType"}) {
        const QString field = QLatin1String(name);
        const Field* shot = cdsOpenWhere->FindField(field);
        if (!shot || shot->AsString() != where->FieldByName(field).AsString())
            return false;
    }
    return true;
}

// The table is emptied before LoadList reads it, so the old rows disappear. The prompt uses the
// current title, which ShowTableCaption may have changed.
void TGLItemBookForm::ResetResult()
{
    Batches().Run(m_names.dropResultText, {}, BookBatch::BatchRunner::Check::Ignore);
    Batches().Run(m_names.initResultText, {}, BookBatch::BatchRunner::Check::Ignore);
    LoadList();
    ResetColumns();
    ShowNoDataHint(bookbase::NoDataPrompt(GetTitle()));
}

void TGLItemBookForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    Q_UNUSED(name);
    if (!QueryFrame)
        return;
    // Loading the conditions changes the record and with it the bound boxes; the flag keeps those
    // changes from querying one by one.
    Querying = true;
    // Clears Querying on every way out, including an error partway through the steps below.
    struct Done {
        TGLItemBookForm* form;
        ~Done() { form->Querying = false; }
    } done{this};
    bookbase::Guarded([&] {
        BeginModuleParams();
        // An empty value leaves the frame's conditions as they are and skips ConditionsLoaded.
        const QString packet = value.IsEmpty() ? QString() : value.ToString();
        if (!packet.isEmpty()) {
            QueryFrame->LoadConditions(kind, packet);
            ConditionsLoaded();
        }
        if (kind == QLatin1String("O")) {
            // The right must be read before loading, because RunItemQuery ends by setting the
            // drill button from it.
            if (IsLinked())
                ReadLinkedRight();
            // RunItemQuery refuses to work while Querying is set, so the flag is lifted for this
            // one load and set again for the EndModuleParams hook.
            Querying = false;
            LoadData(true);
            Querying = true;
        } else if (!KeepsResult()) {
            if (IsLinked())
                ReadLinkedRight();
            ResetResult();
        }
        EndModuleParams();
    });
}

void TGLItemBookForm::EndModuleParams()
{
    UpdateDrillButton();
}

// ---- drill-down, printing, set-up -----------------------------------------------------

int TGLItemBookForm::OpenDrillDown(const std::function<void(ClientDataSet& packet)>& setFields)
{
    // The packet is built from the snapshot and not from the live record, so the opened book
    // matches the rows on show even if the conditions were changed since.
    if (!cdsOpenWhere->Active() || cdsOpenWhere->IsEmpty() || !cdsData->Active() || cdsData->IsEmpty())
        return 0;
    WaitAndLock scope;
    // cdsPublic may still hold the result of a period look-up, so it is closed before it takes the
    // snapshot's data.
    cdsPublic->Close();
    cdsPublic->SetData(cdsOpenWhere->Data());
    cdsPublic->Edit();
    try {
        if (IsLinked()) {
            // Both values are read before either is written, otherwise the swap would lose one:
            // DataType 10 and RefDataType 20 become 20 and 10.
            const Variant own = cdsPublic->FieldByName(QStringLiteral("DataType")).Value();
            const Variant ref = cdsPublic->FieldByName(QStringLiteral("RefDataType")).Value();
            cdsPublic->FieldByName(QStringLiteral("DataType")).SetValue(ref);
            cdsPublic->FieldByName(QStringLiteral("RefDataType")).SetValue(own);
            SetText(*cdsPublic, "RefMCode", OwnModuleCode());
        } else {
            cdsPublic->FieldByName(QStringLiteral("DataType")).SetAsInteger(m_names.objType);
        }
        // Runs last, with the packet still in edit state, so a book can override the fields set
        // above.
        if (setFields)
            setFields(*cdsPublic);
        cdsPublic->Post();
    } catch (...) {
        // Takes cdsPublic out of edit state before the error goes on to the caller; the scope
        // object then releases the lock and the wait cursor.
        cdsPublic->Cancel();
        throw;
    }
    // Folds the edits into the data before it is written out as XML.
    cdsPublic->MergeChangeLog();
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return 0;
    return shell->OpenModule(DrillModuleCode(), Handle(), QStringLiteral("O"), QStringLiteral("O"),
                             Variant(cdsPublic->XMLData()));
}

// The button's state is the single gate for both ways of drilling down, so rows and right are not
// checked again here.
void TGLItemBookForm::GridDoubleClick()
{
    if (btnShow->isEnabled())
        bookbase::Guarded([this] { DrillDown(); });
}

void TGLItemBookForm::Print()
{
    if (!IsLinked()) {
        TGLBookForm::Print();
        return;
    }
    // The scope covers the hand-over to the print module. The condition record is passed only
    // while it is open, otherwise nullptr takes its place.
    QXDllExport::WaitScope wait;
    HandToPrintModule(GetTitle(), m_names.objType, cdsData,
                      WhereDataSet && WhereDataSet->Active() ? WhereDataSet : nullptr, grdData->KeyFieldNames());
}

void TGLItemBookForm::Setup()
{
    ShowFixSetup();
}
