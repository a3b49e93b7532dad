#pragma once
// TPurInvoiceCForm: the entry form of the purchase invoice ("采购账单",
// module PUIC, object type 3303), a member of the purchase take-over forms
// (documents/purchase/PurTakeOverForm.h). It creates its data module
// TPurInvoiceDM and adds the invoice's own: the take-over "选择待对账", the
// supplier's and the department's invoices, the manager "主管" among the
// office's buyers, the pre-invoice box "预付账单" (only with the purchase
// option PreInvoice; checked, the stock boxes hide), the payment at once
// (the cash or bank account "现付帐户" and the paid amount "已结算", writable
// only with an account), the open balance "结欠", the receiving, stock-in
// and settlement boxes, the cash-bill and tax-export flags, the follow-up
// columns and its header check.

#include "documents/purchase/PurTakeOverForm.h"

class TPurInvoiceDM;

class TPurInvoiceCForm : public TPurTakeOverForm {
    Q_OBJECT
public:
    explicit TPurInvoiceCForm(QWidget* parent = nullptr);

    TPurInvoiceDM& DM() const;

    // The access level of 3303: "选择待对账" and "复制" for full and draft
    // access; then the frame's set-up and the quantity columns' formats.
    void PrepareModule(bool& canShow) override;
    // The frame's required fields, then the payment's: a paid amount needs
    // an account ("需要输入现付帐户。"), an account a paid amount above 0
    // ("需要输入已缴付金额。"), the paid amount not above the total
    // ("输入已缴付金额不可以大于应付总计。"); then a line.
    bool CanSave() override;

    // "选择待对账": the take-over; the take-over and line buttons only in
    // full edit mode.
    TQXSpeedButton*& btnPending = btnTakeOver;
    platform::ui::CheckBox* ckCashbill = nullptr;
    platform::ui::CheckBox* ckExportTax = nullptr;
    QCheckBox* ckDlvState = nullptr;
    QCheckBox* ckUpdInvntry = nullptr;
    QWidget* plPayment = nullptr;

protected:
    std::vector<LineColumn> LineColumns() const override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    bool ShowsDirector() const override { return true; }
    // The stock boxes shown only while the pre-invoice box is shown and
    // unchecked.
    void FollowPreInvoice() override;
    // Receiving ("已部分收货" / "完成收货" by UpdOpening), settlement
    // (checked while DocBalance differs from DocTotal: "部分付款结算" while it
    // is not 0, else "完成付款结算"); the paid amount writable only with an
    // account.
    void ShowFollowUp() override;

private:
    // Cashbill or ExportTax changed: the journal memo, the payment panel
    // for a cash bill; a cash bill switched off clears the account.
    void CashbillChanged();
};
