#pragma once
// The recent purchase prices of an item ("最近采购价格列表"): the purchase
// side of the price-history engine (documents/dialogs/PriceHistoryForm.h):
// the newest 100 lines of purchase orders ("采购订单价格",
// QX_PURDocOrderList, kind "PO") or of purchase receipts ("收货采购订单价格",
// QX_PURDocReceiptList, kind "PD") of the item, drafts and lines in status
// "0" left out, of every supplier or, with "全部供应商价格" unticked, of the
// document's supplier only (the previous one for a document without a
// supplier field).

#include "documents/dialogs/PriceHistoryForm.h"

class TPurPriceListForm : public TPriceHistoryForm {
    Q_OBJECT
public:
    explicit TPurPriceListForm(QWidget* parent = nullptr);

    // The purchase side's record.
    static const PriceHistorySide& PurchaseSide();

    // The document's supplier: the engine's partner.
    int& SupplierID = PartnerID;
};
