#pragma once
// TSalInvoiceCForm: the entry form of the sales invoice ("销售账单", module
// SPIC, object type 8103): the shipping documents' form
// (documents/sales/SalShipForm.h) on the sales entry frame TSalEntryForm,
// with its data module TSalInvoiceDM. Beyond the frame: the take-over
// buttons "选择待对账" / "复制源" / "复制产品入库单", the customer's and the
// office's invoices, the pre-invoice box (only with the sales option
// PreInvoice; checked, the stock boxes hide), the state boxes of delivery,
// stock-out and receipt, the amount received at invoicing with its cash or
// bank account and the balance, the line columns of what is still to be
// invoiced and what later documents took, and the invoice's required
// fields.

#include "documents/sales/SalShipForm.h"

#include <QPointer>

class TSalInvoiceDM;
class TSelAccountingForm;

class TSalInvoiceCForm : public TSalShipForm {
    Q_OBJECT
public:
    explicit TSalInvoiceCForm(QWidget* parent = nullptr);
    ~TSalInvoiceCForm() override;

    TSalInvoiceDM& DM() const;

    // The take-over and line buttons only in full edit mode; the state
    // boxes: delivery ("已部分出货" / "完成出货" by UpdOpening), receipt
    // ("已部分收款结算" / "完成收款结算" while something was received),
    // stock-out ("已部分出仓" / "完成出仓"; an empty WHOpening counts as
    // done); the received amount writable only with a receipt account.
    void UpdateState() override;
    // The frame's required fields, then the receipt's: a receipt account or
    // a payment method; a received amount needs an account, an account a
    // received amount above 0 and not above the total; a consignment
    // expense needs its account; the balance not below 0; then a line.
    bool CanSave() override;

    platform::ui::CheckBox* ckPreInvoice = nullptr;
    QCheckBox* ckDlvState = nullptr;
    // The receipt is the engine's settlement (TSalShipForm::BuildSettlement:
    // ckUpdInvntry, edAcctCode "现收帐户", edDocGatheringFC, edDocBalanceFC,
    // edPayNum). The consignment expense on the finance page, not shown: the account
    // "支出科目" by its full name (the button's picker lists every account,
    // a typed code or name is looked up among the leaf accounts, empty
    // clears it), the amount "支出费用" and the rate "支出费用比例" (typed
    // values go to the data module's expense operations).
    platform::ui::ButtonEdit* edCAcctName = nullptr;
    platform::ui::CurrencyEdit* edDocCounteractFC = nullptr;
    platform::ui::TextEdit* edCounteractRate = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    QString DateCaption() const override { return QStringLiteral("开票日期"); }

private:
    // The stock boxes shown only while the pre-invoice box is shown and
    // unchecked.
    void FollowPreInvoice();
    // The expense account's picker, made on first use (every account, OK
    // on a leaf account).
    TSelAccountingForm* CounteractAccountPicker();
    void PickCounteractAccount();
    bool m_preInvoiceShown = false;
    QPointer<TSelAccountingForm> m_counteractPicker;
};
