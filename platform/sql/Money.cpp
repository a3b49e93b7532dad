#include "platform/sql/Money.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::sql {

double RoundMoney(double value, int scale)
{
    if (!std::isfinite(value) || scale < 0 || scale > 15)
        return value;
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double factor = powers[scale];
    const double scaled = value * factor;
    if (std::fabs(scaled) < 4e15) {
        const double fraction = std::fabs(scaled - std::trunc(scaled));
        // Away from a half the product's error cannot change the result.
        if (std::fabs(fraction - 0.5) > 1e-6)
            return std::round(scaled) / factor;
    } else {
        return value;   // no decimals left to round at this magnitude
    }
    // Near a half: read the value as its 15-digit decimal and round that.
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*e", 14, value);
    if (length <= 0 || length >= int(sizeof text))
        return value;
    double decimal = std::strtod(text, nullptr);
    // decimal * factor is now the intended digits, up to the product's
    // rounding; nudge by a relative epsilon before rounding half away.
    const double product = decimal * factor;
    const double nudged = product + std::copysign(std::fabs(product) * 1e-15, product);
    return std::round(nudged) / factor;
}

double RoundDecimal(double value, int digits)
{
    if (!std::isfinite(value) || value == 0)
        return value == 0 ? 0.0 : value;
    digits = std::clamp(digits, -30, 30);
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double a = std::fabs(value);
    const auto sign = [value](double r) { return r == 0 ? 0.0 : (value < 0 ? -r : r); };
    if (digits >= 0 && digits <= 15) {
        const double scaled = a * tens[digits];
        // Below 9e12 units the 15-digit decimal keeps two digits past the
        // units, so away from a half it and the product round alike; the
        // quotient of two exact doubles is the nearest double of k / 10^d.
        if (scaled < 9e12 && std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > 0.01)
            return sign(std::nearbyint(scaled) / tens[digits]);
    }
    // The 15 significant digits d0.d1...d14 and the exponent of d0.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 14);
    if (ec != std::errc())
        return value;
    const char* e = std::find(text, end, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    char d[15];
    d[0] = text[0];
    std::copy(text + 2, text + 16, d + 1);
    // Digits kept: those at 10^-digits or above.
    const int kept = exponent + digits + 1;
    if (kept >= 15)
        return value;
    if (kept < 0)
        return 0.0;
    std::int64_t units = 0;
    for (int i = 0; i < kept; ++i)
        units = units * 10 + (d[i] - '0');
    if (d[kept] >= '5')
        ++units;
    // units × 10^-digits: a quotient or product of exact doubles is the
    // nearest double of the decimal; beyond 10^22 the decimal text is read.
    if (digits >= 0 && digits <= 22)
        return sign(double(units) / tens[digits]);
    if (digits < 0 && -digits <= 22)
        return sign(double(units) * tens[-digits]);
    char decimal[48];
    const int length = std::snprintf(decimal, sizeof decimal, "%llde%d", static_cast<long long>(units), -digits);
    double r = value;
    std::from_chars(decimal, decimal + length, r);
    return sign(r);
}

} // namespace platform::sql
