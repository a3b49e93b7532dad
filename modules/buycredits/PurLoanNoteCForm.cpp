// TPurLoanNoteCForm: the purchase credit note's own toolbar, controls, line
// columns, header check and state on the purchase entry frame.

#include "modules/buycredits/PurLoanNoteCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/buycredits/PurLoanNoteDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

using platform::ClientDataSet;

TPurLoanNoteCForm::TPurLoanNoteCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurLoanNoteCForm"));
    SetTitle(QStringLiteral("贷项账单"));
    resize(1000, 640);
    CreateDataModule<TPurLoanNoteDM>();
    m_preInvoiceShown = TPurEntryDM::PurOption(QStringLiteral("PreInvoice")).ToBool();
    BuildFrame();
}

TPurLoanNoteDM& TPurLoanNoteCForm::DM() const
{
    return static_cast<TPurLoanNoteDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurLoanNoteCForm::AddToolButtons()
{
    btnWaitDoc = AddToolButton("btnWaitDoc", QStringLiteral("选择待对账"), 84);
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制"));
    AddToolButton("btnSuppDoc", QStringLiteral("供应商账单"), 84);
    AddToolButton("btnPODoc", QStringLiteral("部门账单"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnSuppImport", QStringLiteral("按对方型号导入行"), 120);
    connect(btnWaitDoc, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(false); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(true); }); });
}

std::vector<TTradeEntryForm::LineColumn> TPurLoanNoteCForm::LineColumns() const
{
    return CommonLineColumns({
        {"WHCode", u"出货仓库", 80, false, false},      {"WaitQty", u"未开票量", 70, false, true},
        {"OpenOut", u"出仓未清", 70, false, true},      {"OpenWH", u"待出仓量", 70, false, true},
        {"ToStocks", u"本次出库", 70, true, true},      {"ReturnQty", u"退货数量", 70, false, true},
        {"InvoiceQty", u"退票重开", 70, true, true},    {"RefInvoice", u"红冲账单", 84, true, true},
        {"RefReturn", u"引用退货", 84, true, true},     {"InvoiceRetrunTag", u"账单退货", 60, true, true},
        {"TargetType", u"目标凭证", 84, false, true},   {"TargetRef", u"目标参考", 100, false, true},
        {"BaseType", u"基础凭证类别", 84, false, true}, {"BaseRef", u"基础凭证参考", 100, false, true},
    });
}

void TPurLoanNoteCForm::BuildMemberControls()
{
    ckPreInvoice = BoundCheck(plHeaderMid, "ckPreInvoice", "PreInvoice", QStringLiteral("退票重开"));
    AddWide(plHeaderMid, ckPreInvoice);
    ckPreInvoice->setVisible(m_preInvoiceShown);
    connect(ckPreInvoice, &QCheckBox::toggled, this, [this](bool) { FollowPreInvoice(); });

    ckDlvState = ProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成退货"));
    AddWide(plLogisticsRight, ckDlvState);
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接出仓"));
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成出仓"));
    AddWide(plLogisticsRight, ckWHOpening);

    ckUpdInvntry = ProgressBox(plFinanceRight, "ckUpdInvntry", QStringLiteral("完成退款结算"));
    AddWide(plFinanceRight, ckUpdInvntry);
    ckExportTax = BoundCheck(plFinanceRight, "ckExportTax", "ExportTax", QStringLiteral("已导出到金税系统"));
    AddWide(plFinanceRight, ckExportTax);
    auto* payNum = Bound<platform::ui::TextEdit>(plFinanceRight, "edPayNum", "PayNum");
    AddRow(plFinanceRight, QStringLiteral("结算票号"), payNum);

    BuildPaymentAtOnce(QStringLiteral("现收帐户"));
    edDocInvoiceFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocInvoiceFC", "DocInvoiceFC");
    edDocInvoiceFC->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("账单抵扣"), edDocInvoiceFC);
    FollowPreInvoice();
}

void TPurLoanNoteCForm::BindMemberHeader(ClientDataSet& header)
{
    BindPaymentAccount(header);
}

void TPurLoanNoteCForm::BindMemberLines(ClientDataSet& lines)
{
    ShowLineStatusText(lines);
}

// ------------------------------------------------------------------ commands

void TPurLoanNoteCForm::PickSourceLines(bool copy)
{
    if (SupplierAndSiteChosen(QStringLiteral("请选择场所！")))
        DM().PickSourceLines(copy);
}

void TPurLoanNoteCForm::FollowPreInvoice()
{
    if (!ckImmStocks || !ckWHOpening)
        return;
    const bool reissue = m_preInvoiceShown && ckPreInvoice->isChecked();
    ckImmStocks->setVisible(!reissue);
    ckWHOpening->setVisible(!reissue);
}

// ------------------------------------------------------------------ set-up, state and check

void TPurLoanNoteCForm::PrepareModule(bool& canShow)
{
    SetObjType(TPurLoanNoteDM::ObjType);
    EnableForEntry({btnWaitDoc, btnCopy});
    TPurEntryForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "OpenOut", "OpenWH", "ToStocks", "ReturnQty", "InvoiceQty", "RefReturn"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
}

void TPurLoanNoteCForm::UpdateState()
{
    TPurEntryForm::UpdateState();
    if (!HasModule() || !btnWaitDoc)
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDoc, btnCopy, btnSuppImport, btnMPrice, btnImportRow,
                                                      btnInsertRow, btnCopyRow, btnDeleteRow})
        if (b)
            b->setEnabled(full);
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    ShowProgress(ckDlvState, HeaderText("UpdOpening"), QStringLiteral("已部分退货"), QStringLiteral("完成退货"));
    ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分出仓"), QStringLiteral("完成出仓"));
    ShowSettlement(ckUpdInvntry, QStringLiteral("部分退款结算"), QStringLiteral("完成退款结算"));
    FollowPayAccount();
    FollowPreInvoice();
}

bool TPurLoanNoteCForm::CanSave()
{
    return PaymentAccepted(QStringLiteral("需要输入现收帐户。")) && TPurEntryForm::CanSave();
}
