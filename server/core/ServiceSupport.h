#pragma once
// Small helpers shared by the session module's units.

#include "platform/core/Errors.h"
#include "platform/core/ErrorText.h"
#include "platform/sql/Connection.h"

#include <QString>
#include <exception>

namespace ServiceSupport {

// The text of a failure as the session reports it.
using platform::MessageOf;

// A text column of the current row; empty for null.
inline QString Text(const platform::sql::Statement& st, const char* column)
{
    const platform::Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString();
}

// A plain identifier (a letter or '_', then letters, digits or '_'): the
// only form of a table or column name a request may have put into a
// statement's text.
inline bool PlainIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t ch = name.at(i).unicode();
        const bool letter = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_';
        if (!letter && (i == 0 || ch < u'0' || ch > u'9'))
            return false;
    }
    return true;
}

// The columns no client-composed statement may read: the users' password
// hashes and the stored connection passwords of the account-set list.
inline QList<platform::sql::ProtectedColumn> ProtectedColumns()
{
    return {{QStringLiteral("T0010010"), QStringLiteral("Password")},
            {QStringLiteral("T0000140"), QStringLiteral("DBPassword")}};
}

// While it lives, the statements prepared on the connection are
// client-composed: the protected columns are closed to them and they run
// under the client statement time-out (ms; 0 for none). Nested scopes keep
// the outermost one's setting.
class ClientSql {
public:
    ClientSql(platform::sql::Connection* connection, int timeoutMs)
        : m_connection(connection && !connection->ClientStatements() ? connection : nullptr), m_timeoutMs(timeoutMs)
    {
        if (!m_connection)
            return;
        // The time-out first: when setting it fails, nothing is left changed.
        if (m_timeoutMs > 0)
            m_connection->SetStatementTimeout(m_timeoutMs);
        m_connection->SetClientStatements(true);
    }
    ~ClientSql()
    {
        if (!m_connection)
            return;
        m_connection->SetClientStatements(false);
        if (m_timeoutMs > 0) {
            try {
                m_connection->SetStatementTimeout(0);
            } catch (const std::exception&) {
                // A broken connection fails its next statement anyway.
            }
        }
    }
    ClientSql(const ClientSql&) = delete;
    ClientSql& operator=(const ClientSql&) = delete;

private:
    platform::sql::Connection* m_connection;
    int m_timeoutMs;
};

// While it lives, the statements run on the connection take no savepoint
// each (PostgreSQL): for a caller that undoes its whole transaction when any
// of them fails (SaveDocument), or rolls back to a savepoint of its own
// (a batch inside a transaction), where the failing statement's error is
// the call's all the same and nothing it did is left. It puts back the
// setting it found (one nested in another's scope leaves it off).
class NoStatementSavepoints {
public:
    explicit NoStatementSavepoints(platform::sql::Connection* connection)
        : m_connection(connection), m_was(connection && connection->StatementSavepoints())
    {
        if (m_connection)
            m_connection->SetStatementSavepoints(false);
    }
    ~NoStatementSavepoints()
    {
        if (m_connection)
            m_connection->SetStatementSavepoints(m_was);
    }
    NoStatementSavepoints(const NoStatementSavepoints&) = delete;
    NoStatementSavepoints& operator=(const NoStatementSavepoints&) = delete;

private:
    platform::sql::Connection* m_connection;
    bool m_was;
};

} // namespace ServiceSupport
