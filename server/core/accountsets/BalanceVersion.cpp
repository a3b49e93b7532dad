#include "server/core/accountsets/BalanceVersion.h"

#include "platform/sql/Connection.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace sql = platform::sql;

namespace BalanceVersion {

namespace {

struct Trigger {
    const char* name;
    const char* sql;
};

// A period is covered when it is at or before the start, and every period
// while T0100000 has no start period (the IFNULL falls back to the period
// itself). A trigger writes the row only when it is not marked yet: one
// write per transaction, however many rows it changes.
const Trigger Triggers[] = {
    {"TR_T0211007_Version_Insert",
     "CREATE TRIGGER TR_T0211007_Version_Insert AFTER INSERT ON T0211007 "
     "WHEN NEW.PeriodID <= IFNULL((SELECT GLStartPeriodID FROM T0100000 WHERE DefID = 1), NEW.PeriodID) "
     "BEGIN UPDATE T0211019 SET Changed = 1 WHERE DefID = 1 AND Changed = 0; END"},
    {"TR_T0211007_Version_Update",
     "CREATE TRIGGER TR_T0211007_Version_Update AFTER UPDATE ON T0211007 "
     "WHEN OLD.PeriodID <= IFNULL((SELECT GLStartPeriodID FROM T0100000 WHERE DefID = 1), OLD.PeriodID) "
     "OR NEW.PeriodID <= IFNULL((SELECT GLStartPeriodID FROM T0100000 WHERE DefID = 1), NEW.PeriodID) "
     "BEGIN UPDATE T0211019 SET Changed = 1 WHERE DefID = 1 AND Changed = 0; END"},
    {"TR_T0211007_Version_Delete",
     "CREATE TRIGGER TR_T0211007_Version_Delete AFTER DELETE ON T0211007 "
     "WHEN OLD.PeriodID <= IFNULL((SELECT GLStartPeriodID FROM T0100000 WHERE DefID = 1), OLD.PeriodID) "
     "BEGIN UPDATE T0211019 SET Changed = 1 WHERE DefID = 1 AND Changed = 0; END"},
    {"TR_T0100000_Version_Insert",
     "CREATE TRIGGER TR_T0100000_Version_Insert AFTER INSERT ON T0100000 "
     "BEGIN UPDATE T0211019 SET Changed = 1 WHERE DefID = 1 AND Changed = 0; END"},
    {"TR_T0100000_Version_Update",
     "CREATE TRIGGER TR_T0100000_Version_Update AFTER UPDATE ON T0100000 "
     "WHEN OLD.GLStartPeriodID IS NOT NEW.GLStartPeriodID OR OLD.DefID IS NOT NEW.DefID "
     "BEGIN UPDATE T0211019 SET Changed = 1 WHERE DefID = 1 AND Changed = 0; END"},
};

QSet<QString> StoredTriggers(sql::Connection& db)
{
    QSet<QString> names;
    auto st = db.Query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'trigger'"));
    while (st.Next())
        names.insert(st.Value(0).ToString().toLower());
    return names;
}

bool HasRow(sql::Connection& db)
{
    return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0211019 WHERE DefID = 1")).ToInt() > 0;
}

bool TableExists(sql::Connection& db)
{
    return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                                        "('T0211007', 'T0211019', 'T0100000') COLLATE NOCASE"))
               .ToInt() == 3;
}

} // namespace

QStringList TriggerNames()
{
    QStringList names;
    for (const Trigger& t : Triggers)
        names.append(QString::fromLatin1(t.name));
    return names;
}

bool Missing(sql::Connection& db)
{
    if (db.BackendKind() != sql::Backend::SQLite || !TableExists(db))
        return false;
    const QSet<QString> have = StoredTriggers(db);
    for (const Trigger& t : Triggers)
        if (!have.contains(QString::fromLatin1(t.name).toLower()))
            return true;
    return !HasRow(db);
}

bool Ensure(sql::Connection& db)
{
    if (!Missing(db))
        return false;
    const bool own = !db.InTransaction();
    if (own)
        db.BeginTrans();
    try {
        const QSet<QString> have = StoredTriggers(db);
        bool made = false;
        for (const Trigger& t : Triggers) {
            if (have.contains(QString::fromLatin1(t.name).toLower()))
                continue;
            db.Execute(QString::fromLatin1(t.sql));
            made = true;
        }
        // A row made again starts above any Version an earlier one reached
        // (fewer than one save a microsecond); a Version given out while a
        // trigger was missing is never taken for the current one.
        if (!HasRow(db))
            db.Execute(QStringLiteral("INSERT INTO T0211019 (DefID, Version, Changed) VALUES "
                                      "(1, CAST((julianday('now') - 2440587.5) * 86400000000 AS INTEGER), 1)"));
        else if (made)
            db.Execute(QStringLiteral("UPDATE T0211019 SET Changed = 1 WHERE DefID = 1"));
        if (own)
            db.CommitTrans();
    } catch (...) {
        if (own)
            db.RollbackTrans();
        throw;
    }
    return true;
}

} // namespace BalanceVersion
