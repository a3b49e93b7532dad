/*
 * Checks the values typed in a period frame and builds the SQL condition on DocYear and DocMonth
 * from them. Each check runs in turn and the first that fails ends the work with a control name
 * and a message; only when all pass is the condition filled, with numbers alone.
 */
#include "modules/analysiskit/PeriodCondition.h"

#include <algorithm>

namespace analysiskit {

namespace {

PeriodCondition Failed(const char* focus, const char* error)
{
    // The empty condition is what marks a failure to the caller.
    return {QString(), QString::fromLatin1(focus), QString::fromUtf8(error)};
}

// The month checks both frames share; empty when they pass.
std::optional<PeriodCondition> MonthFailure(std::optional<int> first, std::optional<int> last)
{
    if (!first)
        return Failed("edBeginMonth", "必须输入汇总开始月份！");
    if (!last)
        return Failed("edEndMonth", "必须输入汇总截止月份！");
    if (*last < *first)
        return Failed("edBeginMonth", "汇总开始月份不能大于截止月份！");
    return std::nullopt;
}

QString MonthRange(int first, int last)
{
    // The leading " AND" lets the range follow a year condition directly.
    return QStringLiteral(" AND DocMonth >= %1 AND DocMonth <= %2").arg(first).arg(last);
}

} // namespace

std::optional<int> BoundedYear(const QString& text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // A number outside the range is moved to its nearest end, so "24" becomes 1500 and "9999"
    // becomes 2500.
    return std::clamp(year, FirstYear, LastYear);
}

PeriodCondition MonthCondition(const QString& value, const QString& yearText, std::optional<int> firstMonth,
                               std::optional<int> lastMonth)
{
    if (value.trimmed().isEmpty())
        return Failed("edFieldName", "必须选择分析值！");
    const std::optional<int> year = BoundedYear(yearText);
    if (!year)
        return Failed("edBeginYear", "必须输入汇总年份！");
    // Once this passes, both months hold a value and may be dereferenced below.
    if (auto failure = MonthFailure(firstMonth, lastMonth))
        return *failure;
    return {QStringLiteral("DocYear = %1").arg(*year) + MonthRange(*firstMonth, *lastMonth), QString(), QString()};
}

PeriodCondition ComparisonCondition(const QString& item, const QString& comparisonYearText, const QString& yearText,
                                    std::optional<int> firstMonth, std::optional<int> lastMonth)
{
    if (item.trimmed().isEmpty())
        return Failed("edFieldName", "必须选择分析项！");
    const std::optional<int> comparisonYear = BoundedYear(comparisonYearText);
    if (!comparisonYear)
        return Failed("edBeginYear", "必须输入比较年份！");
    const std::optional<int> year = BoundedYear(yearText);
    if (!year)
        return Failed("edEndYear", "必须输入汇总年份！");
    if (auto failure = MonthFailure(firstMonth, lastMonth))
        return *failure;
    // The brackets are needed because AND binds tighter than OR: without them the month range
    // would limit only the second year, and the comparison year would count in full.
    return {QStringLiteral("(DocYear = %1 OR DocYear = %2) ").arg(*comparisonYear).arg(*year) +
                MonthRange(*firstMonth, *lastMonth),
            QString(), QString()};
}

} // namespace analysiskit
