// The period layout rules on plain rows: the new table, 12 ↔ 13 periods,
// the year shift over February, and the re-spacing after an edited start.

#include "modules/navhub/PeriodLayout.h"

#include <gtest/gtest.h>

namespace p = PeriodLayout;

namespace {

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Gives the position of a period, or -1 when the year has no such number. Tests that index with
// the result need the row to exist, because the cast to size_t would turn -1 into a huge index.
int IndexOf(const p::Rows& rows, int year, int no)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].year == year && rows[i].no == no)
            return int(i);
    return -1;
}

// Every period ends the day before the next one starts.
void ExpectContiguous(const p::Rows& rows)
{
    // Comparing i + 1 with the size keeps an empty table out of the loop; size() - 1 would wrap
    // around. A failed ASSERT leaves this helper, not the test that called it.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        ASSERT_EQ(rows[i].to, rows[i + 1].from.addDays(-1)) << rows[i].code.toStdString();
}

} // namespace

TEST(PeriodLayout, NewTableIsFiftyYearsOfCalendarMonths)
{
    // Fifty years of 12 rows make 600, and the last year is 2023 + 49 = 2072. An id is year * 100
    // + number, hence 202301 and 207212.
    const p::Rows rows = p::NewTable(2023);
    ASSERT_EQ(rows.size(), 600u);
    EXPECT_EQ(rows.front().periodId, 202301);
    EXPECT_EQ(rows.front().code, QStringLiteral("2023-01"));
    EXPECT_EQ(rows.front().name, QStringLiteral("2023年第1期"));
    // Index 13 is the second row of the second year: 12 rows for 2023, then January and February
    // 2024, a leap year.
    EXPECT_EQ(rows[13].from, D(2024, 2, 1));
    EXPECT_EQ(rows[13].to, D(2024, 2, 29));
    EXPECT_EQ(rows.back().periodId, 207212);
    EXPECT_EQ(rows.back().to, D(2072, 12, 31));
    for (const p::PeriodRow& r : rows)
        ASSERT_TRUE(r.active == u"Y" && r.locked == u"N" && !r.glPost && !r.cashierPost && !r.invPost);
    ExpectContiguous(rows);
}

TEST(PeriodLayout, ThirteenthPeriodTakesTheLastDayAndGivesItBack)
{
    p::Rows rows = p::NewTable(2024);
    p::SplitThirteenth(rows);
    // Every one of the 50 years gains a row: 50 * 13 = 650.
    ASSERT_EQ(rows.size(), 650u);
    // Both references are read before the next call that may change the rows, since adding or
    // removing rows could leave them dangling.
    const p::PeriodRow& twelve = rows[std::size_t(IndexOf(rows, 2024, 12))];
    const p::PeriodRow& thirteen = rows[std::size_t(IndexOf(rows, 2024, 13))];
    EXPECT_EQ(twelve.from, D(2024, 12, 1));
    EXPECT_EQ(twelve.to, D(2024, 12, 30));
    EXPECT_EQ(thirteen.periodId, 202413);
    EXPECT_EQ(thirteen.code, QStringLiteral("2024-13"));
    EXPECT_EQ(thirteen.name, QStringLiteral("2024年第13期"));
    EXPECT_EQ(thirteen.from, D(2024, 12, 31));
    EXPECT_EQ(thirteen.to, D(2024, 12, 31));
    p::SplitThirteenth(rows);   // a second click adds nothing
    EXPECT_EQ(rows.size(), 650u);
    ExpectContiguous(rows);

    // Joining removes the thirteenth rows of all years and moves the end of period 12 from 30 back
    // to 31 December.
    p::JoinThirteenth(rows);
    EXPECT_EQ(rows.size(), 600u);
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 12))].to, D(2024, 12, 31));
    EXPECT_EQ(IndexOf(rows, 2030, 13), -1);
    ExpectContiguous(rows);
}

TEST(PeriodLayout, ShiftDateByYearsKeepsMonthEnds)
{
    struct Case {
        QDate from;
        int years;
        QDate to;
    };
    // The last day of February stays the last day in both directions. From a leap year 28 February
    // counts as the day before the last and becomes 27, but 27 February of a common year stays 27
    // in a leap year.
    for (const Case& c : {Case{D(2024, 2, 29), 1, D(2025, 2, 28)}, Case{D(2024, 2, 28), 1, D(2025, 2, 27)},
                          Case{D(2023, 2, 28), 1, D(2024, 2, 29)}, Case{D(2023, 2, 27), 1, D(2024, 2, 27)},
                          Case{D(2024, 1, 31), 1, D(2025, 1, 31)}, Case{D(2024, 4, 15), -3, D(2021, 4, 15)},
                          Case{D(2025, 2, 28), -1, D(2024, 2, 29)}})
        EXPECT_EQ(p::ShiftDateByYears(c.from, c.years), c.to) << c.from.toString(Qt::ISODate).toStdString();
}

TEST(PeriodLayout, ShiftYearsRenamesButKeepsPeriodIds)
{
    p::Rows rows = p::NewTable(2023);
    // Year, code, name and dates move together, while the id keeps the year it was made with, so
    // after a shift an id no longer tells the year of its row.
    p::ShiftYears(rows, 1);
    EXPECT_EQ(rows.front().year, 2024);
    EXPECT_EQ(rows.front().periodId, 202301);
    EXPECT_EQ(rows.front().code, QStringLiteral("2024-01"));
    EXPECT_EQ(rows.front().name, QStringLiteral("2024年第1期"));
    EXPECT_EQ(rows[1].to, D(2024, 2, 29));   // month end kept
    EXPECT_EQ(rows.back().to, D(2073, 12, 31));
    ExpectContiguous(rows);
}

TEST(PeriodLayout, StartRefusalsNameThePeriod)
{
    // An empty text means that the start is accepted.
    const p::Rows rows = p::NewTable(2024);
    EXPECT_EQ(p::StartRefusal(rows, 0, D(1990, 1, 1)), QString());   // the first period has none before it
    // The new start must lie after the start of the period before it. That period starts on 1
    // December 2024, so the same day is refused and 2 December is accepted.
    EXPECT_EQ(p::StartRefusal(rows, IndexOf(rows, 2025, 1), D(2024, 12, 1)),
              QStringLiteral("第1期开始日期不能早于上一年最后一期开始日期!"));
    EXPECT_EQ(p::StartRefusal(rows, IndexOf(rows, 2025, 1), D(2024, 12, 2)), QString());
    // Period 3 starts on 1 March 2025, so 20 February would put period 4 before it.
    EXPECT_EQ(p::StartRefusal(rows, IndexOf(rows, 2025, 4), D(2025, 2, 20)),
              QStringLiteral("第4期开始日期不能早于第3期开始日期!"));
}

TEST(PeriodLayout, MidMonthStartSpacesTheYearAndEveryLaterYear)
{
    p::Rows rows = p::NewTable(2024);
    // The edited start also sets the end of the period before it, 14 March, and the day of the
    // month for the periods that follow in the year.
    p::RecalcPeriodStarts(rows, IndexOf(rows, 2024, 3), D(2024, 3, 15), false);
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 2))].to, D(2024, 3, 14));
    for (int n = 3; n <= 12; ++n)
        EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, n))].from, D(2024, n, 15)) << n;
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 12))].to, D(2024, 12, 31));   // 2025 period 1 is untouched by the pattern
    // Later years repeat the pattern from the same period on, so periods 1 and 2 of 2031 keep
    // their calendar starts.
    for (int n = 3; n <= 12; ++n)
        EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2031, n))].from, D(2031, n, 15)) << n;
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2031, 1))].from, D(2031, 1, 1));
    EXPECT_EQ(rows.back().to, D(2073, 12, 31));
    ExpectContiguous(rows);
}

TEST(PeriodLayout, MonthEndStartKeepsEveryLaterPeriodAtMonthEnd)
{
    p::Rows rows = p::NewTable(2024);
    // 31 January is a month end, so each following start is the last day of its own month, not day
    // 31 cut down once and then carried on as 29.
    p::RecalcPeriodStarts(rows, IndexOf(rows, 2024, 1), D(2024, 1, 31), false);
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 2))].from, D(2024, 2, 29));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 3))].from, D(2024, 3, 31));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 4))].from, D(2024, 4, 30));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 12))].from, D(2024, 12, 31));
    // Later years keep February's last day; 2025 has 28 days there.
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2025, 2))].from, D(2025, 2, 28));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2028, 2))].from, D(2028, 2, 29));
    ExpectContiguous(rows);
}

TEST(PeriodLayout, LeapYearPatternDayBeforeFebruaryEnd)
{
    // A pattern of 28 February in a leap year is "the day before the last":
    // 27 February in a common year, 28 in the next leap year.
    p::Rows rows = p::NewTable(2024);
    // The 28 in 2028 fits a shift from the edited year itself. Going year by year through 27
    // February 2027 would give 27, as a common year's 27 stays 27.
    p::RecalcPeriodStarts(rows, IndexOf(rows, 2024, 2), D(2024, 2, 28), false);
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2025, 2))].from, D(2025, 2, 27));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2028, 2))].from, D(2028, 2, 28));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 3))].from, D(2024, 3, 28));
    ExpectContiguous(rows);
}

TEST(PeriodLayout, FirstPeriodEditMovesThePreviousYearsEnd)
{
    p::Rows rows = p::NewTable(2024);
    // Period 1 of 2025 may start in the calendar year before, as 26 December is later than the
    // start of period 12. The 26th then carries through 2025, and period 1 of 2026 starts on 26
    // December 2025.
    p::RecalcPeriodStarts(rows, IndexOf(rows, 2025, 1), D(2024, 12, 26), false);
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 12))].to, D(2024, 12, 25));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2025, 2))].from, D(2025, 1, 26));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2026, 1))].from, D(2025, 12, 26));
    ExpectContiguous(rows);
}

TEST(PeriodLayout, ThirteenthPeriodStartsADayEarlier)
{
    p::Rows rows = p::NewTable(2024);
    p::SplitThirteenth(rows);
    // Twelve monthly steps from 1 January 2024 would reach 1 January 2025, where the next year
    // starts. One day earlier gives period 13 its single day, 31 December, and period 12 ends on
    // the 30th.
    p::RecalcPeriodStarts(rows, IndexOf(rows, 2024, 1), D(2024, 1, 1), true);
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 13))].from, D(2024, 12, 31));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2024, 12))].to, D(2024, 12, 30));
    EXPECT_EQ(rows[std::size_t(IndexOf(rows, 2030, 13))].from, D(2030, 12, 31));
    ExpectContiguous(rows);
}
