// TPurReceiptCForm: the purchase receipt's differences, controls, line
// columns and state on the purchase take-over frame.

#include "modules/buyintake/PurReceiptCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/buyintake/PurReceiptDM.h"

namespace {

// Describes the receipt to the shared take-over frame as one constant record, which the
// constructor passes to the base. The constructor then creates the data module and has the frame
// built. Of its own the form adds line columns, the invoicing box and number formats. The box is
// created in BuildMemberControls and updated from the header in ShowFollowUp, so the first must
// run before the second.
const TPurTakeOverForm::Member Receipt = {
    .objectName = "PurReceiptCForm",
    .title = u"收货采购订单",
    .objType = 3302,
    .takeOverName = "btnPending",
    .takeOverCaption = u"选择待收货",
    .listWord = u"收货",
    .officeListFirst = true,
    .siteWarning = u"必须选择场所！",
    .lineCommandsFollowMode = false,
    .stockOut = false,
    .dateCaption = u"收货日期",
};

} // namespace

TPurReceiptCForm::TPurReceiptCForm(QWidget* parent) : TPurTakeOverForm(Receipt, parent)
{
    // BuildFrame is called here and not left to the base constructor, where virtual calls would
    // not yet reach this class's overrides.
    CreateDataModule<TPurReceiptDM>();
    BuildFrame();
    if (btnFeeSum)
        btnFeeSum->setVisible(false);
}

TPurReceiptDM& TPurReceiptCForm::DM() const
{
    // The cast is unchecked and relies on the constructor having created a TPurReceiptDM.
    return static_cast<TPurReceiptDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

std::vector<TTradeEntryForm::LineColumn> TPurReceiptCForm::LineColumns() const
{
    // PrepareModule formats some of these columns by field name, so a name changed here must
    // change there too.
    return CommonLineColumns({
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
}

void TPurReceiptCForm::BuildMemberControls()
{
    AddStockBoxes();
    ckInvoStatus = AddProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
}

// ------------------------------------------------------------------ set-up and state

void TPurReceiptCForm::PrepareModule(bool& canShow)
{
    TPurTakeOverForm::PrepareModule(canShow);
    // WaitFluc is a percentage, so it takes the percent format and not the quantity format.
    ColumnFormats({"WaitQty", "CheckingQty", "OpenWH", "ToStocks"}, QXDllExport::SysDecimal.QuantitiesFormat);
    ColumnFormats({"WaitFluc"}, QXDllExport::SysDecimal.PercentFormat);
}

void TPurReceiptCForm::ShowFollowUp()
{
    // The state comes from the header's UpdOpening, which a new receipt starts at "0".
    ShowProgress(ckInvoStatus, HeaderText("UpdOpening"), QStringLiteral("已部分开票"), QStringLiteral("完成开票"));
}
