// TPurInvoiceCForm: the purchase invoice's own toolbar, controls, line
// columns, header check and state on the purchase entry frame.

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

TPurInvoiceCForm::TPurInvoiceCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurInvoiceCForm"));
    SetTitle(QStringLiteral("采购账单"));
    resize(1000, 640);
    CreateDataModule<TPurInvoiceDM>();
    m_preInvoiceShown = TPurEntryDM::PurOption(QStringLiteral("PreInvoice")).ToBool();
    BuildFrame();
}

TPurInvoiceDM& TPurInvoiceCForm::DM() const
{
    return static_cast<TPurInvoiceDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurInvoiceCForm::AddToolButtons()
{
    btnPending = AddToolButton("btnPending", QStringLiteral("选择待对账"), 84);
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制"));
    AddToolButton("btnSuppDoc", QStringLiteral("供应商账单"), 84);
    AddToolButton("btnPODoc", QStringLiteral("部门账单"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnSuppImport", QStringLiteral("按对方型号导入行"), 120);
    connect(btnPending, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(false); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(true); }); });
}

std::vector<TTradeEntryForm::LineColumn> TPurInvoiceCForm::LineColumns() const
{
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
    ckPreInvoice = BoundCheck(plHeaderMid, "ckPreInvoice", "PreInvoice", QStringLiteral("预付账单"));
    AddWide(plHeaderMid, ckPreInvoice);
    ckPreInvoice->setVisible(m_preInvoiceShown);
    connect(ckPreInvoice, &QCheckBox::toggled, this, [this](bool) { FollowPreInvoice(); });

    ckDlvState = ProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成收货"));
    AddWide(plLogisticsRight, ckDlvState);
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接入仓"));
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成入仓"));
    AddWide(plLogisticsRight, ckWHOpening);

    ckUpdInvntry = ProgressBox(plFinanceRight, "ckUpdInvntry", QStringLiteral("完成付款结算"));
    AddWide(plFinanceRight, ckUpdInvntry);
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

void TPurInvoiceCForm::BindMemberLines(ClientDataSet& lines)
{
    ShowLineStatusText(lines);
}

// ------------------------------------------------------------------ commands

void TPurInvoiceCForm::PickSourceLines(bool copy)
{
    if (SupplierAndSiteChosen(QStringLiteral("请选择场所！")))
        DM().PickSourceLines(copy);
}

void TPurInvoiceCForm::CashbillChanged()
{
    TPurInvoiceDM& dm = DM();
    const Field* flag = dm.cdsEntry.FindField(QStringLiteral("Cashbill"));
    const bool cashBill = flag && !flag->IsNull() && flag->AsBoolean();
    dm.SetJournalMemo(cashBill);
    plPayment->setVisible(cashBill);
    ClientDataSet& e = dm.cdsEntry;
    if (cashBill || edAcctCode->EffectiveReadOnly() || dm.Loading() || !FullEditMode() ||
        e.State() == platform::dsBrowse)
        return;
    for (const char* name : {"PayAcctID", "AcctCode", "AcctName"})
        if (Field* f = e.FindField(QLatin1String(name)))
            f->Clear();
}

void TPurInvoiceCForm::FollowPreInvoice()
{
    if (!ckImmStocks || !ckWHOpening)
        return;
    const bool stock = ckPreInvoice->isVisibleTo(this) && !ckPreInvoice->isChecked();
    ckImmStocks->setVisible(stock || !m_preInvoiceShown);
    ckWHOpening->setVisible(stock || !m_preInvoiceShown);
}

// ------------------------------------------------------------------ set-up, state and check

void TPurInvoiceCForm::PrepareModule(bool& canShow)
{
    SetObjType(TPurInvoiceDM::ObjType);
    EnableForEntry({btnPending, btnCopy});
    TPurEntryForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "ReceiptQty", "LoanNoteQty", "RefLoanNote", "RefReceipt", "OpenWH"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
}

void TPurInvoiceCForm::UpdateState()
{
    TPurEntryForm::UpdateState();
    if (!HasModule() || !btnPending)
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnPending, btnCopy, btnSuppImport, btnMPrice, btnImportRow,
                                                      btnInsertRow, btnCopyRow, btnDeleteRow})
        if (b)
            b->setEnabled(full);
    const ClientDataSet& e = DM().cdsEntry;
    if (!EntryData::HasRow(e))
        return;
    ShowProgress(ckDlvState, HeaderText("UpdOpening"), QStringLiteral("已部分收货"), QStringLiteral("完成收货"));
    ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分入仓"), QStringLiteral("完成入仓"));
    ShowSettlement(ckUpdInvntry, QStringLiteral("部分付款结算"), QStringLiteral("完成付款结算"));
    FollowPayAccount();
    FollowPreInvoice();
}

bool TPurInvoiceCForm::CanSave()
{
    return PaymentAccepted(QStringLiteral("需要输入现付帐户。")) && TPurEntryForm::CanSave();
}
