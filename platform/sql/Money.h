#pragma once
// Rounding of amounts to the scale of a decimal column.

namespace platform::sql {

// Number of decimals of money columns (NUMERIC(19,6)).
inline constexpr int MoneyScale = 6;

// Rounds half away from zero at `scale` decimals, reading the double as the
// decimal it was meant to be (1.0000005 → 1.000001, 2.675 → 2.68 at 2).
// NaN and infinities are returned unchanged.
double RoundMoney(double value, int scale = MoneyScale);

} // namespace platform::sql
