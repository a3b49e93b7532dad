#pragma once
// The payables documents' finders are kinds of the settlement finders
// (documents/finance/FinFindForms: TFinPaymentFindForm,
// TFinPayrefFindForm, TFinPayCheckFindForm, TFinPayoutFindForm).
//
// QuoteSqlText: a text with every single quote doubled, for typed texts a
// caller puts between single quotes in a provider condition.

#include "documents/finance/FinFindForms.h"
#include "platform/sql/SqlLiteral.h"

#include <QString>

namespace PayFinders {

inline QString QuoteSqlText(const QString& text)
{
    return platform::sql::DoubledQuotes(text);
}

} // namespace PayFinders
