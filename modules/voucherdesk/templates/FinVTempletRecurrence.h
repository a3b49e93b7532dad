#pragma once
// The recurrence of a voucher template (type "02"): the frequency letter,
// its value and the next day the template is due, as the template module
// keeps them while the user chooses them. Today is the session's date
// ("DATE"), never the computer's clock; weekdays are ISO (Monday 1 to
// Sunday 7); a day of the month beyond the month's last day is the last day.
//
// Frequencies: D daily (value: the interval in days), W weekly (value: the
// weekday), M monthly (value: the day of the month), S quarterly, H
// half-yearly, Y yearly, O once (no value, due today), T template only (no
// value, never due).

#include <QDate>
#include <QString>

#include <optional>

namespace FinVTempletRecurrence {

inline constexpr int DefaultWeekday = 4;      // Thursday
inline constexpr int DefaultMonthDay = 26;
inline constexpr int WeekLength = 7;

struct Recurrence {
    std::optional<int> value;       // empty: no FrequencyValue
    std::optional<QDate> nextDate;  // empty: no NextDate
};

// A frequency letter just chosen: its default value and the first due day.
// D: 1, today; W: Thursday, the first Thursday on or after today; M: 26, the
// 26th of this month (also when it has passed); T: nothing; any other
// letter: no value, today.
Recurrence ForFrequency(const QString& frequency, const QDate& today);

// A value chosen under the frequency: D the interval (due today), W the
// weekday (the first day on or after today that falls on it), M the day of
// this month (the month's last day when it has fewer days). T and the other
// letters take no value: T nothing, the others today. A value outside its
// range (D below 1, W outside 1 to 7, M outside 1 to 31) or none under D, W
// or M is refused with a Chinese text (platform::Error).
Recurrence ForValue(const QString& frequency, const std::optional<int>& value, const QDate& today);

} // namespace FinVTempletRecurrence
