#include "server/core/accountsets/ChartVersion.h"

#include "platform/sql/Connection.h"
#include "server/core/accountsets/VersionTriggers.h"

#include <QSet>
#include <QString>

namespace sql = platform::sql;

namespace ChartVersion {

namespace {

using VersionTriggers::Trigger;

// The columns of the chart the roll-up map is built from.
#define TALLY_TREE "AcctID, AcctType, Levels, LevelCode"
// OR IGNORE: the increment cannot break a constraint (Version is never
// null, DefID is not set), and a trigger body that cannot abort lets SQLite
// run the chart statement without a statement journal (a body that may
// abort makes every statement with the trigger copy the first change of
// each page it touches, to undo that statement alone). A renumbering's
// single-row UPDATEs of LevelCode then journal nothing.
#define TALLY_RAISE "BEGIN UPDATE OR IGNORE T0102019 SET Version = Version + 1 WHERE DefID = 1; END"
const Trigger LiteTriggers[] = {
    {"TR_T0102010_Chart_Insert", "CREATE TRIGGER TR_T0102010_Chart_Insert AFTER INSERT ON T0102010 " TALLY_RAISE},
    {"TR_T0102010_Chart_Update", "CREATE TRIGGER TR_T0102010_Chart_Update AFTER UPDATE OF " TALLY_TREE " ON T0102010 " TALLY_RAISE},
    {"TR_T0102010_Chart_Delete", "CREATE TRIGGER TR_T0102010_Chart_Delete AFTER DELETE ON T0102010 " TALLY_RAISE},
};
#undef TALLY_RAISE

constexpr const char* PgFunction = "tally_chart_version";
constexpr const char* PgFunctionSql =
    "CREATE OR REPLACE FUNCTION tally_chart_version() RETURNS trigger LANGUAGE plpgsql AS "
    "$$BEGIN UPDATE T0102019 SET Version = Version + 1 WHERE DefID = 1; RETURN NULL; END$$";
const Trigger PgTriggers[] = {
    {"tr_t0102010_chart",
     "CREATE TRIGGER tr_t0102010_chart BEFORE INSERT OR DELETE OR TRUNCATE OR UPDATE OF " TALLY_TREE
     " ON T0102010 FOR EACH STATEMENT EXECUTE FUNCTION tally_chart_version()"},
};
#undef TALLY_TREE

bool Lite(sql::Connection& db) { return db.BackendKind() == sql::Backend::SQLite; }

// On SQLite a trigger stored with another statement (an earlier shape) counts
// as missing: Ensure makes it again.
QSet<QString> StoredTriggers(sql::Connection& db)
{
    return Lite(db) ? VersionTriggers::StoredAsWritten(db, LiteTriggers) : VersionTriggers::Stored(db, "T0102010");
}

std::span<const Trigger> TriggersOf(sql::Connection& db)
{
    return Lite(db) ? std::span<const Trigger>(LiteTriggers) : std::span<const Trigger>(PgTriggers);
}

bool HasFunction(sql::Connection& db)
{
    return Lite(db) || db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname = ?"),
                                     {QString::fromLatin1(PgFunction)})
                               .ToInt() > 0;
}

bool HasRow(sql::Connection& db)
{
    return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0102019 WHERE DefID = 1")).ToInt() > 0;
}

bool TablesExist(sql::Connection& db)
{
    return db.TableExists(QStringLiteral("T0102010")) && db.TableExists(QLatin1String(Table));
}

} // namespace

QStringList TriggerNames(sql::Connection& db)
{
    return VersionTriggers::Names(TriggersOf(db));
}

bool Missing(sql::Connection& db)
{
    if (!TablesExist(db))
        return false;
    return VersionTriggers::AnyMissing(TriggersOf(db), StoredTriggers(db)) || !HasFunction(db) || !HasRow(db);
}

bool Ensure(sql::Connection& db)
{
    if (!Missing(db))
        return false;
    db.RunInTransaction([&db] {
        if (!Lite(db))
            db.Execute(QString::fromLatin1(PgFunctionSql));
        VersionTriggers::CreateMissing(db, TriggersOf(db), StoredTriggers(db));
        // The time in microseconds: above any Version a copy of this set
        // (a backup, a template) or an earlier row reached (fewer than one
        // tree change a microsecond).
        const QString now = Lite(db) ? QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000000 AS INTEGER)")
                                     : QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000000 AS bigint)");
        if (!HasRow(db))
            db.Execute(QStringLiteral("INSERT INTO T0102019 (DefID, Version) VALUES (1, %1)").arg(now));
        db.Execute(QStringLiteral("UPDATE T0102019 SET Version = CASE WHEN Version + 1 > %1 THEN Version + 1 ELSE %1 END "
                                  "WHERE DefID = 1")
                       .arg(now));
    });
    return true;
}

} // namespace ChartVersion
