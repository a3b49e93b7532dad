// TPurReceiptCForm: the purchase receipt's own toolbar, controls, line
// columns, required fields and state on the purchase entry frame.

#include "modules/buyintake/PurReceiptCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/buyintake/PurReceiptDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>


using platform::ClientDataSet;
using platform::Field;

TPurReceiptCForm::TPurReceiptCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurReceiptCForm"));
    SetTitle(QStringLiteral("收货采购订单"));
    resize(1000, 640);
    CreateDataModule<TPurReceiptDM>();
    BuildFrame();
    if (btnFeeSum)
        btnFeeSum->setVisible(false);
}

TPurReceiptDM& TPurReceiptCForm::DM() const
{
    return static_cast<TPurReceiptDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurReceiptCForm::AddToolButtons()
{
    btnPending = AddToolButton("btnPending", QStringLiteral("选择待收货"), 84);
    btnCopy = AddToolButton("btnCopy", QStringLiteral("复制"));
    AddToolButton("btnPODoc", QStringLiteral("部门收货"));
    AddToolButton("btnSuppDoc", QStringLiteral("供应商收货"), 84);
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnSuppImport", QStringLiteral("按对方型号导入行"), 120);
    connect(btnPending, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(false); }); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { Run([this] { PickSourceLines(true); }); });
}

std::vector<TTradeEntryForm::LineColumn> TPurReceiptCForm::LineColumns() const
{
    std::vector<LineColumn> columns = CommonLineColumns({
        {"WHCode", u"收货仓库", 80, false, false},      {"WaitQty", u"待收数量", 70, false, true},
        {"WaitFluc", u"超收限制 %", 70, true, true},    {"CheckingQty", u"检验数量", 70, true, false},
        {"ItReqDate", u"预定交货日", 84, false, false}, {"ShipDate", u"发运日期", 84, false, false},
        {"InvoiceQty", u"开票数量", 70, false, true},   {"ReturnQty", u"退货数量", 70, false, true},
        {"RefReturn", u"换货数量", 70, true, true},     {"RefInvoice", u"引用账单", 84, true, true},
        {"ToStocks", u"本次入库", 70, true, true},      {"OpenWH", u"待入仓量", 70, false, true},
        {"PurPricLimit", u"最高限价", 80, true, true},  {"TargetType", u"目标凭证", 84, false, true},
        {"TargetRef", u"目标参考", 100, false, true},   {"BaseType", u"基础凭证类别", 84, false, true},
        {"BaseRef", u"基础凭证参考", 100, false, true}, {"BatchNo", u"批号", 90, true, false},
        {"BatchBegin", u"生产日期", 84, true, false},   {"BatchEnd", u"失效日期", 84, true, false},
        {"BatchDays", u"保质天数", 60, true, true},     {"SerialNum", u"序列号", 90, true, true},
    });
    return columns;
}

std::vector<TTradeEntryForm::RequiredField> TPurReceiptCForm::RequiredFields()
{
    return DatedRequiredFields();
}

void TPurReceiptCForm::BuildMemberControls()
{
    ckImmStocks = BoundCheck(plLogisticsRight, "ckImmStocks", "ImmStocks", QStringLiteral("直接入仓"));
    AddWide(plLogisticsRight, ckImmStocks);
    ckWHOpening = ProgressBox(plLogisticsRight, "ckWHOpening", QStringLiteral("完成入仓"));
    AddWide(plLogisticsRight, ckWHOpening);
    ckInvoStatus = ProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
    AddWide(plFinanceRight, ckInvoStatus);
}

void TPurReceiptCForm::BindMemberLines(ClientDataSet& lines)
{
    ShowLineStatusText(lines);
}

// ------------------------------------------------------------------ commands

void TPurReceiptCForm::PickSourceLines(bool copy)
{
    if (SupplierAndSiteChosen(QStringLiteral("必须选择场所！")))
        DM().PickSourceLines(copy);
}

// ------------------------------------------------------------------ set-up and state

void TPurReceiptCForm::PrepareModule(bool& canShow)
{
    SetObjType(TPurReceiptDM::ObjType);
    EnableForEntry({btnPending, btnCopy});
    TPurEntryForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "CheckingQty", "OpenWH", "ToStocks"}, QXDllExport::SysDecimal.QuantitiesFormat);
    ColumnFormats({"WaitFluc"}, QXDllExport::SysDecimal.PercentFormat);
}

void TPurReceiptCForm::UpdateState()
{
    TPurEntryForm::UpdateState();
    if (!HasModule() || !btnPending)
        return;
    const bool full = FullEditMode();
    btnPending->setEnabled(full);
    btnCopy->setEnabled(full);
    if (!EntryData::HasRow(DM().cdsEntry))
        return;
    ShowProgress(ckInvoStatus, HeaderText("UpdOpening"), QStringLiteral("已部分开票"), QStringLiteral("完成开票"));
    ShowProgress(ckWHOpening, HeaderText("WHOpening"), QStringLiteral("已部分入仓"), QStringLiteral("完成入仓"));
}
