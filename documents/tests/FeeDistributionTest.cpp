// Document fees spread over the lines in both currencies: each method's
// shares, the last line taking the rounding rest (so the shares add up to
// the fee exactly), the zero divisors, and a fee line at a new rate.

#include "documents/entry/FeeDistribution.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>

namespace {

using FeeDistribution::Decimal;
using FeeDistribution::FeeAmount;
using FeeDistribution::LineMeasure;
using FeeDistribution::Share;

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

// The shares as "local/docCur" texts joined by blanks.
QString Text(const std::vector<Share>& shares)
{
    QStringList parts;
    for (const Share& s : shares)
        parts << s.local.ToString() + u'/' + s.docCur.ToString();
    return parts.join(u' ');
}

// Lines by total, document total and quantity.
std::vector<LineMeasure> Lines(std::initializer_list<std::array<const char*, 3>> rows)
{
    std::vector<LineMeasure> lines;
    for (const auto& r : rows)
        lines.push_back({D(r[0]), D(r[1]), D(r[2]), Decimal()});
    return lines;
}

TEST(FeeDistribution, EachMethodGivesItsSharesAndTheLastLineTheRest)
{
    struct Case {
        const char* method;
        const char* local;
        const char* docCur;
        std::vector<LineMeasure> lines;
        FeeDistribution::NetTotals net;
        const char* expected;
    };
    const std::vector<LineMeasure> three = Lines({{"10", "10", "1"}, {"20", "20", "2"}, {"30", "30", "3"}});
    const Case cases[] = {
        // Half of the remaining 66.67 is 33.335, rounded away from zero.
        {"A", "100", "100", three, {D("60"), D("60")}, "33.33/33.33 33.34/33.34 33.33/33.33"},
        {"A", "700", "100", three, {D("60"), D("60")}, "233.33/33.33 233.34/33.34 233.33/33.33"},
        {"S", "10", "10", Lines({{"30", "30", "1"}, {"70", "70", "1"}}), {D("100"), D("100")}, "3/3 7/7"},
        // 10 x 1/3 = 3.33 twice; the last line takes 3.34.
        {"S", "10", "10", Lines({{"1", "1", "0"}, {"1", "1", "0"}, {"1", "1", "0"}}), {D("3"), D("3")},
         "3.33/3.33 3.33/3.33 3.34/3.34"},
        // Local and document totals are each their own proportion.
        {"S", "30", "10", Lines({{"60", "10", "0"}, {"30", "30", "0"}}), {D("90"), D("40")}, "20/2.5 10/7.5"},
        // A net total of 0 puts the fee on the last line.
        {"S", "10", "10", Lines({{"0", "0", "1"}, {"0", "0", "1"}}), {D("0"), D("0")}, "0/0 10/10"},
        {"Q", "10", "10", Lines({{"0", "0", "1"}, {"0", "0", "3"}}), {}, "2.5/2.5 7.5/7.5"},
        {"Q", "10", "10", Lines({{"5", "5", "0"}, {"5", "5", "0"}, {"5", "5", "0"}}), {}, "0/0 0/0 10/10"},
        {"V", "12.34", "1.76", three, {}, "0/0 0/0 12.34/1.76"},
        // Lines without weight (the sales side) give "W" to the last line;
        // weighed lines (the purchase side) share it by Weight1.
        {"W", "12.34", "1.76", three, {}, "0/0 0/0 12.34/1.76"},
        {"W", "10", "1", {{D("1"), D("1"), D("9"), D("1")}, {D("1"), D("1"), D("0"), D("3")}}, {}, "2.5/0.25 7.5/0.75"},
        {"W", "10", "10", {{D("1"), D("1"), D("1"), D("0")}, {D("1"), D("1"), D("1"), D("0")}}, {}, "0/0 10/10"},
        {"N", "10", "10", three, {}, "0/0 0/0 0/0"},
        {"X", "10", "10", three, {}, "0/0 0/0 0/0"},
        {"A", "10", "10", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.expected);
        EXPECT_EQ(Text(FeeDistribution::DistributeFee({QLatin1String(c.method), D(c.local), D(c.docCur)}, c.lines, c.net, {2, 2})),
                  QLatin1String(c.expected));
    }
}

// Odd amounts over awkward weights: every method's shares add up to the
// fee exactly in both currencies, at the digits of each currency.
TEST(FeeDistribution, SharesAddUpToTheFeeInBothCurrencies)
{
    const std::vector<LineMeasure> lines = Lines({{"3.17", "0.45", "1.5"}, {"11", "1.57", "7"}, {"0.01", "0", "0.25"}});
    for (const char* method : {"A", "S", "Q", "V", "W"}) {
        for (const char* amount : {"0.01", "1", "100", "99.99", "12345.67"}) {
            const Decimal local = D(amount) * D("7.13");
            const std::vector<Share> shares =
                FeeDistribution::DistributeFee({QLatin1String(method), local, D(amount)}, lines, {D("14.18"), D("2.02")}, {2, 3});
            Decimal sumLocal, sumDoc;
            for (const Share& s : shares) {
                sumLocal += s.local;
                sumDoc += s.docCur;
                EXPECT_EQ(s.local, s.local.Round(2));
                EXPECT_EQ(s.docCur, s.docCur.Round(3));
            }
            EXPECT_EQ(sumLocal, local.Round(2)) << method << ' ' << amount;
            EXPECT_EQ(sumDoc, D(amount)) << method << ' ' << amount;
        }
    }
}

TEST(FeeDistribution, SeveralFeesAddUpPerLine)
{
    const std::vector<LineMeasure> lines = Lines({{"30", "30", "1"}, {"70", "70", "3"}});
    const std::vector<FeeAmount> fees = {{QStringLiteral("S"), D("10"), D("10")},
                                         {QStringLiteral("A"), D("5"), D("5")},
                                         {QStringLiteral("N"), D("100"), D("100")},
                                         {QStringLiteral("Q"), D("1"), D("1")}};
    EXPECT_EQ(Text(FeeDistribution::DistributeFees(fees, lines, {D("100"), D("100")}, {2, 2})), QStringLiteral("5.75/5.75 10.25/10.25"));
}

// After a rate change the document amounts follow the local ones and
// PaidFC follows LineTotalFC in proportion.
TEST(FeeDistribution, FeeLineAtANewRate)
{
    struct Case {
        const char* lineTotal;
        const char* taxSum;
        const char* oldFC;
        const char* paidFC;
        const char* rate;
        const char* expected;
    };
    const Case cases[] = {
        {"700", "91", "80", "50", "7", "100 13 62.5"},
        {"100", "13", "100", "40", "6.5", "15.38 2 6.15"},
        {"100", "13", "0", "40", "2", "50 6.5 0"},   // no old amount: nothing paid
        {"100", "13", "100", "40", "0", "100 13 40"}, // a rate of 0 counts as 1
    };
    for (const Case& c : cases) {
        const FeeDistribution::FeeAtRate r = FeeDistribution::RecomputeAtRate(D(c.lineTotal), D(c.taxSum), D(c.oldFC), D(c.paidFC), D(c.rate), 2);
        EXPECT_EQ(r.lineTotalFC.ToString() + u' ' + r.taxSumFC.ToString() + u' ' + r.paidFC.ToString(), QLatin1String(c.expected));
    }
}

} // namespace
