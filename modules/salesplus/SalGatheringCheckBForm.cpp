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
    TStatementForm::Columns({"CustCode", "客户编号", "DocCustName", "客户名称", "CustBalance", "CustBalanceFC"}),
};

} // namespace

TSalGatheringCheckBForm::TSalGatheringCheckBForm() : TStatementForm(CheckKind) {}
