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

// The text the check looks at in place of sql: of each run of three or more
// equal VALUES rows the first two, so a 500-row INSERT is parsed as a
// two-row one. Its shape is sql's (the caller may check it); sql itself
// where nothing is left out.
QByteArray ReadProbe(const QByteArray& sql);

} // namespace platform::sql::detail
