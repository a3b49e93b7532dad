#pragma once
// TPurReturnCForm: the entry form of the purchase return ("退货", module
// PUTC, object type 3304), a member of the purchase take-over forms
// (documents/purchase/PurTakeOverForm.h). It creates its data module
// TPurReturnDM and adds the return's own: the take-over "选择待退货", the
// supplier's and the department's returns, the provisional return value
// "暂估退货", "直接出仓", the credit and stock-issue progress boxes, the
// follow-up columns and its header check (the value and tax dates after
// the buyer).

#include "documents/purchase/PurTakeOverForm.h"

class TPurReturnDM;

class TPurReturnCForm : public TPurTakeOverForm {
    Q_OBJECT
public:
    explicit TPurReturnCForm(QWidget* parent = nullptr);

    TPurReturnDM& DM() const;

    // The access level of 3304: "选择待退货" and "复制" for full and draft
    // access; then the frame's set-up and the quantity columns' formats.
    void PrepareModule(bool& canShow) override;

    // "选择待退货": the take-over; the take-over and line buttons only in
    // full edit mode.
    TQXSpeedButton*& btnWaitDlv = btnTakeOver;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;
    QCheckBox* ckOpening = nullptr;

protected:
    std::vector<LineColumn> LineColumns() const override;
    void BuildMemberControls() override;
    // Credited: "已部分贷项处理" / "完成贷项处理" by UpdOpening.
    void ShowFollowUp() override;
};
