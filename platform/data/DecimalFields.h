#pragma once
// Exact decimals written into numeric fields: a BCD field takes the value
// as Currency (exact to four decimals), any other field the nearest double,
// whose shortest text is the value again for up to 15 significant digits.

#include "platform/core/Decimal.h"

namespace platform {

class Field;

void StoreDecimal(Field& field, const Decimal& value);
// StoreDecimal with 0 written as null.
void StoreDecimalOrNull(Field& field, const Decimal& value);

} // namespace platform
