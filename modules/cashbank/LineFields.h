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

#include <initializer_list>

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

// Empties each named amount field of the current row that holds 0: a
// figure is blanked only when it is zero itself, never because another
// figure of the row (its local or its currency twin) is. Read-only fields
// are written too; fields the dataset lacks are skipped.
inline void BlankZeroAmounts(platform::ClientDataSet& ds, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        platform::Field* f = ds.FindField(QLatin1String(name));
        if (!f || f->IsNull() || !platform::Decimal::FromVariant(f->Value()).IsZero())
            continue;
        const bool readOnly = f->ReadOnly();
        f->SetReadOnly(false);
        f->Clear();
        f->SetReadOnly(readOnly);
    }
}

// An amount for its field: zero as NULL; a field the server typed as text
// (a computed column without a declared type) takes the exact decimal
// text, a whole-number field the integer, any other the number.
inline platform::Variant AmountValue(const platform::Field* f, const platform::Decimal& d)
{
    if (!f || d.IsZero())
        return platform::Variant::Null();
    switch (f->DataType()) {
    case platform::FieldType::String:
    case platform::FieldType::WideString:
    case platform::FieldType::FixedChar:
    case platform::FieldType::Memo:
    case platform::FieldType::WideMemo:
        return platform::Variant(d.ToString());
    case platform::FieldType::Integer:
    case platform::FieldType::SmallInt:
        return platform::Variant(int(d.ToDouble()));
    default:
        return d.ToVariant();
    }
}

} // namespace cashbank
