/*
 * Shows grouped production sums that the server computes into a session table. PrepareModule
 * builds the condition frames and opens the empty result once to learn its fields. LoadData turns
 * the chosen levels, dates and switches into a batch, runs it, and then lets the base form read
 * the table. The level list decides the grouping of the batch, the later sort text and the column
 * arrangement. The m_prepared flag keeps early callbacks from loading, and the base form's
 * WhereText, FixedWhereText and SortText serve as temporary inputs during a load.
 */
#include "modules/stockplus/InvStatBForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "modules/querykit/GroupedQuery.h"
#include "modules/stockplus/InvBaseIfFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;

namespace {

// Order and visibility here are only the start: ArrangeGroupColumns changes them for each load,
// and FillWidth stretches NullStr over the free width.
const ColumnSpec Columns[] = {
    {"RowID", "RowID", 60, false},    {"DataType", "DataType", 40, false}, {"DeptCode", "部门代码", 70},
    {"DeptName", "部门", 100},        {"WHCode", "仓库代码", 60},         {"WHName", "仓库", 90},
    {"MCCode", "分类代码", 70},       {"MCName", "分类", 90},             {"PartCode", "存货代码", 90},
    {"PartDesc", "存货名称", 140},    {"DefProp0", "属性1", 70},          {"DefProp1", "属性2", 70},
    {"DefProp2", "属性3", 70},        {"DefProp3", "属性4", 70},          {"DefProp4", "属性5", 70},
    {"DefProp5", "属性6", 70},        {"DefProp6", "属性7", 70},          {"DefProp7", "属性8", 70},
    {"DefProp8", "属性9", 70},        {"DefProp9", "属性10", 70},         {"ObjType", "单据类别", 60},
    {"DocYear", "年", 50},            {"DocMonth", "月", 40},             {"DocQuarter", "季度", 40},
    {"UMName", "单位", 50},           {"Qty", "数量", 90},                {"PackUMName", "包装单位", 60},
    {"PackQty", "包装数量", 90},      {"ItTotal", "金额", 100},           {"ValuePercent", "金额比重", 80},
    {"AvgPrice", "平均单价", 80},     {"NullStr", "", 10},
};

// Codes and their name columns, in the order the levels hide them.
const QList<QPair<QString, QString>> CodeNames{
    {QStringLiteral("PartCode"), QStringLiteral("PartDesc")},
    {QStringLiteral("MCCode"), QStringLiteral("MCName")},
    {QStringLiteral("WHCode"), QStringLiteral("WHName")},
    {QStringLiteral("DeptCode"), QStringLiteral("DeptName")},
};

} // namespace

// kind is kept by reference, so it has to outlive the form; the two report classes pass values of
// the stockplus namespace.
TInvStatBForm::TInvStatBForm(const stockplus::StatKind& kind) : m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    SetObjType(kind.objType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool panel with the detail button and the moving buttons stays
    // hidden: the report's rows are sums, not lines.
    btnShow = AddBrowseToolbar(layout, QString::fromUtf8(kind.showHint), [] {});
    btnShow->setText(QString::fromUtf8(kind.showCaption));
    btnShow->parentWidget()->hide();

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(plNote);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("cxgData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->SetProviderName(QLatin1String(kind.provider));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), Columns);
    for (const char* centred : {"DocYear", "DocMonth", "DocQuarter", "ObjType"})
        grdData->ColumnByFieldName(QLatin1String(centred))->SetAlignment(Qt::AlignCenter);
    grdData->ColumnByFieldName(QStringLiteral("DataType"))->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    plCK = new QWidget(this);
    plCK->setObjectName(QStringLiteral("plCK"));
    auto* ck = new QHBoxLayout(plCK);
    ck->setContentsMargins(8, 2, 8, 2);
    ck->addStretch(1);
    const auto box = [&](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), plCK);
        c->setObjectName(QLatin1String(name));
        connect(c, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
        return c;
    };
    // Right to left: 150, 320 and 490 pixels from the right edge.
    ckTitleVisible = box("ckTitleVisible", "显示多级分组标题行");
    ckSumVisible = box("ckSumVisible", "显示多级分组小计行");
    ckDocState = box("ckDocState", "包含未审核单据");
    for (QCheckBox* c : {ckTitleVisible, ckSumVisible, ckDocState}) {
        c->setFixedWidth(160);
        ck->addWidget(c);
    }
    layout->addWidget(plCK);

    // Colours by DataType: the focused row in the window colours; titles,
    // subtotals and the total by level.
    querykit::AttachGroupRowColors(this, grdData, cdsData);
    // A double click does nothing.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
}

TInvStatBForm::~TInvStatBForm() = default;

TInvYLTJBForm::TInvYLTJBForm() : TInvStatBForm(stockplus::UsageStat) {}
TInvCLTJBForm::TInvCLTJBForm() : TInvStatBForm(stockplus::OutputStat) {}

// Creates the default runner on first use, so a runner given through SetBatchRunner beforehand is
// the one used. The server and its error text are fetched by lambdas when they are called, not
// captured here. Handing over a null runner makes the next call build the default again.
BookBatch::BatchRunner& TInvStatBForm::Batches()
{
    if (!m_batches)
        m_batches = std::make_unique<BookBatch::BatchRunner>(BookBatch::BatchRunner::OnServer(
            [] { return QXDllExport::AppServer; }, [] { return QXDllExport::GetServerErrorText(); }));
    return *m_batches;
}

void TInvStatBForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner)
{
    m_batches = std::move(runner);
}

void TInvStatBForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(QString::fromUtf8(m_kind.title));
    SetSubTitle(QStringLiteral("报表"));
    TopCount = 0;
    if (!Frame) {
        auto* note = qobject_cast<QBoxLayout*>(plNote->layout());
        Frame = new TInvBaseIfFrame(plNote);
        Frame->SetStyle(GetWriteStyle());
        Frame->DefaultToItem = true;
        Frame->WithDateItems = true;
        Frame->WithStockItems = true;
        Frame->WithItemProps = true;
        Frame->Initializing = true;
        Frame->Init();
        Frame->Initializing = false;
        note->addWidget(Frame);
        note->addStretch(1);
        // The callback may reach LoadData while the form is still being prepared; the tests at its
        // top then make it return without effect.
        DateFrame = TDateifFrame::ForQuery(plNote, GetWriteStyle(), [this](bool reload) { LoadData(reload); });
        note->addWidget(DateFrame);
    }
    // The empty result table: its fields drive the column types and sums.
    Batches().Run(stockplus::DeclaredInitText(m_kind));
    // Calls the base version by name: on the first prepare the override would return at once,
    // because m_prepared is still false. The init batch has to come before this, as it creates the
    // table to be read.
    if (!cdsData->Active())
        TQueryBrowseForm::LoadData(true);
    // GroupBatch needs this field list, so it is taken while the dataset is open and before
    // m_prepared allows a load.
    cdsSource = stockplus::FieldsOf(*cdsData);
    m_prepared = true;
    RestoreLayout(QStringLiteral("0"), true, true);
    ShowNoDataHint(QString::fromUtf8(NoDataHint));
    DefaultOrder = QStringLiteral("ORDER BY DocDate");
}

void TInvStatBForm::ShowModule(bool& canShow)
{
    AutoRefresh = false;
    TQueryBrowseForm::ShowModule(canShow);
}

// Works in a fixed order: conditions are checked, the layout is saved, the table is cleared and
// filled, the rows are read and the columns arranged. A missing type text, an invalid date or an
// empty level list ends it silently with the old rows still shown.
void TInvStatBForm::LoadData(bool reload)
{
    if (!m_prepared || !Frame || !DateFrame)
        return;
    const QDate begin = DateFrame->BeginDate();
    const QDate end = DateFrame->EndDate();
    if (Frame->TypeText().isEmpty() || !begin.isValid() || !end.isValid())
        return;
    const QString groups = Frame->GetTypeCodeList();
    QStringList levels = groups.split(u',', Qt::SkipEmptyParts);
    if (levels.isEmpty())
        return;
    // Stored before the new levels rearrange the columns, so that the RestoreLayout after the read
    // works from the layout last on screen.
    if (cdsData->Active())
        SaveLayout(QStringLiteral("0"));
    // Both days are part of the range: January 2024 gives DocDate >= '2024-01-01' AND DocDate <=
    // '2024-01-31'. The ISO form does not depend on the client's locale.
    QString fixed = QStringLiteral("DocDate >= '") + begin.toString(Qt::ISODate) +
                    QStringLiteral("' AND DocDate <= '") + end.toString(Qt::ISODate) + u'\'';
    if (!ckDocState->isChecked())
        fixed += QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')");
    // FixedWhereText carries the condition to GetWhereText for the batch only. Both texts are
    // emptied again before the base load, which reads sums already limited by the batch.
    WhereText.clear();
    FixedWhereText = fixed;

    QXDllExport::WaitScope wait;
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // The destructor undoes the two locks in reverse order, on return and on a throw alike, then
    // refreshes the buttons against the final rows. Being declared after wait, it runs before the
    // wait state ends.
    struct End {
        TInvStatBForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
            f.UpdateState();
        }
    } end_{*this};
    Batches().ClearMemo();
    try {
        Batches().Run(stockplus::ClearText(m_kind), {}, BookBatch::BatchRunner::Check::Ignore);
        stockplus::StatRun run;
        run.levels = levels;
        run.titles = ckTitleVisible->isChecked();
        run.sums = ckSumVisible->isChecked();
        GetWhereText(run.whereText);
        // Stored before it is sent, so LastBatch also gives the text of a run that failed.
        m_lastBatch = stockplus::GroupBatch(m_kind, cdsSource, run);
        Batches().Run(m_lastBatch);
    } catch (...) {
        // The list shows nothing of a failed run.
        FixedWhereText.clear();
        if (cdsData->Active())
            cdsData->EmptyDataSet();
        throw;
    }
    FixedWhereText.clear();
    WhereText.clear();
    DefaultOrder.clear();
    // The read uses the order of ItemCode and DataType. Only afterwards does SortText take the
    // level codes: with the levels WHCode,PartCode it becomes "WHCode,PartCode, DataType", which
    // has no effect on the load just done.
    SortText = QStringLiteral("ItemCode, DataType");
    Timer().Stop();
    TQueryBrowseForm::LoadData(reload);
    SortText = groups + QStringLiteral(", DataType");
    RestoreLayout(QStringLiteral("0"), true, true);
    // Runs after RestoreLayout so that the positions and visibility for the current levels win
    // over the stored ones.
    ArrangeGroupColumns(levels);
    // The unit shows only when items are a level: WHCode alone hides it, WHCode,PartCode shows it.
    // Without a UMCode field the column is left as restored.
    if (cdsData->FindField(QStringLiteral("UMCode")))
        if (platform::ui::GridColumn* um = grdData->ColumnByFieldName(QStringLiteral("UMName")))
            um->SetVisible(levels.contains(QStringLiteral("PartCode")));
    AttachDisplayTexts();
    // Has to follow the column steps above, because it sums the widths of the columns finally
    // visible.
    FillWidth();
    if (cdsData->Active() && cdsData->IsEmpty())
        ShowNoDataHint(GetNoDataHint());
}

// Hides the possible group columns first, then places those of the chosen levels from the left, so
// nothing of the previous grouping stays visible.
void TInvStatBForm::ArrangeGroupColumns(const QStringList& levels)
{
    const auto column = [this](const QString& field) -> platform::ui::GridColumn* {
        return cdsData->FindField(field) ? grdData->ColumnByFieldName(field) : nullptr;
    };
    const auto hide = [&](const QString& field) {
        if (platform::ui::GridColumn* c = column(field))
            c->SetVisible(false);
    };
    for (const char* f : {"DocYear", "DocMonth", "DocQuarter", "ObjType"})
        hide(QLatin1String(f));
    for (int i = 0; i < 10; ++i)
        hide(QStringLiteral("DefProp%1").arg(i));
    for (const auto& [code, name] : CodeNames) {
        hide(code);
        hide(name);
    }
    const auto place = [&](const QString& field, int index, bool visible) {
        if (platform::ui::GridColumn* c = column(field)) {
            c->SetIndex(index);
            c->SetVisible(visible);
        }
    };
    // n is the next free grid index. If KeysOf gives WHName for WHCode and no separate name for
    // DocYear, these two levels put WHCode at 0 hidden, WHName at 1 and DocYear at 2, and n ends
    // at 3.
    int n = 0;
    for (const QString& code : levels) {
        const stockplus::LevelKeys keys = stockplus::KeysOf(code);
        if (keys.name != code) {
            // The code stays hidden: the name column carries the labels.
            place(code, n, false);
            place(keys.name, n + 1, true);
            n += 2;
        } else {
            place(code, n, true);
            n += 1;
        }
    }
    if (levels.isEmpty()) {
        if (cdsData->FindField(QStringLiteral("PartCode"))) {
            place(QStringLiteral("PartCode"), 0, false);
            place(QStringLiteral("PartDesc"), 1, true);
        } else {
            place(QStringLiteral("DeptCode"), 0, false);
            place(QStringLiteral("DeptName"), 1, true);
        }
    }
}

void TInvStatBForm::AttachDisplayTexts()
{
    if (!cdsData->Active())
        return;
    if (platform::Field* share = cdsData->FindField(QStringLiteral("ValuePercent")))
        share->OnGetText = [this](platform::Field& f, QString& text, bool) {
            const platform::Field* type = cdsData->FindField(QStringLiteral("DataType"));
            const int kind = type ? querykit::RowKind(type->Value()) : 0;
            if (kind == querykit::TotalRow || kind < 0) {
                text.clear();
                return;
            }
            if (f.IsNull()) {
                text = QStringLiteral("不适用");
                return;
            }
            // The share is held in percent: the "%" of the format adds none.
            text = QString::number(f.AsFloat(), 'f', 2);
            // Trims trailing zeros and then the point: 12.50 becomes 12.5 and 30.00 becomes 30.
            // The test for the point stops the loop there, so the zero of 30 is kept.
            while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
                text.chop(1);
            text += u'%';
        };
    for (const char* name : {"DocYear", "DocMonth", "DocQuarter", "ObjType"})
        if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : querykit::DateItemText(field.Value());
            };
}

void TInvStatBForm::FillWidth()
{
    platform::ui::GridColumn* filler = grdData->ColumnByFieldName(QStringLiteral("NullStr"));
    if (!filler)
        return;
    // Hidden before summing, so its own old width is not counted. With a viewport of 1000 and
    // visible columns of 820 it gets 180; when the columns take 1000 or more it stays hidden.
    filler->SetVisible(false);
    filler->SetCaption(QStringLiteral(" "));
    int sum = 0;
    for (int i = 0; i < grdData->ColumnCount(); ++i)
        if (const platform::ui::GridColumn* c = grdData->Columns(i); c && c->Visible())
            sum += c->Width();
    const int free = grdData->viewport()->width() - sum;
    if (free > 0) {
        filler->SetWidth(free);
        filler->SetVisible(true);
    }
}

void TInvStatBForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    btnShow->setEnabled(cdsData->Active() && !cdsData->IsEmpty());
    UpdateMoveButtons(cdsData);
}

void TInvStatBForm::UpdateShellActions()
{
    // The base method runs first, so the four states below are set after its own; a closing form
    // leaves the shell alone from here on.
    TQueryBrowseForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbDemandList", "sbPrint", "sbFind", "sbSortBy"})
            shell->SetActionState(QLatin1String(action), false, true);
}
