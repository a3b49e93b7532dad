#pragma once
// Splits a batch into its statements.
//
// Statements may be separated by ";", by line breaks or by nothing at all
// ("... FROM #K)update T ..."). A statement ends at ";" or where a statement
// keyword (SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, IF, EXEC,
// DECLARE, TRUNCATE, WITH) begins outside parentheses and does not continue
// the statement: INSERT ... SELECT, ... UNION SELECT, a sub-query, the body
// of IF and its ELSE, ALTER TABLE ... ALTER COLUMN, ON DELETE in a foreign
// key and WITH (hint) stay one statement.

#include "platform/sql/SqlTokenizer.h"

#include <QStringList>
#include <vector>

namespace platform::sql {

struct StatementSpan {
    int first = 0;  // first token
    int end = 0;    // one past the last token (a closing ";" is not part of it)
};

// The statements of a tokenized text, in order; empty statements (";;")
// are left out.
std::vector<StatementSpan> SplitStatements(const std::vector<Token>& tokens);

// The statement texts of a batch, each as written (without its ";").
QStringList SplitStatementTexts(QStringView text);

} // namespace platform::sql
