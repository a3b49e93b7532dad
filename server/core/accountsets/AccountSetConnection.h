#pragma once
// Connection descriptors of account sets, built from their rows in the
// account-set list (T0000140).
//
// DBType "SQLITE": the file DBName + ".db" in the server's DataPath.
// DBType "PGSQL": database DBName on ServerName (empty, "127.0.0.1",
// "localhost" or "." mean the local server on its default socket), as
// DBUser, or as the system user when SysLogin is set. ServerName is a host
// name, an address ("[...]" around an IPv6 one) or a socket folder, with an
// optional ":" + port. The decoded password is kept in a machine
// setting that the descriptor names, never in the descriptor.
// DBType "MSSQL" is refused; any other type has no connection.

#include "platform/sql/Connection.h"

#include <QList>
#include <QString>
#include <optional>

struct ServerSettings;

struct AccountSetRow {
    QString DBCode;
    QString DBName;
    QString DBDesc;
    QString ServerName;
    bool NaativeClient = false;
    QString DBType;
    bool SysLogin = false;
    QString DBUser;
    QString DBPassword;   // stored form (QXEncrypt::EncodeStoredText)
    bool Valid = true;    // false: the set is frozen; nobody logs in
    QString DBVer;
};

// A PostgreSQL server text split into the host libpq gets (empty: the
// local server on its default socket) and the port (0: the default).
struct PgServerAddress {
    QString host;
    int port = 0;
};
PgServerAddress SplitPgServer(const QString& server);

// Machine settings key that holds the account sets' database passwords.
QString AccountSetPasswordKey();
// The value under AccountSetPasswordKey for an account set.
QString AccountSetPasswordValue(const QString& dbName);

// Nullopt for a type other than SQLITE, PGSQL and MSSQL. Throws
// platform::SqlError for MSSQL, platform::AccessError for a DBName that is
// not a plain file name (SQLite) or is empty, platform::FormatError for a
// stored password that cannot be decoded.
std::optional<platform::sql::ConnectionDescriptor> GetConnectionString(const AccountSetRow& row,
                                                                       const ServerSettings& settings);
// The row whose DBName is dbName; nullopt when there is none.
std::optional<platform::sql::ConnectionDescriptor> GetConnectionString(const QList<AccountSetRow>& list,
                                                                       const QString& dbName,
                                                                       const ServerSettings& settings);
