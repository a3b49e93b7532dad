#pragma once
// Rounding of amounts to the scale of a decimal column.

namespace platform::sql {

// Number of decimals of money columns (NUMERIC(19,6)).
inline constexpr int MoneyScale = 6;

// Rounds half away from zero at `scale` decimals, reading the double as the
// decimal it was meant to be (1.0000005 → 1.000001, 2.675 → 2.68 at 2).
// NaN and infinities are returned unchanged.
double RoundMoney(double value, int scale = MoneyScale);

// SQL's ROUND(value, digits) on SQLite, where amounts are REAL: rounds the
// value's 15-significant-digit decimal half away from zero at `digits`
// decimals (negative: to tens, hundreds, ...), as PostgreSQL rounds numeric
// and `platform::Currency` rounds (2.675 → 2.68, -0.125 → -0.13 at 2,
// 1250 → 1300 at -2). Values whose 15 digits end before the rounding place
// are returned unchanged; a zero result is +0. NaN and infinities unchanged.
double RoundDecimal(double value, int digits);

} // namespace platform::sql
