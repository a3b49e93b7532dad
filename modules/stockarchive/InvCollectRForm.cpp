/*
 * Shows the receipt and issue summary in a banded grid, one form body serving two variants that
 * differ by a CollectKind constant. The constructor builds the columns from static tables; the
 * condition frames come later, in PrepareModule, so a load asked for before that returns at once.
 * LoadData takes the conditions from the screen, completes them with the base period, has the
 * batch fill a session table and reads that table through the base class. ArrangeColumns then
 * brings the loaded levels' columns forward and FillWidth closes the gap at the right. WhereText
 * is shared with the base class, so LoadData empties it for the read and puts it back afterwards.
 */
#include "modules/stockarchive/InvCollectRForm.h"

#include "client/IQXShell.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "modules/querykit/GroupedQuery.h"
#include "modules/stockarchive/InvBaseIfFrame.h"
#include "modules/stockarchive/InvCollectBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>

using platform::ClientDataSet;
using platform::ui::GridColumn;

namespace stockarchive {

// The form keeps a reference to its kind, not a copy, so a kind must outlive the form; these
// constants do. The null title makes Title() put the item caption before the suffix.
const CollectKind PlainCollect{"InvCollectSumRForm", "存货收发汇总表", false, nullptr, "收发汇总表"};
const CollectKind CaseCollect{"InvCollectCaseRForm", "收发业务汇总表", true, "收发业务汇总表", ""};

} // namespace stockarchive

namespace {

// The key and name columns of the band "汇总项", in the order of the levels.
struct KeyColumn {
    const char* field;
    const char* caption;
    int width;
};
// Both the constructor and ArrangeColumns walk this table. ArrangeColumns uses the looked-up
// columns without a null check, which holds because the constructor has created one for each
// entry.
const KeyColumn KeyColumns[] = {
    {"PartCode", "存货编码", 90}, {"PartDesc", "存货描述", 140}, {"MCCode", "分类编码", 70},
    {"MCName", "分类", 100},      {"MCFCode", "一级分类编码", 70}, {"MCFName", "一级分类", 100},
    {"MCTCode", "二级分类编码", 70}, {"MCTName", "二级分类", 100}, {"FTCode", "场所", 60},
    {"WHCode", "仓库编码", 60},   {"WHName", "仓库", 90},
};

// A band: its caption and the prefix of its four measures (empty: CostShare alone).
struct Band {
    const char* caption;
    const char* prefix;
};
const Band PlainBands[] = {{"期初余额", "Init"}, {"本期入库", "In"}, {"本期出库", "Out"}, {"期末结存", "Balance"}};
// A field name is the prefix plus a measure, so "Pur" gives PurPackQty, PurQty, PurPrice and
// PurTotal. The entry with the empty prefix gets the single column CostShare instead.
const Band CaseBands[] = {{"期初余额", "Init"},  {"采购收货", "Pur"},     {"生产入库", "MakeIn"},  {"其他入库", "OtherIn"},
                          {"盘点入库", "CheckIn"}, {"调拨入库", "MoveIn"},  {"成本分摊", ""},        {"入库合计", "In"},
                          {"销售发货", "Sal"},     {"生产领料", "MakeOut"}, {"其他出库", "OtherOut"}, {"盘点出库", "CheckOut"},
                          {"调拨出库", "MoveOut"}, {"出库合计", "Out"},     {"期末结存", "Balance"}};

// Paired by position with MeasureCaptions; a change to one array needs the same change in the
// other.
const char* const Measures[] = {"PackQty", "Qty", "Price", "Total"};
// The other issues' band lists its measures in this order.
const char* const OtherOutMeasures[] = {"Qty", "Total", "Price", "PackQty"};
const char* const MeasureCaptions[] = {"包装数量", "数量", "单价", "金额"};

// Looks the caption up by the measure's text rather than its position, so OtherOutMeasures may
// list the same names in another order. "Total" matches at index 3 and gives 金额; an unknown name
// gives an empty caption.
const char* CaptionOf(const char* measure)
{
    for (int i = 0; i < 4; ++i)
        if (qstrcmp(Measures[i], measure) == 0)
            return MeasureCaptions[i];
    return "";
}

// The level's columns: the shown one and, for a class or a warehouse, the
// code kept hidden just before it.
struct LevelColumns {
    QString hidden;
    QString shown;
    QString second; // the item's description beside its code
};

// Turns a level code into the grid fields that stand for it. MCFCode, for example, gives the
// hidden MCFCode and the shown MCFName, the name being formed by replacing "Code" with "Name".
LevelColumns ColumnsOf(const QString& level)
{
    if (level == u"PartCode")
        return {{}, QStringLiteral("PartCode"), QStringLiteral("PartDesc")};
    if (level == u"MCCode" || level == u"MCFCode" || level == u"MCTCode") {
        QString name = level;
        name.replace(QStringLiteral("Code"), QStringLiteral("Name"));
        return {level, name, {}};
    }
    if (level == u"WHCode")
        return {QStringLiteral("WHCode"), QStringLiteral("WHName"), {}};
    // The site (FTCode) and the properties DefProp0 to DefProp9 have no separate name column, so
    // the field itself is shown.
    return {{}, level, {}};
}

} // namespace

// Frame and DateFrame stay null here until PrepareModule creates them; Conditions and LoadData
// check for that.
TInvCollectRForm::TInvCollectRForm(const stockarchive::CollectKind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    SetObjType(stockarchive::CollectObjType(kind.kinds));
    TopCount = 0;
    AutoRefresh = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(plNote);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->SetProviderName(stockarchive::CollectProvider(kind.kinds));
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    grdData = grid->CreateBandedView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    // Creates one column and returns it, so that the caller can go on to set the alignment of the
    // number columns.
    const auto column = [this](const QString& field, const QString& caption, int width, bool visible,
                               platform::ui::GridBand* band) {
        GridColumn* c = grdData->CreateColumn(field);
        c->setObjectName(QStringLiteral("grdData") + field);
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetVisible(visible);
        c->SetBand(band);
        return c;
    };
    platform::ui::GridBand* keys = grdData->CreateBand(QStringLiteral("汇总项"));
    // These three are created first and take the indexes 0 to 2; ArrangeColumns relies on that
    // when it starts placing level columns at 3.
    column(QStringLiteral("RowID"), QStringLiteral("RowID"), 60, false, keys);
    column(QStringLiteral("ItemCode"), QStringLiteral("ItemCode"), 60, false, keys);
    column(QStringLiteral("DataType"), QStringLiteral("DataType"), 40, false, keys);
    for (const KeyColumn& k : KeyColumns)
        column(QLatin1String(k.field), QString::fromUtf8(k.caption), k.width, false, keys);
    for (int i = 0; i < 10; ++i)
        column(QStringLiteral("DefProp%1").arg(i), QStringLiteral("属性%1").arg(i + 1), 70, false, keys);
    column(QStringLiteral("PackUMName"), QStringLiteral("包装单位"), 60, false, keys);
    column(QStringLiteral("UMName"), QStringLiteral("单位"), 50, true, keys);
    const auto addBand = [&](const Band& b) {
        platform::ui::GridBand* band = grdData->CreateBand(QString::fromUtf8(b.caption));
        const QString prefix = QLatin1String(b.prefix);
        if (prefix.isEmpty()) {
            column(QStringLiteral("CostShare"), QStringLiteral("金额"), 90, true, band)->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return;
        }
        // Both arrays must keep the same length: the conditional then yields an array that the
        // loop can walk, while arrays of different lengths would decay to pointers and not
        // compile.
        for (const char* m : prefix == u"OtherOut" ? OtherOutMeasures : Measures)
            column(prefix + QLatin1String(m), QString::fromUtf8(CaptionOf(m)), 80, true, band)
                ->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    if (kind.kinds)
        for (const Band& b : CaseBands)
            addBand(b);
    else
        for (const Band& b : PlainBands)
            addBand(b);
    // The filler needs a band of its own, created last, because FillWidth shows and hides the last
    // band together with this column.
    column(QStringLiteral("NullStr"), QStringLiteral(" "), 10, false, grdData->CreateBand());
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    plCK = new QWidget(this);
    plCK->setObjectName(QStringLiteral("plCK"));
    auto* ck = new QHBoxLayout(plCK);
    ck->setContentsMargins(8, 2, 8, 2);
    const auto box = [&](const char* name, const char* text, bool reloads) {
        auto* c = new QCheckBox(QString::fromUtf8(text), plCK);
        c->setObjectName(QLatin1String(name));
        // The clicked signal comes from the user's click and not from setChecked, so setting a box
        // in code starts no load.
        if (reloads)
            connect(c, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
        return c;
    };
    ck1 = box("ck1", "仅显示期末结存异常记录", false);
    ck->addWidget(ck1);
    ck->addStretch(1);
    // ckTitleVisible 340 and ckSumVisible 170 pixels left of the right edge.
    ckTitleVisible = box("ckTitleVisible", "显示多级分组标题行", true);
    ckSumVisible = box("ckSumVisible", "显示多级分组小计行", true);
    for (QCheckBox* c : {ckTitleVisible, ckSumVisible}) {
        c->setFixedWidth(170);
        ck->addWidget(c);
    }
    layout->addWidget(plCK);

    // Colours by DataType: the focused row in the window colours; titles,
    // subtotals and the total by level.
    querykit::AttachGroupRowColors(this, grdData, cdsData);
}

TInvCollectRForm::~TInvCollectRForm() = default;

TInvCollectSumRForm::TInvCollectSumRForm() : TInvCollectRForm(stockarchive::PlainCollect) {}
TInvCollectCaseRForm::TInvCollectCaseRForm() : TInvCollectRForm(stockarchive::CaseCollect) {}

void TInvCollectRForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner)
{
    m_batches.Set(std::move(runner));
}

// Empty as long as no batch runner exists, that is, before one was set or a first refresh made
// one.
QString TInvCollectRForm::LastBatch() const
{
    return m_batches.Current() ? m_batches.Current()->Memo() : QString();
}

QString TInvCollectRForm::Title() const
{
    if (m_kind.title)
        return QString::fromUtf8(m_kind.title);
    return stockarchive::TInvBaseIfFrame::ItemCaption() + QString::fromUtf8(m_kind.titleSuffix);
}

QString TInvCollectRForm::NoDataText() const
{
    return QStringLiteral("请指定") + (m_kind.title ? QString::fromUtf8(m_kind.title) : Title()) +
           QStringLiteral("查询条件后，单击刷新数据按钮！");
}

// May run again: the frames are created the first time only, so the chosen levels and dates
// survive a second call.
void TInvCollectRForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(Title());
    SetSubTitle(QStringLiteral("查阅"));
    // Set again after the base class's PrepareModule, so these values hold whatever that call did
    // to them.
    TopCount = 0;
    AutoRefresh = false;
    if (!Frame) {
        auto* note = qobject_cast<QBoxLayout*>(plNote->layout());
        Frame = new stockarchive::TInvBaseIfFrame(plNote);
        Frame->SetStyleController(GetWriteStyle());
        Frame->OfferPropertyItems = true;
        Frame->OfferDateItems = false;
        Frame->InitConditions();
        note->addWidget(Frame);
        note->addStretch(1);
        DateFrame = new TDateifFrame(plNote);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        DateFrame->SetStyle(GetWriteStyle(), false);
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->SelectPreset(QStringLiteral("M"));
        // Connected after Init and SelectPreset, so choosing the starting range cannot begin a
        // load.
        DateFrame->OnRefresh = [this](bool reload) { ListFormBars::Run(this, [this, reload] { LoadData(reload); }); };
        note->addWidget(DateFrame);
    }
    ArrangeColumns({QStringLiteral("PartCode")});
    ShowNoDataHint(NoDataText());
}

void TInvCollectRForm::ShowModule(bool& canShow)
{
    AutoRefresh = false;
    TQueryBrowseForm::ShowModule(canShow);
}

// Before PrepareModule the levels are empty and the dates invalid. The base period and its date
// are left for LoadData, which has to ask the server for them.
stockarchive::CollectSpec TInvCollectRForm::Conditions() const
{
    stockarchive::CollectSpec spec;
    spec.kinds = m_kind.kinds;
    spec.levels = Frame ? Frame->Levels() : QStringList();
    spec.titles = ckTitleVisible->isChecked();
    spec.subtotals = ckSumVisible->isChecked();
    spec.abnormalOnly = ck1->isChecked();
    if (DateFrame) {
        spec.begin = DateFrame->BeginDate();
        spec.end = DateFrame->EndDate();
    }
    spec.search = WhereText;
    spec.noRight = AccessLevel() <= 0;
    return spec;
}

void TInvCollectRForm::LoadData(bool reload)
{
    if (!Frame || !DateFrame)
        return;
    stockarchive::CollectSpec spec = Conditions();
    // Incomplete conditions end the load silently, with rows, hint and timer as they were.
    if (Frame->TypeText().isEmpty() || spec.levels.isEmpty() || !spec.begin.isValid() || !spec.end.isValid())
        return;
    QXDllExport::WaitScope wait;
    Timer().Stop();
    // Without a right on the form's type the report stays empty.
    if (AccessLevel() <= 0) {
        cdsData->Close();
        ShowNoDataHint(NoDataText());
        UpdateState();
        return;
    }
    // A begin date before the supply chain's start: the grid keeps its rows.
    const stockarchive::StockBase base =
        stockarchive::FindStockBase(*cdsPublic, spec.begin, QStringLiteral("输入开始日期必须大于供应链模块启用日期！"));
    spec.basePeriod = base.period;
    spec.baseDate = base.date;
    const QString search = WhereText;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // Undoes the two locks in reverse order and restores the search text, on success and on an
    // exception alike. It is declared outside the try block, so when a load fails the catch body
    // runs first and this afterwards.
    struct End {
        TInvCollectRForm& f;
        QString search;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
            f.WhereText = search;
            f.UpdateState();
        }
    } end_{*this, search};
    try {
        // The batch already carries the search condition in spec.search. WhereText is emptied so
        // that the base class does not apply the same condition again to the summarised result
        // table.
        m_batches.RunThenRead(stockarchive::CollectBatch(spec), *cdsData, [&] {
            WhereText.clear();
            FixedWhereText.clear();
            SortText.clear();
            // With DataType ascending, rows of equal ItemCode come as title, details, subtotal:
            // for level 2 that is -2, 0, 2.
            DefaultOrder = QStringLiteral("ORDER BY ItemCode, DataType");
            TQueryBrowseForm::LoadData(reload);
        });
    } catch (...) {
        ShowNoDataHint(NoDataText());
        throw;
    }
    SetLoadingState(false);
    // Uses the levels the batch ran with, and only after a successful read, so the columns match
    // the rows in the grid.
    ArrangeColumns(spec.levels);
    if (cdsData->Active() && cdsData->IsEmpty())
        ShowNoDataHint(GetNoDataHint());
}

// Hides the possible level columns, then numbers the chosen ones from the left. Levels MCCode,
// PartCode give MCCode 3 (hidden), MCName 4, PartCode 5, PartDesc 6, PackUMName 7 and UMName 8.
void TInvCollectRForm::ArrangeColumns(const QStringList& levels)
{
    const auto place = [this](const QString& field, int index, bool visible) {
        if (GridColumn* c = grdData->ColumnByFieldName(field)) {
            c->SetIndex(index);
            c->SetVisible(visible);
        }
    };
    // Each column is placed at the index it already has, so this pass changes visibility and not
    // order.
    for (const KeyColumn& k : KeyColumns)
        place(QLatin1String(k.field), grdData->ColumnByFieldName(QLatin1String(k.field))->Index(), false);
    for (int i = 0; i < 10; ++i) {
        const QString p = QStringLiteral("DefProp%1").arg(i);
        place(p, grdData->ColumnByFieldName(p)->Index(), false);
    }
    // After the three hidden key columns (RowID, ItemCode, DataType).
    int n = 3;
    for (const QString& level : levels) {
        const LevelColumns c = ColumnsOf(level);
        if (!c.hidden.isEmpty())
            place(c.hidden, n++, false);
        place(c.shown, n++, true);
        if (!c.second.isEmpty())
            place(c.second, n++, true);
    }
    // The pack unit shows only when the item is the last level; with PartCode, WHCode it stays
    // hidden but still takes its index.
    place(QStringLiteral("PackUMName"), n++, !levels.isEmpty() && levels.last() == u"PartCode");
    place(QStringLiteral("UMName"), n++, true);
    FillWidth();
}

// Gives the filler the width the visible columns leave: a viewport of 1000 with columns of 820
// makes it 180 wide. With nothing left over it stays hidden and its band with it.
void TInvCollectRForm::FillWidth()
{
    GridColumn* filler = grdData->ColumnByFieldName(QStringLiteral("NullStr"));
    if (!filler)
        return;
    // Hidden before summing, or its width from the last call would count as used space.
    filler->SetVisible(false);
    int sum = 0;
    for (int i = 0; i < grdData->ColumnCount(); ++i)
        if (const GridColumn* c = grdData->Columns(i); c && c->Visible())
            sum += c->Width();
    const int free = grdData->viewport()->width() - sum;
    if (free > 0) {
        filler->SetWidth(free);
        filler->SetVisible(true);
    }
    if (platform::ui::GridBand* last = grdData->Bands(grdData->BandCount() - 1))
        last->SetVisible(filler->Visible());
}

void TInvCollectRForm::UpdateShellActions()
{
    TQueryBrowseForm::UpdateShellActions();
    if (Closing())
        return;
    // Runs after the base class has set the actions, so these states are the ones that stand. A
    // sort chosen there would not last anyway, since LoadData clears SortText.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbFind", "sbSortBy"})
            shell->SetActionState(QLatin1String(action), false, true);
}
