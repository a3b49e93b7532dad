// The next stock count of a warehouse row, as one table: weeks to a
// weekday, months to a day (leap and common February, a mid-month day, no
// day), days, an empty cycle unit and a length of 0.

#include "modules/itemcatalog/ItemRecordRules.h"

#include "controls/QXUtils.h"

#include <gtest/gtest.h>

#include <QDate>

using ItemRecordRules::NextCountDate;
using platform::DateTime;

TEST(StockCountDate, OneTableOfCycles)
{
    const struct {
        const char* unit;
        int period, day;
        QDate last, want;
    } cases[] = {
        {"W", 2, 1, QDate(2026, 12, 30), QDate(2027, 1, 11)},   // a Wednesday: the Monday of the week 2 weeks on
        {"W", 1, 0, QDate(2026, 12, 30), QDate(2027, 1, 6)},    // no weekday: 7 days on
        {"M", 1, 31, QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {"M", 1, 31, QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"M", 1, 15, QDate(2025, 1, 31), QDate(2025, 2, 15)},
        {"M", 1, 0, QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"D", 10, 0, QDate(2025, 1, 31), QDate(2025, 2, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.last.toString(Qt::ISODate).toStdString());
        const auto next = NextCountDate(QLatin1String(c.unit), c.period, c.day, DateTime::FromDate(c.last));
        EXPECT_FALSE(next.clear);
        ASSERT_TRUE(next.date.has_value());
        EXPECT_EQ(next.date->Date(), c.want);
    }
    // An empty unit clears length, day and next date; no last count or a
    // length of 0 keeps the stored next date.
    EXPECT_TRUE(NextCountDate(QString(), 3, 1, DateTime::FromDate(QDate(2025, 1, 1))).clear);
    const auto kept = NextCountDate(QStringLiteral("D"), 0, 0, DateTime::FromDate(QDate(2025, 1, 1)));
    EXPECT_FALSE(kept.clear);
    EXPECT_FALSE(kept.date.has_value());
    EXPECT_FALSE(NextCountDate(QStringLiteral("M"), 1, 5, std::nullopt).date.has_value());
}

// The dialog's rows and the stock count's save take one rule: every cycle
// the dialog keeps gives the date the count writes; a row without a unit
// (written by an import, say) is counted by months when it has a length,
// while the dialog empties its cycle when it is posted.
TEST(StockCountDate, TheDialogAndTheCountShareTheRule)
{
    const DateTime last = DateTime::FromDate(QDate(2025, 1, 31));
    for (const char* unit : {"D", "W", "M", "X"})
        for (int period : {0, 1, 3})
            for (int day : {0, 3, 31}) {
                SCOPED_TRACE(std::string(unit) + " " + std::to_string(period) + " " + std::to_string(day));
                EXPECT_EQ(NextCountDate(QLatin1String(unit), period, day, last).date,
                          QXUtils::NextCountDate(last, QLatin1String(unit), period, day));
            }
    EXPECT_EQ(QXUtils::NextCountDate(last, QString(), 1, 15)->Date(), QDate(2025, 2, 15));
    EXPECT_FALSE(QXUtils::NextCountDate(last, QString(), 0, 15).has_value());
}
