/*
 * Shows the sales and purchase analysis reports (summary, month table or year comparison) in one
 * form whose Kind decides trade and report. PrepareModule makes the condition frames once and
 * opens an empty report table; after that the frames and check boxes reload through LoadData.
 * LoadData turns their state into a request, runs the batch built from it and has the base class
 * read the result as a list. AfterLoadData rebuilds columns and display texts, then ArrangeColumns
 * places them for the chosen levels and currency. m_request, m_amountFormat and m_showLocal carry
 * the load's choices to those later steps.
 */
#include "modules/analysiskit/AnalysisReportForm.h"

#include "client/IQXShell.h"
#include "controls/widgets/QXCommon.h"
#include "framework/BookSnapshot.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "modules/analysiskit/PeriodIfFrames.h"
#include "modules/querykit/PurBaseIfFrame.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/querykit/SalBaseIfFrame.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHash>

#include <algorithm>

using analysiskit::Report;
using analysiskit::Trade;
using platform::ClientDataSet;
using platform::Variant;
using querykit::Utf8;

namespace {

// The currency choice that adds no DocCur condition. LoadData then takes the system amount format
// and shows the local columns, not the FC ones.
const QString AllCur = QStringLiteral("ALLCUR");

// Captions of the report tables' columns (the layout may rename them).
const QHash<QString, QString>& Captions()
{
    // Filled once, on the first call, and shared by every form. A field without an entry keeps its
    // field name as caption, see BuildColumns.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> c;
        const std::pair<const char*, const char*> rows[] = {
            {"CustCode", "客户编号"}, {"CustName", "客户名称"}, {"CustGroupName", "客户组"},
            {"SOCode", "销售部门编号"}, {"SOName", "销售部门"}, {"SpCode", "销售员编号"}, {"SpName", "销售员"},
            {"InduCode", "行业编号"}, {"InduDesc", "行业"}, {"StateCode", "省份编号"}, {"StateName", "省份"},
            {"DCCode", "分销渠道编号"}, {"DCName", "分销渠道"}, {"OGCode", "销售事业部编号"}, {"OGName", "销售事业部"},
            {"SACode", "销售区编号"}, {"SAName", "销售区"}, {"SuppCode", "供应商编号"}, {"SuppName", "供应商名称"},
            {"SuppGroupName", "供应商组"}, {"POCode", "采购部门编号"}, {"POName", "采购部门"},
            {"BuyerCode", "采购员编号"}, {"Buyer", "采购员"}, {"FTCode", "地点"}, {"WHCode", "仓库编号"},
            {"WHName", "仓库"}, {"MCCode", "类别编号"}, {"MCName", "类别"}, {"PartCode", "编号"}, {"PartDesc", "名称"},
            {"ObjName", "单据类别"}, {"PackQty", "包装数量"}, {"PackUMName", "包装单位"}, {"Qty", "数量"},
            {"UMName", "单位"}, {"ItTotal", "金额"}, {"ItTotalFC", "金额"}, {"ValuePercent", "比重"},
            {"AvgPrice", "平均单价"}, {"AvgPriceFC", "平均单价"}, {"OpenQty", "未清数量"}, {"OpenSum", "未清金额"},
            {"OpenSumFC", "未清金额"}, {"TaxSum", "税额"}, {"TaxSumFC", "税额"}, {"DistrbSum", "分摊费用"},
            {"DistrbSumFC", "分摊费用"}, {"TaxTotal", "含税金额"}, {"TaxTotalFC", "含税金额"},
            {"DeliveryQty", "发货数量"}, {"InvoiceQty", "开票数量"}, {"ReturnQty", "退货数量"},
            {"AllocatedQty", "已分配数量"}, {"LoanNoteQty", "借出数量"}, {"ReceiveQty", "收货数量"},
            {"ReceiptQty", "收货数量"}, {"InOrder", "在订数量"}, {"ToCustomer", "直运数量"},
            {"FactCost", "成本"}, {"GrosProfit", "毛利"}, {"GrosProfitFC", "毛利"}, {"GrosProfitPrcnt", "毛利率"},
            {"DocTotal", "价税合计"}, {"DocTotalFC", "价税合计"}, {"FeeSum", "附加费用"}, {"FeeSumFC", "附加费用"},
            {"NetTotal", "金额"}, {"NetTotalFC", "金额"}, {"DiscSum", "折扣"}, {"DiscSumFC", "折扣"},
            {"Rounding", "舍入"}, {"RoundingFC", "舍入"}, {"DocBalance", "结欠"}, {"DocBalanceFC", "结欠"},
            {"DocGathering", "已收款"}, {"DocGatheringFC", "已收款"}, {"DocPayment", "已付款"},
            {"DocPaymentFC", "已付款"}, {"OpenDlvBalance", "未清金额"}, {"Advance", "预收付款"},
            {"AdvanceFC", "预收付款"}, {"DocYear", "年"}, {"DocMonth", "月"}, {"DocQuarter", "季度"},
            {"DocDay", "日"}, {"JanSUM", "一月"}, {"FebSUM", "二月"}, {"MarSUM", "三月"}, {"AprSUM", "四月"},
            {"MaySUM", "五月"}, {"JunSUM", "六月"}, {"JulSUM", "七月"}, {"AugSUM", "八月"}, {"SepSUM", "九月"},
            {"OctSUM", "十月"}, {"NovSUM", "十一月"}, {"DecSUM", "十二月"}, {"TotalSUM", "合计"},
            {"FieldDesc", "分析项"}, {"YearSUM", "本年"}, {"ComparativeSUM", "比较年"},
            {"DifferenceSUM", "差额"}, {"Percentage", "增减 %"}, {"AcctCode", "科目编号"}, {"AcctName", "科目"},
        };
        for (const auto& [field, caption] : rows)
            c.insert(QLatin1String(field), Utf8(caption));
        return c;
    }();
    return captions;
}

// Columns never shown: keys, sort key, row kind, rates.
bool Internal(const QString& name)
{
    // Hides by exact name or by the ending "ID", with case: CustGroupID is hidden, while
    // CustGroupName stays. Hidden columns keep their fields, so code here can still read DataType
    // and FieldNo from the dataset.
    static const QStringList fixed{"RowID", "ItemCode", "DataType", "FieldNo", "ObjType", "PackUM", "UMCode",
                                   "PackUMRate", "UMRate", "DocDay", "DocStatus", "DocCur"};
    return fixed.contains(name) || name.endsWith(QLatin1String("ID"));
}

// The code and name columns of every grouping of either side.
const QStringList& GroupingColumns()
{
    // ArrangeColumns hides this whole list before it shows the columns of the chosen levels. A new
    // grouping has to be added here as well, or its column stays visible after the user drops that
    // level.
    static const QStringList columns{
        "DocYear", "DocMonth", "DocQuarter", "PartCode", "PartDesc", "MCCode", "MCName", "WHCode", "WHName", "FTCode",
        "CustCode", "CustName", "CustGroupName", "SOCode", "SOName", "OGCode", "OGName", "SpCode", "SpName", "SACode",
        "SAName", "DCCode", "DCName", "InduCode", "InduDesc", "StateCode", "StateName", "ObjName", "SuppCode",
        "SuppName", "SuppGroupName", "POCode", "POName", "BuyerCode", "Buyer", "AcctCode", "AcctName",
        "DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4", "DefProp5", "DefProp6", "DefProp7", "DefProp8",
        "DefProp9"};
    return columns;
}

// A level's columns in the grid: the code column (placed, hidden) and the
// column shown.
std::pair<QString, QString> LevelColumns(const QString& code)
{
    // An empty first name means the level has no code column to place, as with CustGroupID, which
    // is shown by CustGroupName alone.
    static const QHash<QString, std::pair<QString, QString>> table{
        {"CustCode", {"CustCode", "CustName"}},   {"CustGroupID", {"", "CustGroupName"}},
        {"SOCode", {"SOCode", "SOName"}},         {"OGCode", {"OGCode", "OGName"}},
        {"SpCode", {"SpCode", "SpName"}},         {"SACode", {"SACode", "SAName"}},
        {"DCCode", {"DCCode", "DCName"}},         {"InduCode", {"InduCode", "InduDesc"}},
        {"StateCode", {"StateCode", "StateName"}}, {"ObjType", {"", "ObjName"}},
        {"PartCode", {"PartCode", "PartDesc"}},   {"MCCode", {"MCCode", "MCName"}},
        {"WHCode", {"WHCode", "WHName"}},         {"SuppCode", {"SuppCode", "SuppName"}},
        {"SuppGroupID", {"", "SuppGroupName"}},   {"POCode", {"POCode", "POName"}},
        {"BuyerCode", {"BuyerCode", "Buyer"}},
    };
    const auto it = table.find(code);
    // A level missing from the table is its own shown column: DocYear gives an empty code and
    // DocYear.
    return it != table.end() ? *it : std::pair<QString, QString>{QString(), code};
}

// Decides right alignment in BuildColumns and, for names ending in FC, whether AttachDisplay sets
// the amount format.
bool IsNumeric(const platform::Field& f)
{
    using platform::FieldType;
    switch (f.DataType()) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word: case FieldType::LargeInt:
    case FieldType::Float: case FieldType::Currency: case FieldType::BCD: case FieldType::FMTBcd:
        return true;
    default:
        return false;
    }
}

// Columns that hold a period number, not an amount: they stay narrow, are not right-aligned, and
// show 0 and -1 as words.
bool IsDateColumn(const QString& name)
{
    return name == u"DocYear" || name == u"DocMonth" || name == u"DocQuarter";
}


} // namespace

// Builds the grid and the check boxes only. The condition frames wait for PrepareModule, and since
// LoadData returns until m_prepared is set, nothing wired here can load a report too early.
TAnalysisReportForm::TAnalysisReportForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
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

    const std::vector<platform::ui::ColumnSpec> columns{{"RowID", "RowID", 60, false},
                                                        {"DataType", "DataType", 40, false}};
    // Trade and report are enough here to pick a list provider for the grid; LoadData sets
    // ListProviderName again from the template of the full request.
    analysiskit::ReportRequest start;
    start.trade = kind.trade;
    start.report = kind.report;
    const ListGrid list = AddListGrid(layout, analysiskit::TemplateFor(start).listProvider, columns);
    cdsData = list.data;
    grdData = list.view;
    grdData->SetNoDataText(QString());   // the notice over the grid says it
    grdData->SetGridLines(platform::ui::GridLines::Vertical);

    plCK = new QWidget(this);
    plCK->setObjectName(QStringLiteral("plCK"));
    auto* ck = new QHBoxLayout(plCK);
    ck->setContentsMargins(4, 2, 4, 2);
    ck->addStretch(1);
    // A box made with reloads false has no handler: its state is read by Request at the next load.
    // The clicked signal comes from the user's clicks and not from setChecked, so setting a box in
    // code starts no load.
    const auto box = [&](const char* name, const char* text, bool reloads) {
        auto* b = new QCheckBox(Utf8(text), plCK);
        b->setObjectName(QLatin1String(name));
        ck->addWidget(b);
        ck->addSpacing(20);
        if (reloads)
            connect(b, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
        return b;
    };
    // ckTitleVisible reloads at once in the summaries and the sales month
    // report; in the purchase month report and the comparisons it takes
    // effect at the next reload.
    const bool titleReloads = kind.report == Report::Summary || (kind.report == Report::Month && kind.trade == Trade::Sales);
    ckTitleVisible = box("ckTitleVisible", "显示多级分组标题行", titleReloads);
    ckSumVisible = box("ckSumVisible", "显示多级分组小计行", true);
    ckDocState = box("ckDocState", "包含未审核单据", true);
    layout->addWidget(plCK);

    // Rows by kind: titles navy getting lighter with depth, the grand total
    // olive, subtotals a lighter olive with depth; the focused row in the
    // window colours.
    const auto style = [this](const QColor& text) {
        // The form is the parent of each style, so the raw pointers kept by the grid handler below
        // live as long as the form's children.
        auto* s = new platform::ui::GridStyle(this);
        s->SetTextColor(text);
        return s;
    };
    auto* focused = style(palette().color(QPalette::WindowText));
    focused->SetColor(palette().color(QPalette::Base));
    QList<platform::ui::GridStyle*> titles;
    QList<platform::ui::GridStyle*> subtotals;
    // Nine depths are prepared, but the lightening stops at the fourth: titles go 30, 60, 90, 120
    // and subtotals 10, 20, 30, 40, then stay there, so deep levels remain readable.
    for (int k = 1; k <= 9; ++k) {
        titles << style(QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::FromQColor(QColor(0, 0, 70)), quint8(std::min(30 * k, 120)))));
        subtotals << style(QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::FromQColor(QColor(100, 100, 0)), quint8(std::min(10 * k, 40)))));
    }
    auto* total = style(QColor(100, 100, 0));
    // Picks a row's style from its DataType: negative is a title, positive a subtotal, 1000 the
    // grand total, and 0 a plain row without a style. The handler keeps the style pointers by
    // value and reads the dataset each time it is asked.
    grdData->OnGetContentStyle = [this, focused, titles, subtotals, total](int row, const platform::ui::GridColumn*)
        -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        // Tested before the row kind, so the focused row has the window colours even when it is a
        // title or a total.
        if (row == grdData->FocusedRow())
            return focused;
        const platform::Field* typeField = cdsData->FindField(QStringLiteral("DataType"));
        if (!typeField)
            return nullptr;
        // ValueAt reads the row being painted and does not depend on the current record.
        const int type = cdsData->ValueAt(row, typeField->Index()).ToInt();
        // Has to come before the test for positive types, or the grand total would be drawn as the
        // deepest subtotal.
        if (type == 1000)
            return total;
        // Depth counts from 1 and the list from 0: type -2 takes titles[1]. Depths beyond the list
        // use its last entry, so -12 takes titles[8].
        if (type < 0)
            return titles[std::min<int>(-type, int(titles.size())) - 1];
        if (type > 0)
            return subtotals[std::min<int>(type, int(subtotals.size())) - 1];
        return nullptr;
    };
    // Every reload builds the columns again from its list.
    cdsData->AfterClose = [this](ClientDataSet&) {
        if (grdData)
            grdData->ClearColumns();
    };
}

TAnalysisReportForm::~TAnalysisReportForm()
{
    // The handler holds this form and its grid. It is removed first so that a close of the dataset
    // later in the destruction does not call into a form that is partly gone.
    cdsData->AfterClose = nullptr;
}

// Takes ownership and destroys the runner held before, so a reference obtained from Batches() must
// not be kept across this call. After a null runner, Batches() makes a default one at its next
// use.
void TAnalysisReportForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner)
{
    m_batches = std::move(runner);
}

// Creates the default runner at first use, which leaves time to set another one before
// PrepareModule runs the first batch.
BookBatch::BatchRunner& TAnalysisReportForm::Batches()
{
    if (!m_batches)
        m_batches = std::make_unique<BookBatch::BatchRunner>();
    return *m_batches;
}

// Called once, from PrepareModule while SourceFrame is still null. The source frame comes first
// because the period frame takes its starting source and line level from it.
void TAnalysisReportForm::MakeFrames()
{
    auto* note = qobject_cast<QBoxLayout*>(plNote->layout());
    const bool purchase = m_kind.trade == Trade::Purchase;
    SourceFrame = purchase ? static_cast<TQueryIfFrame*>(new TPurBaseIfFrame(plNote))
                           : static_cast<TQueryIfFrame*>(new TSalBaseIfFrame(plNote));
    // Stays set until the end of this method. The handler for level changes tests it, so filling
    // the lists does not count as a choice by the user.
    SourceFrame->Initializing = true;
    SourceFrame->SetStyle(GetWriteStyle());
    SourceFrame->OnConditionChanged = [this](bool) { ListFormBars::Run(this, [this] { LoadData(true); }); };
    SourceFrame->DefaultToItem = true;
    // Date levels are offered in the summary alone; the other two reports spread their periods
    // over columns.
    SourceFrame->WithDateItems = m_kind.report == Report::Summary;
    SourceFrame->WithStockItems = true;
    SourceFrame->WithItemProps = true;
    SourceFrame->InitConditions();
    note->addWidget(SourceFrame);
    note->addStretch(1);

    // Stays null for the summary, which uses DateFrame; the code after the switch is shared by the
    // month and comparison frames.
    TPeriodIfFrame* period = nullptr;
    switch (m_kind.report) {
    case Report::Summary:
        DateFrame = new TDateifFrame(plNote);
        DateFrame->setObjectName(QStringLiteral("DateifFrame"));
        DateFrame->SetStyle(GetWriteStyle(), false);
        DateFrame->Init(QStringLiteral("AC"));
        DateFrame->SelectPreset(QStringLiteral("M"));
        DateFrame->OnRefresh = [this](bool) { ListFormBars::Run(this, [this] { LoadData(true); }); };
        note->addWidget(DateFrame);
        DateFrame->show();
        break;
    case Report::Month: {
        MonthFrame = new TMonthIfFrame(purchase, plNote);
        const Trade trade = m_kind.trade;
        // Captures the trade by value, so the list can be asked for again at any time without
        // going through the form.
        MonthFrame->ValueList = [trade](int number) {
            TPeriodIfFrame::ValueRows rows;
            for (const analysiskit::ValueItem& v : analysiskit::MonthValues(trade, number))
                rows.push_back({v.fieldName, v.caption});
            return rows;
        };
        MonthFrame->InitConditions();
        period = MonthFrame;
        break;
    }
    case Report::Comparison:
        ComparativeFrame = new TComparativeIfFrame(purchase, plNote);
        ComparativeFrame->Loading = true;
        ComparativeFrame->InitConditions();
        period = ComparativeFrame;
        break;
    }
    if (period) {
        period->SetStyleController(GetWriteStyle());
        note->addWidget(period);
        // The value list follows the data source and the line level.
        SourceFrame->OnGroupItemsChanged = [period](const QString& source, bool line) { period->SetSource(source, line); };
    }
    // A change of levels reloads the summary and the month report (a
    // change of source reloads through OnConditionChanged); the comparison
    // takes it at the next reload.
    if (m_kind.report != Report::Comparison) {
        // Wraps the handler set above instead of replacing it: the value list is updated first,
        // and the reload then reads a value that fits the new source. For the summary there is no
        // earlier handler and values is empty.
        auto values = SourceFrame->OnGroupItemsChanged;
        SourceFrame->OnGroupItemsChanged = [this, values, last = SourceFrame->Source()](const QString& source,
                                                                                         bool line) mutable {
            if (values)
                values(source, line);
            // The last source is kept inside the handler between calls. If it differs,
            // OnConditionChanged does the reload, and doing it here too would run the report
            // twice. A change of levels under the same source reloads from here.
            const bool sourceChanged = source != last;
            last = source;
            if (!sourceChanged && m_prepared && !SourceFrame->Initializing)
                ListFormBars::Run(this, [this] { LoadData(true); });
        };
    }
    if (period) {
        // The handlers above report changes only, so the starting source and line level are passed
        // on by hand. OnReload is attached after this, and so this first SetSource cannot call it.
        period->SetSource(SourceFrame->Source(), analysiskit::NeedsLines(SourceFrame->Levels()));
        period->OnReload = [this](bool) { ListFormBars::Run(this, [this] { LoadData(true); }); };
        period->show();
        period->Loading = false;
    }
    SourceFrame->show();
    SourceFrame->Initializing = false;
}

// The order matters: the frames are made first because ArrangeColumns reads MonthFrame in the
// month report, and m_prepared is set last so that signals raised during the set-up find LoadData
// switched off.
void TAnalysisReportForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(Utf8(m_kind.title));
    SetSubTitle(QStringLiteral("报表"));
    TopCount = 0;
    AutoRefresh = false;
    if (!SourceFrame)
        MakeFrames();
    // The empty report table (the summary's of bill lines) opened, so the
    // grid shows its columns before the first reload.
    if (!cdsData->Active() && AccessLevel() > 0) {
        analysiskit::ReportRequest start;
        start.trade = m_kind.trade;
        start.report = m_kind.report;
        // If the trade has no source for this code, the request keeps its default source and the
        // template follows from that.
        if (const auto lines = analysiskit::SourceFor(m_kind.trade, QStringLiteral("I"), true))
            start.source = *lines;
        const analysiskit::ReportTemplate shape = analysiskit::TemplateFor(start);
        ListFormBars::Run(this, [&] {
            bookbase::ReadSnapshot snapshot;
            // The rights line with the form's type goes in front of the table text. Here arg()
            // works on that first line alone, before the two are joined, so a percent sign in
            // createText is left as it is.
            Batches().Run(QStringLiteral("-- rights: %1\n").arg(m_kind.objType) + shape.createText);
            ListProviderName = shape.listProvider;
            DefaultOrder = QStringLiteral("ORDER BY ItemCode, DataType");
            m_viewKey = ViewKey(start);
            LayoutNo = m_viewKey;
            // Calls the base class directly. The form's own LoadData would return at once, since
            // m_prepared is not set yet, and its work is to run a full report rather than read the
            // empty table.
            TQueryBrowseForm::LoadData(false);
            snapshot.Commit();
            ArrangeColumns();
        });
    }
    m_prepared = true;
    ShowNoDataHint(Utf8(NoticeText));
    UpdateState();
}

void TAnalysisReportForm::ShowModule(bool& canShow)
{
    // Showing the form never reloads the report.
    AutoRefresh = false;
    TQueryBrowseForm::ShowModule(canShow);
}

// Collects the state of the frames and boxes. An incomplete choice gives nullopt, upon which
// LoadData returns and leaves the shown report alone; a source code unknown for the trade is an
// error and throws.
std::optional<analysiskit::ReportRequest> TAnalysisReportForm::Request()
{
    if (!SourceFrame)
        return std::nullopt;
    const QString code = SourceFrame->Source();
    const QString currency = SourceFrame->Currency();
    const QStringList levels = SourceFrame->Levels();
    if (code.isEmpty() || currency.isEmpty() || levels.isEmpty())
        return std::nullopt;
    QString condition;
    analysiskit::ReportRequest r;
    switch (m_kind.report) {
    case Report::Summary:
        if (!DateFrame || !DateFrame->BeginDate().isValid() || !DateFrame->EndDate().isValid())
            return std::nullopt;
        condition = DateFrame->GetDateRange(QStringLiteral("DocDate"));
        break;
    case Report::Month:
        // A month of 0 counts as not chosen, and so does an empty year or value field.
        if (!MonthFrame || MonthFrame->FieldName().isEmpty() || MonthFrame->edBeginYear->EditText().isEmpty() ||
            MonthFrame->FirstMonth() == 0 || MonthFrame->LastMonth() == 0)
            return std::nullopt;
        condition = MonthFrame->GetCondition();
        r.monthValue = MonthFrame->FieldName();
        break;
    case Report::Comparison:
        if (!ComparativeFrame || ComparativeFrame->FieldName().isEmpty() ||
            ComparativeFrame->edBeginYear->EditText().isEmpty() || ComparativeFrame->edEndYear->EditText().isEmpty() ||
            ComparativeFrame->FirstMonth() == 0 || ComparativeFrame->LastMonth() == 0)
            return std::nullopt;
        condition = ComparativeFrame->GetCondition();
        r.year = ComparativeFrame->Year();
        r.comparisonYear = ComparativeFrame->ComparisonYear();
        break;
    }
    // This text and the currency condition both start with AND, so they rely on the period
    // condition already standing before them. With the box clear, only documents of status AC or
    // CL are counted.
    if (!ckDocState->isChecked())
        condition += QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')");
    if (currency != AllCur)
        condition += QStringLiteral(" AND DocCur = ") + BookBatch::SqlLiteral(currency);
    // The levels decide between the source of bill lines and that of whole bills, by the same
    // NeedsLines test that guides the value list in MakeFrames.
    const std::optional<analysiskit::Source> source =
        analysiskit::SourceFor(m_kind.trade, code, analysiskit::NeedsLines(levels));
    if (!source)
        throw platform::Error(QStringLiteral("没有这个数据源：") + code);
    r.trade = m_kind.trade;
    r.report = m_kind.report;
    r.source = *source;
    r.levels = levels;
    r.condition = condition;
    // A missing right does not stop the request here; LoadData looks at this flag and shows an
    // empty report.
    r.noRight = AccessLevel() <= 0;
    r.titles = ckTitleVisible->isChecked();
    r.subtotals = ckSumVisible->isChecked();
    return r;
}

// The key under which a column layout is stored. The summary has one per source type; the other
// reports have two, 2 for a source of lines and 1 for whole bills, so layouts of different column
// sets do not overwrite each other.
QString TAnalysisReportForm::ViewKey(const analysiskit::ReportRequest& request) const
{
    if (m_kind.report == Report::Summary)
        return QString::number(request.source.type);
    return request.source.line ? QStringLiteral("2") : QStringLiteral("1");
}

// Request and specification are worked out before anything is closed, so an incomplete or refused
// choice leaves the earlier report on screen. Past the close, the form ends up with the new report
// or with an empty one.
void TAnalysisReportForm::LoadData(bool reload)
{
    if (!m_prepared)
        return;
    const std::optional<analysiskit::ReportRequest> request = Request();
    if (!request)
        return;
    QString error;
    const std::optional<analysiskit::SummarySpec> spec = analysiskit::SpecFor(*request, &error);
    if (!spec)
        throw platform::Error(error);
    const QString currency = SourceFrame->Currency();
    m_amountFormat = currency == AllCur ? QXDllExport::SysValues.CurFormat : SourceFrame->CurrencyFormat(currency);
    // Decides which half of each currency pair ArrangeColumns shows: the local one for all
    // currencies together or for the system currency, the FC one for any other.
    m_showLocal = currency == AllCur || currency == QXDllExport::SysValues.SysCur;
    const analysiskit::ReportTemplate shape = analysiskit::TemplateFor(*request);

    QXDllExport::WaitScope wait;
    Timer().Stop();
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // Undoes the two locks above on every way out, including the return without a right and an
    // exception. Controls come back before the grid's update ends, the reverse of the order they
    // were taken in.
    struct End {
        TAnalysisReportForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    // Must come before Close, which clears the columns through AfterClose, and before m_viewKey
    // changes below; otherwise the user's layout would be lost or stored under the key of the new
    // view.
    if (cdsData->Active() && !m_viewKey.isEmpty())
        SaveLayout(m_viewKey);
    cdsData->Close();
    // Set before the base load because AttachDisplay's handlers and ArrangeColumns read the
    // levels, value and source from here.
    m_request = *request;
    // Without a right on the form's type the report stays empty: the
    // server would refuse the batch (it declares the type) and the list.
    if (request->noRight) {
        UpdateState();
        ShowNoDataHint(Utf8(EmptyText));
        return;
    }
    try {
        // The batch and the reading of its result share this snapshot, and Commit comes after
        // both. An exception leaves the block without the commit.
        bookbase::ReadSnapshot snapshot;
        Batches().ClearMemo();
        Batches().Run(analysiskit::SummaryBatch(*spec));
        // The conditions are already part of the batch, so the list is read without filter or sort
        // texts from before, in the default order alone.
        FixedWhereText.clear();
        WhereText.clear();
        SortText.clear();
        OrderText.clear();
        // The comparison can hold several values for one item, told apart by FieldNo, so that
        // field sorts before the row kind.
        DefaultOrder = m_kind.report == Report::Comparison ? QStringLiteral("ORDER BY ItemCode, FieldNo, DataType")
                                                           : QStringLiteral("ORDER BY ItemCode, DataType");
        ListProviderName = shape.listProvider;
        m_viewKey = ViewKey(*request);
        LayoutNo = m_viewKey;
        TQueryBrowseForm::LoadData(reload);
        snapshot.Commit();
    } catch (...) {
        // No row of the earlier conditions stays to be printed.
        cdsData->Close();
        UpdateState();
        throw;
    }
    SetLoadingState(false);
    // Runs after the base load, so its choice of levels, months and currency overrides what the
    // columns looked like until then.
    ArrangeColumns();
    // The notice stays only while the report is empty; the sales reports
    // give it their own text from the first reload on.
    if (m_firstReload && *m_kind.firstNotice)
        m_notice = Utf8(m_kind.firstNotice);
    // Reached by a completed load alone: after a failure, or without a right, the next load still
    // counts as the first. The notice chosen above stays in m_notice for later empty results.
    m_firstReload = false;
    ShowNoDataHint(cdsData->IsEmpty() ? (m_notice.isEmpty() ? Utf8(EmptyText) : m_notice) : QString());
    UpdateState();
}

// Closing the dataset cleared the columns, so they are built again from the fields of the new
// result, and the display handlers are attached to those fields.
void TAnalysisReportForm::AfterLoadData()
{
    TQueryBrowseForm::AfterLoadData();
    BuildColumns();
    AttachDisplay();
}

void TAnalysisReportForm::BuildColumns()
{
    if (!cdsData->Active())
        return;
    grdData->ClearColumns();
    grdData->CreateAllColumns();
    for (int i = 0; i < grdData->ColumnCount(); ++i) {
        platform::ui::GridColumn* c = grdData->Columns(i);
        const QString name = c->FieldName();
        c->setObjectName(QStringLiteral("grdData") + name);
        // Both calls of Captions() return the same static table, which is why the iterator may be
        // compared with end() of the second call.
        const auto caption = Captions().find(name);
        c->SetCaption(caption != Captions().end() ? *caption : name);
        if (Internal(name))
            c->SetVisible(false);
        if (const platform::Field* f = cdsData->FindField(name); f && IsNumeric(*f) && !IsDateColumn(name))
            c->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->SetWidth(IsDateColumn(name) ? 50 : 90);
    }
}

QString TAnalysisReportForm::TextOf(const platform::Field& f) const
{
    return f.IsNull() ? QString() : f.AsString();
}

// Sets how values are shown, not what they are. The branches go by field name and the first match
// wins; endings are compared with case, so JanSUM is a month column and OpenSum is not.
void TAnalysisReportForm::AttachDisplay()
{
    if (!cdsData->Active())
        return;
    // Reads the current record, unlike the style handler, which asks for a row by number. A
    // missing or null DataType counts as 0, a plain row.
    const auto typeOf = [this] {
        const platform::Field* f = cdsData->FindField(QStringLiteral("DataType"));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        platform::Field* f = &cdsData->Fields(i);
        const QString name = f->FieldName();
        if (name == u"ValuePercent" || name == u"GrosProfitPrcnt" || name == u"Percentage") {
            // Title rows show no percentage at all. On the grand total, ValuePercent and
            // GrosProfitPrcnt are blank too, while Percentage, the change between the years, keeps
            // its value.
            const bool totalBlank = name != u"Percentage";
            // "25%" for 25: the value is in per cent already.
            f->OnGetText = [this, typeOf, totalBlank](platform::Field& field, QString& text, bool) {
                const int type = typeOf();
                if (type < 0 || (totalBlank && type == 1000)) {
                    text.clear();
                } else if (field.IsNull()) {
                    text = QStringLiteral("不适用");
                } else {
                    text = field.AsString();
                    FormatNumberText(text, QStringLiteral(",0.##;-,0.##"));
                    text += u'%';
                }
            };
        } else if (IsDateColumn(name)) {
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                // The date columns carry row marks as well as periods: 0 is shown as a subtotal
                // and -1 as a running total, while a real year or month passes through unchanged.
                if (text == u"0")
                    text = QStringLiteral("小计");
                else if (text == u"-1")
                    text = QStringLiteral("累计");
            };
        } else if (name == u"YearSUM" || name == u"ComparativeSUM" || name == u"DifferenceSUM" ||
                   (name.endsWith(QLatin1String("SUM")) && m_kind.report == Report::Month)) {
            // Quantities in the quantity format with their unit; amounts in
            // the load's amount format.
            f->OnGetText = [this](platform::Field& field, QString& text, bool) {
                if (field.IsNull()) {
                    text.clear();
                    return;
                }
                text = field.AsString();
                // 1 stands for quantity, 2 for packed quantity, 3 for another quantity, and 0 for
                // an amount.
                int fieldNo = 0;
                if (m_kind.report == Report::Month) {
                    // The exact names are tested first because they contain "Qty" themselves:
                    // PackQty gives 2, whereas OpenQty falls through to 3 and ItTotal stays 0.
                    if (m_request.monthValue == u"Qty")
                        fieldNo = 1;
                    else if (m_request.monthValue == u"PackQty")
                        fieldNo = 2;
                    else if (m_request.monthValue.contains(QLatin1String("Qty")))
                        fieldNo = 3;
                } else if (m_request.source.line) {
                    // In the comparison the kind can change from row to row, so it is read from
                    // the record and not from the request.
                    const platform::Field* no = cdsData->FindField(QStringLiteral("FieldNo"));
                    fieldNo = no && !no->IsNull() ? no->AsInteger() : 0;
                }
                if (fieldNo >= 1 && fieldNo <= 3) {
                    FormatNumberText(text, QXDllExport::FormatByName(QStringLiteral("QTY")));
                    // The unit is added to the text here because ArrangeColumns hides both unit
                    // columns in the comparison; the month report has a unit column of its own.
                    if (m_kind.report == Report::Comparison) {
                        const platform::Field* unit =
                            cdsData->FindField(fieldNo == 2 ? QStringLiteral("PackUMName") : QStringLiteral("UMName"));
                        if (unit && !unit->IsNull())
                            text += u' ' + unit->AsString();
                    }
                } else {
                    FormatNumberText(text, m_amountFormat);
                }
            };
        } else if (name.endsWith(QLatin1String("FC")) && IsNumeric(*f)) {
            f->OnGetText = [this](platform::Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                if (!text.isEmpty())
                    FormatNumberText(text, m_amountFormat);
            };
        }
    }
}

// Goes from general to particular: all groupings off, chosen levels on, then currency pairs, then
// the columns of the report kind, and the filler last. It may run repeatedly on the same columns,
// so each step sets visibility anew.
void TAnalysisReportForm::ArrangeColumns()
{
    if (!cdsData->Active())
        return;
    const auto column = [this](const QString& name) { return grdData->ColumnByFieldName(name); };
    for (const QString& name : GroupingColumns())
        if (platform::ui::GridColumn* c = column(name))
            c->SetVisible(false);
    int index = 0;
    // Puts the levels at the front in the chosen order. With CustCode and PartCode the places are
    // CustCode 0 (hidden), CustName 1, PartCode 2 (hidden), PartDesc 3. The index moves on only
    // for columns that exist.
    for (const QString& level : m_request.levels) {
        const auto [code, shown] = LevelColumns(level);
        if (platform::ui::GridColumn* c = code.isEmpty() ? nullptr : column(code)) {
            c->SetIndex(index++);
            c->SetVisible(false);
        }
        if (platform::ui::GridColumn* c = column(shown)) {
            c->SetIndex(index++);
            c->SetVisible(true);
        }
    }
    const bool itemLevel = m_request.levels.contains(QStringLiteral("PartCode"));
    // Currency pairs: the local column with the local currency, the FC
    // column with another; a pair the layout hid stays hidden.
    for (int i = 0; i < grdData->ColumnCount(); ++i) {
        platform::ui::GridColumn* fc = grdData->Columns(i);
        const QString name = fc->FieldName();
        if (!name.endsWith(QLatin1String("FC")))
            continue;
        // Drops the ending FC to find the partner: ItTotalFC belongs to ItTotal. Without a partner
        // the column is left as it is.
        platform::ui::GridColumn* local = column(name.left(name.size() - 2));
        if (!local)
            continue;
        // Either half counts, since an earlier pass or a stored layout may have hidden one of
        // them. Asking for the local column alone would lose the pair when the currency changes
        // back.
        const bool shown = local->Visible() || fc->Visible();
        local->SetVisible(shown && m_showLocal);
        fc->SetVisible(shown && !m_showLocal);
    }
    if (m_kind.report == Report::Summary) {
        if (platform::ui::GridColumn* unit = column(QStringLiteral("UMName")))
            unit->SetVisible(itemLevel);
        if (platform::ui::GridColumn* pack = column(QStringLiteral("PackUMName")))
            pack->SetVisible(itemLevel);
    } else if (m_kind.report == Report::Month) {
        // Only the months of the range and the total; with a quantity value
        // the unit column of that quantity.
        static const char* const months[] = {"JanSUM", "FebSUM", "MarSUM", "AprSUM", "MaySUM", "JunSUM",
                                             "JulSUM", "AugSUM", "SepSUM", "OctSUM", "NovSUM", "DecSUM"};
        const int first = MonthFrame->FirstMonth();
        const int last = MonthFrame->LastMonth();
        // Months count from 1 and the array from 0: a range of 3 to 6 shows MarSUM to JunSUM and
        // hides the other eight.
        for (int m = 1; m <= 12; ++m)
            if (platform::ui::GridColumn* c = column(QLatin1String(months[m - 1])))
                c->SetVisible(m >= first && m <= last);
        if (platform::ui::GridColumn* c = column(QStringLiteral("TotalSUM")))
            c->SetVisible(true);
        // A unit has meaning for a single item, so PartCode must be among the levels. An amount as
        // month value shows neither unit column.
        if (platform::ui::GridColumn* unit = column(QStringLiteral("UMName")))
            unit->SetVisible(itemLevel && m_request.monthValue != u"PackQty" &&
                             m_request.monthValue.contains(QLatin1String("Qty")));
        if (platform::ui::GridColumn* pack = column(QStringLiteral("PackUMName")))
            pack->SetVisible(itemLevel && m_request.monthValue == u"PackQty");
        for (const char* hidden : {"AcctCode", "AcctName"})
            if (platform::ui::GridColumn* c = column(QLatin1String(hidden)))
                c->SetVisible(false);
    } else {
        for (const char* hidden : {"PackUMName", "UMName", "AcctCode", "AcctName"})
            if (platform::ui::GridColumn* c = column(QLatin1String(hidden)))
                c->SetVisible(false);
        if (platform::ui::GridColumn* c = column(QStringLiteral("FieldDesc"))) {
            // The index still points just behind the last level, so the name of the compared value
            // follows the groupings. It is shown for sources of bill lines.
            c->SetIndex(index++);
            c->SetVisible(m_request.source.line);
        }
    }
    if (platform::ui::GridColumn* filler = column(QStringLiteral("NullStr"))) {
        filler->SetCaption(QStringLiteral(" "));
        // Moved to the end after all other placing, and fitted once the visible columns are
        // settled.
        filler->SetIndex(grdData->ColumnCount() - 1);
    }
    FitFiller(grdData, QStringLiteral("NullStr"));
}

// The base class sets its action states first, so the three set here are the ones that remain.
// Nothing is sent to the shell while the form is closing or when there is no shell.
void TAnalysisReportForm::UpdateShellActions()
{
    TQueryBrowseForm::UpdateShellActions();
    if (Closing())
        return;
    // The report keeps its order and rows: no demand list, find or sort
    // through the shell (printing stays).
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        shell->SetActionState(QStringLiteral("sbDemandList"), false, true);
        shell->SetActionState(QStringLiteral("sbSortBy"), false, true);
        shell->SetActionState(QStringLiteral("sbFind"), false, true);
    }
}

// Ends with the shell actions so that the base class's update cannot leave demand list, sort or
// find switched on.
void TAnalysisReportForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    UpdateShellActions();
}
