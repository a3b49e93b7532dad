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

QStringList Names(std::span<const Trigger> triggers);

// Whether have (Stored) lacks one of triggers.
bool AnyMissing(std::span<const Trigger> triggers, const QSet<QString>& have);

// Creates each of triggers that have (Stored) lacks.
void CreateMissing(platform::sql::Connection& db, std::span<const Trigger> triggers, const QSet<QString>& have);

} // namespace VersionTriggers
