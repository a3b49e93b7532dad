/*
 * Keeps the list of account sets in table T0000140 of the system database and works on the
 * databases it points to: registering, reconfiguring, testing, deleting, upgrading, and moving the
 * list through a configuration file. A row is checked and its database probed before it is written
 * to the list by Register or Configure. Work inside a set's database runs in one transaction, with
 * the current step remembered for the error message. List changes end in Changed, which makes the
 * running core reload its own copy. Passwords also live in machine settings keyed by database
 * name, so renaming or removing a set has to clear the old one.
 */
#include "server/core/AccountSetManager.h"
#include "server/core/rights/RightMapUpgrade.h"
#include "server/core/accountsets/SchemaUpgrade.h"

#include "controls/QXProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/core/Settings.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"
#include "server/sysdb/SystemData.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

using platform::Variant;
namespace sql = platform::sql;

namespace {

const QString ConnectFailedText = QStringLiteral("连接账套失败，请检查网络连接是否正常或数据库是否启动。");
const QString TestFailedText = QStringLiteral("访问账套失败，请检查网络连接正常及数据库是否启动。");
const QString InvalidConfigurationText = QStringLiteral("指定的恢复账套配置文件无效。");
const QString LoadFailedText = QStringLiteral("恢复账套配置失败！");

// The SQL in this code is written in T-SQL, with bracketed names such as [UpDate]; this turns it
// into the dialect of the given connection, which therefore has to be the one that runs it.
QString Native(sql::Connection& connection, const QString& tsql)
{
    return sql::SqlRewriter(connection.BackendKind(), &connection.Types()).Rewrite(tsql);
}

// Optional text columns store NULL, not an empty string.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

// A database that opens but holds no account set (no version table, or no
// row in it): one whose creation never finished, or another program's.
QString NotAccountSetText(const AccountSetRow& row)
{
    return QStringLiteral("数据库“%1”中没有账套数据（缺少版本表 T0000000 或其中的版本记录），不是可用的账套。")
        .arg(row.DBName.trimmed());
}

QString NotListedText(const QString& dbName)
{
    return QStringLiteral("账套列表中没有数据库实体“%1”。").arg(dbName);
}

// Names that differ only in case count as the same, so Demo and DEMO cannot both be registered.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

AccountSetRow ToRow(sql::Statement& rows)
{
    auto text = [&](const char* name) { return rows.Value(QString::fromLatin1(name)).ToString(); };
    // A NULL column takes the given default: a row without Valid counts as valid, while one
    // without SysLogin counts as using its own user.
    auto flag = [&](const char* name, bool missing) {
        const Variant v = rows.Value(QString::fromLatin1(name));
        return v.IsEmpty() ? missing : v.ToBool();
    };
    AccountSetRow row;
    row.DBCode = text("DBCode");
    row.DBName = text("DBName");
    row.DBDesc = text("DBDesc");
    row.ServerName = text("ServerName");
    row.NaativeClient = flag("NaativeClient", false);
    row.DBType = text("DBType");
    row.SysLogin = flag("SysLogin", false);
    row.DBUser = text("DBUser");
    row.DBPassword = text("DBPassword");
    row.Valid = flag("Valid", true);
    row.DBVer = text("DBVer");
    return row;
}

// A stored text that cannot be decoded becomes a FormatError naming the account set, so the caller
// never goes on with a garbled password.
QString DecodedPassword(const AccountSetRow& row)
{
    try {
        return QXEncrypt::DecodeStoredText(row.DBPassword);
    } catch (const platform::ConversionError&) {
        throw platform::FormatError(QStringLiteral("账套“%1”的数据库密码格式不正确。").arg(row.DBName));
    }
}

// Doubles inner quotes and wraps the name, so a"b becomes "a""b" and stays one identifier.
QString QuotedPgName(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A question or message about the set: "“DBDesc”账套…", or "“DBDesc”…" when
// the name already says 账套.
QString SetName(const AccountSetRow& row)
{
    return u'“' + row.DBDesc + (row.DBDesc.contains(u"账套") ? QStringLiteral("”") : QStringLiteral("”账套"));
}

// The message of a failed step, as account-set creation words it.
[[noreturn]] void RethrowWithStep(const QString& step)
{
    // Works only inside a catch block: the bare throw raises the exception being handled again, so
    // that it can be sorted by type here.
    try {
        throw;
    } catch (const platform::Error& error) {
        // Before the first step there is nothing to add, and the error passes on with its own
        // type. Once a step is known, the error becomes a plain platform::Error that keeps the
        // code but not the derived type.
        if (step.isEmpty())
            throw;
        throw platform::Error(step + QStringLiteral("错误（") + error.Message() + QStringLiteral("）"), error.Code());
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        throw platform::Error(step.isEmpty() ? message : step + QStringLiteral("错误（") + message + QStringLiteral("）"));
    }
}

// One row of T0000198. updated means something only when hasDate is true.
struct UpgradeScript {
    QString version;
    QString text;
    platform::DateTime updated;
    bool hasDate = false;
};

// The "F" and "P" rows of the creation scripts.
struct RoutineRow {
    QString name;
    QString type;
    QString text;
};

QList<RoutineRow> ReadRoutineRows(sql::Connection& systemDb)
{
    QList<RoutineRow> routines;
    // Sorting by type puts the F rows before the P rows, and each group runs in name order.
    auto rows = systemDb.Query(Native(systemDb, QStringLiteral("SELECT ObjName, ObjType, ObjComm FROM T0000196 "
                                                               "WHERE ObjType IN ('F', 'P') ORDER BY ObjType, ObjName")));
    while (rows.Next())
        routines.append({rows.Value(0).ToString(), rows.Value(1).ToString().trimmed(), rows.Value(2).ToString()});
    return routines;
}

// Routines are texts of the server's dialect, run as creation runs them;
// each row holds the routine's definition alone, with no drop or
// session-option statements around it. begin is told each step before it
// runs.
void RunRoutineRows(sql::Connection& db, const QList<RoutineRow>& routines, bool strip,
                    const std::function<void(const QString&)>& begin)
{
    for (const RoutineRow& routine : routines) {
        // The step is announced before the empty check, so that the error for an empty script
        // names the routine.
        begin(QStringLiteral("创建存储过程") + routine.name);
        if (routine.text.trimmed().isEmpty())
            throw platform::DataError(QStringLiteral("脚本内容为空。"));
        SystemData::RunStatements(db, {strip && routine.type == u"P" ? AccountSetManager::StripEncryption(routine.text)
                                                                     : routine.text});
    }
}

} // namespace

// core may be null. The list then works alone: nothing is reloaded, online users are not checked,
// and descriptors come straight from the row.
AccountSetManager::AccountSetManager(sql::Connection& systemDb, const ServerSettings& settings, ServiceCore* core)
    : m_systemDb(systemDb), m_settings(settings), m_core(core)
{
}

QList<AccountSetRow> AccountSetManager::List()
{
    QList<AccountSetRow> list;
    auto rows = m_systemDb.Query(Native(m_systemDb, QStringLiteral("SELECT * FROM T0000140 ORDER BY DBCode, DBName")));
    while (rows.Next())
        list.append(ToRow(rows));
    return list;
}

std::optional<AccountSetRow> AccountSetManager::Find(const QString& dbName)
{
    auto rows = m_systemDb.Query(Native(m_systemDb, QStringLiteral("SELECT * FROM T0000140 WHERE DBName = ?")), {dbName});
    if (!rows.Next())
        return std::nullopt;
    return ToRow(rows);
}

// Turns an unlisted name into an error, so callers can work with a row that surely exists.
AccountSetRow AccountSetManager::Require(const QString& dbName)
{
    std::optional<AccountSetRow> row = Find(dbName);
    if (!row)
        throw platform::DataError(NotListedText(dbName));
    return *row;
}

// Call this after the list has been written, because the core reads it anew; a call before the
// write would leave it with the old rows.
void AccountSetManager::Changed()
{
    if (m_core)
        m_core->ReloadAccountSets();
}

sql::ConnectionDescriptor AccountSetManager::Descriptor(const AccountSetRow& row) const
{
    // The core serialises the password settings that descriptors write.
    if (m_core && m_core->FindAccountSet(row.DBName))
        if (std::optional<sql::ConnectionDescriptor> d = m_core->GetConnectionString(row.DBName))
            return *d;
    // Reached without a core, or when the core gives no descriptor for the set. Building the
    // descriptor here may itself write the password setting.
    std::optional<sql::ConnectionDescriptor> d = GetConnectionString(row, m_settings);
    if (!d)
        throw platform::DataError(QStringLiteral("账套“%1”的数据库类型“%2”无法连接。").arg(row.DBName, row.DBType));
    return *d;
}

void AccountSetManager::ForgetPassword(const QString& dbName) const
{
    platform::Settings settings(platform::SettingsScope::Machine, AccountSetPasswordKey());
    const QString value = AccountSetPasswordValue(dbName);
    if (settings.ValueExists(value)) {
        settings.DeleteValue(value);
        settings.Flush();
    }
}

// Returns the row trimmed and with its credentials set, ready to be stored. It checks the fields
// alone and does not contact the database; RequireAccountSet does that.
AccountSetRow AccountSetManager::Checked(AccountSetRow row, const QString& password) const
{
    row = AccountSetCreation::TrimmedRow(std::move(row));
    if (row.DBType == u"MSSQL")
        GetConnectionString(row, m_settings);   // throws its refusal
    const bool pg = row.DBType == u"PGSQL";
    if (!pg && row.DBType != u"SQLITE")
        throw platform::DataError(QStringLiteral("不支持数据库类型“%1”，请选择 SQLITE 或 PGSQL。").arg(row.DBType));
    if (pg) {
        // A user is needed only when the set does not log in through SysLogin. SQLite rows skip
        // both checks, having no server or user.
        if (!row.SysLogin && row.DBUser.isEmpty())
            throw platform::DataError(QStringLiteral("必须输入 SQL Server 的登录用户。"));
        if (row.ServerName.isEmpty())
            throw platform::DataError(QStringLiteral("必须输入数据库服务器。"));
    }
    AccountSetCreation::SetCredentials(row, password);
    return row;
}

// True also for a database that opens but holds no account set; use RequireAccountSet where that
// difference matters.
bool AccountSetManager::CanConnect(const AccountSetRow& row, const QString& password) const
{
    return Probe(row, password) != Reach::NoConnection;
}

namespace {

// An account set's database holds the version table with its row.
bool HoldsAccountSet(sql::Connection& db)
{
    // The table is looked up first, so the count runs only when there is something to count. An
    // error in either query reads as no account set, not as a failed connection.
    try {
        return db.TableExists(QStringLiteral("T0000000")) &&
               db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000000")).ToInt() > 0;
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace

// Sorts a set's database into three cases: not reachable, reachable without account set data, or a
// usable account set. The PostgreSQL branch tests the password passed in, not the one in the row;
// the file branch needs none.
AccountSetManager::Reach AccountSetManager::Probe(const AccountSetRow& row, const QString& password) const
{
    const bool pg = row.DBType.trimmed().compare(u"PGSQL", Qt::CaseInsensitive) == 0;
    if (!pg) {
        AccountSetRow plain = row;
        plain.DBPassword.clear();
        // This call stands outside the try, so a refused type or a name unfit for a file reaches
        // the caller as an error. An unknown type gives no descriptor and ends as NoConnection.
        const std::optional<sql::ConnectionDescriptor> d = GetConnectionString(plain, m_settings);
        // Opening would create a missing file.
        if (!d || !QFileInfo(d->database).isFile())
            return Reach::NoConnection;
        try {
            auto db = sql::Connection::Open(*d);
            // SQLite reads a file only when it is first queried, so opening alone would also
            // accept a file that is not a database. This query forces the read.
            db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema"));
            return HoldsAccountSet(*db) ? Reach::AccountSet : Reach::NoTables;
        } catch (const platform::Error&) {
            return Reach::NoConnection;
        }
    }

    // The descriptor without the stored password: the password under test
    // goes to a setting of its own, removed afterwards, so the set's own
    // setting is never overwritten by a test.
    AccountSetRow server = row;
    // With SysLogin set, GetConnectionString skips the user and the password setting; the real
    // user is put back below. The result can be dereferenced because the type is known to be PGSQL
    // here.
    server.SysLogin = true;
    sql::ConnectionDescriptor d = *GetConnectionString(server, m_settings);
    QString testValue;
    if (!row.SysLogin) {
        d.user = row.DBUser.trimmed();
        if (!password.trimmed().isEmpty()) {
            // Sixteen hex digits, zero-padded, so 255 would give Test_00000000000000ff. The random
            // part keeps tests running at the same time apart, and the prefix keeps them away from
            // the DB_ names of real sets.
            testValue = QStringLiteral("Test_%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
            sql::StorePassword(AccountSetPasswordKey(), testValue, password.trimmed());
            d.passwordKey = AccountSetPasswordKey();
            d.passwordValue = testValue;
        }
    }
    // Stays NoConnection when opening or the first query throws, which is why the catch below has
    // nothing to do. The cleanup after it then runs for success and failure alike.
    Reach reach = Reach::NoConnection;
    try {
        auto db = sql::Connection::Open(d);
        db->QueryValue(QStringLiteral("SELECT 1"));
        reach = HoldsAccountSet(*db) ? Reach::AccountSet : Reach::NoTables;
    } catch (const platform::Error&) {
    }
    if (!testValue.isEmpty()) {
        platform::Settings settings(platform::SettingsScope::Machine, AccountSetPasswordKey());
        settings.DeleteValue(testValue);
        settings.Flush();
    }
    return reach;
}

// Turns the two unusable outcomes of Probe into errors with different texts, so the user can tell
// an unreachable database from one without account set data.
void AccountSetManager::RequireAccountSet(const AccountSetRow& row, const QString& password) const
{
    switch (Probe(row, password)) {
    case Reach::NoConnection: throw platform::DataError(ConnectFailedText);
    case Reach::NoTables: throw platform::DataError(NotAccountSetText(row));
    case Reach::AccountSet: return;
    }
}

// Adds an existing database to the list; it creates none. All checks come before the insert, so a
// refused row leaves the list unchanged.
AccountSetRow AccountSetManager::Register(AccountSetRow row, const QString& password)
{
    row = Checked(std::move(row), password);
    for (const AccountSetRow& listed : List())
        if (SameName(listed.DBName, row.DBName))
            throw platform::DataError(QStringLiteral("账套列表中已有数据库实体“%1”，请换一个名称。").arg(row.DBName));
    RequireAccountSet(row, password);

    row.Valid = true;
    // The version is cleared to match the NULL that the insert stores, so the returned row agrees
    // with the list.
    row.DBVer.clear();
    // Thirteen columns but twelve marks: DBVer is the literal NULL at the end. The values must
    // keep the order of the column names.
    m_systemDb.Execute(Native(m_systemDb, QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, ServerName, NaativeClient, "
                                                         "DBType, SysLogin, DBUser, DBPassword, Valid, CreateData, Creater, DBVer) "
                                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)")),
                       {Variant(row.DBCode), Variant(row.DBName), Variant(row.DBDesc), TextOrNull(row.ServerName),
                        Variant(row.NaativeClient ? 1 : 0), Variant(row.DBType), Variant(row.SysLogin ? 1 : 0),
                        TextOrNull(row.DBUser), TextOrNull(row.DBPassword), Variant(1),
                        Variant(platform::DateTime::FromDate(QDate::currentDate())), Variant(AccountSetCreation::Creator)});
    Changed();
    return row;
}

// Without a password the stored one is decoded and kept, whereas an empty password given
// explicitly replaces it. dbName is the present name; row may carry a new one.
AccountSetRow AccountSetManager::Configure(const QString& dbName, AccountSetRow row, const std::optional<QString>& password)
{
    const AccountSetRow current = Require(dbName);
    const QString secret = password ? *password : DecodedPassword(current);
    row = Checked(std::move(row), secret);
    // The set's own row is left out of the comparison, so changing only the case, such as Demo to
    // DEMO, is allowed while the name of another set is refused.
    if (row.DBName != current.DBName) {
        for (const AccountSetRow& listed : List())
            if (SameName(listed.DBName, row.DBName) && listed.DBName != current.DBName)
                throw platform::DataError(QStringLiteral("账套列表中已有数据库实体“%1”，请换一个名称。").arg(row.DBName));
    }
    RequireAccountSet(row, secret);

    // The row is found by its old name, since row.DBName may already be the new one. Valid and
    // DBVer are not in the update and keep their values.
    const qint64 changed = m_systemDb.Execute(
        Native(m_systemDb, QStringLiteral("UPDATE T0000140 SET DBCode = ?, DBName = ?, DBDesc = ?, ServerName = ?, "
                                          "NaativeClient = ?, DBType = ?, SysLogin = ?, DBUser = ?, DBPassword = ? "
                                          "WHERE DBName = ?")),
        {Variant(row.DBCode), Variant(row.DBName), Variant(row.DBDesc), TextOrNull(row.ServerName),
         Variant(row.NaativeClient ? 1 : 0), Variant(row.DBType), Variant(row.SysLogin ? 1 : 0), TextOrNull(row.DBUser),
         TextOrNull(row.DBPassword), Variant(current.DBName)});
    // No row changed means that the set left the list after it was read above.
    if (changed == 0)
        throw platform::DataError(NotListedText(dbName));
    // The password setting is keyed by database name, so a rename would leave the old entry
    // behind. It goes only after the update has succeeded.
    if (row.DBName != current.DBName)
        ForgetPassword(current.DBName);
    Changed();
    // Read again so that the result includes the columns the update did not touch.
    return Require(row.DBName);
}

// Tests with the password stored in the list and returns the success text; each other outcome is
// thrown.
QString AccountSetManager::TestConnection(const QString& dbName)
{
    const AccountSetRow row = Require(dbName);
    switch (Probe(row, DecodedPassword(row))) {
    case Reach::NoConnection: throw platform::DataError(TestFailedText);
    case Reach::NoTables: throw platform::DataError(NotAccountSetText(row));
    case Reach::AccountSet: break;
    }
    return QStringLiteral("访问账套［") + row.DBDesc + QStringLiteral("］成功！");
}

void AccountSetManager::SetValid(const QString& dbName, bool valid)
{
    const qint64 changed = m_systemDb.Execute(Native(m_systemDb, QStringLiteral("UPDATE T0000140 SET Valid = ? WHERE DBName = ?")),
                                              {Variant(valid ? 1 : 0), Variant(dbName)});
    if (changed == 0)
        throw platform::DataError(NotListedText(dbName));
    Changed();
}

// Takes the set off the list and drops its password setting, but leaves the database itself in
// place, unlike Delete.
void AccountSetManager::Unregister(const QString& dbName)
{
    const AccountSetRow row = Require(dbName);
    m_systemDb.Execute(Native(m_systemDb, QStringLiteral("DELETE FROM T0000140 WHERE DBName = ?")), {Variant(row.DBName)});
    ForgetPassword(row.DBName);
    Changed();
}

// Two questions for the caller to put to the user. Delete asks nothing and does not know whether
// they were answered.
QStringList AccountSetManager::DeleteQuestions(const AccountSetRow& row)
{
    return {QStringLiteral("删除账套将同时删除数据库实体文件， 是否删除“") + row.DBDesc + QStringLiteral("”账套？"),
            QStringLiteral("删除前需要备份账套，是否已完成对“") + row.DBDesc + QStringLiteral("”账套的备份？")};
}

// Removes the database first and the list row last. If a step on the database fails, the set is
// still listed and the delete can be repeated.
void AccountSetManager::Delete(const QString& dbName)
{
    const AccountSetRow row = Require(dbName);
    if (m_core) {
        // Without a core there are no known users and this check is skipped.
        for (const TOnlineUser& user : m_core->OnlineUsers().Rows())
            if (SameName(user.DBName, row.DBName))
                throw platform::DataError(
                    QStringLiteral("账套“%1”还有用户在线，不能删除。请等所有用户退出后再删除。").arg(row.DBDesc));
    }

    // Taken before anything is removed, because connecting to PostgreSQL may need the password
    // setting that is deleted at the end.
    const sql::ConnectionDescriptor d = Descriptor(row);
    if (d.backend == sql::Backend::PostgreSQL) {
        // DROP DATABASE runs outside a transaction, from the maintenance database.
        sql::ConnectionDescriptor maintenance = d;
        maintenance.database = QStringLiteral("postgres");
        auto admin = sql::Connection::Open(maintenance);
        // A database that is already gone is passed over, so a repeated delete can still clear the
        // list row. The name cannot be bound as a parameter in DROP DATABASE, hence the quoting;
        // FORCE ends sessions still connected to it.
        if (admin->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {d.database}).ToInt() > 0)
            admin->Execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(QuotedPgName(d.database)));
    } else {
        // The database file first: a -wal file removed while the database
        // stays would lose its last transactions. A -wal file left behind
        // could be replayed into a later file of the same name, so its
        // failure fails the delete too; deleting again finishes the work.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const QString path = d.database + QLatin1String(suffix);
            const QFileInfo info(path);
            // exists() follows links and is false for a link whose target is missing. The second
            // test catches such a link, which then fails below as not being a file.
            if (!info.exists() && !info.isSymLink())
                continue;
            QFile file(path);
            if (!info.isFile() || !file.remove())
                throw platform::IoError(QStringLiteral("删除数据库文件“%1”失败：%2")
                                            .arg(path, info.isFile() ? file.errorString() : QStringLiteral("不是文件")));
        }
    }
    m_systemDb.Execute(Native(m_systemDb, QStringLiteral("DELETE FROM T0000140 WHERE DBName = ?")), {Variant(row.DBName)});
    ForgetPassword(row.DBName);
    Changed();
}

// A version that cannot be compared also allows the upgrade; Upgrade then checks the version
// stored in the set's own database.
bool AccountSetManager::CanUpgrade(const AccountSetRow& row)
{
    const std::optional<int> c = AccountSetVersion::Compare(row.DBVer, AccountSetCreation::DatabaseVersion);
    return !c || *c < 0;
}

// Brings one set to AccountSetCreation::DatabaseVersion in a single transaction: due scripts, then
// table structure, rights, routines and the version number. An error undoes all of it and names
// the step that failed. progress may be empty.
QString AccountSetManager::Upgrade(const QString& dbName, const Progress& progress)
{
    const AccountSetRow row = Require(dbName);
    const QString target = AccountSetCreation::DatabaseVersion;

    // What the upgrade runs, read before the set's database is touched.
    QList<UpgradeScript> scripts;
    {
        auto rows = m_systemDb.Query(Native(m_systemDb, QStringLiteral("SELECT ObjVer, ObjComm, [UpDate] FROM T0000198")));
        while (rows.Next()) {
            UpgradeScript script;
            script.version = rows.Value(0).ToString().trimmed();
            script.text = rows.Value(1).ToString();
            script.hasDate = !rows.Value(2).IsEmpty();
            if (script.hasDate)
                script.updated = rows.Value(2).ToDateTime();
            // Refusing bad versions here lets the selection and sorting below dereference the
            // result of Compare. One bad row stops the upgrade, even if that script would not have
            // been due.
            if (!AccountSetVersion::IsValid(script.version) || script.version.isEmpty())
                throw platform::DataError(QStringLiteral("升级脚本的版本号“%1”不是有效的版本号。").arg(script.version));
            scripts.append(script);
        }
    }
    const QList<RoutineRow> routines = ReadRoutineRows(m_systemDb);
    const std::shared_ptr<const SchemaUpgrade::Target> schema = SchemaUpgrade::ReadTarget(m_systemDb);

    std::unique_ptr<sql::Connection> db = sql::Connection::Open(Descriptor(row));
    QString step;
    QStringList duplicates;
    // Remembers the step before reporting it, so the catch block can name the one that was
    // running.
    auto begin = [&](const QString& text) {
        step = text;
        if (progress)
            progress(text);
    };
    try {
        db->BeginTrans();
        // The version comes from the set's own database, not from the list row, whose DBVer is
        // written only after the commit.
        const Variant stored = db->QueryValue(Native(*db, QStringLiteral("SELECT DBVer FROM T0000000 ORDER BY ID")));
        const QString version = stored.IsEmpty() ? QString() : stored.ToString().trimmed();
        if (!AccountSetVersion::IsValid(version))
            throw platform::DataError(QStringLiteral("账套的数据库版本号“%1”不是有效的版本号。").arg(version));

        // Above the stored version and up to the target, both compared as versions. With scripts
        // 1.1, 1.2 and 1.3, a set at 1.1 and a target of 1.2, only 1.2 runs.
        QList<UpgradeScript> due;
        for (const UpgradeScript& script : scripts)
            if (*AccountSetVersion::Compare(script.version, version) > 0 && *AccountSetVersion::Compare(script.version, target) <= 0)
                due.append(script);
        // Oldest version first; scripts of one version by date, undated ones
        // first, then as stored.
        std::stable_sort(due.begin(), due.end(), [](const UpgradeScript& a, const UpgradeScript& b) {
            if (const int c = *AccountSetVersion::Compare(a.version, b.version); c != 0)
                return c < 0;
            if (a.hasDate != b.hasDate)
                return !a.hasDate;
            // Two undated scripts compare as equal here without their unset dates being read, and
            // the stable sort keeps the order in which they were read.
            return a.hasDate && a.updated < b.updated;
        });
        for (const UpgradeScript& script : due) {
            begin(QStringLiteral("升级账套到版本") + script.version);
            // A blank upgrade script is passed over, whereas a blank routine counts as an error.
            if (!script.text.trimmed().isEmpty())
                SystemData::RunStatements(*db, {script.text});
        }
        begin(QStringLiteral("升级账套数据结构"));
        const SchemaUpgrade::Plan plan = SchemaUpgrade::UpgradeAccountSet(*db, *schema, SystemData::InitialDataFile());
        duplicates = plan.duplicates;
        begin(QStringLiteral("升级用户权限组和功能权限"));
        RightMap::UpgradeAccountSet(*db);
        RunRoutineRows(*db, routines, false, begin);
        begin(QStringLiteral("更新账套版本号"));
        // The update has no WHERE and sets every row of the version table. When it changes none,
        // the table is empty and the first row is inserted.
        if (db->Execute(Native(*db, QStringLiteral("UPDATE T0000000 SET DBVer = ?, VerNo = ?")), {Variant(target), Variant(target)}) == 0)
            db->Execute(Native(*db, QStringLiteral("INSERT INTO T0000000 (ID, DBVer, VerNo) VALUES (1, ?, ?)")),
                        {Variant(target), Variant(target)});
        db->CommitTrans();
    } catch (...) {
        // A failing rollback is swallowed, so that the error which stopped the upgrade remains the
        // current exception for RethrowWithStep.
        try {
            db->RollbackTrans();
        } catch (...) {
        }
        RethrowWithStep(step);
    }
    db.reset();

    // The list row after the commit: should it fail, the set is upgraded
    // while the list still offers the upgrade, and running it again only
    // re-creates the routines.
    m_systemDb.Execute(Native(m_systemDb, QStringLiteral("UPDATE T0000140 SET DBVer = ? WHERE DBName = ?")),
                       {Variant(target), Variant(row.DBName)});
    Changed();
    // Rows a new unique index would refuse (two users of one name) are
    // kept, and the index with them left out, until they are mended.
    QString done = QStringLiteral("成功完成") + SetName(row) + QStringLiteral("的升级。");
    for (const QString& text : duplicates)
        done += u'\n' + text;
    return done;
}

// Puts -- before the first WITH ENCRYPTION, which turns the rest of that line into an SQL comment.
// The search respects case, and a text without the phrase comes back unchanged.
QString AccountSetManager::StripEncryption(const QString& text)
{
    QString stripped = text;
    const qsizetype at = stripped.indexOf(QStringLiteral("WITH ENCRYPTION"));
    if (at >= 0)
        stripped.insert(at, QStringLiteral("--"));
    return stripped;
}

// Runs the stored routine definitions again in one transaction, so a failure leaves the old
// routines in place. It changes neither the version nor the list, so the core is not told. strip
// affects only the P rows.
QString AccountSetManager::RecreateRoutines(const QString& dbName, bool strip, const Progress& progress)
{
    const AccountSetRow row = Require(dbName);
    const QList<RoutineRow> routines = ReadRoutineRows(m_systemDb);
    std::unique_ptr<sql::Connection> db = sql::Connection::Open(Descriptor(row));
    QString step;
    try {
        db->BeginTrans();
        RunRoutineRows(*db, routines, strip, [&](const QString& text) {
            step = text;
            if (progress)
                progress(text);
        });
        db->CommitTrans();
    } catch (...) {
        try {
            db->RollbackTrans();
        } catch (...) {
        }
        RethrowWithStep(step);
    }
    return QStringLiteral("成功完成") + SetName(row) + QStringLiteral("的过程解密。");
}

// The date is written year first without separators, so 1 March 2026 puts 20260301 between the
// brackets.
QString AccountSetManager::ConfigurationFileName(const QDate& today)
{
    return QStringLiteral("Orvex账套配置[") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("].oxz");
}

QByteArray AccountSetManager::ConfigurationPacket()
{
    sql::SqlRewriter rewriter(m_systemDb.BackendKind(), &m_systemDb.Types());
    sql::GatewayQuery query(m_systemDb, rewriter);
    TQXProvider provider(QStringLiteral("AccountSets"));
    // The text stays in T-SQL because the query was given a rewriter of its own. The rewriter and
    // the query must both outlive the GetRecords call.
    provider.SQLText = QStringLiteral("SELECT * FROM T0000140 ORDER BY DBCode, DBName");
    provider.SetDataSet(&query);
    int records = 0;
    Variant params;
    Variant ownerData;
    return platform::EncodeBinaryPacket(provider.GetRecords(-1, records, 0, QString(), params, ownerData));
}

void AccountSetManager::SaveConfiguration(const QString& path)
{
    // Built before the file is opened, so a failing query leaves an existing file untouched.
    const QByteArray bytes = ConfigurationPacket();
    // The rows hold the sets' stored passwords.
    QSaveFile file(path);
    // Access is restricted before the first byte is written. QSaveFile replaces the target only on
    // commit, so a failure at an earlier step leaves the previous file as it was.
    if (!file.open(QIODevice::WriteOnly) || !platform::RestrictToOwner(file)
        || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::IoError(QStringLiteral("保存账套配置文件“%1”失败：%2").arg(path, file.errorString()));
}

int AccountSetManager::LoadConfiguration(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoError(QStringLiteral("不能打开账套配置文件“%1”：%2").arg(path, file.errorString()));
    return LoadConfigurationPacket(file.readAll());
}

// Merges a saved list into the present one and returns how many rows were added. Sets already
// listed stay as they are, and no database is contacted.
int AccountSetManager::LoadConfigurationPacket(const QByteArray& bytes)
{
    platform::DataPacket packet;
    try {
        // Whatever the decoder objects to, the user sees the one message about an invalid file.
        packet = platform::DecodePacket(bytes);
    } catch (const platform::Error&) {
        throw platform::FormatError(InvalidConfigurationText);
    }
    const int nameField = packet.FieldIndex(QStringLiteral("DBName"));
    const int codeField = packet.FieldIndex(QStringLiteral("DBCode"));
    const int descField = packet.FieldIndex(QStringLiteral("DBDesc"));
    // These three fields are needed to recognise a set and to rename duplicates; other columns may
    // be missing from the file.
    if (nameField < 0 || codeField < 0 || descField < 0)
        throw platform::FormatError(InvalidConfigurationText);
    // A saved list holds plain rows. A packet with rows in another state, such as changed or
    // deleted ones, is refused as a whole before anything is written.
    for (const platform::PacketRow& row : packet.rows)
        if (row.state != platform::rsUnmodified && row.state != platform::rsInserted)
            throw platform::FormatError(InvalidConfigurationText);

    int added = 0;
    try {
        // The list's columns, and where each is in the file.
        QList<sql::ColumnInfo> columns;
        QList<int> sources;
        // Only columns present in both the table and the file take part, so a file from a list
        // with more or fewer columns still loads. columns and sources grow together: sources[i] is
        // the file field for columns[i].
        for (const sql::ColumnInfo& column : m_systemDb.Columns(QStringLiteral("T0000140"))) {
            const int at = packet.FieldIndex(column.name);
            if (at >= 0) {
                columns.append(column);
                sources.append(at);
            }
        }
        // What is needed to detect duplicates. Rows added below join the list too, so a name that
        // occurs twice in the file is inserted once.
        struct Listed {
            QString name, code, desc;
        };
        QList<Listed> list;
        for (const AccountSetRow& row : List())
            list.append({row.DBName, row.DBCode, row.DBDesc});

        QStringList names;
        QStringList marks;
        for (const sql::ColumnInfo& column : columns) {
            names.append(u'[' + column.name + u']');
            marks.append(QStringLiteral("?"));
        }
        const QString insert = Native(m_systemDb, QStringLiteral("INSERT INTO T0000140 (%1) VALUES (%2)")
                                                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        // All rows go in together: an error in one of them undoes those before it.
        m_systemDb.BeginTrans();
        for (const platform::PacketRow& fileRow : packet.rows) {
            const QString name = fileRow.Value(nameField).ToString();
            if (name.trimmed().isEmpty())
                throw platform::DataError(QStringLiteral("账套配置中有一行没有数据库实体。"));
            // A set already listed is skipped without an error and is not counted.
            if (std::any_of(list.begin(), list.end(), [&](const Listed& l) { return SameName(l.name, name); }))
                continue;
            QString code = fileRow.Value(codeField).ToString();
            QString desc = fileRow.Value(descField).ToString();
            // Counted before either text changes: if one listed set has the code 01, the new one
            // becomes 01_1; if two have it, 01_2.
            const auto codes = std::count_if(list.begin(), list.end(), [&](const Listed& l) { return SameName(l.code, code); });
            const auto descs = std::count_if(list.begin(), list.end(), [&](const Listed& l) { return SameName(l.desc, desc); });
            if (codes > 0)
                code += u'_' + QString::number(codes);
            if (descs > 0)
                desc += u'_' + QString::number(descs);

            QList<Variant> values;
            // Code and description take the adjusted texts, empty values become NULL, and text and
            // Boolean columns are converted to the form the table stores. Other values pass as
            // they are in the file.
            for (int i = 0; i < columns.size(); ++i) {
                const sql::ColumnInfo& column = columns[i];
                Variant value = fileRow.Value(sources[i]);
                if (column.name.compare(u"DBCode", Qt::CaseInsensitive) == 0)
                    value = Variant(code);
                else if (column.name.compare(u"DBDesc", Qt::CaseInsensitive) == 0)
                    value = Variant(desc);
                else if (value.IsEmpty())
                    value = Variant::Null();
                else if (platform::IsTextType(column.type))
                    value = Variant(value.ToString());
                else if (column.type == platform::FieldType::Boolean)
                    value = Variant(value.ToBool() ? 1 : 0);
                values.append(value);
            }
            m_systemDb.Execute(insert, values);
            // Recorded with the adjusted code and description, as these are what later rows are
            // compared with.
            list.append({name, code, desc});
            ++added;
        }
        m_systemDb.CommitTrans();
    } catch (const platform::Error& error) {
        m_systemDb.RollbackTrans();
        // The general failure text comes first and the cause follows on its own line.
        throw platform::DataError(LoadFailedText + u'\n' + error.Message());
    }
    // Told once, after the commit, so the core never loads rows that could still be rolled back.
    Changed();
    return added;
}
