#include "platform/sql/Money.h"

#include <charconv>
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

} // namespace platform::sql
