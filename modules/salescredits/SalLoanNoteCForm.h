#pragma once
// TSalLoanNoteCForm: the entry form of the sales credit note ("贷项账单",
// module SPLC, object type 8107): the shipping documents' form
// (documents/sales/SalShipForm.h) on the sales entry frame TSalEntryForm,
// with its data module TSalLoanNoteDM. Beyond the frame: the take-over
// buttons "选择待对账" / "复制源", the customer's and the office's credit
// notes, the batch entry of the customer's items, the box "退票重开"
// (PreInvoice; checked, the stock boxes hide), the progress boxes of the
// return and of the stock receipt, the refund paid out at once with its
// cash or bank account "现付帐户" and the balance, the receipt number, the
// reason and the credit remark, the line columns of what waited to be
// credited and what later documents took, and the credit note's required
// fields (a payment method only without a refund account; a refund
// account needs a refund above 0 and not above the total).

#include "documents/sales/SalShipForm.h"

class TSalLoanNoteDM;

class TSalLoanNoteCForm : public TSalShipForm {
    Q_OBJECT
public:
    explicit TSalLoanNoteCForm(QWidget* parent = nullptr);
    ~TSalLoanNoteCForm() override;

    TSalLoanNoteDM& DM() const;

    // The take-over and line buttons only in full edit mode; the boxes of
    // the return ("已部分退货" / "完成退货" by UpdOpening), the stock
    // receipt ("已部分入仓" / "完成入仓") and the refund ("已部分退款结算" /
    // "完成退款结算"); the refund writable only with a refund account.
    void UpdateState() override;
    // The frame's required header fields, then the refund's, then a line.
    bool CanSave() override;

    platform::ui::CheckBox* ckPreInvoice = nullptr;
    QCheckBox* ckDlvState = nullptr;
    platform::ui::TextEdit* edPickRemark = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    QString DateCaption() const override { return QStringLiteral("贷项日期"); }

private:
    // The stock boxes shown only while "退票重开" is shown and unchecked.
    void FollowPreInvoice();
};
