/*
 * Brings an existing account set up to the schema whose scripts are stored in T0000196 of the
 * system database. ReadTarget turns the scripts into a target, Compare sets it against the live
 * catalogue, and Apply creates missing tables, adds missing columns, loads initial rows into the
 * new tables and runs the rights upgrade. Differing types and missing key or identity columns are
 * only logged. UpgradeAccountSet supplies a transaction when the caller has none open, and
 * EnsureAccountSet remembers per process which sets have passed.
 */
#include "server/core/SchemaUpgrade.h"

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/TypeCatalogue.h"
#include "server/core/AccountSetBackup.h"
#include "server/core/AccountSetCreation.h"
#include "server/core/RightMapUpgrade.h"
#include "server/core/SchemaScripts.h"
#include "server/sysdb/SystemData.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QHash>
#include <QSet>

#include <map>
#include <mutex>

namespace sql = platform::sql;
using platform::FieldType;
using platform::Variant;

namespace SchemaUpgrade {

// One column in two forms: def holds the declaration from which ALTER TABLE text is written, type
// the parsed form that Compare classifies.
struct TargetColumn {
    SchemaScripts::Column def;
    sql::ColumnType type;
};

struct TargetTable {
    QString name;
    QList<TargetColumn> columns;
    QStringList scripts;   // the "T" row, then the "I" rows of its indexes
};

// Not changed once built, since the cache in ReadTarget hands the same object to several callers.
struct Target {
    QList<TargetTable> tables;
};

namespace {

QString Native(sql::Connection& db, const QString& tsql)
{
    return sql::SqlRewriter(db.BackendKind(), &db.Types()).Rewrite(tsql);
}

struct Script {
    QString name;
    QString type;
    QString text;
};

// A column type as both backends store it: texts by length (any text type,
// unbounded as "max"), integers by width (bit is smallint on PostgreSQL),
// decimals by precision and scale (money is numeric(19,4) there).
QString TypeClass(const sql::ColumnType& t)
{
    // Compare only tests these texts for equality, so the grouping decides what counts as a
    // difference: Integer and AutoInc are both int32, while text(50) and text(60) differ.
    switch (t.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
        // A size of 50 gives text(50); a size of 0 or above 8000, such as 9000, counts as
        // unbounded.
        return t.size > 0 && t.size <= 8000 ? QStringLiteral("text(%1)").arg(t.size) : QStringLiteral("text(max)");
    case FieldType::Memo:
    case FieldType::WideMemo: return QStringLiteral("text(max)");
    case FieldType::Guid: return QStringLiteral("text(38)");
    case FieldType::Boolean:
    case FieldType::SmallInt: return QStringLiteral("int16");
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: return QStringLiteral("int32");
    case FieldType::LargeInt: return QStringLiteral("int64");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Currency: return QStringLiteral("numeric(19,4)");
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return t.precision > 0 ? QStringLiteral("numeric(%1,%2)").arg(t.precision).arg(t.scale) : QStringLiteral("numeric");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes: return QStringLiteral("bytes");
    // The type's number keeps two unlisted types from comparing as equal.
    default: return QStringLiteral("?") + QString::number(int(t.type));
    }
}

// Each script runs as soon as it is reached, so tables have to come before their indexes in the
// list. The first script that fails ends the build.
std::shared_ptr<Target> BuildTarget(const QList<Script>& scripts)
{
    // The scripts run on a private database; its catalogue then gives each
    // table's columns as the schema declares them.
    sql::ConnectionDescriptor descriptor;
    descriptor.database = QStringLiteral(":memory:");
    std::unique_ptr<sql::Connection> scratch = sql::Connection::Open(descriptor);
    QHash<QString, QString> tableScripts;   // by lower-case table name
    QHash<QString, QString> indexScripts;   // by lower-case index name
    for (const Script& s : scripts) {
        if (s.text.trimmed().isEmpty())
            continue;
        // The error is thrown again with the script's name, because the database's own message
        // need not tell which stored script it came from.
        try {
            SystemData::RunStatements(*scratch, {s.text});
        } catch (const platform::Error& e) {
            throw platform::DataError(QStringLiteral("账套模板中“%1”的脚本无法执行：%2").arg(s.name, e.Message()));
        }
        (s.type == u"T" ? tableScripts : indexScripts).insert(s.name.toLower(), s.text);
    }
    // A script row carries only the index's name, so the scratch catalogue is asked which table it
    // belongs to. Indexes without a script of their own, such as those SQLite makes for a UNIQUE
    // constraint, are not found and left out.
    QHash<QString, QStringList> indexesOf;   // lower-case table name: index scripts in order
    {
        auto st = scratch->Query(QStringLiteral("SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index' ORDER BY rowid"));
        while (st.Next()) {
            const auto script = indexScripts.constFind(st.Value(0).ToString().toLower());
            if (script != indexScripts.cend())
                indexesOf[st.Value(1).ToString().toLower()].append(*script);
        }
    }
    auto target = std::make_shared<Target>();
    for (const QString& name : SchemaScripts::UserTables(*scratch)) {
        TargetTable table;
        table.name = name;
        const SchemaScripts::Table read = SchemaScripts::ReadTable(*scratch, name);
        const QList<sql::ColumnInfo> infos = scratch->Columns(name);
        // The two readings of the table are paired by position, so both have to list the columns
        // in the same order; the loop ends with the shorter one.
        for (qsizetype i = 0; i < read.columns.size() && i < infos.size(); ++i) {
            sql::ColumnType type;
            type.table = name;
            type.column = infos[i].name;
            type.type = infos[i].type;
            type.size = infos[i].size;
            type.precision = infos[i].precision;
            type.scale = infos[i].scale;
            table.columns.append(TargetColumn{read.columns[i], type});
        }
        // A table can exist here without a script under its own name, for example when another
        // table's script creates it too. Apply could not create it by name, so the build is
        // refused.
        const auto script = tableScripts.constFind(name.toLower());
        if (script == tableScripts.cend())
            throw platform::DataError(QStringLiteral("账套模板中没有数据表“%1”自己的脚本。").arg(name));
        table.scripts.append(*script);
        table.scripts += indexesOf.value(name.toLower());
        target->tables.append(table);
    }
    return target;
}

// The stored columns of every table of the set, in one catalogue read:
// lower-case table name to lower-case column name to its stored type.
QHash<QString, QHash<QString, sql::ColumnType>> StoredColumns(sql::Connection& db)
{
    const bool pg = db.BackendKind() == sql::Backend::PostgreSQL;
    // PostgreSQL domains whose names start with tally_ are reported by their bare name, other
    // types with their modifiers, such as character varying(50). The underscore is escaped because
    // LIKE would otherwise match any character there.
    auto st = pg ? db.Query(QStringLiteral(
                       "SELECT c.relname, a.attname, CASE WHEN t.typtype = 'd' AND t.typname LIKE 'tally\\_%' "
                       "THEN t.typname::text ELSE format_type(a.atttypid, a.atttypmod) END "
                       "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                       "JOIN pg_type t ON t.oid = a.atttypid "
                       "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace"))
                 : db.Query(QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_schema m "
                                           "JOIN pragma_table_info(m.name) p WHERE m.type = 'table' "
                                           "AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QHash<QString, QHash<QString, sql::ColumnType>> result;
    QHash<QString, sql::ColumnType> parsed;   // a few distinct declared types
    while (st.Next()) {
        const QString declared = st.Value(2).ToString();
        auto known = parsed.constFind(declared);
        if (known == parsed.cend())
            known = parsed.insert(declared, sql::ParseDeclaredType(declared));
        // A copy is taken because table and column differ for each row, while the parsed entry is
        // shared by all columns declared alike.
        sql::ColumnType type = *known;
        type.table = st.Value(0).ToString();
        type.column = st.Value(1).ToString();
        result[type.table.toLower()].insert(type.column.toLower(), type);
    }
    return result;
}

// The value existing rows get for a NOT NULL column declared without a
// default; empty when the type has no neutral value.
QString NeutralValue(const sql::ColumnType& type)
{
    // Dates, times and binary types fall through to the empty text, which makes ColumnDefinition
    // give up NOT NULL.
    if (platform::IsTextType(type.type))
        return QStringLiteral("''");
    if (platform::IsNumericType(type.type) || type.type == FieldType::Boolean)
        return QStringLiteral("0");
    return {};
}

// Writes the column part of ALTER TABLE. An int declared NOT NULL without a default becomes "[Qty]
// int NOT NULL DEFAULT 0"; a datetime declared the same way becomes "[Day] datetime NULL" and sets
// loosened, so that the caller can log it.
QString ColumnDefinition(const TargetColumn& c, bool& loosened)
{
    loosened = false;
    QString text = u'[' + c.def.name + QStringLiteral("] ") + c.def.type;
    QString defaultValue = c.def.defaultValue;
    bool notNull = c.def.notNull;
    // Rows already in the table need a value the moment a NOT NULL column is added, so a
    // declaration without a default cannot be used as it stands.
    if (notNull && defaultValue.isEmpty()) {
        defaultValue = NeutralValue(c.type);
        if (defaultValue.isEmpty()) {
            notNull = false;
            loosened = true;
        }
    }
    text += notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
    if (!defaultValue.isEmpty())
        text += QStringLiteral(" DEFAULT ") + defaultValue;
    return text;
}

// What an added column needs beyond its default: the built-in administrator
// of a set that gains the manager flag is its manager, as in a new set.
void AfterColumnAdded(sql::Connection& db, const QString& table, const QString& column)
{
    // Reached only when this upgrade has just added the column, so a flag changed later is not
    // overwritten.
    if (table.compare(u"T0010010", Qt::CaseInsensitive) == 0 && column.compare(u"Manager", Qt::CaseInsensitive) == 0)
        SystemData::RunStatements(db, {QStringLiteral("UPDATE T0010010 SET Manager = 1 "
                                                      "WHERE UserID = 'cc2f56e1-f4fd-4389-95b5-b9268d4286b2'")});
}

// The names in a plan come from the target it was compared with, so Apply finds each of them; a
// name from elsewhere gives nullptr.
const TargetTable* FindTable(const Target& target, const QString& name)
{
    for (const TargetTable& t : target.tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Has to run inside a transaction. step is set before each piece of work and keeps its last value
// when something throws, which is how the caller's message can name the step that failed.
Plan Apply(sql::Connection& db, const Target& target, const QString& initialDataFile, QString& step)
{
    // The lock lasts until the transaction ends and has to be taken before Compare; otherwise two
    // sessions could plan the same changes and the second would fail on tables that already exist.
    if (db.BackendKind() == sql::Backend::PostgreSQL)
        db.QueryValue(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('tally-schema-upgrade'))"));
    // Read again under the transaction's lock: another session may have
    // upgraded the set meanwhile.
    const Plan plan = Compare(db, target);
    // The warnings come before the early return, so they do not depend on the plan having work to
    // do.
    for (const QString& d : plan.differing)
        qWarning().noquote() << "schema upgrade: column type differs, left as it is:" << d;
    for (const QString& s : plan.skipped)
        qWarning().noquote() << "schema upgrade: key or identity column cannot be added to the existing table:" << s;
    if (plan.Empty())
        return plan;

    // A table's own script comes first in its list, so the table exists when its index scripts
    // run.
    for (const QString& name : plan.tables) {
        step = QStringLiteral("创建数据表") + name;
        const TargetTable* table = FindTable(target, name);
        for (const QString& script : table->scripts)
            SystemData::RunStatements(db, {script});
    }
    for (const QString& qualified : plan.columns) {
        // The name is split at its first dot: "T0010010.Manager" gives T0010010 and Manager, and
        // any further dot stays in the column name.
        const QString tableName = qualified.section(u'.', 0, 0);
        const QString columnName = qualified.section(u'.', 1);
        step = QStringLiteral("为数据表") + tableName + QStringLiteral("添加列") + columnName;
        const TargetTable* table = FindTable(target, tableName);
        for (const TargetColumn& c : table->columns) {
            if (c.def.name.compare(columnName, Qt::CaseInsensitive) != 0)
                continue;
            bool loosened = false;
            const QString definition = ColumnDefinition(c, loosened);
            if (loosened)
                qWarning().noquote() << "schema upgrade:" << qualified
                                     << "is declared NOT NULL without a default; added as NULL for the existing rows";
            SystemData::RunStatements(db, {QStringLiteral("ALTER TABLE [%1] ADD %2").arg(table->name, definition)});
            AfterColumnAdded(db, table->name, c.def.name);
        }
    }
    // Only tables created above get rows from the initial data file. Rows for tables that were
    // already there are passed over, so the set's own data is neither doubled nor replaced, and
    // without new tables the file is not read.
    if (!plan.tables.isEmpty()) {
        step = QStringLiteral("读取新账套的初始数据");
        QSet<QString> created;
        for (const QString& name : plan.tables)
            created.insert(name.toLower());
        for (const AccountSetBackup::TableRows& rows : AccountSetBackup::ReadBackupFile(initialDataFile)) {
            if (!created.contains(rows.TableName.toLower()))
                continue;
            step = QStringLiteral("初始化 ") + rows.TableName + QStringLiteral(" 表中的数据");
            AccountSetCreation::AppendRows(db, rows);
        }
    }
    // The rights rows follow the rights schema: once its tables or columns
    // are made here, the rights upgrade's own cheap check no longer sees
    // them missing, so its steps (each runs only when its part is missing)
    // run now, in this transaction.
    step = QStringLiteral("升级用户权限组和功能权限");
    Rights::UpgradeAccountSet(db);
    return plan;
}

// A function-local static is initialised once even when several threads arrive together.
std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

// Returns the target for the scripts as they are stored now. The rows are read on each call, but
// the scratch database is built only when their hash differs from the cached one.
std::shared_ptr<const Target> ReadTarget(sql::Connection& systemDb)
{
    QList<Script> scripts;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Descending order puts "T" before "I", the order BuildTarget needs to create tables ahead of
    // their indexes.
    auto rows = systemDb.Query(Native(systemDb, QStringLiteral("SELECT ObjName, ObjType, ObjComm FROM T0000196 "
                                                               "WHERE ObjType IN ('T', 'I') ORDER BY ObjType DESC, ObjName")));
    while (rows.Next()) {
        Script s{rows.Value(0).ToString(), rows.Value(1).ToString().trimmed().toUpper(), rows.Value(2).ToString()};
        for (const QString* part : {&s.name, &s.type, &s.text}) {
            hash.addData(part->toUtf8());
            // The zero byte marks where a part ends; without it "AB" followed by "C" would hash
            // the same as "A" followed by "BC".
            hash.addData(QByteArrayView("\0", 1));
        }
        scripts.append(s);
    }
    const QByteArray key = hash.result();

    // One target per distinct set of scripts; the last one is kept.
    static QByteArray cachedKey;
    static std::shared_ptr<const Target> cached;
    {
        std::lock_guard lock(CacheMutex());
        if (cached && cachedKey == key)
            return cached;
    }
    // Built without holding the lock, so other callers are not kept waiting. Two threads may build
    // at the same time; the later one stays in the cache, and each returns a target that matches
    // the scripts it read.
    std::shared_ptr<const Target> built = BuildTarget(scripts);
    std::lock_guard lock(CacheMutex());
    cachedKey = key;
    cached = built;
    return built;
}

QStringList TargetTables(const Target& target)
{
    QStringList names;
    for (const TargetTable& t : target.tables)
        names.append(t.name);
    return names;
}

// Only reads. Names are matched in lower case, and the walk goes over the target, so tables and
// columns that exist only in the live set do not appear in the plan.
Plan Compare(sql::Connection& db, const Target& target)
{
    const QHash<QString, QHash<QString, sql::ColumnType>> stored = StoredColumns(db);
    Plan plan;
    for (const TargetTable& table : target.tables) {
        const auto have = stored.constFind(table.name.toLower());
        if (have == stored.cend()) {
            plan.tables.append(table.name);
            continue;
        }
        for (const TargetColumn& c : table.columns) {
            const QString qualified = table.name + u'.' + c.def.name;
            const auto column = have->constFind(c.def.name.toLower());
            // A missing key or identity column goes to skipped, which Apply only logs; any other
            // missing column goes to columns and is added.
            if (column == have->cend()) {
                (c.def.primaryKey || c.def.identity ? plan.skipped : plan.columns).append(qualified);
                continue;
            }
            // Both sides go through TypeClass, since the declared types come from SQLite and the
            // stored ones may come from PostgreSQL under other names.
            const QString storedClass = TypeClass(*column);
            const QString declaredClass = TypeClass(c.type);
            if (storedClass != declaredClass)
                plan.differing.append(QStringLiteral("%1: stored %2, declared %3").arg(qualified, storedClass, declaredClass));
        }
    }
    return plan;
}

// Runs Apply as one unit and returns the plan it carried out. Errors leave as platform::Error with
// the failed step in front of the message.
Plan UpgradeAccountSet(sql::Connection& db, const Target& target, const QString& initialDataFile)
{
    QString step;
    const auto fail = [&](const QString& message) {
        return step.isEmpty() ? message : step + QStringLiteral("错误（") + message + QStringLiteral("）");
    };
    // A transaction the caller opened is neither committed nor rolled back here; after an
    // exception, ending it is up to the caller.
    const bool own = !db.InTransaction();
    try {
        if (own)
            db.BeginTrans();
        Plan plan = Apply(db, target, initialDataFile, step);
        if (own)
            db.CommitTrans();
        // Logged after the commit when the transaction is this method's own, so the line then
        // reports changes that are really stored.
        if (!plan.Empty())
            qInfo().noquote() << QStringLiteral("schema upgrade of %1: created tables [%2], added columns [%3]")
                                     .arg(db.Descriptor().database, plan.tables.join(u','), plan.columns.join(u','));
        return plan;
    } catch (const platform::Error& e) {
        // The rollback comes before the new error is thrown, so the caller gets the connection
        // back without this method's transaction open.
        if (own)
            db.RollbackTrans();
        throw platform::Error(fail(e.Message()), e.Code());
    } catch (const std::exception& e) {
        if (own)
            db.RollbackTrans();
        throw platform::Error(fail(QString::fromUtf8(e.what())));
    }
}

// The text tells the user that the set is unchanged, which holds only once the transaction has
// been rolled back.
QString FailureText(const QString& detail)
{
    return QStringLiteral("账套数据结构升级失败，账套保持原样，没有作任何修改：") + detail;
}

// Checks each set, told apart by its connection descriptor, until it has passed once in this
// process. A schema changed after that is not noticed until the process starts again.
void EnsureAccountSet(sql::Connection& db, const std::function<sql::Connection&()>& systemDb, const QString& initialDataFile)
{
    static std::mutex mutex;
    static QSet<QString> checked;
    const QString key = db.Descriptor().ToString();
    {
        // The lock covers only the lookup, not the upgrade, so a long upgrade does not block
        // sessions on other sets. Two sessions may both go on for the same set; Apply compares
        // again in each.
        std::lock_guard lock(mutex);
        if (checked.contains(key))
            return;
    }
    // A system database that cannot be read fails as the caller reports it.
    sql::Connection& system = systemDb();
    try {
        const std::shared_ptr<const Target> target = ReadTarget(system);
        UpgradeAccountSet(db, *target, initialDataFile);
    } catch (const platform::Error& e) {
        throw platform::Error(FailureText(e.Message()), e.Code());
    }
    // Recorded only after success, so a set whose upgrade failed is tried again on the next call.
    std::lock_guard lock(mutex);
    checked.insert(key);
}

} // namespace SchemaUpgrade
