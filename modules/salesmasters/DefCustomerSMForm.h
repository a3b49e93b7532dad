#pragma once
// TDefCustomerSMForm ("客户主文件"): the customer record dialog, the
// partner record engine (framework/common TPartnerRecordForm) on the
// customer's side: the customer row (QX_DMCustomer), its contacts
// (QX_DMCustLinkMan), addresses (QX_DMCustAddress) and attachments of
// object type 1810. The customer list keeps one and shows it for -1 (new)
// or the focused customer.

#include "framework/common/masterdata/PartnerRecordForm.h"

class TDefCustomerSMForm : public TPartnerRecordForm {
    Q_OBJECT
public:
    explicit TDefCustomerSMForm(QWidget* parent = nullptr);
    int& EditCustomerID = PartnerToShow;
};
