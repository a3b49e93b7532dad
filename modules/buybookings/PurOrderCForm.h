#pragma once
// TPurOrderCForm: the entry form of the purchase order ("采购订单", module
// PUOC, object type 3301), a member of the purchase entry frame
// (documents/purchase/PurEntryForm.h). It creates its data module
// TPurOrderDM and adds the order's own: the toolbar ("选择待订货", the
// supplier's and the office's orders, "订单变更", "批入单价", the line
// commands, "撤销行"), the delivery date with its extension, the
// supplier's reference, the direct-shipment sales documents, the pick
// remark, the demand and direct-shipment flags, the receipt and invoice
// progress boxes, the required advance, the follow-up columns, the line
// states ("A" cancelled counts as processed for the colours), its
// required fields (the delivery date last) and the guards of the item
// code (direct shipment, change mode).

#include "documents/purchase/PurEntryForm.h"

class QCheckBox;
class TPurOrderDM;

class TPurOrderCForm : public TPurEntryForm {
    Q_OBJECT
public:
    explicit TPurOrderCForm(QWidget* parent = nullptr);

    TPurOrderDM& DM() const;

    void UpdateState() override;
    // The access level of 3301: "选择待订货" for full and draft access,
    // "订单变更" off; then the frame's set-up.
    void PrepareModule(bool& canShow) override;
    // The frame's actions; DataCancel for full or draft access on a
    // document in state CH or AC; in change mode sbEnter on, sbSave off.
    void UpdateShellActions() override;
    int LineColour(int row) const override;

    // "选择待订货": a supplier ("请选择供应商！"), a plant ("请选择场所！"),
    // not a direct-shipment type ("采购直运订单必须依据销售订单下达采购单！").
    void CopyRequisitionLines();
    // "选择订单": a supplier ("请首先选择供应商！"), a plant ("请首先选择场所！"),
    // then the copy of sales lines for plain purchase.
    void CopySalesLines();
    // The button of "直运销售单": nothing on a read-only order or in change
    // mode; a supplier ("必须首先选择供应商。"); on an order with lines the
    // question whether they may all be replaced; then the direct-shipment
    // copy, and the ship-to list follows.
    void PickDirectShipmentSales();
    // "订单变更".
    void EnterChangeMode();

    TQXSpeedButton* btnDemand = nullptr;
    TQXSpeedButton* btnCustOrder = nullptr;
    TQXSpeedButton* btnChange = nullptr;
    TQXSpeedButton* btnRowCancel = nullptr;
    platform::ui::DateEdit* edDlvDate = nullptr;
    platform::ui::TextEdit* edReqExValue = nullptr;
    platform::ui::TextEdit* edSalDocNum = nullptr;
    platform::ui::TextEdit* edPickRemark = nullptr;
    platform::ui::CheckBox* ckForDemand = nullptr;
    platform::ui::CheckBox* ckToCustomer = nullptr;
    platform::ui::CurrencyEdit* edAdvanRat = nullptr;
    platform::ui::CurrencyEdit* edAdvance = nullptr;
    QCheckBox* ckDlvState = nullptr;
    QCheckBox* ckInvoStatus = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    void BindMemberLines(platform::ClientDataSet& lines) override;
    void PickLineItems() override;
    void LineCodeEntered(platform::Variant& value, QString& errorText, bool& error) override;
    QString DateCaption() const override { return QStringLiteral("订单日期"); }

private:
    bool DirectShipment() const;
    // The ship-to list: the customer's addresses on an order copied from
    // sales documents for direct shipment, else the plant's.
    void ShowShipToList();
};
