/*
 * Three follow-up lists run on one shared form, TFollowUpListForm, and differ only in the Kind
 * each constructor passes to it. LineKind builds the Kinds of the two line lists from common
 * tables, while PaymentKind spells out the one for payables. The Kinds are constants filled while
 * the library loads, in the order they stand here, so a table such as LineTerms or LineStatus has
 * to stay above the Kind that reads it. A change to a common table reaches both line lists, and
 * some of them reach the payables list too.
 */
#include "modules/buyplus/PurFollowUpForms.h"

using querykit::Match;

namespace {

// All three Kinds take their group items from here, the purchase items first and the date items
// after them.
QList<querykit::GroupItem> LineItems()
{
    return querykit::PurchaseGroupItems() + querykit::DateGroupItems();
}

// Pairs each name column with its code column; SuppGroupName has no code partner. The order
// matters: PaymentKind takes the first five pairs by position, so a new party pair belongs before
// PartDesc and its count must grow with it.
const QList<QPair<QString, QString>>& PurchaseNameColumns()
{
    // Built on the first call and kept, so the Kinds can read it during loading wherever it stands
    // in the file.
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("DocSuppName"), QStringLiteral("SuppCode")},
        {QStringLiteral("SuppGroupName"), QString()},
        {QStringLiteral("POName"), QStringLiteral("POCode")},
        {QStringLiteral("Buyer"), QStringLiteral("BuyerCode")},
        {QStringLiteral("StateName"), QStringLiteral("StateCode")},
        {QStringLiteral("PartDesc"), QStringLiteral("PartCode")},
        {QStringLiteral("WHName"), QStringLiteral("WHCode")},
        {QStringLiteral("MCName"), QStringLiteral("MCCode")}};
    return names;
}

// The catalogue of the line lists: supplier, item, item class, warehouse,
// then the party items and the year and month.
const std::vector<TFollowUpListForm::Item> LineCatalogue{
    {"SuppCode", "供应商"},   {"PartCode", "@"},       {"MCCode", "@分类"},    {"WHCode", "仓库"},
    {"SuppGroupID", "供应商组"}, {"POCode", "采购部门"}, {"BuyerCode", "采购员"}, {"StateCode", "省份"},
    {"ObjType", "单据类别"},   {"DocYear", "年"},        {"DocMonth", "月"}};

// Codes and numbers must match in full, except PartCode: the value A1 finds A1 and A100 but not
// BA1. Supplier, item and class names match on any part, while POName and Buyer need the whole
// name.
const std::vector<querykit::ValueTerm> LineTerms{
    {"DocNum", Match::Equal},    {"SuppCode", Match::Equal},   {"DocSuppName", Match::Contains},
    {"POCode", Match::Equal},    {"POName", Match::Equal},     {"BuyerCode", Match::Equal},
    {"Buyer", Match::Equal},     {"PartCode", Match::Prefix},  {"ItDesc", Match::Contains},
    {"MCCode", Match::Equal},    {"MCName", Match::Contains}};

// The FC amount fields of the line lists; PaymentKind passes its own set in the same place.
const QStringList LineForeign{QStringLiteral("PriceFC"),   QStringLiteral("ItTotalFC"), QStringLiteral("TaxTotalFC"),
                              QStringLiteral("OpenSumFC"), QStringLiteral("TaxSumFC"),  QStringLiteral("DistrbSumFC")};

// Puts the columns together in three steps so that the optional shipping date lands between the
// unit and the free text. With shipDate the list has 16 + 1 + 8 = 25 columns, without it 24.
std::vector<platform::ui::ColumnSpec> LineColumns(const char* openCaption, bool shipDate)
{
    std::vector<platform::ui::ColumnSpec> columns{
        {"RowID", "RowID", 60, false},          {"DataType", "DataType", 40, false},
        {"SuppCode", "供应商编号", 64, false},  {"DocSuppName", "供应商名称", 137},
        {"SuppGroupName", "供应商组", 80, false}, {"MCName", "分类", 80, false},
        {"POCode", "部门代码", 60, false},      {"POName", "采购部门", 80, false},
        {"PartCode", "存货编码", 90},           {"PartDesc", "存货描述", 150, false},
        {"StateCode", "省份代码", 60, false},   {"StateName", "省份", 60, false},
        {"DocNum", "订单编号", 90},             {"DocDate", "凭证日期", 80},
        {"OpenQty", openCaption, 80},           {"UMName", "计量单位", 60}};
    // Has to run before the tail is added, since push_back can only place the column at the
    // current end.
    if (shipDate)
        columns.push_back({"ShipDate", "装运日期", 80});
    const std::vector<platform::ui::ColumnSpec> tail{
        {"FreeTxt", "自由文本", 100},           {"BuyerCode", "采购员代码", 60, false},
        {"Buyer", "采购员", 60},                {"ObjName", "单据类别", 80, false},
        {"ObjType", "ObjType", 40, false},      {"FormatStr", "FormatStr", 60, false},
        {"ItTotalFC", "总价值", 100},           {"OpenSumFC", "未清金额", 100}};
    columns.insert(columns.end(), tail.begin(), tail.end());
    return columns;
}

// Shared by all three lists. Each of these names also carries false in LineColumns and in
// PaymentKind's columns, so keep both places in step.
const QStringList HiddenAtFirst{QStringLiteral("StateName"), QStringLiteral("SuppGroupName"), QStringLiteral("POName")};

// The two line lists differ in their names, provider, order, the open
// quantity's caption, the shipping date column and the status fields.
TFollowUpListForm::Kind LineKind(const char* objectName, const char* caption, const char* title, int objType,
                                 const char* provider, const char* defaultOrder, const char* valueLabel,
                                 const char* showHint, const char* openCaption, bool shipDate, QStringList status)
{
    // The values are positional, and swapping two neighbouring texts would still compile. OpenQty
    // counts null as 0, so a line without an open quantity drops out while a negative one stays.
    // The status condition begins with AND and can only follow another condition; its brackets
    // keep the OR from loosening what stands before it. The two nullptr entries and the empty list
    // take the places where PaymentKind gives its extra option, that option's condition and its
    // PurZG, PurZT and DocDK fields.
    TFollowUpListForm::Kind kind{objectName,
                                 caption,
                                 title,
                                 objType,
                                 provider,
                                 defaultOrder,
                                 valueLabel,
                                 showHint,
                                 LineTerms,
                                 LineCatalogue,
                                 LineItems(),
                                 "DocDate <= '%1' AND ItStatus <> 'A' AND ISNULL(OpenQty,0) <> 0",
                                 " AND (DocStatus = 'AC' OR DocStatus = 'CL')",
                                 nullptr,
                                 nullptr,
                                 LineColumns(openCaption, shipDate),
                                 PurchaseNameColumns(),
                                 HiddenAtFirst,
                                 {{QStringLiteral("PartCode"), QStringLiteral("PartDesc")},
                                  {QStringLiteral("SuppCode"), QStringLiteral("DocSuppName")}},
                                 LineForeign,
                                 std::move(status),
                                 {},
                                 {3307, 3304, 2203},
                                 {QStringLiteral("PartDesc"), QStringLiteral("DocSuppName")},
                                 {QStringLiteral("IncludeTax"), QStringLiteral("PreInvoice")}};
    // Set by name after the positional part. levelRows keeps its default here, unlike in
    // PaymentKind.
    kind.focusRules = false;
    return kind;
}

// Read by both Kinds below, so a field added here has to exist in both of their providers.
const QStringList LineStatus{QStringLiteral("ItStatus"), QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"),
                             QStringLiteral("UpdOpening")};

// Sorted by the requested date of the line rather than the document date, and the only list here
// with the ShipDate column.
const TFollowUpListForm::Kind WaitDlvKind =
    LineKind("PurWaitdlvBForm", "待收货采购清单", "待收货采购", TPurWaitdlvBForm::FormObjType, "QX_PurWaitDlvSource",
             "ORDER BY ItReqDate, DocNum", "查找待到货(&B) - ", "显示待收货采购单据", "未到数量", true, LineStatus);

// The + makes a new list of five status fields and leaves LineStatus with its four, so UpdInvntry
// stays out of WaitDlvKind.
const TFollowUpListForm::Kind WaitInvoiceKind =
    LineKind("PurWaitInvoiceBForm", "未开票收货清单", "未开票收货", TPurWaitInvoiceBForm::FormObjType,
             "QX_PurDetailForReceipt", "ORDER BY DocDate, DocNum", "查找未收票(&B) - ", "联查未开票采购收货单",
             "待发数量", false, LineStatus + QStringList{QStringLiteral("UpdInvntry")});

// Works on whole documents instead of lines, so it shares only the group items, the party name
// pairs and HiddenAtFirst with the line lists.
TFollowUpListForm::Kind PaymentKind()
{
    // Positional like LineKind's. A DocBalance of 400 passes and so does a prepayment's -300; only
    // 0 and null drop out. The option's condition leaves out types 3302, 3304 and 3312, the last
    // being the opening open receipts, while an opening payable, 3313, meets it. mid(0, 5) ends at
    // StateName because this list has no item or warehouse columns.
    TFollowUpListForm::Kind kind{
        "PurWaitPaymentBForm",
        "应付款清单",
        "采购应付款",
        TPurWaitPaymentBForm::FormObjType,
        "QX_PurWaitPaymentSource",
        "ORDER BY DocDate, DocNum",
        "查找供应商(&B) - ",
        "联查采购应付单据",
        {{"SuppCode", Match::Equal}, {"DocSuppName", Match::Contains}},
        {{"SuppCode", "供应商"},   {"SuppGroupID", "供应商组"}, {"POCode", "采购部门"},
         {"BuyerCode", "采购员"},  {"StateCode", "省份"},       {"ObjType", "单据类别"},
         {"DocYear", "年"},        {"DocMonth", "月"}},
        LineItems(),
        "DocDate <= '%1' AND ISNULL(DocBalance,0) <> 0",
        " AND (DocStatus = 'AC' OR DocStatus = 'CL')",
        "包含未清采购收货",
        // The object types as numbers: ObjType is an integer column.
        " AND (ObjType <> 3302 AND ObjType <> 3304 AND ObjType <> 3312)",
        {{"RowID", "RowID", 60, false},          {"DataType", "DataType", 40, false},
         {"SuppCode", "供应商编号", 64, false},  {"DocSuppName", "供应商名称", 137},
         {"SuppGroupName", "供应商组", 80, false}, {"StateCode", "省份代码", 60, false},
         {"StateName", "省份", 60, false},       {"ObjName", "单据类别", 80},
         {"DocNum", "订单编号", 90},             {"DocDate", "凭证日期", 80},
         {"Remark", "备注", 120},                {"POCode", "部门代码", 60, false},
         {"POName", "采购部门", 80, false},      {"BuyerCode", "采购员代码", 60, false},
         {"Buyer", "采购员", 60},                {"ObjType", "ObjType", 40, false},
         {"FormatStr", "FormatStr", 60, false},  {"DocYear", "年", 50, false},
         {"DocMonth", "月", 50, false},          {"DocBalanceFC", "未清金额", 100, false},
         {"TaxSumFC", "税额", 90, false},        {"DiscSumFC", "折扣", 90, false},
         {"NetTotalFC", "净额", 90, false},      {"FeeSumFC", "费用", 80, false},
         {"DocTotalFC", "总金额", 100, false},   {"DocPaymentFC", "已付款", 90, false},
         {"DocDKFC", "单据金额", 100},           {"DocDK", "单据金额本币", 100},
         {"PurZT", "已付款", 100},               {"PurZG", "应付余额", 100},
         {"LinkMan", "联系人", 70},              {"LinkPhone", "联系电话", 90}},
        PurchaseNameColumns().mid(0, 5),
        HiddenAtFirst,
        {{QStringLiteral("SuppCode"), QStringLiteral("DocSuppName")}},
        {QStringLiteral("NetTotalFC"), QStringLiteral("FeeSumFC"), QStringLiteral("TaxSumFC"),
         QStringLiteral("DocTotalFC"), QStringLiteral("OpenTotalFC"), QStringLiteral("DocBalanceFC"),
         QStringLiteral("DocPaymentFC"), QStringLiteral("DocDKFC")},
        {QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening")},
        {QStringLiteral("PurZG"), QStringLiteral("PurZT"), QStringLiteral("DocDK")},
        {3307, 3304, 2203},
        {QStringLiteral("PartDesc"), QStringLiteral("DocSuppName")},
        {QStringLiteral("IncludeTax"), QStringLiteral("PreInvoice")},
    };
    kind.levelRows = 8;
    kind.focusRules = false;
    return kind;
}

// Going through a function lets levelRows and focusRules be set by name before the Kind becomes
// constant.
const TFollowUpListForm::Kind WaitPaymentKind = PaymentKind();

} // namespace

TPurWaitdlvBForm::TPurWaitdlvBForm() : TFollowUpListForm(WaitDlvKind) {}

TPurWaitInvoiceBForm::TPurWaitInvoiceBForm() : TFollowUpListForm(WaitInvoiceKind) {}

TPurWaitPaymentBForm::TPurWaitPaymentBForm() : TFollowUpListForm(WaitPaymentKind) {}
