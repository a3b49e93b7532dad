#pragma once
// The bank journal against the general ledger (module "FBJG", object type
// 2148, "银行存款与总账对账", "查阅"): the ledger collation
// (cashbank/LedgerCollateBForm.h) of one bank account and currency, bank
// side. "明细帐" or a double click opens the bank journal list (FBJL) of
// the same account, currency and range.

#include "modules/cashbank/LedgerCollateBForm.h"

class TTreasuryGLCollateBForm : public TLedgerCollateBForm {
    Q_OBJECT
public:
    TTreasuryGLCollateBForm();

protected:
    void OpenJournal() override;
};
