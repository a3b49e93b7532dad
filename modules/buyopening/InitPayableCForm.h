#pragma once
// TInitPayableCForm: the entry form of the opening payable ("以往未清应付",
// module PUII, object type 3313), the supplier member of the opening
// balances' form (documents/finance/InitBalanceForm.h) on TInitPayableDM:
// "供应商应付" lists the supplier's opening payables, "批量导入" imports them
// from a workbook; its organisation editors are the purchase department,
// the buyer and the receiving plant.

#include "documents/finance/InitBalanceForm.h"

class TInitPayableDM;

class TInitPayableCForm : public TInitBalanceForm {
    Q_OBJECT
public:
    explicit TInitPayableCForm(QWidget* parent = nullptr);

    TInitPayableDM& DM() const;

    platform::ui::LookupComboBox* edPOCode = nullptr;
    platform::ui::LookupComboBox* edBuyer = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;

protected:
    void BuildOrganisation() override;
    void BindOrganisation(platform::ClientDataSet& header) override;
    std::vector<RequiredField> OrganisationFields() override;
};
