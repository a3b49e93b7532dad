/*
 * Hands a decimal to Field::SetValue as the kind of variant that suits the field's type.
 */
#include "platform/data/DecimalFields.h"

#include "platform/data/Field.h"

namespace platform {

void StoreDecimal(Field& field, const Decimal& value)
{
    if (field.DataType() == FieldType::BCD)
        field.SetValue(Variant(value.ToCurrency()));
    else
        field.SetValue(value.ToVariant());
}

void StoreDecimalOrNull(Field& field, const Decimal& value)
{
    // Tested on the unconverted decimal, so 0.00001 still goes to StoreDecimal.
    if (value.IsZero())
        field.SetValue(Variant::Null());
    else
        StoreDecimal(field, value);
}

} // namespace platform
