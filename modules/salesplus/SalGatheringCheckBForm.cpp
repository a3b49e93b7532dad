#include "modules/salesplus/SalGatheringCheckBForm.h"

#include "controls/forms/QXFrame.h"
#include "framework/common/pickers/SelCustomerForm.h"

namespace {

TSelListForm* CustomerPicker(QWidget* parent)
{
    return TQXCustomForm::Create<TSelCustomerForm>(parent);
}

const TStatementForm::Kind CheckKind{
    "SalGatheringCheckBForm",
    "客户对账单",
    TSalGatheringCheckBForm::FormObjType,
    "QX_SAlGatheringCheck",
    "salesplus/SAL_cmClearTable.sql",
    "salesplus/SAL_cmData.sql",
    "查找客户(&B) - ",
    "在此输入客户",
    "QX_BMListCustomer",
    "CustomerID",
    "CustCode",
    "CustName",
    "LastSalDate",
    "输入客户代码错误。",
    "包含未清销售发货",
    {2303, 8104, 8107},
    &CustomerPicker,
    {{"RowID", "RowID", 60, false},
     {"CustCode", "客户编号", 64, false},
     {"DocCustName", "客户名称", 137, false},
     {"ObjType", "ObjType", 40, false},
     {"DocNum", "单据编号", 66},
     {"DocDate", "单据日期", 80},
     {"ItExplanation", "摘要", 120},
     {"DocDebit", "借方", 90, false},
     {"DocDebitFC", "借方本币", 90},
     {"DocCredit", "贷方", 90, false},
     {"DocCreditFC", "贷方本币", 90},
     {"DocBalance", "单据未结", 90, false},
     {"DocBalanceFC", "单据未结本币", 90},
     {"CustBalance", "结余", 90, false},
     {"CustBalanceFC", "结余本币", 90},
     {"Remark", "备注", 86},
     {"FormatStr", "FormatStr", 60, false}},
};

} // namespace

TSalGatheringCheckBForm::TSalGatheringCheckBForm() : TStatementForm(CheckKind) {}
