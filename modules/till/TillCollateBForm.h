#pragma once
// TTillCollateBForm (module "FCJG", object type 2155, "现金对账", "清单"):
// the ledger collation (cashbank/LedgerCollateBForm.h) of one cash account
// and currency, cash side, and on the opening and closing rows the total of
// the count sheet of the day before the range and of its last day.
// "日记账明细" or a double click opens the cash journal (FCJL, "S:W") of the
// account, currency and range. Without cash accounts the account box shows
// "无" and the four rows carry only their labels. Nothing is written.

#include "modules/cashbank/LedgerCollateBForm.h"

class TTillCollateBForm : public TLedgerCollateBForm {
    Q_OBJECT
public:
    TTillCollateBForm();

protected:
    void AfterCompute(const QDate& begin, const QDate& end) override;
    void OpenJournal() override;

private:
    // The count sheet of day on the current row (CheckDate, CheckValue(FC)).
    void PutCount(const QDate& day);
};
