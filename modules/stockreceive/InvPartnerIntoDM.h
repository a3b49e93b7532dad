#pragma once
// The data modules of the stock receipts from a supplier (TInvSuppIntoDM,
// 3512, "采购入仓单") and from a customer (TInvCustIntoDM, 3513,
// "销售入仓单") on the partner stock bill engine TInvPartnerDM: lines
// picked from the partner's source documents with their open quantities
// (or copied), the document hooks run only by the approving save (the
// server books the stock in and writes the sources back), no batch or
// serial records written, direction "A".

#include "documents/stock/InvPartnerDM.h"
#include "modules/stockreceive/PartnerIntoKinds.h"

class TInvSuppIntoDM : public TInvPartnerDM {
public:
    static constexpr int ObjType = 3512;
    explicit TInvSuppIntoDM(QObject* owner = nullptr) : TInvPartnerDM(PartnerIntoKinds::Supplier(), owner) {}
};

class TInvCustIntoDM : public TInvPartnerDM {
public:
    static constexpr int ObjType = 3513;
    explicit TInvCustIntoDM(QObject* owner = nullptr) : TInvPartnerDM(PartnerIntoKinds::Customer(), owner) {}
};
