/*
 * Describes two grouped sales queries, one over document lines and one over whole documents, as
 * constants for TGroupBForm. Both start from SalesGroupSide, which supplies the query frame, the
 * group items, the key and name columns and the red types; each then adds its own providers,
 * amounts and columns. A change to the side therefore reaches both queries.
 */
#include "modules/salesplus/SalGroupBForm.h"

#include "modules/querykit/SalBaseIfFrame.h"

using platform::ui::ColumnSpec;

// Returns a reference to one local static built on the first call. This lets DetailKind and
// GeneralKind use it while they are being initialised, and a constant in another source file could
// do the same without depending on the order in which files are initialised.
const GroupSide& SalesGroupSide()
{
    // The lambda delays creating the frame until it is called with a parent. In the name pairs
    // CustGroupName has an empty code, since this side has no code column for it; CustGroupID and
    // ObjType are listed apart and have no column in this list either.
    static const GroupSide side{
        [](QWidget* parent) -> TQueryIfFrame* { return new TSalBaseIfFrame(parent); },
        &querykit::SalesGroupItems,
        // The keys and names of the group items (names shown, codes hidden).
        {{"CustCode", "客户代码", 80, false},   {"DocCustName", "客户名称", 150},     {"CustGroupName", "客户组", 80, false},
    {"OGCode", "事业部代码", 70, false},   {"OGName", "销售事业部", 90, false}, {"SOCode", "部门代码", 70, false},
    {"SOName", "销售部门", 90},            {"SpCode", "销售员代码", 70, false}, {"SpName", "销售员", 70},
    {"SACode", "销售区代码", 70, false},   {"SAName", "销售区", 80, false},     {"DCCode", "渠道代码", 70, false},
    {"DCName", "分销渠道", 80, false},     {"StateCode", "省份代码", 70, false}, {"StateName", "省份", 70, false},
    {"InduCode", "行业代码", 70, false},   {"InduDesc", "行业", 80, false},     {"ObjName", "单据类别", 80, false},},
        {{QStringLiteral("DocCustName"), QStringLiteral("CustCode")},
         {QStringLiteral("CustGroupName"), QString()},
         {QStringLiteral("OGName"), QStringLiteral("OGCode")},
         {QStringLiteral("SOName"), QStringLiteral("SOCode")},
         {QStringLiteral("SAName"), QStringLiteral("SACode")},
         {QStringLiteral("DCName"), QStringLiteral("DCCode")},
         {QStringLiteral("InduDesc"), QStringLiteral("InduCode")},
         {QStringLiteral("SpName"), QStringLiteral("SpCode")},
         {QStringLiteral("StateName"), QStringLiteral("StateCode")}},
        {},
        {QStringLiteral("CustGroupID"), QStringLiteral("ObjType")},
        QStringLiteral("CustCode"),
        QStringLiteral("DocCustName"),
        {8107, 8104, 2303},
        QStringLiteral("已执行"),
        QStringLiteral("显示销售单据"),
    };
    return side;
}

namespace {

// In each entry the letter, object type and provider belong together, so D means 8174 and the
// delivery lines. The form's own 8167 is repeated as TSalDetailBForm::FormObjType and both must
// stay equal. An amount is paired with its FC field, and the two share a caption where they are
// columns, as Price and PriceFC do; OpenSum, TaxSum, DistrbSum and GrosProfit are paired without
// having a column here.
const TGroupBForm::Kind DetailKind{
    SalesGroupSide(),
    "SalDetailBForm",
    "销售明细",
    8167,
    "ORDER BY DocDate",
    {{"Q", 8171, "QX_SAlDetailForQuotation"},
     {"O", 8172, "QX_SAlDetailForOrder"},
     {"I", 8173, "QX_SAlDetailForEarning"},
     {"D", 8174, "QX_SAlDetailForDelivery"}},
    {QStringLiteral("Price"), QStringLiteral("PriceFC")},
    {QStringLiteral("IncludeTax")},
    {{QStringLiteral("Price"), QStringLiteral("PriceFC")},
     {QStringLiteral("ItTotal"), QStringLiteral("ItTotalFC")},
     {QStringLiteral("TaxTotal"), QStringLiteral("TaxTotalFC")},
     {QStringLiteral("OpenSum"), QStringLiteral("OpenSumFC")},
     {QStringLiteral("TaxSum"), QStringLiteral("TaxSumFC")},
     {QStringLiteral("DistrbSum"), QStringLiteral("DistrbSumFC")},
     {QStringLiteral("GrosProfit"), QStringLiteral("GrosProfitFC")}},
    {QStringLiteral("ItStatus"), QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening"),
     QStringLiteral("UpdInvntry")},
    true,
    {{"PartCode", "存货编码", 90},     {"PartDesc", "存货描述", 150},  {"WHName", "仓库", 80, false},
     {"MCName", "存货分类", 90, false}, {"Qty", "数量", 80},          {"Price", "单价", 80},
     {"PriceFC", "单价", 80, false},    {"ItTotal", "总价值", 100},    {"ItTotalFC", "总价值", 100},
     {"TaxTotal", "税额", 80, false},   {"TaxTotalFC", "税额", 80, false}, {"StatusDesc", "状态", 70},
     {"Remark", "备注", 160},           {"FormatStr", "FormatStr", 60, false}},
};

// 8162 serves twice, as the form's number and as the object type of entry O, and
// TSalGeneralBForm::FormObjType repeats it. The last list, with DocCustName, fills a member that
// DetailKind leaves at its default. FeeSum, OpenTotal, DocBalance, DocGathering and OpenDlvBalance
// are paired with their FC fields but are not among these columns.
const TGroupBForm::Kind GeneralKind{
    SalesGroupSide(),
    "SalGeneralBForm",
    "销售概要",
    8162,
    "ORDER BY DocDate, DocNum",
    {{"Q", 8161, "QX_SAlGeneralForQuotation"},
     {"O", 8162, "QX_SAlGeneralForOrder"},
     {"I", 8163, "QX_SAlGeneralForEarning"},
     {"D", 8164, "QX_SAlGeneralForDelivery"}},
    {},
    {QStringLiteral("IncludeTax"), QStringLiteral("PreInvoice")},
    {{QStringLiteral("NetTotal"), QStringLiteral("NetTotalFC")},
     {QStringLiteral("FeeSum"), QStringLiteral("FeeSumFC")},
     {QStringLiteral("TaxSum"), QStringLiteral("TaxSumFC")},
     {QStringLiteral("DocTotal"), QStringLiteral("DocTotalFC")},
     {QStringLiteral("OpenTotal"), QStringLiteral("OpenTotalFC")},
     {QStringLiteral("DocBalance"), QStringLiteral("DocBalanceFC")},
     {QStringLiteral("DocGathering"), QStringLiteral("DocGatheringFC")},
     {QStringLiteral("OpenDlvBalance"), QStringLiteral("OpenDlvBalanceFC")}},
    {QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening"), QStringLiteral("UpdInvntry")},
    false,
    {{"NetTotal", "净价", 100},   {"NetTotalFC", "净价", 100, false}, {"TaxSum", "税额", 80},
     {"TaxSumFC", "税额", 80, false}, {"DocTotal", "总价值", 100},       {"DocTotalFC", "总价值", 100},
     {"DlvStatus", "发货", 60, false}, {"StatusDesc", "状态", 70},        {"Remark", "备注", 160},
     {"FormatStr", "FormatStr", 60, false}},
    {QStringLiteral("DocCustName")},
};

} // namespace

TSalDetailBForm::TSalDetailBForm() : TGroupBForm(DetailKind) {}

TSalGeneralBForm::TSalGeneralBForm() : TGroupBForm(GeneralKind) {}
