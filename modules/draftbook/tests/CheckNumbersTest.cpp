// The cheque number functions as one table: the pattern, the unused list
// read and written, the typed take-out list with its refusals, putting a
// number back, and a book of two thousand million numbers handled as one
// range.

#include "modules/draftbook/CheckNumbers.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using namespace draftbook;

namespace {

// Gives back the message of the platform::Error that ParseTyped or Take throws, or an empty string
// when the typed list is accepted. Parsing runs inside the try block, so bad syntax and refused
// numbers come back the same way. The three-star pattern makes number 16 read "No.016".
QString Failure(const Ranges& unused, const QString& typed, std::int64_t begin, std::int64_t end)
{
    try {
        Take(unused, ParseTyped(typed), begin, end, QStringLiteral("No.***"));
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(CheckNumbers, Pattern)
{
    // The first run of stars takes the number, padded with zeros to the run's width: 7 in two
    // stars is "07". A wider number is written in full, so 123 makes the text one character
    // longer. A second run of stars stays as it is, as in "A05B**".
    const struct {
        const char* pattern;
        std::int64_t number;
        const char* shown;
    } cases[] = {{"00B678**88", 26, "00B6782688"}, {"00B678**88", 7, "00B6780788"},
                 {"00B678**88", 123, "00B67812388"}, {"A**B**", 5, "A05B**"}, {"****", 0, "0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(QString::fromUtf8(c.pattern), c.number), QString::fromUtf8(c.shown)) << c.pattern;
    EXPECT_EQ(FormatRange(QStringLiteral("00B678**88"), 26, 50), QStringLiteral("00B6782688 - 00B6785088"));
    EXPECT_EQ(FormatRange(QStringLiteral("00B678**88"), 26, 26), QStringLiteral("00B6782688"));
}

TEST(CheckNumbers, UnusedList)
{
    EXPECT_EQ(ParseUnused(QStringLiteral("7-7")), (Ranges{{7, 7}}));
    EXPECT_EQ(WriteUnused(ParseUnused(QStringLiteral("1,6-15,17,19-20"))), QStringLiteral("1,6-15,17,19-20"));
    // Adjacent ranges are joined on writing: 1-3 and 4 become "1-4".
    EXPECT_EQ(WriteUnused(Ranges{{1, 3}, {4, 4}, {6, 6}}), QStringLiteral("1-4,6"));
    EXPECT_TRUE(ParseUnused(QString()).isEmpty());
    EXPECT_TRUE(WriteUnused({}).isEmpty());
    // The stored list must ascend without overlap, so "5-3" throws here although ParseTyped
    // accepts it.
    for (const char* bad : {"5-3", "3,2", "1-4,4", "a", "1,,2"})
        EXPECT_THROW(ParseUnused(QString::fromUtf8(bad)), platform::Error) << bad;
}

TEST(CheckNumbers, TakeOut)
{
    const Ranges book{{1, 20}};
    const TakeOut out = Take(book, ParseTyped(QStringLiteral("2-5,16,18")), 1, 20, QStringLiteral("*"));
    EXPECT_EQ(out.taken, (QList<std::int64_t>{2, 3, 4, 5, 16, 18}));
    EXPECT_EQ(WriteUnused(out.unused), QStringLiteral("1,6-15,17,19-20"));
    // A range whose end is below its start takes nothing.
    EXPECT_TRUE(Take(book, ParseTyped(QStringLiteral("5-3")), 1, 20, QStringLiteral("*")).taken.isEmpty());
    // The last numbers leave nothing.
    EXPECT_TRUE(Take(Ranges{{7, 7}}, ParseTyped(QStringLiteral("7")), 7, 7, QStringLiteral("*")).unused.isEmpty());

    // The failure names the first number that cannot be taken, in typed order. In "3-8,7" number 3
    // is already gone, so the repeated 7 is not reached; in "19-22" numbers 19 and 20 pass and 21
    // is named.
    const Ranges used{{1, 1}, {6, 20}};   // 2 .. 5 taken
    const struct {
        const char* typed;
        const char* failure;
    } refusals[] = {{"16,16", "输入支票号码[No.016]重复。"},
                    {"3-8,7", "输入支票号码[No.003]已领用。"},
                    {"6-9,8-10", "输入支票号码[No.008]重复。"},
                    {"19-22", "输入支票号码[No.021]超出购置支票起止码。"},
                    {"0", "输入支票号码[No.000]超出购置支票起止码。"},
                    {"4", "输入支票号码[No.004]已领用。"},
                    {"2-x", "输入支票号码无效。"},
                    {"7,,8", "输入支票号码无效。"},
                    {"4294967296", "输入支票号码无效。"}};
    for (const auto& r : refusals)
        EXPECT_EQ(Failure(used, QString::fromUtf8(r.typed), 1, 20), QString::fromUtf8(r.failure)) << r.typed;
}

TEST(CheckNumbers, PutBack)
{
    EXPECT_EQ(PutBack({}, 9), (Ranges{{9, 9}}));
    // Number 2 closes the gap between 1 and 3-4, so both neighbours merge into one range.
    EXPECT_EQ(PutBack(Ranges{{1, 1}, {3, 4}}, 2), (Ranges{{1, 4}}));
    EXPECT_EQ(PutBack(Ranges{{5, 6}}, 1), (Ranges{{1, 1}, {5, 6}}));
}

TEST(CheckNumbers, HugeBookStaysRanges)
{
    const Ranges book = ParseUnused(QStringLiteral("1-2000000000"));
    const TakeOut out = Take(book, ParseTyped(QStringLiteral("1000000000,1999999999-2000000000")), 1, 2000000000,
                             QStringLiteral("********"));
    EXPECT_EQ(out.taken.size(), 3);
    EXPECT_EQ(WriteUnused(out.unused), QStringLiteral("1-999999999,1000000001-1999999998"));
    // 2000000000 less the three taken: 999999999 numbers before the gap and 999999998 after it.
    EXPECT_EQ(Count(out.unused), 1999999997);
    EXPECT_EQ(Failure(out.unused, QStringLiteral("1999999999"), 1, 2000000000),
              QStringLiteral("输入支票号码[No.1999999999]已领用。"));
}
