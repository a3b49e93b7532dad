#pragma once
// The settlement documents of the supplier side on the one settlement
// engine (TFinGatheringDM) with the supplier as its PartnerSide: the
// purchase payment TFinPaymentDM (2202, "采购付款": money paid to
// suppliers against open purchase invoices, opening payables and
// write-offs, advances on purchase orders, prepayments, fees and
// interest) and the purchase refund TFinPayrefDM (2203, "采购退款": money
// suppliers pay back on credit notes and credit-type opening payables).
// Each names its differences in its SettleDocKind: providers, memo and
// explanation texts, the open-item source with its title and condition,
// and the bill types limited to their open balance; the refund keeps the
// payment's messages. Both refuse a currency whose fixed rate is 0.

#include "documents/finance/FinGatheringDM.h"

class TFinPaymentDM : public TFinGatheringDM {
public:
    static const SettleDocKind& Payment();
    explicit TFinPaymentDM(QObject* owner) : TFinGatheringDM(owner, Payment()) {}
};

class TFinPayrefDM : public TFinGatheringDM {
public:
    static const SettleDocKind& Refund();
    explicit TFinPayrefDM(QObject* owner) : TFinGatheringDM(owner, Refund()) {}
};
