#pragma once
// TSalOrderCForm: the entry form of the sales order ("销售订单", module
// SPOC, object type 8101), a member of the sales entry frame
// (documents/sales/SalEntryForm.h). It creates its data module
// TSalOrderDM and adds the order's own: the toolbar ("引用报价", "批入行",
// the customer's and the office's orders, "订单变更", "批入单价", the line
// commands, "撤销行"), the promised delivery date, the advance rate and
// amount, the paid and open advance, the delivery and invoicing progress
// boxes, the open direct-ship delivery, the supplier part number column
// (VendorNum, beside the customer's), the follow-up quantity columns,
// the line states ("A" cancelled counts as processed for the colours),
// its required fields (the promised date last) and the change-mode guards
// of the item code.

#include "documents/sales/SalEntryForm.h"

class QCheckBox;
class TSalOrderDM;

class TSalOrderCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalOrderCForm(QWidget* parent = nullptr);

    TSalOrderDM& DM() const;

    void UpdateState() override;
    // The access level of 8101: "引用报价", "批入行" and "批入单价" for full
    // and draft access, "订单变更" off; then the frame's set-up.
    void PrepareModule(bool& canShow) override;
    // The frame's actions; DataCancel for full or draft access on a
    // document in state CH or AC; in change mode sbEnter on, sbSave off.
    void UpdateShellActions() override;
    int LineColour(int row) const override;

    // "引用报价" (a customer first: "请选择客户！").
    void CopyFromQuotations();
    // "订单变更".
    void BeginOrderChange();

    TQXSpeedButton* btnImport = nullptr;
    TQXSpeedButton* btnChange = nullptr;
    TQXSpeedButton* btnRowCancel = nullptr;
    platform::ui::DateEdit* edReqDate = nullptr;
    platform::ui::CurrencyEdit* edAdvanRat = nullptr;
    platform::ui::CurrencyEdit* edAdvance = nullptr;
    platform::ui::CurrencyEdit* edDocGathering = nullptr;
    platform::ui::CurrencyEdit* edDocBalance = nullptr;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;
    platform::ui::CheckBox* ckToPurchase = nullptr;
    QCheckBox* ckDlvStatus = nullptr;
    QCheckBox* ckInvoStatus = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    void BindMemberLines(platform::ClientDataSet& lines) override;
    void PickLineItems() override;
    QString DateCaption() const override { return QStringLiteral("订货日期"); }
};
