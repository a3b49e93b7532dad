#pragma once
// TPurReceiptCForm: the entry form of the purchase receipt ("收货采购订单",
// module PUDC, object type 3302), a member of the purchase take-over forms
// (documents/purchase/PurTakeOverForm.h). It creates its data module
// TPurReceiptDM and adds the receipt's own: the take-over "选择待收货", the
// department's and the supplier's receipts, the supplier's reference,
// "直接入仓", the stock-in and invoicing progress boxes, the follow-up
// columns, its required fields (the value and tax dates after the buyer)
// and the hidden expense button.

#include "documents/purchase/PurTakeOverForm.h"

class TPurReceiptDM;

class TPurReceiptCForm : public TPurTakeOverForm {
    Q_OBJECT
public:
    explicit TPurReceiptCForm(QWidget* parent = nullptr);

    TPurReceiptDM& DM() const;

    // The access level of 3302: "选择待收货" and "复制" for full and draft
    // access; then the frame's set-up and the columns' formats.
    void PrepareModule(bool& canShow) override;

    // "选择待收货": the take-over (a site warned by "必须选择场所！"); it and
    // "复制" only in full edit mode.
    TQXSpeedButton*& btnPending = btnTakeOver;
    QCheckBox* ckInvoStatus = nullptr;

protected:
    std::vector<LineColumn> LineColumns() const override;
    void BuildMemberControls() override;
    // Invoiced: "已部分开票" / "完成开票" by UpdOpening.
    void ShowFollowUp() override;
};
