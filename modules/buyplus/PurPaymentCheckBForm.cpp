#include "modules/buyplus/PurPaymentCheckBForm.h"

#include "controls/forms/QXFrame.h"
#include "framework/common/pickers/SelSupplierForm.h"

namespace {

TSelListForm* SupplierPicker(QWidget* parent)
{
    return TQXCustomForm::Create<TSelSupplierForm>(parent);
}

TStatementForm::Kind CheckKind()
{
    TStatementForm::Kind kind{
        "PurPaymentCheckBForm",
        "供应商对账单",
        TPurPaymentCheckBForm::FormObjType,
        "QX_PurPaymentCheck",
        "buyplus/PUR_cmClearTable.sql",
        "buyplus/PUR_cmData.sql",
        "查找供应商(&B) - ",
        "在此输入供应商",
        "QX_BMListSupplier",
        "SupplierID",
        "SuppCode",
        "SuppName",
        "LastPurDate",
        "输入供应商代码错误。",
        "包含未清采购收货",
        {2203, 3304, 3307},
        &SupplierPicker,
        TStatementForm::Columns({"SuppCode", "供应商编号", "DocSuppName", "供应商名称", "SuppBalance", "SuppBalanceFC"}),
    };
    kind.partnerParam = "@@SupplierID";
    kind.balanceField = "SuppBalance";
    kind.creditBalance = true;
    return kind;
}

const TStatementForm::Kind PaymentCheckKind = CheckKind();

} // namespace

TPurPaymentCheckBForm::TPurPaymentCheckBForm() : TStatementForm(PaymentCheckKind) {}
