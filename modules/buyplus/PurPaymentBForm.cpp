/*
 * Sets up the supplier payment list as one constant table for the TPaymentRecordForm engine. Each
 * grouping pairs a code field with the name field that goes with it, and both must stay among the
 * columns, even where the code is hidden. Searching compares whole values except for the supplier
 * name, so 钢铁 finds 华东钢铁 but V1 does not find V11.
 */
#include "modules/buyplus/PurPaymentBForm.h"

using querykit::Match;

namespace {

// The supplier's payments add (2202), refunds from suppliers subtract and
// are drawn maroon (2203); a row opens its document whatever its entry.
const TPaymentRecordForm::Kind PaymentKind{
    "PurPaymentBForm",
    "采购付款记录",
    TPurPaymentBForm::FormObjType,
    "QX_PurGeneralForPayment",
    "SuppCode",
    "DocSuppName",
    {{"SuppCode", "按供应商", "DocSuppName"}, {"BuyerCode", "按采购员", "Buyer"}, {"AcctCode", "按账户", "AcctName"}},
    2202,
    2203,
    "查找采购付款(&B) - ",
    "显示凭证",
    "显示付款凭证",
    false,
    {{"DocNum", Match::Equal},
     {"SuppCode", Match::Equal},
     {"BuyerCode", Match::Equal},
     {"Buyer", Match::Equal},
     {"DocSuppName", Match::Contains}},
    {{"RowID", "RowID", 60, false},        {"DataType", "分组", 200},             {"SuppCode", "供应商编号", 64, false},
     {"DocSuppName", "供应商名称", 137},   {"DocNum", "凭证编号", 66},         {"DocDate", "凭证日期", 80},
     {"Remark", "备注", 86},               {"BuyerCode", "采购员代码", 60, false}, {"Buyer", "采购员", 48},
     {"AcctCode", "账户代码", 70, false},  {"AcctName", "账户", 90},          {"ObjType", "ObjType", 40, false},
     {"FormatStr", "FormatStr", 60, false}, {"DocTotalFC", "总金额", 90},       {"NetTotalFC", "净额", 90},
     {"FeeSumFC", "费用", 80},             {"TaxSumFC", "税额", 80},           {"LinkMan", "联系人", 70},
     {"LinkPhone", "联系电话", 90},        {"NullStr", "", 10}},
};

} // namespace

// PaymentKind is a namespace constant shared by every instance, so a form must not be created from
// another file's static initialiser, which may run before it is built.
TPurPaymentBForm::TPurPaymentBForm() : TPaymentRecordForm(PaymentKind) {}
