#include "modules/statementbook/StatementFormulaForm.h"

#include "modules/statementbook/StatementBookTempletForAcctSelForm.h"
#include "modules/statementbook/TemplateItemTree.h"

#include "client/ShellText.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// For fields the dataset must have: the result is a reference, so callers have no missing case to
// test. Int, Text and Put below look the field up first and pass over one that isn't there, which
// lets shared code name account fields in both kinds.
platform::Field& F(ClientDataSet& ds, const char* name) { return ds.FieldByName(QLatin1String(name)); }
const platform::Field& F(const ClientDataSet& ds, const char* name) { return ds.FieldByName(QLatin1String(name)); }
// Null and a missing field both read as 0, so callers treat 0 as "no value": no account, no item,
// no column.
int Int(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
QString Text(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}
void Put(ClientDataSet& ds, const char* name, const Variant& value)
{
    if (platform::Field* f = ds.FindField(QLatin1String(name)))
        f->SetValue(value);
}
// An edit already under way is kept as it is, so values put earlier into the same row stay part of
// one post.
void EnsureEdit(ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}
void PostIfEditing(ClientDataSet& ds)
{
    if (ds.Active() && (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert))
        ds.Post();
}

// The order is relied on by position: CopyLines reads the operator at index 1 and the value type
// at index 2, and ImportPicked builds its lines in this same seven-field order. A field moved or
// added here must be moved or added there too.
const char* const AccountLine[] = {"IDNum", "SumType", "AcctValueType", "AcctID", "AcctCode", "ItemAcctCode", "AcctName"};
const char* const SubtotalLine[] = {"IDNum", "SumType", "SumItemID"};

} // namespace

namespace statementbook {

// Reads the columns up to the first row whose ColNum is 0 or null: numbers 1, 2, 0, 3 give two
// columns, and the 3 is not reached. An empty packet gives an empty list.
QList<ValueColumn> ValueColumns(const QString& packet)
{
    QList<ValueColumn> columns;
    if (packet.isEmpty())
        return columns;
    ClientDataSet table;
    table.SetXMLData(packet);
    for (table.First(); !table.Eof(); table.Next()) {
        if (Int(table, "ColNum") == 0)
            break;
        columns.append({Int(table, "ColNum"), Text(table, "Caption"), Text(table, "ValueSource"), Text(table, "ValueDefault")});
    }
    return columns;
}

} // namespace statementbook

TStatementFormulaForm::TStatementFormulaForm(Kind kind, QWidget* parent) : TFindDialogForm(parent), m_kind(kind)
{
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsSumType = CreateClientDataSet(QStringLiteral("cdsSumType"));
    cdsSumType->AddField(QStringLiteral("SumType"), platform::FieldType::WideString, 1);
    cdsSumType->CreateDataSet();
    for (const char* s : {"+", "-"}) {
        cdsSumType->Append();
        F(*cdsSumType, "SumType").SetAsString(QLatin1String(s));
        cdsSumType->Post();
    }
    // Folds the two inserts into the base data, so the operator list carries no pending changes.
    cdsSumType->MergeChangeLog();

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLineEdit(this);
    lbTitle->setReadOnly(true);
    outer->addWidget(lbTitle);
    grdData = new platform::ui::Grid(this);
    tvData = grdData->CreateView();
    tvData->SetDataSet(cdsData);
    tvData->SetEditing(true);
    tvData->SetGoToNextCellOnEnter(true);
    const auto column = [this](const char* field, const char* caption, int width, bool readOnly) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("tvData") + QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
        c->SetReadOnly(readOnly);
        return c;
    };
    // Makes a column a drop-down over another dataset: the row stores the key field and the list
    // displays the shown one. For the value type those are PropValue and Remark; for the operator
    // both are SumType.
    const auto lookup = [](platform::ui::GridColumn* c, ClientDataSet* list, const char* key, const char* shown) {
        platform::ui::EditorProperties p = c->Properties();
        p.listDataSet = list;
        p.keyFieldNames = QLatin1String(key);
        p.listFieldNames = QLatin1String(shown);
        p.resultFieldName = QLatin1String(shown);
        p.showListHeader = false;
        p.immediatePost = true;
        c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
        c->SetProperties(p);
    };
    column("IDNum", "#", 36, true);
    lookup(column("SumType", "运算符", 60, false), cdsSumType, "SumType", "SumType");
    if (m_kind == Kind::Account) {
        cdsValueType = CreateClientDataSet(QStringLiteral("cdsValueType"));
        cdsValueType->SetProviderName(QStringLiteral("QX_BMListProperty"));
        cdsValueType->SetCommandText(QStringLiteral("WHERE (PropType = 'AcctValueType') ORDER BY PropType, SortNo"));
        cdsValueType->SetRemoteServer(QXDllExport::AppServer);
        lookup(column("AcctValueType", "取值", 150, false), cdsValueType, "PropValue", "Remark");
        platform::ui::GridColumn* code = column("ItemAcctCode", "科目代码", 110, false);
        code->SetEditorKind(platform::ui::EditorKind::Button);
        // The button is the second way to an account besides typing a code. The picker yields only
        // an id, so the full record is fetched through m_lookup and then takes the same path as a
        // typed code, WriteAccount. An id of 0 means nothing was picked, and a blank row takes no
        // account.
        connect(code, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
            const int acctID = PickAccount ? PickAccount() : 0;
            if (acctID <= 0)
                return;
            m_lookup->Close();
            m_lookup->SetCommandText(QStringLiteral("WHERE AcctID = ") + QString::number(acctID));
            m_lookup->Open();
            if (!m_lookup->IsEmpty() && IsLineRow())
                WriteAccount(*m_lookup);
        });
        column("AcctName", "科目名称", 200, true);
        m_lookup = CreateClientDataSet(QStringLiteral("cdsLookup"));
        m_lookup->SetProviderName(QStringLiteral("QX_BMListAccounting"));
        m_lookup->SetRemoteServer(QXDllExport::AppServer);
    } else {
        cdsItems = CreateClientDataSet(QStringLiteral("cdsItems"));
        cdsItems->SetProviderName(QStringLiteral("QX_StatementBookTempletItem"));
        cdsItems->SetRemoteServer(QXDllExport::AppServer);
        lookup(column("SumItemID", "项", 260, false), cdsItems, "ItemID", "ItemName");
    }
    outer->addWidget(grdData, 1);

    auto* buttons = new QHBoxLayout;
    btnImport = new QToolButton(this);
    btnImport->setPopupMode(QToolButton::MenuButtonPopup);
    pmImport = new QMenu(btnImport);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    buttons->addWidget(btnImport);
    if (m_kind == Kind::Account) {
        btnOther = new QPushButton(QStringLiteral("导入其它报表项目"), this);
        btnOther->setToolTip(QStringLiteral("导入其它报表项目"));
        buttons->addWidget(btnOther);
        connect(btnOther, &QPushButton::clicked, this, [this] {
            TFinGLRTempForAcctSelForm* picker = Picker();
            if (RunPicker(*picker))
                ImportPicked(picker->Result);
        });
    }
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // The button's main part runs the first menu entry, the one whose text BuildImportMenu puts on
    // the button, so label and action agree. The other columns are reached through the arrow.
    connect(btnImport, &QToolButton::clicked, this, [this] {
        if (!pmImport->actions().isEmpty())
            ImportColumn(pmImport->actions().first()->data().toInt());
    });
    // Confirm has to run before accept, so that ItemSet already holds the new terms when the
    // caller's exec returns. Cancelling skips it, and the edits stay in the working copy.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        Confirm();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Ten rows fit the grid.
    grdData->setMinimumHeight(tvData->HeaderHeight() + 10 * tvData->DataRowHeight() + 2 * grdData->frameWidth() + 4);
    cdsData->AfterScroll = [this](ClientDataSet&) { KeepOnLines(); };
    // PickAccount and RunPicker are replaceable functions, so a caller can supply a choice without
    // a modal window. This default builds the picker on first use and keeps it for later calls; a
    // cancelled or empty pick comes back as 0.
    PickAccount = [this] {
        if (!m_accountPicker) {
            m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
            m_accountPicker->LeafOnly = false;   // any account, not only leaves
            m_accountPicker->setWindowTitle(QStringLiteral("从清单选择"));
        }
        if (m_accountPicker->exec() != QDialog::Accepted || !m_accountPicker->cdsData->Active() ||
            m_accountPicker->cdsData->IsEmpty())
            return 0;
        return Int(*m_accountPicker->cdsData, "AcctID");
    };
    RunPicker = [](TFinGLRTempForAcctSelForm& picker) { return picker.exec() == QDialog::Accepted; };
    resize(560, 400);
}

TStatementFormulaForm::~TStatementFormulaForm()
{
    // The handler captures this form. Cleared here, it can't run KeepOnLines on members already
    // destroyed if the dataset still scrolls while the base class is torn down.
    cdsData->AfterScroll = nullptr;
}

TFinGLRTempForAcctSelForm* TStatementFormulaForm::Picker()
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TFinGLRTempForAcctSelForm>(this);
    return m_picker;
}

// Lists the fields that make up a term for this kind. Row keys such as TempID, ItemID, ColNum and
// RowID are left out, so clearing or copying a term doesn't touch the row's identity.
QStringList TStatementFormulaForm::TermFields() const
{
    QStringList fields;
    if (m_kind == Kind::Account)
        for (const char* f : AccountLine)
            fields << QLatin1String(f);
    else
        for (const char* f : SubtotalLine)
            fields << QLatin1String(f);
    return fields;
}

// Tells whether the current row names an account or item. This is separate from IsLineRow: a
// finished line passes both tests, the next line has a number but no term, and a blank row has
// neither.
bool TStatementFormulaForm::HasTerm() const
{
    return m_kind == Kind::Account ? Int(*cdsData, "AcctID") > 0 : Int(*cdsData, "SumItemID") > 0;
}

bool TStatementFormulaForm::IsLineRow() const
{
    return !F(*cdsData, "IDNum").IsNull();
}

// Counts the whole rows that fit below the header. The layout is activated first so the grid's
// height is up to date even before the dialog is shown. A grid 300 high with a header of 20, a
// frame of 1 and rows of 20 gives (300 - 20 - 2) / 20 = 13; the result is at least 1.
int TStatementFormulaForm::CountFit()
{
    if (QLayout* l = layout())
        l->activate();
    const int row = std::max(1, tvData->DataRowHeight());
    return std::max(1, (grdData->height() - tvData->HeaderHeight() - 2 * grdData->frameWidth()) / row);
}

void TStatementFormulaForm::AttachFields()
{
    // Blank rows and the next line are posted without a term, so no field may be required, and
    // code must be able to write every field.
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        cdsData->Fields(i).SetReadOnly(false);
        cdsData->Fields(i).SetRequired(false);
    }
    // Blank rows show an empty "#" cell.
    if (platform::Field* f = cdsData->FindField(QStringLiteral("IDNum")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = field.IsNull() ? QString() : field.AsString();
        };
    if (m_kind == Kind::Account) {
        // Typed text isn't stored as it stands: EnterAccount looks the account up and writes the
        // code it finds. It returns a refusal instead of throwing one, so that m_inCell is reset
        // before the error leaves the handler.
        F(*cdsData, "ItemAcctCode").OnSetText = [this](platform::Field&, const QString& text) {
            if (m_busy)
                return;
            m_inCell = true;
            const QString refusal = EnterAccount(text);
            m_inCell = false;
            if (!refusal.isEmpty())
                throw platform::Error(refusal);
        };
    } else {
        F(*cdsData, "SumItemID").OnValidate = [this](platform::Field& f) {
            if (m_busy)
                return;
            if ((f.IsNull() || f.AsInteger() <= 0) && IsLineRow() && Int(*cdsData, "IDNum") < m_lines)
                throw platform::Error(QStringLiteral("此行项不能为空！"));
        };
        // Runs once the new item is in the field, so TermTaken and TermCleared only have to adjust
        // the rows around it. With m_inCell set, they put that work off until the cell has
        // finished.
        F(*cdsData, "SumItemID").OnChange = [this](platform::Field& f) {
            if (m_busy || !IsLineRow())
                return;
            m_inCell = true;
            if (f.IsNull() || f.AsInteger() <= 0)
                TermCleared();
            else
                TermTaken();
            m_inCell = false;
        };
    }
    // The operator and the value type post at once: their lookup columns
    // post the row as soon as an entry is picked.
}

// A step may run after its caller has returned, so it must capture this or values, not references
// to locals. The timer is tied to the form, so a waiting step is dropped if the form is destroyed
// first.
void TStatementFormulaForm::Deferred(const std::function<void()>& step)
{
    // Inside a cell's commit the dataset is still editing the row: the
    // step runs once the cell is done. Called from code, it runs now.
    if (m_inCell)
        QTimer::singleShot(0, this, step);
    else
        step();
}

void TStatementFormulaForm::KeepOnLines()
{
    // Blank rows take no focus: the cursor goes back to the row it came
    // from (the next line when that row is gone).
    if (m_busy || !cdsData->Active() || cdsData->IsEmpty())
        return;
    // Remembers the last numbered row visited, the place to return to from a blank one.
    if (IsLineRow()) {
        m_lastLine = cdsData->GetBookmark();
        return;
    }
    // Without the focus inside the grid, the cursor may rest on a blank row; only a user moving
    // through the grid is sent back.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !grdData->isAncestorOf(focus))
        return;
    // Going back scrolls the dataset again, and m_busy keeps that scroll from calling this
    // method's work a second time.
    m_busy = true;
    try {
        cdsData->GotoBookmark(m_lastLine);
    } catch (const std::exception&) {
        cdsData->Locate(QStringLiteral("IDNum"), Variant(m_lines + 1));
    }
    m_busy = false;
}

// Appends a row and leaves it open, so the caller can add values before posting. ColNum must be
// set here, or the row would fall outside the column filter and vanish from the grid.
void TStatementFormulaForm::NewRow()
{
    cdsData->Append();
    Put(*cdsData, "TempID", Variant(TempID));
    Put(*cdsData, "ItemID", Variant(ItemID));
    Put(*cdsData, "ColNum", Variant(ColNum));
    Put(*cdsData, "RowID", Variant(++m_counter));
}

// Offers the other value columns as import sources, leaving out the one being edited. With no
// other column the button is hidden and has no menu.
void TStatementFormulaForm::BuildImportMenu()
{
    pmImport->clear();
    for (const statementbook::ValueColumn& c : statementbook::ValueColumns(ValueCaption)) {
        if (c.colNum == ColNum)
            continue;
        QAction* a = pmImport->addAction(QStringLiteral("导入") + c.caption);
        a->setData(c.colNum);
        connect(a, &QAction::triggered, this, [this, col = c.colNum] { ImportColumn(col); });
    }
    btnImport->setMenu(pmImport->actions().isEmpty() ? nullptr : pmImport);
    btnImport->setVisible(!pmImport->actions().isEmpty());
    btnImport->setText(pmImport->actions().isEmpty() ? QString() : pmImport->actions().first()->text());
}

void TStatementFormulaForm::Open(const QString& titleLine)
{
    lbTitle->setText(titleLine);
    BuildImportMenu();
    m_const1 = m_const2 = platform::Decimal();
    m_constPicked = false;
    m_busy = true;
    // Posts a pending edit first, so that the copy taken below includes it.
    PostIfEditing(*ItemSet);
    cdsData->Close();
    cdsData->SetFiltered(false);
    cdsData->SetData(ItemSet->Data());
    // Must follow SetData, since the handlers and flags belong to the fields of the freshly loaded
    // copy.
    AttachFields();
    cdsData->SetFilter(QStringLiteral("ColNum = ") + QString::number(ColNum));
    cdsData->SetFiltered(true);
    if (cdsItems) {
        cdsItems->Close();
        // The list leaves out the edited item, so it can't be chosen as a term of its own
        // subtotal, and items without a name, which couldn't be told apart in the drop-down.
        cdsItems->SetCommandText(QStringLiteral("WHERE TempID = ") + QString::number(TempID) +
                                 QStringLiteral(" AND ISNULL(ItemName,'') <> '' ") + QStringLiteral(" AND ItemID <> ") +
                                 QString::number(ItemID) + QStringLiteral(" ORDER BY ItemLevelCode"));
        cdsItems->Open();
    }
    // The value types don't depend on the item, so they are loaded once and kept for later
    // openings.
    if (cdsValueType && !cdsValueType->Active())
        cdsValueType->Open();

    m_lines = 0;
    int maxRowID = 0;
    QString lastSum, lastType;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        maxRowID = std::max(maxRowID, Int(*cdsData, "RowID"));
        if (IsLineRow()) {
            ++m_lines;
            lastSum = Text(*cdsData, "SumType");
            lastType = Text(*cdsData, "AcctValueType");
        }
    }
    // New rows are numbered upward from here. Three rows with a highest RowID of 7 set the counter
    // to 7, and the first row added gets 8, clear of the existing ones.
    m_counter = std::max(cdsData->RecordCount(), maxRowID);
    // The next line takes over the last line's operator and value type, so a run of similar terms
    // needs little retyping. DefaultValueType counts only while the column has no lines.
    if (m_lines == 0) {
        m_sumType = QStringLiteral("+");
        m_valueType = DefaultValueType.isEmpty() ? QStringLiteral("Y") : DefaultValueType;
    } else {
        m_sumType = lastSum.isEmpty() ? QStringLiteral("+") : lastSum;
        m_valueType = lastType.isEmpty() ? QStringLiteral("Y") : lastType;
    }
    m_fit = CountFit();
    // The next line, then blank rows up to the grid's height.
    NewRow();
    Put(*cdsData, "IDNum", Variant(m_lines + 1));
    // An account's next line that falls beyond the visible rows starts with "+". With room for 10
    // rows and a last line of "-", nine lines give a next line of "-", but ten lines give "+".
    // Subtotals keep the last operator in both cases.
    Put(*cdsData, "SumType", Variant(m_lines + 1 > m_fit && m_kind == Kind::Account ? QStringLiteral("+") : m_sumType));
    if (m_kind == Kind::Account)
        Put(*cdsData, "AcctValueType", Variant(m_valueType));
    cdsData->Post();
    while (cdsData->RecordCount() < m_fit) {
        NewRow();
        cdsData->Post();
    }
    cdsData->First();
    m_busy = false;
    if (platform::ui::GridColumn* c =
            tvData->ColumnByFieldName(m_kind == Kind::Account ? QStringLiteral("ItemAcctCode") : QStringLiteral("SumItemID")))
        tvData->SetFocusedColumn(c);
}

void TStatementFormulaForm::WriteAccount(const ClientDataSet& account)
{
    // Must be worked out before the write, because storing the account makes HasTerm true and the
    // next line could no longer be recognised.
    const bool wasNext = Int(*cdsData, "IDNum") == m_lines + 1 && !HasTerm();
    // Picking the account the row already has writes nothing; the row is merely posted. Otherwise
    // id, both code fields and name change together under m_busy, so the handlers don't react to
    // the half-written row.
    if (Int(*cdsData, "AcctID") != Int(account, "AcctID")) {
        m_busy = true;
        EnsureEdit(*cdsData);
        Put(*cdsData, "AcctID", F(account, "AcctID").Value());
        Put(*cdsData, "AcctCode", F(account, "AcctCode").Value());
        Put(*cdsData, "ItemAcctCode", F(account, "AcctCode").Value());
        Put(*cdsData, "AcctName", F(account, "AcctName").Value());
        m_busy = false;
    }
    if (wasNext)
        TermTaken();
    else
        Deferred([this] { PostIfEditing(*cdsData); });
}

// Takes a typed code and returns the refusal text, or an empty string when the entry was accepted
// or ignored. A blank row ignores it.
QString TStatementFormulaForm::EnterAccount(const QString& typed)
{
    if (!IsLineRow())
        return QString();
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        if (!HasTerm())
            return QString();
        // Only the last line may be emptied: with m_lines at 3, clearing row 3 turns it back into
        // the next line, while clearing row 1 or 2 would break the numbering.
        if (Int(*cdsData, "IDNum") != m_lines)
            return QStringLiteral("添加栏的科目代码不能为空！");
        TermCleared();
        return QString();
    }
    // A prefix is enough: the text is matched from the start of the code and the lowest matching
    // code wins. With accounts 1001 and 1002, typing "100" takes 1001.
    m_lookup->Close();
    m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE AcctCode Like ") + ShellText::Quoted(text + u'%') +
                             QStringLiteral(" ORDER BY AcctCode"));
    m_lookup->Open();
    if (m_lookup->IsEmpty())
        return QStringLiteral("未找到指定科目编号记录！");
    WriteAccount(*m_lookup);
    return QString();
}

// Sets the item from code rather than through the grid cell. It writes under m_busy, which turns
// off the field's OnValidate and OnChange, so it makes the same gap check and calls TermTaken or
// TermCleared itself.
QString TStatementFormulaForm::EnterItem(int sumItemID)
{
    if (!IsLineRow())
        return QString();
    if (sumItemID <= 0) {
        if (!HasTerm())
            return QString();
        if (Int(*cdsData, "IDNum") != m_lines)
            return QStringLiteral("此行项不能为空！");
        m_busy = true;
        EnsureEdit(*cdsData);
        Put(*cdsData, "SumItemID", Variant::Null());
        m_busy = false;
        TermCleared();
        return QString();
    }
    if (!cdsItems->Locate(QStringLiteral("ItemID"), Variant(sumItemID)))
        return QString();   // a text that names no item changes nothing
    const bool wasNext = Int(*cdsData, "IDNum") == m_lines + 1 && !HasTerm();
    m_busy = true;
    EnsureEdit(*cdsData);
    Put(*cdsData, "SumItemID", Variant(sumItemID));
    m_busy = false;
    if (wasNext)
        TermTaken();
    else
        PostIfEditing(*cdsData);
    return QString();
}

void TStatementFormulaForm::TermTaken()
{
    // The next line became a line: the following row is the next line.
    if (Int(*cdsData, "IDNum") != m_lines + 1)
        return Deferred([this] { PostIfEditing(*cdsData); });
    // Counted at once, not in the deferred step, so the step numbers the new next line correctly.
    // With two lines and a term entered in row 3, m_lines becomes 3 and the following row gets
    // number 4.
    ++m_lines;
    m_sumType = Text(*cdsData, "SumType").isEmpty() ? QStringLiteral("+") : Text(*cdsData, "SumType");
    if (m_kind == Kind::Account)
        m_valueType = Text(*cdsData, "AcctValueType").isEmpty() ? QStringLiteral("Y") : Text(*cdsData, "AcctValueType");
    Deferred([this] {
        m_busy = true;
        PostIfEditing(*cdsData);
        // The cursor returns here at the end, so the user stays on the line just entered while the
        // row below is prepared.
        const platform::Bookmark at = cdsData->GetBookmark();
        cdsData->Next();
        // A blank row below is reused. A new one is appended when there is none, or when the row
        // below already has a number or a term that would be overwritten.
        if (cdsData->Eof() || IsLineRow() || HasTerm()) {
            NewRow();
        } else {
            cdsData->Edit();
        }
        Put(*cdsData, "IDNum", Variant(m_lines + 1));
        Put(*cdsData, "SumType", Variant(m_sumType));
        if (m_kind == Kind::Account)
            Put(*cdsData, "AcctValueType", Variant(m_valueType));
        cdsData->Post();
        cdsData->GotoBookmark(at);
        m_busy = false;
    });
}

// Empties the term in the current row, which must already be open for editing. Without idToo the
// number, operator and value type stay, which is what a next line looks like; with it the row
// becomes blank.
void TStatementFormulaForm::ClearLine(bool idToo)
{
    const QStringList fields = TermFields();
    for (const QString& f : fields)
        if (idToo || (f != QLatin1String("IDNum") && f != QLatin1String("SumType") && f != QLatin1String("AcctValueType")))
            Put(*cdsData, f.toLatin1().constData(), Variant::Null());
}

void TStatementFormulaForm::TermCleared()
{
    // The last line turns back into the next line; the next line after it
    // goes (beyond the rows that fit) or becomes a blank row.
    Deferred([this] {
        m_busy = true;
        EnsureEdit(*cdsData);
        ClearLine(false);
        cdsData->Post();
        const platform::Bookmark at = cdsData->GetBookmark();
        if (cdsData->Locate(QStringLiteral("IDNum"), Variant(m_lines + 1))) {
            if (cdsData->RecNo() > m_fit) {
                cdsData->Delete();
            } else {
                cdsData->Edit();
                ClearLine(true);
                cdsData->Post();
            }
        }
        --m_lines;
        cdsData->GotoBookmark(at);
        m_busy = false;
    });
}

// Replaces this column's terms with the given lines, whose values must stand in the order of
// fields. Existing rows are reused from the top and new ones appended when they run out. An empty
// list leaves just a next line numbered 1 and keeps the current operator and value type.
void TStatementFormulaForm::CopyLines(const QList<QList<Variant>>& lines, const QStringList& fields)
{
    m_busy = true;
    PostIfEditing(*cdsData);
    // Blank every row of this column, then write the lines from the top.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        cdsData->Edit();
        ClearLine(true);
        cdsData->Post();
    }
    cdsData->First();
    for (const QList<Variant>& line : lines) {
        if (cdsData->Eof())
            NewRow();
        else
            cdsData->Edit();
        for (int k = 0; k < fields.size(); ++k)
            Put(*cdsData, fields[k].toLatin1().constData(), line[k]);
        cdsData->Post();
        cdsData->Next();
    }
    m_lines = int(lines.size());
    if (!lines.isEmpty()) {
        m_sumType = lines.last()[1].ToString();
        if (m_kind == Kind::Account)
            m_valueType = lines.last()[2].ToString();
    }
    // The row after the copied lines is the next line; beyond the rows
    // that fit, the rows after it go.
    cdsData->First();
    for (int k = 0; k < m_lines && !cdsData->Eof(); ++k)
        cdsData->Next();
    if (cdsData->Eof())
        NewRow();
    else
        cdsData->Edit();
    Put(*cdsData, "IDNum", Variant(m_lines + 1));
    Put(*cdsData, "SumType", Variant(m_sumType));
    if (m_kind == Kind::Account)
        Put(*cdsData, "AcctValueType", Variant(m_valueType));
    cdsData->Post();
    // With room for 10 rows, three copied lines put the next line in row 4 and the blank rows
    // below it stay. Twelve put it in row 13, and whatever follows is deleted. Delete moves on to
    // the following row by itself, so the loop needs no Next.
    if (cdsData->RecNo() >= m_fit) {
        cdsData->Next();
        while (!cdsData->Eof())
            cdsData->Delete();
    }
    cdsData->First();
    m_busy = false;
}

void TStatementFormulaForm::ImportColumn(int fromColumn)
{
    PostIfEditing(*cdsData);
    // The source column's lines in RowID order, from the working copy.
    ClientDataSet source;
    // A second cursor with its own filter and order reads the other column without moving the
    // grid's cursor. The lines are gathered in a list before CopyLines starts changing rows.
    source.CloneCursor(*cdsData, true);
    source.SetFilter(QStringLiteral("ColNum = ") + QString::number(fromColumn));
    source.SetFiltered(true);
    source.SetIndexFieldNames(QStringLiteral("RowID"));
    const QStringList fields = TermFields();
    QList<QList<Variant>> lines;
    int n = 0;
    for (source.First(); !source.Eof(); source.Next()) {
        if (F(source, "IDNum").IsNull() ||
            (m_kind == Kind::Account ? Int(source, "AcctID") <= 0 : Int(source, "SumItemID") <= 0))
            continue;
        QList<Variant> line;
        for (const QString& f : fields)
            line.append(f == QLatin1String("IDNum") ? Variant(++n) : source.FieldByName(f).Value());
        lines.append(line);
    }
    CopyLines(lines, fields);
}

// Puts the picked accounts in place of this column's lines. The code is given twice, once for
// AcctCode and once for ItemAcctCode, as the field order asks.
void TStatementFormulaForm::ImportPicked(const statementbook::PickResult& picked)
{
    QList<QList<Variant>> lines;
    int n = 0;
    for (const statementbook::PickerAccount& t : picked.terms)
        lines.append({Variant(++n), Variant(t.sumType), Variant(t.valueType), Variant(t.acctID), Variant(t.acctCode),
                      Variant(t.acctCode), Variant(t.acctName)});
    CopyLines(lines, TermFields());
    // The picked constants go to the item's own amounts on "确认".
    m_const1 += picked.const1;
    m_const2 += picked.const2;
    m_constPicked = m_constPicked || !picked.const1.IsZero() || !picked.const2.IsZero();
}

void TStatementFormulaForm::Confirm()
{
    m_busy = true;
    PostIfEditing(*cdsData);
    int position = 0;
    // The column filter is still on, so only this column's rows are dropped. Deleting brings up
    // the following row, hence no Next on that path.
    for (cdsData->First(); !cdsData->Eof();) {
        if (!HasTerm()) {
            cdsData->Delete();
            continue;
        }
        ++position;
        // A row can hold a term without a number, which Open doesn't count as a line. It is kept
        // and numbered by its place among the kept rows: the third one gets 3.
        if (!IsLineRow()) {
            cdsData->Edit();
            Put(*cdsData, "IDNum", Variant(position));
            cdsData->Post();
        }
        cdsData->Next();
    }
    // The filter comes off first, so the copy given back holds the other columns' rows as well as
    // this one's.
    cdsData->SetFiltered(false);
    ItemSet->SetData(cdsData->Data());
    // The item's record is touched only when an import brought a nonzero constant. The amounts are
    // added to those already there: 100 with 25.5 picked becomes 125.5, rounded to 6 decimals, and
    // the item is marked as having a constant.
    if (m_constPicked && ItemRecord) {
        EnsureEdit(*ItemRecord);
        F(*ItemRecord, "Const").SetAsBoolean(true);
        for (const auto& [field, add] : {std::pair{"ConstValue1", m_const1}, std::pair{"ConstValue2", m_const2}}) {
            const platform::Decimal now = platform::Decimal::FromVariant(F(*ItemRecord, field).Value());
            F(*ItemRecord, field).SetValue((now + add).Round(6).ToVariant());
        }
        ItemRecord->Post();
    }
    m_busy = false;
}

// The account kind: its lines carry a value type and an account, and it can also import from other
// templates' items.
TFinGLRTempForAcctForm::TFinGLRTempForAcctForm(QWidget* parent) : TStatementFormulaForm(Kind::Account, parent)
{
    setObjectName(QStringLiteral("FinGLRTempForAcctForm"));
}

// The subtotal kind: its lines carry an operator and another item of the same template.
TFinGLRTempForSumForm::TFinGLRTempForSumForm(QWidget* parent) : TStatementFormulaForm(Kind::Subtotal, parent)
{
    setObjectName(QStringLiteral("FinGLRTempForSumForm"));
}
