#pragma once
// Typed texts placed in SQL conditions that the client sends to a provider
// or a batch: the text as one string literal, every single quote doubled,
// so what a person types can never end the literal and change the
// statement. Header only: the client floors use it without linking the
// SQL gateway.

#include <QString>

namespace platform::sql {

// The text with every single quote doubled, for a caller that writes the
// surrounding quotes itself (LIKE patterns, '%…%').
inline QString DoubledQuotes(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return doubled;
}

// The text as a quoted SQL string literal: 'O''B'.
inline QString QuotedLiteral(const QString& text)
{
    return QLatin1Char('\'') + DoubledQuotes(text) + QLatin1Char('\'');
}

} // namespace platform::sql
