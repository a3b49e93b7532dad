#include "server/core/accountsets/VersionTriggers.h"

#include "platform/sql/Connection.h"

namespace VersionTriggers {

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

QStringList Names(std::span<const Trigger> triggers)
{
    QStringList names;
    for (const Trigger& t : triggers)
        names.append(QString::fromLatin1(t.name));
    return names;
}

bool AnyMissing(std::span<const Trigger> triggers, const QSet<QString>& have)
{
    for (const Trigger& t : triggers)
        if (!have.contains(QString::fromLatin1(t.name).toLower()))
            return true;
    return false;
}

void CreateMissing(platform::sql::Connection& db, std::span<const Trigger> triggers, const QSet<QString>& have)
{
    for (const Trigger& t : triggers)
        if (!have.contains(QString::fromLatin1(t.name).toLower()))
            db.Execute(QString::fromLatin1(t.sql));
}

} // namespace VersionTriggers
