#pragma once
// TTillDayrepBForm (module "FCJD", object type 2153, "现金日报表", "查阅"):
// every cash account and currency on one day ("统计日期 - "): the balance
// at the end of the day before, the day's receipts and payments with their
// line counts and the balance at the end of the day, in the account's
// currency and in local money; a "小计" row per currency and the "总计" in
// local money. The form is cashbank/AcctDayReportForm.h's over the cash
// journal (opening from the latest cashier closing before the day, else
// the account's opening). "明细账" or a double click opens the cash journal
// ("FCJL", "S:W") of the focused account for the day; nothing is written.

#include "modules/cashbank/AcctDayReportForm.h"

namespace till {
// The cash journal's figures: openings from the journal closings or the
// account row, the cash journal's sums per period (opening items count).
const cashbank::ReportSpec& CashDayReport();
} // namespace till

class TTillDayrepBForm : public TAcctDayReportForm {
    Q_OBJECT
public:
    TTillDayrepBForm();
};
