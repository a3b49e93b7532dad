#pragma once
// The version of the chart's account tree (T0102019, its one row DefID 1),
// raised by triggers of the account set in the statement that changes the
// tree: every insert or delete of a T0102010 row, every update that sets
// AcctID, AcctType, Levels or LevelCode (on PostgreSQL also a TRUNCATE).
// No such change, by any session or by plain SQL, commits without a new
// Version; Version only grows.
//
// What it is for: the ledger engine's roll-up map (#TGLAncestor and
// #TGLCodeLen, GLLedgerBatches' Ancestors) is built from those columns of
// the chart alone. A session keeps the map it built with the Version it
// read before reading the chart (#TGLMapVersion), and a later load of the
// session that reads the same Version uses the map as it is: Version has
// not moved, so no change committed since the read, and the chart the map
// was built from is the chart as it stands. Any other Version, or no row,
// builds the map anew.
//
// SQLite: row triggers (one increment per changed row). PostgreSQL: one
// statement trigger BEFORE the statement, so a writer takes the version
// row's lock before it locks any chart row (writers of the tree queue on
// the row instead of crossing locks), and the row's new Version commits or
// rolls back with the change.

#include <QStringList>

namespace platform::sql {
class Connection;
}

namespace ChartVersion {

// The version row's table.
inline constexpr const char* Table = "T0102019";

// The names of the triggers db's backend has.
QStringList TriggerNames(platform::sql::Connection& db);

// Whether db lacks any of its triggers (and, on PostgreSQL, their
// function) or the version row.
bool Missing(platform::sql::Connection& db);

// Creates what db lacks, inside the caller's transaction when one is open,
// else in one of its own, and then raises Version above any value it held
// and above the time in microseconds (a set restored from a backup, or one
// whose triggers were missing for a while, never shows a Version a session
// may have kept a map for). Returns whether it changed anything.
bool Ensure(platform::sql::Connection& db);

} // namespace ChartVersion
