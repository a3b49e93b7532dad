#include "server/core/accountsets/BalanceVersion.h"

#include "platform/sql/Connection.h"
#include "server/core/accountsets/VersionTriggers.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace sql = platform::sql;

namespace BalanceVersion {

namespace {

using VersionTriggers::Trigger;

// A T0211007 change marks the row when its period (before or after) is at
// or before the start period the row keeps (every period while it keeps
// none), and only when the row is not marked yet: one write a transaction,
// however many balance rows it changes. The comparison is with the row's
// own column, not a read of T0100000: each statement that writes T0211007
// compiles these bodies, and one with no subquery compiles and runs
// cheapest. The T0100000 triggers keep that copy of the start period.
#define TALLY_MARK "BEGIN UPDATE T0211019 SET Changed = 1 WHERE DefID = 1 AND Changed = 0 AND (StartPeriodID IS NULL OR "
#define TALLY_START "BEGIN UPDATE T0211019 SET Changed = 1, StartPeriodID = (SELECT GLStartPeriodID FROM T0100000 " \
                    "WHERE DefID = 1) WHERE DefID = 1; END"
const Trigger Triggers[] = {
    {"TR_T0211007_Version_Insert",
     "CREATE TRIGGER TR_T0211007_Version_Insert AFTER INSERT ON T0211007 " TALLY_MARK "NEW.PeriodID <= StartPeriodID); END"},
    {"TR_T0211007_Version_Update",
     "CREATE TRIGGER TR_T0211007_Version_Update AFTER UPDATE ON T0211007 " TALLY_MARK
     "OLD.PeriodID <= StartPeriodID OR NEW.PeriodID <= StartPeriodID); END"},
    {"TR_T0211007_Version_Delete",
     "CREATE TRIGGER TR_T0211007_Version_Delete AFTER DELETE ON T0211007 " TALLY_MARK "OLD.PeriodID <= StartPeriodID); END"},
    {"TR_T0100000_Version_Insert", "CREATE TRIGGER TR_T0100000_Version_Insert AFTER INSERT ON T0100000 " TALLY_START},
    {"TR_T0100000_Version_Update",
     "CREATE TRIGGER TR_T0100000_Version_Update AFTER UPDATE ON T0100000 "
     "WHEN OLD.GLStartPeriodID IS NOT NEW.GLStartPeriodID OR OLD.DefID IS NOT NEW.DefID " TALLY_START},
    {"TR_T0100000_Version_Delete", "CREATE TRIGGER TR_T0100000_Version_Delete AFTER DELETE ON T0100000 " TALLY_START},
};
#undef TALLY_MARK
#undef TALLY_START

// SQLite: the row the triggers mark; PostgreSQL: any row.
bool HasRow(sql::Connection& db)
{
    return db.QueryValue(db.BackendKind() == sql::Backend::SQLite
                             ? QStringLiteral("SELECT COUNT(*) FROM T0211019 WHERE DefID = 1")
                             : QStringLiteral("SELECT COUNT(*) FROM T0211019"))
               .ToInt() > 0;
}

bool TablesExist(sql::Connection& db)
{
    for (const char* table : {"T0211007", "T0100000", Table})
        if (!db.TableExists(QLatin1String(table)))
            return false;
    return true;
}

bool Lite(sql::Connection& db)
{
    return db.BackendKind() == sql::Backend::SQLite;
}

} // namespace

QStringList TriggerNames() { return VersionTriggers::Names(Triggers); }

bool Missing(sql::Connection& db)
{
    if (!TablesExist(db))
        return false;
    if (!Lite(db))
        return HasRow(db);
    return VersionTriggers::AnyMissing(Triggers, VersionTriggers::Stored(db)) || !HasRow(db);
}

bool Ensure(sql::Connection& db)
{
    if (!Missing(db))
        return false;
    db.RunInTransaction([&db] {
        if (Lite(db)) {
            VersionTriggers::CreateMissing(db, Triggers, VersionTriggers::Stored(db));
            // A row made again starts above any Version an earlier one
            // reached (fewer than one save a microsecond); a Version given
            // out while a trigger was missing is never taken for the
            // current one.
            if (!HasRow(db))
                db.Execute(QStringLiteral("INSERT INTO T0211019 (DefID, Version, Changed) VALUES "
                                          "(1, CAST((julianday('now') - 2440587.5) * 86400000000 AS INTEGER), 1)"));
            db.Execute(QStringLiteral("UPDATE T0211019 SET Changed = 1, StartPeriodID = (SELECT GLStartPeriodID FROM T0100000 "
                                      "WHERE DefID = 1) WHERE DefID = 1"));
        } else {
            // No triggers keep a version here: the entry compares the rows.
            db.Execute(QStringLiteral("DELETE FROM T0211019"));
        }
    });
    return true;
}

} // namespace BalanceVersion
