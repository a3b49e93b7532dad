/*
 * Builds the list form for a period-end run and carries out the run itself. A Kind supplies what
 * differs between runs, and the derived class adds the per-row check and voucher. PrepareModule
 * reads the access level and loads the list, AfterLoadData makes the loaded rows editable for
 * ticking, and UpdateState derives the buttons from the rows and the level. btnRunClick asks,
 * checks the period and calls Run, which repeats the period check under a lock and processes the
 * ticked rows in one transaction. The list is only the user's worksheet: stored rows are read
 * again into cdsMarks, and the marks are written there.
 */
#include "modules/ledgerruns/LedgerRunForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/ledgerruns/LedgerRunRules.h"
#include "ledger/GLBalanceBatches.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// A missing field and a null both give 0, which is why callers test for values above 0 before
// using a type or key.
int IntOf(ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool DesignMode()
{
    const Variant v = EntryData::SessionVar(QStringLiteral("DesignModule"));
    return !v.IsEmpty() && v.ToBool();
}

// The option row's lock, the first statement of every posting, close and
// period-end run: the row stays locked to the commit, so such runs follow
// one another.
QString LockText(int objType)
{
    // The line break after the second SQL comment is essential: without it the lock statement
    // would become part of that comment and would not run. For object type 2161 the batch starts
    // with "-- rights: 2161".
    return QStringLiteral("-- rights: %1\n-- writes: T0100000\n").arg(objType) + GLBalanceBatches::LockStatement();
}

} // namespace

// The order matters: BuildGrid binds the view to cdsData, so the datasets come first, and both
// panels and the grid must exist before they go into the layout.
TLedgerRunForm::TLedgerRunForm(const Kind& kind, QWidget* parent) : TChildBrowseForm(parent), m_kind(kind)
{
    setObjectName(kind.name);
    SetObjType(kind.objType);
    SetTitle(kind.title);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(kind.listProvider);
    cdsEntry = CreateClientDataSet(QStringLiteral("cdsEntry"));
    cdsEntry->SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    cdsItem = CreateClientDataSet(QStringLiteral("cdsItem"));
    cdsItem->SetProviderName(QStringLiteral("QX_FINDocVoucherIt"));
    cdsSItem = CreateClientDataSet(QStringLiteral("cdsSItem"));
    cdsSItem->SetProviderName(kind.linesProvider);
    // Uses the list's provider, so the rows read again during a run come from the same source as
    // the rows shown, but in a separate dataset that can be sent without the list.
    cdsMarks = CreateClientDataSet(QStringLiteral("cdsMarks"));
    cdsMarks->SetProviderName(kind.listProvider);
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolbar();
    layout->addWidget(pnlTool);
    layout->addWidget(pnlSelect);
    BuildGrid();
    auto* top = new QLabel(this);
    top->setObjectName(QStringLiteral("lbTopSplitter"));
    layout->addWidget(top);
    layout->addWidget(grdData, 1);
    auto* bottom = new QLabel(this);
    bottom->setObjectName(QStringLiteral("lbSplitter"));
    layout->addWidget(bottom);

    SetMainDataSet(cdsData);
    FixedWhereText = kind.fixedWhere;
    FixedOrderText = kind.fixedOrder;
    resize(1000, 560);
}

TLedgerRunForm::~TLedgerRunForm()
{
    // Qt deletes child widgets in the QWidget destructor, after this class's part of the form is
    // gone. The style callback holds this form, so it is detached first; a late repaint would
    // otherwise call RowStyle on a half-destroyed object.
    if (cxgData)
        cxgData->OnGetContentStyle = nullptr;
}

void TLedgerRunForm::BuildToolbar()
{
    pnlTool = new QWidget(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* row = new QHBoxLayout(pnlTool);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    btnShow = ListFormBars::AddSpeedButton(pnlTool, row, "btnShow", m_kind.showCaption);
    btnShow->setToolTip(m_kind.showHint);
    // Without sourceButton the pointer stays null, hence the tests on btnShowRef further on.
    if (m_kind.sourceButton)
        btnShowRef = ListFormBars::AddSpeedButton(pnlTool, row, "btnShowRef", QStringLiteral("原始凭证"));
    row->addSpacing(8);
    auto* label = new QLabel(m_kind.searchLabel, pnlTool);
    label->setObjectName(QStringLiteral("lbValue"));
    row->addWidget(label);
    edValue = new QLineEdit(pnlTool);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(160);
    label->setBuddy(edValue);
    row->addWidget(edValue);
    row->addSpacing(4);
    edTop = ListFormBars::AddTopBox(pnlTool, row);
    edTop->setFixedWidth(130);
    row->addStretch(1);
    btnRun = ListFormBars::AddSpeedButton(pnlTool, row, "btnRun", QStringLiteral("执行"), 56);
    row->addSpacing(8);
    ListFormBars::AddArrowButtons(pnlTool, row, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });

    pnlSelect = new QWidget(this);
    pnlSelect->setObjectName(QStringLiteral("pnlSelect"));
    auto* select = new QHBoxLayout(pnlSelect);
    select->setContentsMargins(4, 2, 4, 2);
    btnSelectAll = ListFormBars::AddSpeedButton(pnlSelect, select, "btnSelectAll", QStringLiteral("选择全部"));
    btnUnSelectAll = ListFormBars::AddSpeedButton(pnlSelect, select, "btnUnSelectAll", QStringLiteral("取消选择"));
    select->addStretch(1);
    pnlSelect->hide();

    // Handlers that load data or open documents go through Guarded, since an exception must not
    // escape into Qt's event loop. btnRunClick has its own try blocks, because its failures also
    // need clean-up.
    connect(btnShow, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { btnShowClick(); }); });
    if (btnShowRef)
        connect(btnShowRef, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { btnShowRefClick(); }); });
    connect(btnRun, &TQXSpeedButton::OnClick, this, [this] { btnRunClick(); });
    connect(btnSelectAll, &TQXSpeedButton::OnClick, this, [this] { btnSelectAllClick(); });
    connect(btnUnSelectAll, &TQXSpeedButton::OnClick, this, [this] { btnUnSelectAllClick(); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { Guarded([this] { edValueValidate(); }); });
    // editingFinished also fires when the box merely loses focus; edTopChanged therefore compares
    // the value before it reloads.
    connect(edTop, &QSpinBox::editingFinished, this, [this] { Guarded([this] { edTopChanged(); }); });
    // Enter in the row limit goes on to the search text.
    if (auto* text = edTop->findChild<QLineEdit*>())
        connect(text, &QLineEdit::returnPressed, edValue, [this] { edValue->setFocus(); });
}

void TLedgerRunForm::BuildGrid()
{
    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    cxgData = grdData->CreateView();
    cxgData->setObjectName(QStringLiteral("cxgData"));
    cxgData->SetDataSet(cdsData);
    cxgData->SetKeyFieldNames(QStringLiteral("DocEntry"));
    for (const Column& c : m_kind.columns) {
        GridColumn* column = cxgData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        const QString field = QLatin1String(c.field);
        // Only the selection column and the columns named in editable accept input. In the
        // reversal run Reverse can be ticked, while ReverseTag is drawn as a check box but stays
        // read-only.
        const bool choice = field == m_kind.selectField || m_kind.editable.contains(field);
        column->SetReadOnly(!choice);
        static const char* const flags[] = {"SelectTag", "Reverse", "ReverseTag", "ApproveTag", "CheckTag",
                                            "DueTag", "Printed", "HandWrtten"};
        if (std::any_of(std::begin(flags), std::end(flags), [&](const char* f) { return field == QLatin1String(f); })) {
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
            column->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        }
        if (choice) {
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
            platform::ui::EditorProperties p = column->Properties();
            // Posts a tick as soon as it is made, so it does not wait in the editor until the user
            // leaves the row.
            p.immediatePost = true;
            column->SetProperties(p);
        }
    }
    if (GridColumn* debit = cxgData->ColumnByFieldName(QStringLiteral("DocDebit"))) {
        debit->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
        debit->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_bold = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_bold->SetFont(bold);
    // The view asks for the style while painting, so the bold row is never stored; UpdateState
    // repaints the viewport to move it.
    cxgData->OnGetContentStyle = [this](int row, const GridColumn*) { return RowStyle(row); };
    AttachGrid(grdData);
    SetGridView(cxgData);
    connect(cxgData, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnShow->isEnabled())
            Guarded([this] { btnShowClick(); });
    });
    // Scrolling changes which source document the buttons refer to. Bulk selection and loading
    // also move the cursor, and both skip the update here because they call UpdateState once when
    // done.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_selecting && !Loading())
            UpdateState();
    };
}

platform::ui::GridStyle* TLedgerRunForm::RowStyle(int row) const
{
    // Grid rows count from 0 and RecNo from 1, so with RecNo 3 it is row 2 that turns bold.
    return HasRows() && row == cdsData->RecNo() - 1 ? m_bold : nullptr;
}

void TLedgerRunForm::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(EntryData::MessageOf(e));
    }
}

// ---- preparation and showing ----------------------------------------------------

void TLedgerRunForm::PrepareModule(bool& canShow)
{
    SetTitle(m_kind.title);
    SetSubTitle(QStringLiteral("处理"));
    m_level = AccessLevel();
    WhereText.clear();
    FixedWhereText = m_kind.fixedWhere;
    FixedOrderText = m_kind.fixedOrder;
    edTop->setValue(TopCount);
    ApplyRights();
    TChildBrowseForm::PrepareModule(canShow);
    // A failing first load shows its message and the form still opens, with an empty list and its
    // buttons disabled.
    Guarded([this] { LoadData(false); });
    // A restored column layout does not show what the rights hide.
    ApplyRights();
    cxgData->SetMultiSelect(true);
    // Focus goes to the first column still visible, which is known only after the second
    // ApplyRights.
    for (int i = 0; i < cxgData->ColumnCount(); ++i)
        if (GridColumn* c = cxgData->Columns(i); c->Visible()) {
            cxgData->SetFocusedColumn(c);
            break;
        }
    UpdateState();
}

void TLedgerRunForm::ShowModule(bool& canShow)
{
    // A form that is closing must not start another load.
    if (Closing())
        return;
    // OpenFocused sets the skip flag, so coming back from a document keeps the ticks the user has
    // made, which a reload would replace. The flag is used up by one showing; the next one reloads
    // again.
    if (cdsData->Active() && !m_skipShowReload) {
        TQXCustomChildForm::ShowModule(canShow);
        Guarded([this] { LoadData(true); });
    } else {
        m_skipShowReload = false;
        TQXCustomChildForm::ShowModule(canShow);
    }
    ApplyRights();
}

void TLedgerRunForm::CloseQuery(bool& canClose)
{
    // Drops an unposted tick, so closing is not held up by an edit that would not be saved anyway.
    if (cdsData->Active() && cdsData->State() != platform::dsBrowse)
        cdsData->Cancel();
    TChildBrowseForm::CloseQuery(canClose);
}

void TLedgerRunForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    ClientDataSet& ds = *cdsData;
    if (ds.Active()) {
        // The choices are the list's own; nothing of it is sent.
        ds.SetReadOnly(false);
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).SetReadOnly(false);
        // A bit column reads as a number on PostgreSQL: its boxes tick on 1.
        for (int i = 0; i < cxgData->ColumnCount(); ++i) {
            GridColumn* c = cxgData->Columns(i);
            const Field* f = ds.FindField(c->FieldName());
            // The choice depends on the field type the server delivered, which is known only after
            // a load, so it cannot be made in BuildGrid. A Boolean field pairs true with a tick,
            // any other type 1.
            if (c->EditorKind() != platform::ui::EditorKind::CheckBox || !f)
                continue;
            platform::ui::EditorProperties p = c->Properties();
            const bool flag = f->DataType() == platform::FieldType::Boolean;
            p.valueChecked = flag ? Variant(true) : Variant(1);
            p.valueUnchecked = flag ? Variant(false) : Variant(0);
            c->SetProperties(p);
        }
        // Comes last, so the derived class finds fields it can write and check boxes that already
        // match their values.
        Loaded();
    }
    UpdateState();
}

// ---- states ---------------------------------------------------------------------

bool TLedgerRunForm::HasRows() const
{
    return cdsData->Active() && !cdsData->IsEmpty();
}

bool TLedgerRunForm::RowSelected(int row)
{
    const Field* f = cdsData->FindField(m_kind.selectField);
    if (!f)
        return false;
    // Reads the value by row index without moving the cursor, so Run can collect the ticked rows
    // without scrolling the list. A null tick counts as not selected.
    const Variant v = cdsData->ValueAt(row, f->Index());
    return !v.IsEmpty() && v.ToBool();
}

void TLedgerRunForm::UpdateState()
{
    // The base class may call this before the toolbar exists, hence the null test. During bulk
    // selection it would run for each row, so the callers do it once afterwards.
    if (!btnShow || m_selecting)
        return;
    const bool rows = HasRows();
    btnShow->setEnabled(rows);
    btnSelectAll->setEnabled(rows);
    btnUnSelectAll->setEnabled(rows);
    // m_level starts at 0, so the run stays disabled until PrepareModule has read the rights.
    btnRun->setEnabled(rows && (m_level == 1 || m_level == 2));
    if (btnShowRef)
        btnShowRef->setEnabled(rows && IntOf(*cdsData, "BaseEntry") > 0 && IntOf(*cdsData, "BaseType") > 0);
    if (cxgData)
        cxgData->viewport()->update();
    UpdateShellActions();
}

void TLedgerRunForm::UpdateShellActions()
{
    if (Closing())
        return;
    // The base class sets its states first, so that the three below have the last word.
    TChildBrowseForm::UpdateShellActions();
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell)
        return;
    shell->SetActionState(QStringLiteral("BillSetup"), DesignMode(), true);
    shell->SetActionState(QStringLiteral("sbKJDoc"), m_kind.sourceButton && btnShow && btnShow->isEnabled(), true);
    shell->SetActionState(QStringLiteral("sbAccessories"), false, true);
}

// ---- list commands ----------------------------------------------------------------

void TLedgerRunForm::edTopChanged()
{
    // Nothing to do if the limit is unchanged; a reload would throw away the ticks.
    if (edTop->value() == TopCount)
        return;
    TopCount = edTop->value();
    LoadData(true);
}

void TLedgerRunForm::edValueValidate()
{
    const QString text = edValue->text().trimmed();
    // Empty text is ignored only when no search is active. After an earlier search it goes on, so
    // that clearing the box can replace the old condition.
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = m_kind.search(text);
    LoadData(true);
}

void TLedgerRunForm::SetAllSelected(bool on)
{
    if (!HasRows())
        return;
    ClientDataSet& ds = *cdsData;
    // An edit in progress is finished first, because the walk below moves off its row.
    if (ds.State() != platform::dsBrowse)
        ds.Post();
    const int recNo = ds.RecNo();
    m_selecting = true;
    ds.DisableControls();
    // The destructor puts things back even if a row fails to post. It resets m_selecting last, so
    // the scroll back to the old row does not trigger UpdateState either.
    struct Restore {
        TLedgerRunForm* form;
        ClientDataSet& ds;
        int recNo;
        ~Restore()
        {
            ds.SetRecNo(recNo);
            ds.EnableControls();
            form->m_selecting = false;
        }
    } restore{this, ds, recNo};
    Field& select = ds.FieldByName(m_kind.selectField);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        select.SetAsBoolean(on);
        ds.Post();
    }
}

void TLedgerRunForm::btnSelectAllClick()
{
    SetAllSelected(true);
    UpdateState();
}

void TLedgerRunForm::btnUnSelectAllClick()
{
    SetAllSelected(false);
    UpdateState();
}

void TLedgerRunForm::OpenFocused(const char* typeField, const char* entryField)
{
    if (!HasRows())
        return;
    const int objType = IntOf(*cdsData, typeField);
    const int entry = IntOf(*cdsData, entryField);
    // A voucher without a source document has no usable type or key, and then nothing is opened.
    if (objType <= 0 || entry <= 0)
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(objType);
    if (code.isEmpty())
        return;
    // Set before the module opens, because showing this form again may follow directly.
    m_skipShowReload = true;
    QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
}

void TLedgerRunForm::btnShowClick()
{
    OpenFocused("ObjType", "DocEntry");
}

void TLedgerRunForm::btnShowRefClick()
{
    OpenFocused("BaseType", "BaseEntry");
}

// ---- the run ----------------------------------------------------------------------

TLedgerRunForm::Period TLedgerRunForm::PeriodOf(const QDate& day)
{
    const QString literal = u'\'' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    // Closing first makes each call read the periods afresh; Run relies on this when it asks a
    // second time under the lock.
    cdsPublic->Close();
    cdsPublic->SetCommandText(QStringLiteral("WHERE PostingFrom <= %1 AND PostingTo >= %1").arg(literal));
    cdsPublic->Open();
    if (cdsPublic->IsEmpty())
        return {0, QStringLiteral("当前记账日期所在期间不存在，不能执行经常性登帐。")};
    const Field& posted = cdsPublic->FieldByName(QStringLiteral("GLPost"));
    // A null GLPost counts as an open period.
    if (!posted.IsNull() && posted.AsBoolean())
        return {0, QStringLiteral("当前记账日期所在期间已经登帐，不能执行经常性登帐。")};
    return {cdsPublic->FieldByName(QStringLiteral("PeriodID")).AsInteger(), QString()};
}

void TLedgerRunForm::btnRunClick()
{
    if (!btnRun->isEnabled())
        return;
    // The rows are tested after the question, so an empty list ends here even if it became empty
    // while the question was open.
    if (QXUtils::AskQuestion(m_kind.question) != 1 || !HasRows())
        return;
    // The session date is taken once and handed on, so the period check, the repeated check and
    // the vouchers all use the same day.
    const QDate today = QXDllExport::GetSysDate().Date();
    Period period;
    try {
        period = PeriodOf(today);
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(EntryData::MessageOf(e));
        return;
    }
    if (!period.stop.isEmpty()) {
        QXUtils::ShowErrorInfo(period.stop);
        return;
    }
    Run(today, period.periodID);
}

void TLedgerRunForm::Run(const QDate& today, int periodID)
{
    ClientDataSet& list = *cdsData;
    ledgerruns::VoucherWriter writer(*cdsEntry, *cdsItem);
    try {
        // Done before the wait state and the transaction begin, so a failure here needs no
        // clean-up beyond its message.
        writer.Prepare();
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(EntryData::MessageOf(e));
        return;
    }
    // A pending tick must be posted before the snapshot and the collection of rows, or neither
    // would reliably include it.
    if (list.State() != platform::dsBrowse)
        list.Post();
    const platform::DataSetSnapshot kept = list.TakeSnapshot();
    const int keptRecNo = list.RecNo();
    // Both lists are filled before the cursor moves. rows holds the 0-based positions for walking
    // the list, entries the matching keys for reading the stored rows in one query.
    QList<int> rows;
    QList<int> entries;
    for (int row = 0; row < list.RecordCount(); ++row)
        if (RowSelected(row)) {
            rows << row;
            entries << list.ValueAt(row, list.FieldByName(QStringLiteral("DocEntry")).Index()).ToInt();
        }

    ledgerruns::VoucherPlan base;
    base.runDate = today;
    base.periodID = periodID;

    QXDllExport::BeginWait();
    list.DisableControls();
    for (TQXSpeedButton* b : {btnRun, btnShow, btnSelectAll, btnUnSelectAll})
        b->setEnabled(false);
    QString failure;
    try {
        // If an exception leaves this block, the transaction object goes out of scope uncommitted,
        // before the catch block builds the message.
        QXDllExport::ServerTransaction transaction;
        // Must come before the period is read again: once the lock is held, a close that takes the
        // same lock can no longer slip in between this check and the commit.
        QXDllExport::ExecuteBatch(LockText(m_kind.objType));
        // A close committed while the list was open shows here.
        const Period again = PeriodOf(today);
        if (!again.stop.isEmpty())
            throw platform::Error(again.stop);
        // With nothing ticked no voucher is made; the run still commits and the list is reloaded.
        if (!entries.isEmpty()) {
            ClientDataSet& stored = *cdsMarks;
            stored.Close();
            stored.SetCommandText(QStringLiteral("WHERE ") + ledgerruns::KeyList(entries));
            stored.Open();
            for (int i = 0; i < stored.FieldCount(); ++i)
                stored.Fields(i).SetReadOnly(false);
            for (int row : rows) {
                // Positions count from 0 and RecNo from 1, so row 4 is record 5.
                list.SetRecNo(row + 1);
                const Variant entry = list.FieldByName(QStringLiteral("DocEntry")).Value();
                // The stored rows need not come in the list's order, so each is found by its key.
                // One that is missing has been deleted since the load, and it stops the whole run,
                // not just its own row.
                if (!stored.Locate(QStringLiteral("DocEntry"), entry))
                    throw platform::Error(QStringLiteral("“%1”已被其他用户删除，请刷新列表后重新执行。")
                                              .arg(list.FieldByName(QStringLiteral("DocSNum")).AsString()));
                if (const QString changed = ChangedSinceLoad(list, stored); !changed.isEmpty())
                    throw platform::Error(changed);
                // Refilled for each voucher, because RunRow takes the source lines from cdsSItem
                // and must not see those of the previous row.
                cdsSItem->Close();
                cdsSItem->SetCommandText(QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(entry.ToInt()));
                cdsSItem->Open();
                // RunRow writes the marks into this open edit. Post keeps them in the client
                // dataset, and the marks of all rows are sent together after the loop.
                stored.Edit();
                RunRow(list, stored, writer, base);
                stored.Post();
            }
            QXDllExport::ApplyUpdatesChecked(stored);
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        failure = EntryData::MessageOf(e);
        // A non-empty text is the only sign of failure for the code below, so an exception without
        // a message must still get one; otherwise the run would be treated as successful.
        if (failure.isEmpty())
            failure = QStringLiteral("执行失败。");
    }
    if (!failure.isEmpty()) {
        list.RestoreSnapshot(kept);
        // The restored list is opened for editing again, as after a load, so the user can change
        // the ticks and retry.
        list.SetReadOnly(false);
        for (int i = 0; i < list.FieldCount(); ++i)
            list.Fields(i).SetReadOnly(false);
        if (keptRecNo > 0 && keptRecNo <= list.RecordCount())
            list.SetRecNo(keptRecNo);
    }
    // The controls and the wait state are restored before any message box, so the user reads the
    // warning over a list that is already back in its old state.
    list.EnableControls();
    QXDllExport::EndWait();
    if (!failure.isEmpty()) {
        UpdateState();
        QXUtils::ShowWarningInfo(failure);
        return;
    }
    // The vouchers are committed by now, so a failing reload only shows its own message.
    // UpdateState then enables the buttons that were disabled for the run.
    Guarded([this] { LoadData(true); });
    UpdateState();
}
