#pragma once
// Small readers and writers of a line's fields that the cashier's engines
// share: quoted literals for command texts, ISO date literals, a field's
// amount (exact, six places), text, whole number, date and value with a missing
// or NULL field read as empty, and a write that skips a field the dataset
// lacks.

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"

#include <QDate>
#include <QString>

namespace cashbank {

inline QString QuotedText(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

inline QString IsoDateText(const QDate& date)
{
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

inline platform::Decimal FieldAmount(const platform::ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? platform::Decimal::FromVariant(f->Value()).Round(6) : platform::Decimal();
}

inline QString FieldText(const platform::ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

inline int FieldInt(const platform::ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline QDate FieldDate(const platform::ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

inline platform::Variant FieldValue(const platform::ClientDataSet& ds, const QString& name)
{
    const platform::Field* f = ds.FindField(name);
    return f ? f->Value() : platform::Variant::Null();
}

inline void PutField(platform::ClientDataSet& ds, const QString& name, const platform::Variant& value)
{
    if (platform::Field* f = ds.FindField(name))
        f->SetValue(value.IsUnassigned() ? platform::Variant::Null() : value);
}

inline void PutField(platform::ClientDataSet& ds, const char* name, const platform::Variant& value)
{
    PutField(ds, QLatin1String(name), value);
}

inline platform::Variant NullIfZero(const platform::Decimal& d)
{
    return d.IsZero() ? platform::Variant::Null() : d.ToVariant();
}

} // namespace cashbank
