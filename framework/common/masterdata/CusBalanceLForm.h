#pragma once
// The customer balance list (caption "未清余额"): the customer side of
// TPartnerBalanceLForm (framework/common/masterdata/SupBalanceLForm.h):
// the bills with an open balance (QX_FINListReceivable, title
// "客户待付款余额") or the approved deliveries not yet invoiced
// (QX_SALDocDelivery, " 发货待开票凭证", title "客户发货待开票余额"). The
// customer balance table creates it once and reuses it for every customer.

#include "framework/common/masterdata/SupBalanceLForm.h"

class TCusBalanceLForm : public TPartnerBalanceLForm {
    Q_OBJECT
public:
    explicit TCusBalanceLForm(QWidget* parent = nullptr);
    void SetCustomerID(int customerID) { SetPartner(customerID); }
    int CustomerID() const { return Partner(); }

    QLabel* lbCustName = nullptr;
};
