#pragma once
// The table scripts of new account sets, written from the live schema of a
// reference account set: its tables, columns, keys and indexes are read from
// the database's own catalogue (SQLite: sqlite_schema and the table and index
// pragmas; PostgreSQL: pg_catalog and information_schema) and written back
// as T-SQL of the schema sources' subset, which account-set creation runs
// through the rewriter on either backend.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::sql {
class Connection;
}

namespace SchemaScripts {

struct Column {
    QString name;
    QString type;            // T-SQL: "nvarchar(20)", "numeric(19,6)", "nvarchar(max)", "int" ...
    bool identity = false;   // IDENTITY(1,1)
    bool notNull = false;
    bool primaryKey = false; // the table's single-column primary key
    QString defaultValue;    // T-SQL literal; empty: none
};

struct Index {
    QString name;            // as stored
    QStringList columns;
    QList<bool> descending;  // per column
    bool unique = false;
    bool primaryKey = false; // a primary key over several columns
    QString condition;       // a partial index's WHERE condition as stored, else empty
};

struct Table {
    QString name;
    QList<Column> columns;    // in column order
    QList<Index> indexes;     // in creation order; single-column primary keys are column keys
};

// The user tables of the database, by name.
QStringList UserTables(platform::sql::Connection& db);
// The structure of one table. Throws platform::DataError for a column the
// subset cannot express (an unknown type or a default that is no literal).
Table ReadTable(platform::sql::Connection& db, const QString& table);

// The columns of the table's primary key, in key order; empty without one.
QStringList PrimaryKey(platform::sql::Connection& db, const QString& table);

// The statements that create the table: its CREATE TABLE, then one CREATE
// [UNIQUE] INDEX per index with columns. Indexes are named "IX_" + table for
// the first, then "IX_" + table + "_1", "_2", ...; a primary key over
// several columns becomes the unique index "PK_" + table.
QStringList TableStatements(const Table& table);
// The statements as one script: each ends with ";" and an empty line, lines
// separated by CR LF.
QString TableScript(const Table& table);

struct Generated {
    QStringList tables;       // scripts written, by table name
    QStringList listed;       // tables added to T0000193
    QStringList unlisted;     // rows removed from T0000193
    QString text;             // every script, as shown to the operator
};

using Progress = std::function<void(const QString& text)>;

// Replaces the "T" and "I" rows of T0000196 of the system database by one
// "T" row per user table of the account set (ObjComm its TableScript, the
// indexes included), keeps T0000193 in step (a missing table is appended
// with InitTag and BaseTag false, DBVer "1110178" and CreateDate today; rows
// of tables that no longer exist are deleted) and dates each script by its
// T0000193 row (CreateDate, UpdateDate), else today. The whole change is one
// transaction of the system database: on failure nothing is changed.
Generated GenerateTableScripts(platform::sql::Connection& systemDb, platform::sql::Connection& accountSet,
                               const Progress& progress = {});

} // namespace SchemaScripts
