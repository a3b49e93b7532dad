// TPurReturnCForm: the purchase return's differences, controls, line
// columns and state on the purchase take-over frame.

#include "modules/buyrefunds/PurReturnCForm.h"

#include "framework/QXDllExport.h"
#include "modules/buyrefunds/PurReturnDM.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

namespace {

// Adapts the shared take-over frame to returns: this record gives the base constructor its texts,
// object type and switches, and the overrides add columns, boxes and formats. BuildMemberControls
// sets the two control pointers that PrepareModule and ShowFollowUp read later.
const TPurTakeOverForm::Member Return = {
    .objectName = "PurReturnCForm",
    .title = u"退货",
    .objType = 3304,
    .takeOverName = "btnWaitDlv",
    .takeOverCaption = u"选择待退货",
    .listWord = u"退货",
    .officeListFirst = false,
    .siteWarning = u"请选择场所！",
    .lineCommandsFollowMode = true,
    .stockOut = true,
    .dateCaption = u"退货日期",
};

} // namespace

TPurReturnCForm::TPurReturnCForm(QWidget* parent) : TPurTakeOverForm(Return, parent)
{
    CreateDataModule<TPurReturnDM>();
    // Called here, not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    BuildFrame();
}

TPurReturnDM& TPurReturnCForm::DM() const
{
    // The cast is unchecked; it holds because the constructor created a TPurReturnDM.
    return static_cast<TPurReturnDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

std::vector<TTradeEntryForm::LineColumn> TPurReturnCForm::LineColumns() const
{
    return CommonLineColumns({
        {"WHCode", u"退货仓库", 80, false, false},      {"WaitQty", u"待退数", 70, false, true},
        {"ToStocks", u"本次出库", 70, true, true},      {"LoanNoteQty", u"贷项数量", 70, false, true},
        {"ReceiptQty", u"换货数量", 70, true, true},    {"RefReceipt", u"引用收货", 84, true, true},
        {"RefLoanNote", u"引用贷项", 84, true, true},   {"RefInvoice", u"引用账单", 84, true, true},
        {"OpenSum", u"未清金额(本币)", 90, true, true}, {"OpenSumFC", u"未清金额", 90, true, true},
        {"TargetType", u"目标凭证", 84, false, true},   {"TargetRef", u"目标参考", 100, false, true},
        {"BaseType", u"基础凭证类别", 84, false, true}, {"BaseRef", u"基础凭证参考", 100, false, true},
    });
}

void TPurReturnCForm::BuildMemberControls()
{
    AddStockBoxes();
    ckOpening = AddProgressBox(plFinanceRight, "ckOpening", QStringLiteral("完成贷项处理"));
    edOpenDlvBalance = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edOpenDlvBalance", "OpenDlvBalance");
    // Display only: the approving save overwrites OpenDlvBalance with NetTotal.
    edOpenDlvBalance->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("暂估退货"), edOpenDlvBalance);
}

// ------------------------------------------------------------------ set-up and state

void TPurReturnCForm::PrepareModule(bool& canShow)
{
    TPurTakeOverForm::PrepareModule(canShow);
    // OpenSum and OpenSumFC are amounts and stay out of this list; a quantity column added in
    // LineColumns needs its name here too.
    ColumnFormats({"WaitQty", "ToStocks", "LoanNoteQty", "ReceiptQty", "RefReceipt", "RefLoanNote", "RefInvoice"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
    // The pointer is null until BuildMemberControls has run.
    if (edOpenDlvBalance)
        edOpenDlvBalance->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
}

void TPurReturnCForm::ShowFollowUp()
{
    // The header's UpdOpening, "0" on a new return, decides between the partly and the fully
    // credited text.
    ShowProgress(ckOpening, HeaderText("UpdOpening"), QStringLiteral("已部分贷项处理"), QStringLiteral("完成贷项处理"));
}
