#pragma once
// A write held back in a PostgreSQL transaction to save its round trip: it
// goes first in the pipeline of the next Connection::RunTogether, or alone
// just before anything else the connection sends (a statement, a savepoint
// command, the commit), so that nothing after it runs before it. A roll-back
// of the transaction, or Forget, drops it unsent. When it fails, or changes
// another number of rows than expected, failed runs first and the call that
// carried it throws the held write's error (countText for a count). Only a
// caller that undoes and repeats its work on such a failure (the resolver
// under an ApplyGroup) holds writes: the carrying call may be another's.

#include "platform/sql/Connection.h"

#include <functional>
#include <memory>

namespace platform::sql::HoldBack {

// statement: bound, not being read; keep owns it (kept until it is sent or
// forgotten). false (nothing held: the caller runs it): not PostgreSQL, not
// in a write transaction, or a write is held already.
bool Hold(Connection& connection, Statement& statement, std::shared_ptr<void> keep, qint64 expected,
          const QString& countText, std::function<void()> failed);
// A statement with rows (a write with RETURNING, a read) held back the same
// way: it goes first in the next RunTogether's pipeline, or alone before
// anything else, and its rows stay in it for the owner to read; a failure
// of it is the owner's to find when it reads (nothing else throws it).
bool HoldRead(Connection& connection, Statement& statement, std::shared_ptr<void> keep);
bool Holds(const Connection& connection);
// Whether statement is the one held (not sent yet).
bool Holds(const Connection& connection, const Statement& statement);
// Sends the held write now (alone); nothing when none is held.
void Send(Connection& connection);
// Drops the held write unsent.
void Forget(Connection& connection);
// The held write stays held, but its failure is told no one any more (the
// call that carries it still throws it).
void Disown(Connection& connection);

} // namespace platform::sql::HoldBack
