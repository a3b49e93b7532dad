#pragma once
// Exact price rules shared by the client, the plug-ins and the server's
// routines (the item save's repricing of the price lists, the sales
// documents' line prices): rounding by a list's rounding-method code, a
// price less a discount percent, a price with its tax. Pure functions on
// platform::Decimal; nothing here touches a dataset or a connection.

#include "platform/core/Decimal.h"

#include <QString>

namespace QXUtils {

// Rounding by a rounding-method code, exact: "N" or empty leaves the value;
// a whole number d rounds half away from zero to d decimals; a code "d.5"
// rounds to steps of 5 in the d-th decimal (of the scaled remainder within
// a step of 10, below 2.5 down to 0, from 7.5 up to the next 10, else to
// 5; a negative value as the mirror of its magnitude). A code that does
// not start with a whole number 0 to 38 throws platform::ConversionError.
platform::Decimal RoundByMethod(const QString& method, const platform::Decimal& value);

// A rounding-method code read once (for callers that round many values by
// one list's code): digits -1 leaves values as they are.
struct RoundMethod {
    int digits = -1;
    bool fives = false;
};
// The code's reading; throws as RoundByMethod does.
RoundMethod ParseRoundMethod(const QString& method);
platform::Decimal RoundByMethod(const RoundMethod& method, const platform::Decimal& value);

// price less discPrcnt percent of it; rounded half away from zero to
// digits when digits is 0 or more, exact for a negative digits.
platform::Decimal NetPrice(const platform::Decimal& price, const platform::Decimal& discPrcnt, int digits);

// price plus taxPrcnt percent of it, rounded half away from zero to digits
// (exact for a negative digits).
platform::Decimal TaxedPrice(const platform::Decimal& price, const platform::Decimal& taxPrcnt, int digits);

} // namespace QXUtils
