#pragma once
// TCustomerListForm (module "SDCU", object type 1810, "客户档案"): the
// customer list, the partner list engine (framework/common
// TPartnerListForm) on the customer's side. What is the customer's own:
//
// - the search: code, English name, address, telephone or contact
//   beginning with the text, or a name containing it;
// - "禁用"/"启用" toggles "AC" and "CL" without a question;
// - the usage providers of UsageProviders; the delete also removes the
//   customer's processing-fee prices;
// - "加工费维护": the fee prices of the focused customer (TDefCustPartPropMForm);
// - "销售部门维护"/"销售员维护" open SDSO and SDSP (rights on 1804 / 1820);
// - the attachments dialog writes the rows itself (the customer keeps no
//   count).

#include "framework/common/masterdata/PartnerListForm.h"

class TDefCustomerSMForm;
class TDefCustPartPropMForm;

class TCustomerListForm : public TPartnerListForm {
    Q_OBJECT
public:
    TCustomerListForm();
    ~TCustomerListForm() override;

    static const TPartnerListSide& Side();
    // The search condition of a find text ("" for an empty text).
    static QString FindCondition(const QString& text) { return TPartnerListForm::FindCondition(Side(), text); }
    // The providers the list asks, in order, whether a customer is used.
    static const QStringList& UsageProviders() { return Side().usageProviders; }

    bool DeleteCustomer() { return DeletePartner(); }
    void OpenFeePrices();

    TDefCustomerSMForm* Dialog() const;
    TDefCustPartPropMForm* FeeDialog() const { return m_feeDialog; }

private:
    TDefCustPartPropMForm* m_feeDialog = nullptr;
};
