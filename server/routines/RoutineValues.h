#pragma once
// The reading of procedure arguments and stored cells that the document
// routines share: an empty cell reads as "", 0 or a zero quantity, texts
// are trimmed, quantities are held and written at UnitConversion::ResultScale.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "server/routines/UnitConversion.h"

#include <QString>

namespace RoutineValues {

inline QString Text(const platform::Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

inline int Int(const platform::Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

inline platform::Decimal Quantity(const platform::Variant& v)
{
    return v.IsEmpty() ? platform::Decimal() : platform::Decimal::FromVariant(v).Round(UnitConversion::ResultScale);
}

inline QString QuantityText(const platform::Decimal& value)
{
    return value.Round(UnitConversion::ResultScale).ToString();
}

} // namespace RoutineValues
