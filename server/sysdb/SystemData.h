#pragma once
// System data sources: the text files under the tree's sql/ folders that the
// build compiles into the system database template (qptdmd.db), the
// account-set template (accountset.db) and the environment database
// template (verize_CH.db). The format is described in
// docs/server.md ("System data as source").
//
// Reading a source checks it whole; a fault throws platform::FormatError
// with the message "path:line: what", the path relative to the tree's root.

#include "platform/core/EnvironmentFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::sql {
class Connection;
}

namespace SystemData {

enum class Database { System, AccountSet, Environment };
enum class SourceKind { Schema, Data, Provider };

// One row of T0000121.
struct UpdateTableDef {
    QString TableName;
    int UpdateMode = 0;
    QString UpdateFieldList;
    QString KeyFieldList;
    int line = 0;            // of its header line
};

// One row of T0000120 with its update tables.
struct ProviderDef {
    QString SysTag;
    QString SqlTag;
    QString GroupTag1;
    bool StoredProc = false;
    QString StoredProcName;
    QString SqlSelect;
    bool InitTag = false;
    QString DocTag;
    std::optional<int> EventNo;
    QList<UpdateTableDef> UpdateTables;
    // The rights line ("-- rights: 3303, 3307 | guarded", "-- rights:
    // column:ObjType | guarded", "-- rights: open"): the object types whose
    // rights govern the provider, or the column that carries each row's
    // own type, and whether its reads need a level on them.
    // A type written "read 8104" among them only reads: a level on it lets
    // the session read the provider's rows, never write them.
    bool HasRights = false;
    QList<int> RightTypes;
    QList<int> ReadOnlyTypes;
    QString RightColumn;
    // "group:<Field>" (open reads): the rows of the session's own user group only.
    QString RightGroupColumn;
    bool GuardedReads = false;
    int rightsLine = 0;
    // "-- reads: T0100020, T0100025": permanent tables that batches may read
    // under the provider's object types.
    QStringList ReadTables;
    int readsLine = 0;
    // "-- writes: T0000080": permanent tables that batches declaring them
    // may write under the provider's object types (under the batch's own
    // types when the provider names none).
    QStringList WriteTables;
    int writesLine = 0;
    // "-- bill: header" or "-- bill: lines T0101001": the provider writes the
    // headers of bills of its object types, or their lines under that header
    // table; stored as "header" / "lines:T0101001". A header line may go on
    // with the state changes its types refuse at every level: "-- bill:
    // header | refuses: restore, close, cancel when DocType = '03'", stored
    // "header|refuses:restore,close,cancel when DocType='03'".
    QString BillRole;
    int billLine = 0;

    // The texts stored in T0000120: RightTypes ("3303,3307" or
    // "column:ObjType"; empty for none) and RightRead ("guarded"/"open").
    QString RightTypesText() const;
    QString RightReadText() const;

    QString Name() const { return SysTag + u'_' + SqlTag; }
};

struct SourceFile {
    QString path;            // relative to the root, '/'-separated
    Database database = Database::AccountSet;
    SourceKind kind = SourceKind::Schema;
    QString name;            // table (schema), file base name (data), provider name
    QStringList statements;  // schema and data: the statements as written
    QList<int> lines;        // the line each statement begins on
    // The object of each statement: schema: the table, then each index's
    // name; data: the table each INSERT writes.
    QStringList objects;
    ProviderDef provider;    // providers only
};

// Reads and checks one source; relativePath is resolved against root and
// decides the database and kind.
SourceFile ReadSource(const QString& root, const QString& relativePath);
// Reads every source and checks them together (a table created twice in one
// database, a provider defined twice, a group provider whose source provider
// is missing). The result is in build order, whatever the order of the
// paths: schema files by table name, data files by file name, providers by
// name.
QList<SourceFile> ReadSources(const QString& root, const QStringList& relativePaths);

// The T-SQL statements that build a database from the sources: its schema,
// then its data, in build order. Provider rows are not among them.
QStringList Statements(const QList<SourceFile>& sources, Database database);

// Runs T-SQL statements on a connection, each rewritten for its backend.
// Throws platform::SqlError naming the failing statement.
void RunStatements(platform::sql::Connection& connection, const QStringList& statements);
// Writes the provider definitions into T0000120 and T0000121.
void WriteProviders(platform::sql::Connection& connection, const QList<SourceFile>& sources);
// Writes the account set's creation scripts into T0000196: one "T" row per
// table (its CREATE TABLE) and one "I" row per index (its CREATE INDEX),
// the texts as written. CDate and MDate stay NULL, so the same sources give
// the same rows.
void WriteScripts(platform::sql::Connection& connection, const QList<SourceFile>& sources);

// Builds a SQLite template from scratch: the database's statements and, for
// the system database, the provider rows and the account set's scripts. The file is written under a
// temporary name and renamed when complete, so a failed build leaves no
// template behind; the result is the same bytes for the same sources.
void BuildTemplate(const QList<SourceFile>& sources, Database database, const QString& path);

// The statement script of a database: each statement followed by ";" on a
// line of its own. ReadScript gives back the statements in order.
void WriteScript(const QStringList& statements, const QString& path);
QStringList ReadScript(const QString& path);

// The build stamp of the system database: the one row of this table holds
// the SHA-256 (hex) of everything else in the template (every table's
// definition and rows). An installed system database carries the stamp of
// the template it was made or last refreshed from.
inline constexpr const char* TemplateStampTable = "SysTemplateStamp";
// The stamp of a SQLite database's content, computed as the build does;
// the stamp table itself is left out.
QString ContentStamp(platform::sql::Connection& connection);
// The stored stamp; empty when the database has no stamp table or row.
QString StoredStamp(platform::sql::Connection& connection, const QString& schema = QStringLiteral("main"));

// File names of the build's output, in the template folder.
inline constexpr const char* SystemTemplateName = "qptdmd.db";
inline constexpr const char* AccountSetTemplateName = "accountset.db";
inline constexpr const char* AccountSetScriptName = "accountset.sql";
// The structure of the initial-data packet (an empty XML data packet).
inline constexpr const char* InitDataFormatName = "ldformat.xml";
// The environment database of a language and the template folder
// (<share folder>/sysdata) are the platform's (platform/core/EnvironmentFiles.h):
// the client names them the same way.
using platform::EnvironmentFiles::EnvironmentTemplateName;
using platform::EnvironmentFiles::TemplateFolder;
// The language the environment sources are built for.
inline constexpr const char* EnvironmentLanguage = "CH";

// The initial data of every new account set, <share folder>/initdatabase.qbk
// (written by initdatagen).
inline constexpr const char* InitialDataFileName = "initdatabase.qbk";
QString InitialDataFile();
// The account-set schema and data statements (T-SQL, in order) from the
// script in the template folder, for creating an account set on any backend
// with RunStatements. Throws platform::IoError when the script is missing.
QStringList AccountSetStatements();

// The initial rows of one table: its INSERT statements, in order.
struct TableData {
    QString table;
    QStringList statements;
};
// The INSERT statements among T-SQL statements, in order, a group for each
// run of statements on one table. Throws platform::SqlError for a statement
// that does not parse.
QList<TableData> DataByTable(const QStringList& statements);
// The initial data of a new account set: the data statements of
// AccountSetStatements() by table.
QList<TableData> AccountSetData();

} // namespace SystemData
