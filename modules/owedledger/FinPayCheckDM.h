#pragma once
// TFinPayCheckDM: the payable write-off ("应付冲销", 2209) on the write-off
// engine of documents/finance: a supplier's open invoices, credit notes,
// opening payables and unapplied payments and refunds against each other
// or against customers' open items, fees, charges and interest, balanced
// by debit and credit. Cases 11/12 are the supplier's, 13/14 the
// customer's; ItTotal counts credit lines positive.

#include "documents/finance/FinWriteOffDM.h"

class TFinPayCheckDM : public TFinWriteOffDM {
public:
    explicit TFinPayCheckDM(QObject* owner) : TFinWriteOffDM(owner, WriteOffKind::Payable()) {}
};
