/*
 * Turns an account-set row into the descriptor that a database connection is opened with.
 * GetConnectionString picks a builder by the row's type: the SQLite one joins a checked name to
 * the data folder, the PostgreSQL one splits the server text and sets the log-in. Building a
 * PostgreSQL descriptor can also write or delete the machine setting that holds the set's
 * password, so code that must undo this has to remember the setting beforehand.
 */
#include "server/core/accountsets/AccountSetConnection.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/settings/ServiceConst.h"

#include <QDir>

using platform::sql::Backend;
using platform::sql::ConnectionDescriptor;

namespace {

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
    // Checked before the join, because QDir::filePath returns an absolute name unchanged and ".."
    // would climb out of the folder. With DataPath "/srv/data", the name "books" gives
    // "/srv/data/books.db".
    if (!IsPlainFileName(row.DBName))
        throw platform::AccessError(
            QStringLiteral("账套数据库名“%1”不能用作文件名：不得为空，不得含有路径分隔符或“..”。").arg(row.DBName));
    ConnectionDescriptor d;
    d.backend = Backend::SQLite;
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
        // Decoded before the setting is opened, so a malformed text leaves the password kept
        // earlier untouched.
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
        // False tells PgDescriptor to leave the password key and value of the descriptor unset.
        return false;
    }
    const platform::Variant stored = settings.Read(value);
    if (stored.IsUnassigned() || stored.ToString() != password)
        platform::sql::StorePassword(key, value, password);
    return true;
}

ConnectionDescriptor PgDescriptor(const AccountSetRow& row)
{
    // Trimmed for this test only; the descriptor gets the name exactly as stored.
    if (row.DBName.trimmed().isEmpty())
        throw platform::AccessError(QStringLiteral("账套没有数据库名。"));
    ConnectionDescriptor d;
    d.backend = Backend::PostgreSQL;
    const PgServerAddress server = SplitPgServer(row.ServerName);
    d.host = server.host;
    d.port = server.port;
    d.database = row.DBName;
    // With SysLogin the stored password is not even decoded, and a setting kept earlier stays as
    // it is.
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

// A text whose port part does not parse stays whole as the host, with port 0. "db1:5433" gives
// "db1" and 5433; a bare "::1" has two colons and is not split.
PgServerAddress SplitPgServer(const QString& server)
{
    QString host = server.trimmed();
    int port = 0;
    // "[address]" or "[address]:port"; otherwise a single ":" before digits.
    qsizetype colon = -1;
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close > 0 && (close + 1 == host.size() || host.at(close + 1) == u':')) {
            // For "[::1]:5433" close is 4 and colon 5, so inner is "::1" and rest "5433". Without
            // a port colon stays -1 and ok starts true, so "[::1]" still loses its brackets.
            colon = close + 1 < host.size() ? close + 1 : -1;
            const QString inner = host.mid(1, close - 1);
            const QString rest = colon > 0 ? host.mid(colon + 1) : QString();
            bool ok = colon < 0;
            if (colon > 0) {
                const int value = rest.toInt(&ok);
                // Comparing with the printed number refuses forms that toInt accepts, such as
                // "+5433" or "05433".
                ok = ok && value > 0 && value <= 65535 && rest == QString::number(value);
                if (ok)
                    port = value;
            }
            if (ok)
                host = inner;
        }
    } else if (host.count(u':') == 1) {
        colon = host.indexOf(u':');
        const QString rest = host.mid(colon + 1);
        bool ok = false;
        const int value = rest.toInt(&ok);
        if (ok && value > 0 && value <= 65535 && rest == QString::number(value)) {
            port = value;
            host = host.left(colon);
        }
    }
    // Done after the port is split off, so "localhost:5433" becomes an empty host that keeps port
    // 5433.
    if (IsLocalServer(host))
        host.clear();
    return {host, port};
}

QString AccountSetPasswordKey()
{
    return ServiceConst::ServiceKey + QStringLiteral("\\AccountSetPasswords");
}

// "a1" gives "DB_6131" and "A1" gives "DB_4131", which differ even when case is ignored.
QString AccountSetPasswordValue(const QString& dbName)
{
    // Setting names ignore case and treat "/" as a separator; the hex form
    // keeps every database name distinct.
    return QStringLiteral("DB_") + QString::fromLatin1(dbName.toUtf8().toHex());
}

std::optional<ConnectionDescriptor> GetConnectionString(const AccountSetRow& row, const ServerSettings& settings)
{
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

// The name must match exactly, case included, and the first match decides. Nullopt can also mean
// that the row was found but its type has no connection.
std::optional<ConnectionDescriptor> GetConnectionString(const QList<AccountSetRow>& list, const QString& dbName,
                                                        const ServerSettings& settings)
{
    for (const AccountSetRow& row : list)
        if (row.DBName == dbName)
            return GetConnectionString(row, settings);
    return std::nullopt;
}
