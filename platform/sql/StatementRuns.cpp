/*
 * Prepares one statement and runs it per value list, retrying the grouped path before each single
 * run.
 */
#include "platform/sql/StatementRuns.h"

#include "platform/core/Errors.h"
#include "platform/sql/ConnectionImpl.h"

namespace platform::sql {

StatementRuns::StatementRuns(Connection& connection, const QString& sql)
{
    std::unique_ptr<Statement::Impl> impl = connection.Internals().Prepare(sql);
    // Taken before the move, which leaves impl null; m_statement then owns the object.
    m_impl = impl.get();
    m_statement = Statement(std::move(impl));
}

QList<qint64> StatementRuns::ExecuteEach(const QList<QList<Variant>>& rows)
{
    if (!m_impl)
        throw SqlError(QStringLiteral("statement not prepared"));
    Statement::Impl& impl = *m_impl;
    // Counts are checked for all lists first, so a mismatch throws before anything has run.
    for (const QList<Variant>& values : rows)
        if (values.size() != impl.ParamCount())
            throw SqlError(
                QStringLiteral("%1 values given for %2 parameters").arg(values.size()).arg(impl.ParamCount()));
    QList<qint64> affected;
    affected.reserve(rows.size());
    // One run after another until the backend takes the rest together (on
    // PostgreSQL once the first runs have prepared the statement).
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A false answer means this row runs singly and the remainder is offered again; true ends
        // the loop, with the backend filling affected.
        if (rows.size() - i >= 2 && impl.ExecuteEach(rows.constData() + i, rows.size() - i, affected))
            break;
        impl.Reset();
        impl.BindRun(1, rows[i].constData(), rows[i].size());
        while (impl.Next()) {
        }
        affected.append(impl.RowsAffected());
    }
    return affected;
}

} // namespace platform::sql
