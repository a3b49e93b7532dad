#pragma once
// A routine's writes under a savepoint of the caller's transaction, run
// without a savepoint per statement (PostgreSQL): any failure rolls back
// to the routine's own savepoint, so theirs would only cost a round trip
// per statement. A false answer or a throw of the work rolls back to it.

#include "platform/sql/Connection.h"

#include <QString>

namespace RoutineSavepoint {

template <class Work>
bool Run(platform::sql::Connection& connection, const QString& name, Work&& work)
{
    connection.Savepoint(name);
    // (The setting as found comes back: a routine run by a batch under its
    // own savepoint leaves the batch's statements without one each.)
    const bool was = connection.StatementSavepoints();
    connection.SetStatementSavepoints(false);
    struct Restore {
        platform::sql::Connection& c;
        bool was;
        ~Restore() { c.SetStatementSavepoints(was); }
    } restore{connection, was};
    bool done = false;
    try {
        done = work();
    } catch (...) {
        connection.RollbackToSavepoint(name);
        connection.ReleaseSavepoint(name);
        throw;
    }
    if (!done)
        connection.RollbackToSavepoint(name);
    connection.ReleaseSavepoint(name);
    return done;
}

} // namespace RoutineSavepoint
