#pragma once
// TInitReceiptCForm: the entry form of the opening open receipt
// ("以往未清收货", module PUID, object type 3312), a member of the purchase
// take-over forms (documents/purchase/PurTakeOverForm.h) without a
// take-over: the toolbar "部门收货", "供应商收货" and the line commands, the
// invoicing box "部分开票" / "完成开票" from UpdOpening (read only), the
// follow-up columns (未清数量, 开票数量, 退货数量, read only) and the frame's
// required fields with the value and tax dates. No stock box: the document
// never moves stock.

#include "documents/purchase/PurTakeOverForm.h"

class TInitReceiptDM;

class TInitReceiptCForm : public TPurTakeOverForm {
    Q_OBJECT
public:
    explicit TInitReceiptCForm(QWidget* parent = nullptr);

    TInitReceiptDM& DM() const;

    void PrepareModule(bool& canShow) override;

    QCheckBox* ckInvoStatus = nullptr;

protected:
    std::vector<LineColumn> LineColumns() const override;
    void BuildMemberControls() override;
    // Invoiced: "部分开票" / "完成开票" by UpdOpening.
    void ShowFollowUp() override;
};
