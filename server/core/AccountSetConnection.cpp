/*
 * Turns a row of the account set list into the descriptor that opens its database.
 * GetConnectionString branches on DBType: SQLITE becomes a file under DataPath, PGSQL a server
 * with an optional user and password reference, MSSQL is refused with an error, and other types
 * give no descriptor. The descriptor carries no password itself but names a machine setting that
 * holds it. Building a PostgreSQL descriptor may write or remove that setting, so the call can
 * change stored state.
 */
#include "server/core/AccountSetConnection.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "server/core/QXEncrypt.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServiceConst.h"

#include <QDir>

using platform::sql::Backend;
using platform::sql::ConnectionDescriptor;

namespace {

// An empty name counts as local too. Blanks are not ignored, so the caller trims first.
bool IsLocalServer(const QString& server)
{
    return server.isEmpty() || server == u"127.0.0.1" || server.compare(u"localhost", Qt::CaseInsensitive) == 0
           || server == u".";
}

// A DBName used as a file name must stay inside DataPath.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u"..")
           && !name.contains(QChar(u'\0')) && !QDir::isAbsolutePath(name);
}

ConnectionDescriptor SqliteDescriptor(const AccountSetRow& row, const ServerSettings& settings)
{
    if (!IsPlainFileName(row.DBName))
        throw platform::AccessError(
            QStringLiteral("账套数据库名“%1”不能用作文件名：不得为空，不得含有路径分隔符或“..”。").arg(row.DBName));
    ConnectionDescriptor d;
    d.backend = Backend::SQLite;
    // With a DataPath of /data, the DBName demo gives /data/demo.db.
    d.database = QDir(settings.DataPath).filePath(row.DBName + QStringLiteral(".db"));
    // An account set is opened, never created: a missing file is an error.
    d.createIfMissing = false;
    return d;
}

// Keeps the account set's password in its machine setting, rewriting it
// only when it changed; an empty password removes the setting.
bool KeepPassword(const AccountSetRow& row)
{
    QString password;
    try {
        password = QXEncrypt::DecodeStoredText(row.DBPassword);
    } catch (const platform::ConversionError&) {
        throw platform::FormatError(QStringLiteral("账套“%1”的数据库密码格式不正确。").arg(row.DBName));
    }
    const QString key = AccountSetPasswordKey();
    const QString value = AccountSetPasswordValue(row.DBName);
    platform::Settings settings(platform::SettingsScope::Machine, key);
    if (password.isEmpty()) {
        if (settings.ValueExists(value)) {
            settings.DeleteValue(value);
            settings.Flush();
        }
        return false;
    }
    // A setting that was never written reads as unassigned and is stored just like a changed
    // password.
    const platform::Variant stored = settings.Read(value);
    if (stored.IsUnassigned() || stored.ToString() != password)
        platform::sql::StorePassword(key, value, password);
    return true;
}

ConnectionDescriptor PgDescriptor(const AccountSetRow& row)
{
    if (row.DBName.trimmed().isEmpty())
        throw platform::AccessError(QStringLiteral("账套没有数据库名。"));
    ConnectionDescriptor d;
    d.backend = Backend::PostgreSQL;
    const QString server = row.ServerName.trimmed();
    // For a local server the host keeps the descriptor's default.
    if (!IsLocalServer(server))
        d.host = server;
    d.database = row.DBName;
    // With SysLogin set, no user or password is filled in and KeepPassword does not run, so a
    // password already stored stays untouched.
    if (!row.SysLogin) {
        d.user = row.DBUser;
        if (KeepPassword(row)) {
            d.passwordKey = AccountSetPasswordKey();
            d.passwordValue = AccountSetPasswordValue(row.DBName);
        }
    }
    return d;
}

} // namespace

QString AccountSetPasswordKey()
{
    return ServiceConst::ServiceKey + QStringLiteral("\\AccountSetPasswords");
}

// For example, A1 is the bytes 41 31 and gives DB_4131, while a1 gives DB_6131, so names that
// differ in case alone get separate settings.
QString AccountSetPasswordValue(const QString& dbName)
{
    // Setting names ignore case and treat "/" as a separator; the hex form
    // keeps every database name distinct.
    return QStringLiteral("DB_") + QString::fromLatin1(dbName.toUtf8().toHex());
}

std::optional<ConnectionDescriptor> GetConnectionString(const AccountSetRow& row, const ServerSettings& settings)
{
    // Blanks and case around the type do not matter: " pgsql " is taken as PGSQL.
    const QString type = row.DBType.trimmed().toUpper();
    if (type == u"SQLITE")
        return SqliteDescriptor(row, settings);
    if (type == u"PGSQL")
        return PgDescriptor(row);
    if (type == u"MSSQL")
        throw platform::SqlError(
            QStringLiteral("账套“%1”使用 SQL Server 数据库（MSSQL），本服务器不支持该类型，请改用 SQLITE 或 PGSQL。")
                .arg(row.DBName));
    return std::nullopt;
}

// The name must match exactly, case included, and the first match decides. An unlisted name and a
// row of unknown type both give nullopt, so the caller cannot tell them apart.
std::optional<ConnectionDescriptor> GetConnectionString(const QList<AccountSetRow>& list, const QString& dbName,
                                                        const ServerSettings& settings)
{
    for (const AccountSetRow& row : list)
        if (row.DBName == dbName)
            return GetConnectionString(row, settings);
    return std::nullopt;
}
