#pragma once
// TFinRecrefDM: the data module of the sales refund (2303, "销售退款"),
// money paid back to a customer against approved sales credit notes and
// opening receivables with an open balance. It is the receipt's module
// (TFinGatheringDM) with the refund's SettleDocKind: its providers, memo
// and explanation words, picker source, title and condition, the limited
// bill types 8107 and 8113, its save-check texts and its finder. Amounts
// are entered and stored positive as on a receipt; the object type tells
// the posting that the money goes out.

#include "documents/finance/FinGatheringDM.h"

class TFinRecrefDM : public TFinGatheringDM {
public:
    explicit TFinRecrefDM(QObject* owner) : TFinGatheringDM(owner, SettleDocKind::Refund()) {}
};
