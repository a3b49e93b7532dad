#pragma once
// Reading the current row of a voucher desk dataset (a line or a header)
// for the entry forms: a missing field, no current row or a null value
// read as empty text, false, 0.

#include "documents/entry/EntryData.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>

namespace LineValues {

inline bool HasRow(const platform::ClientDataSet& ds)
{
    return EntryData::HasRow(ds);
}

inline QString Text(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && HasRow(ds) ? f->AsString() : QString();
}

inline bool Flag(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && HasRow(ds) && !f->IsNull() && f->AsBoolean();
}

inline int Int(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && HasRow(ds) && !f->IsNull() ? f->AsInteger() : 0;
}

inline platform::Decimal Num(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && HasRow(ds) && !f->IsNull() ? platform::Decimal::FromVariant(f->Value()) : platform::Decimal();
}

inline bool NonZero(const platform::ClientDataSet& ds, const char* field)
{
    return !Num(ds, field).IsZero();
}

// A typed value as trimmed text; empty for an empty value.
inline QString TypedText(const platform::Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString().trimmed();
}

} // namespace LineValues
