// TPurLoanNoteCForm: the purchase credit note's differences, controls, line
// columns, header check and state on the purchase take-over frame.

#include "modules/buycredits/PurLoanNoteCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/buycredits/PurLoanNoteDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

using platform::ClientDataSet;

namespace {

// Passed to the base constructor, so the frame has these settings before any control is built. It
// has static storage and therefore outlives every form made from it.
const TPurTakeOverForm::Member Credit = {
    .objectName = "PurLoanNoteCForm",
    .title = u"贷项账单",
    .objType = 3307,
    .takeOverName = "btnWaitDoc",
    .takeOverCaption = u"选择待对账",
    .listWord = u"账单",
    .officeListFirst = false,
    .siteWarning = u"请选择场所！",
    .lineCommandsFollowMode = true,
    .stockOut = true,
    .dateCaption = u"贷项日期",
};

} // namespace

// Virtual calls made while the base constructor runs would not reach this class's overrides, but
// calls from this body do. The data module is created before the frame is built.
TPurLoanNoteCForm::TPurLoanNoteCForm(QWidget* parent) : TPurTakeOverForm(Credit, parent)
{
    CreateDataModule<TPurLoanNoteDM>();
    BuildFrame();
}

TPurLoanNoteDM& TPurLoanNoteCForm::DM() const
{
    // The cast is unchecked and relies on the constructor having created a TPurLoanNoteDM, so DM()
    // must not be called before that.
    return static_cast<TPurLoanNoteDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

std::vector<TTradeEntryForm::LineColumn> TPurLoanNoteCForm::LineColumns() const
{
    // Each row holds a name, a caption, a width and two flags. PrepareModule refers to seven of
    // these columns by name, so a rename here must be repeated there.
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
    AddPreInvoiceBox(QStringLiteral("退票重开"));
    ckDlvState = AddProgressBox(plLogisticsRight, "ckDlvState", QStringLiteral("完成退货"));
    AddStockBoxes();
    // Kept in a member, like ckDlvState, because ShowFollowUp updates both later; payNum can stay
    // local.
    ckUpdInvntry = AddProgressBox(plFinanceRight, "ckUpdInvntry", QStringLiteral("完成退款结算"));
    ckExportTax = BoundCheck(plFinanceRight, "ckExportTax", "ExportTax", QStringLiteral("已导出到金税系统"));
    AddWide(plFinanceRight, ckExportTax);
    auto* payNum = Bound<platform::ui::TextEdit>(plFinanceRight, "edPayNum", "PayNum");
    AddRow(plFinanceRight, QStringLiteral("结算票号"), payNum);

    BuildPaymentAtOnce(QStringLiteral("现收帐户"));
    edDocInvoiceFC = Bound<platform::ui::CurrencyEdit>(plBottomMid, "edDocInvoiceFC", "DocInvoiceFC");
    edDocInvoiceFC->SetReadOnly(true);
    AddRow(plBottomMid, QStringLiteral("账单抵扣"), edDocInvoiceFC);
    // Runs last, once the boxes it reads and hides have been added, so the initial visibility
    // matches the reissue choice.
    FollowPreInvoice();
}

void TPurLoanNoteCForm::BindMemberHeader(ClientDataSet& header)
{
    BindPaymentAccount(header);
}

// ------------------------------------------------------------------ commands

void TPurLoanNoteCForm::FollowPreInvoice()
{
    // Without both stock boxes there is nothing to switch, so an early call does nothing.
    if (!ckImmStocks || !ckWHOpening)
        return;
    // PreInvoiceShown() is tested first, so ckPreInvoice is dereferenced only when it returns
    // true. Shown and ticked hides both stock boxes; unticked or not shown brings both back. Only
    // visibility changes, not their ticks.
    const bool reissue = PreInvoiceShown() && ckPreInvoice->isChecked();
    ckImmStocks->setVisible(!reissue);
    ckWHOpening->setVisible(!reissue);
}

// ------------------------------------------------------------------ set-up, state and check

void TPurLoanNoteCForm::PrepareModule(bool& canShow)
{
    TPurTakeOverForm::PrepareModule(canShow);
    ColumnFormats({"WaitQty", "OpenOut", "OpenWH", "ToStocks", "ReturnQty", "InvoiceQty", "RefReturn"},
                  QXDllExport::SysDecimal.QuantitiesFormat);
}

void TPurLoanNoteCForm::ShowFollowUp()
{
    ShowProgress(ckDlvState, HeaderText("UpdOpening"), QStringLiteral("已部分退货"), QStringLiteral("完成退货"));
    ShowSettlement(ckUpdInvntry, QStringLiteral("部分退款结算"), QStringLiteral("完成退款结算"));
    FollowPayAccount();
    // Repeated here because the reissue tick may differ from what it was when the controls were
    // built.
    FollowPreInvoice();
}

bool TPurLoanNoteCForm::CanSave()
{
    // The payment check comes first; if it fails, the base check is not run and saving is refused.
    return PaymentAccepted(QStringLiteral("需要输入现收帐户。")) && TPurTakeOverForm::CanSave();
}
