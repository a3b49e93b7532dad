#pragma once
// The data modules of the stock issues to a customer (TInvCustOutDM, 3522,
// "销售出仓单") and to a supplier (TInvSuppOutDM, 3523, "采购出仓") on the
// partner stock bill engine TInvPartnerDM.

#include "documents/stock/InvPartnerDM.h"
#include "modules/stockissue/PartnerOutKinds.h"

class TInvCustOutDM : public TInvPartnerDM {
public:
    static constexpr int ObjType = 3522;
    explicit TInvCustOutDM(QObject* owner = nullptr) : TInvPartnerDM(PartnerOutKinds::Customer(), owner) {}
};

class TInvSuppOutDM : public TInvPartnerDM {
public:
    static constexpr int ObjType = 3523;
    explicit TInvSuppOutDM(QObject* owner = nullptr) : TInvPartnerDM(PartnerOutKinds::Supplier(), owner) {}
};
