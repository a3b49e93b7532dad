#pragma once
// Creation of a new account set and its row in the account-set list
// (T0000140), without a dialog.
//
// The new database gets the tables of the T0000196 "T" rows, the initial
// data of a new account set, the version row, the T0000195 template rows of
// T0000050, the indexes of the "I" rows, the triggers of the balance rows'
// version (BalanceVersion, SQLite) and of the chart's tree (ChartVersion),
// and the routines of the "F" and "P"
// rows. DBType "SQLITE" makes the file DBName + ".db" in the data folder;
// "PGSQL" creates database DBName on the row's server, from its
// maintenance database "postgres". Nothing is left behind on failure.
//
// The database is built under a temporary name and takes its own name only
// when complete: a SQLite file is built as ".<DBName>.db.creating" beside
// its final name (0600, as are its -wal and -shm files), a PostgreSQL
// database as "tally_creating_" + a hash of the name. So a creation killed
// half-way leaves nothing that blocks the name, and the next creation of the
// name removes what it left. A lock (a lock file beside the SQLite file; an
// advisory lock of the maintenance session on PostgreSQL) keeps two
// creations of one name apart; it dies with its process.

#include "server/core/accountsets/AccountSetConnection.h"

#include <QDateTime>
#include <QString>
#include <functional>

struct ServerSettings;

namespace platform::sql {
class Connection;
}
namespace AccountSetBackup {
struct TableRows;
}

namespace AccountSetCreation {

// The database version a new account set gets (T0000000.DBVer and the list row).
inline const QString DatabaseVersion = QStringLiteral("1110178");
inline const QString Creator = QStringLiteral("Administrator");

// The folder for the files of new databases, ending in "/": the server's
// DataPath when set, else CommonAppData + "/data" (never the program's
// folder). Missing levels are made, readable by the owner only; empty when
// a level can neither be found nor made, or neither setting is given.
QString GetDataFolder(const ServerSettings& settings);

// The database a PostgreSQL account set of this name is built in before it
// is renamed to its name: derived from the name, so that the next creation
// of the name finds and drops what a killed one left.
QString BuildingPgName(const QString& name);

// The database name a new account set is offered: "Orvex_" followed by the
// moment as "YYYY_MMDDHHNNSSZZZ".
QString DefaultDatabaseName(const QDateTime& now = QDateTime::currentDateTime());

// The row's texts trimmed and DBType in upper case. Throws
// platform::DataError for an empty DBCode, DBDesc or DBName, in that order.
AccountSetRow TrimmedRow(AccountSetRow row);
// The user and stored password a row keeps: none for a SQLite file or a
// system log-in, else the stored form of the trimmed password.
void SetCredentials(AccountSetRow& row, const QString& password);

// Called with the text of each step as it begins.
using Progress = std::function<void(const QString& text)>;

// Appends the rows of a backup file's table to that table of db: every
// column the table has, identity values included (on PostgreSQL the identity
// sequences then continue after them); T0100000 rows get ReDocnum set where
// the table has it. Throws platform::DataError when db lacks the table.
void AppendRows(platform::sql::Connection& db, const AccountSetBackup::TableRows& stored);

// Creates the account set described by row (DBCode, DBDesc, DBName, DBType,
// and for PGSQL ServerName, SysLogin and DBUser) with the tables, scripts
// and template rows of the system database, then inserts its row into
// T0000140 of that database: Valid, CreateData today, Creater
// "Administrator", DBVer DatabaseVersion, DBPassword the stored form of
// password (trimmed; empty with SysLogin). Returns the row as stored.
//
// Refused before anything is made: an empty DBCode, DBDesc or DBName, a
// DBName already in the list (ignoring case), a type other than SQLITE and
// PGSQL, an existing SQLite file (platform::DataError); a DBName that is no
// plain file name (platform::AccessError); a data folder that cannot be made
// or a missing account-set template (platform::IoError). Any later failure
// rolls back, drops the half-made database, puts back the password setting
// and leaves T0000140 unchanged; the error (a platform::Error with the
// failure's code) reads the current step's text + "错误（" + the failure's
// message + "）", or the message alone before the first step.
//
// The rows come from restoreFile, an account-set backup file, when it is
// given, else from the initial-data file beside the program
// (SystemData::InitialDataFile()); the file is read and checked whole
// before anything is made. Every row of the file is appended to its table,
// with the columns the table has (identity values included: they are the
// data's keys); T0100000 rows get ReDocnum set where the table has it. A
// restored backup keeps its own version row (one is added only when it has
// none) and the list row gets that version; otherwise the version row is
// made anew with DatabaseVersion.
AccountSetRow CreateAccountSet(platform::sql::Connection& systemDb, AccountSetRow row, const QString& password,
                               const ServerSettings& settings, const Progress& progress = {},
                               const QString& restoreFile = {});

} // namespace AccountSetCreation
