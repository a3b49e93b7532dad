#pragma once
// The version of the start-period balance rows (T0211019, its one row
// DefID 1), kept with triggers of the SQLite account set. The triggers mark
// the row Changed with every insert, update or delete of a T0211007 row
// whose period (before or after the change) is the GL start period or an
// earlier one, with every change of the start period itself (T0100000's
// GLStartPeriodID or DefID changed, a row inserted or deleted: the row
// keeps the start period as StartPeriodID), and with every T0211007 change
// while T0100000 has no start period. They run in the changing
// statement: no such change, by any session or by plain SQL, commits
// without the mark.
//
// The opening balance entry gives out Versions: a save whose rows are
// found as loaded raises Version and clears the mark in its transaction,
// after its writes (modules/bookssetup/batches/OB_cmVersion.sql). So a row
// (v, not Changed) says that no covered row changed since v was given out;
// a load that reads it, or the save that gave it out, knows its snapshot of
// the rows is still as stored, and the next save skips comparing the rows
// one by one. Changed, another Version, or no row: the save compares them.
// Where the row is missing (a PostgreSQL set: it has no triggers) the entry
// always compares the rows.
//
// Why SQLite only: there the comparison of a whole period's rows is most of
// a save; PostgreSQL compares them within its goal, and a trigger there
// would add a trigger-function call to every balance row a posting writes.

#include <QStringList>

namespace platform::sql {
class Connection;
}

namespace BalanceVersion {

// The version row's table; a backup carries none of its rows.
inline constexpr const char* Table = "T0211019";

// The names of the triggers a SQLite set has (none on PostgreSQL).
QStringList TriggerNames();

// Whether db lacks any of its triggers or the version row (SQLite), or
// holds a version row it has no triggers for (PostgreSQL).
bool Missing(platform::sql::Connection& db);

// Creates what db lacks, inside the caller's transaction when one is open,
// else in one of its own; the row it keeps or makes is marked Changed, so
// no Version given out while a trigger was missing passes for the current
// one. On PostgreSQL it deletes any version row. Returns whether it
// changed anything.
bool Ensure(platform::sql::Connection& db);

} // namespace BalanceVersion
