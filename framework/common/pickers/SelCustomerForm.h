#pragma once
// The customer picker: one customer of QX_DMCustomer; on OK KeyValue holds
// its CustomerID. "选择" in an empty list warns "必须选择客户。" and stays
// open. Modes, options and the district tree: TSelPartnerForm.

#include "framework/common/pickers/SelPartnerForm.h"

class TSelCustomerForm : public TSelPartnerForm {
    Q_OBJECT
public:
    explicit TSelCustomerForm(QWidget* parent = nullptr);
};
