#pragma once
// Payment-term texts: the description built from a term's rule, limits and
// discount, and the display text of its day limits.
//
// Rules (PayTermCase): 1 cash on delivery, 2 prepaid, 3 within days, 4 by a
// day of the month, 5 days after the month's end, 6 by a day of the next
// month. For rules 4 and 6 the limits are days of the month (31: the
// month's end); otherwise numbers of days.

#include <QString>

namespace PayTermRules {

// rule, DueDays, DiscDays and DiscPrcnt; a discount exists when the
// percentage is not 0 (written with up to 15 significant digits, no
// trailing zeros).
QString BuildTermDesc(int rule, int dueDays, int discDays, double discPercent);
// A day limit as the grid shows it under a rule (0: counts as 1):
// "月底" for 31 and "n号" under rules 4 and 6, else "n天".
QString DayText(int rule, int days);

} // namespace PayTermRules
