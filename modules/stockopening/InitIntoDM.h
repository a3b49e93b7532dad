#pragma once
// TInitIntoDM: the data module of the opening stock (object type 3509,
// "存货期初入库"): the stock of one warehouse of a plant when the account set
// started, the opening member of the other stock bill engine
// (documents/stock/InvOtherDM.h, OtherStockKind::opening): providers
// QX_InitDocInto / QX_InitDocIntoIt, direction "A", a new bill's
// UpdInvntry "N", PriceList "A" and JrnlMemo "初始库存量". Drafts save
// without the server's document hooks; the approving save runs them (the
// server books the lines in at their amounts, server/routines/StockIssue)
// and writes no batch or serial record. Cancel, restore and close do
// nothing (the provider refuses them).

#include "documents/stock/InvOtherDM.h"

namespace StockOpeningKinds {
const OtherStockKind& OpeningStock();
} // namespace StockOpeningKinds

class TInitIntoDM : public TInvOtherDM {
public:
    static constexpr int ObjType = 3509;
    explicit TInitIntoDM(QObject* owner = nullptr) : TInvOtherDM(StockOpeningKinds::OpeningStock(), owner) {}
};
