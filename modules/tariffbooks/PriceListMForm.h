#pragma once
// TPriceListMForm: the sales price list's entry form ("销售价目表", 8020) on
// the tariff form: code with its proposal button, name, factor, rounding
// method, dates, scope (organisation, channel, area, office), expired flag
// and remark; lines of special prices with their breaks. Tagged 1 (still
// editable on an approved list): name, factor, method, expiry, expired
// flag, remark. The header check before a save: code, name, factor,
// method, start date, in that order.

#include "modules/tariffbooks/TariffEntryForm.h"

class TPriceListAllForm;
class TPriceListDM;

class TPriceListMForm : public TTariffEntryForm {
    Q_OBJECT
public:
    explicit TPriceListMForm(QWidget* parent = nullptr);

    TPriceListDM& DM() const;
    bool ValidateInput() override;
    void UpdateState() override;
    void PrepareModule(bool& canShow) override;

    // "价格清单...": the list's price catalogue (made once).
    void ShowCatalogue();
    TPriceListAllForm* Catalogue() const { return m_catalogue; }
    // "代码": the proposed code into PLName (edit mode 3 only).
    void ProposeCode();

    TQXSpeedButton* sbCode = nullptr;
    TQXSpeedButton* sbForInvInfo = nullptr;
    platform::ui::TextEdit* edPLName = nullptr;
    platform::ui::TextEdit* edPLDesc = nullptr;
    platform::ui::TextEdit* edPLDisc = nullptr;
    platform::ui::LookupComboBox* edRndMthd = nullptr;
    platform::ui::TextEdit* edStartDate = nullptr;
    platform::ui::TextEdit* edExpireDate = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::LookupComboBox* edDC = nullptr;
    platform::ui::LookupComboBox* edSA = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;

protected:
    // Entering the grid: the first empty of these takes the focus.
    std::vector<std::pair<const char*, QWidget*>> GridEntryFields() const override;
    TTariffBreakForm* MakeBreakEditor() override;

private:
    TPriceListAllForm* m_catalogue = nullptr;
};
