#pragma once
// TTillCollateBForm (module "FCJG", object type 2155, "现金对账", "清单"):
// for one cash account and currency over a date range, the opening, the
// debits, the credits and the closing of the cash journal and of the
// ledger with their differences (cashbank/LedgerCollate.h, cash side), and
// on the opening and closing rows the total of the count sheet of the day
// before the range and of its last day. "日记账明细" or a double click
// opens the cash journal (FCJL, "S:W") of the account, currency and range.
// Without cash accounts the account box shows "无" and the four rows carry
// only their labels. Nothing is written.

#include "modules/cashbank/CashierListForm.h"

class TDateifFrame;

class TTillCollateBForm : public TCashierListForm {
    Q_OBJECT
public:
    TTillCollateBForm();
    ~TTillCollateBForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateShellActions() override;
    void UpdateState() override;
    void SortBy() override {}
    // "日记账明细".
    void ShowJournal();

    TDateifFrame* DateFrame = nullptr;

private:
    // The count sheet of day on the current row (CheckDate, CheckValue(FC)).
    void PutCount(const QDate& day);
};
