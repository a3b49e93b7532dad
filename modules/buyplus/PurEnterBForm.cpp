/*
 * Describes the purchase document list as one constant and hands it to the shared list form, which
 * does all the work.
 */
#include "modules/buyplus/PurEnterBForm.h"

using querykit::Match;

namespace {

// The entries are positional. Every field in the match list also has a column above it, so a
// renamed column has to change in both places.
const EnterKind PurchaseEnter{
    "PurEnterBForm",
    "采购凭证清单",
    TPurEnterBForm::FormObjType,
    "QX_PUREnter",
    "显示采购单据",
    "采购凭证",
    "ORDER BY DocDate Desc, ObjName",
    {{"ObjCode", "类", 30, false},
     {"DocNum", "凭证编号", 100},
     {"DocDate", "凭证日期", 80},
     {"DocSuppName", "供应商名称", 160},
     {"SuppCode", "供应商代码", 80, false},
     {"DocTotalFC", "总价值", 100},
     {"FormatStr", "FormatStr", 60, false},
     {"POName", "内部组织", 90},
     {"ClerkName", "经办人", 70},
     {"StatusDesc", "状态", 70},
     {"Remark", "备注", 160},
     {"ObjName", "凭证类别", 80}},
    {{"DocNum", Match::Prefix},
     {"SuppCode", Match::Contains},
     {"DocSuppName", Match::Contains},
     {"POName", Match::Contains},
     {"ClerkName", Match::Contains},
     {"ObjName", Match::Contains},
     {"StatusDesc", Match::Contains}},
    false,
    false,
};

} // namespace

TPurEnterBForm::TPurEnterBForm() : TDocEnterForm(PurchaseEnter) {}
