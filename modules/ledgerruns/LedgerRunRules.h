#pragma once
// The pure rules of the period-end runs (no server, no form): the next due
// day of a recurring template, the lists' search conditions, which line
// fields a new voucher copies, and the sign of a reversing voucher's
// amounts.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace ledgerruns {

// One step of a recurring template's NextDate from next:
//   D  value days later (value 1 or more);
//   W  seven days later, then on weekday value (1 Monday … 7 Sunday) of that
//      week, or of the next week when that weekday has passed in it;
//   M  the next month, on day value (1 to 31), or its last day;
//   S, H, Y  3, 6 or 12 months later on next's day, or the month's last day;
//   any other code: no date (never due again).
// A D, W or M value outside its range raises platform::Error naming it: the
// template module never stores one, and a step of 0 days would make the
// template due on every run.
std::optional<QDate> AdvanceNextDate(const QString& frequency, const std::optional<int>& value, const QDate& next);

// The search condition of the recurring run's list for a typed text (empty
// for an empty text); every text enters as a quoted literal.
QString TemplateSearch(const QString& text);
// The same for the reversal run's list.
QString ReversalSearch(const QString& text);

// "DocEntry IN (1,2,…)", each id once, in the order given.
QString KeyList(const QList<int>& entries);

// Whether a voucher line takes a field of the same name from its source
// line: everything but the line's own voucher, dates and status.
bool IsCopiedLineField(const QString& fieldName);

// The amounts of a reversing line that change sign (where not 0): the home
// and line-currency amounts of both sides, the line total and the quantity.
// The foreign sides follow the home ones, so the reversing voucher takes
// back the foreign balances too.
const QStringList& ReversedLineFields();
// The header sums that change sign.
const QStringList& ReversedHeaderFields();

} // namespace ledgerruns
