#pragma once
// Field helpers of the trade document line and total arithmetic
// (documents/entry/DocLines.cpp, documents/entry/DocTotals.cpp): exact reads and writes
// of the line's and the header's numeric fields by name, the digits the
// session and the header give, and the typed value of an editor.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <initializer_list>

namespace DocArithmetic {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using PartLineRules::EnsureEdit;
using PartLineRules::Has;
using PartLineRules::Value;

inline Decimal One()
{
    return Decimal::FromInteger(1);
}

inline Decimal Hundred()
{
    return Decimal::FromInteger(100);
}

// The editor's value; an empty or blank one is 0.
inline Decimal Typed(const Variant& value)
{
    const bool blank =
        value.IsEmpty() || (value.Type() == platform::VariantType::String && value.StringRef().trimmed().isEmpty());
    return blank ? Decimal() : PartLineRules::Exact(value);
}

inline bool Blank(const Variant& value)
{
    return value.IsEmpty() || value.ToString().trimmed().isEmpty();
}

inline void Set(ClientDataSet& ds, const char* name, const Decimal& value)
{
    PartLineRules::Store(ds.FieldByName(QLatin1String(name)), value);
}

// 0 is written as empty.
inline void SetOrNull(ClientDataSet& ds, const char* name, const Decimal& value)
{
    PartLineRules::StoreOrNull(ds.FieldByName(QLatin1String(name)), value);
}

// Empties the field when the dataset has it.
inline void SetNull(ClientDataSet& ds, const char* name)
{
    if (platform::Field* f = ds.FindField(QLatin1String(name)))
        f->SetValue(Variant::Null());
}

inline QString Text(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

inline bool Flag(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && f->AsBoolean();
}

// A rate field; 0 counts as 1 (exchange and document rates).
inline Decimal RateOf(const ClientDataSet& ds, const char* name)
{
    const Decimal rate = Value(ds, name);
    return rate.IsZero() ? One() : rate;
}

// The session's digits: quantities and pack rates, percentages, local
// amounts.
struct SessionDigits {
    int quantities = QXDllExport::SysDecimal.Quantities;
    int percent = QXDllExport::SysDecimal.Percent;
    int amounts = QXDllExport::SysValues.CurDigit;
};

// The document currency's decimals (header DeciDigit, else the local ones).
inline int DocDigits(const ClientDataSet& header)
{
    const platform::Field* f = header.FindField(QStringLiteral("DeciDigit"));
    return f && !f->IsNull() ? f->AsInteger() : SessionDigits().amounts;
}

inline bool ForeignDocument(const ClientDataSet& header)
{
    return Text(header, "DocCur") != QXDllExport::SysValues.SysCur;
}

// A fixed rate of the shell; 0, unknown (-1, after the shell's warning) or
// none count as 1.
inline Decimal FixRate(const QString& currency)
{
    const double rate = QXDllExport::GetCurrencyFixRate(currency);
    return rate > 0 ? Decimal::FromDouble(rate) : One();
}

// The look-up dataset holds the currency's row (OpenCurrency).
inline bool CurrencyRow(const ClientDataSet& lookup, const QString& currency)
{
    const platform::Field* code = lookup.Active() && !lookup.IsEmpty() ? lookup.FindField(QStringLiteral("CurrCode")) : nullptr;
    return code && code->AsString().trimmed().compare(currency.trimmed(), Qt::CaseInsensitive) == 0;
}

// The currency's display format and decimals (and what else is named) from
// its row into the row of target that has those fields.
inline void CopyCurrencyFields(const ClientDataSet& currencyRow, ClientDataSet& target,
                               std::initializer_list<const char*> names = {"FormatStr", "DeciDigit"})
{
    for (const char* name : names) {
        if (platform::Field* f = target.FindField(QLatin1String(name)))
            f->SetValue(currencyRow.FieldByName(QLatin1String(name)).Value());
    }
}

} // namespace DocArithmetic
