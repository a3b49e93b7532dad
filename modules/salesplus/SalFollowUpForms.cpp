/*
 * Builds three constant descriptions and passes one to each form's constructor; the forms add no
 * logic of their own. LineKind assembles the two line lists from shared terms, catalogue and
 * columns, so a change there reaches both, while the receivables description is written out in
 * full. The constants are initialised in the order they stand in, so the shared lists have to stay
 * above the descriptions that copy them; moved below, they would still be empty when read.
 */
#include "modules/salesplus/SalFollowUpForms.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using querykit::Match;

namespace {

// 销售事业部 is offered only when the sales options keep organisations.
bool OrganisationsKept()
{
    // The pointer is read afresh at each call. The catalogues store this function's address and
    // not its result, so the sales options need not be loaded yet when the constants are built.
    const platform::ClientDataSet* sales = QXDllExport::InitSalValueData;
    // A null pointer, a closed data set or a missing OGTag field leaves og null, which the next
    // line turns into false. FindField is reached only on an open data set.
    const platform::Field* og = sales && sales->Active() ? sales->FindField(QStringLiteral("OGTag")) : nullptr;
    return og && !og->IsNull() && og->AsBoolean();
}

// Called for the two line lists and for the receivables, so a group item added here turns up in
// all three descriptions.
QList<querykit::GroupItem> LineItems()
{
    return querykit::SalesGroupItems() + querykit::DateGroupItems();
}

// The local static is built on the first call, which comes while the descriptions below are being
// initialised, so it does not depend on its place among the constants.
const QList<QPair<QString, QString>>& SalesNameColumns()
{
    // Pairs a name column with its code column; CustGroupName has an empty second part because no
    // code goes with it. The order matters: WaitGatheringKind takes the first nine pairs with
    // mid(0, 9), which ends at StateName and leaves out PartDesc, WHName and MCName. A pair
    // inserted above StateName would push StateName off the receivables list.
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("DocCustName"), QStringLiteral("CustCode")},
        {QStringLiteral("CustGroupName"), QString()},
        {QStringLiteral("SOName"), QStringLiteral("SOCode")},
        {QStringLiteral("OGName"), QStringLiteral("OGCode")},
        {QStringLiteral("SAName"), QStringLiteral("SACode")},
        {QStringLiteral("DCName"), QStringLiteral("DCCode")},
        {QStringLiteral("InduDesc"), QStringLiteral("InduCode")},
        {QStringLiteral("SpName"), QStringLiteral("SpCode")},
        {QStringLiteral("StateName"), QStringLiteral("StateCode")},
        {QStringLiteral("PartDesc"), QStringLiteral("PartCode")},
        {QStringLiteral("WHName"), QStringLiteral("WHCode")},
        {QStringLiteral("MCName"), QStringLiteral("MCCode")}};
    return names;
}

// The catalogue of the line lists: customer, item, item class, then the
// party items and the year and month.
const std::vector<TFollowUpListForm::Item> LineCatalogue{
    {"CustCode", "客户"},        {"PartCode", "@"},         {"MCCode", "@分类"},
    {"CustGroupID", "客户组"},   {"OGCode", "销售事业部", &OrganisationsKept},
    {"SOCode", "销售部门"},      {"SpCode", "销售员"},       {"ObjType", "单据类别"},
    {"StateCode", "省份"},       {"SACode", "销售区"},       {"DCCode", "分销渠道"},
    {"InduCode", "行业"},        {"DocYear", "年"},          {"DocMonth", "月"}};

// PartCode matches from its start, so 10 finds 1001 but not 2100. ItDesc, DocCustName and MCName
// accept the text anywhere, and the remaining fields must match whole.
const std::vector<querykit::ValueTerm> LineTerms{
    {"DocNum", Match::Equal},      {"CustCode", Match::Equal},     {"SOCode", Match::Equal},
    {"OGCode", Match::Equal},      {"SPCode", Match::Equal},       {"SPName", Match::Equal},
    {"PartCode", Match::Prefix},   {"ItDesc", Match::Contains},    {"DocCustName", Match::Contains},
    {"MCCode", Match::Equal},      {"MCName", Match::Contains}};

// Of these fields only ItTotalFC and OpenSumFC are also columns in LineColumns.
const QStringList LineForeign{QStringLiteral("PriceFC"),  QStringLiteral("ItTotalFC"),   QStringLiteral("TaxTotalFC"),
                              QStringLiteral("OpenSumFC"), QStringLiteral("TaxSumFC"),    QStringLiteral("DistrbSumFC"),
                              QStringLiteral("GrosProfitFC")};
const QStringList LineStatus{QStringLiteral("ItStatus"), QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"),
                             QStringLiteral("UpdOpening")};

std::vector<platform::ui::ColumnSpec> LineColumns(const char* dateCaption, bool shipDate)
{
    std::vector<platform::ui::ColumnSpec> columns{
        {"RowID", "RowID", 60, false},      {"DataType", "DataType", 40, false}, {"CustCode", "客户编号", 64, false},
        {"DocCustName", "客户名称", 137},   {"MCName", "分类", 80, false},      {"PartCode", "存货编码", 90},
        {"PartDesc", "存货描述", 150, false}, {"DocNum", "订单编号", 90},       {"DocDate", dateCaption, 80},
        {"OpenQty", "待发数量", 80},        {"UMName", "计量单位", 60}};
    // The list is built in two parts so that the shipping date can go between UMName and FreeTxt:
    // 11 columns, this optional one, then 6 more, which gives 18 with it and 17 without.
    if (shipDate)
        columns.push_back({"ShipDate", "装运日期", 80});
    const std::vector<platform::ui::ColumnSpec> tail{
        {"FreeTxt", "自由文本", 100},      {"SpName", "销售员", 60},             {"ObjType", "ObjType", 40, false},
        {"FormatStr", "FormatStr", 60, false}, {"ItTotalFC", "总价值", 100},   {"OpenSumFC", "未清金额", 100}};
    columns.insert(columns.end(), tail.begin(), tail.end());
    return columns;
}

// The two line lists differ in their names, provider, order and the
// shipping date column.
TFollowUpListForm::Kind LineKind(const char* objectName, const char* caption, const char* title, int objType,
                                 const char* provider, const char* defaultOrder, const char* valueLabel,
                                 const char* showHint, bool shipDate)
{
    // The values fill Kind by position, so they must keep the order of its members. The condition
    // takes the cut-off date for %1 and reads a null OpenQty as 0: a line with 5 open stays, one
    // with 0 or null drops out, and a negative quantity stays. The two nullptr stand where the
    // receivables give a caption and an additional condition.
    return {objectName,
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
            " AND DocStatus <> 'CG'",
            nullptr,
            nullptr,
            LineColumns("凭证日期", shipDate),
            SalesNameColumns(),
            {},
            {{QStringLiteral("PartCode"), QStringLiteral("PartDesc")}, {QStringLiteral("CustCode"), QStringLiteral("DocCustName")}},
            LineForeign,
            LineStatus,
            {},
            {8107, 8104, 2303},
            {QStringLiteral("PartDesc"), QStringLiteral("DocCustName")},
            {QStringLiteral("IncludeTax")}};
}

// Sorts by ReqDate, which is not a column in LineColumns, so the provider has to supply that field
// even though the list does not show it.
const TFollowUpListForm::Kind WaitDlvKind =
    LineKind("SalWaitdlvBForm", "待发货销售清单", "待发货销售", TSalWaitdlvBForm::FormObjType, "QX_SalWaitDlvSource",
             "ORDER BY ReqDate, DocNum", "查找待发货(&B) - ", "联查应发货单据", true);

const TFollowUpListForm::Kind WaitInvoiceKind =
    LineKind("SalWaitInvoiceBForm", "未开票销售清单", "未开票发货", TSalWaitInvoiceBForm::FormObjType,
             "QX_SAlDetailForDelivery", "ORDER BY DocDate, DocNum", "查找未开票(&B) - ", "联查未开票发货单据", false);

// Works on whole documents, so it tests DocBalance instead of OpenQty and its catalogue has no
// item entries. The type tests are joined with AND because OR would let every type through: 8102
// differs from 8106 and would pass on that alone. Both extra conditions begin with " AND" so that
// they can be appended to the main one.
const TFollowUpListForm::Kind WaitGatheringKind{
    "SalWaitGatheringBForm",
    "应收款清单",
    "销售应收款",
    TSalWaitGatheringBForm::FormObjType,
    "QX_SalWaitGatheringSource",
    "ORDER BY DocDate, DocNum",
    "查找客户(&B) - ",
    "联查应收款单据",
    {{"CustCode", Match::Equal}, {"DocCustName", Match::Contains}},
    {{"CustCode", "客户"},      {"CustGroupID", "客户组"}, {"OGCode", "销售事业部", &OrganisationsKept},
     {"SOCode", "销售部门"},    {"SpCode", "销售员"},      {"ObjType", "单据类别"},
     {"StateCode", "省份"},     {"SACode", "销售区"},      {"DCCode", "分销渠道"},
     {"InduCode", "行业"},      {"DocYear", "年"},         {"DocMonth", "月"}},
    LineItems(),
    "DocDate <= '%1' AND ISNULL(DocBalance,0) <> 0",
    " AND DocStatus <> 'CG'",
    "包含未清销售发货",
    // The object types as numbers: ObjType is an integer column.
    " AND (ObjType <> 8102 AND ObjType <> 8106 AND ObjType <> 8104 AND ObjType <> 8112)",
    {{"RowID", "RowID", 60, false},        {"DataType", "DataType", 40, false}, {"CustCode", "客户编号", 64, false},
     {"DocCustName", "客户名称", 137},     {"CustGroupName", "客户组", 80, false}, {"SACode", "销售区代码", 60, false},
     {"SAName", "销售区", 80, false},      {"DocNum", "订单编号", 90},          {"DocDate", "凭证日期", 80},
     {"Remark", "备注", 120},              {"OGCode", "事业部代码", 60, false}, {"OGName", "销售事业部", 80, false},
     {"SOCode", "部门代码", 60, false},    {"SOName", "销售部门", 80, false},   {"SpCode", "销售员代码", 60, false},
     {"SpName", "销售员", 60},             {"DCCode", "渠道代码", 60, false},   {"DCName", "分销渠道", 80, false},
     {"InduCode", "行业代码", 60, false},  {"InduDesc", "行业", 80, false},     {"StateCode", "省份代码", 60, false},
     {"StateName", "省份", 60, false},     {"ObjType", "ObjType", 40, false},   {"ObjName", "单据类别", 80},
     {"FormatStr", "FormatStr", 60, false}, {"LinkMan", "联系人", 70},          {"LinkPhone", "联系电话", 90},
     {"DocYear", "年", 50, false},         {"DocMonth", "月", 50, false},       {"DocDKFC", "单据金额", 100},
     {"DocDK", "单据金额本币", 100},       {"SalZT", "已收款", 100},            {"SalZG", "应收余额", 100}},
    SalesNameColumns().mid(0, 9),
    {QStringLiteral("InduDesc")},
    {{QStringLiteral("CustCode"), QStringLiteral("DocCustName")}},
    {QStringLiteral("DocDKFC")},
    {QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening")},
    {QStringLiteral("SalZG"), QStringLiteral("SalZT"), QStringLiteral("DocDK")},
    {8107, 8104, 2303},
    {QStringLiteral("DocCustName")},
    {QStringLiteral("IncludeTax"), QStringLiteral("PreInvoice")},
};

} // namespace

TSalWaitdlvBForm::TSalWaitdlvBForm() : TFollowUpListForm(WaitDlvKind) {}

TSalWaitInvoiceBForm::TSalWaitInvoiceBForm() : TFollowUpListForm(WaitInvoiceKind) {}

TSalWaitGatheringBForm::TSalWaitGatheringBForm() : TFollowUpListForm(WaitGatheringKind) {}
