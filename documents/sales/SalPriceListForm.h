#pragma once
// The recent sales prices of an item ("最近销售价格列表"): the sales side of
// the price-history engine (documents/dialogs/PriceHistoryForm.h): the
// newest 100 lines of sales orders ("销售订单价格", QX_SALDocOrderList, kind
// "SO") or of sales deliveries ("销售发货单价格", QX_SALDocDeliveryList, kind
// "SD") of the item, drafts and lines in status "0" left out, of every
// customer or, with "全部客户价格" unticked, of the document's customer
// only.

#include "documents/dialogs/PriceHistoryForm.h"

class TSalPriceListForm : public TPriceHistoryForm {
    Q_OBJECT
public:
    explicit TSalPriceListForm(QWidget* parent = nullptr);

    // The sales side's record.
    static const PriceHistorySide& SalesSide();

    // The document's customer: the engine's partner.
    int& CustomerID = PartnerID;
};
