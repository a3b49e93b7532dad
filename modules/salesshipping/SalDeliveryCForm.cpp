// TSalDeliveryCForm: the sales delivery's own toolbar, controls, line
// columns, required fields and state on the sales entry frame.

#include "modules/salesshipping/SalDeliveryCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/salesshipping/SalDeliveryDM.h"
#include "platform/ui/CheckBox.h"

#include <QCheckBox>

#include <algorithm>

TSalDeliveryCForm::TSalDeliveryCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalDeliveryCForm"));
    SetTitle(QStringLiteral("销售发货"));
    resize(1000, 640);
    CustomerPickMode = QStringLiteral("D");
    CreateDataModule<TSalDeliveryDM>();
    BuildFrame();
}

TSalDeliveryDM& TSalDeliveryCForm::DM() const
{
    return static_cast<TSalDeliveryDM&>(*DataModule());
}

void TSalDeliveryCForm::AddToolButtons()
{
    btnWaitDoc = AddToolButton("btnWaitDoc", QStringLiteral("选择待发货"));
    sbListForCustomer = AddToolButton("sbListForDept", QStringLiteral("客户发货"));
    AddToolButton("sbListForSO", QStringLiteral("部门发货"));
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制源"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnCustImport", QStringLiteral("按客户型号导入行"), 120);
    connect(btnWaitDoc, &TQXSpeedButton::OnClick, this, [this] { Run([this] { TakeOverSources(0); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { TakeOverSources(1); }); });
}

std::vector<TSalEntryForm::LineColumn> TSalDeliveryCForm::LineColumns() const
{
    std::vector<LineColumn> columns = CommonLineColumns({
        {"WaitQty", u"待发数量", 70, false, true},         {"WastageQty", u"损耗数量", 70, true, false},
        {"WastageCost", u"损耗成本(本币)", 96, true, true}, {"ToStocks", u"本次出库", 70, false, true},
        {"InvoiceQty", u"开票数量", 70, false, true},      {"ReturnQty", u"退货数量", 70, false, true},
        {"RefReturn", u"换货数量", 70, false, true},       {"RefInvoice", u"引用账单", 70, false, true},
    });
    // Deliveries go out: the shipping place and warehouse.
    CaptionPlaces(columns, u"发货场所", u"发货仓库");
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalDeliveryCForm::RequiredFields()
{
    return RequiredFieldsWithDates(u"需要输入折扣有效日。");
}

void TSalDeliveryCForm::BuildMemberControls()
{
    edReceiptNum = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edReceiptNum", "ReceiptNum");
    AddRow(plLogisticsLeft, QStringLiteral("收货单号"), edReceiptNum);
    edCauseDesc = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edCauseDesc", "CauseDesc");
    AddRow(plLogisticsLeft, QStringLiteral("原因"), edCauseDesc);
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("审核后直接出仓"));
    ckImmStocks->SetReadOnly(true);
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成出仓"));
    AddWide(plLogisticsRight, ckWHOpening);
    ckInvoStatus = ProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
    AddWide(plFinanceRight, ckInvoStatus);
    ckInstalment = BoundCheck(plHeaderRight, "ckInstalment", "Instalment", QStringLiteral("分期收款发货"));
    ckInstalment->SetReadOnly(true);
    AddWide(plHeaderRight, ckInstalment);
    edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edOpenDlvBalance", "OpenDlvBalance");
    edOpenDlvBalance->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("未清发货"), edOpenDlvBalance);
}

void TSalDeliveryCForm::PrepareModule(bool& canShow)
{
    SetObjType(TSalDeliveryDM::ObjType);
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    btnWaitDoc->setEnabled(entry);
    btnCopy->setEnabled(entry);
    TSalEntryForm::PrepareModule(canShow);
}

void TSalDeliveryCForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    if (!HasModule() || !btnWaitDoc)
        return;
    const bool full = FullEditMode();
    for (QWidget* b : std::initializer_list<QWidget*>{btnWaitDoc, btnCopy, btnMPrice, btnCustImport, btnDeleteRow, btnImportRow,
                                                      btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    ShowProgress(ckInvoStatus, HeaderText("UpdOpening"), QStringLiteral("部分开票"), QStringLiteral("完成开票"));
    ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分出仓"), QStringLiteral("完成出仓"));
}

void TSalDeliveryCForm::TakeOverSources(int mode)
{
    if (CustomerChosen(QStringLiteral("请选择客户！")))
        DM().CopyFromSources(mode);
}
