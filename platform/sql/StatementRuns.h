#pragma once
// A prepared statement run for many lists of values at once: on PostgreSQL
// inside a transaction the runs of an INSERT, UPDATE or DELETE go to the
// server together (pipeline mode), a round trip for many runs instead of one
// each; elsewhere they run one after another.

#include "platform/sql/Connection.h"

namespace platform::sql {

class StatementRuns {
public:
    StatementRuns() = default;
    // Prepares sql as Connection::Prepare does.
    StatementRuns(Connection& connection, const QString& sql);

    Statement& Get() { return m_statement; }

    // Runs the statement once for each list of values (positions 1..n), in
    // order, and answers each run's rows affected. The first run that fails
    // throws as Statement::Execute does and is undone as by Execute (with
    // its savepoint when statements have one); the runs before it stay, the
    // rest do not run. The bindings are left as the last run's.
    QList<qint64> ExecuteEach(const QList<QList<Variant>>& rows);

private:
    Statement m_statement;
    Statement::Impl* m_impl = nullptr;   // m_statement's
};

} // namespace platform::sql
