/*
 * Adds the rights columns, the group tables and their first rows to an account set, probing the
 * catalogue or the rows for each part before it is made. NeedsUpgrade answers from a few probes
 * and changes nothing; UpgradeAccountSet runs Steps in a transaction, and Steps sends each
 * statement through Run. The order inside Steps counts: both group tables must exist before the
 * group rows are filled in, because those inserts read and write them.
 */
#include "server/core/rights/RightMapUpgrade.h"

#include "platform/sql/Connection.h"
#include "server/sysdb/SystemData.h"

#include <QStringList>

namespace RightMap {

namespace {

bool HasTable(platform::sql::Connection& db, const QString& table)
{
    // Names are compared without case, so a catalogue that reports t0010020 still matches; a
    // missed match would send CREATE TABLE for a table that exists.
    for (const QString& t : db.Tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasColumn(platform::sql::Connection& db, const QString& table, const QString& column)
{
    for (const platform::sql::ColumnInfo& c : db.Columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Run(platform::sql::Connection& db, const QString& statement)
{
    SystemData::RunStatements(db, {statement});
}

void Steps(platform::sql::Connection& db)
{
    // A database without the object and user tables is no account set of
    // this system's schema: nothing to bring up.
    for (const char* table : {"T0000040", "T0000050", "T0010010"})
        if (!HasTable(db, QLatin1String(table)))
            return;
    // The two NOT NULL columns carry a default because T0000050 may already hold rows: they get 0
    // and '1111' as the column is added. SubTag may stay NULL and needs none.
    const struct {
        const char* name;
        const char* definition;
    } objectColumns[] = {{"SubTag", "nvarchar(1) NULL"},
                         {"RightTag", "int NOT NULL DEFAULT 0"},
                         {"RightPos", "nvarchar(4) NOT NULL DEFAULT '1111'"}};
    for (const auto& c : objectColumns)
        if (!HasColumn(db, QStringLiteral("T0000050"), QLatin1String(c.name)))
            Run(db, QStringLiteral("ALTER TABLE T0000050 ADD %1 %2").arg(QLatin1String(c.name), QLatin1String(c.definition)));

    if (!HasTable(db, QStringLiteral("T0010020"))) {
        Run(db, QStringLiteral("CREATE TABLE T0010020 (UserGroup int NOT NULL PRIMARY KEY, UGDesc nvarchar(50) NOT NULL, "
                               "Remark nvarchar(200) NULL, MaxDisc numeric(19,6) NULL, MaxDocTotal numeric(19,6) NULL, "
                               "CtrQty bit NOT NULL DEFAULT 0, CtrCredit bit NOT NULL DEFAULT 0, "
                               "CtrDocTotal bit NOT NULL DEFAULT 0)"));
        Run(db, QStringLiteral("CREATE UNIQUE INDEX IX_T0010020_UGDesc ON T0010020 (UGDesc)"));
    }
    if (!HasTable(db, QStringLiteral("T0010021"))) {
        Run(db, QStringLiteral("CREATE TABLE T0010021 (UserGroup int NOT NULL, ObjType int NOT NULL, ObjName nvarchar(100) NULL, "
                               "RightValue int NOT NULL DEFAULT 0, RightVDesc nvarchar(20) NULL, IndexNo int NOT NULL DEFAULT 0)"));
        Run(db, QStringLiteral("CREATE UNIQUE INDEX PK_T0010021 ON T0010021 (UserGroup, ObjType)"));
    }
    // Every group number in use gets its row, so no user or right names a
    // missing group; the administrators' group first.
    Run(db, QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc, Remark, CtrQty, CtrCredit, CtrDocTotal) "
                           "SELECT 0, '系统管理员', '全部功能对象的全部权限', 0, 0, 0 "
                           "WHERE NOT EXISTS (SELECT 1 FROM T0010020 WHERE UserGroup = 0 OR UGDesc = '系统管理员')"));
    // Runs after the row for group 0, which it then finds present. A user in group 5 without a row
    // yields '用户权限组5'. UNION folds a number found in both tables into one, NULL groups drop out,
    // and the last condition passes over a name already taken, which the unique index on UGDesc
    // would reject, undoing the whole upgrade.
    Run(db, QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc, CtrQty, CtrCredit, CtrDocTotal) "
                           "SELECT DISTINCT G.UserGroup, '用户权限组' + CAST(G.UserGroup AS nvarchar(12)), 0, 0, 0 FROM "
                           "(SELECT UserGroup FROM T0010010 UNION SELECT UserGroup FROM T0010021) G "
                           "WHERE G.UserGroup IS NOT NULL AND NOT EXISTS (SELECT 1 FROM T0010020 E WHERE E.UserGroup = G.UserGroup) "
                           "AND NOT EXISTS (SELECT 1 FROM T0010020 N WHERE N.UGDesc = '用户权限组' + CAST(G.UserGroup AS nvarchar(12)))"));
    Run(db, QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                           "SELECT 'QX', '1020', 'T0010020', 'UserGroup', 1, 0 "
                           "WHERE NOT EXISTS (SELECT 1 FROM T0000040 WHERE EntryTag = '1020')"));
    // The object types themselves and the administrators' rights on them
    // come with the registry rows of the schema upgrade (SchemaUpgrade.h),
    // from the initial data new sets get.
}

} // namespace

bool NeedsUpgrade(platform::sql::Connection& db)
{
    if (!HasTable(db, QStringLiteral("T0000050")) || !HasTable(db, QStringLiteral("T0010010")))
        return false;
    // RightPos stands for the three columns: Steps adds it last and in one transaction with the
    // others.
    return !HasTable(db, QStringLiteral("T0010020")) || !HasColumn(db, QStringLiteral("T0000050"), QStringLiteral("RightPos"));
}

void UpgradeAccountSet(platform::sql::Connection& db)
{
    // When Steps finds no such schema it returns early, and the transaction ends without a change.
    db.RunInTransaction([&] { Steps(db); });
}

} // namespace RightMap
