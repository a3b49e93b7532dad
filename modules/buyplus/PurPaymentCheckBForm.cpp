/*
 * Builds the supplier statement by filling in a description for the TStatementForm engine. The SQL
 * text is written with placeholders, and the name list here turns it into the supplier version by
 * supplying tables, fields, document types and the credit and debit roles. The finished
 * description is built once at start-up and passed to the base class by the constructor.
 */
#include "modules/buyplus/PurPaymentCheckBForm.h"

#include "controls/forms/QXFrame.h"
#include "framework/common/pickers/SelSupplierForm.h"

namespace {

// Passed as a function pointer, so the picker is created only when the function is called, with
// the parent given then.
TSelListForm* SupplierPicker(QWidget* parent)
{
    return TQXCustomForm::Create<TSelSupplierForm>(parent);
}

// Each table a placeholder names must also appear in {Reads}, so replacing one means editing both.
// The order placeholders stand for a single column, POCode, and {OrderNulls} therefore holds one
// NULL; a second column would need a second NULL.
TStatementForm::Kind CheckKind()
{
    TStatementForm::Kind kind{
        "PurPaymentCheckBForm",
        "供应商对账单",
        TPurPaymentCheckBForm::FormObjType,
        "QX_PurPaymentCheck",
        "buyplus/PUR_cmClearTable.sql",
        "querykit/PartnerStatement.sql",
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
    // Must match the balance column named in the Columns call above.
    kind.balanceField = "SuppBalance";
    // Goes with {Own} as Credit below: a bill of 100 and a payment of 30 leave 70 owed to the
    // supplier, not -70.
    kind.creditBalance = true;
    // The supplier side of the statement text: invoices are credits,
    // payments debits; header rows carry the supplier code of the document.
    kind.dataNames = {
        {"{Reads}", "T0100035, T0103010, T0220200, T0220220, T0220300, T0220320, T0220900, T0220920, T0230900, T0230920, "
                    "T0330200, T0330300, T0330400, T0330700, T0331300"},
        {"{StatementTable}", "TPurPaymentCheck"},
        {"{OpeningSumTable}", "TInnerPaymentInit"},
        {"{PartyID}", "SupplierID"},
        {"{Party}", "Supp"},
        {"{AgentID}", "BuyerID"},
        {"{Settled}", "AcctPayment"},
        {"{Own}", "Credit"},
        {"{Other}", "Debit"},
        {"{OrderColumns}", "POCode nvarchar(20) NULL"},
        {"{OrderFields}", "POCode"},
        {"{LineOrders}", "L.POCode"},
        {"{HeadOrders}", "H.POCode"},
        {"{OrderNulls}", "NULL"},
        {"{OpeningTable}", "T0331300"},
        {"{InvoiceTable}", "T0330300"},
        {"{CreditTable}", "T0330700"},
        {"{SettleTable}", "T0220200"},
        {"{SettleLineTable}", "T0220220"},
        {"{RefundTable}", "T0220300"},
        {"{RefundLineTable}", "T0220320"},
        {"{DeliveryTable}", "T0330200"},
        {"{ReturnTable}", "T0330400"},
        {"{PartyTable}", "T0103010"},
        {"{DeliveryType}", "3302"},
        {"{OpeningType}", "3313"},
        {"{PaymentLineCases}", "11, 12"},
        {"{GatheringLineCases}", "13, 14"},
        {"{HeadCode}", "H.SuppCode"},
        {"{HeadPartyJoin}", ""},
    };
    return kind;
}

const TStatementForm::Kind PaymentCheckKind = CheckKind();

} // namespace

TPurPaymentCheckBForm::TPurPaymentCheckBForm() : TStatementForm(PaymentCheckKind) {}
