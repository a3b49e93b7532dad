#pragma once
// TPurReturnCForm: the entry form of the purchase return ("退货", module
// PUTC, object type 3304), a member of the purchase entry frame
// (documents/purchase/PurEntryForm.h). It creates its data module
// TPurReturnDM and adds the return's own: the toolbar ("选择待退货",
// "复制", the supplier's and the department's returns, the line commands),
// the provisional return value "暂估退货", "直接出仓", the credit and
// stock-issue progress boxes, the follow-up columns and its header check
// (the value and tax dates after the buyer).

#include "documents/purchase/PurEntryForm.h"

class QCheckBox;
class TPurReturnDM;

class TPurReturnCForm : public TPurEntryForm {
    Q_OBJECT
public:
    explicit TPurReturnCForm(QWidget* parent = nullptr);

    TPurReturnDM& DM() const;

    // The take-over and line buttons only in full edit mode; the boxes:
    // credited ("已部分贷项处理" / "完成贷项处理" by UpdOpening) and issued
    // ("已部分出仓" / "完成出仓" by WHOpening).
    void UpdateState() override;
    // The access level of 3304: "选择待退货" and "复制" for full and draft
    // access; then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "选择待退货" (copy false) and "复制" (true): a supplier ("请选择供应商！"),
    // a site ("请选择场所！"), then the module's take-over.
    void PickSourceLines(bool copy);

    TQXSpeedButton* btnWaitDlv = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;
    QCheckBox* ckOpening = nullptr;
    QCheckBox* ckWHOpening = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override { return DatedRequiredFields(); }
    void BuildMemberControls() override;
    void BindMemberLines(platform::ClientDataSet& lines) override;
    QString DateCaption() const override { return QStringLiteral("退货日期"); }
};
