#pragma once
// What the account set's trigger-kept version rows share (BalanceVersion,
// ChartVersion): their triggers by name and statement, which of them a
// database stores, and their making where missing.

#include <QSet>
#include <QString>
#include <QStringList>

#include <span>

namespace platform::sql {
class Connection;
}

namespace VersionTriggers {

struct Trigger {
    const char* name;
    const char* sql;
};

// The names, in lower case, of the triggers db stores: on SQLite every
// trigger of the database, on PostgreSQL those of pgTable (not the
// internal ones).
QSet<QString> Stored(platform::sql::Connection& db, const char* pgTable = nullptr);

// SQLite: the names, in lower case, of those of triggers db stores with
// exactly their statement; one stored with another text (made by an
// earlier build) is left out, so AnyMissing finds it and CreateMissing
// makes it again.
QSet<QString> StoredAsWritten(platform::sql::Connection& db, std::span<const Trigger> triggers);

QStringList Names(std::span<const Trigger> triggers);

// Whether have (Stored) lacks one of triggers.
bool AnyMissing(std::span<const Trigger> triggers, const QSet<QString>& have);

// Creates each of triggers that have (Stored, StoredAsWritten) lacks; on
// SQLite a trigger of that name stored with another statement is dropped
// first.
void CreateMissing(platform::sql::Connection& db, std::span<const Trigger> triggers, const QSet<QString>& have);

} // namespace VersionTriggers
