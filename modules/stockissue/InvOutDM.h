#pragma once
// TInvOutDM: the data module of the other stock issue (object type 3521,
// "其他出库单") on the other stock bill engine TInvOtherDM: providers
// QX_INVDocOut / QX_INVDocOutIt, direction "D" (an issue), a new bill's
// JrnlMemo "其他出库".

#include "documents/stock/InvOtherDM.h"

namespace OtherOutKinds {
const OtherStockKind& Issue();
} // namespace OtherOutKinds

class TInvOutDM : public TInvOtherDM {
public:
    static constexpr int ObjType = 3521;
    explicit TInvOutDM(QObject* owner = nullptr) : TInvOtherDM(OtherOutKinds::Issue(), owner) {}
};
