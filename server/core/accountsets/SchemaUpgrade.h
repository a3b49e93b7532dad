#pragma once
// Brings an account set made before a schema change up to the schema new
// sets are made from (the T0000196 "T" and "I" rows of the system
// database): every table it lacks is created by its own scripts, indexes
// included, and gets the initial rows a new set gets for it (the initial-data
// file); every column it lacks is added with its declared type, default and
// nullability; indexes it lacks on existing tables are created (a unique
// one the existing rows break is logged and left out); seeded registry rows
// whose key it lacks are added. Existing tables, columns and rows are never dropped or
// changed: a column whose stored type differs from the declared one is left
// as it is and logged. The account-set version stays as it is (see
// docs/server.md, "Schema upgrade of older account sets").
//
// The whole upgrade is one transaction: a failure leaves the set as it was.
// Running it again finds nothing missing and changes nothing.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::sql {
class Connection;
}

namespace SchemaUpgrade {

// The schema new sets are made from, read from the system database once per
// distinct set of scripts and shared by every caller of the process.
struct Target;
std::shared_ptr<const Target> ReadTarget(platform::sql::Connection& systemDb);
// The tables of the target, by name as the scripts spell them.
QStringList TargetTables(const Target& target);

// What an account set lacks of the target, from one catalogue read, one
// index-catalogue read and, given the initial-data file, one key read per
// registry table (the entity classes T0000040, object types T0000050 and
// numbering T0000030 the initial data seeds).
struct Plan {
    QStringList tables;      // tables to create
    QStringList columns;     // "Table.Column" to add
    QStringList rows;        // "Table.Key" of registry rows to add
    QStringList indexes;     // "Table.Index" to create on existing tables
    QStringList skipped;     // "Table.Column" that cannot be added (key or identity columns)
    QStringList differing;   // "Table.Column: stored …, declared …", left as they are
    QStringList leftOut;     // "Table.Index" of unique indexes the existing rows break (after an upgrade)
    QStringList duplicates;  // per left-out index, a Chinese text naming the duplicate keys
    bool Empty() const { return tables.isEmpty() && columns.isEmpty() && rows.isEmpty() && indexes.isEmpty(); }
};
Plan Compare(platform::sql::Connection& db, const Target& target, const QString& initialDataFile = QString());

// Creates what db lacks, inside the caller's transaction when one is open,
// else in one of its own. Returns what was done (empty when nothing was
// missing). Throws platform::Error on a failure; the transaction is rolled
// back when it was its own, and nothing it did is kept. The initial rows of
// created tables come from initialDataFile (an account-set backup file), read
// only when a table is created.
Plan UpgradeAccountSet(platform::sql::Connection& db, const Target& target, const QString& initialDataFile);

// The log-in's step: the first time a database (by its connection
// descriptor) is seen in this process, its schema is compared with the
// target (read from the system database systemDb gives) and upgraded when
// something is missing, and the triggers of the balance rows' version
// (BalanceVersion) and of the chart's tree (ChartVersion) are made where
// they are missing; later calls return at
// once. A failure of the upgrade
// throws platform::Error with a Chinese message saying that the set was left
// unchanged (what systemDb throws passes unchanged); the database is then
// checked again at the next log-in. Log-ins that come while the same
// database is being checked wait for that check (and check again
// themselves only when it failed).
void EnsureAccountSet(platform::sql::Connection& db, const std::function<platform::sql::Connection&()>& systemDb,
                      const QString& initialDataFile);

// The message of a failed upgrade: what failed and that nothing was kept.
QString FailureText(const QString& detail);

} // namespace SchemaUpgrade
