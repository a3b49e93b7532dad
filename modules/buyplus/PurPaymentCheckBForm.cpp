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
        {{"RowID", "RowID", 60, false},
         {"SuppCode", "供应商编号", 64, false},
         {"DocSuppName", "供应商名称", 137, false},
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
         {"SuppBalance", "结余", 90, false},
         {"SuppBalanceFC", "结余本币", 90},
         {"Remark", "备注", 86},
         {"FormatStr", "FormatStr", 60, false}},
    };
    kind.partnerParam = "@@SupplierID";
    kind.balanceField = "SuppBalance";
    kind.creditBalance = true;
    return kind;
}

const TStatementForm::Kind PaymentCheckKind = CheckKind();

} // namespace

TPurPaymentCheckBForm::TPurPaymentCheckBForm() : TStatementForm(PaymentCheckKind) {}
