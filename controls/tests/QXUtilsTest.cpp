#include "controls/QXUtils.h"

#include "platform/core/Errors.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QXUtils;
using platform::DateTime;
using platform::Variant;
using platform::VariantType;

// Failure messages show texts as text, not as escaped bytes.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace platform {
static void PrintTo(const DateTime& d, std::ostream* os)
{
    *os << d.ToString().toStdString();
}
} // namespace platform

namespace {

DateTime D(int y, int m, int d)
{
    return DateTime::FromDate(QDate(y, m, d));
}

DateTime DT(int y, int m, int d, int h, int mi, int s = 0, int ms = 0)
{
    return DateTime::FromParts(QDate(y, m, d), QTime(h, mi, s, ms));
}

QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// ---- Chinese capital figures ----------------------------------------------

TEST(QXUtilsMoney, Words)
{
    struct Case {
        double amount;
        const char* words;
    } cases[] = {
        {0.05, "伍分"},
        {0.5, "伍角整"},
        {1, "壹元整"},
        {1.05, "壹元零伍分"},
        {1.5, "壹元伍角整"},
        {10.1, "壹拾元壹角整"},
        {10.5, "壹拾元伍角整"},
        {12.05, "壹拾贰元零伍分"},
        {100, "壹佰元整"},
        {101, "壹佰零壹元整"},
        {1005, "壹仟零伍元整"},
        {1010, "壹仟零壹拾元整"},
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        {105000, "壹拾万伍仟元整"},
        {1000000.01, "壹佰万元零壹分"},
        {10000001, "壹仟万零壹元整"},
        {100000000, "壹亿元整"},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {1000000000000, "壹万亿元整"},
        {-3, "负叁元整"},
        {-12.3, "负壹拾贰元叁角整"},
        // One "零" for a run of zeros, also across the 万 and 亿 groups.
        {100005000, "壹亿零伍仟元整"},
        {100000001, "壹亿零壹元整"},
        {101000000, "壹亿零壹佰万元整"},
        {10500000, "壹仟零伍拾万元整"},
        {1000100000000, "壹万零壹亿元整"},
        {1000000005000, "壹万亿零伍仟元整"},
        {1000000000005, "壹万亿零伍元整"},
        // Rounded to fen, halves away from zero on the decimal text.
        {1.005, "壹元零壹分"},
        {0.995, "壹元整"},
        {0.125, "壹角叁分"},
        {-0.125, "负壹角叁分"},
        // Every digit and unit up to 16 integer digits.
        {1000000000000000, "壹仟万亿元整"},
        {9007199254740991.0, "玖仟零柒万壹仟玖佰玖拾贰亿伍仟肆佰柒拾肆万零玖佰玖拾壹元整"},
        // Large amounts: the fen come from the exact fraction (…4.125 and
        // …345.671875 as stored), which scaling by 100 would lose or round to even.
        {12345678901234.125, "壹拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元壹角叁分"},
        {123456789012345.67, "壹佰贰拾叁万肆仟伍佰陆拾柒亿捌仟玖佰零壹万贰仟叁佰肆拾伍元陆角柒分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyToChineseUpper(c.amount), Q(c.words)) << c.amount;
}

TEST(QXUtilsMoney, AmountsThatRoundToZeroAreZeroYuan)
{
    // 0 and every amount below half a fen are the same amount on paper.
    for (double amount : {0.0, -0.0, 0.001, -0.001, 0.00499})
        EXPECT_EQ(MoneyToChineseUpper(amount), Q("零元整")) << amount;
}

TEST(QXUtilsMoney, AmountsWithoutWordsAreRefused)
{
    for (double amount : {1e16, -1e16, 1e20, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()})
        EXPECT_THROW(MoneyToChineseUpper(amount), platform::RangeError) << amount;
}

TEST(QXUtilsWords, DigitsAndMonths)
{
    const std::pair<int, const char*> digits[] = {
        {0, "零"},     {5, "伍"},     {9, "玖"},       {10, "壹拾"},   {11, "拾壹"},   {19, "拾玖"},
        {20, "贰拾"},  {21, "贰拾壹"}, {29, "贰拾玖"}, {30, "叁拾"},   {31, "叁拾壹"}, {32, "叁拾贰"},
        {33, ""},      {-1, ""},
    };
    for (const auto& [n, words] : digits)
        EXPECT_EQ(DigitToChineseUpper(n), Q(words)) << n;

    const std::pair<int, const char*> months[] = {
        {1, "一月"}, {2, "二月"}, {9, "九月"}, {10, "十月"}, {11, "十一月"}, {12, "十二月"}, {0, ""}, {13, ""},
    };
    for (const auto& [m, name] : months)
        EXPECT_EQ(MonthToChineseName(m), Q(name)) << m;
}

TEST(QXUtilsWords, DateParts)
{
    EXPECT_EQ(DateToChineseUpper("Y", D(2013, 10, 15)), Q("贰零壹叁"));
    EXPECT_EQ(DateToChineseUpper("Y", D(2000, 1, 1)), Q("贰零零零"));

    const std::pair<int, const char*> months[] = {
        {1, "零壹"}, {2, "零贰"}, {3, "叁"}, {9, "玖"}, {10, "零壹拾"}, {11, "拾壹"}, {12, "拾贰"},
    };
    for (const auto& [m, words] : months)
        EXPECT_EQ(DateToChineseUpper("M", D(2013, m, 1)), Q(words)) << m;

    const std::pair<int, const char*> days[] = {
        {1, "零壹日"},     {5, "零伍日"},     {9, "零玖日"},   {10, "零壹拾日"}, {11, "壹拾壹日"},
        {15, "壹拾伍日"},  {19, "壹拾玖日"},  {20, "零贰拾日"}, {21, "贰拾壹日"}, {29, "贰拾玖日"},
        {30, "零叁拾日"},  {31, "叁拾壹日"},
    };
    for (const auto& [d, words] : days)
        EXPECT_EQ(DateToChineseUpper("D", D(2013, 1, d)), Q(words)) << d;

    // Any other part: the whole date.
    for (const char* part : {"", "YMD", "y"})
        EXPECT_EQ(DateToChineseUpper(part, D(2013, 10, 15)), Q("贰零壹叁年零壹拾月壹拾伍日")) << part;
    EXPECT_EQ(DateToChineseUpper("", DT(2013, 2, 20, 10, 30)), Q("贰零壹叁年零贰月零贰拾日"));
}

// ---- Rounding --------------------------------------------------------------

TEST(QXUtilsRounding, HalfAwayDecidedOnText)
{
    const std::pair<double, std::int64_t> cases[] = {
        {2.5, 3},    {-2.5, -3},   {2.4, 2},          {-2.4, -2},       {0.5, 1},       {-0.5, -1},
        {3.5, 4},    {4.0, 4},     {2.675 * 100, 268}, {1.5e-7, 0},     {-0.0, 0},
        // 15 significant digits: the stored 0.49999999999999994 shows as 0.5.
        {0.49999999999999994, 1},
        // A whole number beyond 15 digits shows in exponent form: rounded plainly.
        {4503599627370497.0, 4503599627370497},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfAwayToInt(value), expected) << value;

    for (double value : {1e20, -1e20, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(RoundHalfAwayToInt(value), platform::RangeError) << value;
}

TEST(QXUtilsRounding, ToDigits)
{
    struct Case {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},  {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {1.2345, 3, 1.235}, {2.5, 0, 3},
        {-2.5, 0, -3},     {123.456, 0, 123},  {0.0001, 2, 0},   {1234.5678, 6, 1234.5678},
        // Nothing left to round at that scale: unchanged, not overflowed.
        {1e300, 2, 1e300}, {0.1, 255, 0.1},    {123456789.123, 20, 123456789.123},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDigits(c.value, c.digits), c.expected) << c.value << " " << c.digits;

    EXPECT_THROW(RoundToDigits(1.5, -1), platform::RangeError);
    EXPECT_THROW(RoundToDigits(1.5, 256), platform::RangeError);

    EXPECT_EQ(SafeDivide(10, 0, 2), 0.0);
    EXPECT_DOUBLE_EQ(SafeDivide(2, 3, 2), 0.67);
    EXPECT_DOUBLE_EQ(SafeDivide(-1, 3, 4), -0.3333);
}

TEST(QXUtilsRounding, ByMethod)
{
    struct Case {
        const char* method;
        double value;
        double expected;
    } cases[] = {
        {"N", 3.14159, 3.14159},
        {"", 3.14159, 3.14159},
        {"1.5", 3.27, 3.5},
        {"1.5", 3.24, 3.0},
        {"1.5", 3.76, 4.0},
        {"1.5", 3.25, 3.5},
        {"1.5", 3.75, 4.0},
        {"0.5", 12.3, 10},
        {"0.5", 13, 15},
        {"0.5", 17.5, 20},
        {"2.5", 1.234, 1.25},
        // Negative values mirror the positive ones.
        {"1.5", -3.27, -3.5},
        {"1.5", -3.24, -3.0},
        {"0.5", -13, -15},
        {"0.5", -17.5, -20},
        // Whole-number methods round halves to even.
        {"2", 2.5, 2.5},
        {"2", 1.234, 1.23},
        {"0", 2.5, 2},
        {"0", 3.5, 4},
        {"0", -2.5, -2},
        {"2", 1e300, 1e300},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundByMethod(c.method, c.value), c.expected) << c.method << " " << c.value;

    for (const char* bad : {"abc", ".5", "x.5", "1,5"})
        EXPECT_THROW(RoundByMethod(bad, 1.0), platform::ConversionError) << bad;
    EXPECT_THROW(RoundByMethod("-1", 1.0), platform::RangeError);
}

TEST(QXUtilsRounding, UpToInt)
{
    const std::pair<double, double> cases[] = {
        {2.3, 3}, {2.0, 2}, {0.1, 1}, {0.0, 0}, {-2.3, -3}, {-2.0, -2}, {-0.1, -1}, {1e20, 1e20},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundUpToInt(value), expected) << value;
}

// ---- Texts -----------------------------------------------------------------

TEST(QXUtilsText, Padding)
{
    EXPECT_EQ(PadStr("12", 5, u'0', true), "00012");
    EXPECT_EQ(PadStr("12", 5, u' ', false), "12   ");
    EXPECT_EQ(PadStr("12345", 5, u'0', true), "12345");
    EXPECT_EQ(PadStr("123456", 4, u'0', true), "123456");   // never cut
    EXPECT_EQ(PadStr("", 3, u'*', false), "***");
    EXPECT_EQ(PadStr("ab", 0, u'*', false), "ab");
    // Lengths count characters.
    EXPECT_EQ(PadStr(QStringLiteral(u"中文"), 4, u' ', false), QStringLiteral(u"中文  "));
    EXPECT_EQ(PadStr(QString::fromUtf8("\xF0\xA0\x80\x80"), 2, u'x', true),
              QString::fromUtf8("x\xF0\xA0\x80\x80"));

    EXPECT_EQ(IntToPaddedStr(42, 5, u'0', true), "00042");
    EXPECT_EQ(IntToPaddedStr(42, 4, u' ', false), "42  ");
    EXPECT_EQ(IntToPaddedStr(123456, 4, u'0', true), "123456");
}

TEST(QXUtilsText, ReplaceMarkerRun)
{
    struct Case {
        const char* mask;
        std::int64_t number;
        const char* expected;
    } cases[] = {
        {"PO****", 42, "PO0042"},
        {"PO****", 123456, "PO123456"},   // not cut
        {"A**B***", 7, "A07B***"},        // only the first run
        {"****-2013", 0, "0000-2013"},
        {"NOMARK", 5, "NOMARK"},
        {"", 5, ""},
        {"X****", -5, "X-005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceText(c.mask, c.number, u'*'), Q(c.expected)) << c.mask;
    EXPECT_EQ(ReplaceText("SO###", 9, u'#'), "SO009");
}

TEST(QXUtilsText, GuidForm)
{
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString a = NewGUIDString();
    const QString b = NewGUIDString();
    EXPECT_EQ(a.size(), 38);
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

TEST(QXUtilsText, FileNameParts)
{
    struct Case {
        const char* path;
        const char* base;
        const char* ext;
    } cases[] = {
        {"C:\\doc\\report.final.pdf", "report.final", "pdf"},
        {"/home/clerk/合同.扫描件.jpg", "合同.扫描件", "jpg"},
        {"invoice.xls", "invoice", "xls"},
        {".profile", ".profile", ""},
        {"/home/clerk/.a.b", ".a", "b"},
        {"README", "README", ""},
        {"/data/dir.v2/notes", "notes", ""},   // a dot in a folder is no extension
        {"name.", "name", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileBaseName(QString::fromUtf8(c.path)), Q(c.base)) << c.path;
        EXPECT_EQ(ExtractFileExtPart(QString::fromUtf8(c.path)), Q(c.ext)) << c.path;
    }
}

// ---- Dates -----------------------------------------------------------------

TEST(QXUtilsDates, SystemParsing)
{
    EXPECT_EQ(SystemDateSeparator(), u'-');

    const std::pair<const char*, std::optional<DateTime>> dates[] = {
        {"2013-03-05", D(2013, 3, 5)},
        {"2013-3-5", D(2013, 3, 5)},
        {" 2013-12-31 ", D(2013, 12, 31)},
        {"2012-02-29", D(2012, 2, 29)},
        {"2013-02-29", std::nullopt},
        {"2013-13-01", std::nullopt},
        {"2013/03/05", std::nullopt},
        {"2013.03.05", std::nullopt},
        {"13-3-5", std::nullopt},
        {"2013-003-05", std::nullopt},
        {"2013-03-05 08:30", std::nullopt},
        {"20130305", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : dates) {
        EXPECT_EQ(TryParseSystemDate(QString::fromUtf8(text)), expected) << text;
        EXPECT_EQ(IsValidDate(QString::fromUtf8(text)), expected.has_value()) << text;
    }

    const std::pair<const char*, std::optional<DateTime>> dateTimes[] = {
        {"2013-03-05", D(2013, 3, 5)},
        {"2013-03-05 08:30", DT(2013, 3, 5, 8, 30)},
        {"2013-3-5  8:05:09", DT(2013, 3, 5, 8, 5, 9)},
        {"2013-03-05 08:30:15.5", DT(2013, 3, 5, 8, 30, 15, 500)},
        {"2013-03-05T08:30", std::nullopt},
        {"2013-03-05 25:00", std::nullopt},
        {"2013-03-05 08", std::nullopt},
        {"2013-03-05 08:30 PM", std::nullopt},
    };
    for (const auto& [text, expected] : dateTimes)
        EXPECT_EQ(TryParseSystemDateTime(QString::fromUtf8(text)), expected) << text;
}

TEST(QXUtilsDates, ParseDateText)
{
    const std::pair<const char*, DateTime> accepted[] = {
        {"2013-03-05", D(2013, 3, 5)},
        {"2013-3-5 08:30", D(2013, 3, 5)},   // the time of day is dropped
        {"2013/3/5", D(2013, 3, 5)},
        {"20130305", D(2013, 3, 5)},
        {"20130305 08:30:00", D(2013, 3, 5)},
        {"2013.03.05", D(2013, 3, 5)},       // fails the first parse, read without separators
        {"2013.12.31 23:59", D(2013, 12, 31)},
    };
    for (const auto& [text, expected] : accepted)
        EXPECT_EQ(ParseDateText(QString::fromUtf8(text)), expected) << text;

    for (const char* text : {"", "abc", "20131305", "2013.3.5", "2013a0305", "2013-02-30", "0305"})
        EXPECT_THROW(ParseDateText(QString::fromUtf8(text)), platform::ConversionError) << text;
}

TEST(QXUtilsDates, FormatAndDateOnly)
{
    EXPECT_EQ(FormatDateYMD(DT(2013, 3, 5, 8, 30)), "2013-03-05");
    EXPECT_EQ(FormatDateYMD(D(987, 12, 1)), "0987-12-01");
    EXPECT_EQ(DateOnly(DT(2013, 3, 5, 23, 59, 59, 999)), D(2013, 3, 5));
}

TEST(QXUtilsDates, TextToVariant)
{
    struct Case {
        const char* text;
        VariantType type;
        Variant value;
    } cases[] = {
        {"42", VariantType::Integer, 42},
        {"-7", VariantType::Integer, -7},
        {"3000000000", VariantType::Int64, 3000000000LL},
        {"1.5", VariantType::Double, 1.5},
        {"1e3", VariantType::Double, 1000.0},
        {"2013-03-05", VariantType::DateTime, D(2013, 3, 5)},
        {"2013-03-05 08:30", VariantType::DateTime, DT(2013, 3, 5, 8, 30)},
        {"2013/03/05", VariantType::String, "2013/03/05"},
        {"abc", VariantType::String, "abc"},
        {"", VariantType::String, ""},
    };
    for (const auto& c : cases) {
        const Variant v = StrToVariant(QString::fromUtf8(c.text));
        EXPECT_EQ(v.Type(), c.type) << c.text;
        EXPECT_TRUE(v == c.value) << c.text;
    }
    // The date variant reads no numbers.
    const Variant n = StrToDateVariant("42");
    EXPECT_EQ(n.Type(), VariantType::String);
    EXPECT_EQ(n.ToString(), "42");
}

TEST(QXUtilsDates, IncWeekToWeekday)
{
    struct Case {
        DateTime date;
        int weeks;
        int weekday;
        DateTime expected;
    } cases[] = {
        {D(2013, 3, 6), 1, 1, D(2013, 3, 11)},     // Wednesday -> next week's Monday
        {D(2013, 3, 6), 1, 7, D(2013, 3, 17)},     // ... its Sunday
        {D(2013, 3, 6), 1, 0, D(2013, 3, 13)},     // no weekday: plain weeks
        {D(2013, 3, 6), -1, 5, D(2013, 3, 1)},
        {D(2012, 12, 31), 0, 7, D(2013, 1, 6)},    // ISO week across the year end
        {D(2012, 2, 27), 0, 3, D(2012, 2, 29)},
        {D(2013, 3, 6), 0, 8, D(2013, 3, 6)},
        {DT(2013, 3, 6, 9, 15), 2, 2, DT(2013, 3, 19, 9, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncWeekToWeekday(c.date, c.weeks, c.weekday), c.expected)
            << c.date.ToString().toStdString() << " " << c.weeks << " " << c.weekday;
}

TEST(QXUtilsDates, IncMonthToDay)
{
    struct Case {
        DateTime date;
        int months;
        int day;
        DateTime expected;
    } cases[] = {
        {D(2013, 1, 31), 1, 0, D(2013, 2, 28)},     // capped at the month's end
        {D(2012, 1, 31), 1, 0, D(2012, 2, 29)},     // leap year
        {D(2013, 12, 31), 2, 0, D(2014, 2, 28)},
        {D(2013, 3, 31), -1, 0, D(2013, 2, 28)},
        {D(2013, 3, 15), 1, 31, D(2013, 4, 30)},    // the day capped too
        {D(2012, 3, 15), -1, 31, D(2012, 2, 29)},
        {D(2013, 3, 15), 0, 1, D(2013, 3, 1)},
        {D(2013, 3, 15), 12, 20, D(2014, 3, 20)},
        {D(2013, 3, 15), 1, 32, D(2013, 4, 15)},    // no such day: date plus months only
        {DT(2013, 1, 31, 17, 45), 1, 0, DT(2013, 2, 28, 17, 45)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncMonthToDay(c.date, c.months, c.day), c.expected)
            << c.date.ToString().toStdString() << " " << c.months << " " << c.day;
}
