#pragma once
// Texts the shell places into provider command texts.

#include <QString>

namespace ShellText {

// A quoted SQL literal with embedded quotes doubled.
inline QString Quoted(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + result + QLatin1Char('\'');
}

} // namespace ShellText
