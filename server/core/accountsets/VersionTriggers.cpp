/*
 * Compares a list of wanted triggers with those a database stores and creates the ones it lacks. A
 * caller first gets a name set from Stored or StoredAsWritten, then passes it to AnyMissing or
 * CreateMissing. Names are compared in lower case throughout, so the set passed in must be in
 * lower case too.
 */
#include "server/core/accountsets/VersionTriggers.h"

#include "platform/sql/Connection.h"

#include <QHash>

namespace VersionTriggers {

// The table name is lowered before the cast to regclass, as PostgreSQL folds unquoted names to
// lower case.
QSet<QString> Stored(platform::sql::Connection& db, const char* pgTable)
{
    QSet<QString> names;
    auto st = db.BackendKind() == platform::sql::Backend::SQLite
                  ? db.Query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger'"))
                  : db.Query(QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = CAST(? AS regclass) "
                                            "AND NOT tgisinternal"),
                             {QString::fromLatin1(pgTable).toLower()});
    while (st.Next())
        names.insert(st.Value(0).ToString().toLower());
    return names;
}

// Statements are compared character by character, so even a change of spacing makes a stored
// trigger count as missing.
QSet<QString> StoredAsWritten(platform::sql::Connection& db, std::span<const Trigger> triggers)
{
    QHash<QString, QString> wanted;
    for (const Trigger& t : triggers)
        wanted.insert(QString::fromLatin1(t.name).toLower(), QString::fromLatin1(t.sql));
    QSet<QString> names;
    auto st = db.Query(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'trigger'"));
    while (st.Next()) {
        const QString name = st.Value(0).ToString().toLower();
        const auto it = wanted.constFind(name);
        if (it != wanted.constEnd() && st.Value(1).ToString() == *it)
            names.insert(name);
    }
    return names;
}

QStringList Names(std::span<const Trigger> triggers)
{
    QStringList names;
    for (const Trigger& t : triggers)
        names.append(QString::fromLatin1(t.name));
    return names;
}

// An empty trigger list gives false.
bool AnyMissing(std::span<const Trigger> triggers, const QSet<QString>& have)
{
    for (const Trigger& t : triggers)
        if (!have.contains(QString::fromLatin1(t.name).toLower()))
            return true;
    return false;
}

void CreateMissing(platform::sql::Connection& db, std::span<const Trigger> triggers, const QSet<QString>& have)
{
    const bool lite = db.BackendKind() == platform::sql::Backend::SQLite;
    for (const Trigger& t : triggers) {
        if (have.contains(QString::fromLatin1(t.name).toLower()))
            continue;
        // With a set from StoredAsWritten, a missing name may still exist with other text, and
        // SQLite would refuse to create it again.
        if (lite)
            db.Execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromLatin1(t.name)));
        db.Execute(QString::fromLatin1(t.sql));
    }
}

} // namespace VersionTriggers
