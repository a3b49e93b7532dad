/*
 * Fills a statement description for the customer side and gives it to TStatementForm. The
 * statement text is shared, so what makes it a customer's statement is the placeholder list:
 * tables, fields and the debit and credit roles. CheckKind runs once, when the constant is
 * initialised.
 */
#include "modules/salesplus/SalGatheringCheckBForm.h"

#include "controls/forms/QXFrame.h"
#include "framework/common/pickers/SelCustomerForm.h"

namespace {

// A plain function whose address the description can hold, so no picker is created until that
// function is called with a parent.
TSelListForm* CustomerPicker(QWidget* parent)
{
    return TQXCustomForm::Create<TSelCustomerForm>(parent);
}

TStatementForm::Kind CheckKind()
{
    // The placeholders assigned further down depend on one another. {HeadCode} reads PT.CustCode
    // and {HeadPartyJoin} defines the alias PT, so the two change together. Source tables named
    // singly, such as T0811300 for {OpeningTable}, are listed in {Reads} too. The braces belong to
    // each name, which keeps {Party} from matching inside {PartyID}.
    TStatementForm::Kind kind{
    "SalGatheringCheckBForm",
    "客户对账单",
    TSalGatheringCheckBForm::FormObjType,
    "QX_SAlGatheringCheck",
    "salesplus/SAL_cmClearTable.sql",
    "querykit/PartnerStatement.sql",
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
    // The customer side of the statement text: invoices are debits,
    // receipts credits; header rows take the code from the customer file.
    kind.dataNames = {
        {"{Reads}", "T0100035, T0108010, T0220900, T0220920, T0230200, T0230220, T0230300, T0230320, T0230900, T0230920, "
                    "T0810200, T0810300, T0810400, T0810700, T0811300"},
        {"{StatementTable}", "TSalGatheringCheck"},
        {"{OpeningSumTable}", "TInnerGatheringInit"},
        {"{PartyID}", "CustomerID"},
        {"{Party}", "Cust"},
        {"{AgentID}", "SpID"},
        {"{Settled}", "AcctGathering"},
        {"{Own}", "Debit"},
        {"{Other}", "Credit"},
        {"{OrderColumns}", "SOCode nvarchar(10) NULL, OGCode nvarchar(10) NULL"},
        {"{OrderFields}", "SOCode, OGCode"},
        {"{LineOrders}", "L.SOCode, L.OGCode"},
        {"{HeadOrders}", "H.SOCode, H.OGCode"},
        {"{OrderNulls}", "NULL, NULL"},
        {"{OpeningTable}", "T0811300"},
        {"{InvoiceTable}", "T0810300"},
        {"{CreditTable}", "T0810700"},
        {"{SettleTable}", "T0230200"},
        {"{SettleLineTable}", "T0230220"},
        {"{RefundTable}", "T0230300"},
        {"{RefundLineTable}", "T0230320"},
        {"{DeliveryTable}", "T0810200"},
        {"{ReturnTable}", "T0810400"},
        {"{PartyTable}", "T0108010"},
        {"{DeliveryType}", "8102"},
        {"{OpeningType}", "8113"},
        {"{PaymentLineCases}", "13, 14"},
        {"{GatheringLineCases}", "11, 12"},
        {"{HeadCode}", "PT.CustCode"},
        {"{HeadPartyJoin}", "LEFT JOIN T0108010 PT ON PT.CustomerID = H.CustomerID\n"},
    };
    return kind;
}

const TStatementForm::Kind GatheringCheckKind = CheckKind();

} // namespace

TSalGatheringCheckBForm::TSalGatheringCheckBForm() : TStatementForm(GatheringCheckKind) {}
