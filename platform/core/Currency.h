#pragma once
// Fixed-point money value with four decimals, stored as a count of 1/10000.

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() noexcept = default;
    static constexpr Currency FromUnits(std::int64_t units) noexcept { return Currency(units); }
    static constexpr Currency FromInteger(std::int64_t whole) noexcept { return Currency(whole * Scale); }
    // Rounds half away from zero to four decimals; throws RangeError for NaN,
    // infinity or a value outside the 64-bit range.
    static Currency FromDouble(double value);
    // Exact decimal reading of "[-+]digits[.digits]" with surrounding blanks;
    // digits past the fourth decimal round half away from zero.
    static std::optional<Currency> FromString(QStringView text);

    constexpr std::int64_t Units() const noexcept { return m_units; }
    double ToDouble() const noexcept { return double(m_units) / double(Scale); }
    // Shortest text: "12", "12.5", "-0.0001".
    QString ToString() const;

    constexpr auto operator<=>(const Currency&) const noexcept = default;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }

private:
    constexpr explicit Currency(std::int64_t units) noexcept : m_units(units) {}
    std::int64_t m_units = 0;
};

} // namespace platform
