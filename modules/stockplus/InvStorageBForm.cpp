/*
 * Lists the current stock per warehouse, per site and per item from a session temp table. Each
 * load drops and rebuilds that table through StorageBatch, then the base form reads it through the
 * provider, so the build and the read have to share one server session. The class tree and the
 * zero-stock switch start a load directly, while the value and top boxes hand their input to
 * helpers of the base form. Rows are told apart by their empty codes: no warehouse marks a site
 * row, neither site nor warehouse an item total.
 */
#include "modules/stockplus/InvStorageBForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::ValueTerm;

namespace {

// The temp table knows items only by PartID; PartCode, PartDesc, WHName, MCCode and MCName have to
// come from the provider's query.
const ColumnSpec Columns[] = {
    {"PartCode", "存货代码", 90},      {"PartDesc", "存货名称", 140},   {"FTCode", "地点", 50},
    {"WHCode", "仓库", 50},            {"WHName", "仓库名称", 90},      {"UMCode", "单位", 40},
    {"CurrQty", "现存量", 80},         {"PackUM", "包装单位", 50},      {"CurrPack", "包装数量", 80},
    {"Allocated", "已分配量", 80},     {"InOrder", "已订购量", 80},     {"Usable", "可用量", 80},
    {"PlanQty", "计划量", 80},         {"SafeQty", "安全库存", 80},     {"MaxQty", "最高库存", 80},
    {"MinQty", "最低库存", 80},        {"MaxDifference", "超储量", 80}, {"MinDifference", "短缺量", 80},
    {"AvgPrice", "平均单价", 80},      {"AvgValue", "库存金额", 90},    {"CntDate", "最近盘点", 80},
    {"InDate", "最近入库", 80},        {"OutDate", "最近出库", 80},     {"MCCode", "类别代码", 70, false},
    {"MCName", "类别名称", 90, false},
};

const ValueTerm ValueTerms[] = {{"PartCode", Match::Equal}, {"WHCode", Match::Equal},  {"WHName", Match::Equal},
                                {"MCCode", Match::Equal},   {"MCName", Match::Equal},  {"PartDesc", Match::Contains}};

// A quantity of a site row converted into the item's stock unit (the pack
// quantity, in the site's pack unit, into the item's pack unit below).
QString Converted(const char* column)
{
    // Returns one entry of a SELECT list with its trailing comma, so calls can be chained in the
    // table's column order. FTCurr gives SUM(dbo.ConvertUM(FTPartID,FTUM,T0101010.UMCode,FTCurr)).
    // The argument goes into the SQL as it stands and has to be a column name.
    return QStringLiteral("  SUM(dbo.ConvertUM(FTPartID,FTUM,T0101010.UMCode,%1)), ").arg(QLatin1StringView(column));
}

} // namespace

TInvStorageBForm::TInvStorageBForm()
{
    setObjectName(QStringLiteral("InvStorageBForm"));
    setWindowTitle(QStringLiteral("存货现存量查询"));
    SetObjType(FormObjType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const ConditionRow condition = AddConditionRow(this, layout, QStringLiteral("查找存货(&B) - "),
                                                   QStringLiteral("edValue"), QStringLiteral("edTop"));
    condition.panel->setObjectName(QStringLiteral("plNote"));
    edValue = condition.value;
    edTop = condition.top;

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_InvStorageCurr"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    grdData->SetDataRowHeight(18);
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    platform::ui::AddColumns(*grdData, QStringLiteral("grdData"), Columns);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    // The class tree right of the value box.
    browse = new stockkit::StockBrowse(this, condition.panel, edValue, [this] { LoadData(true); }, grdData);
    if (auto* row = qobject_cast<QBoxLayout*>(condition.panel->layout())) {
        row->insertWidget(row->indexOf(edValue) + 1, browse->edMCName);
        // The warehouse-stock button follows the row through the delayed
        // button update.
        browse->AddStockButton(row, row->indexOf(edTop) + 1, cdsData);
    }
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("QXPanel1"));
    auto* bottomLine = new QHBoxLayout(bottom);
    bottomLine->setContentsMargins(8, 2, 8, 2);
    ckNULL = new QCheckBox(QStringLiteral("显示零库存存货"), bottom);
    ckNULL->setObjectName(QStringLiteral("ckNULL"));
    bottomLine->addWidget(ckNULL);
    bottomLine->addStretch(1);
    layout->addWidget(bottom);
    connect(ckNULL, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });

    // The focused row in the window colours; site and item totals (no
    // warehouse or no site) in a navy font.
    auto* focused = new platform::ui::GridStyle(this);
    focused->SetColor(palette().color(QPalette::Base));
    focused->SetTextColor(palette().color(QPalette::WindowText));
    auto* totals = new platform::ui::GridStyle(this);
    totals->SetTextColor(QColor(0, 0, 128));
    grdData->OnGetContentStyle = [this, focused, totals](int row,
                                                         const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        // The focused row is tested first, so a focused total row shows the focus colours, not
        // navy.
        if (row == grdData->FocusedRow())
            return focused;
        const auto empty = [&](const char* name) {
            const platform::Field* f = cdsData->FindField(QLatin1String(name));
            // A missing field must not count as empty, or each row would be painted as a total.
            if (!f)
                return false;
            const platform::Variant v = cdsData->ValueAt(row, f->Index());
            return v.IsEmpty() || v.ToString().isEmpty();
        };
        return empty("FTCode") || empty("WHCode") ? totals : nullptr;
    };

    connect(edValue, &QLineEdit::returnPressed, this, [this] { ValueValidated(); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        // editingFinished comes on Enter and on losing the focus. With Enter the box still has the
        // focus, and only then does the cursor go on to edValue. This is noted first because the
        // reload may move the focus.
        const bool enter = edTop->hasFocus();
        if (TopOf(edTop) != TopCount)
            TopValidated();
        if (enter)
            edValue->setFocus();
    });
}

TInvStorageBForm::~TInvStorageBForm() = default;

// The column order matters: the inserts of StorageBatch name no columns and fill these 21 by
// position. All of them allow NULL, because each kind of row leaves some open.
QString TInvStorageBForm::InitText()
{
    return QStringLiteral("CREATE TABLE #TInvStorageCurr(\n"
                          "  PartID int NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL,\n"
                          "  UMCode nvarchar(8) NULL, PackUM nvarchar(8) NULL,\n"
                          "  CurrQty numeric(19, 6) NULL, CurrPack numeric(19, 6) NULL, Allocated numeric(19, 6) NULL,\n"
                          "  InOrder numeric(19, 6) NULL, Usable numeric(19, 6) NULL, PlanQty numeric(19, 6) NULL,\n"
                          "  SafeQty numeric(19, 6) NULL, MaxQty numeric(19, 6) NULL, MinQty numeric(19, 6) NULL,\n"
                          "  MaxDifference numeric(19, 6) NULL, MinDifference numeric(19, 6) NULL,\n"
                          "  AvgPrice numeric(19, 6) NULL, AvgValue numeric(19, 6) NULL,\n"
                          "  CntDate datetime NULL, InDate datetime NULL, OutDate datetime NULL)");
}

// Builds the whole batch: the table, warehouse rows, site rows, item totals, then the updates that
// derive the remaining values. withZero drops the quantity conditions.
QString TInvStorageBForm::StorageBatch(bool withZero)
{
    // ISNULL makes a missing quantity count as zero, so both are left out; negative stock stays.
    const QString whCondition = withZero ? QString() : QStringLiteral(" WHERE ISNULL(InvCurr,0) <> 0 ");
    // The same condition limits the sites counted for the item totals. An item with 5 at one site
    // and 0 at another has one counted site and gets no total row; with withZero it has two and
    // gets one.
    const QString ftCondition = withZero ? QString() : QStringLiteral(" WHERE ISNULL(FTCurr,0) <> 0 ");
    QString text = InitText() + QStringLiteral("\n\n");
    // Warehouse rows get no Allocated, InOrder, Usable or PlanQty; the site rows below carry them.
    text += QStringLiteral("INSERT #TInvStorageCurr "
                           "SELECT InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvCurrPack, "
                           "  NULL, NULL, NULL, NULL, InvSafeStock, InvMaxTotal, InvMinTotal, NULL, NULL,"
                           "  InvAvgPrice, InvAvgValue, InvCntDate, InvInDate, InvOutDate "
                           "FROM T0101013 ")
        + whCondition + u'\n';
    text += QStringLiteral("INSERT #TInvStorageCurr "
                           "SELECT FTPartID, FTFTCode, NULL, FTUM, FTPackUM, FTCurr, FTCurrPack, "
                           "  FTAllocated, FTInOrder, FTUsable, FTPlanQty, FTSafeStock, FTMaxTotal, FTMinTotal, NULL, NULL, "
                           "  FTAvgPrice, FTAvgValue, NULL, FTInDate, FTOutDate "
                           "FROM T0101015 ")
        + ftCondition + u'\n';
    // Item totals: only items with more than one site row; the average
    // price is set below from the summed value and quantity.
    text += QStringLiteral("INSERT #TInvStorageCurr SELECT FTPartID, NULL, NULL, NULL, NULL, ") + Converted("FTCurr")
        + QStringLiteral("  SUM(dbo.ConvertUM(FTPartID,FTPackUM,T0101010.CuxUM,FTCurrPack)), ") + Converted("FTAllocated") + Converted("FTInOrder") + Converted("FTUsable")
        + Converted("FTPlanQty") + Converted("FTSafeStock") + Converted("FTMaxTotal") + Converted("FTMinTotal")
        + QStringLiteral("  NULL, NULL, NULL, SUM(FTAvgValue), NULL, MAX(FTInDate), MAX(FTOutDate) "
                         "FROM T0101015 LEFT OUTER JOIN T0101010 ON T0101015.FTPartID = T0101010.PartID "
                         "WHERE FTPartID IN (SELECT FTPartID FROM T0101015 ")
        + ftCondition
        + QStringLiteral(" GROUP BY FTPartID HAVING COUNT(*)>1) GROUP BY FTPartID \n");
    // Rows without a site take their units from the item. Their price is value over quantity:
    // sites worth 100 for 10 and 500 for 30 give 600 / 40 = 15, while a zero quantity skips the
    // division. A limit of 0 counts as none. With CurrQty 120 and MaxQty 100 the excess is 20;
    // with MinQty 50 and CurrQty 30 the shortage is 20. Zero limits and differences end as NULL.
    text += QStringLiteral(
        "UPDATE #TInvStorageCurr SET UMCode = T0101010.UMCode, PackUM = T0101010.CuxUM "
        "FROM T0101010 WHERE #TInvStorageCurr.PartID = T0101010.PartID AND FTCode IS NULL \n"
        "UPDATE #TInvStorageCurr SET AvgPrice = ROUND(AvgValue / CurrQty, 6) "
        "WHERE FTCode IS NULL AND ISNULL(CurrQty,0) <> 0 \n"
        "UPDATE #TInvStorageCurr SET MaxDifference = CurrQty - MaxQty WHERE MaxQty <> 0 AND CurrQty > MaxQty \n"
        "UPDATE #TInvStorageCurr SET MinDifference = MinQty - CurrQty WHERE MinQty <> 0 AND MinQty > CurrQty \n"
        "UPDATE #TInvStorageCurr SET MaxQty = NULL WHERE ISNULL(MaxQty,0) = 0 \n"
        "UPDATE #TInvStorageCurr SET MinQty = NULL WHERE ISNULL(MinQty,0) = 0 \n"
        "UPDATE #TInvStorageCurr SET SafeQty = NULL WHERE ISNULL(SafeQty,0) = 0 \n"
        "UPDATE #TInvStorageCurr SET MaxDifference = NULL WHERE ISNULL(MaxDifference,0) = 0 \n"
        "UPDATE #TInvStorageCurr SET MinDifference = NULL WHERE ISNULL(MinDifference,0) = 0 \n");
    return text;
}

QString TInvStorageBForm::ValueText(const QString& value)
{
    return querykit::ValueCondition(ValueTerms, value);
}

void TInvStorageBForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    browse->Prepare();
    SetFormKind(3);
    SetTitle(stockkit::StockBrowse::ItemCaption() + QStringLiteral("现存量"));
    SetSubTitle(QStringLiteral("查询"));
    TopCount = QXFrame::CFindTopCount;
    ShowTop(edTop, TopCount);
    // NULL sorts first in SQL Server, so an item total stands above its site rows and a site row
    // above its warehouses.
    DefaultOrder = QStringLiteral("ORDER BY PartCode, FTCode, WHCode");
    if (!cdsData->Active())
        LoadData(true);
}

void TInvStorageBForm::BuildStorageTable()
{
    // A temp table outlives the batch that made it while the session lasts, so the one of the
    // previous load has to go first, or CREATE TABLE would fail.
    QXDllExport::ExecuteBatch(
        QStringLiteral("IF object_id('tempdb..#TInvStorageCurr') is not null DROP TABLE #TInvStorageCurr"));
    QXDllExport::ExecuteBatch(StorageBatch(ckNULL->isChecked()));
}

void TInvStorageBForm::LoadData(bool reload)
{
    // The scroll timer rests during the load; After starts it again on success and on failure
    // alike.
    Timer().Stop();
    struct After {
        TInvStorageBForm* form;
        ~After()
        {
            form->UpdateState();
            form->Timer().Start(ScrollInterval);
        }
    } after{this};
    QXDllExport::BeginWait();
    // Declared later than after, so it is destroyed first: the wait state ends before the buttons
    // are updated and the timer starts.
    struct Wait {
        ~Wait() { QXDllExport::EndWait(); }
    } wait;
    try {
        BuildStorageTable();
    } catch (...) {
        // The list shows nothing that the failed batch left behind.
        if (cdsData->Active())
            cdsData->EmptyDataSet();
        throw;
    }
    TQueryBrowseForm::LoadData(reload);
}

void TInvStorageBForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    // The guard in LoadData ends here too, so the stock button is brought up to date after each
    // load, also a failed one.
    browse->UpdateStockButton();
}

void TInvStorageBForm::TopValidated()
{
    ListFormBars::Run(this, [this] { ApplyTopBox(edTop); });
}

void TInvStorageBForm::ValueValidated()
{
    // ApplyValue receives ValueText as the builder of the condition. The focus goes back to the
    // box for the next search, but not when ApplyValue throws.
    ListFormBars::Run(this, [this] {
        ApplyValue(edValue->text(), &TInvStorageBForm::ValueText);
        edValue->setFocus();
    });
}

void TInvStorageBForm::ShowModule(bool& canShow)
{
    TQueryBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
}
