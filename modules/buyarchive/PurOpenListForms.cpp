/*
 * Sets up two lists of open purchase documents, prepayments and requisition lines, as data for two
 * query-kit engines. A function fills each Kind, first by position and then by named member, and
 * the result is kept in a constant that the form's constructor passes to its base. Only the
 * requisition form adjusts its widgets afterwards.
 */
#include "modules/buyarchive/PurOpenListForms.h"

#include <QCheckBox>

using querykit::Match;

namespace {

// Orders add (3301); the write-offs that settled their prepayment
// subtract. Document rows are drawn in the subtotals' colour.
TPaymentRecordForm::Kind AdvanceKind()
{
    // The values are matched to the Kind's members by position, so a member added or moved in that
    // struct shifts everything after it.
    TPaymentRecordForm::Kind kind{
        "PurAdvanceListBForm",
        "未结算预付款清单",
        TPurAdvanceListBForm::FormObjType,
        "QX_PurAdvanceList",
        "SuppCode",
        "DocSuppName",
        {{"SuppCode", "按供应商", "DocSuppName"}, {"BuyerCode", "按采购员", "Buyer"}, {"POCode", "按采购部门", "POName"}},
        3301,
        0,
        "查找预付款(&B) - ",
        "查阅订单",
        "显示预付款未结算订单",
        true,
        {{"DocNum", Match::Equal},
         {"SuppCode", Match::Equal},
         {"POCode", Match::Equal},
         {"POName", Match::Equal},
         {"BuyerCode", Match::Equal},
         {"Buyer", Match::Equal},
         {"DocSuppName", Match::Contains}},
        {{"RowID", "RowID", 60, false},          {"DataType", "分组", 200},           {"SuppCode", "供应商编号", 64, false},
         {"DocSuppName", "供应商名称", 137},     {"DocNum", "订单编号", 90},          {"DocDate", "凭证日期", 80},
         {"Remark", "备注", 100},                {"POCode", "部门代码", 60, false},   {"POName", "采购部门", 80, false},
         {"BuyerCode", "采购员代码", 60, false}, {"Buyer", "采购员", 60},             {"ObjType", "ObjType", 40, false},
         {"FormatStr", "FormatStr", 60, false},  {"DocBalanceFC", "未结预付款", 100}, {"TaxSumFC", "税额", 80},
         {"DiscSumFC", "折扣", 80},              {"NetTotalFC", "净额", 90},          {"FeeSumFC", "费用", 80},
         {"RoundingFC", "舍入", 70},             {"DocTotalFC", "总金额", 100},       {"DocPaymentFC", "已预付", 100},
         {"LinkMan", "联系人", 70},              {"LinkPhone", "联系电话", 90}},
    };
    kind.cutOff = true;
    // The leading AND means this text must follow another condition. A NULL balance counts as zero
    // and drops out, while a negative one such as -5 stays in the list.
    kind.fixedCondition = " AND ISNULL(DocBalance,0) <> 0";
    // The row limit cuts the documents before they are grouped, so subtotals cover only what is
    // left: with a limit of 100 and 250 matching documents, 150 count in no subtotal.
    kind.topBox = true;
    kind.twoStates = true;
    // Base names of the eight amounts; the columns above show their FC partners, such as
    // DocTotalFC for DocTotal.
    kind.amounts = {QStringLiteral("DocTotal"), QStringLiteral("DocBalance"), QStringLiteral("DocPayment"),
                    QStringLiteral("TaxSum"),   QStringLiteral("NetTotal"),   QStringLiteral("FeeSum"),
                    QStringLiteral("DiscSum"),  QStringLiteral("Rounding")};
    kind.oliveRows = true;
    return kind;
}

// Built once during static initialisation. A form constructed from another source file's static
// initialiser could run before this and read an unfilled Kind.
const TPaymentRecordForm::Kind AdvanceListKind = AdvanceKind();

// The requisitions' group items: each key with the name column the lines
// carry.
QList<querykit::GroupItem> RequestItems()
{
    const auto text = [](const char* key, const char* name) {
        return querykit::GroupItem{QLatin1String(key), QLatin1String(name), querykit::KeyKind::Text};
    };
    // The same seven keys, in the same order, as the level captions in RequestKind, so change both
    // lists together. Year and month have no separate name column, hence the empty string.
    return {text("DeptCode", "DeptName"), text("PartCode", "ItDesc"), text("MCCode", "MCName"),
            text("SuppCode", "SuppName"), text("BuyerCode", "Buyer"),
            querykit::GroupItem{QStringLiteral("DocYear"), QString(), querykit::KeyKind::DateItem},
            querykit::GroupItem{QStringLiteral("DocMonth"), QString(), querykit::KeyKind::DateItem}};
}

TFollowUpListForm::Kind RequestKind()
{
    // Also filled by position, so the empty braces and nullptrs hold places and cannot be dropped.
    // In the line filter %1 takes the cut-off date, as in DocDate <= '20260630'. A NULL OpenQty
    // counts as zero and is left out, and so is a line whose ItStatus is NULL, since comparing
    // NULL with 'A' is never true. The brackets around the two DocStatus tests keep the OR inside
    // the AND; without them every 'CL' row would pass whatever its date.
    TFollowUpListForm::Kind kind{
        "PurOpenRequestBForm",
        "待采购货品申请",
        "待采购货品申请",
        TPurOpenRequestBForm::FormObjType,
        "QX_PURDocRequisitionList",
        "ORDER BY DocDate",
        "查找待采购(&B) - ",
        "显示待采购的请购单据",
        {{"DocNum", Match::Equal},
         {"SuppCode", Match::Equal},
         {"DeptCode", Match::Equal},
         {"DeptName", Match::Equal},
         {"BuyerCode", Match::Equal},
         {"Buyer", Match::Equal},
         {"PartCode", Match::Prefix},
         {"ItDesc", Match::Contains},
         {"SuppName", Match::Contains},
         {"MCCode", Match::Equal},
         {"MCName", Match::Contains}},
        {{"DeptCode", "请购部门"},
         {"PartCode", "@"},
         {"MCCode", "@分类"},
         {"SuppCode", "供应商"},
         {"BuyerCode", "采购员"},
         {"DocYear", "年"},
         {"DocMonth", "月"}},
        RequestItems(),
        "DocDate <= '%1' AND ItStatus <> 'A' AND ISNULL(OpenQty,0) <> 0",
        " AND (DocStatus = 'AC' OR DocStatus = 'CL')",
        nullptr,
        nullptr,
        {{"RowID", "RowID", 60, false},         {"DataType", "DataType", 40, false}, {"DeptCode", "部门代码", 60, false},
         {"DeptName", "请购部门", 80},          {"SuppCode", "供应商编号", 64, false}, {"SuppName", "供应商名称", 137},
         {"MCName", "分类", 80, false},         {"PartCode", "存货编码", 90},        {"ItDesc", "存货描述", 150},
         {"DocNum", "订单编号", 90},            {"DocDate", "凭证日期", 80},         {"OpenQty", "待发数量", 80},
         {"UMName", "计量单位", 60},            {"FreeTxt", "自由文本", 100},        {"BuyerCode", "采购员代码", 60, false},
         {"Buyer", "采购员", 60},               {"ObjType", "ObjType", 40, false},   {"ItStatus", "行状态", 60, false},
         {"DocYear", "年", 50, false},          {"DocMonth", "月", 50, false}},
        {{QStringLiteral("DeptName"), QStringLiteral("DeptCode")},
         {QStringLiteral("ItDesc"), QStringLiteral("PartCode")},
         {QStringLiteral("MCName"), QStringLiteral("MCCode")},
         {QStringLiteral("SuppName"), QStringLiteral("SuppCode")},
         {QStringLiteral("Buyer"), QStringLiteral("BuyerCode")}},
        {},
        {{QStringLiteral("PartCode"), QStringLiteral("ItDesc")}},
        {},
        {QStringLiteral("ItStatus")},
        {},
        {},
        {QStringLiteral("ItDesc"), QStringLiteral("SuppName")},
        {},
    };
    // One level row for each of the seven group items.
    kind.levelRows = 7;
    kind.focusRules = false;
    // The prices of a line: averaged, not summed (LastPurPric is the
    // column of the last purchase price).
    kind.averaged = {QStringLiteral("Price"), QStringLiteral("LastPurPrice"), QStringLiteral("PurPrice"),
                     QStringLiteral("LastPurPric")};
    kind.compactDate = true;
    return kind;
}

const TFollowUpListForm::Kind OpenRequestKind = RequestKind();

} // namespace

TPurAdvanceListBForm::TPurAdvanceListBForm() : TPaymentRecordForm(AdvanceListKind) {}

// The base constructor must run first, because the check box and grid used here belong to it. The
// box is hidden, not deleted, so base code holding the pointer can still use it.
TPurOpenRequestBForm::TPurOpenRequestBForm() : TFollowUpListForm(OpenRequestKind)
{
    // The requisitions have no red documents.
    if (ckRed)
        ckRed->hide();
    // The item code and description columns take the account set's item
    // captions.
    ApplyItemCaptions(grdData);
}
