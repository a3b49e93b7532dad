#include "server/core/accountsets/AccountSetCreation.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/accountsets/BalanceVersion.h"
#include "server/core/accountsets/ChartVersion.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"
#include "server/sysdb/SystemData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include <memory>
#include <optional>

namespace AccountSetCreation {

using platform::Variant;
namespace sql = platform::sql;

namespace {

// The folder GetDataFolder makes, before it is made; empty when there is none.
QString DataFolderCandidate(const ServerSettings& settings)
{
    const QString dataPath = settings.DataPath.trimmed();
    if (!dataPath.isEmpty())
        return dataPath;
    const QString common = settings.CommonAppData.trimmed();
    if (common.isEmpty())
        return {};
    return common + QStringLiteral("/data");
}

// Creates a folder level by level, each new level readable by the owner
// only; false when a level is not a folder and cannot be made one.
bool MakeFolder(const QString& folder)
{
    return platform::MakeOwnerOnlyPath(folder);
}

// A statement of the server's dialect, rewritten for the connection's backend.
QString Native(sql::Connection& connection, const QString& tsql)
{
    return sql::SqlRewriter(connection.BackendKind(), &connection.Types()).Rewrite(tsql);
}

struct Script {
    QString name;
    QString text;
};

QList<Script> ReadScripts(sql::Connection& systemDb, const QString& condition, const QString& order)
{
    QList<Script> scripts;
    auto rows = systemDb.Query(Native(systemDb, QStringLiteral("SELECT ObjName, ObjComm FROM T0000196 WHERE %1 ORDER BY %2")
                                                    .arg(condition, order)));
    while (rows.Next())
        scripts.append(Script{rows.Value(0).ToString(), rows.Value(1).ToString()});
    return scripts;
}

struct StoredRows {
    QString table;
    QString packet;
};

QList<StoredRows> ReadTemplateRows(sql::Connection& systemDb)
{
    QList<StoredRows> result;
    auto rows = systemDb.Query(
        Native(systemDb, QStringLiteral("SELECT TableName, BackupData FROM T0000195 WHERE DataID = 0 AND TableName = 'T0000050'")));
    while (rows.Next())
        result.append(StoredRows{rows.Value(0).ToString(), rows.Value(1).ToString()});
    return result;
}

void RunScript(sql::Connection& db, const Script& script)
{
    if (script.text.trimmed().isEmpty())
        throw platform::DataError(QStringLiteral("脚本内容为空。"));
    SystemData::RunStatements(db, {script.text});
}

// Replaces the rows of a table of the new database by the rows of a stored
// packet: the packet's columns that the table has and that it fills itself
// (identity columns) are left out.
void ReplaceRows(sql::Connection& db, const StoredRows& stored)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(stored.table).hasMatch() || !db.TableExists(stored.table))
        throw platform::DataError(QStringLiteral("新账套中没有数据表“%1”。").arg(stored.table));
    platform::ClientDataSet rows;
    rows.SetData(stored.packet.toUtf8());

    QStringList columns;
    QList<platform::Field*> fields;
    for (const sql::ColumnInfo& c : db.Columns(stored.table)) {
        platform::Field* field = rows.FindField(c.name);
        if (field && !c.autoIncrement) {
            columns.append(u'[' + c.name + u']');
            fields.append(field);
        }
    }
    db.Execute(Native(db, QStringLiteral("DELETE FROM %1").arg(stored.table)));
    if (columns.isEmpty())
        return;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString insert = Native(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(stored.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    auto statement = db.Prepare(insert);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QList<Variant> values;
        for (const platform::Field* field : fields) {
            const Variant value = field->Value();
            values.append(value.IsUnassigned() ? Variant::Null() : value);
        }
        statement.BindAll(values);
        statement.Execute();
        statement.Reset();
    }
}

} // namespace

// Appends the rows of a backup file's table to the table of the new
// database: every column the table has, identity values included; on
// PostgreSQL the identity sequences then continue after the restored keys.
void AppendRows(sql::Connection& db, const AccountSetBackup::TableRows& stored)
{
    if (!db.TableExists(stored.TableName))
        throw platform::DataError(QStringLiteral("新账套中没有数据表“%1”。").arg(stored.TableName));
    const bool options = stored.TableName.compare(u"T0100000", Qt::CaseInsensitive) == 0;
    QStringList columns;
    QList<int> fields;   // packet field of each column; -1: ReDocnum set to true
    QStringList identities;
    for (const sql::ColumnInfo& c : db.Columns(stored.TableName)) {
        if (options && c.name.compare(u"ReDocnum", Qt::CaseInsensitive) == 0) {
            columns.append(u'[' + c.name + u']');
            fields.append(-1);
            continue;
        }
        const int field = stored.rows.FieldIndex(c.name);
        if (field < 0)
            continue;
        columns.append(u'[' + c.name + u']');
        fields.append(field);
        if (c.autoIncrement)
            identities.append(c.name);
    }
    if (columns.isEmpty() || stored.rows.rows.empty())
        return;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    auto statement = db.Prepare(Native(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(stored.TableName, columns.join(QStringLiteral(", ")),
                                                    marks.join(QStringLiteral(", ")))));
    for (const platform::PacketRow& packetRow : stored.rows.rows) {
        QList<Variant> values;
        for (int field : fields) {
            const Variant value = field < 0 ? Variant(true) : packetRow.Value(field);
            values.append(value.IsUnassigned() ? Variant::Null() : value);
        }
        statement.BindAll(values);
        statement.Execute();
        statement.Reset();
    }
    if (db.BackendKind() != platform::sql::Backend::PostgreSQL)
        return;
    for (const QString& column : identities) {
        const Variant max = db.QueryValue(Native(db, QStringLiteral("SELECT MAX([%1]) FROM %2").arg(column, stored.TableName)));
        if (!max.IsEmpty())
            db.QueryValue(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?)"),
                          {Variant(stored.TableName.toLower()), Variant(column.toLower()), max});
    }
}

namespace {

// The machine setting of a PostgreSQL account set's password as it was, so
// that a failed creation can put it back.
class PasswordSetting {
public:
    void Remember(const QString& dbName)
    {
        m_value = AccountSetPasswordValue(dbName);
        const platform::Settings settings(platform::SettingsScope::Machine, AccountSetPasswordKey());
        if (settings.ValueExists(m_value))
            m_previous = settings.Read(m_value).ToString();
        m_remembered = true;
    }

    void Restore() noexcept
    {
        if (!m_remembered)
            return;
        try {
            if (m_previous) {
                sql::StorePassword(AccountSetPasswordKey(), m_value, *m_previous);
            } else {
                platform::Settings settings(platform::SettingsScope::Machine, AccountSetPasswordKey());
                if (settings.ValueExists(m_value)) {
                    settings.DeleteValue(m_value);
                    settings.Flush();
                }
            }
        } catch (...) {
        }
    }

private:
    bool m_remembered = false;
    QString m_value;
    std::optional<QString> m_previous;
};

QString QuotedPgName(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

sql::ConnectionDescriptor Maintenance(sql::ConnectionDescriptor descriptor)
{
    descriptor.database = QStringLiteral("postgres");
    return descriptor;
}

void RemoveSqliteFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A new SQLite account set is built as a hidden file beside its final name
// and renamed when complete; a lock file keeps two creations of one name
// apart and outlives no process (a killed creation's lock is taken over).
QString BuildingPath(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    return info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".creating"));
}

QString LockPath(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    return info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".lock"));
}


// Renames the built PostgreSQL database to its name. The server ends the
// backend of a closed connection a moment later; until then the database is
// still in use and the rename is tried again.
void RenamePgDatabase(sql::Connection& admin, const QString& from, const QString& to)
{
    for (int attempt = 0;; ++attempt) {
        try {
            admin.Execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(QuotedPgName(from), QuotedPgName(to)));
            return;
        } catch (const platform::SqlError&) {
            const bool inUse = admin.QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"),
                                                {Variant(from)})
                                   .ToInt() > 0;
            if (!inUse || attempt >= 200)
                throw;
            QThread::msleep(25);
        }
    }
}

bool PgDatabaseExists(sql::Connection& admin, const QString& name)
{
    return admin.QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {Variant(name)}).ToInt() > 0;
}

void DropPgDatabase(const sql::ConnectionDescriptor& descriptor) noexcept
{
    try {
        auto admin = sql::Connection::Open(Maintenance(descriptor));
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuotedPgName(descriptor.database)));
    } catch (...) {
    }
}

Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

} // namespace

QString BuildingPgName(const QString& name)
{
    return QStringLiteral("tally_creating_") +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(32));
}

QString GetDataFolder(const ServerSettings& settings)
{
    const QString candidate = DataFolderCandidate(settings);
    if (candidate.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(candidate);
    if (!MakeFolder(folder))
        return {};
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString DefaultDatabaseName(const QDateTime& now)
{
    return QStringLiteral("Orvex_") + now.toString(QStringLiteral("yyyy_MMddHHmmsszzz"));
}

AccountSetRow TrimmedRow(AccountSetRow row)
{
    row.DBCode = row.DBCode.trimmed();
    row.DBDesc = row.DBDesc.trimmed();
    row.DBName = row.DBName.trimmed();
    row.ServerName = row.ServerName.trimmed();
    row.DBType = row.DBType.trimmed().toUpper();
    row.DBUser = row.DBUser.trimmed();
    if (row.DBCode.isEmpty())
        throw platform::DataError(QStringLiteral("必须输入账套号。"));
    if (row.DBDesc.isEmpty())
        throw platform::DataError(QStringLiteral("必须输入账套名称。"));
    if (row.DBName.isEmpty())
        throw platform::DataError(QStringLiteral("必须输入数据库实体。"));
    return row;
}

void SetCredentials(AccountSetRow& row, const QString& password)
{
    // A SQLite file and a system log-in have neither user nor password.
    const bool pg = row.DBType == u"PGSQL";
    if (row.SysLogin || !pg)
        row.DBUser.clear();
    row.DBPassword = QXEncrypt::EncodeStoredText(row.SysLogin || !pg ? QString() : password.trimmed());
}

AccountSetRow CreateAccountSet(sql::Connection& systemDb, AccountSetRow row, const QString& password,
                               const ServerSettings& settings, const Progress& progress, const QString& restoreFile)
{
    row = TrimmedRow(std::move(row));
    const bool pg = row.DBType == u"PGSQL";
    if (!pg && row.DBType != u"SQLITE")
        throw platform::DataError(
            QStringLiteral("不能创建类型为“%1”的账套数据库，请选择 SQLITE 或 PGSQL。").arg(row.DBType));
    if (systemDb.QueryValue(Native(systemDb, QStringLiteral("SELECT COUNT(*) FROM T0000140 WHERE DBName = ?")), {row.DBName}).ToInt() > 0)
        throw platform::DataError(QStringLiteral("账套列表中已有数据库实体“%1”，请换一个名称。").arg(row.DBName));
    SetCredentials(row, password);

    // What the new database is built from, read before anything is made:
    // the initial rows from the backup file to restore, else from the
    // initial-data file.
    const QList<Script> tables = ReadScripts(systemDb, QStringLiteral("ObjType = 'T'"), QStringLiteral("ObjName"));
    const QList<Script> indexes = ReadScripts(systemDb, QStringLiteral("ObjType = 'I'"), QStringLiteral("ObjName"));
    const QList<Script> routines = ReadScripts(systemDb, QStringLiteral("ObjType IN ('F', 'P')"), QStringLiteral("ObjType, ObjName"));
    const QList<StoredRows> templates = ReadTemplateRows(systemDb);
    const bool restoring = !restoreFile.trimmed().isEmpty();
    const QList<AccountSetBackup::TableRows> initialData =
        AccountSetBackup::ReadBackupFile(restoring ? restoreFile.trimmed() : SystemData::InitialDataFile());

    sql::ConnectionDescriptor descriptor;
    if (!pg) {
        const QString folder = GetDataFolder(settings);
        if (folder.isEmpty())
            throw platform::IoError(QStringLiteral("无法创建账套数据文件夹“%1”，请检查 DataPath 设置和文件夹权限。")
                                        .arg(DataFolderCandidate(settings)));
        ServerSettings inFolder = settings;
        inFolder.DataPath = folder;
        descriptor = *GetConnectionString(row, inFolder);
        if (QFileInfo::exists(descriptor.database))
            throw platform::DataError(QStringLiteral("数据库文件“%1”已经存在，请换一个数据库实体名称。").arg(descriptor.database));
    }
    const QString finalDatabase = descriptor.database;   // SQLite: the file; PostgreSQL: set below

    // One creation of a name at a time.
    std::unique_ptr<QLockFile> lock;
    if (!pg) {
        lock = std::make_unique<QLockFile>(LockPath(finalDatabase));
        lock->setStaleLockTime(0);   // stale only when its process is gone
        if (!lock->tryLock(0))
            throw platform::DataError(QStringLiteral("数据库实体“%1”正在创建中，请稍后再试。").arg(row.DBName));
        platform::RestrictToOwner(LockPath(finalDatabase));
    }

    QString step;
    auto begin = [&](const QString& text) {
        step = text;
        if (progress)
            progress(text);
    };
    PasswordSetting passwordSetting;
    QString listVersion = DatabaseVersion;
    bool created = false;
    std::unique_ptr<sql::Connection> db;
    // PostgreSQL: the maintenance connection that creates, renames and on
    // failure drops the database; it holds the creation lock of the name
    // for as long as it lives.
    std::unique_ptr<sql::Connection> admin;
    QString pgName;
    try {
        if (pg) {
            passwordSetting.Remember(row.DBName);
            descriptor = *GetConnectionString(row, settings);
            pgName = descriptor.database;
            // CREATE DATABASE runs outside a transaction, from the server's maintenance database.
            admin = sql::Connection::Open(Maintenance(descriptor));
            if (!admin->QueryValue(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?))"),
                                   {Variant(QStringLiteral("tally-create:") + pgName)})
                     .ToBool())
                throw platform::DataError(QStringLiteral("数据库实体“%1”正在创建中，请稍后再试。").arg(row.DBName));
            if (PgDatabaseExists(*admin, pgName))
                throw platform::DataError(QStringLiteral("数据库“%1”已经存在，请换一个数据库实体名称。").arg(pgName));
            const QString building = BuildingPgName(pgName);
            admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuotedPgName(building)));
            admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(QuotedPgName(building)));
            descriptor.database = building;
            created = true;
        } else {
            // What a killed creation of this name left is removed first.
            descriptor.database = BuildingPath(finalDatabase);
            RemoveSqliteFiles(descriptor.database);
            QString error;
            if (!platform::CreateOwnerOnlyFile(descriptor.database, &error))
                throw platform::IoError(QStringLiteral("无法创建数据库文件“%1”：%2").arg(descriptor.database, error));
            created = true;
        }
        db = sql::Connection::Open(descriptor);
        db->BeginTrans();

        for (const Script& table : tables) {
            begin(QStringLiteral("创建数据表") + table.name);
            RunScript(*db, table);
        }
        for (const AccountSetBackup::TableRows& data : initialData) {
            begin(QStringLiteral("初始化 ") + data.TableName + QStringLiteral(" 表中的数据"));
            AppendRows(*db, data);
        }
        // A restored backup keeps its version row; the initial data gets a new one.
        if (!restoring)
            SystemData::RunStatements(*db, {QStringLiteral("DELETE FROM T0000000")});
        if (db->QueryValue(Native(*db, QStringLiteral("SELECT COUNT(*) FROM T0000000"))).ToInt() == 0)
            SystemData::RunStatements(*db, {QStringLiteral("INSERT INTO T0000000 (ID, DBVer) VALUES (1, '%1')").arg(DatabaseVersion)});
        const Variant storedVersion = db->QueryValue(Native(*db, QStringLiteral("SELECT DBVer FROM T0000000 ORDER BY ID")));
        listVersion = storedVersion.IsEmpty() ? DatabaseVersion : storedVersion.ToString().trimmed();
        for (const StoredRows& stored : templates) {
            begin(QStringLiteral("初始化 ") + stored.table + QStringLiteral(" 表中的数据"));
            ReplaceRows(*db, stored);
        }
        for (const Script& index : indexes) {
            begin(QStringLiteral("添加索引") + index.name);
            RunScript(*db, index);
        }
        begin(QStringLiteral("创建触发器"));
        BalanceVersion::Ensure(*db);
        ChartVersion::Ensure(*db);
        db->CommitTrans();

        // Routines come as texts of the server's dialect, run after the
        // tables are committed.
        for (const Script& routine : routines) {
            begin(QStringLiteral("创建存储过程") + routine.name);
            RunScript(*db, routine);
        }
        // Complete: the database takes its name.
        if (pg) {
            db.reset();
            RenamePgDatabase(*admin, descriptor.database, pgName);
            descriptor.database = pgName;
        } else {
            // Out of WAL mode the file holds every page, and no -wal file
            // of the building name is left to lose.
            db->QueryValue(QStringLiteral("PRAGMA journal_mode = DELETE"));
            db.reset();
            // A -wal file without its database would be read into the new file.
            for (const char* suffix : {"-wal", "-shm", "-journal"})
                QFile::remove(finalDatabase + QLatin1String(suffix));
            if (!QFile::rename(descriptor.database, finalDatabase))
                throw platform::IoError(QStringLiteral("无法把数据库文件改名为“%1”。").arg(finalDatabase));
            descriptor.database = finalDatabase;
        }

        row.DBVer = listVersion;
        systemDb.Execute(Native(systemDb, QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, ServerName, NaativeClient, "
                                                         "DBType, SysLogin, DBUser, DBPassword, Valid, CreateData, Creater, DBVer) "
                                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
                         {Variant(row.DBCode), Variant(row.DBName), Variant(row.DBDesc), TextOrNull(row.ServerName),
                          Variant(row.NaativeClient ? 1 : 0), Variant(row.DBType), Variant(row.SysLogin ? 1 : 0),
                          TextOrNull(row.DBUser), TextOrNull(row.DBPassword), Variant(1),
                          Variant(platform::DateTime::FromDate(QDate::currentDate())), Variant(Creator),
                          Variant(listVersion)});
    } catch (...) {
        QString message;
        platform::ErrorCode code = platform::ErrorCode::General;
        try {
            throw;
        } catch (const platform::Error& error) {
            message = error.Message();
            code = error.Code();
        } catch (const std::exception& error) {
            message = QString::fromUtf8(error.what());
        } catch (...) {
            message = QStringLiteral("未知错误。");
        }
        if (db) {
            try {
                db->RollbackTrans();
            } catch (...) {
            }
            db.reset();
        }
        if (created) {
            if (pg) {
                try {
                    if (admin)
                        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuotedPgName(descriptor.database)));
                    else
                        DropPgDatabase(descriptor);
                } catch (...) {
                    DropPgDatabase(descriptor);
                }
            } else {
                RemoveSqliteFiles(descriptor.database);
            }
        }
        admin.reset();
        passwordSetting.Restore();
        throw platform::Error(step.isEmpty() ? message : step + QStringLiteral("错误（") + message + QStringLiteral("）"), code);
    }
    return row;
}

} // namespace AccountSetCreation
