#pragma once
// TSalBlanketCForm: the entry form of the consignment delivery ("代销发货",
// module SPFE, object type 8106), the shipping documents' form
// (documents/sales/SalShipForm.h) on its data module TSalBlanketDM: "批入行"
// after "复制源", no instalment box, no columns of exchanged goods or of
// the referencing bill, the invoicing box "已部分开票" while part is
// invoiced, the stock-out box "直接出仓".

#include "documents/sales/SalShipForm.h"

class TSalBlanketDM;

class TSalBlanketCForm : public TSalShipForm {
    Q_OBJECT
public:
    explicit TSalBlanketCForm(QWidget* parent = nullptr);

    TSalBlanketDM& DM() const;
};
