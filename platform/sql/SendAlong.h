#pragma once
// Statements sent to the database with the next Connection::RunTogether of
// the open transaction, whoever calls it: a caller that will read them
// after work that may or may not run statements of its own (a document's
// after-hook) saves their round trip when that work sends a pipeline
// anyway. They run after the pipeline's own statements, each as it would
// in that RunTogether (its savepoint, its own failure). Answered tells
// whether their results still stand for the caller: they went and nothing
// was sent to the database after them, so nothing can have changed what
// they read; else the caller runs them itself. PostgreSQL only; elsewhere
// (and outside a transaction) they are never sent along.

#include "platform/sql/Connection.h"

namespace platform::sql {

class SendAlong {
public:
    // statements: prepared and bound on connection, none being read, alive
    // while this lives. timeoutMs: the statement time-out they run under
    // (-1: the session's).
    SendAlong(Connection& connection, QList<Statement*> statements, int timeoutMs = -1);
    ~SendAlong();   // forgets them when they did not go
    SendAlong(const SendAlong&) = delete;
    SendAlong& operator=(const SendAlong&) = delete;

    bool Answered() const;
    // Whether they went (run, so to be run again when not answered).
    bool Sent() const;

private:
    Connection& m_connection;
};

} // namespace platform::sql
