#pragma once
// TPurLoanNoteCForm: the entry form of the purchase credit note ("贷项账单",
// module PULC, object type 3307), a member of the purchase take-over forms
// (documents/purchase/PurTakeOverForm.h) and the twin of the return form.
// It creates its data module TPurLoanNoteDM and adds the credit note's own:
// the take-over "选择待对账", the supplier's and the department's credit
// notes, the re-issue box "退票重开" (only with the purchase option
// PreInvoice; checked, the stock boxes hide), the refund at once (the cash
// or bank account "现收帐户" and the refunded amount "已结算", writable only
// with an account), the open credit "结欠", the invoice offset "账单抵扣",
// the return, refund and stock-issue boxes, the tax-export flag, the
// follow-up columns and its header check.

#include "documents/purchase/PurTakeOverForm.h"

class TPurLoanNoteDM;

class TPurLoanNoteCForm : public TPurTakeOverForm {
    Q_OBJECT
public:
    explicit TPurLoanNoteCForm(QWidget* parent = nullptr);

    TPurLoanNoteDM& DM() const;

    // The access level of 3307: "选择待对账" and "复制" for full and draft
    // access; then the frame's set-up and the quantity columns' formats.
    void PrepareModule(bool& canShow) override;
    // The frame's required fields, then the refund's: an amount needs an
    // account ("需要输入现收帐户。"), an account an amount above 0
    // ("需要输入已缴付金额。"), the amount not above the total
    // ("输入已缴付金额不可以大于应付总计。"); then a line.
    bool CanSave() override;

    // "选择待对账": the take-over; the take-over and line buttons only in
    // full edit mode.
    TQXSpeedButton*& btnWaitDoc = btnTakeOver;
    platform::ui::CheckBox* ckExportTax = nullptr;
    platform::ui::CurrencyEdit* edDocInvoiceFC = nullptr;
    QCheckBox* ckDlvState = nullptr;
    QCheckBox* ckUpdInvntry = nullptr;

protected:
    std::vector<LineColumn> LineColumns() const override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    // The stock boxes shown only while the re-issue box is shown and
    // unchecked.
    void FollowPreInvoice() override;
    // Returned ("已部分退货" / "完成退货" by UpdOpening), refunded (checked
    // while DocBalance differs from DocTotal: "部分退款结算" while it is not
    // 0, else "完成退款结算"); the refunded amount writable only with an
    // account.
    void ShowFollowUp() override;
};
