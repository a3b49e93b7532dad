/*
 * Finds out which data source the installer's input leads to, and whether a database name is
 * already in use there. Both public functions go through Connect, which opens a fresh libpq
 * connection that its handle closes at the end of the call, so callers keep a DataSource and never
 * a connection. An unreachable server is an ordinary result for Probe but an exception for
 * PgDatabaseExists.
 */
#include "setup/ConnectionProbe.h"

#include "platform/core/Errors.h"
#include "server/core/accountsets/AccountSetConnection.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace ConnectionProbe {

namespace {

// libpq wants PQfinish for a failed connection object too, so the handle also covers that case;
// unique_ptr skips the call for null.
struct PgCloser {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using PgHandle = std::unique_ptr<PGconn, PgCloser>;

// One connection attempt on the maintenance database; null when it failed.
PgHandle Connect(const DataSource& source, int timeoutSeconds)
{
    const PgServerAddress address = SplitPgServer(source.server);
    // These are named variables because the arrays below store raw pointers into them, which must
    // stay valid until the connect call returns.
    QByteArray host = address.host.toUtf8(), port = address.port > 0 ? QByteArray::number(address.port) : QByteArray(),
               user = source.sysLogin ? QByteArray() : source.user.toUtf8(),
               secret = source.sysLogin ? QByteArray() : source.password.toUtf8(),
               timeout = QByteArray::number(timeoutSeconds);
    std::vector<const char*> keys, values;
    auto add = [&](const char* key, const QByteArray& value) {
        // An empty value is left out, so libpq applies its own default; without a host that is
        // normally the local socket.
        if (!value.isEmpty()) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
    };
    add("host", host);
    add("port", port);
    // The temporary is gone after this line, but QByteArrayLiteral keeps its bytes in static
    // storage, so the stored pointer stays good. A byte array built at run time would need a named
    // variable.
    add("dbname", QByteArrayLiteral("postgres"));
    add("user", user);
    add("password", secret);
    add("connect_timeout", timeout);
    add("application_name", QByteArrayLiteral("tally-setup"));
    add("client_encoding", QByteArrayLiteral("UTF8"));
    // libpq reads the arrays up to the null key. The 0 in the call stops it from expanding dbname
    // as a connection string.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PgHandle connection(PQconnectdbParams(keys.data(), values.data(), 0));
    // The wipe has to follow the connect call, since values points into this buffer.
    secret.fill('\0');
    // A refused connection usually comes back as an object with a bad status; null means libpq
    // could not allocate one.
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
        return {};
    return connection;
}

} // namespace

std::optional<DataSource> Probe(const std::optional<QString>& server, const QString& user, const QString& password,
                                int timeoutSeconds)
{
    DataSource source;
    if (server) {
        source.server = server->trimmed();
        source.user = user.trimmed();
        // Decided on the trimmed text: a user of two spaces becomes empty, sysLogin is true and
        // the password is not taken over.
        source.sysLogin = source.user.isEmpty();
        if (!source.sysLogin)
            source.password = password.trimmed();
        if (Connect(source, timeoutSeconds))
            return source;
        return std::nullopt;
    }
    // No server: the local one as the installing user, else the embedded default.
    if (Connect(source, timeoutSeconds))
        return source;
    source.embedded = true;
    return source;
}

bool PgDatabaseExists(const DataSource& source, const QString& name, int timeoutSeconds)
{
    PgHandle connection = Connect(source, timeoutSeconds);
    if (!connection)
        throw platform::SqlError(QStringLiteral("不能连接 PostgreSQL 服务器“%1”。").arg(source.server));
    const QByteArray value = name.toUtf8();
    const char* params[] = {value.constData()};
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(connection.get(), "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, params, nullptr, nullptr, 0),
        &PQclear);
    // A query that finds no row still has the status PGRES_TUPLES_OK, so a free name returns false
    // below and does not throw.
    if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw platform::SqlError(QString::fromUtf8(PQerrorMessage(connection.get())).trimmed());
    return PQntuples(result.get()) > 0;
}

} // namespace ConnectionProbe
