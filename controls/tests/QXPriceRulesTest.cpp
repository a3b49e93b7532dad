// The exact price rules: rounding by a list's method code (whole decimals,
// steps of 5, none), a price less a discount, a price with its tax.

#include "controls/QXPriceRules.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using platform::Decimal;

namespace {

// Goes through text so that a value such as 12.345 stays exact, which a double could not hold. The
// literal has to be a valid number.
Decimal D(const char* text)
{
    return Decimal::FromString(QString::fromLatin1(text)).value();
}

TEST(QXPriceRules, RoundByMethodCodes)
{
    // A whole code is the number of decimals, with halves going away from zero: 2.5 gives 3 and
    // -2.5 gives -3. With ".5" added, the last of those decimals moves in steps of 5: "2.5" means
    // steps of 0.05, so 12.34 is 246.8 steps, rounded to 247, which is 12.35.
    const struct {
        const char* method;
        const char* value;
        const char* expected;
    } cases[] = {
        {"N", "12.345", "12.345"},   {"", "12.345", "12.345"},    {" 2 ", "12.345", "12.35"},
        {"2", "-12.345", "-12.35"},  {"0", "2.5", "3"},           {"0", "-2.5", "-3"},
        // Steps of 5 in the second decimal: below 2.5 down, from 7.5 up.
        {"2.5", "12.32", "12.30"},   {"2.5", "12.3249", "12.30"}, {"2.5", "12.325", "12.35"},
        {"2.5", "12.34", "12.35"},   {"2.5", "12.3749", "12.35"}, {"2.5", "12.375", "12.40"},
        {"2.5", "12.399", "12.40"},  {"2.5", "-12.34", "-12.35"}, {"2.5", "0", "0"},
        // Steps of 5 units and of 0.5.
        {"0.5", "93.7", "95"},       {"0.5", "92.4", "90"},       {"1.5", "93.72", "93.5"},
        {"1.5", "93.76", "94"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXUtils::RoundByMethod(QString::fromLatin1(c.method), D(c.value)), D(c.expected))
            << c.method << " " << c.value << " -> " << QXUtils::RoundByMethod(QString::fromLatin1(c.method), D(c.value)).ToString().toStdString();
    // "39" is refused although it is a whole number, so the count of decimals has an upper limit.
    for (const char* bad : {"abc", ".5", "x.5", "-1", "39"})
        EXPECT_THROW(QXUtils::RoundByMethod(QString::fromLatin1(bad), D("1")), platform::ConversionError) << bad;
}

TEST(QXPriceRules, NetAndTaxedPrices)
{
    // The second argument is a percentage taken off: 33.333 less 10 % is 29.9997, which two
    // decimals turn into 30 and -1 leaves unrounded.
    EXPECT_EQ(QXUtils::NetPrice(D("100"), D("10"), 2), D("90"));
    EXPECT_EQ(QXUtils::NetPrice(D("95"), D("20"), 2), D("76"));
    EXPECT_EQ(QXUtils::NetPrice(D("33.333"), D("10"), 2), D("30"));
    EXPECT_EQ(QXUtils::NetPrice(D("33.333"), D("10"), -1), D("29.9997"));
    EXPECT_EQ(QXUtils::NetPrice(D("100"), D("2.5"), 2), D("97.5"));
    EXPECT_EQ(QXUtils::TaxedPrice(D("81"), D("13"), 2), D("91.53"));
    EXPECT_EQ(QXUtils::TaxedPrice(D("30"), D("9"), 2), D("32.7"));
    // The rounding applies even when the tax is zero, and negative prices mirror positive ones.
    EXPECT_EQ(QXUtils::TaxedPrice(D("0.125"), D("0"), 2), D("0.13"));
    EXPECT_EQ(QXUtils::TaxedPrice(D("-0.125"), D("0"), 2), D("-0.13"));
    EXPECT_EQ(QXUtils::TaxedPrice(D("33.33"), D("13"), -1), D("37.6629"));
}

} // namespace
