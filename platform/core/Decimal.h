#pragma once
// Exact decimal number: a signed 128-bit count of 10^-scale, at most 38
// digits. Sums, differences and products are exact; a quotient is computed
// to a stated number of decimals. Rounding is half away from zero. A result
// beyond 38 digits throws RangeError, it never wraps.
//
// Reading: texts ("[-+]digits[.digits][e[-+]digits]") and numbers are taken
// as written; a double is read as its shortest round-trip text, so a stored
// 2.675 is 2.675, not the 2.67499999... the binary value holds. Digits past
// the 38th significant one are rounded half away from zero.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Decimal {
public:
    __extension__ typedef __int128 Wide;
    static constexpr int MaxDigits = 38;

    constexpr Decimal() noexcept = default;
    static constexpr Decimal FromInteger(std::int64_t whole) noexcept { return Decimal(whole, 0); }
    // units x 10^-scale; throws RangeError outside 38 digits or for a
    // scale outside 0..38.
    static Decimal FromUnits(Wide units, int scale);
    static Decimal FromCurrency(Currency value) noexcept { return Decimal(value.Units(), 4).Trimmed(); }
    // The shortest text that reads back as the same double; throws
    // RangeError for NaN, infinity and values beyond 38 digits.
    static Decimal FromDouble(double value);
    // Malformed text: nullopt; a well-formed number beyond 38 digits before
    // the point throws RangeError.
    static std::optional<Decimal> FromString(QStringView text);
    // Null, Unassigned and blank texts are 0; booleans 0 or 1; numbers as
    // above; other texts and types throw ConversionError.
    static Decimal FromVariant(const Variant& value);

    constexpr Wide Units() const noexcept { return m_units; }
    constexpr int Scale() const noexcept { return m_scale; }
    constexpr bool IsZero() const noexcept { return m_units == 0; }
    constexpr int Sign() const noexcept { return m_units > 0 ? 1 : (m_units < 0 ? -1 : 0); }

    // Half away from zero to digits decimals (0..38); a value with fewer
    // decimals is returned as it is.
    Decimal Round(int digits) const;
    // a / b rounded half away from zero to digits decimals (0..38); throws
    // RangeError when b is 0 or the quotient is beyond 38 digits.
    static Decimal Divide(const Decimal& a, const Decimal& b, int digits);

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal operator-() const noexcept { return Decimal(-m_units, m_scale); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }

    // By value: 1.50 == 1.5.
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept
    {
        const int c = Compare(a, b);
        return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    // The nearest double.
    double ToDouble() const;
    // Rounded half away to four decimals; throws RangeError beyond the
    // currency's range.
    Currency ToCurrency() const;
    // Shortest text: "12", "12.5", "-0.001" (no exponent).
    QString ToString() const;
    // What a numeric field takes: the nearest double.
    Variant ToVariant() const { return Variant(ToDouble()); }

private:
    constexpr Decimal(Wide units, int scale) noexcept : m_units(units), m_scale(scale) {}
    // Without trailing zeros in the decimals.
    Decimal Trimmed() const noexcept;
    static int Compare(const Decimal& a, const Decimal& b) noexcept;
    // Writes the digits into buf (at least 48 chars); returns the length.
    int Format(char* buf) const noexcept;
    static std::optional<Decimal> Parse(const char* begin, const char* end);

    Wide m_units = 0;
    int m_scale = 0;
};

} // namespace platform
