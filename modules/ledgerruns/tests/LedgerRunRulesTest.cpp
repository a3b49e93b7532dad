// The pure rules of the period-end runs: the next due day of a recurring
// template and the quoting of the lists' search texts.

#include "modules/ledgerruns/LedgerRunRules.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using ledgerruns::AdvanceNextDate;

// Runs AdvanceNextDate over a table in which an expected nullopt stands for no further date.
TEST(LedgerRunRules, NextDateStepsByFrequency)
{
    struct Case {
        const char* what;
        const char* frequency;
        std::optional<int> value;
        QDate from;
        std::optional<QDate> expected;
    };
    // 4 March 2026 is a Wednesday and 8 March a Sunday, so the W rows cover a weekday before,
    // after and equal to the starting one. The two M 31 rows differ only in the length of
    // February, 28 days in 2026 and 29 in 2028. The X row carries a value to show that a value
    // alone does not make an unknown code step.
    const Case cases[] = {
        {"D every 3 days", "D", 3, QDate(2026, 12, 30), QDate(2027, 1, 2)},
        {"W Monday from a Wednesday: the Monday of the week after next", "W", 1, QDate(2026, 3, 4), QDate(2026, 3, 16)},
        {"W Friday from a Wednesday: a week and two days", "W", 5, QDate(2026, 3, 4), QDate(2026, 3, 13)},
        {"W Wednesday from a Wednesday: a week", "W", 3, QDate(2026, 3, 4), QDate(2026, 3, 11)},
        {"W Sunday from a Sunday", "W", 7, QDate(2026, 3, 8), QDate(2026, 3, 15)},
        {"M 31 from 31 January: the last day of February", "M", 31, QDate(2026, 1, 31), QDate(2026, 2, 28)},
        {"M 31 in a leap year", "M", 31, QDate(2028, 1, 31), QDate(2028, 2, 29)},
        {"M 15 from December: January of the next year", "M", 15, QDate(2026, 12, 20), QDate(2027, 1, 15)},
        {"S from 30 November: the last day of February", "S", std::nullopt, QDate(2026, 11, 30), QDate(2027, 2, 28)},
        {"H from 31 August: the last day of February", "H", std::nullopt, QDate(2026, 8, 31), QDate(2027, 2, 28)},
        {"Y from 29 February: 28 February of the next year", "Y", std::nullopt, QDate(2028, 2, 29), QDate(2029, 2, 28)},
        {"O (once): never again", "O", std::nullopt, QDate(2026, 3, 4), std::nullopt},
        {"T (template only): never", "T", std::nullopt, QDate(2026, 3, 4), std::nullopt},
        {"an unknown code: never", "X", 2, QDate(2026, 3, 4), std::nullopt},
        {"lower-case code", "d", 1, QDate(2026, 3, 4), QDate(2026, 3, 5)},
    };
    // The row's description is printed on a failure, as the dates alone would not tell which case
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(AdvanceNextDate(QString::fromLatin1(c.frequency), c.value, c.from), c.expected) << c.what;
}

// Tries the values just outside each range and a missing one. D has no upper limit, so only 0 and
// no value are tried for it. A missing value is printed as -1.
TEST(LedgerRunRules, ValuesOutsideTheirRangeAreRefused)
{
    struct Case {
        const char* frequency;
        std::optional<int> value;
    };
    // A day step of 0 would leave the template due on every run.
    for (const Case& c : {Case{"D", 0}, Case{"D", std::nullopt}, Case{"W", 0}, Case{"W", 8}, Case{"M", 0}, Case{"M", 32},
                          Case{"M", std::nullopt}})
        EXPECT_THROW(AdvanceNextDate(QString::fromLatin1(c.frequency), c.value, QDate(2026, 3, 4)), platform::Error)
            << c.frequency << " " << c.value.value_or(-1);
}

// The text holds a quote, a bracket and a comment mark, so the literal would end after the O if
// the quote were not doubled.
TEST(LedgerRunRules, SearchTextsEnterAsQuotedLiterals)
{
    const QString text = QStringLiteral("O'Brien') OR 1=1 --");
    // Both conditions begin with the DocSNum test and contain equality tests, so the same checks
    // fit both.
    for (const QString& condition : {ledgerruns::TemplateSearch(text), ledgerruns::ReversalSearch(text)}) {
        // Every quote of the text is doubled: no test ends inside it.
        EXPECT_TRUE(condition.contains(QStringLiteral("= 'O''Brien'') OR 1=1 --'"))) << condition.toStdString();
        // Matches only a quote left single; the doubled form reads 'O''B and does not contain this
        // text.
        EXPECT_FALSE(condition.contains(QStringLiteral("'O'B"))) << condition.toStdString();
        EXPECT_TRUE(condition.startsWith(QStringLiteral("DocSNum LIKE 'O''Brien'') OR 1=1 --%'")));
    }
    // A default QString is null, and isEmpty holds for it as well as for an empty text.
    EXPECT_TRUE(ledgerruns::TemplateSearch(QString()).isEmpty());
    EXPECT_TRUE(ledgerruns::ReversalSearch(QString()).isEmpty());
}
