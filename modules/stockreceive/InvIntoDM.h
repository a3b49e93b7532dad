#pragma once
// TInvIntoDM: the data module of the other stock receipt (object type 3511,
// "其他入库单") on the other stock bill engine TInvOtherDM: providers
// QX_INVDocInto / QX_INVDocIntoIt, direction "A" (into stock), a new bill's
// FreeTag false, PriceList "A" and JrnlMemo "其他入库单". Only the approving
// save runs the document hooks (the server books the stock in) and writes
// the batch and serial records of its lines.

#include "documents/stock/InvOtherDM.h"

namespace OtherIntoKinds {
const OtherStockKind& Receipt();
} // namespace OtherIntoKinds

class TInvIntoDM : public TInvOtherDM {
public:
    static constexpr int ObjType = 3511;
    explicit TInvIntoDM(QObject* owner = nullptr) : TInvOtherDM(OtherIntoKinds::Receipt(), owner) {}
};
