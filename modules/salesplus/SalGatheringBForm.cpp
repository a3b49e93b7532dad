/*
 * Describes the customer payment list as one constant and hands it to TPaymentRecordForm, which
 * does the querying and grouping.
 */
#include "modules/salesplus/SalGatheringBForm.h"

using querykit::Match;

namespace {

// Each grouping gives a code field, its label and the name field that goes with the code, such as
// SpCode with SpName. Both fields of a grouping are also columns below, the code hidden and the
// name shown, so a new grouping needs its two columns as well.
const TPaymentRecordForm::Kind GatheringKind{
    "SalGatheringBForm",
    "客户付款记录",
    TSalGatheringBForm::FormObjType,
    "QX_SAlGeneralForGathering",
    "CustCode",
    "DocCustName",
    {{"CustCode", "按客户", "DocCustName"}, {"SpCode", "按销售员", "SpName"}, {"AcctCode", "按账户", "AcctName"}},
    2302,
    2303,
    "查找客户付款(&B) - ",
    "查阅单据",
    "显示单据",
    true,
    {{"DocNum", Match::Equal},
     {"CustCode", Match::Equal},
     {"SPCode", Match::Equal},
     {"SPName", Match::Equal},
     {"DocCustName", Match::Contains}},
    {{"RowID", "RowID", 60, false},        {"DataType", "分组", 200},             {"CustCode", "客户编号", 64, false},
     {"DocCustName", "客户名称", 137},     {"DocNum", "凭证编号", 66},         {"DocDate", "凭证日期", 80},
     {"Remark", "备注", 86},               {"SpCode", "销售员代码", 60, false}, {"SpName", "销售员", 48},
     {"AcctCode", "账户代码", 70, false},  {"AcctName", "账户", 90},          {"ObjType", "ObjType", 40, false},
     {"FormatStr", "FormatStr", 60, false}, {"DocTotalFC", "总金额", 90},       {"NetTotalFC", "净额", 90},
     {"FeeSumFC", "费用", 80},             {"TaxSumFC", "税额", 80},           {"LinkMan", "联系人", 70},
     {"LinkPhone", "联系电话", 90},        {"NullStr", "", 10}},
};

} // namespace

TSalGatheringBForm::TSalGatheringBForm() : TPaymentRecordForm(GatheringKind) {}
