#pragma once
// Administration of the account-set list (T0000140), without a window:
// registering an existing database, changing a set's connection settings,
// the connection test, freezing, unregistering, deleting a set with its
// database, upgrading a set's database, and the configuration file (.oxz)
// that carries the whole list.
//
// Every operation works on the system database it is given. When a
// ServiceCore is given, its list is read again after every change, and a
// set that has users logged in is not deleted.

#include "server/core/accountsets/AccountSetConnection.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/accountsets/AccountSetVersion.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ServiceCore;
struct ServerSettings;

namespace platform::sql {
class Connection;
}

class AccountSetManager {
public:
    using Progress = AccountSetCreation::Progress;

    AccountSetManager(platform::sql::Connection& systemDb, const ServerSettings& settings, ServiceCore* core = nullptr);

    // The list ordered by DBCode and DBName.
    QList<AccountSetRow> List();
    std::optional<AccountSetRow> Find(const QString& dbName);

    // Registers an existing database: the checks of the dialog in order,
    // then the connection test (the database must hold the version table
    // T0000000 with its row), then the row (Valid, CreateData today,
    // Creater "Administrator", DBVer empty, DBPassword the stored form of the
    // trimmed password; SQLite and system log-in keep no user or password).
    // Throws platform::DataError with the check's or the test's message.
    AccountSetRow Register(AccountSetRow row, const QString& password);
    // Changes the settings of the set dbName to those of row (DBName may
    // change to a name not yet in the list); the same checks and test. A
    // nullopt password keeps the stored one. Valid, CreateData, Creater and
    // DBVer stay.
    AccountSetRow Configure(const QString& dbName, AccountSetRow row, const std::optional<QString>& password);

    // Opens the set's database as row and password describe it: true when it
    // opens (a SQLite file must exist and be a database).
    bool CanConnect(const AccountSetRow& row, const QString& password) const;
    // The connection test of a listed set: "访问账套［DBDesc］成功！", or
    // throws platform::DataError "访问账套失败，请检查网络连接正常及数据库是否启动。"
    // when it does not open, and a text saying it holds no account set when
    // it opens without the version table T0000000 and its row.
    QString TestConnection(const QString& dbName);

    // Valid false freezes the set, true enables it again.
    void SetValid(const QString& dbName, bool valid);
    // Removes the list row only; the database stays.
    void Unregister(const QString& dbName);
    // Drops the database (SQLite: removes the file and its -wal, -shm and
    // -journal files; PostgreSQL: DROP DATABASE ... WITH (FORCE) from
    // "postgres"), then removes the list row. A failed drop keeps both; a
    // database that is already gone only loses its row.
    void Delete(const QString& dbName);
    // The two questions asked before a delete.
    static QStringList DeleteQuestions(const AccountSetRow& row);

    // True when the row's DBVer is below the program's database version
    // (empty and unreadable versions included).
    static bool CanUpgrade(const AccountSetRow& row);
    // Runs the upgrade scripts above the set's DBVer (T0000000) up to the
    // program's version, oldest version first, then the routine scripts of
    // T0000196, then sets DBVer and VerNo of the version row, all in one
    // transaction of the set's database; after the commit the list row's
    // DBVer. A failure rolls back and leaves the old version. Returns the
    // message of success.
    QString Upgrade(const QString& dbName, const Progress& progress = {});

    // Runs the routine scripts ("F" and "P" rows of T0000196, by ObjType and
    // ObjName) on the set's database in one transaction; with strip, the
    // first "WITH ENCRYPTION" of a "P" row's text is commented out. A
    // failure rolls back. Returns the message of success.
    QString RecreateRoutines(const QString& dbName, bool strip, const Progress& progress = {});
    // The text of a "P" row with its first "WITH ENCRYPTION" turned into
    // "--WITH ENCRYPTION" (the rest of that line a comment).
    static QString StripEncryption(const QString& text);

    // The configuration file: the whole list as a binary data packet.
    static QString ConfigurationFileName(const QDate& today = QDate::currentDate());
    QByteArray ConfigurationPacket();
    // Written under a temporary name and renamed; readable by its owner only.
    void SaveConfiguration(const QString& path);
    // Adds the file's rows whose DBName is not in the list yet, a DBCode or
    // DBDesc already listed getting "_" + the count of such rows, all in
    // one transaction. Returns the number of rows added. A file that is no
    // data packet of the list: platform::FormatError
    // "指定的恢复账套配置文件无效。"; any other failure adds nothing and
    // throws "恢复账套配置失败！".
    int LoadConfiguration(const QString& path);
    int LoadConfigurationPacket(const QByteArray& bytes);

    // The checks of Register and Configure without the connection test:
    // the row trimmed, then DBCode, DBDesc, DBName, the type, and for PGSQL
    // the user (without SysLogin) and the server; the user and stored
    // password set as the row keeps them. Throws platform::DataError.
    AccountSetRow Checked(AccountSetRow row, const QString& password) const;

private:
    enum class Reach { NoConnection, NoTables, AccountSet };
    Reach Probe(const AccountSetRow& row, const QString& password) const;
    // Throws the refusal of Register and Configure unless the database holds an account set.
    void RequireAccountSet(const AccountSetRow& row, const QString& password) const;
    AccountSetRow Require(const QString& dbName);
    platform::sql::ConnectionDescriptor Descriptor(const AccountSetRow& row) const;
    void Changed();
    void ForgetPassword(const QString& dbName) const;

    platform::sql::Connection& m_systemDb;
    const ServerSettings& m_settings;
    ServiceCore* m_core;
};
