#pragma once
// The bank journal against the general ledger (module "FBJG", object type
// 2148, "银行存款与总账对账", "查阅"): for one bank account and currency
// over a date range, the opening, the debits, the credits and the closing
// of the cashier and of the ledger with their differences
// (cashbank/LedgerCollate.h, bank side). "明细帐" or a double click opens
// the bank journal list (FBJL) of the same account, currency and range.

#include "modules/cashbank/CashierListForm.h"

class TDateifFrame;

class TTreasuryGLCollateBForm : public TCashierListForm {
    Q_OBJECT
public:
    TTreasuryGLCollateBForm();
    ~TTreasuryGLCollateBForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateShellActions() override;
    void UpdateState() override;
    void SortBy() override {}
    // "明细帐".
    void ShowJournal();

    TDateifFrame* DateFrame = nullptr;
};
