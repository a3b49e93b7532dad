#pragma once

#include <QByteArray>

namespace platform::sql::detail {

// The key under which the PostgreSQL read check keeps what a client
// statement reads: the text with its plain literals written as class marks
// ('…' strings, integers of up to nine digits, decimals), so texts that
// differ only in those values share one check; and a run of equal VALUES
// rows written once with a repeat mark, so a multi-row INSERT of any length
// shares it too. Texts whose literals cannot be told apart exactly the way
// the server's lexer does (comments, backslashes, dollar quotes) are their
// own key. Two texts with one key parse to trees that differ only in their
// constants and in how many of the equal rows they have, so they read the
// same tables and columns and call the same functions.
QByteArray ReadShape(const QByteArray& sql);

} // namespace platform::sql::detail
