#pragma once
// The conditions of the month frame and the year comparison frame on the
// report source's DocYear and DocMonth columns, checked in the frames' order;
// a failed check names the control to focus and the message to raise.

#include <QString>

#include <optional>

namespace analysiskit {

inline constexpr int FirstYear = 1500;   // the year spin buttons' range
inline constexpr int LastYear = 2500;

struct PeriodCondition {
    QString condition;       // empty when a check failed
    QString focus;           // the control of the failed check
    QString error;
};

// A typed year bounded to the spin range; none for an empty or unreadable text.
std::optional<int> BoundedYear(const QString& text);

// The month frame: "DocYear = 2024 AND DocMonth >= 1 AND DocMonth <= 6".
PeriodCondition MonthCondition(const QString& value, const QString& yearText, std::optional<int> firstMonth,
                               std::optional<int> lastMonth);

// The year comparison frame, the comparison year (edBeginYear) and the year
// under review (edEndYear): "(DocYear = 2023 OR DocYear = 2024)  AND DocMonth
// >= 1 AND DocMonth <= 5"; each year's message follows its own field.
PeriodCondition ComparisonCondition(const QString& item, const QString& comparisonYearText,
                                    const QString& yearText, std::optional<int> firstMonth,
                                    std::optional<int> lastMonth);

} // namespace analysiskit
