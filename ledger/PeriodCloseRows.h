/*
 * Wraps access by name to single fields of a dataset's record. The reading helpers look the field
 * up with FindField and answer an empty text, 0, false or a default Decimal when the dataset lacks
 * it, while the writing ones go through FieldByName and have no such fallback of their own.
 * Amounts are passed as Decimal in both directions.
 */
#pragma once
// Row helpers of the period-end voucher module (PeriodCloseDM.cpp and the
// runs): named fields read with null as 0 or '', amounts as exact decimals.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DecimalFields.h"
#include "platform/data/Field.h"

#include <QString>

namespace PeriodCloseRows {

inline void Set(platform::ClientDataSet& ds, const char* field, const platform::Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

inline QString Text(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

inline int Int(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline bool Flag(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && f->AsBoolean();
}

inline platform::Decimal Amount(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    // Only a missing field is caught here; a null value goes on to FromVariant, whereas Int and
    // Flag test IsNull themselves.
    return f ? platform::Decimal::FromVariant(f->Value()) : platform::Decimal();
}

inline void Store(platform::ClientDataSet& ds, const char* field, const platform::Decimal& value)
{
    platform::StoreDecimal(ds.FieldByName(QLatin1String(field)), value);
}

inline void StoreOrNull(platform::ClientDataSet& ds, const char* field, const platform::Decimal& value)
{
    platform::StoreDecimalOrNull(ds.FieldByName(QLatin1String(field)), value);
}

inline platform::Decimal Abs(const platform::Decimal& d)
{
    return d.Sign() < 0 ? -d : d;
}

} // namespace PeriodCloseRows
