/*
 * Describes two grouped purchase queries, one listing documents and one listing lines, as constant
 * tables handed to the shared TGroupBForm engine. Both tables start from the same
 * PurchaseGroupSide, so supplier, office, buyer and province columns, and the rules tying a name
 * to its code, are set once for both. Each table then adds its own sources, sort clause, money
 * field pairs and columns. The constructors only pass their table to the base class. The entries
 * are positional, so an empty list must stay in place or the later entries shift.
 */
#include "modules/buyplus/PurGroupBForm.h"

#include "modules/querykit/PurBaseIfFrame.h"

using platform::ui::ColumnSpec;

// The first pair list also names PartDesc, WHName and MCName, which are not columns of this side:
// the detail query adds PartDesc, WHName and MCName itself, so one list serves both queries. An
// empty second name means the column has no code to follow on load; StateName is such a case
// there, yet is paired with StateCode in the close list.
const GroupSide& PurchaseGroupSide()
{
    // A local static is built on the first call, so the namespace constants below can use it while
    // they are being initialised, and the returned reference stays valid until the program ends.
    static const GroupSide side{
        [](QWidget* parent) -> TQueryIfFrame* { return new TPurBaseIfFrame(parent); },
        &querykit::PurchaseGroupItems,
        // The keys and names of the group items (names shown, codes hidden).
        {{"SuppCode", "供应商代码", 78, false},
         {"DocSuppName", "供应商名称", 168},
         {"SuppGroupName", "供应商组", 80, false},
         {"POCode", "部门代码", 70, false},
         {"POName", "采购部门", 80},
         {"BuyerCode", "采购员代码", 70, false},
         {"Buyer", "采购员", 48},
         {"StateCode", "省份代码", 70, false},
         {"StateName", "省份", 70, false},
         {"ObjName", "单据类别", 80, false}},
        // On load the group and province names follow the recorded choice
        // alone; on close the province name comes back with its code too.
        {{QStringLiteral("DocSuppName"), QStringLiteral("SuppCode")},
         {QStringLiteral("SuppGroupName"), QString()},
         {QStringLiteral("POName"), QStringLiteral("POCode")},
         {QStringLiteral("Buyer"), QStringLiteral("BuyerCode")},
         {QStringLiteral("StateName"), QString()},
         {QStringLiteral("PartDesc"), QStringLiteral("PartCode")},
         {QStringLiteral("WHName"), QStringLiteral("WHCode")},
         {QStringLiteral("MCName"), QStringLiteral("MCCode")}},
        {{QStringLiteral("StateName"), QStringLiteral("StateCode")}},
        {QStringLiteral("SuppGroupID"), QStringLiteral("ObjType")},
        QStringLiteral("SuppCode"),
        QStringLiteral("DocSuppName"),
        {3307, 3304, 2203},
        QStringLiteral("部分执行"),
        QStringLiteral("显示采购单据"),
        QStringLiteral("LinkMan"),
        QStringLiteral("LinkPhone"),
        true,
    };
    return side;
}

namespace {

// The first source, O, carries 3362, the form's own FormObjType, so the two numbers must change
// together. DocNum in the sort clause settles the order of documents that share a date.
const TGroupBForm::Kind GeneralKind{
    PurchaseGroupSide(),
    "PurGeneralBForm",
    "采购概要",
    TPurGeneralBForm::FormObjType,
    "ORDER BY DocDate, DocNum",
    {{"O", 3362, "QX_PurGeneralForOrder"}, {"I", 3363, "QX_PurGeneralForPayout"}, {"D", 3364, "QX_PurGeneralForReceipt"}},
    {},
    {QStringLiteral("IncludeTax"), QStringLiteral("PreInvoice")},
    {{QStringLiteral("NetTotal"), QStringLiteral("NetTotalFC")},
     {QStringLiteral("FeeSum"), QStringLiteral("FeeSumFC")},
     {QStringLiteral("TaxSum"), QStringLiteral("TaxSumFC")},
     {QStringLiteral("DocTotal"), QStringLiteral("DocTotalFC")},
     {QStringLiteral("OpenTotal"), QStringLiteral("OpenTotalFC")},
     {QStringLiteral("DocBalance"), QStringLiteral("DocBalanceFC")},
     {QStringLiteral("DocPayment"), QStringLiteral("DocPaymentFC")},
     {QStringLiteral("OpenDlvBalance"), QStringLiteral("OpenDlvBalanceFC")}},
    // UpdInvntry stays a letter on this form.
    {QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening")},
    false,
    {{"NetTotal", "净价", 100},
     {"NetTotalFC", "净价", 100, false},
     {"TaxSum", "税额", 80},
     {"TaxSumFC", "税额", 80, false},
     {"DocTotal", "总价值", 88},
     {"DocTotalFC", "总价值", 88},
     {"StatusDesc", "状态", 58},
     {"Remark", "备注", 110},
     {"FormatStr", "FormatStr", 60, false}},
    {},
    "采购凭证",
};

// PartCode is a column here, so lines can be grouped by item below supplier. With levels SuppCode
// then PartCode over the March bills, the first row has DataType -1 and shows V01 - 华东钢铁, and the
// last has 1000 with 累计 in DocSuppName.
const TGroupBForm::Kind DetailKind{
    PurchaseGroupSide(),
    "PurDetailBForm",
    "采购明细",
    TPurDetailBForm::FormObjType,
    "ORDER BY DocDate",
    {{"O", 3367, "QX_PurDetailForOrder"}, {"I", 3368, "QX_PurDetailForPayout"}, {"D", 3369, "QX_PurDetailForReceipt"}},
    {QStringLiteral("Price"), QStringLiteral("PriceFC")},
    {QStringLiteral("IncludeTax")},
    {{QStringLiteral("Price"), QStringLiteral("PriceFC")},
     {QStringLiteral("ItTotal"), QStringLiteral("ItTotalFC")},
     {QStringLiteral("TaxTotal"), QStringLiteral("TaxTotalFC")},
     {QStringLiteral("OpenSum"), QStringLiteral("OpenSumFC")},
     {QStringLiteral("TaxSum"), QStringLiteral("TaxSumFC")},
     {QStringLiteral("DistrbSum"), QStringLiteral("DistrbSumFC")}},
    {QStringLiteral("ItStatus"), QStringLiteral("DlvStatus"), QStringLiteral("InvoStatus"), QStringLiteral("UpdOpening")},
    true,
    {{"PartCode", "存货编码", 90},
     {"PartDesc", "存货描述", 150},
     {"WHName", "仓库", 80, false},
     {"MCName", "存货分类", 90, false},
     {"Qty", "数量", 80},
     {"Price", "单价", 80},
     {"PriceFC", "单价", 80, false},
     {"ItTotal", "总价值", 88},
     {"ItTotalFC", "总价值", 88},
     {"TaxTotal", "税额", 80, false},
     {"TaxTotalFC", "税额", 80, false},
     {"StatusDesc", "状态", 58},
     {"FormatStr", "FormatStr", 60, false}},
    {},
    "查阅单据",
    true,
    // The total row also clears PreInvoice.
    {QStringLiteral("PreInvoice")},
};

} // namespace

TPurGeneralBForm::TPurGeneralBForm() : TGroupBForm(GeneralKind) {}

TPurDetailBForm::TPurDetailBForm() : TGroupBForm(DetailKind) {}
