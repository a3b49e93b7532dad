#pragma once
// Where the installer's server text and log-in lead: a PostgreSQL server
// reached through libpq, or the embedded default (a SQLite account set in
// the server's data folder).
//
// A server text is a libpq host (a name, an address or a socket folder)
// with an optional ":" + port (SplitPgServer). Each data source is tried
// once, on the maintenance database "postgres": a given server (an empty
// text too: the local server on its default socket); a null server, first
// the local server on its default socket, then the embedded default, which
// always answers. The user and password are trimmed; an empty user means
// peer authentication as the installing user, with no password. libpq gets
// keywords and values as separate arrays, so no value can add another.

#include <QString>
#include <optional>

namespace ConnectionProbe {

inline constexpr int ProbeTimeoutSeconds = 5;     // the connection test's
inline constexpr int CreationTimeoutSeconds = 10; // the data layer's default

struct DataSource {
    bool embedded = false;   // the SQLite default
    QString server;          // the trimmed server text (PostgreSQL)
    bool sysLogin = true;    // peer authentication
    QString user;            // trimmed; empty with sysLogin
    QString password;        // trimmed; empty with sysLogin
};

// The first data source that answers; nullopt when none does.
std::optional<DataSource> Probe(const std::optional<QString>& server, const QString& user, const QString& password,
                                int timeoutSeconds);

// Whether database name exists on the PostgreSQL server of source; throws
// platform::SqlError when the server does not answer.
bool PgDatabaseExists(const DataSource& source, const QString& name, int timeoutSeconds);

} // namespace ConnectionProbe
