/*
 * Does exact decimal arithmetic on a signed 128-bit count of units and a number of decimals, the
 * value being units / 10^scale. Calculations run on unsigned magnitudes; Signed then puts the sign
 * back and enforces the limit of 38 digits, beyond which RangeError is thrown. Text, and doubles
 * without a short decimal form, pass through Parse. Dropped digits round half away from zero.
 * Equal values may be held with different scales, such as 1.5 and 1.50, so Compare first brings
 * both to one scale.
 */
#include "platform/core/Decimal.h"

#include "platform/core/Errors.h"

#include <QByteArray>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

using Wide = Decimal::Wide;
__extension__ typedef unsigned __int128 UWide;

// The table ends at 10^38 because 10^39 no longer fits in 128 bits. Callers must keep the index
// within 0..38.
constexpr std::array<UWide, 39> MakePowers()
{
    std::array<UWide, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}

constexpr std::array<UWide, 39> Powers = MakePowers();
// This lies below 2^127 (about 1.7e38), so a magnitude within it can be cast to Wide and negated
// without overflow.
constexpr UWide Limit = Powers[38] - 1;   // 38 nines

[[noreturn]] void OutOfRange(const char* what)
{
    throw RangeError(QStringLiteral("Decimal %1 out of range (more than 38 digits)").arg(QLatin1String(what)));
}

UWide Magnitude(Wide v) noexcept
{
    // Negating in unsigned arithmetic also handles the lowest Wide value, whose positive
    // counterpart does not fit in Wide.
    return v < 0 ? UWide(0) - UWide(v) : UWide(v);
}

Wide Signed(UWide magnitude, bool negative, const char* what)
{
    if (magnitude > Limit)
        OutOfRange(what);
    return negative ? -Wide(magnitude) : Wide(magnitude);
}

// magnitude x 10^n, or false when it leaves 38 digits.
bool ScaleUp(UWide& magnitude, int n) noexcept
{
    // Zero stays zero for every n, so it must be let through before the test on n. On failure the
    // magnitude is left unchanged.
    if (n == 0 || magnitude == 0)
        return true;
    if (n > 38)
        return false;
    UWide r;
    if (__builtin_mul_overflow(magnitude, Powers[std::size_t(n)], &r) || r > Limit)
        return false;
    magnitude = r;
    return true;
}

// q rounded half away from zero by the remainder r of a division by d.
UWide RoundedQuotient(UWide q, UWide r, UWide d) noexcept
{
    // Compares r with d - r because doubling r could overflow 128 bits; r is below d, so the
    // subtraction cannot wrap. For 25 / 10, q is 2 and r is 5, which gives 3.
    return r >= d - r ? q + 1 : q;
}

void CheckDigits(int digits)
{
    if (digits < 0 || digits > Decimal::MaxDigits)
        throw RangeError(QStringLiteral("Decimal places %1 outside 0..38").arg(digits));
}

} // namespace

Decimal Decimal::FromUnits(Wide units, int scale)
{
    CheckDigits(scale);
    // Splitting the units and joining them again is the range check: Signed throws when they
    // exceed 38 digits.
    return Decimal(Signed(Magnitude(units), units < 0, "value"), scale);
}

Decimal Decimal::Trimmed() const noexcept
{
    Wide u = m_units;
    int s = m_scale;
    // 1500 with three decimals becomes 15 with one. Zeros before the point stay, since the scale
    // does not go below 0, and zero itself ends with scale 0.
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    return Decimal(u, s);
}

// Reads an optional sign, digits with at most one point, and an optional exponent. Malformed text
// gives nullopt, but a well-formed number too large for 38 digits throws RangeError, so callers
// must expect both. "12.50e1" gathers mantissa 1250 and exponent -2, which the written exponent
// raises to -1; the result is 125.0, trimmed to 125.
std::optional<Decimal> Decimal::Parse(const char* p, const char* end)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (p < end && blank(*p))
        ++p;
    while (end > p && blank(end[-1]))
        --end;
    if (p == end)
        return std::nullopt;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    UWide mantissa = 0;
    int kept = 0;            // significant digits in the mantissa
    int exponent = 0;        // value = mantissa x 10^exponent
    bool anyDigit = false;
    bool point = false;
    int firstDropped = -1;   // the first digit that did not fit, for rounding
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        const int digit = c - '0';
        // Leading zeros take none of the 38 digits, but after the point they still move the value:
        // "0.005" ends with mantissa 5 and exponent -3.
        if (kept == 0 && digit == 0) {
            if (point)
                --exponent;
            continue;
        }
        if (kept < MaxDigits) {
            mantissa = mantissa * 10 + UWide(digit);
            ++kept;
            if (point)
                --exponent;
        } else {
            if (firstDropped < 0)
                firstDropped = digit;
            // A dropped digit before the point still counts as a place, so the exponent grows; one
            // dropped after the point changes only the rounding.
            if (!point)
                ++exponent;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (p < end) {
        if (*p != 'e' && *p != 'E')
            return std::nullopt;
        ++p;
        bool expNegative = false;
        if (p < end && (*p == '-' || *p == '+')) {
            expNegative = *p == '-';
            ++p;
        }
        if (p == end)
            return std::nullopt;
        int e = 0;
        for (; p < end; ++p) {
            if (*p < '0' || *p > '9')
                return std::nullopt;
            // Stops growing once e reaches 100000, so a long run of exponent digits cannot
            // overflow the int.
            if (e < 100000)
                e = e * 10 + (*p - '0');
        }
        exponent += expNegative ? -e : e;
    }
    if (firstDropped >= 5)
        ++mantissa;   // may reach 10^38; handled below
    // Must come before the exponent is applied: "0e99999" is zero, not out of range, and "-0"
    // loses its sign.
    if (mantissa == 0)
        return Decimal();
    if (exponent < -MaxDigits) {
        // Round the digits past the 38th decimal away.
        const int drop = -MaxDigits - exponent;
        // With 39 or more places to drop, a mantissa of at most 10^38 is at most a tenth of the
        // last decimal and rounds to zero. The test also keeps the index inside Powers.
        if (drop > MaxDigits)
            return Decimal();
        const UWide d = Powers[std::size_t(drop)];
        // "15e-39" has one place to drop: 15 / 10 leaves 1 remainder 5, which rounds to 2 at the
        // 38th decimal.
        mantissa = RoundedQuotient(mantissa / d, mantissa % d, d);
        exponent = -MaxDigits;
    }
    if (mantissa > Limit) {
        // A carry into the 39th digit: 10^38 is 1 followed by zeros.
        mantissa /= 10;
        ++exponent;
    }
    // A scale cannot be negative, so a positive exponent is written out as zeros in the mantissa.
    if (exponent > 0) {
        if (!ScaleUp(mantissa, exponent))
            OutOfRange("text");
        exponent = 0;
    }
    return Decimal(Signed(mantissa, negative, "text"), -exponent).Trimmed();
}

std::optional<Decimal> Decimal::FromString(QStringView text)
{
    char small[128];
    QByteArray large;
    char* buf = small;
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(text.size());
        buf = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Refused before the narrowing to char, which could otherwise turn a non-ASCII character
        // into a digit.
        if (c > 127)
            return std::nullopt;
        buf[i] = char(c);
    }
    return Parse(buf, buf + text.size());
}

Decimal Decimal::FromDouble(double value)
{
    if (!std::isfinite(value))
        throw RangeError(QStringLiteral("Invalid floating point value for a decimal number"));
    if (value == 0)
        return Decimal();
    // Values of a few decimals (most amounts, prices and quantities): the
    // fewest decimals whose value reads back as the double. Below 2^50 the
    // double's spacing is under half a step of those decimals, so that value
    // is the only one and it is the shortest round-trip text.
    static constexpr double Tens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int s = 0; s < 10; ++s) {
        const double scaled = std::nearbyint(value * Tens[s]);
        if (std::fabs(scaled) >= 1125899906842624.0)   // 2^50
            break;
        // Both operands are exact, so the quotient is the double nearest to that decimal, and
        // equality means it reads back as value. 2.675 matches at s = 3 with 2675 units; 0.1 + 0.2
        // matches at none and goes on to the text.
        if (scaled / Tens[s] == value)
            return Decimal(Wide(std::int64_t(scaled)), s).Trimmed();
    }
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // Scientific form keeps it short enough for the buffer even at 1e300, which Parse then refuses
    // as out of range.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc())
        throw RangeError(QStringLiteral("Invalid floating point value for a decimal number"));
    auto parsed = Parse(buf, end);
    if (!parsed)
        throw RangeError(QStringLiteral("Invalid floating point value for a decimal number"));
    return *parsed;
}

Decimal Decimal::FromVariant(const Variant& value)
{
    // Unassigned, null and blank text count as zero, while other text that is no number throws
    // ConversionError.
    switch (value.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null: return Decimal();
    case VariantType::Boolean: return FromInteger(value.ToBool() ? 1 : 0);
    // Each integer read in place (ToInt64 of a 32-bit value converts).
    case VariantType::Integer: return FromInteger(value.ToInt());
    case VariantType::Int64: return FromInteger(value.ToInt64());
    case VariantType::Currency: return FromCurrency(value.ToCurrency());
    case VariantType::String: {
        const QString& text = value.StringRef();
        if (text.trimmed().isEmpty())
            return Decimal();
        if (auto parsed = FromString(text))
            return *parsed;
        throw ConversionError(QStringLiteral("Could not convert variant of type (String) \"%1\" into type (Decimal)").arg(text));
    }
    default:
        // Doubles, dates (their day number); other types refuse in ToDouble.
        return FromDouble(value.ToDouble());
    }
}

Decimal Decimal::Round(int digits) const
{
    CheckDigits(digits);
    // Decimals are only taken away: 1.5 rounded to 4 places keeps its scale of 1.
    if (m_scale <= digits)
        return *this;
    const UWide d = Powers[std::size_t(m_scale - digits)];
    const UWide m = Magnitude(m_units);
    // Rounding the magnitude makes both signs behave alike: -2.675 to 2 places divides 2675 by 10,
    // giving 267 remainder 5, hence -2.68.
    return Decimal(Signed(RoundedQuotient(m / d, m % d, d), m_units < 0, "rounding"), digits);
}

Decimal Decimal::Divide(const Decimal& a, const Decimal& b, int digits)
{
    CheckDigits(digits);
    if (b.m_units == 0)
        throw RangeError(QStringLiteral("Decimal division by zero"));
    const bool negative = (a.m_units < 0) != (b.m_units < 0);
    UWide n = Magnitude(a.m_units);
    UWide d = Magnitude(b.m_units);
    // q = n x 10^e / d, e the decimals the quotient needs beyond a's.
    int e = digits + b.m_scale - a.m_scale;
    if (n == 0)
        return Decimal(0, digits);
    // With more decimals in a than needed, the divisor is enlarged instead of cutting n, so the
    // result is rounded just once: 1.2345 / 1 to 2 places is 12345 / 100, giving 1.23.
    if (e < 0) {
        UWide scaled;
        if (-e > 38 || __builtin_mul_overflow(d, Powers[std::size_t(-e)], &scaled))
            return Decimal(0, digits);   // d > 3.4e38 > 2n: the quotient rounds to 0
        d = scaled;
        e = 0;
    }
    UWide q;
    UWide r;
    UWide scaled;
    if (e <= 38 && !__builtin_mul_overflow(n, Powers[std::size_t(e)], &scaled)) {
        q = scaled / d;
        r = scaled % d;
    } else {
        // Long division, one decimal at a time.
        q = n / d;
        r = n % d;
        // Each pass moves q and r one decimal on and leaves r below d, so the last remainder still
        // decides the rounding.
        for (int i = 0; i < e; ++i) {
            UWide r10;
            if (__builtin_mul_overflow(q, UWide(10), &q) || __builtin_mul_overflow(r, UWide(10), &r10))
                OutOfRange("quotient");
            q += r10 / d;
            r = r10 % d;
            if (q > Limit)
                OutOfRange("quotient");
        }
    }
    return Decimal(Signed(RoundedQuotient(q, r, d), negative, "quotient"), digits);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    UWide a = Magnitude(m_units);
    UWide b = Magnitude(o.m_units);
    // Both sides are brought to the larger scale: 1.5 + 0.25 adds 150 and 25 units at scale 2.
    if (!ScaleUp(a, s - m_scale) || !ScaleUp(b, s - o.m_scale))
        OutOfRange("sum");
    const Wide x = m_units < 0 ? -Wide(a) : Wide(a);
    const Wide y = o.m_units < 0 ? -Wide(b) : Wide(b);
    Wide r;
    // Two values of 38 digits can add up to nearly 2e38, past the signed range, so overflow is
    // caught before Signed checks the digits.
    if (__builtin_add_overflow(x, y, &r))
        OutOfRange("sum");
    return Decimal(Signed(Magnitude(r), r < 0, "sum"), s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + -o;
}

Decimal Decimal::operator*(const Decimal& o) const
{
    UWide r;
    if (__builtin_mul_overflow(Magnitude(m_units), Magnitude(o.m_units), &r) || r > Limit)
        OutOfRange("product");
    Decimal p(Signed(r, (m_units < 0) != (o.m_units < 0), "product"), m_scale + o.m_scale);
    // The scales add up: 1.5 x 0.25 is 375 units at scale 3. Past 38 decimals only trailing zeros
    // may go; a product that needs more throws instead of being rounded.
    if (p.m_scale > MaxDigits) {
        p = p.Trimmed();
        if (p.m_scale > MaxDigits)
            OutOfRange("product");
    }
    return p;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept
{
    const int sa = a.Sign();
    const int sb = b.Sign();
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    UWide x = Magnitude(a.m_units);
    UWide y = Magnitude(b.m_units);
    int c;
    // A value that cannot be scaled up within 38 digits is larger than the other, which does fit,
    // so failure itself settles the order.
    if (a.m_scale < b.m_scale)
        c = ScaleUp(x, b.m_scale - a.m_scale) ? (x < y ? -1 : (x > y ? 1 : 0)) : 1;
    else
        c = ScaleUp(y, a.m_scale - b.m_scale) ? (x < y ? -1 : (x > y ? 1 : 0)) : -1;
    // The comparison was of magnitudes, so for two negative numbers the order is reversed.
    return sa < 0 ? -c : c;
}

// Writes no terminating zero and returns the length. The longest result is 41 characters: a sign,
// 39 digits and the point.
int Decimal::Format(char* buf) const noexcept
{
    char digits[48];
    int n = 0;
    UWide m = Magnitude(m_units);
    do {
        digits[n++] = char('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    // Digits are stored last first; padding until there are more than m_scale of them guarantees
    // one before the point, so 5 at scale 3 reads "0.005".
    while (n <= m_scale)
        digits[n++] = '0';
    int len = 0;
    if (m_units < 0)
        buf[len++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        buf[len++] = digits[i];
        if (i == m_scale && i > 0)
            buf[len++] = '.';
    }
    return len;
}

double Decimal::ToDouble() const
{
    if (m_units == 0)
        return 0.0;
    // Both exact as doubles: one correctly rounded division.
    if (m_scale <= 22 && Magnitude(m_units) < (UWide(1) << 53)) {
        static constexpr double Tens[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        return double(std::int64_t(m_units)) / Tens[m_scale];
    }
    char buf[64];
    const int len = Format(buf);
    double value = 0;
    std::from_chars(buf, buf + len, value);
    return value;
}

Currency Decimal::ToCurrency() const
{
    const Decimal r = Round(4);
    UWide m = Magnitude(r.m_units);
    // Round may leave fewer than four decimals, so the rest is scaled up: 12.5 is 125 at scale 1
    // and becomes 125000 units.
    if (!ScaleUp(m, 4 - r.m_scale) || m > UWide(INT64_MAX))
        throw RangeError(QStringLiteral("Currency amount %1 out of range").arg(ToString()));
    return Currency::FromUnits(r.m_units < 0 ? -std::int64_t(m) : std::int64_t(m));
}

QString Decimal::ToString() const
{
    char buf[64];
    // Format keeps trailing zeros, so trimming first makes 1.50 and 1.5 give the same text.
    int len = Trimmed().Format(buf);
    return QString::fromLatin1(buf, len);
}

} // namespace platform
