#pragma once
// TSalDeliveryCForm: the entry form of the sales delivery ("销售发货",
// module SPDC, object type 8102), the shipping documents' form
// (documents/sales/SalShipForm.h) on its data module TSalDeliveryDM, with
// the instalment box, the columns of exchanged goods and the referencing
// bill, and the invoicing box "部分开票".

#include "documents/sales/SalShipForm.h"

class TSalDeliveryDM;

class TSalDeliveryCForm : public TSalShipForm {
    Q_OBJECT
public:
    explicit TSalDeliveryCForm(QWidget* parent = nullptr);

    TSalDeliveryDM& DM() const;
};
