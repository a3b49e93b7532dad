#pragma once
// Texts the shell places into provider command texts.

#include "platform/sql/SqlLiteral.h"
#include <QString>

namespace ShellText {

// A quoted SQL literal with embedded quotes doubled.
inline QString Quoted(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

} // namespace ShellText
