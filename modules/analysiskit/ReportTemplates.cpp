/*
 * Turns a request for a sales or purchase analysis report into the batch spec that SummaryBatch
 * runs. Constant document tables and shared column lists feed the three template functions, which
 * all go through Make for their create text and typed column list. SpecFor is the main path: it
 * resolves the data source from its code and line flag, checks the levels, takes the template from
 * TemplateFor, copies it into the spec and then lets SetMonthPivot or SetYearComparison extend it
 * for those two reports. MonthValues also acts as the list of permitted columns for the month
 * report. No state is kept between calls, so the functions can be called in any order.
 */
#include "modules/analysiskit/ReportTemplates.h"

#include "ledger/BookBatch.h"
#include "platform/data/FieldType.h"

namespace analysiskit {

namespace {

using platform::FieldType;

// A column's kind in the report tables.
enum class K { Text, Int, Qty, Money };

// The size matters only for K::Text, where it becomes the nvarchar length; the other kinds carry 0
// and SqlType ignores it.
struct Col {
    QString name;
    K kind = K::Text;
    int size = 0;
};

// For plain ASCII identifiers only. The Chinese captions further down go through QString::fromUtf8
// instead, because Latin-1 decoding would turn each byte of a UTF-8 character into a character of
// its own.
QString L(const char* s) { return QString::fromLatin1(s); }

Col T(const char* name, int size) { return {L(name), K::Text, size}; }
Col I(const char* name) { return {L(name), K::Int, 0}; }
// Choosing Q or M fixes the scale of a column, six decimals or two, and also which group of ALTER
// statements in Make takes it.
Col Q(const char* name) { return {L(name), K::Qty, 0}; }
Col M(const char* name) { return {L(name), K::Money, 0}; }

// Codes and names take the widest of their masters' columns.
constexpr int Code = 60;
constexpr int Name = 200;

// The header name must keep its eight-character form, because Make derives the line table by
// overwriting the characters at positions 6 and 7: T0810100 becomes T0810120.
struct Doc {
    const char* code;
    const char* header;      // header table; lines: header + 20
    int objType;
    const char* generalProvider;
    const char* detailProvider;
};

constexpr Doc SalesDocs[] = {
    {"Q", "T0810500", 8105, "QX_SAlGeneralForQuotation", "QX_SAlDetailForQuotation"},
    {"O", "T0810100", 8101, "QX_SAlGeneralForOrder", "QX_SAlDetailForOrder"},
    {"I", "T0810300", 8103, "QX_SAlGeneralForEarning", "QX_SAlDetailForEarning"},
    {"D", "T0810200", 8102, "QX_SAlGeneralForDelivery", "QX_SAlDetailForDelivery"},
};
// There is no Q row on this side, so DocOf finds nothing for a purchase quotation and SourceFor
// returns none.
constexpr Doc PurchaseDocs[] = {
    {"O", "T0330100", 3301, "QX_PurGeneralForOrder", "QX_PurDetailForOrder"},
    {"I", "T0330300", 3303, "QX_PurGeneralForPayout", "QX_PurDetailForPayout"},
    {"D", "T0330200", 3302, "QX_PurGeneralForReceipt", "QX_PurDetailForReceipt"},
};

int TypeOf(const QString& code, bool line)
{
    // An unknown code stays 0 at both levels; without the separate test the line flag would turn
    // it into -1.
    const int header = code == u"Q" ? 2 : code == u"O" ? 4 : code == u"I" ? 6 : code == u"D" ? 8 : 0;
    return header == 0 ? 0 : header - (line ? 1 : 0);
}

const Doc* DocOf(Trade trade, const QString& code)
{
    // A generic lambda, because the two arrays differ in length and so in type. The return type is
    // spelled out since the two return statements, a Doc pointer and nullptr, would not deduce to
    // one type. The pointer refers to an element of a constant array with static lifetime, so
    // callers may keep it.
    const auto find = [&](const auto& docs) -> const Doc* {
        for (const Doc& d : docs)
            if (code == QLatin1StringView(d.code))
                return &d;
        return nullptr;
    };
    return trade == Trade::Sales ? find(SalesDocs) : find(PurchaseDocs);
}

// The party and organisation columns and the party keys of a side.
QList<Col> PartyColumns(Trade trade)
{
    if (trade == Trade::Sales)
        return {T("CustCode", Code), T("CustName", Name), T("CustGroupName", Name), T("SOCode", Code),
                T("SOName", Name), T("SpCode", Code), T("SpName", Name), T("InduCode", Code), T("InduDesc", Name),
                T("StateCode", 100), T("StateName", Name), T("DCCode", Code), T("DCName", Name), T("OGCode", Code),
                T("OGName", Name), T("SACode", Code), T("SAName", Name)};
    return {T("SuppCode", Code), T("SuppName", Name), T("SuppGroupName", Name), T("POCode", Code),
            T("POName", Name), T("BuyerCode", Code), T("Buyer", Name), T("StateCode", 100), T("StateName", Name)};
}

QList<Col> PartyKeys(Trade trade)
{
    if (trade == Trade::Sales)
        return {I("CustomerID"), I("SpID"), I("CustGroupID")};
    return {I("SupplierID"), I("BuyerID"), I("SuppGroupID")};
}

// Gives ten columns, suffixes 0 to 9: Factor becomes Factor0 to Factor9. The size is needed only
// for text columns such as DefProp.
QList<Col> Numbered(const char* prefix, K kind, int size = 0)
{
    QList<Col> out;
    for (int i = 0; i <= 9; ++i)
        out << Col{L(prefix) + QString::number(i), kind, size};
    return out;
}

QList<Col> ItemColumns()
{
    return {T("FTCode", Code), T("WHCode", Code), T("WHName", Name), T("MCCode", Code), T("MCName", Name),
            T("PartCode", Code), T("PartDesc", Name), T("ObjName", 100)};
}

// Used by the month and comparison tables. The line summary lists the same four columns itself,
// because there each pair follows its own quantity.
QList<Col> UnitColumns()
{
    return {T("PackUM", 20), T("PackUMName", 40), T("UMCode", 20), T("UMName", 40)};
}

// The header templates' value columns of a source.
QList<Col> HeaderValues(Trade trade, const QString& code)
{
    // SummaryTemplate both creates and sums whatever is returned here, so a column added to this
    // list is also summed. Sales quotations end with 12 columns (these eight and the four discount
    // ones), sales orders with 18.
    QList<Col> v{M("DocTotal"), M("DocTotalFC"), M("FeeSum"), M("FeeSumFC"), M("TaxSum"), M("TaxSumFC"),
                 M("NetTotal"), M("NetTotalFC")};
    const QList<Col> discount{M("DiscSum"), M("DiscSumFC"), M("Rounding"), M("RoundingFC")};
    if (trade == Trade::Sales) {
        v << discount;
        if (code == u"I" || code == u"D")
            v << M("DocBalance") << M("DocBalanceFC") << M("DocGathering") << M("DocGatheringFC") << M("OpenDlvBalance");
        else if (code == u"O")
            v << M("Advance") << M("AdvanceFC") << M("DocBalance") << M("DocBalanceFC") << M("DocGathering")
              << M("DocGatheringFC");
        return v;
    }
    // Receipts leave before the discount and payment columns are added and so have nine columns.
    if (code == u"D")
        return v << M("OpenDlvBalance");
    v << discount;
    if (code == u"O")
        v << M("Advance") << M("AdvanceFC");
    v << M("DocBalance") << M("DocBalanceFC") << M("DocPayment") << M("DocPaymentFC");
    if (code == u"I")
        v << M("OpenDlvBalance");
    return v;
}

// The follow-up quantities of a line source.
QList<Col> ExtraQuantities(Trade trade, const QString& code)
{
    // The result goes into three lists of SummaryTemplate: the table's columns, the summed columns
    // and the columns converted by unit. A quantity added here takes part in all three.
    if (trade == Trade::Sales) {
        if (code == u"O")
            return {Q("DeliveryQty"), Q("InvoiceQty"), Q("ReturnQty"), Q("AllocatedQty")};
        if (code == u"I")
            return {Q("DeliveryQty")};
        if (code == u"D")
            return {Q("InvoiceQty"), Q("ReturnQty")};
        return {};
    }
    if (code == u"O")
        return {Q("ReceiveQty"), Q("InvoiceQty"), Q("ReturnQty"), Q("InOrder")};
    if (code == u"I")
        return {Q("ReceiveQty")};
    return {Q("InvoiceQty"), Q("ReturnQty")};
}

// The leading # makes these SQL Server temporary tables, visible only to the session that creates
// them, so the create text and the statements using the table must run on the same connection.
const char* TableStem(Trade trade) { return trade == Trade::Sales ? "#TSalCollect" : "#TPurCollect"; }
const char* ListStem(Trade trade) { return trade == Trade::Sales ? "QX_SALCollect" : "QX_PurCollect"; }

// The percentage flag affects K::Qty alone and lowers its scale from six decimals to two.
QString SqlType(const Col& c, bool percentage = false)
{
    switch (c.kind) {
    case K::Text: return QStringLiteral("nvarchar(%1)").arg(c.size);
    case K::Int: return QStringLiteral("integer");
    case K::Qty: return percentage ? QStringLiteral("numeric(19, 2)") : QStringLiteral("numeric(19, 6)");
    case K::Money: return QStringLiteral("numeric(19, 2)");
    }
    return {};
}

// Drop, the empty table typed column by column over the document tables
// (header TA, lines TB), and every column but RowID made nullable: the
// quantities and ratios through ReportTable::AlterToNullable (numeric(19,
// 6)), the money columns at numeric(19, 2).
ReportTemplate Make(const QString& table, const QString& sourceTable, const QString& listProvider, const QList<Col>& cols,
                    const QString& header, bool line)
{
    ReportTemplate t;
    t.table = table;
    t.sourceTable = sourceTable;
    t.listProvider = listProvider;
    QStringList select;
    QList<ReportTable::Column> nullable;
    QString money;
    for (const Col& c : cols) {
        const bool percentage = c.name == u"Percentage";
        // The two-argument form of arg replaces both markers in one pass, so nothing inside the
        // type text can be taken for a marker.
        select << QStringLiteral("CAST(NULL AS %1) AS %2").arg(SqlType(c, percentage), c.name);
        // Quantities and money share FMTBcd here; their different scales exist only in the SQL
        // text.
        const FieldType type = c.kind == K::Text  ? FieldType::WideString
                               : c.kind == K::Int ? FieldType::Integer
                                                  : FieldType::FMTBcd;
        t.columns << ReportTable::Column{c.name, type, c.size};
        if (c.name == u"RowID")
            continue;
        // Percentage is declared with Q, so without this test it would join the nullable list and
        // AlterToNullable would give it six decimals, undoing the scale set by the CAST.
        if (c.kind == K::Money || percentage)
            money += QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 numeric(19, 2) NULL\n").arg(table, c.name);
        else
            nullable << t.columns.last();
    }
    // QString(header) makes a copy because replace works in place and the unchanged header name is
    // still needed for TA. For sales orders the text reads FROM T0810120 AS TB joined to T0810100
    // AS TA on DocEntry. Both conditions are false for every row, so only the structure is
    // created.
    const QString from = line ? QStringLiteral("FROM %1 AS TB LEFT OUTER JOIN %2 AS TA ON TA.DocEntry = TB.DocEntry WHERE -1=1")
                                    .arg(QString(header).replace(6, 2, QStringLiteral("20")), header)
                              : QStringLiteral("FROM %1 AS TA WHERE 1=-1").arg(header);
    // The order is fixed: the drop clears a table left by an earlier run, which would make SELECT
    // INTO fail, and the ALTER statements need the table that SELECT INTO has just created.
    t.createText = BookBatch::DropTableText(table).trimmed() + u'\n' +
                   QStringLiteral("SELECT %1 INTO %2 %3\n").arg(select.join(QStringLiteral(", ")), table, from) +
                   ReportTable::AlterToNullable(table, nullable) + money;
    return t;
}

QStringList Names(const QList<Col>& cols)
{
    QStringList out;
    for (const Col& c : cols)
        out << c.name;
    return out;
}

// The order lines of a side: the month and comparison tables' shape.
QString OrderHeader(Trade trade) { return trade == Trade::Sales ? QStringLiteral("T0810100") : QStringLiteral("T0330100"); }

} // namespace

const Side& SideOf(Trade trade)
{
    return trade == Trade::Sales ? SalesSide() : PurchaseSide();
}

std::optional<Source> SourceFor(Trade trade, const QString& code, bool line)
{
    const Doc* d = DocOf(trade, code);
    if (!d)
        return std::nullopt;
    return Source{code, line, TypeOf(code, line), L(line ? d->detailProvider : d->generalProvider), d->objType};
}

// Reads only the code and the line flag of the source, so the other fields need not be filled in.
// The column order is the order of the created table and of ReportTemplate::columns.
ReportTemplate SummaryTemplate(Trade trade, const Source& source)
{
    const Doc* d = DocOf(trade, source.code);
    // A code the side does not have falls back to the order tables instead of dereferencing a null
    // pointer. SpecFor rejects such a code earlier, so this matters to direct callers of
    // TemplateFor or SummaryTemplate.
    const QString header = d ? L(d->header) : OrderHeader(trade);
    QList<Col> cols{T("RowID", 38)};
    cols << PartyColumns(trade);
    QList<Col> sums;
    QList<Col> qty;
    if (!source.line) {
        // ObjName stands before the values for purchases and after ItemCode for sales, hence the
        // two separate conditions.
        if (trade == Trade::Purchase)
            cols << T("ObjName", 100);
        sums = HeaderValues(trade, source.code);
        cols << sums;
        cols << Q("ValuePercent") << I("DocQuarter") << I("DocYear") << I("DocMonth") << I("DocDay") << T("NullStr", 1)
             << T("ItemCode", 256);
        if (trade == Trade::Sales)
            cols << T("ObjName", 100);
        cols << I("DataType") << I("ObjType") << PartyKeys(trade);
    } else {
        cols << ItemColumns();
        cols << Q("PackQty") << T("PackUM", 20) << T("PackUMName", 40) << Q("Qty") << T("UMCode", 20) << T("UMName", 40)
             << M("ItTotal") << M("ItTotalFC") << Q("ValuePercent") << Q("AvgPrice") << Q("AvgPriceFC");
        // Held in a named list because the same columns are added to the table here and to the
        // summed columns below; the two places cannot drift apart.
        const QList<Col> values{Q("OpenQty"), M("OpenSum"), M("OpenSumFC"), M("TaxSum"), M("TaxSumFC"), M("DistrbSum"),
                                M("DistrbSumFC"), M("TaxTotal"), M("TaxTotalFC")};
        cols << values;
        const QList<Col> extra = ExtraQuantities(trade, source.code);
        cols << extra;
        QList<Col> profit;
        if (trade == Trade::Sales)
            profit = {M("FactCost"), M("GrosProfit"), M("GrosProfitFC"), Q("GrosProfitPrcnt")};
        cols << profit;
        const QList<Col> factors = Numbered("Factor", K::Qty);
        const QList<Col> props = Numbered("DefProp", K::Text, 60);
        // The two sides place the DefProp and Factor blocks in opposite order.
        if (trade == Trade::Sales)
            cols << props << factors;
        else
            cols << factors << props;
        cols << I("DocYear") << I("DocMonth") << I("DocDay") << I("DocQuarter") << T("ItemCode", 256) << I("ObjType")
             << PartyKeys(trade) << I("PartID") << I("MCID") << T("NullStr", 1) << I("DataType");
        // ValuePercent, AvgPrice and AvgPriceFC are columns of the table but are not in this list.
        // For sales order lines it holds 31 names: 4 + 9 values + 4 follow-up quantities + 4
        // profit columns + 10 factors.
        sums = QList<Col>{Q("PackQty"), Q("Qty"), M("ItTotal"), M("ItTotalFC")} + values + extra + profit + factors;
        // PackQty is left out, so it is summed but not converted by unit.
        qty = QList<Col>{Q("Qty"), Q("OpenQty")} + extra + factors;
    }
    ReportTemplate t = Make(L(TableStem(trade)), L(TableStem(trade)) + QStringLiteral("Source"), L(ListStem(trade)), cols,
                            header, source.line);
    t.sumColumns = Names(sums);
    t.qtyColumns = Names(qty);
    // Either column is also among the summed columns of its level.
    t.valueColumn = source.line ? QStringLiteral("ItTotal") : QStringLiteral("NetTotal");
    return t;
}

ReportTemplate MonthTemplate(Trade trade)
{
    QList<Col> cols{T("RowID", 38)};
    cols << PartyColumns(trade) << ItemColumns() << T("AcctCode", Code) << T("AcctName", Name) << UnitColumns()
         << Numbered("DefProp", K::Text, 60);
    for (const char* m : {"JanSUM", "FebSUM", "MarSUM", "AprSUM", "MaySUM", "JunSUM", "JulSUM", "AugSUM", "SepSUM",
                          "OctSUM", "NovSUM", "DecSUM", "TotalSUM"})
        cols << Q(m);
    cols << T("ItemCode", 256) << I("ObjType") << PartyKeys(trade) << I("PartID") << I("MCID") << I("AcctID")
         << T("NullStr", 1) << I("DataType");
    const QString stem = L(TableStem(trade)) + QStringLiteral("Month");
    ReportTemplate t = Make(stem, stem + QStringLiteral("Source"), L(ListStem(trade)) + QStringLiteral("Month"), cols,
                            OrderHeader(trade), true);
    // These twelve names are not columns of the month table. They are set whatever the source, and
    // SpecFor drops them for a header source.
    t.qtyColumns = QStringList{QStringLiteral("Qty"), QStringLiteral("OpenQty")} + Names(Numbered("Factor", K::Qty));
    return t;
}

ReportTemplate ComparisonTemplate(Trade trade)
{
    QList<Col> cols{T("RowID", 38)};
    cols << PartyColumns(trade) << ItemColumns() << T("AcctCode", Code) << T("AcctName", Name) << UnitColumns()
         << Numbered("DefProp", K::Text, 60) << Q("YearSUM") << Q("ComparativeSUM") << Q("DifferenceSUM")
         << Q("Percentage") << T("ItemCode", 256) << I("FieldNo") << T("FieldDesc", 64) << I("ObjType")
         << PartyKeys(trade) << I("PartID") << I("MCID") << I("AcctID") << T("NullStr", 1) << I("DataType");
    const QString stem = L(TableStem(trade)) + QStringLiteral("Comparative");
    ReportTemplate t = Make(stem, stem + QStringLiteral("Source"), L(ListStem(trade)) + QStringLiteral("Comparative"),
                            cols, OrderHeader(trade), true);
    t.qtyColumns = QStringList{QStringLiteral("Qty"), QStringLiteral("OpenQty")} + Names(Numbered("Factor", K::Qty));
    return t;
}

// An empty list means the number is out of range, or is 1 or 2 (quotations) on the purchase side.
// SpecFor then accepts no month value for it.
QList<ValueItem> MonthValues(Trade trade, int listNumber)
{
    const bool sales = trade == Trade::Sales;
    if (listNumber < 1 || listNumber > 8 || (!sales && listNumber < 3))
        return {};
    QList<ValueItem> v;
    const auto add = [&](const char* field, const char* caption) {
        v << ValueItem{L(field), QString::fromUtf8(caption)};
    };
    // Odd numbers are line sources and even numbers header sources, as set by TypeOf.
    if (listNumber % 2 == 1) {
        add("ItTotal", sales ? "销售金额" : "采购金额");
        add("Qty", sales ? "销售数量" : "采购数量");
        add("PackQty", "包装数量");
        add("OpenQty", "未清数量");
        add("OpenSum", "未清金额");
        // Number 5 is the bill lines; of the purchase line sources only this one offers tax and
        // charges.
        if (!sales && listNumber == 5) {
            add("TaxTotal", "价税合计");
            add("TaxSum", "税额");
            add("DistrbSum", "采购费用");
        }
        return v;
    }
    if (sales) {
        add("NetTotal", "销售金额");
        add("DocTotal", "价税合计");
        add("TaxSum", "税额");
        add("FeeSum", "附加费用");
        return v;
    }
    add("DocTotal", "价税合计");
    add("NetTotal", "采购金额");
    add("TaxSum", "税额");
    add("FeeSum", "采购费用");
    if (listNumber == 4) {
        add("Advance", "要求预付款");
        add("DocPayment", "已支付预付款");
        add("DocBalance", "未核销预付款");
    } else if (listNumber == 6) {
        add("DocPayment", "已缴付");
        add("DocBalance", "结欠");
    }
    return v;
}

QList<ComparedValue> ComparisonValues(Trade trade, const Source& source)
{
    const bool sales = trade == Trade::Sales;
    QList<ComparedValue> v;
    v << ComparedValue{0, QString::fromUtf8(sales ? "销售金额" : "采购金额"),
                       source.line ? QStringLiteral("ItTotal") : QStringLiteral("NetTotal"), {}};
    if (!source.line)
        return v;
    v << ComparedValue{1, QString::fromUtf8(sales ? "销售数量" : "采购数量"), QStringLiteral("Qty"), {}}
      << ComparedValue{2, QString::fromUtf8("包装数量"), QStringLiteral("PackQty"), {}};
    if (source.type != 5)
        return v;
    v << ComparedValue{5, QString::fromUtf8("税　　额"), QStringLiteral("TaxSum"), {}};
    // Row 8 starts from the same GrosProfit column as row 7 but also names ItTotal as a second
    // column; the other rows leave that last field empty.
    if (sales)
        v << ComparedValue{7, QString::fromUtf8("毛　　利"), QStringLiteral("GrosProfit"), {}}
          << ComparedValue{8, QString::fromUtf8("毛利率 %"), QStringLiteral("GrosProfit"), QStringLiteral("ItTotal")};
    else
        v << ComparedValue{6, QString::fromUtf8("采购费用"), QStringLiteral("DistrbSum"), {}};
    return v;
}

// For example, the purchase month report is 3350 + 1 = 3351.
int ReportObjType(Trade trade, Report report)
{
    const int base = trade == Trade::Sales ? 8150 : 3350;
    return base + (report == Report::Summary ? 0 : report == Report::Month ? 1 : 2);
}

// The month and comparison templates depend only on the side; the source is used for the summary
// alone.
ReportTemplate TemplateFor(const ReportRequest& request)
{
    switch (request.report) {
    case Report::Month: return MonthTemplate(request.trade);
    case Report::Comparison: return ComparisonTemplate(request.trade);
    case Report::Summary: break;
    }
    return SummaryTemplate(request.trade, request.source);
}

// Checks run in a fixed order and the first failure ends the call: source, levels, line
// requirement, month value. On success *error is left untouched, so callers must test the returned
// optional and not the message.
std::optional<SummarySpec> SpecFor(const ReportRequest& request, QString* error)
{
    const auto fail = [&](const QString& message) -> std::optional<SummarySpec> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const Side& side = SideOf(request.trade);
    // Type, provider and object type are looked up again here, so a request needs only the code
    // and line flag of its source and stale values in the other fields have no effect.
    const std::optional<Source> source = SourceFor(request.trade, request.source.code, request.source.line);
    if (!source)
        return fail(QStringLiteral("数据源“%1”不存在！").arg(request.source.code));
    if (request.levels.isEmpty())
        return fail(QStringLiteral("必须选择汇总项目！"));
    SummarySpec spec;
    for (const QString& code : request.levels) {
        std::optional<Level> level = LevelFor(side, code);
        const bool date = level && (level->kind == Level::Kind::Date || level->kind == Level::Kind::Month);
        // Date and month levels are limited to the summary because the month and comparison tables
        // have no DocYear, DocQuarter, DocMonth or DocDay column. The missing level is tested
        // first, and *level is read only after this line.
        if (!level || (date && request.report != Report::Summary))
            return fail(QStringLiteral("汇总项目“%1”不可用！").arg(code));
        spec.levels << *level;
    }
    // A header source has no item columns, so levels by item, category, warehouse or property
    // cannot be grouped from it. The opposite case, a line source with party levels only, is
    // accepted.
    if (NeedsLines(request.levels) && !source->line)
        return fail(QStringLiteral("按商品、类别、仓库或属性汇总时必须使用明细数据源！"));
    // The request is const, so a copy carries the resolved source to TemplateFor.
    ReportRequest resolved = request;
    resolved.source = *source;
    const ReportTemplate t = TemplateFor(resolved);
    spec.objType = ReportObjType(request.trade, request.report);
    spec.createText = t.createText;
    spec.table = t.table;
    spec.sourceTable = t.sourceTable;
    // For sales order lines this gives (#QX_SAlDetailForOrder#).
    spec.sourceSql = QStringLiteral("(#%1#)").arg(source->provider);
    spec.condition = request.condition;
    spec.noRight = request.noRight;
    spec.lineSource = source->line;
    spec.units = side.units;
    // The month and comparison templates name Qty, OpenQty and the factors even for a header
    // source, whose summary columns contain none of them, so the list is emptied here.
    spec.qtyColumns = source->line ? t.qtyColumns : QStringList();
    spec.sumColumns = t.sumColumns;
    spec.valueColumn = t.valueColumn;
    spec.titles = request.titles;
    spec.subtotals = request.subtotals;
    if (request.report == Report::Month) {
        bool known = false;
        // A column must belong to the list of this very source: TaxTotal passes for purchase bill
        // lines (5) but not for receipt lines (7). A name outside the list never reaches
        // SetMonthPivot.
        for (const ValueItem& v : MonthValues(request.trade, source->type))
            known = known || v.fieldName == request.monthValue;
        if (!known)
            return fail(QStringLiteral("必须选择分析值！"));
        SetMonthPivot(spec, request.monthValue);
    } else if (request.report == Report::Comparison) {
        // Collects the party, item, account and DefProp text columns. The prefix tests leave out
        // the four unit columns: PackUM covers PackUM and PackUMName, UM covers UMCode and UMName.
        // A new text column in ComparisonTemplate joins this list unless it is excluded here.
        QStringList blank;
        for (const ReportTable::Column& c : t.columns)
            if (c.type == FieldType::WideString && c.name != u"RowID" && c.name != u"ItemCode" && c.name != u"FieldDesc" &&
                c.name != u"NullStr" && !c.name.startsWith(u"PackUM") && !c.name.startsWith(u"UM"))
                blank << c.name;
        SetYearComparison(spec, request.year, request.comparisonYear, ComparisonValues(request.trade, *source), blank);
    }
    return spec;
}

} // namespace analysiskit
