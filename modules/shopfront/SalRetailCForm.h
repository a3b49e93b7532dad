#pragma once
// TSalRetailCForm: the entry form of the retail sale ("零售单", module SPBC,
// object type 8109), a member of the sales entry frame
// (documents/sales/SalEntryForm.h) on its data module TSalRetailDM. Its
// own: the toolbar (the customer's and the office's retail sales, line
// commands; no take-over), the customer name typed freely, the payment
// account "现付帐户" (the button, while the editor is writable, picks a leaf
// cash or bank account; a typed code or part of a name is looked up, empty
// clears it) with the settlement ticket number "结算票号", the receipt
// number "收据编号", the line columns of free, wasted and issued
// quantities with the batch and serial fields, and the retail sale's
// required fields (no document type, addresses or dates; the payment
// account required).

#include "documents/sales/SalEntryForm.h"

#include <QPointer>

class TSalRetailDM;
class TSelAccountingForm;

class TSalRetailCForm : public TSalEntryForm {
    Q_OBJECT
public:
    explicit TSalRetailCForm(QWidget* parent = nullptr);
    ~TSalRetailCForm() override;

    TSalRetailDM& DM() const;

    // The line commands only in full edit mode.
    void UpdateState() override;
    // The module's object type 8109, then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // The payment account's picker (leaf cash and bank accounts, made on
    // first use); OK takes the chosen account.
    void PickPaymentAccount();
    TSelAccountingForm* AccountPicker();

    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::TextEdit* edPayNum = nullptr;
    platform::ui::TextEdit* edReceiptNo = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    void BindMemberHeader(platform::ClientDataSet& header) override;
    QString DateCaption() const override { return QStringLiteral("零售日期"); }

private:
    QPointer<TSelAccountingForm> m_accountPicker;
};
