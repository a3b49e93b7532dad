#pragma once
// TPurReceiptCForm: the entry form of the purchase receipt ("收货采购订单",
// module PUDC, object type 3302), a member of the purchase entry frame
// (documents/purchase/PurEntryForm.h). It creates its data module
// TPurReceiptDM and adds the receipt's own: the toolbar ("选择待收货",
// "复制", the supplier's and the department's receipts, the line
// commands), the supplier's reference, "直接入仓", the stock-in and
// invoicing progress boxes, the follow-up columns, its required fields
// (the value and tax dates after the buyer) and the hidden expense button.

#include "documents/purchase/PurEntryForm.h"

class QCheckBox;
class TPurReceiptDM;

class TPurReceiptCForm : public TPurEntryForm {
    Q_OBJECT
public:
    explicit TPurReceiptCForm(QWidget* parent = nullptr);

    TPurReceiptDM& DM() const;

    void UpdateState() override;
    // The access level of 3302: "选择待收货" and "复制" for full and draft
    // access; then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "选择待收货" (copy false) and "复制" (true): a supplier ("请选择供应商！"),
    // a site ("必须选择场所！"), then the module's take-over.
    void PickSourceLines(bool copy);

    TQXSpeedButton* btnPending = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    QCheckBox* ckWHOpening = nullptr;
    QCheckBox* ckInvoStatus = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberLines(platform::ClientDataSet& lines) override;
    QString DateCaption() const override { return QStringLiteral("收货日期"); }
};
