#pragma once
// Small value helpers of the posting engine and its rule objects: exact
// amounts read from and written to dataset fields, flags, presence tests.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DecimalFields.h"
#include "platform/data/Field.h"

#include <QString>

namespace PostingValues {

// The field's value as an exact decimal; 0 for a missing field or an
// empty value. A value that is no finite number fails with a Chinese text
// naming the field.
platform::Decimal Exact(const platform::Field* field);
// The same of a value the field holds (read from its row without the cursor).
platform::Decimal Exact(const platform::Field* field, const platform::Variant& value);
platform::Decimal Exact(const platform::ClientDataSet& row, const QString& name);
// Writes an exact value into a numeric field (platform::StoreDecimal);
// StoreOrNull writes 0 as null.
inline void Store(platform::Field& field, const platform::Decimal& value)
{
    platform::StoreDecimal(field, value);
}
inline void StoreOrNull(platform::Field& field, const platform::Decimal& value)
{
    platform::StoreDecimalOrNull(field, value);
}
// A flag read from a bit, a number or a "Y"/"1"/"TRUE" text.
bool Flag(const platform::Variant& value);
// A field name written as a plain (Latin-1) literal, as a QString over
// text kept for the process's life: a dataset finds the field of such a
// name by the text's address (ClientDataSet::FindField), without copying
// or hashing the name. The same name's text is made once per thread and
// checked against the name at each call, so a name in a passing buffer
// reads right too.
QString S(const char* name);
bool Has(const platform::ClientDataSet& row, const QString& name);
// Values of fields the rules cannot do without: a missing field fails with
// the dataset's missing-field error; an empty value reads as 0 or "".
platform::Decimal Amount(const platform::ClientDataSet& row, const QString& name);
int IntOf(const platform::ClientDataSet& row, const QString& name);
QString TextOf(const platform::ClientDataSet& row, const QString& name);
inline platform::Decimal Amount(const platform::ClientDataSet& row, const char* name)
{
    return Amount(row, S(name));
}
inline int IntOf(const platform::ClientDataSet& row, const char* name)
{
    return IntOf(row, S(name));
}
inline QString TextOf(const platform::ClientDataSet& row, const char* name)
{
    return TextOf(row, S(name));
}
// The row's field value; Unassigned when the row has no such field.
platform::Variant ValueOf(const platform::ClientDataSet& row, const QString& name);
// Puts the row into edit state unless it is being edited or inserted.
void EnsureEdit(platform::ClientDataSet& row);

} // namespace PostingValues
