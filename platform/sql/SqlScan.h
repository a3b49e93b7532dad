#pragma once
// A light scanner of native SQL: enough to find parameters, identifiers,
// statement boundaries and the tables a DDL statement touches, skipping
// quoted texts, quoted names and comments.

#include "platform/sql/TypeLookup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform::sql::detail {

struct SqlToken {
    enum Kind { Word, QuotedName, Text, Number, Param, Symbol };
    Kind kind;
    qsizetype pos;
    qsizetype length;
    QString value;   // Word/QuotedName: the name (unquoted); Param: its name (empty for "?")
    int paramIndex = 0;   // Param: 1-based index, SQLite's numbering
};

// Tokens of the text, comments and blanks left out.
QList<SqlToken> ScanSql(QStringView sql, Backend backend);

// Parameter positions with SQLite's numbering: "?" takes the next number,
// ":name" a number at its first appearance.
struct SqlParams {
    QList<SqlToken> tokens;   // the parameter tokens in text order
    QStringList names;        // by index - 1; empty for "?"
};
SqlParams FindParams(const QList<SqlToken>& tokens);

// The text with every parameter written as "$n" (PostgreSQL).
QString NumberParams(QStringView sql, const SqlParams& params);

// Target column of each parameter index (1-based; entries may be empty):
// "INSERT INTO t (a, b) VALUES (?, ?)" and "UPDATE t SET a = ?".
struct ParamTarget {
    QString table;
    QString column;
};
QList<ParamTarget> ParamTargets(const QList<SqlToken>& tokens, int paramCount);

// Tables a statement creates, drops or alters.
struct DdlEffect {
    QStringList created;
    QStringList dropped;
    QStringList altered;
    bool IsEmpty() const { return created.isEmpty() && dropped.isEmpty() && altered.isEmpty(); }
};
DdlEffect FindDdl(const QList<SqlToken>& tokens);

// Statements of a script, split at ";" outside quotes and comments; blank
// statements are dropped.
QStringList SplitScript(QStringView sql, Backend backend);

// True when the text holds nothing but blanks, comments and ";".
bool IsBlankSql(QStringView sql);

// The spelling of a name as the statement writes it (an identifier equal to
// it ignoring case), or an empty string.
QString SpellingIn(const QList<SqlToken>& tokens, QStringView name);

// A plain SQL identifier: letters, digits and "_", not starting with a digit.
bool IsPlainIdentifier(QStringView name);

} // namespace platform::sql::detail
