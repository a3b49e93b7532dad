// The month frame's and the year comparison frame's conditions and checks.

#include "modules/analysiskit/PeriodCondition.h"

#include <gtest/gtest.h>

namespace {

using analysiskit::ComparisonCondition;
using analysiskit::MonthCondition;
using std::nullopt;

// Folds either outcome into one string, so a single expected column covers both: a non-empty
// condition is returned alone, otherwise the focus field and its message, as in "edFieldName:
// ...". If a result carried both, only the condition would show.
std::string Text(const analysiskit::PeriodCondition& c)
{
    return (c.condition.isEmpty() ? c.focus + QStringLiteral(": ") + c.error : c.condition).toStdString();
}

// The value must be present but never appears in the condition. Equal months pass, so 6 and 6 give
// a one-month range, and a year of blanks counts as missing.
TEST(PeriodCondition, MonthFrame)
{
    // Each failing row spoils one input only, so the order of the checks among themselves is not
    // pinned here.
    const struct {
        const char* value;
        const char* year;
        std::optional<int> first;
        std::optional<int> last;
        const char* expected;
    } cases[] = {
        {"DocTotal", "2024", 3, 5, "DocYear = 2024 AND DocMonth >= 3 AND DocMonth <= 5"},
        {"DocTotal", "2024", 6, 6, "DocYear = 2024 AND DocMonth >= 6 AND DocMonth <= 6"},
        {"DocTotal", "0999", 1, 2, "DocYear = 1500 AND DocMonth >= 1 AND DocMonth <= 2"},   // bounded to the spin range
        {"DocTotal", "9999", 1, 2, "DocYear = 2500 AND DocMonth >= 1 AND DocMonth <= 2"},
        {"", "2024", 1, 2, "edFieldName: 必须选择分析值！"},
        {"DocTotal", "  ", 1, 2, "edBeginYear: 必须输入汇总年份！"},
        {"DocTotal", "2024", nullopt, 2, "edBeginMonth: 必须输入汇总开始月份！"},
        {"DocTotal", "2024", 1, nullopt, "edEndMonth: 必须输入汇总截止月份！"},
        {"DocTotal", "2024", 5, 3, "edBeginMonth: 汇总开始月份不能大于截止月份！"},   // the range never inverts
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(MonthCondition(QString::fromUtf8(c.value), QString::fromUtf8(c.year), c.first, c.last)),
                  c.expected)
            << c.value << ' ' << c.year;
}

// The parentheses matter because AND binds tighter than OR: without them the months would limit
// only the second year. Equal years stay as a doubled OR term, and the two spaces before AND
// belong to the exact text compared.
TEST(PeriodCondition, ComparisonFrame)
{
    const struct {
        const char* item;
        const char* comparisonYear;
        const char* year;
        std::optional<int> first;
        std::optional<int> last;
        const char* expected;
    } cases[] = {
        {"0", "2023", "2024", 1, 5, "(DocYear = 2023 OR DocYear = 2024)  AND DocMonth >= 1 AND DocMonth <= 5"},
        {"0", "2024", "2024", 1, 12, "(DocYear = 2024 OR DocYear = 2024)  AND DocMonth >= 1 AND DocMonth <= 12"},
        {"", "2023", "2024", 1, 5, "edFieldName: 必须选择分析项！"},
        {"0", "", "2024", 1, 5, "edBeginYear: 必须输入比较年份！"},   // each message follows its field
        {"0", "2023", "", 1, 5, "edEndYear: 必须输入汇总年份！"},
        {"0", "2023", "2024", 7, 5, "edBeginMonth: 汇总开始月份不能大于截止月份！"},
    };
    // The label leaves out item and months, so several rows print "2023 2024"; tell them apart by
    // the expected text.
    for (const auto& c : cases)
        EXPECT_EQ(Text(ComparisonCondition(QString::fromUtf8(c.item), QString::fromUtf8(c.comparisonYear),
                                           QString::fromUtf8(c.year), c.first, c.last)),
                  c.expected)
            << c.comparisonYear << ' ' << c.year;
}

} // namespace
