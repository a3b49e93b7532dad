#pragma once
// TPriceDiscMForm: the sales discount's entry form ("价目表折扣", 8030) on the
// tariff form: name, price list (finder button or typed code, only while
// no line holds an item), target with its customer or group, item class,
// percent, relation, dates, expired flag and remark; lines of special
// discounts with their breaks. The header check before a save: name, price
// list, percent, relation, start date, target, then the customer (target
// "C") or group ("G").

#include "modules/tariffbooks/TariffEntryForm.h"

class TPriceDiscDM;
class TPriceListFindForm;

class TPriceDiscMForm : public TTariffEntryForm {
    Q_OBJECT
public:
    explicit TPriceDiscMForm(QWidget* parent = nullptr);
    ~TPriceDiscMForm() override;

    TPriceDiscDM& DM() const;
    bool ValidateInput() override;
    void UpdateState() override;

    // The price-list finder on the lists a discount may take (no line
    // with an item); the chosen list into the header.
    void ChoosePriceList();
    // The customer picker's choice into the header.
    void ChooseCustomer();
    // The class tree (tvTree): the chosen class into the header.
    void ChooseClass();
    // The target's editors: "C" the customer, "G" the group, else neither.
    void TargetChanged();

    platform::ui::TextEdit* edDiscName = nullptr;
    platform::ui::TextEdit* edPLName = nullptr;
    TQXSpeedButton* sbPLName = nullptr;
    TQXSpeedButton* sbCustCode = nullptr;
    TQXSpeedButton* sbMCName = nullptr;
    platform::ui::TextEdit* edPLDesc = nullptr;
    platform::ui::LookupComboBox* edDiscObj = nullptr;
    platform::ui::TextEdit* edCustCode = nullptr;
    platform::ui::TextEdit* edCustName = nullptr;
    platform::ui::LookupComboBox* edCustGroup = nullptr;
    platform::ui::TextEdit* edDiscRat = nullptr;
    platform::ui::LookupComboBox* edComb = nullptr;
    platform::ui::TextEdit* edStartDate = nullptr;
    platform::ui::TextEdit* edExpireDate = nullptr;
    platform::ui::TextEdit* edMCName = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ClientDataSet* cdsDiscObj = nullptr;
    platform::ClientDataSet* cdsComb = nullptr;

protected:
    // Entering the grid: the first empty of these takes the focus.
    std::vector<std::pair<const char*, QWidget*>> GridEntryFields() const override;
    TTariffBreakForm* MakeBreakEditor() override;

private:
    void HookHeaderFields();
    TPriceListFindForm* m_listFinder = nullptr;
    class TSelCustomerForm* m_customerPicker = nullptr;
};
