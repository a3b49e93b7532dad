#pragma once
// TFinRecCheckDM: the receivable write-off ("应收冲销", 2309) on the
// write-off engine of documents/finance: the customer's open invoices,
// credit notes and unapplied receipts and refunds against suppliers' open
// items, fees, charges and interest, balanced by debit and credit.

#include "documents/finance/FinWriteOffDM.h"

class TFinRecCheckDM : public TFinWriteOffDM {
public:
    explicit TFinRecCheckDM(QObject* owner) : TFinWriteOffDM(owner, WriteOffKind::Receivable()) {}
};
