// TPurInvoiceCForm: the purchase invoice's own toolbar, controls, line
// columns, header check and state on the purchase entry frame.

#include "modules/buybilling/PurInvoiceCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/buybilling/PurInvoiceDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QTabWidget>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;

namespace {

Decimal Amount(const ClientDataSet& e, const char* name)
{
    return PartLineRules::Exact(e.FindField(QLatin1String(name)));
}

} // namespace

TPurInvoiceCForm::TPurInvoiceCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurInvoiceCForm"));
    SetTitle(QStringLiteral("采购账单"));
    resize(1000, 640);
    CreateDataModule<TPurInvoiceDM>();
    m_preInvoiceShown = TPurEntryDM::PurOption(QStringLiteral("PreInvoice")).ToBool();
    BuildFrame();
}

TPurInvoiceCForm::~TPurInvoiceCForm()
{
    delete m_accountPicker.data();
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

    edDocPaymentFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocPaymentFC", "DocPaymentFC");
    AddRow(plBottomMid, QStringLiteral("已结算"), edDocPaymentFC);
    edDocBalanceFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocBalanceFC", "DocBalanceFC");
    edDocBalanceFC->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("结欠"), edDocBalanceFC);
    edAcctCode = Bound<platform::ui::ButtonEdit>(plBottomLeft, "edAcctCode", "AcctName");
    edAcctCode->setToolTip(QStringLiteral("显示付款详情"));
    AddRow(plBottomLeft, QStringLiteral("现付帐户"), edAcctCode);
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        if (!edAcctCode->EffectiveReadOnly())
            Run([this] { PickPayAccount(); });
    });
    FollowPreInvoice();
}

void TPurInvoiceCForm::BindMemberHeader(ClientDataSet& header)
{
    // The hidden cash-bill and tax-export flags changed (one handler).
    for (const char* flag : {"Cashbill", "ExportTax"})
        if (Field* f = header.FindField(QLatin1String(flag)))
            f->OnChange = [this](Field&) { CashbillChanged(); };
    // The typed account is looked up (the editor shows its full name).
    if (Field* name = header.FindField(QStringLiteral("AcctName"))) {
        name->OnSetText = [this](Field& field, const QString& text) {
            TPurInvoiceDM& dm = DM();
            if (!dm.CanEdit()) {
                field.SetAsString(text);
                return;
            }
            QString errorText;
            if (!dm.PayAccountEntered(text, errorText))
                throw platform::Error(errorText);
            FollowPayAccount();
        };
    }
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

void TPurInvoiceCForm::PickPayAccount()
{
    if (!m_accountPicker) {
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(nullptr);
        m_accountPicker->FixedWhereText = TDocEntryDM::CashAccounts();
        m_accountPicker->LeafOnly = true;
        m_accountPicker->ckOnlyLeaf->setChecked(true);
    }
    if (m_accountPicker->exec() != QDialog::Accepted || !EntryData::HasRow(*m_accountPicker->cdsData))
        return;
    DM().TakePayAccount(*m_accountPicker->cdsData);
    FollowPayAccount();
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

void TPurInvoiceCForm::FollowPayAccount()
{
    const ClientDataSet& e = DM().cdsEntry;
    const bool fixedAmount = !EntryData::HasRow(e) || edSuppCode->EffectiveReadOnly() || HeaderText("AcctName").isEmpty();
    edDocPaymentFC->SetReadOnly(fixedAmount);
    edDocPaymentFC->SetStyleController(fixedAmount ? GetReadStyle() : GetWriteStyle());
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
    const Decimal balance = Amount(e, "DocBalance");
    const bool settled = balance != Amount(e, "DocTotal");
    ckUpdInvntry->setChecked(settled);
    ckUpdInvntry->setText(settled && !balance.IsZero() ? QStringLiteral("部分付款结算") : QStringLiteral("完成付款结算"));
    FollowPayAccount();
    FollowPreInvoice();
}

bool TPurInvoiceCForm::CanSave()
{
    if (!HasModule() || !EntryData::HasRow(DM().cdsEntry))
        return TPurEntryForm::CanSave();
    const ClientDataSet& e = DM().cdsEntry;
    // The frame's header fields first (they stop before the payment's).
    for (const RequiredField& check : RequiredFields())
        if (check.checked && HeaderText(check.field).isEmpty())
            return TPurEntryForm::CanSave();
    const bool account = !HeaderText("AcctName").isEmpty();
    const Decimal paid = Amount(e, "DocPaymentFC");
    struct Refusal {
        bool refused;
        QWidget* editor;
        const char16_t* text;
    };
    const Refusal refusals[] = {
        {!account && !paid.IsZero(), edAcctCode, u"需要输入现付帐户。"},
        {account && paid.Sign() <= 0, edDocPaymentFC, u"需要输入已缴付金额。"},
        {Amount(e, "DocTotalFC") < paid, edDocPaymentFC, u"输入已缴付金额不可以大于应付总计。"},
    };
    for (const Refusal& r : refusals) {
        if (!r.refused)
            continue;
        QXDllExport::EndWait(true);
        r.editor->setFocus();
        QXUtils::ShowWarningInfo(QString::fromUtf16(r.text));
        return false;
    }
    return TPurEntryForm::CanSave();
}
