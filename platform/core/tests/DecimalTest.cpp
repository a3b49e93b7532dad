/*
 * Checks decimal arithmetic by comparing printed texts and expected errors. Most checks read text
 * through D, apply one operation and compare what S prints, so a wrong last digit shows as clearly
 * as a wrong value. The helpers and Nines38 are shared by several tests, but no state passes
 * between tests. Tables hold ordinary and halfway cases, a seeded loop covers doubles, and the
 * last test walks both sides of the limits: 38 digits in all, of which up to 38 may be decimals.
 */
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace platform;

namespace {

// Malformed text fails the check but yields a default value, so the test goes on and names the
// text. Text beyond the range behaves differently: FromString throws RangeError straight through
// D, which the range test relies on for 1e38.
Decimal D(const char* text)
{
    auto d = Decimal::FromString(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

QString S(const Decimal& d)
{
    return d.ToString();
}

// This is 10^38 - 1, the greatest magnitude: adding 1 to it must throw.
const char* const Nines38 = "99999999999999999999999999999999999999";

} // namespace

TEST(Decimal, ReadsTextsAndDoublesAsWritten)
{
    // Two limits round here, 38 significant digits and 38 decimals. 5e-39 has one significant
    // digit but needs a 39th decimal, so it rounds up to 1e-38, while 1e-39 rounds to 0.
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"0", "0"},          {"-0.000", "0"},    {" 12.50 ", "12.5"}, {"+.5", "0.5"},       {"5.", "5"},
        {"-0.001", "-0.001"}, {"1e3", "1000"},   {"1.5E-7", "0.00000015"}, {"007.0100", "7.01"},
        // The 39th significant digit rounds half away.
        {"1.000000000000000000000000000000000000049", "1"},
        {"1.000000000000000000000000000000000000050", "1.0000000000000000000000000000000000001"},
        {"-0.99999999999999999999999999999999999999951", "-1"},
        {"1e-39", "0"}, {"5e-39", "0.00000000000000000000000000000000000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(D(c.text)), QLatin1String(c.value)) << c.text;
    // These go to FromString directly, since D would count the expected refusal as a failure. They
    // are read as UTF-8 because the last one is a full-width digit, which Latin-1 cannot hold.
    for (const char* bad : {"", " ", "-", ".", "1.2.3", "1e", "1e+", "12a", "0x10", "inf", "nan", "1,5", "１"})
        EXPECT_FALSE(Decimal::FromString(QString::fromUtf8(bad)).has_value()) << bad;

    // A double is its shortest round-trip text, not its binary expansion.
    struct Double {
        double value;
        const char* text;
    } doubles[] = {{2.675, "2.675"}, {1.005, "1.005"}, {0.1 + 0.2, "0.30000000000000004"}, {-1e-7, "-0.0000001"},
                   {1e20, "100000000000000000000"}, {123456789.125, "123456789.125"}};
    for (const Double& d : doubles)
        EXPECT_EQ(S(Decimal::FromDouble(d.value)), QLatin1String(d.text));
    // NaN and infinity have no decimal value, and 1e39 needs 40 digits before the point.
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()), RangeError);
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()), RangeError);
    EXPECT_THROW(Decimal::FromDouble(1e39), RangeError);

    // Unassigned, Null and blank text count as zero here, although FromString refuses the same
    // blank text.
    EXPECT_EQ(S(Decimal::FromVariant(Variant())), QStringLiteral("0"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant::Null())), QStringLiteral("0"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant(QStringLiteral("  ")))), QStringLiteral("0"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant(QStringLiteral("0.285")))), QStringLiteral("0.285"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant(2.675))), QStringLiteral("2.675"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant(true))), QStringLiteral("1"));
    // The magnitude is 2^53 + 1, which a double cannot hold; a detour through double would end in
    // 992.
    EXPECT_EQ(S(Decimal::FromVariant(Variant(qint64(-9007199254740993)))), QStringLiteral("-9007199254740993"));
    // The magnitude 2147483648 does not fit a signed 32-bit integer, so negating the value in its
    // own type would overflow.
    EXPECT_EQ(S(Decimal::FromVariant(Variant(std::numeric_limits<std::int32_t>::min()))), QStringLiteral("-2147483648"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant(std::int32_t(2101)))), QStringLiteral("2101"));
    EXPECT_EQ(S(Decimal::FromVariant(Variant(Currency::FromUnits(-12345)))), QStringLiteral("-1.2345"));
    EXPECT_THROW(Decimal::FromVariant(Variant(QStringLiteral("abc"))), ConversionError);
    EXPECT_THROW(Decimal::FromVariant(Variant(QByteArray("1"))), ConversionError);
}

// The halves that binary doubles get wrong, and products and quotients
// exact before the one rounding.
// Every double reads as its shortest round-trip text and writes back as
// the same double: short decimals, long fractions and random bit patterns.
TEST(Decimal, DoublesRoundTripThroughTheirShortestText)
{
    // A fixed seed repeats the same bit sequence, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        double v;
        switch (i % 3) {
        // The cast comes before the subtraction so that the numerator can go negative: it runs
        // from -10^12 to 10^12 - 1, divided by 10^0 to 10^9.
        case 0: v = double(std::int64_t(random() % 2000000000000) - 1000000000000) / std::pow(10.0, double(random() % 10)); break;
        case 1: v = std::uniform_real_distribution<double>(-1e6, 1e6)(random); break;
        default: {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            // Keeps values whose shortest text fits a Decimal. Below 1e37 there are at most 37
            // digits before the point; at 1e-20 a 17-digit value ends at the 36th decimal. The
            // continue leaves the switch and starts the next round of the loop, so many random
            // patterns are passed over.
            if (!std::isfinite(v) || std::fabs(v) >= 1e37 || std::fabs(v) < 1e-20)
                continue;
        }
        }
        const Decimal d = Decimal::FromDouble(v);
        QString shortest = QString::number(v, 'f', QLocale::FloatingPointShortest);
        // Zeros are cut only after a point; without this test 100 would shrink to 1.
        if (shortest.contains(u'.')) {
            while (shortest.endsWith(u'0'))
                shortest.chop(1);
            if (shortest.endsWith(u'.'))
                shortest.chop(1);
        }
        // Decimal prints no negative zero, so the reference text must drop the sign too.
        if (shortest == QLatin1String("-0"))
            shortest = QStringLiteral("0");
        ASSERT_EQ(d.ToString(), shortest) << v;
        ASSERT_EQ(d.ToDouble(), v) << shortest.toStdString();
    }
}

TEST(Decimal, RoundsHalvesAwayFromZeroExactly)
{
    // The doubles nearest 1.005 and 2.675 lie below the written half and would round down. Asking
    // for more digits than the value has leaves it unchanged, as 1.23 to 4 shows, and a carry may
    // run into the whole part: 9.995 becomes 10.
    struct Case {
        const char* value;
        int digits;
        const char* rounded;
    } cases[] = {
        {"1.005", 2, "1.01"},   {"2.675", 2, "2.68"},   {"-2.675", 2, "-2.68"}, {"0.125", 2, "0.13"},
        {"0.124999", 2, "0.12"}, {"2.5", 0, "3"},       {"-2.5", 0, "-3"},      {"9.995", 2, "10"},
        {"1.23", 4, "1.23"},    {"0.0000005", 6, "0.000001"}, {"0.00000049999999999999", 6, "0"},
        {"12345678901234567890.125", 2, "12345678901234567890.13"},
        {"860132370.2749998", 2, "860132370.27"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(D(c.value).Round(c.digits)), QLatin1String(c.rounded)) << c.value << " to " << c.digits;
    // The exact product is 0.855, a half, so it goes up to 0.86.
    EXPECT_EQ(S((Decimal::FromDouble(0.285) * Decimal::FromInteger(3)).Round(2)), QStringLiteral("0.86"));
    // The exact product is 860132370.2749998. Rounding it to six decimals on the way would give
    // .275000 and then .28, so nothing may be rounded before the final step.
    EXPECT_EQ(S((D("17.314") * D("530.77") * D("93596.91")).Round(2)), QStringLiteral("860132370.27"));
    EXPECT_EQ(S((D("0.1") + D("0.2"))), QStringLiteral("0.3"));
    EXPECT_EQ(S(D("1.10") - D("1.1")), QStringLiteral("0"));
    EXPECT_TRUE(D("1.50") == D("1.5"));
    EXPECT_TRUE(D("-2") < D("-1.99999"));
    // Bringing both values to one scale would take 76 digits, so the comparison must manage
    // without overflowing.
    EXPECT_TRUE(D(Nines38) > D("0.00000000000000000000000000000000000001"));
    EXPECT_THROW(D("1").Round(-1), RangeError);
    EXPECT_THROW(D("1").Round(39), RangeError);

    // The quotient is rounded once, half away from zero, whichever operand carries the sign: 1 /
    // -8 is -0.125 and gives -0.13. 1234567890.123457 / 2 is 617283945.0617285, again a half, and
    // ends in 729.
    struct Quotient {
        const char* a;
        const char* b;
        int digits;
        const char* q;
    } quotients[] = {
        {"1", "3", 6, "0.333333"},    {"2", "3", 6, "0.666667"},   {"-2", "3", 6, "-0.666667"},
        {"25", "12", 2, "2.08"},      {"1", "8", 2, "0.13"},       {"-1", "8", 2, "-0.13"},
        {"1", "-8", 2, "-0.13"},      {"0", "7", 2, "0"},          {"100", "0.000001", 0, "100000000"},
        {"0.000001", "3000000", 6, "0"}, {"0.0000015", "1", 6, "0.000002"},
        {"1234567890.123457", "2", 6, "617283945.061729"},
        // Long division past 38 digits of the dividend.
        {"10000000000000000000000000000000", "10000000000000000000000000000000", 10, "1"},
        {"1", "99999999999999999999999999999999999999", 38, "0.00000000000000000000000000000000000001"},
    };
    for (const Quotient& c : quotients)
        EXPECT_EQ(S(Decimal::Divide(D(c.a), D(c.b), c.digits)), QLatin1String(c.q)) << c.a << " / " << c.b;
    EXPECT_THROW(Decimal::Divide(D("1"), D("0"), 2), RangeError);
}

TEST(Decimal, RangeEdgesThrowInsteadOfWrapping)
{
    // The range is symmetric, so negating the greatest value must work.
    const Decimal max = D(Nines38);
    EXPECT_EQ(S(max), QLatin1String(Nines38));
    EXPECT_EQ(S(-max), QLatin1String("-") + QLatin1String(Nines38));
    EXPECT_THROW(max + Decimal::FromInteger(1), RangeError);
    EXPECT_THROW(-max - Decimal::FromInteger(1), RangeError);
    EXPECT_THROW(max * D("1.1"), RangeError);
    // 10^19 squared is 10^38, just one above the greatest value.
    EXPECT_THROW(D("10000000000000000000") * D("10000000000000000000"), RangeError);
    EXPECT_THROW(Decimal::Divide(max, D("0.1"), 0), RangeError);
    EXPECT_THROW(Decimal::Divide(D("1"), D("1"), 39), RangeError);
    EXPECT_THROW(D("100000000000000000000000000000000000000"), RangeError);   // 39 digits before the point
    EXPECT_THROW(D("1e38"), RangeError);
    // The scale is checked even when the value is zero.
    EXPECT_THROW(Decimal::FromUnits(0, 39), RangeError);
    // Scales add in a product; beyond 38 decimals it refuses.
    EXPECT_THROW(D("0.0000000000000000001") * D("0.00000000000000000001"), RangeError);
    EXPECT_EQ(S(D("0.0000000000000000001") * D("0.0000000000000000001")),
              QStringLiteral("0.00000000000000000000000000000000000001"));
    // A sum of a large and a small value that only just fits.
    EXPECT_EQ(S(D("9999999999999999999999999999999999999.8") + D("0.1")), QStringLiteral("9999999999999999999999999999999999999.9"));
    // The exact sum ends in .91 and needs 39 digits; it must throw rather than lose the last one.
    EXPECT_THROW(D("9999999999999999999999999999999999999.9") + D("0.01"), RangeError);

    // Currency counts ten-thousandths in 64 bits, so its maximum is 922337203685477.5807. A fifth
    // decimal of 4 rounds down onto it, while a 5 rounds up past it and throws.
    EXPECT_EQ(D("922337203685477.58074").ToCurrency(), Currency::FromUnits(std::numeric_limits<std::int64_t>::max()));
    EXPECT_THROW(D("922337203685477.58075").ToCurrency(), RangeError);
    EXPECT_EQ(D("-1.23455").ToCurrency(), Currency::FromUnits(-12346));
    EXPECT_EQ(D("2.675").ToDouble(), 2.675);
    EXPECT_EQ(D("-0.30000000000000004").ToDouble(), -(0.1 + 0.2));
    // A double cannot hold 38 nines; the nearest one is 1e38.
    EXPECT_EQ(D(Nines38).ToDouble(), 1e38);
    EXPECT_EQ(D("0.1").ToVariant().Type(), VariantType::Double);
}
