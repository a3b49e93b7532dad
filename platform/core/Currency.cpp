#include "platform/core/Currency.h"

#include "platform/core/Errors.h"

#include <cmath>
#include <limits>

namespace platform {

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        throw RangeError(QStringLiteral("Invalid floating point value for a currency amount"));
    // Round on the decimal text so that 2.675 gives 2.675, not 2.6749.
    const double scaled = value * double(Scale);
    if (std::fabs(scaled) >= 9.2e18)
        throw RangeError(QStringLiteral("Currency amount %1 out of range").arg(value));
    // A value whose units lie near a whole number takes that number without
    // the text (a money or four-decimal amount read as a double, a sum of
    // them): below 1e15 units the product differs from the exact units
    // value * 10^4 by at most 0.11 (one rounding of a 53-bit product), and
    // the ten-decimal text by at most 0.5e-6 units, so when the product is
    // within 0.25 of a whole number both lie within 0.37 of it and the
    // text's rounding half away from zero gives that number too.
    if (std::fabs(scaled) < 1e15) {
        const double units = std::rint(scaled);
        if (std::fabs(scaled - units) <= 0.25)
            return Currency(std::int64_t(units));
    }
    auto text = QString::number(value, 'f', 10);
    if (auto parsed = FromString(text))
        return *parsed;
    return Currency(std::llround(scaled));
}

std::optional<Currency> Currency::FromString(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    // Digits are gathered with the text's sign, so the smallest amount
    // (-922337203685477.5808) reads as well as the largest.
    const int sign = negative ? -1 : 1;
    auto push = [sign](std::int64_t& v, int digit) {
        return !__builtin_mul_overflow(v, 10, &v) && !__builtin_add_overflow(v, sign * digit, &v);
    };
    std::int64_t units = 0;
    int decimals = -1;  // -1 before the point
    bool anyDigit = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (decimals >= 0)
                return std::nullopt;
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int digit = c.unicode() - u'0';
        if (decimals >= 4) {
            if (decimals == 4)
                roundUp = digit >= 5;
            ++decimals;
            continue;
        }
        if (!push(units, digit))
            return std::nullopt;
        if (decimals >= 0)
            ++decimals;
    }
    if (!anyDigit)
        return std::nullopt;
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) {
        if (!push(units, 0))
            return std::nullopt;
    }
    if (roundUp && __builtin_add_overflow(units, sign, &units))
        return std::nullopt;
    return Currency(units);
}

QString Currency::ToString() const
{
    const bool negative = m_units < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    QString text = QString::number(magnitude / Scale);
    std::uint64_t fraction = magnitude % Scale;
    if (fraction) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

Currency Currency::operator+(Currency o) const
{
    std::int64_t r;
    if (__builtin_add_overflow(m_units, o.m_units, &r))
        throw RangeError(QStringLiteral("Currency overflow"));
    return Currency(r);
}

Currency Currency::operator-(Currency o) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_units, o.m_units, &r))
        throw RangeError(QStringLiteral("Currency overflow"));
    return Currency(r);
}

Currency Currency::operator-() const
{
    return Currency() - *this;
}

} // namespace platform
