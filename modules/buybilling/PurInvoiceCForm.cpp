// TPurInvoiceCForm: the purchase invoice's differences, controls, line
// columns, header check and state on the purchase take-over frame.

#include "modules/buybilling/PurInvoiceCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/buybilling/PurInvoiceDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QTabWidget>

using platform::ClientDataSet;
using platform::Field;

namespace {

// Puts the purchase invoice's own columns, boxes and payment rules on the shared take-over frame,
// which is given the record below. The constructor creates the data module before it builds the
// frame, because DM() needs that module. From then on the header's fields drive the display:
// Cashbill sets the journal memo and the payment panel, the document's state sets the progress
// boxes, and the pre-invoice box decides whether the stock boxes show. A save has to pass the
// payment check as well as the frame's own.
const TPurTakeOverForm::Member Invoice = {
    .objectName = "PurInvoiceCForm",
    .title = u"采购账单",
    .objType = 3303,
    .takeOverName = "btnPending",
    .takeOverCaption = u"选择待对账",
    .listWord = u"账单",
    .officeListFirst = false,
    .siteWarning = u"请选择场所！",
    .lineCommandsFollowMode = true,
    .stockOut = false,
    .dateCaption = u"开票日期",
};

} // namespace

// BuildFrame is called here because virtual calls made while the base is still under construction
// would not reach this class's overrides.
TPurInvoiceCForm::TPurInvoiceCForm(QWidget* parent) : TPurTakeOverForm(Invoice, parent)
{
    CreateDataModule<TPurInvoiceDM>();
    BuildFrame();
}

TPurInvoiceDM& TPurInvoiceCForm::DM() const
{
    // The cast is unchecked: it holds only because the constructor created a TPurInvoiceDM, so
    // DM() must not be called before that.
    return static_cast<TPurInvoiceDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

std::vector<TTradeEntryForm::LineColumn> TPurInvoiceCForm::LineColumns() const
{
    // PrepareModule names the quantity columns again to give them their number format; a quantity
    // column added here has to be added there too.
    return CommonLineColumns({
        {"WHCode", u"收货仓库", 80, false, false},      {"WaitQty", u"未开票量", 70, false, true},
        {"ReceiptQty", u"收货数量", 70, false, true},   {"LoanNoteQty", u"红冲数量", 70, false, true},
        {"RefLoanNote", u"退票重开", 70, true, true},   {"RefReceipt", u"引用收货", 84, true, true},
        {"PurUM", u"限价计量单位", 84, true, true},     {"ToCustomer", u"直运客户", 60, true, true},
        {"OpenWH", u"待入仓量", 70, false, true},       {"TargetType", u"目标凭证", 84, false, true},
        {"TargetRef", u"目标参考", 100, false, true},   {"BaseType", u"基础凭证类别", 84, false, true},
        {"BaseRef", u"基础凭证参考", 100, false, true},
    });
}

void TPurInvoiceCForm::BuildMemberControls()
{
    // Comes before the stock boxes: FollowPreInvoice tests those for null, but uses ckPreInvoice
    // without a test.
    AddPreInvoiceBox(QStringLiteral("预付账单"));
    ckDlvState = AddProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成收货"));
    AddStockBoxes();
    ckUpdInvntry = AddProgressBox(plFinanceRight, "ckUpdInvntry", QStringLiteral("完成付款结算"));
    ckCashbill = BoundCheck(plFinanceRight, "ckCashbill", "Cashbill", QStringLiteral("收票 + 付款"));
    ckExportTax = BoundCheck(plFinanceRight, "ckExportTax", "ExportTax", QStringLiteral("已导出到金税系统"));
    for (QCheckBox* box : {static_cast<QCheckBox*>(ckCashbill), static_cast<QCheckBox*>(ckExportTax)}) {
        AddWide(plFinanceRight, box);
        box->setVisible(false);
    }
    // The payment panel of a cash bill: the account's name, the payment
    // method and the settlement number.
    plPayment = new QWidget(plFinanceRight);
    plPayment->setObjectName(QStringLiteral("plPayment"));
    auto* payName = Bound<platform::ui::TextEdit>(plPayment, "edPayAcctName", "AcctName");
    payName->SetReadOnly(true);
    AddRow(plPayment, QStringLiteral("现付帐户"), payName);
    AddRow(plPayment, QStringLiteral("结算票号"), Bound<platform::ui::TextEdit>(plPayment, "edPayNum", "PayNum"));
    AddWide(plFinanceRight, plPayment);
    // Hidden until CashbillChanged finds Cashbill true.
    plPayment->setVisible(false);

    BuildPaymentAtOnce(QStringLiteral("现付帐户"));
    FollowPreInvoice();
}

void TPurInvoiceCForm::BindMemberHeader(ClientDataSet& header)
{
    // The hidden cash-bill and tax-export flags changed (one handler).
    for (const char* flag : {"Cashbill", "ExportTax"})
        if (Field* f = header.FindField(QLatin1String(flag)))
            f->OnChange = [this](Field&) { CashbillChanged(); };
    BindPaymentAccount(header);
}

// ------------------------------------------------------------------ commands

void TPurInvoiceCForm::CashbillChanged()
{
    // The handler also runs for ExportTax, so it reads Cashbill itself; a missing or null flag
    // counts as false.
    TPurInvoiceDM& dm = DM();
    const Field* flag = dm.cdsEntry.FindField(QStringLiteral("Cashbill"));
    const bool cashBill = flag && !flag->IsNull() && flag->AsBoolean();
    dm.SetJournalMemo(cashBill);
    plPayment->setVisible(cashBill);
    ClientDataSet& e = dm.cdsEntry;
    // Memo and panel are handled before this guard. The account is cleared only in an edit by the
    // user: not while a document loads, nor in browse state, nor when the account is read-only.
    if (cashBill || edAcctCode->EffectiveReadOnly() || dm.Loading() || !FullEditMode() ||
        e.State() == platform::dsBrowse)
        return;
    // ID, code and name are cleared together so that they keep naming the same account.
    for (const char* name : {"PayAcctID", "AcctCode", "AcctName"})
        if (Field* f = e.FindField(QLatin1String(name)))
            f->Clear();
}

void TPurInvoiceCForm::FollowPreInvoice()
{
    if (!ckImmStocks || !ckWHOpening)
        return;
    // isVisibleTo(this) also works before the form itself is on screen, where isVisible() would be
    // false. Box shown and unchecked: stock boxes show; shown and checked: they hide;
    // PreInvoiceShown() false: they show.
    const bool stock = ckPreInvoice->isVisibleTo(this) && !ckPreInvoice->isChecked();
    ckImmStocks->setVisible(stock || !PreInvoiceShown());
    ckWHOpening->setVisible(stock || !PreInvoiceShown());
}

// ------------------------------------------------------------------ set-up, state and check

void TPurInvoiceCForm::PrepareModule(bool& canShow)
{
    TPurTakeOverForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "ReceiptQty", "LoanNoteQty", "RefLoanNote", "RefReceipt", "OpenWH"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
}

void TPurInvoiceCForm::ShowFollowUp()
{
    // UpdOpening "Y" checks the box as partly received and "C" as complete; "0" and "N" leave it
    // unchecked.
    ShowProgress(ckDlvState, HeaderText("UpdOpening"), QStringLiteral("已部分收货"), QStringLiteral("完成收货"));
    ShowSettlement(ckUpdInvntry, QStringLiteral("部分付款结算"), QStringLiteral("完成付款结算"));
    FollowPayAccount();
    FollowPreInvoice();
}

bool TPurInvoiceCForm::CanSave()
{
    // When PaymentAccepted refuses, && keeps the frame's CanSave from being called. The text is
    // the warning for an amount without an account.
    return PaymentAccepted(QStringLiteral("需要输入现付帐户。")) && TPurTakeOverForm::CanSave();
}
