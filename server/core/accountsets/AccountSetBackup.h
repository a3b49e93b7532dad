#pragma once
// The account-set backup file (".qbk"): one row per table of the account
// set, in the layout of T0000195 (DataID, TableName, BackupData), saved as a
// binary data packet. BackupData is the XML text of the packet of the
// table's selected rows, every column, as base data without a change log.
//
// The tables and their conditions come from the table list T0000193 of the
// system database. Three levels:
//   Init  tables with InitTag, rows by InitWhere when not empty;
//   Base  tables with InitTag or BaseTag, rows by BaseWhere when not empty;
//   Full  every listed table, all rows.
// Each level has its clean-ups (counters reset, balances cleared, ...).
// The same file, written from the account-set template by the build, is the
// initial data of every new account set ("initdatabase.qbk").

#include "platform/data/DataPacket.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/sysdb/SystemData.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform::sql {
class Connection;
}

namespace AccountSetBackup {

enum class Level { Init, Base, Full };

// "init", "base", "full" (ignoring case); nullopt for anything else.
std::optional<Level> ParseLevel(const QString& text);

// The DataID of the rows of a backup file.
inline constexpr int BackupDataID = 1;
// The initial data of a new account set: SystemData::InitialDataFile(),
// the share folder's (beside the program in the build tree, share/tally
// installed).
inline constexpr const char* InitialDataFileName = SystemData::InitialDataFileName;

// One row of the table list T0000193.
struct TableListRow {
    QString TableName;
    bool InitTag = false;
    bool BaseTag = false;
    QString InitWhere;
    QString BaseWhere;
    platform::Variant ObjType;
};

// The whole table list, ordered by TableName.
QList<TableListRow> ReadTableList(platform::sql::Connection& systemDb);

// The rows of one table of a backup or of the stored data.
struct TableRows {
    QString TableName;
    platform::DataPacket rows;
};

// The selected rows of every table of the level, in table-list order: for
// each table "SELECT * FROM table [WHERE condition]", run as one SELECT
// through the gateway. Tables the account set does not have are skipped,
// with a progress note. No clean-ups.
QList<TableRows> SelectRows(const QList<TableListRow>& tableList, platform::sql::Connection& accountSetDb, Level level,
                            const AccountSetCreation::Progress& progress = {});

// The rows of table name among tables; nullptr when it is not there.
TableRows* FindTable(QList<TableRows>& tables, const QString& name);

// The first table-list row of a table or an object type; nullptr when none.
const TableListRow* FindListRow(const QList<TableListRow>& tableList, const QString& table);
const TableListRow* FindListRowByObjType(const QList<TableListRow>& tableList, const platform::Variant& objType);

// Helpers of the clean-ups: set a column of every row to a value (converted
// to the field's type; Null clears), for the columns the packet has.
void SetColumn(platform::DataPacket& packet, const QString& column, const platform::Variant& value);
// The value of a column in a row; Unassigned when the packet lacks it.
platform::Variant ColumnValue(const platform::DataPacket& packet, const platform::PacketRow& row, const QString& column);

// The clean-ups of the customer and supplier balances and the stock
// figures that the base level of the backup and of the stored data share.
void BaseBalanceCleanUps(QList<TableRows>& tables, const AccountSetCreation::Progress& progress);

// The backup's rows of a level with its clean-ups applied.
QList<TableRows> BuildBackupRows(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb, Level level,
                                 const AccountSetCreation::Progress& progress = {});

// The file's packet: T0000195's columns, one row per table with DataID,
// TableName and the XML text of its rows.
platform::DataPacket BackupPacket(const QList<TableRows>& tables, int dataID = BackupDataID);

// Writes the packet in the binary format under a temporary name beside
// file and renames it over file when complete; nothing is left on failure.
// A backup holds account data and is its owner's only (0600); the
// program's initial-data file (FileReach::Everyone) holds none and is
// readable by every user that runs the server (0644).
enum class FileReach { Owner, Everyone };
void WriteBackupFile(const platform::DataPacket& packet, const QString& file, FileReach reach = FileReach::Owner);

// Reads a backup file and checks it whole: a binary or XML data packet with
// the columns TableName and BackupData, each row a table name that is a plain
// identifier (no table twice) and a BackupData packet that decodes. Throws
// platform::IoError when the file cannot be read, platform::DataError naming
// the file and what is wrong otherwise.
QList<TableRows> ReadBackupFile(const QString& file);

// The name a backup of desc is offered: desc + "[备份日期YYYYMMDD].qbk".
QString ProposedFileName(const QString& desc, const QDate& today = QDate::currentDate());

// The text written to T0100000.BackupDate: "YYYY-MM-DD".
QString BackupDateText(const QDate& today = QDate::currentDate());

// Backs the account set up to file at the level and then writes BackupDate
// into the first row of T0100000. Failures throw platform::Error with
// "备份失败：" + message: an empty file name, a database or file failure.
// A failure before the file is complete leaves no file; a failure writing
// BackupDate leaves the file written and BackupDate unchanged.
void BackupAccountSet(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb, Level level,
                      const QString& file, const AccountSetCreation::Progress& progress = {});

} // namespace AccountSetBackup
