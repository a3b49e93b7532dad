#pragma once
// TInitReceivableCForm: the entry form of the opening receivable
// ("以往未清应收", module SPII, object type 8113), the customer member of
// the opening balances' form (documents/finance/InitBalanceForm.h) on its
// data module TInitReceivableDM: "客户应收" lists the customer's opening
// receivables; its organisation editors are the sales organisation (shown
// with the sales option OGTag), office and salesperson.

#include "documents/finance/InitBalanceForm.h"

class TInitReceivableDM;

class TInitReceivableCForm : public TInitBalanceForm {
    Q_OBJECT
public:
    explicit TInitReceivableCForm(QWidget* parent = nullptr);

    TInitReceivableDM& DM() const;

    platform::ui::ButtonEdit*& edCustCode = edPartnerCode;
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edSp = nullptr;
    QLabel* lbOGCaption = nullptr;

protected:
    void BuildOrganisation() override;
    void BindOrganisation(platform::ClientDataSet& header) override;
    std::vector<RequiredField> OrganisationFields() override;
};
