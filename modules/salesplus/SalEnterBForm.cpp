/*
 * Hands one constant description of the sales document list to TDocEnterForm, whose engine runs
 * the form; the class adds no behaviour of its own.
 */
#include "modules/salesplus/SalEnterBForm.h"

using querykit::Match;

namespace {

// A trailing false hides a column at start. SOCode and SPCode are searched although neither is a
// column here, so the search terms and the columns are changed separately.
const EnterKind SalesEnter{
    "SalEnterBForm",
    "销售凭证清单",
    TSalEnterBForm::FormObjType,
    "QX_SALEnter",
    "显示销售凭证",
    "销售凭证",
    "ORDER BY DocDate Desc, ObjType",
    {{"ObjCode", "类", 30, false},
     {"DocNum", "凭证编号", 100},
     {"DocDate", "凭证日期", 80},
     {"DocCustName", "客户名称", 160},
     {"CustCode", "客户代码", 80, false},
     {"DocTotalFC", "总价值", 100},
     {"FormatStr", "FormatStr", 60, false},
     {"SOName", "销售部门", 90},
     {"SPName", "销售员", 70},
     {"Remark", "备注", 160},
     {"StatusDesc", "状态", 70},
     {"ObjName", "凭证类别", 80}},
    {{"DocNum", Match::Prefix},
     {"CustCode", Match::Equal},
     {"SOCode", Match::Equal},
     {"SPCode", Match::Equal},
     {"SPName", Match::Equal},
     {"DocCustName", Match::Contains},
     {"SOName", Match::Contains},
     {"ObjName", Match::Contains},
     {"StatusDesc", Match::Contains}},
    true,
    true,
};

} // namespace

TSalEnterBForm::TSalEnterBForm() : TDocEnterForm(SalesEnter) {}
