/*
 * Checks the value type that holds scalars, text, bytes and arrays, together with the currency and
 * date types it carries. The tests go from construction and conversion to equality, ordering and
 * the trip through QVariant, mostly as tables with one value per kind. Two tests go deeper: one
 * compares a fast currency conversion with a slow reference, and one moves values as raw bytes and
 * then checks that nothing was lost. The last two cover day numbers and the accepted date texts.
 */
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

using namespace platform;

// Both count as empty, yet they are not equal to each other. Null reads as 0 and as empty text,
// but equals neither Variant(0) nor an empty string.
TEST(Variant, UnassignedAndNullAreDistinct)
{
    Variant unassigned;
    Variant null = Variant::Null();
    EXPECT_TRUE(unassigned.IsUnassigned());
    EXPECT_FALSE(unassigned.IsNull());
    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(unassigned.IsEmpty());
    EXPECT_TRUE(null.IsEmpty());
    EXPECT_FALSE(unassigned == null);
    EXPECT_TRUE(null == Variant::Null());
    EXPECT_FALSE(null == Variant(0));
    EXPECT_FALSE(Variant(QString()) == null);
    // Null reads as the zero of every scalar type.
    EXPECT_EQ(null.ToInt(), 0);
    EXPECT_EQ(null.ToDouble(), 0.0);
    EXPECT_EQ(null.ToString(), QString());
    EXPECT_FALSE(null.ToBool());
    EXPECT_EQ(null.ToCurrency(), Currency());
}

TEST(Variant, TypesOfConstructors)
{
    // The string literal is the delicate row: a pointer converts to bool by a built-in conversion,
    // which C++ prefers to one through a class, so text needs a constructor of its own. A long
    // becomes Int64 even when the value is small.
    struct Case {
        Variant value;
        VariantType type;
    } cases[] = {
        {true, VariantType::Boolean},
        {42, VariantType::Integer},
        {qint64(1) << 40, VariantType::Int64},
        {42L, VariantType::Int64},
        {1.5, VariantType::Double},
        {Currency::FromUnits(15000), VariantType::Currency},
        {DateTime::FromDate(QDate(2013, 3, 5)), VariantType::DateTime},
        {"中文", VariantType::String},
        {QByteArray("\x01\x02", 2), VariantType::Bytes},
        {VariantArray{1, "a"}, VariantType::Array},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.Type(), c.type) << c.value.TypeName().toStdString();
}

TEST(Variant, ConversionsTable)
{
    // Whole numbers come from rounding halves to even, so 2.5 and 12.5 give 2 and 12 while 3.5
    // gives 4. Doubles print 15 significant digits, which is why the last row's text is shorter
    // than its integer; that integer ends in 680 because doubles of this size lie 16 apart.
    struct Case {
        Variant value;
        QString asString;
        double asDouble;
        qint64 asInt64;
    } cases[] = {
        {42, "42", 42, 42},
        {-7L, "-7", -7, -7},
        {2.5, "2.5", 2.5, 2},        // halves to even
        {3.5, "3.5", 3.5, 4},
        {-2.5, "-2.5", -2.5, -2},
        {true, "True", 1, 1},
        {false, "False", 0, 0},
        {Currency::FromUnits(125000), "12.5", 12.5, 12},
        {Currency::FromUnits(-1), "-0.0001", -0.0001, 0},
        {" 12 ", " 12 ", 12, 12},
        {"1.5e3", "1.5e3", 1500, 1500},
        {0.1, "0.1", 0.1, 0},
        {1e20, "1E20", 1e20, 0},   // int64 conversion checked separately
        {1.5e-7, "1.5E-7", 1.5e-7, 0},
        {123456789012345678.0, "1.23456789012346E17", 123456789012345678.0, 123456789012345680},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString.toStdString());
        EXPECT_EQ(c.value.ToString(), c.asString);
        EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.asDouble);
        // 1e20 is beyond the 64-bit range, so its 0 in the table is only a filler and is not
        // compared.
        if (c.asString != "1E20") {
            EXPECT_EQ(c.value.ToInt64(), c.asInt64);
        }
    }
    EXPECT_THROW(Variant(1e20).ToInt64(), ConversionError);
    // 2^40 is a valid Int64 but does not fit 32 bits; the conversion throws instead of cutting off
    // the high bits.
    EXPECT_THROW(Variant(qint64(1) << 40).ToInt(), ConversionError);
}

TEST(Variant, ImpossibleConversionsNameTheValue)
{
    // The error is caught by hand because its message is checked: it must quote the value and name
    // both the source and the target type.
    try {
        Variant("abc").ToInt();
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.Message().contains("\"abc\""));
        EXPECT_TRUE(e.Message().contains("(String)"));
        EXPECT_TRUE(e.Message().contains("(Integer)"));
    }
    // The C library's number parser accepts hexadecimal and "inf"; this conversion must not.
    EXPECT_THROW(Variant("0x10").ToDouble(), ConversionError);
    EXPECT_THROW(Variant("inf").ToDouble(), ConversionError);
    EXPECT_THROW(Variant("yes").ToBool(), ConversionError);
    EXPECT_THROW(Variant(QByteArray("x")).ToString(), ConversionError);
    EXPECT_THROW(Variant(VariantArray{}).ToDouble(), ConversionError);
    EXPECT_THROW(Variant("2013-02-30").ToDateTime(), ConversionError);
    EXPECT_THROW(Variant(1e300).ToCurrency(), ConversionError);
}

TEST(Variant, TextToBooleanAndDate)
{
    // Case and outer blanks do not matter, and numeric text is true when it is not zero.
    EXPECT_TRUE(Variant("TRUE").ToBool());
    EXPECT_FALSE(Variant(" false").ToBool());
    EXPECT_TRUE(Variant("2").ToBool());
    const DateTime d = Variant("2013-03-05 08:30").ToDateTime();
    EXPECT_EQ(d.Date(), QDate(2013, 3, 5));
    EXPECT_EQ(d.Time(), QTime(8, 30));
    // The time is printed with seconds here, while a value at midnight prints as a date alone.
    EXPECT_EQ(Variant(d).ToString(), "2013-03-05 08:30:00");
    EXPECT_EQ(Variant(DateTime::FromDate(QDate(2013, 3, 5))).ToString(), "2013-03-05");
}

TEST(Variant, CurrencyIsExact)
{
    EXPECT_EQ(Variant("0.1").ToCurrency().Units(), 1000);
    EXPECT_EQ(Variant(2.675).ToCurrency().Units(), 26750);
    EXPECT_EQ(Variant("1.23455").ToCurrency().Units(), 12346);   // half away from zero
    EXPECT_EQ(Variant("-1.23455").ToCurrency().Units(), -12346);
    // The noise in 0.30000000000000004 lies far below one unit, so both sides are 3000 units.
    EXPECT_EQ(Variant(0.1 + 0.2).ToCurrency(), Variant("0.3").ToCurrency());
    const Currency big = Currency::FromString(u"922337203685477.5807").value();
    // The largest amount is the largest 64-bit count of ten-thousandths. Text beyond it gives no
    // value, while a sum beyond it throws.
    EXPECT_EQ(big.Units(), INT64_MAX);
    EXPECT_FALSE(Currency::FromString(u"922337203685478").has_value());
    EXPECT_THROW(big + Currency::FromUnits(1), RangeError);
}

// FromDouble takes a value near whole units without its text: the units
// must be those the ten-decimal text rounds to, half away from zero, for
// money amounts, sums with binary noise, halves, values at the edge of the
// shortcut (1e15 units) and beyond it, and pseudo-random values at every
// scale up to eight decimals.
TEST(Variant, CurrencyFromDoubleIsTheRoundingOfItsDecimalText)
{
    // The slow reference: print ten decimals, then let the text parser round to units.
    const auto byText = [](double v) { return Currency::FromString(QString::number(v, 'f', 10)).value().Units(); };
    // 0.00005 is exactly half a unit as text and rounds to 1, and its negative to -1, while
    // 0.000049999 rounds to 0. The amounts around 99999999999.9999 and 100000000000.0001 lie just
    // below and just above 1e15 units.
    const double edges[] = {0.0, -0.0, 0.1, 0.1 + 0.2, 2.675, 1.23455, -1.23455, 0.00005, -0.00005, 0.000049999,
                            0.000025, 0.000075, 12.34565, 1e-9, -1e-9, 99999999999.9999, -99999999999.9999,
                            99999999999.99995, 99999999999.99997, 100000000000.0001, 123456789012.3456,
                            9999999999999.99, 919999999999999.0, 0.30000000000000004, 1234567.8949999999};
    for (double v : edges)
        EXPECT_EQ(Currency::FromDouble(v).Units(), byText(v)) << QString::number(v, 'g', 17).toStdString();
    // A shift-and-xor generator with a fixed start, so each run tests the same values. The start
    // must not be zero, since the generator would then stay at zero.
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    static constexpr double Tens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    for (int i = 0; i < 200000; ++i) {
        const int scale = int(next() % 9);
        // The exponent stops at 18 because 10^19 would overflow the signed 64-bit bound.
        const std::int64_t digits = std::int64_t(next() % 19);   // 10^0 … 10^18 units
        std::int64_t bound = 1;
        for (int d = 0; d < digits; ++d)
            bound *= 10;
        // The remainder is taken unsigned and the sign added afterwards, so k lies strictly
        // between -bound and bound; a bound of 1 gives 0.
        const std::int64_t k = std::int64_t(next() % std::uint64_t(bound)) * ((next() & 1) ? -1 : 1);
        double v = double(k) / Tens[scale];
        // Shifts every third value by up to 2e-16 of itself. The cast to int before subtracting 2
        // keeps the factor signed, from -2 to 2.
        if (i % 3 == 0)
            v += v * 1e-16 * double(int(next() % 5) - 2);   // a sum's binary noise
        // Beyond this the units would not fit 64 bits, and the reference would have no value to
        // take.
        if (std::fabs(v) * 1e4 >= 9.2e18)
            continue;
        EXPECT_EQ(Currency::FromDouble(v).Units(), byText(v)) << QString::number(v, 'g', 17).toStdString();
    }
}

TEST(Variant, EqualityAcrossTypes)
{
    // Numbers compare by value across types, and text that reads as a number joins them: "10.0"
    // equals 10. Text that does not, such as "abc", is simply unequal to 0 and does not throw. The
    // last pair becomes equal once converted to double, so integers must be compared as integers.
    struct Case {
        Variant a, b;
        bool equal;
    } cases[] = {
        {1, 1.0, true},
        {1, qint64(1), true},
        {true, 1, true},
        {Currency::FromInteger(3), 3, true},
        {Currency::FromUnits(1), 0.0001, true},
        {"10", 10, true},
        {"10.0", 10, true},
        {"abc", 0, false},
        {"a", "A", false},
        {"a", "a", true},
        {QByteArray("x"), QByteArray("x"), true},
        {VariantArray{1, "x"}, VariantArray{1.0, "x"}, true},
        {VariantArray{1, "x"}, VariantArray{1, "y"}, false},
        {Variant(), Variant(), true},
        {Variant(), Variant::Null(), false},
        {qint64(9007199254740993), qint64(9007199254740992), false},   // beyond double precision
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToQVariant().toString().toStdString() + " vs " + c.b.ToQVariant().toString().toStdString());
        EXPECT_EQ(c.a == c.b, c.equal);
        // Checked in both directions because the operands may take different conversion paths.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Variant, CompareIsATotalOrder)
{
    // The list is already in ascending order, so the indexes alone give the expected sign for each
    // pair, including a value with itself. Unassigned comes first, then Null, numbers of any type
    // by value, text and bytes.
    const VariantArray ordered = {Variant(), Variant::Null(), -5, 0.5, 1, "abc", "abd", QByteArray("a")};
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        for (qsizetype j = 0; j < ordered.size(); ++j) {
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(Variant::Compare(ordered[i], ordered[j]), expected) << i << " " << j;
        }
    }
    EXPECT_EQ(Variant::Compare("abc", "ABC", Qt::CaseInsensitive), 0);
    // Case-sensitive order follows character codes, where capitals come before small letters.
    EXPECT_LT(Variant::Compare("ABC", "abc"), 0);
}

TEST(Variant, QVariantRoundTrip)
{
    // The bytes are given with their length because the first is zero and would end a C string.
    const VariantArray values = {Variant(), Variant::Null(), true, 7, qint64(1) << 40, 2.25,
                                 DateTime::FromParts(QDate(2020, 1, 2), QTime(3, 4, 5)), "文本",
                                 QByteArray("\0\1", 2), VariantArray{1, "x"}};
    for (const Variant& v : values) {
        const Variant back = Variant::FromQVariant(v.ToQVariant());
        // Equality alone is too weak, since 7 would equal 7.0; the type must come back as well.
        EXPECT_EQ(back.Type(), v.Type()) << v.TypeName().toStdString();
        EXPECT_TRUE(back == v) << v.TypeName().toStdString();
    }
}

// Variant moves by its bytes and is declared relocatable: a list moves its
// values by copying their bytes, without a move constructor or destructor.
// Each kind moved so reads back the same and is destroyed once
// (AddressSanitizer, in the asan preset, sees a double free or a leak of
// its shared buffer).
TEST(Variant, EveryKindMovesByItsBytes)
{
    static_assert(QTypeInfo<Variant>::isRelocatable);
    const VariantArray kinds = {Variant(), Variant::Null(), true, 7, qint64(1) << 40, 2.25,
                                Currency::FromUnits(-123456789), DateTime::FromDate(QDate(2026, 3, 5)),
                                QString(200, u'账'), QByteArray(300, '\x7f'),
                                VariantArray{1, QString(50, u'x'), VariantArray{QByteArray("z")}}};
    for (const Variant& kind : kinds) {
        // Raw aligned storage: no constructor or destructor runs by itself, so the test controls
        // exactly how often a value is destroyed.
        alignas(Variant) std::byte from[sizeof(Variant)];
        alignas(Variant) std::byte to[sizeof(Variant)];
        new (from) Variant(kind);   // shares kind's buffer, like a list's copy
        std::memcpy(to, from, sizeof(Variant));
        Variant* moved = std::launder(reinterpret_cast<Variant*>(to));
        EXPECT_EQ(moved->Type(), kind.Type()) << kind.TypeName().toStdString();
        EXPECT_EQ(Variant::Compare(*moved, kind), 0) << kind.TypeName().toStdString();
        moved->~Variant();   // the bytes left in from are not destroyed: moved owns them
    }
    // A move takes the value over and leaves the source Unassigned; a
    // move assignment destroys the value it replaces, of any kind.
    for (const Variant& before : kinds) {
        // Every kind replaces every other and itself, so both the release of the old value and the
        // takeover of the new one are tried for each pair.
        for (const Variant& kind : kinds) {
            Variant target(before);
            Variant source(kind);
            target = std::move(source);
            EXPECT_EQ(Variant::Compare(target, kind), 0) << kind.TypeName().toStdString();
            EXPECT_TRUE(source.IsUnassigned());
            Variant built(std::move(target));
            EXPECT_EQ(Variant::Compare(built, kind), 0) << kind.TypeName().toStdString();
            EXPECT_TRUE(target.IsUnassigned());
            Variant& same = built;
            // A move onto itself must keep the value; releasing the old content before taking the
            // new would destroy it.
            built = std::move(same);
            EXPECT_EQ(Variant::Compare(built, kind), 0) << kind.TypeName().toStdString();
        }
    }
    // A list grown at both ends and in the middle (each a move of the
    // values by their bytes) keeps every value.
    VariantArray grown;
    // There are 11 kinds and 3 ways to insert. As 11 and 3 share no factor, 33 rounds bring each
    // kind through each way.
    for (int i = 0; i < 200; ++i) {
        const Variant& kind = kinds[i % kinds.size()];
        if (i % 3 == 0)
            grown.prepend(kind);
        else if (i % 3 == 1)
            grown.insert(grown.size() / 2, kind);
        else
            grown.append(kind);
    }
    // Removing from the front shifts the list once more and destroys 50 values, leaving 150.
    grown.remove(0, 50);
    // The same steps on a standard vector serve as the reference, so the positions, including the
    // middle by whole division, must match those above exactly.
    std::vector<Variant> expected;   // moves by its constructors
    for (int i = 0; i < 200; ++i) {
        const Variant& kind = kinds[i % kinds.size()];
        if (i % 3 == 0)
            expected.insert(expected.begin(), kind);
        else if (i % 3 == 1)
            expected.insert(expected.begin() + qsizetype(expected.size()) / 2, kind);
        else
            expected.push_back(kind);
    }
    expected.erase(expected.begin(), expected.begin() + 50);
    // A wrong size stops the test here, because the loop indexes both containers.
    ASSERT_EQ(std::size_t(grown.size()), expected.size());
    for (qsizetype i = 0; i < grown.size(); ++i)
        EXPECT_EQ(Variant::Compare(grown[i], expected[std::size_t(i)]), 0) << i;
}

TEST(DateTime, OriginAndArithmetic)
{
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2 and the fraction .5 means noon.
    EXPECT_EQ(DateTime::FromDate(QDate(1899, 12, 30)).ToOADate(), 0.0);
    EXPECT_EQ(DateTime::FromDate(QDate(1900, 1, 1)).ToOADate(), 2.0);
    const DateTime d = DateTime::FromOADate(41338.5);   // 2013-03-05 12:00
    EXPECT_EQ(d.Date(), QDate(2013, 3, 5));
    EXPECT_EQ(d.Time(), QTime(12, 0));
    EXPECT_EQ(d.AddDays(27).Date(), QDate(2013, 4, 1));
    EXPECT_EQ(d.DateOnly().Time(), QTime(0, 0));
    // Before day 0 the day part is negative while the time still counts forward from midnight;
    // both must come back unchanged.
    const DateTime before = DateTime::FromParts(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_EQ(before.Date(), QDate(1899, 12, 29));
    EXPECT_EQ(before.Time(), QTime(6, 0));
}

TEST(DateTime, ParseForms)
{
    // Month and day may have one digit, and the two date separators must be the same. Digits
    // without separators, impossible dates or hours and trailing characters give no value. The
    // seconds may carry a fraction: 15.5 becomes 15 seconds and 500 milliseconds.
    struct Case {
        const char* text;
        bool ok;
        QDateTime expected;
    } cases[] = {
        {"2013-3-5", true, QDateTime(QDate(2013, 3, 5), QTime(0, 0))},
        {"2013/03/05", true, QDateTime(QDate(2013, 3, 5), QTime(0, 0))},
        {"2013.03.05", true, QDateTime(QDate(2013, 3, 5), QTime(0, 0))},
        {" 2013-03-05 08:30 ", true, QDateTime(QDate(2013, 3, 5), QTime(8, 30))},
        {"2013-03-05T08:30:15.5", true, QDateTime(QDate(2013, 3, 5), QTime(8, 30, 15, 500))},
        {"20130305", false, {}},
        {"2013-13-01", false, {}},
        {"2013-03-05 25:00", false, {}},
        {"2013-03/05", false, {}},
        {"2013-03-05x", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = DateTime::Parse(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // An empty result must not be dereferenced, and rows marked as refused hold no expected
        // date.
        if (parsed && c.ok) {
            EXPECT_EQ(parsed->ToQDateTime(), c.expected) << c.text;
        }
    }
}
