// The batch and serial ledgers' browses (documents/stock/RecordLedger.h).

#include "documents/stock/RecordLedger.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/EntryData.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::ColumnSpec;

namespace {

// The record lists' columns; the serial list names the document columns
// its own way (RecordLedgerKind::docCaptions).
const ColumnSpec DocColumns[] = {
    {"Bearing", "方向", 50},       {"ObjName", "源凭证", 100},   {"DocNum", "凭证编号", 100},
    {"State", "状态", 50},         {"PartCode", "存货编码", 90}, {"Qty", "数量", 80},
    {"OpenQty", "未清数量", 80},   {"UMCode", "计量单位", 60},   {"TargetName", "来源", 140},
    {"DocDate", "日期", 90},       {"ItID", "凭证行", 50},       {"PartDesc", "存货描述", 150},
    {"WHName", "仓库", 90},        {"FTCode", "工厂", 60},       {"ObjType", "ObjType", 50, false},
    {"EntryID", "EntryID", 50, false}, {"ObjCode", "ObjCode", 50, false}, {"MCName", "分类", 80, false},
    {"Price", "单价", 80, false}};

// LoadMoves also reads PartID, WHCode and the ledger's unitField from the focused row, so the file
// provider has to deliver PartID and WHCode although no column here shows them.
const ColumnSpec BatchFileColumns[] = {
    {"MCName", "分类", 80},        {"PartCode", "存货编码", 90}, {"PartDesc", "存货描述", 150},
    {"BatchNo", "批次", 100},      {"WHName", "所在仓库", 90},   {"OpenQty", "当前库存", 80},
    {"UMCode", "计量单位", 60},    {"LapseDate", "失效日期", 90}, {"MakeDate", "生产日期", 90},
    {"FTCode", "工厂", 60}};

const ColumnSpec BatchMoveColumns[] = {
    {"ObjName", "单据类别", 100},  {"DocNum", "单据编号", 100},  {"DocDate", "单据日期", 90},
    {"TargetName", "来源 / 去向", 140}, {"WHName", "发生仓库", 90}, {"IntoQty", "入库数量", 80},
    {"OutQty", "出库数量", 80},    {"InnerNo", "内部编号", 90},  {"PartCode", "存货编码", 90, false},
    {"BatchNo", "批次", 90, false}, {"ItID", "凭证行", 50, false}, {"Bearing", "方向", 50, false},
    {"UMCode", "计量单位", 60, false}};

// OutTag is more than a column: the grey style of TRecordFileBForm reads the field from the
// dataset, and the serial ledger's default filter tests it.
const ColumnSpec SerialFileColumns[] = {
    {"MCName", "分类", 80},        {"PartCode", "存货编码", 90}, {"PartDesc", "存货描述", 150},
    {"InnerNo", "系统编号", 100},  {"SeriNo", "序列号", 100},    {"MtenNo", "维护编号", 90},
    {"GuarBegin", "保修开始", 90}, {"GuarEnd", "保修结束", 90},  {"Location", "位置", 80},
    {"WHName", "仓库", 90},        {"FTCode", "工厂", 60},       {"OutTag", "已出库", 50}};

const ColumnSpec SerialMoveColumns[] = {
    {"PartCode", "存货编码", 90},  {"ObjName", "单据类别", 100}, {"DocNum", "单据编号", 100},
    {"ItID", "凭证行", 50},        {"DocDate", "单据日期", 90},  {"TargetName", "来源 / 去向", 140},
    {"WHName", "发生仓库", 90},    {"SeriNo", "序列号", 100},    {"Bearing", "方向", 50},
    {"GuarBegin", "保修开始", 90}, {"GuarEnd", "保修结束", 90},  {"MtenNo", "维护编号", 90}};

// Fields that TRecordFileBForm::Search compares with the whole typed text. The array reaches the
// ledger kind as a bare pointer, so its length is passed separately (2 here, 3 for the serial
// list) and has to change together with the entries.
const char* const BatchEquals[] = {"BatchNo", "MtenNo"};
const char* const SerialEquals[] = {"SeriNo", "InnerNo", "MtenNo"};
// Columns totalled in the footer of the moves grid; moveSumCount in the ledger kind has to equal
// the number of names, as for the search fields.
const char* const BatchMoveSums[] = {"IntoQty", "OutQty"};
const char* const SerialMoveSums[] = {"Qty"};

// The document browse uses this as its whole fixed condition. LoadMoves appends it to other terms
// and therefore puts brackets round it, since AND binds tighter than OR.
constexpr const char* RecordBearings = "Bearing = 'A' OR Bearing = 'D'";

QString Text(const ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name)).AsString();
}

// Accepts a null pointer and a closed dataset, so callers can test it first and then read fields
// of the current row without further checks.
bool HasData(const ClientDataSet* ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

// A quantity (OpenQty, else Qty when OpenQty is empty) of row above 0; a
// row the view does not hold yet counts as open.
bool RowOpen(ClientDataSet& ds, int row)
{
    // A row being inserted is drawn before the view holds it.
    if (row < 0 || row >= ds.RecordCount())
        return true;
    // Both fields are looked up by name because the dataset may lack either. With neither present
    // the value stays null and the row counts as not open. Example: OpenQty null and Qty 5 gives
    // open; OpenQty -3 gives not open, and Qty is not consulted.
    const platform::Field* open = ds.FindField(QStringLiteral("OpenQty"));
    Variant value = open ? ds.ValueAt(row, open->Index()) : Variant::Null();
    if (value.IsNull() || value.IsEmpty()) {
        const platform::Field* qty = ds.FindField(QStringLiteral("Qty"));
        value = qty ? ds.ValueAt(row, qty->Index()) : Variant::Null();
    }
    return !value.IsNull() && !value.IsEmpty() && value.ToDouble() > 0;
}

// The search row, the toolbar and the grid of a ledger browse.
platform::ui::GridView* BuildGrid(TChildBrowseForm& form, QBoxLayout* layout, ClientDataSet* data,
                                  const QString& gridName, const QString& key,
                                  std::span<const ColumnSpec> columns)
{
    // Shared by both browses. Besides building the view it registers the grid, the view and the
    // dataset with the form, which the form's own loading and GridView() work on. The view is
    // read-only here; records are changed through dialogs.
    auto* grid = ListFormBars::AddSplitGrid(&form, layout, gridName);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(key);
    view->SetEditing(false);
    view->SetRowSelect(true);
    platform::ui::AddColumns(*view, QStringLiteral("col"), columns);
    form.AttachGrid(grid);
    form.SetGridView(view);
    form.SetMainDataSet(data);
    return view;
}

// The code fields of ds shown as their texts, every time ds opens.
void ShowCodes(ClientDataSet& ds, bool withState)
{
    // The handlers are attached at each opening because they hang on the field objects found in
    // the dataset just opened. Only the displayed text changes: the stored code stays "A" or "D",
    // which EditRecord and the header panel compare. Assigning AfterOpen replaces a handler set
    // earlier, and this has to be done before the first Open. withState is captured by value since
    // the handler outlives this call.
    ds.AfterOpen = [withState](ClientDataSet& opened) {
        const auto show = [&opened](const char* name, QString (*text)(const QString&)) {
            if (platform::Field* f = opened.FindField(QLatin1String(name)))
                f->OnGetText = [text](platform::Field& field, QString& shown, bool) { shown = text(field.AsString()); };
        };
        show("Bearing", &BearingText);
        if (withState)
            show("State", &RecordStateText);
    };
}

// Opens the document of objType and entry as a child of form.
void OpenDocument(const TChildBrowseForm& form, int objType, int entry)
{
    // An entry number of 0 or below means the row points at no document, and an object type
    // without a module code has nothing to open. Both cases end silently, so a double click on
    // such a row does nothing.
    if (entry <= 0)
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(objType);
    if (code.isEmpty())
        return;
    QXDllExport::OpenModule(code, form.Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
}

// "前 n 条记录"/"全部记录" of the row limit box, then a reload.
void TakeTop(TChildBrowseForm& form, QSpinBox* box, int count)
{
    // A negative count is taken as 0, and the box is brought into line with it. Example: -5 sets
    // TopCount to 0, writes 0 into the box and reloads. TopCount is set before LoadData so that
    // the reload already works with the new limit.
    form.TopCount = count < 0 ? 0 : count;
    if (box->value() != form.TopCount)
        box->setValue(form.TopCount);
    form.LoadData(true);
}

} // namespace

// What makes the two generic forms a batch ledger. The initialiser is positional and many
// neighbours are plain strings, so two swapped entries would still compile. The static is built on
// the first call and lives until the program ends, so the returned reference stays valid for the
// forms.
const RecordLedgerKind& BatchLedger()
{
    static const RecordLedgerKind kind{3541,
                                       "批次记录",
                                       "批次管理",
                                       "QX_INVBatchBook",
                                       "BatchDocID",
                                       {"源凭证", "凭证编号"},
                                       3543,
                                       "批次档案查询",
                                       "批次出入库",
                                       "QX_INVBatchFile",
                                       "QX_INVBatchRec",
                                       "ORDER BY PartCode, BatchNo",
                                       "OpenQty <> 0",
                                       "显示零库存批次记录",
                                       "显示所有事务的交易批次",
                                       "BatchNo",
                                       "批次出入库记录：",
                                       "没有查找到批次出入库记录！",
                                       BatchEquals,
                                       2,
                                       BatchFileColumns,
                                       BatchMoveColumns,
                                       BatchMoveSums,
                                       2,
                                       false};
    return kind;
}

// Differs from the batch ledger in more than texts: the moves are looked up by InnerNo while the
// search also accepts SeriNo and MtenNo, the default list holds rows with OutTag = 0, and the last
// flag (greyIssued) turns on the grey rows and the focus change after the row limit box.
const RecordLedgerKind& SerialLedger()
{
    static const RecordLedgerKind kind{3531,
                                       "序列号管理",
                                       "序列号管理",
                                       "QX_INVSerialBook",
                                       "SeriDocID",
                                       {"单据类别", "单据编号"},
                                       3533,
                                       "序列号事务报表",
                                       "序列号出入库",
                                       "QX_INVSerialFile",
                                       "QX_INVSerialRec",
                                       "ORDER BY PartCode, SeriNo, InnerNo",
                                       "OutTag = 0",
                                       "显示已出库的序列号",
                                       "显示包含所有事务的序列号",
                                       "InnerNo",
                                       "",
                                       "没有查找到序列号出入库记录！",
                                       SerialEquals,
                                       3,
                                       SerialFileColumns,
                                       SerialMoveColumns,
                                       SerialMoveSums,
                                       1,
                                       true};
    return kind;
}

// Any code other than "A" and "D", an empty one included, shows as "记录".
QString BearingText(const QString& bearing)
{
    if (bearing == QLatin1String("A"))
        return QStringLiteral("入库");
    if (bearing == QLatin1String("D"))
        return QStringLiteral("出库");
    return QStringLiteral("记录");
}

// The last return is the fallback, so an unknown or empty state also reads as "草稿"; a new state
// code needs its own branch here.
QString RecordStateText(const QString& state)
{
    if (state == QLatin1String("AC"))
        return QStringLiteral("正文");
    if (state == QLatin1String("CX"))
        return QStringLiteral("撤销");
    if (state == QLatin1String("CL"))
        return QStringLiteral("关闭");
    return QStringLiteral("草稿");
}

// ---- the document browse ------------------------------------------------------------

TRecordDocBForm::TRecordDocBForm(const RecordLedgerKind& kind) : m_kind(kind)
{
    // Captions are char literals with Chinese text and go through fromUtf8; provider, key and
    // field names are plain ASCII and use QLatin1String. A caption passed as Latin-1 would come
    // out garbled.
    setWindowTitle(QString::fromUtf8(kind.docCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    // PrepareModule finds this button and the next one by the object names given here, so a
    // renamed button would silently stop following the access level.
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("编辑"), QStringLiteral("sbEdit"), QString(),
                                   [this] { EditRecord(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅单据"), QStringLiteral("sbShowDoc"),
                                   QString(), [this] { ShowSourceDocument(); });
    // The moves are guarded by HasRows, so the arrows do nothing on a closed or empty list.
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { if (HasRows()) First(); }, [this] { if (HasRows()) Prior(); },
        [this] { if (HasRows()) Next(); }, [this] { if (HasRows()) Last(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);
    const ListFormBars::SearchRow search = ListFormBars::AddSearchRow(this, layout, QStringLiteral("查找 - "));
    edValue = search.value;
    edTop = search.top;

    // The constructor only wires the dataset to its provider and connection. The first load is
    // left to PrepareModule, after the fixed condition, the order and the row limit are set.
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(kind.docProvider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view =
        BuildGrid(*this, layout, cdsData, QStringLiteral("grdData"), QLatin1String(kind.docKey), DocColumns);
    // ObjName, DocNum and UMCode have to stay in DocColumns: the columns found here are used
    // without a null test.
    view->ColumnByFieldName(QStringLiteral("ObjName"))->SetCaption(QString::fromUtf8(kind.docCaptions[0]));
    view->ColumnByFieldName(QStringLiteral("DocNum"))->SetCaption(QString::fromUtf8(kind.docCaptions[1]));
    // The unit shows its name from the shell's unit list.
    platform::ui::SetListColumn(view->ColumnByFieldName(QStringLiteral("UMCode")), EntryData::ShellList(QStringLiteral("CDS_UM")),
                                "UMCode", "UMName");
    ShowCodes(*cdsData, true);
    m_grey = new platform::ui::GridStyle(this);
    m_grey->SetTextColor(Qt::gray);
    // Rows with nothing left open are drawn grey; nullptr keeps the normal look. The focused row
    // is left out so that its text stays readable as the selection. Example: an unfocused row with
    // OpenQty -3 gets m_grey, and the same row loses it when it takes the focus.
    view->OnGetContentStyle = [this, view](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row == view->FocusedRow() || RowOpen(*cdsData, row))
            return nullptr;
        return m_grey;
    };
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this] { ListFormBars::Run(this, [this] { EditRecord(); }); });
    // editingFinished comes on Return and also when the box loses the focus, so leaving the box
    // runs the search too.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); }); });
}

TRecordDocBForm::~TRecordDocBForm()
{
    // The search boxes lose their focus while the form goes: their handlers
    // must not reach the list, which goes first.
    edValue->disconnect(this);
    edTop->disconnect(this);
}

bool TRecordDocBForm::HasRows() const
{
    return HasData(cdsData);
}

void TRecordDocBForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.docObjType);
    m_level = AccessLevel();
    // "编辑" needs an editing level; a double click opens the dialogs
    // read-only without one.
    if (QWidget* edit = findChild<QWidget*>(QStringLiteral("sbEdit")))
        edit->setEnabled(CanEdit());
    // Access levels 1 to 3 may open the source document; level 0 and anything above 3 disable the
    // button.
    if (QWidget* show = findChild<QWidget*>(QStringLiteral("sbShowDoc")))
        show->setEnabled(m_level >= 1 && m_level <= 3);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QString::fromUtf8(m_kind.docTitle));
    SetSubTitle(QStringLiteral("清单"));
    if (platform::ui::GridColumn* price = GridView()->ColumnByFieldName(QStringLiteral("Price")))
        price->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    // The restriction to bearings A and D sits in FixedWhereText, apart from WhereText, which
    // Search rewrites. Clearing the search box therefore does not lift it. These members are set
    // before LoadData so that the first load already uses them.
    FixedWhereText = QLatin1String(RecordBearings);
    FixedOrderText = QStringLiteral("ORDER BY DocDate Desc, PartCode");
    TopCount = QXFrame::CFindTopCount;
    // Setting the value by program does not emit editingFinished, so this causes no load besides
    // the one on the next line.
    edTop->setValue(TopCount);
    LoadData(true);
}

// An empty text removes the typed condition and shows the list under the fixed one alone. Example:
// AB becomes DocNum = 'AB' OR PartCode Like 'AB%' OR PartDesc Like '%AB%' and so on: the document
// number has to match in full, the item code from its start, the rest anywhere.
void TRecordDocBForm::Search(const QString& text)
{
    if (text.isEmpty()) {
        WhereText.clear();
    } else {
        const QString exact = EntryData::Quoted(text);
        const QString starts = EntryData::Quoted(text + QLatin1Char('%'));
        const QString contains = EntryData::Quoted(QLatin1Char('%') + text + QLatin1Char('%'));
        // All three texts go into one arg call, which replaces the placeholders in a single pass.
        // With chained calls a typed "%2" would itself be taken for a placeholder.
        WhereText = QStringLiteral("DocNum = %1 OR PartCode Like %2 OR PartDesc Like %3 OR TargetName Like %3 "
                                   "OR ObjName Like %3")
                        .arg(exact, starts, contains);
    }
    LoadData(true);
}

void TRecordDocBForm::ApplyTop(int count)
{
    TakeTop(*this, edTop, count);
}

// Opens the dialog for the current record: RunDialog gets true for bearing "A" and false for "D".
// The bearing is tested again here although the list is filtered by it, because other bearings
// have no dialog.
void TRecordDocBForm::EditRecord()
{
    if (!HasRows())
        return;
    const QString bearing = Text(*cdsData, "Bearing");
    if (bearing != QLatin1String("A") && bearing != QLatin1String("D"))
        return;
    // The dialog works on the list's own dataset. When it ends without saving, changes still
    // pending are taken back, otherwise the list would go on showing them. After a saved dialog
    // the change log is left alone.
    if (!RunDialog(bearing == QLatin1String("A")) && cdsData->ChangeCount() > 0)
        cdsData->CancelUpdates();
}

void TRecordDocBForm::ShowSourceDocument()
{
    if (HasRows())
        OpenDocument(*this, cdsData->FieldByName(QStringLiteral("ObjType")).AsInteger(),
                     cdsData->FieldByName(QStringLiteral("EntryID")).AsInteger());
}

void TRecordDocBForm::UpdateShellActions()
{
    // The base sets its action states first, so the state given to sbDemandList here is the one
    // that stands. Without a shell there is nothing to set.
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbDemandList"), false, true);
}

// ---- the file browse -----------------------------------------------------------------

TRecordFileBForm::TRecordFileBForm(const RecordLedgerKind& kind) : m_kind(kind)
{
    setWindowTitle(QString::fromUtf8(kind.fileCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅单据"), QStringLiteral("sbShowDoc"),
                                   QString(), [this] { ShowSourceDocument(); });
    cbShowAll = new QCheckBox(QString::fromUtf8(kind.showAllCaption), toolbar);
    cbShowAll->setObjectName(QStringLiteral("cbShowAll"));
    tools->addWidget(cbShowAll);
    cbAllMoves = new QCheckBox(QString::fromUtf8(kind.allMovesCaption), toolbar);
    cbAllMoves->setObjectName(QStringLiteral("cbAllMoves"));
    cbAllMoves->setVisible(false);
    tools->addWidget(cbAllMoves);
    tools->addStretch(1);
    layout->addWidget(toolbar);
    const ListFormBars::SearchRow search = ListFormBars::AddSearchRow(this, layout, QStringLiteral("查找 - "));
    edValue = search.value;
    edTop = search.top;

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(kind.fileProvider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    // RowID identifies the rows of this list and of the moves grid below, unlike the document
    // browse, whose key field comes from the ledger kind.
    platform::ui::GridView* view =
        BuildGrid(*this, layout, cdsData, QStringLiteral("grdData"), QStringLiteral("RowID"), kind.fileColumns);

    lbMoveBar = new QLabel(this);
    lbMoveBar->setObjectName(QStringLiteral("lbMoveBar"));
    // A ledger without a prefix text for this bar hides it; LoadMoves tests the same text before
    // it writes the label.
    lbMoveBar->setVisible(*kind.moveBar != 0);
    layout->addWidget(lbMoveBar);
    // The moves have a dataset of their own that LoadMoves closes and opens. The form's main
    // dataset, the one LoadData fills, is cdsData.
    cdsMoves = CreateClientDataSet(QStringLiteral("cdsMoves"));
    cdsMoves->SetProviderName(QLatin1String(kind.moveProvider));
    cdsMoves->SetRemoteServer(QXDllExport::ShellConnection);
    auto* moveGrid = new platform::ui::Grid(this);
    moveGrid->setObjectName(QStringLiteral("grdMoves"));
    tvMoves = moveGrid->CreateView();
    tvMoves->setObjectName(QStringLiteral("tvMoves"));
    tvMoves->SetDataSet(cdsMoves);
    tvMoves->SetKeyFieldNames(QStringLiteral("RowID"));
    tvMoves->SetEditing(false);
    tvMoves->SetRowSelect(true);
    platform::ui::AddColumns(*tvMoves, QStringLiteral("colMove"), kind.moveColumns);
    // The move columns hold no State, so only the bearing gets its text.
    ShowCodes(*cdsMoves, false);
    tvMoves->SetShowFooter(true);
    for (int i = 0; i < kind.moveSumCount; ++i)
        if (platform::ui::GridColumn* c = tvMoves->ColumnByFieldName(QLatin1String(kind.moveSums[i])))
            c->SetSummary(platform::ui::SummaryKind::Sum);
    layout->addWidget(moveGrid, 1);
    lbNoMoves = new QLabel(QString::fromUtf8(kind.noMoves), this);
    lbNoMoves->setObjectName(QStringLiteral("lbNoMoves"));
    lbNoMoves->setVisible(false);
    layout->addWidget(lbNoMoves);

    m_grey = new platform::ui::GridStyle(this);
    m_grey->SetTextColor(Qt::gray);
    // With the serial ledger's default filter OutTag = 0 no issued row is listed, so the grey
    // shows once cbShowAll has lifted that filter. The tag is looked up only while the dataset is
    // open, and a row index beyond the record count gets no style, as ValueAt could not serve it.
    if (kind.greyIssued) {
        view->OnGetContentStyle = [this, view](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
            const platform::Field* tag = cdsData->Active() ? cdsData->FindField(QStringLiteral("OutTag")) : nullptr;
            if (!tag || row == view->FocusedRow() || row >= cdsData->RecordCount())
                return nullptr;
            const Variant v = cdsData->ValueAt(row, tag->Index());
            return !v.IsNull() && !v.IsEmpty() && v.ToBool() ? m_grey : nullptr;
        };
    }

    // Gathers quick moves through the list into one query: 200 ms after the last move it loads the
    // moves of the row then focused. FocusMoved starts and restarts it.
    tmReload = new QTimer(this);
    tmReload->setObjectName(QStringLiteral("tmReload"));
    tmReload->setSingleShot(true);
    tmReload->setInterval(200);
    connect(tmReload, &QTimer::timeout, this, [this] { ListFormBars::Run(this, [this] { ReloadTimerFired(); }); });
    // Scrolling also happens while the list is being loaded; FocusMoved ignores those calls with
    // the help of m_listChanging.
    cdsData->AfterScroll = [this](ClientDataSet&) { FocusMoved(); };
    // The double click sits on the moves grid, and ShowSourceDocument reads the current move, not
    // the row of the upper list.
    connect(tvMoves, &QAbstractItemView::doubleClicked, this,
            [this] { ListFormBars::Run(this, [this] { ShowSourceDocument(); }); });
    connect(cbShowAll, &QCheckBox::toggled, this, [this](bool on) { ListFormBars::Run(this, [this, on] { ShowAll(on); }); });
    connect(cbAllMoves, &QCheckBox::toggled, this,
            [this](bool on) { ListFormBars::Run(this, [this, on] { ShowAllMoves(on); }); });
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text().trimmed()); }); });
    // Where greyIssued is set, the focus goes to the search box before the reload. The flag thus
    // controls more than the row colour.
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        if (m_kind.greyIssued)
            edValue->setFocus();
        ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); });
    });
}

TRecordFileBForm::~TRecordFileBForm()
{
    edValue->disconnect(this);
    edTop->disconnect(this);
    // The handler uses this form's timer, check box and labels. It is removed here because the
    // dataset can still scroll while it is closed and destroyed after this destructor's body.
    cdsData->AfterScroll = nullptr;
}

void TRecordFileBForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.fileObjType);
    if (QWidget* button = findChild<QWidget*>(QStringLiteral("sbShowDoc")))
        button->setEnabled(AccessLevel() >= 1 && AccessLevel() <= 3);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QString::fromUtf8(m_kind.fileTitle));
    SetSubTitle(QStringLiteral("查询"));
    FixedOrderText = QLatin1String(m_kind.fileOrder);
    TopCount = QXFrame::CFindTopCount;
    edTop->setValue(TopCount);
    FixedWhereText = QLatin1String(m_kind.fileFilter);
    // A condition that matches nothing: it keeps the moves empty until LoadMoves puts its own text
    // in place.
    cdsMoves->SetCommandText(QStringLiteral("WHERE -1 = 1 "));
    ChangeList([&] { LoadData(true); });
}

// Wraps every reload of the upper list in this form. While the flag is up, FocusMoved ignores the
// scroll events of the load; afterwards one explicit FocusMoved brings the moves in line with the
// row now focused. Calls must not be nested, since the inner one would lower the flag for the
// outer.
void TRecordFileBForm::ChangeList(const std::function<void()>& change)
{
    m_listChanging = true;
    try {
        change();
    } catch (...) {
        // If the load fails the flag has to come down before the exception goes on; left up, it
        // would stop the moves from following the focus for the rest of the form's life.
        m_listChanging = false;
        throw;
    }
    m_listChanging = false;
    // Has to follow the lowering of the flag, as FocusMoved returns at once while it is up. If the
    // timer is still running from an earlier move, the moves come with its timeout instead of
    // immediately.
    FocusMoved();
}

void TRecordFileBForm::DataLoaded()
{
    TChildBrowseForm::DataLoaded();
    ShowNoDataHint(HasData(cdsData) ? QString() : QStringLiteral("[:D]"));
}

// Example for the batch ledger with the text B1: PartCode Like 'B1%' OR PartDesc Like '%B1%' OR
// BatchNo = 'B1' OR MtenNo = 'B1'. The equality terms come from the ledger kind, so the serial
// ledger searches its own three numbers with the same code.
void TRecordFileBForm::Search(const QString& text)
{
    if (text.isEmpty()) {
        WhereText.clear();
    } else {
        const QString exact = EntryData::Quoted(text);
        QStringList parts{QStringLiteral("PartCode Like %1").arg(EntryData::Quoted(text + QLatin1Char('%'))),
                          QStringLiteral("PartDesc Like %1")
                              .arg(EntryData::Quoted(QLatin1Char('%') + text + QLatin1Char('%')))};
        for (int i = 0; i < m_kind.fileSearchCount; ++i)
            parts << QStringLiteral("%1 = %2").arg(QLatin1String(m_kind.fileSearchEquals[i]), exact);
        WhereText = parts.join(QStringLiteral(" OR "));
    }
    ChangeList([&] { LoadData(true); });
}

void TRecordFileBForm::ApplyTop(int count)
{
    // TakeTop reloads through LoadData directly, so it needs the wrapper here like the other
    // reloads.
    ChangeList([&] { TakeTop(*this, edTop, count); });
}

void TRecordFileBForm::ShowAll(bool on)
{
    // Only the fixed condition is exchanged; a typed search in WhereText stays in force. For
    // batches, switching on drops OpenQty <> 0, so rows with no stock appear too.
    FixedWhereText = on ? QString() : QLatin1String(m_kind.fileFilter);
    ChangeList([&] { LoadData(true); });
}

// The new state is not needed as an argument: LoadMoves reads the check box itself. The upper list
// does not change, so no ChangeList is needed.
void TRecordFileBForm::ShowAllMoves(bool)
{
    LoadMoves();
}

// The first move loads at once and starts the timer; further moves while it runs only restart it.
// Example: moves at 0, 100 and 150 ms load at 0 and again at 350 ms, for the last row. A single
// move also loads a second time, when its 200 ms are over.
void TRecordFileBForm::FocusMoved()
{
    if (m_listChanging || Loading())
        return;
    if (tmReload->isActive()) {
        tmReload->start();
        return;
    }
    // Started before the query, so a scroll that arrives while LoadMoves is working finds the
    // timer active and is deferred instead of starting another query.
    tmReload->start();
    LoadMoves();
}

void TRecordFileBForm::ReloadTimerFired()
{
    // On a real timeout the single-shot timer has already ended; the stop matters when the method
    // is called directly, where a pending timeout would load again.
    tmReload->stop();
    LoadMoves();
}

// Shows the moves of the focused row: same item, same batch or serial unit, same plant, and the
// warehouse of the row. Without a row the condition matches nothing; the query still runs, so the
// grid is emptied and the moves of the previous row do not stay on screen.
void TRecordFileBForm::LoadMoves()
{
    QString where = QStringLiteral("WHERE -1 = 1 ");
    if (HasData(cdsData)) {
        const QString plant = EntryData::Quoted(Text(*cdsData, "FTCode"));
        // Moves that carry no warehouse code are accepted as well, so they appear under each
        // warehouse row of the same item, unit and plant.
        const QString warehouse = EntryData::Quoted(Text(*cdsData, "WHCode"));
        where = QStringLiteral("WHERE PartID = %1 AND %2 = %3 AND FTCode = %4 AND (WHCode = %5 OR WHCode IS NULL) "
                               "AND State <> 'CG'")
                    .arg(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger())
                    .arg(QLatin1String(m_kind.unitField), EntryData::Quoted(Text(*cdsData, m_kind.unitField)), plant,
                         warehouse);
        // The brackets are needed: without them the OR would stand beside the whole condition and
        // bring in every "D" move of other items and plants.
        if (!cbAllMoves->isChecked())
            where += QStringLiteral(" AND (%1)").arg(QLatin1String(RecordBearings));
        if (*m_kind.moveBar)
            lbMoveBar->setText(QString::fromUtf8(m_kind.moveBar) + Text(*cdsData, m_kind.unitField));
    }
    // The dataset is closed before its command text changes; the Open then runs the new query and,
    // through AfterOpen, attaches the bearing texts again.
    cdsMoves->Close();
    cdsMoves->SetCommandText(where + QStringLiteral(" ORDER BY DocDate Desc"));
    cdsMoves->Open();
    // Counts finished loads: a load that ends in an exception does not get this far.
    ++MoveLoads;
    // Also visible when the upper list itself is empty, as the query then returns no rows either.
    lbNoMoves->setVisible(cdsMoves->IsEmpty());
}

void TRecordFileBForm::ShowSourceDocument()
{
    if (HasData(cdsMoves))
        OpenDocument(*this, cdsMoves->FieldByName(QStringLiteral("ObjType")).AsInteger(),
                     cdsMoves->FieldByName(QStringLiteral("EntryID")).AsInteger());
}

// Hands the ledger to the print module as it stands on screen: the list as "D", the moves as "RD".
// A handle of 0 or below means the module did not open, and nothing is sent then.
void TRecordFileBForm::Print()
{
    if (!cdsData->Active())
        return;
    const int handle = QXDllExport::OpenModule(QStringLiteral("PRTB"), Handle(), QStringLiteral("O"), windowTitle(),
                                               Variant(m_kind.fileObjType));
    IQXShell* shell = QXDllExport::ShellIntf;
    if (handle <= 0 || !shell)
        return;
    shell->SetFormParams(handle, QStringLiteral("D"), QString(), TChildBrowseForm::PacketWithoutChangeLog(*cdsData));
    // The moves are left out when their dataset is closed; "R" is sent last, after the data it
    // goes with.
    if (cdsMoves->Active())
        shell->SetFormParams(handle, QStringLiteral("RD"), QString(),
                             TChildBrowseForm::PacketWithoutChangeLog(*cdsMoves));
    shell->SetFormParams(handle, QStringLiteral("R"), QString(), Variant(QString()));
}

void TRecordFileBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbDemandList"), false, true);
}

// ---- the dialogs' parts ---------------------------------------------------------------

namespace RecordDialogs {

// The grid of the dialogs' rows. Unlike the browses' grids it does not switch editing off, and
// sorting is disabled so that a click on a column head cannot rearrange the rows being entered.
platform::ui::GridView* RowGrid(QWidget* parent, QBoxLayout* layout, ClientDataSet* data, const char* key,
                                std::span<const ColumnSpec> columns)
{
    auto* grid = new platform::ui::Grid(parent);
    grid->setObjectName(QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(QLatin1String(key));
    view->setSortingEnabled(false);
    platform::ui::AddColumns(*view, QStringLiteral("col"), columns);
    layout->addWidget(grid, 1);
    return view;
}

// For code run from Qt signals, where an exception must not escape into the event loop. The report
// has to be made inside the catch block, because the exception is current only there; afterwards
// the dialog simply carries on.
void Guarded(QWidget* owner, const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        platform::ui::ReportCurrentException(owner);
    }
}

// Adds the two buttons and hands them back through ok and cancel. The dialog is accepted only when
// save returns true; on false it stays open with the entries as they are. save is copied into the
// handler because the click comes long after this function has returned.
void SaveAndClose(QDialog& dialog, QBoxLayout* layout, const std::function<bool()>& save, TQXBitBtn*& ok,
                  TQXBitBtn*& cancel)
{
    const ListFormBars::DialogButtons buttons =
        ListFormBars::AddDialogButtons(&dialog, layout, QStringLiteral("保存"), QStringLiteral("关闭"));
    ok = buttons.ok;
    cancel = buttons.cancel;
    QDialog* d = &dialog;
    QObject::connect(ok, &QPushButton::clicked, d, [d, save] {
        if (save())
            d->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->reject(); });
}

// One handler serves both buttons: change receives true from "+" and false from "-", decided by
// the first character of the caption. change is copied into the handler, while the inner lambda
// may use references since Guarded runs it before returning. An error while adding or deleting is
// reported on owner.
void RowButtons(QWidget* owner, QBoxLayout* layout, const std::function<void(bool add)>& change)
{
    for (const auto& [name, caption] : {std::pair{"btnAdd", "+"}, std::pair{"btnDelete", "-"}}) {
        TQXSpeedButton* b = ListFormBars::AddSpeedButton(owner, layout, name, QLatin1String(caption), 24);
        const bool add = *caption == '+';
        QObject::connect(b, &TQXSpeedButton::OnClick, owner, [owner, change, add] { Guarded(owner, [&] { change(add); }); });
    }
}

} // namespace RecordDialogs

// ---- the dialogs' head ---------------------------------------------------------------

namespace {

// The order here is the order on the panel, three fields to a row. The names serve as dataset
// field names, as keys of m_values and, after "lb", as object names of the value labels.
const struct {
    const char* field;
    const char* caption;   // empty: the account set's item caption
} HeadFields[] = {{"PartCode", ""}, {"PartDesc", ""},  {"OpenQty", ""},   {"FTName", "工厂"},
                  {"WHName", "仓库"}, {"ObjName", "单据类别"}, {"TargetName", "来源"}, {"DocDate", "日期"},
                  {"MCName", "分类"}, {"DocNum", "单据编号"}, {"UMName", "计量单位"}};

} // namespace

TRecordHeaderPanel::TRecordHeaderPanel(QWidget* parent, const QString& heading, const QString& openCaption)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plRecord"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("lbHeading"));
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch(1);
    lbBearing = new QLabel(this);
    lbBearing->setObjectName(QStringLiteral("lbBearing"));
    lbBearing->setFont(big);
    top->addWidget(lbBearing);
    outer->addLayout(top);
    auto* grid = new QGridLayout;
    int i = 0;
    for (const auto& f : HeadFields) {
        QString caption = QString::fromUtf8(f.caption);
        if (caption.isEmpty()) {
            const QString field = QLatin1String(f.field);
            // Besides PartCode and PartDesc, any field listed without a caption gets openCaption,
            // so a new entry should bring its own text unless it is the open quantity.
            caption = field == QLatin1String("PartCode")   ? QXFrame::PartCodeCaption
                      : field == QLatin1String("PartDesc") ? QXFrame::PartDescCaption
                                                           : openCaption;
        }
        auto* label = new QLabel(caption, this);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("lb") + QLatin1String(f.field));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(120);
        // Each field takes two grid columns, label and value. Example: WHName has index 4, so it
        // goes to row 1 with its label in column 2 and its value in column 3.
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(value, i / 3, (i % 3) * 2 + 1);
        m_values.insert(QLatin1String(f.field), value);
        ++i;
    }
    outer->addLayout(grid);
}

// Fills the labels from the current row of record. A field the dataset lacks, or an empty dataset,
// blanks its label, so no text of an earlier record remains. DisplayText gives the values as the
// grids show them, formats and OnGetText included.
void TRecordHeaderPanel::ShowRecord(ClientDataSet& record)
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        const platform::Field* f = record.FindField(it.key());
        it.value()->setText(f && !record.IsEmpty() ? f->DisplayText() : QString());
    }
    // The raw code is translated here, independent of any OnGetText handler. The test for an empty
    // record comes first because BearingText would turn an empty code into "记录".
    lbBearing->setText(record.IsEmpty() ? QString() : BearingText(Text(record, "Bearing")));
}

// Returns the text as displayed, not the stored value; a name that is not among the head fields
// gives an empty string.
QString TRecordHeaderPanel::Shown(const char* field) const
{
    const QLabel* label = m_values.value(QLatin1String(field));
    return label ? label->text() : QString();
}
