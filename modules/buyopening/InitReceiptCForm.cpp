// TInitReceiptCForm: the opening open receipt's differences on the purchase
// take-over frame.

#include "modules/buyopening/InitReceiptCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/buyopening/InitReceiptDM.h"

namespace {

// The same 3312 is written into the finder condition of TInitReceiptDM; the two must agree.
const TPurTakeOverForm::Member InitReceipt = {
    .objectName = "InitReceiptCForm",
    .title = u"以往未清收货",
    .objType = 3312,
    .takeOverName = nullptr,
    .takeOverCaption = nullptr,
    .listWord = u"收货",
    .officeListFirst = true,
    .siteWarning = u"必须选择场所！",
    .lineCommandsFollowMode = true,
    .stockOut = false,
    .dateCaption = u"收货日期",
};

} // namespace

TInitReceiptCForm::TInitReceiptCForm(QWidget* parent) : TPurTakeOverForm(InitReceipt, parent)
{
    // Created before the frame is built, and the reason the unchecked cast in DM() holds.
    CreateDataModule<TInitReceiptDM>();
    BuildFrame();
}

TInitReceiptDM& TInitReceiptCForm::DM() const
{
    return static_cast<TInitReceiptDM&>(*DataModule());
}

std::vector<TTradeEntryForm::LineColumn> TInitReceiptCForm::LineColumns() const
{
    // Adds this document's columns to those of CommonLineColumns. The five quantity fields are
    // named again in PrepareModule, so a new quantity column needs its name there as well to get
    // the quantity format.
    return CommonLineColumns({
        {"WHCode", u"收货仓库", 80, false, false},      {"WaitQty", u"待收数量", 70, true, true},
        {"CheckingQty", u"检验数量", 70, true, false},  {"ItReqDate", u"预定交货日", 84, false, false},
        {"OpenQty", u"未清数量", 70, false, true},      {"InvoiceQty", u"开票数量", 70, false, true},
        {"ReturnQty", u"退货数量", 70, false, true},    {"PurPricLimit", u"最高限价", 80, true, true},
        {"BaseType", u"基础凭证类别", 84, true, true},  {"BaseRef", u"基础凭证参考", 100, true, true},
    });
}

void TInitReceiptCForm::BuildMemberControls()
{
    // Keeps the pointer because ShowFollowUp updates this box; it is null until this has run.
    ckInvoStatus = AddProgressBox(plFinanceRight, "ckInvoStatus", QStringLiteral("完成开票"));
}

void TInitReceiptCForm::PrepareModule(bool& canShow)
{
    // The base prepares first; the formats are then set whatever it left in canShow.
    TPurTakeOverForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "CheckingQty", "OpenQty", "InvoiceQty", "ReturnQty"}, QXDllExport::SysDecimal.QuantitiesFormat);
}

void TInitReceiptCForm::ShowFollowUp()
{
    // A new document starts with UpdOpening "0", set in TInitReceiptDM::EntryAfterInsert.
    ShowProgress(ckInvoStatus, HeaderText("UpdOpening"), QStringLiteral("部分开票"), QStringLiteral("完成开票"));
}
