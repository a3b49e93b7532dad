#include "server/core/accountsets/SchemaUpgrade.h"

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/TypeCatalogue.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/accountsets/BalanceVersion.h"
#include "server/core/accountsets/ChartVersion.h"
#include "server/core/rights/RightMapUpgrade.h"
#include "server/core/accountsets/SchemaScripts.h"
#include "server/sysdb/SystemData.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace sql = platform::sql;
using platform::FieldType;
using platform::Variant;

namespace SchemaUpgrade {

struct TargetColumn {
    SchemaScripts::Column def;
    sql::ColumnType type;
};

struct TargetIndex {
    QString name;
    QString script;
    bool unique = false;
    QStringList columns;      // key columns, lower case
    QList<bool> descending;   // per key column
    QString predicate;        // a partial index's condition (PredicateKey), else empty
};

struct TargetTable {
    QString name;
    QList<TargetColumn> columns;
    QStringList scripts;   // the "T" row, then the "I" rows of its indexes
    QList<TargetIndex> indexes;
};

struct Target {
    QList<TargetTable> tables;
};

namespace {

// A partial index's condition in a form both backends' catalogues compare
// equal for one condition: lower case, without blanks, brackets, quotes and
// parentheses ("(docentry IS NOT NULL)" and "[DocEntry] IS NOT NULL" are
// one key).
QString PredicateKey(const QString& condition)
{
    QString key;
    for (const QChar ch : condition)
        if (!ch.isSpace() && ch != u'(' && ch != u')' && ch != u'[' && ch != u']' && ch != u'"')
            key += ch.toLower();
    return key;
}

// The condition of a CREATE INDEX text (what follows the key list's
// WHERE), empty for an index over all rows.
QString IndexCondition(const QString& createIndex)
{
    static const QRegularExpression where(QStringLiteral("\\)\\s*WHERE\\s+(.+?)[\\s;]*$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = where.match(createIndex);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString Native(sql::Connection& db, const QString& tsql)
{
    return sql::SqlRewriter(db.BackendKind(), &db.Types()).Rewrite(tsql);
}

// What an index script's rows break: the key values that more than one row
// holds, compared as the table's columns compare (the text collation: case
// and trailing blanks ignored), each with its count.
QString DuplicatesText(sql::Connection& db, const QString& table, const QString& indexScript)
{
    const qsizetype open = indexScript.lastIndexOf(u'(');
    const qsizetype close = indexScript.lastIndexOf(u')');
    QStringList columns;
    if (open >= 0 && close > open)
        for (const QString& c : indexScript.mid(open + 1, close - open - 1).split(u','))
            if (!c.trimmed().isEmpty())
                columns.append(c.trimmed());
    QStringList keys;
    if (!columns.isEmpty()) {
        const QString list = columns.join(QStringLiteral(", "));
        auto rows = db.Query(Native(db, QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1")
                                            .arg(list, table)));
        while (rows.Next()) {
            QStringList values;
            for (int c = 0; c < columns.size(); ++c)
                values.append(rows.Value(c).IsEmpty() ? QStringLiteral("（空）") : rows.Value(c).ToString());
            keys.append(QStringLiteral("“%1”（%2 行）").arg(values.join(QStringLiteral("，")), rows.Value(int(columns.size())).ToString()));
        }
    }
    return QStringLiteral("数据表%1中%2重复的数据行使唯一索引%3未能建立，所有数据行都已保留，请修改重复的数据后再次升级：%4")
        .arg(table, columns.join(QStringLiteral("、")), indexScript.section(u' ', 3, 3), keys.join(QStringLiteral("、")));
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
    switch (t.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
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
    default: return QStringLiteral("?") + QString::number(int(t.type));
    }
}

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
        try {
            SystemData::RunStatements(*scratch, {s.text});
        } catch (const platform::Error& e) {
            throw platform::DataError(QStringLiteral("账套模板中“%1”的脚本无法执行：%2").arg(s.name, e.Message()));
        }
        (s.type == u"T" ? tableScripts : indexScripts).insert(s.name.toLower(), s.text);
    }
    QHash<QString, QList<TargetIndex>> indexesOf;   // lower-case table name: its indexes in order
    {
        static const QRegularExpression unique(QStringLiteral("^\\s*CREATE\\s+UNIQUE\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        auto st = scratch->Query(QStringLiteral("SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index' ORDER BY rowid"));
        while (st.Next()) {
            const QString indexName = st.Value(0).ToString();
            const auto script = indexScripts.constFind(indexName.toLower());
            if (script != indexScripts.cend())
                indexesOf[st.Value(1).ToString().toLower()].append(
                    TargetIndex{indexName, *script, unique.match(*script).hasMatch(), {}, {},
                                PredicateKey(IndexCondition(*script))});
        }
    }
    auto target = std::make_shared<Target>();
    for (const QString& name : SchemaScripts::UserTables(*scratch)) {
        TargetTable table;
        table.name = name;
        const SchemaScripts::Table read = SchemaScripts::ReadTable(*scratch, name);
        const QList<sql::ColumnInfo> infos = scratch->Columns(name);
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
        const auto script = tableScripts.constFind(name.toLower());
        if (script == tableScripts.cend())
            throw platform::DataError(QStringLiteral("账套模板中没有数据表“%1”自己的脚本。").arg(name));
        table.scripts.append(*script);
        table.indexes = indexesOf.value(name.toLower());
        for (TargetIndex& index : table.indexes) {
            table.scripts.append(index.script);
            for (const SchemaScripts::Index& keys : read.indexes) {
                if (keys.name.compare(index.name, Qt::CaseInsensitive) != 0)
                    continue;
                for (const QString& c : keys.columns)
                    index.columns.append(c.toLower());
                index.descending = keys.descending;
            }
        }
        target->tables.append(table);
    }
    return target;
}

// The stored columns of every table of the set, in one catalogue read:
// lower-case table name to lower-case column name to its stored type.
QHash<QString, QHash<QString, sql::ColumnType>> StoredColumns(sql::Connection& db)
{
    const bool pg = db.BackendKind() == sql::Backend::PostgreSQL;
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
    if (platform::IsTextType(type.type))
        return QStringLiteral("''");
    if (platform::IsNumericType(type.type) || type.type == FieldType::Boolean)
        return QStringLiteral("0");
    return {};
}

QString ColumnDefinition(const TargetColumn& c, bool& loosened)
{
    loosened = false;
    QString text = u'[' + c.def.name + QStringLiteral("] ") + c.def.type;
    QString defaultValue = c.def.defaultValue;
    bool notNull = c.def.notNull;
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
// of a set that gains the manager flag is its manager, as in a new set; the
// processing-fee rows that gain their own key are numbered 1 … n in the
// order of their former key (customer, property type, property, index),
// before the key's unique index is made.
void AfterColumnAdded(sql::Connection& db, const QString& table, const QString& column)
{
    if (table.compare(u"T0010010", Qt::CaseInsensitive) == 0 && column.compare(u"Manager", Qt::CaseInsensitive) == 0)
        SystemData::RunStatements(db, {QStringLiteral("UPDATE T0010010 SET Manager = 1 "
                                                      "WHERE UserID = 'cc2f56e1-f4fd-4389-95b5-b9268d4286b2'")});
    if (table.compare(u"T0108150", Qt::CaseInsensitive) == 0 && column.compare(u"FeeID", Qt::CaseInsensitive) == 0)
        SystemData::RunStatements(
            db, {QStringLiteral("UPDATE T0108150 SET FeeID = (SELECT COUNT(*) FROM T0108150 B "
                                "WHERE B.CustomerID < T0108150.CustomerID "
                                "OR (B.CustomerID = T0108150.CustomerID AND (B.PropType < T0108150.PropType "
                                "OR (B.PropType = T0108150.PropType AND (B.PropID < T0108150.PropID "
                                "OR (B.PropID = T0108150.PropID AND B.PropIndex <= T0108150.PropIndex))))))")});
}

// Registry tables: lists the program seeds (entity classes, object types,
// numbering) and the running system only adds to or edits, never deletes
// from. An older set gets the seeded rows whose key it lacks; rows it has
// are never changed. Numbering goes by object type: a type with any row of
// its own keeps its classes as the set holds them. The administrators'
// rights (T0010021) and the document types (T0000051) follow the object
// types added here: a right taken away or a document type deleted on an
// existing type stays so.
struct RegistryTable {
    const char* table;
    const char* key;
};
constexpr RegistryTable Registries[] = {{"T0000040", "EntryTag"}, {"T0000050", "ObjType"}, {"T0000030", "ObjType"}};
const QString RightsTable = QStringLiteral("T0010021");
const QString DocumentTypesTable = QStringLiteral("T0000051");

QString KeyText(const Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString().trimmed().toUpper();
}

// The registry rows of the initial-data file, read once per version of the
// file and shared by every caller of the process.
using SeedRows = QList<AccountSetBackup::TableRows>;
std::shared_ptr<const SeedRows> RegistrySeed(const QString& file)
{
    static std::mutex mutex;
    static QString cachedKey;
    static std::shared_ptr<const SeedRows> cached;
    const QFileInfo info(file);
    const QString key = info.absoluteFilePath() + u'|' + QString::number(info.size()) + u'|' +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    {
        std::lock_guard lock(mutex);
        if (cached && cachedKey == key)
            return cached;
    }
    auto seed = std::make_shared<SeedRows>();
    // Without the file (an installation that lacks it cannot make sets
    // either) the set keeps its rows and logs in; tables it lacks still
    // need the file and fail the upgrade.
    if (!info.isFile()) {
        qWarning().noquote() << "schema upgrade: no initial-data file" << file << "- registry rows are not added";
        return seed;
    }
    for (AccountSetBackup::TableRows& rows : AccountSetBackup::ReadBackupFile(file)) {
        bool registry = rows.TableName.compare(RightsTable, Qt::CaseInsensitive) == 0 ||
                        rows.TableName.compare(DocumentTypesTable, Qt::CaseInsensitive) == 0;
        for (const RegistryTable& r : Registries)
            registry = registry || rows.TableName.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0;
        if (registry)
            seed->append(std::move(rows));
    }
    std::lock_guard lock(mutex);
    cachedKey = key;
    cached = seed;
    return seed;
}

const AccountSetBackup::TableRows* SeedOf(const SeedRows& seed, const QString& table)
{
    for (const AccountSetBackup::TableRows& rows : seed)
        if (rows.TableName.compare(table, Qt::CaseInsensitive) == 0)
            return &rows;
    return nullptr;
}

// The seeded rows of table whose key column value is among keys (or, with
// missing, not among them).
AccountSetBackup::TableRows SelectSeedRows(const AccountSetBackup::TableRows& rows, const QString& key,
                                           const QSet<QString>& keys, bool missing)
{
    AccountSetBackup::TableRows result;
    result.TableName = rows.TableName;
    result.rows.fields = rows.rows.fields;
    const int field = rows.rows.FieldIndex(key);
    if (field < 0)
        return result;
    for (const platform::PacketRow& row : rows.rows.rows)
        if (keys.contains(KeyText(row.Value(field))) != missing)
            result.rows.rows.push_back(row);
    return result;
}

QSet<QString> StoredKeys(sql::Connection& db, const QString& table, const QString& key)
{
    QSet<QString> keys;
    auto st = db.Query(Native(db, QStringLiteral("SELECT DISTINCT [%1] FROM %2").arg(key, table)));
    while (st.Next())
        keys.insert(KeyText(st.Value(0)));
    return keys;
}

// The seeded registry rows the set lacks, by table: one key read per
// registry table the set has (a table the set lacks is created with all its
// initial rows).
QList<AccountSetBackup::TableRows> MissingRegistryRows(sql::Connection& db, const SeedRows& seed,
                                                       const QHash<QString, QHash<QString, sql::ColumnType>>& stored)
{
    QList<AccountSetBackup::TableRows> result;
    for (const RegistryTable& r : Registries) {
        const QString table = QLatin1String(r.table);
        const QString key = QLatin1String(r.key);
        const auto have = stored.constFind(table.toLower());
        const AccountSetBackup::TableRows* rows = SeedOf(seed, table);
        if (have == stored.cend() || !have->contains(key.toLower()) || !rows)
            continue;
        AccountSetBackup::TableRows missing = SelectSeedRows(*rows, key, StoredKeys(db, table, key), true);
        if (!missing.rows.rows.empty())
            result.append(std::move(missing));
    }
    return result;
}

QStringList RowNames(const QList<AccountSetBackup::TableRows>& tables)
{
    QStringList names;
    for (const RegistryTable& r : Registries) {
        for (const AccountSetBackup::TableRows& rows : tables) {
            if (rows.TableName.compare(QLatin1String(r.table), Qt::CaseInsensitive) != 0)
                continue;
            const int field = rows.rows.FieldIndex(QLatin1String(r.key));
            QStringList keys;
            for (const platform::PacketRow& row : rows.rows.rows)
                keys.append(row.Value(field).ToString().trimmed());
            keys.removeDuplicates();
            for (const QString& k : keys)
                names.append(rows.TableName + u'.' + k);
        }
    }
    return names;
}

// An index as the set stores it: its key columns (lower case; empty for
// an expression), their direction and, on PostgreSQL, their NULL order.
struct StoredIndex {
    bool unique = false;
    QStringList columns;
    QList<bool> descending;
    QList<bool> nullsFirst;
    QString predicate;   // PredicateKey of a partial index's condition
};

// Every index of the set by lower-case name, from one catalogue read.
QHash<QString, StoredIndex> StoredIndexes(sql::Connection& db)
{
    const bool pg = db.BackendKind() == sql::Backend::PostgreSQL;
    // indoption: bit 0 DESC, bit 1 NULLS FIRST.
    auto st = pg ? db.Query(QStringLiteral(
                       "SELECT ic.relname, i.indisunique, a.attname, k.opt, pg_get_expr(i.indpred, i.indrelid) "
                       "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
                       "CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indoption::int2[]) WITH ORDINALITY "
                       "AS k(attnum, opt, ord) "
                       "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum AND k.attnum > 0 "
                       "WHERE ic.relnamespace = current_schema()::regnamespace AND k.ord <= i.indnkeyatts "
                       "ORDER BY i.indexrelid, k.ord"))
                 : db.Query(QStringLiteral(
                       "SELECT il.name, il.\"unique\", ix.name, CASE WHEN ix.\"desc\" THEN 1 ELSE 2 END, "
                       "CASE WHEN il.partial = 1 THEN s.sql END "
                       "FROM sqlite_schema m JOIN pragma_index_list(m.name) il JOIN pragma_index_xinfo(il.name) ix "
                       "LEFT JOIN sqlite_schema s ON s.type = 'index' AND s.name = il.name "
                       "WHERE m.type = 'table' AND ix.key = 1 ORDER BY il.name, ix.seqno"));
    QHash<QString, StoredIndex> result;
    while (st.Next()) {
        StoredIndex& index = result[st.Value(0).ToString().toLower()];
        index.unique = st.Value(1).ToBool();
        const int option = st.Value(3).ToInt();
        index.columns.append(st.IsNull(2) ? QString() : st.Value(2).ToString().toLower());
        index.descending.append((option & 1) != 0);
        index.nullsFirst.append((option & 2) != 0);
        if (!st.IsNull(4))
            index.predicate = PredicateKey(pg ? st.Value(4).ToString() : IndexCondition(st.Value(4).ToString()));
    }
    return result;
}

// Whether a stored index differs from the target's: other key columns,
// directions, uniqueness or partial-index condition, or on PostgreSQL keys not in the NULL order the
// rewriter gives sorted reads (NULL the lowest value: ASC NULLS FIRST,
// DESC NULLS LAST). An index over expressions is not compared.
bool Differs(const StoredIndex& have, const TargetIndex& want, bool pg)
{
    if (have.columns.contains(QString()) || want.columns.isEmpty())
        return false;
    if (have.unique != want.unique || have.columns != want.columns || have.descending != want.descending ||
        have.predicate != want.predicate)
        return true;
    if (pg)
        for (qsizetype i = 0; i < have.columns.size(); ++i)
            if (have.nullsFirst[i] == have.descending[i])
                return true;
    return false;
}

// The indexes of the target the set lacks on tables it has, or holds with
// another definition (these are dropped and made again), as "Table.Index",
// from one catalogue read.
QStringList MissingIndexes(sql::Connection& db, const Target& target,
                           const QHash<QString, QHash<QString, sql::ColumnType>>& stored)
{
    const bool pg = db.BackendKind() == sql::Backend::PostgreSQL;
    const QHash<QString, StoredIndex> have = StoredIndexes(db);
    QStringList missing;
    for (const TargetTable& table : target.tables) {
        if (!stored.contains(table.name.toLower()))
            continue;
        for (const TargetIndex& index : table.indexes) {
            const auto at = have.constFind(index.name.toLower());
            if (at == have.cend() || Differs(*at, index, pg))
                missing.append(table.name + u'.' + index.name);
        }
    }
    return missing;
}

const TargetTable* FindTable(const Target& target, const QString& name)
{
    for (const TargetTable& t : target.tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

Plan Read(sql::Connection& db, const Target& target, const QString& initialDataFile,
          QList<AccountSetBackup::TableRows>* registryRows);

// Rows that follow the object types just added, as the initial data gives
// them, for the types that have none in table yet: the administrators' full
// rights (T0010021, group 0) and the document types (T0000051). Both tables
// are edited by users (a right taken away, a document type deleted), so the
// types the set already had keep what it holds.
void AddRowsOfNewTypes(sql::Connection& db, const SeedRows& seed, const QString& table, const QSet<QString>& objectTypes)
{
    const bool rights = table.compare(RightsTable, Qt::CaseInsensitive) == 0;
    const AccountSetBackup::TableRows* rows = SeedOf(seed, table);
    if (!rows || objectTypes.isEmpty())
        return;
    QSet<QString> have;
    auto st = db.Query(Native(db, QStringLiteral("SELECT DISTINCT ObjType FROM %1%2")
                                      .arg(table, rights ? QStringLiteral(" WHERE UserGroup = 0") : QString())));
    while (st.Next())
        have.insert(KeyText(st.Value(0)));
    AccountSetBackup::TableRows add = SelectSeedRows(*rows, QStringLiteral("ObjType"), objectTypes - have, false);
    if (rights) {
        const int group = add.rows.FieldIndex(QStringLiteral("UserGroup"));
        std::erase_if(add.rows.rows, [&](const platform::PacketRow& row) {
            return group < 0 || KeyText(row.Value(group)) != u"0";
        });
    }
    AccountSetCreation::AppendRows(db, add);
}

Plan Apply(sql::Connection& db, const Target& target, const QString& initialDataFile, QString& step)
{
    if (db.BackendKind() == sql::Backend::PostgreSQL)
        db.QueryValue(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('tally-schema-upgrade'))"));
    // Read again under the transaction's lock: another session may have
    // upgraded the set meanwhile.
    QList<AccountSetBackup::TableRows> registryRows;
    Plan plan = Read(db, target, initialDataFile, &registryRows);
    for (const QString& d : plan.differing)
        qWarning().noquote() << "schema upgrade: column type differs, left as it is:" << d;
    for (const QString& s : plan.skipped)
        qWarning().noquote() << "schema upgrade: key or identity column cannot be added to the existing table:" << s;
    if (plan.Empty())
        return plan;

    for (const QString& name : plan.tables) {
        step = QStringLiteral("创建数据表") + name;
        const TargetTable* table = FindTable(target, name);
        for (const QString& script : table->scripts)
            SystemData::RunStatements(db, {script});
    }
    for (const QString& qualified : plan.columns) {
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
    if (!registryRows.isEmpty()) {
        const std::shared_ptr<const SeedRows> seed = RegistrySeed(initialDataFile);
        QSet<QString> objectTypes;   // object types added now
        for (const AccountSetBackup::TableRows& rows : registryRows) {
            step = QStringLiteral("补充 ") + rows.TableName + QStringLiteral(" 表中的初始数据");
            AccountSetCreation::AppendRows(db, rows);
            if (rows.TableName.compare(u"T0000050", Qt::CaseInsensitive) == 0) {
                const int field = rows.rows.FieldIndex(QStringLiteral("ObjType"));
                for (const platform::PacketRow& row : rows.rows.rows)
                    objectTypes.insert(KeyText(row.Value(field)));
            }
        }
        for (const QString& table : {RightsTable, DocumentTypesTable}) {
            if (plan.tables.contains(table, Qt::CaseInsensitive) || !db.TableExists(table))
                continue;   // a table made now has all its initial rows
            step = QStringLiteral("补充 ") + table + QStringLiteral(" 表中的初始数据");
            AddRowsOfNewTypes(db, *seed, table, objectTypes);
        }
    }
    // Indexes a later schema adds to existing tables. A unique one the
    // existing rows break is left out (logged): the set keeps working
    // without it, and the next upgrade tries it again.
    for (qsizetype i = 0; i < plan.indexes.size();) {
        const QString tableName = plan.indexes[i].section(u'.', 0, 0);
        const QString indexName = plan.indexes[i].section(u'.', 1);
        step = QStringLiteral("为数据表") + tableName + QStringLiteral("添加索引") + indexName;
        const TargetTable* table = FindTable(target, tableName);
        const auto index = std::find_if(table->indexes.cbegin(), table->indexes.cend(),
                                        [&](const TargetIndex& x) { return x.name == indexName; });
        const QString savepoint = QStringLiteral("tally_schema_index");
        db.Savepoint(savepoint);
        try {
            // One stored with another definition is made again.
            for (const sql::IndexInfo& stored : db.Indexes(tableName))
                if (stored.name.compare(indexName, Qt::CaseInsensitive) == 0)
                    db.Execute(Native(db, QStringLiteral("DROP INDEX %1 ON %2").arg(stored.name, tableName)));
            SystemData::RunStatements(db, {index->script});
            db.ReleaseSavepoint(savepoint);
            ++i;
        } catch (const platform::Error& e) {
            db.RollbackToSavepoint(savepoint);
            db.ReleaseSavepoint(savepoint);
            if (!index->unique)
                throw;
            qWarning().noquote() << "schema upgrade: unique index" << indexName << "of table" << tableName
                                 << "left out, the existing rows break it:" << e.Message();
            plan.leftOut.append(plan.indexes.takeAt(i));
            plan.duplicates.append(DuplicatesText(db, tableName, index->script));
            qWarning().noquote() << plan.duplicates.last();
        }
    }
    // The rights rows follow the rights schema: once its tables or columns
    // are made here, the rights upgrade's own cheap check no longer sees
    // them missing, so its steps (each runs only when its part is missing)
    // run now, in this transaction.
    step = QStringLiteral("升级用户权限组和功能权限");
    RightMap::UpgradeAccountSet(db);
    return plan;
}

std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::shared_ptr<const Target> ReadTarget(sql::Connection& systemDb)
{
    QList<Script> scripts;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto rows = systemDb.Query(Native(systemDb, QStringLiteral("SELECT ObjName, ObjType, ObjComm FROM T0000196 "
                                                               "WHERE ObjType IN ('T', 'I') ORDER BY ObjType DESC, ObjName")));
    while (rows.Next()) {
        Script s{rows.Value(0).ToString(), rows.Value(1).ToString().trimmed().toUpper(), rows.Value(2).ToString()};
        for (const QString* part : {&s.name, &s.type, &s.text}) {
            hash.addData(part->toUtf8());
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

Plan Compare(sql::Connection& db, const Target& target, const QString& initialDataFile)
{
    return Read(db, target, initialDataFile, nullptr);
}

namespace {

Plan Read(sql::Connection& db, const Target& target, const QString& initialDataFile,
          QList<AccountSetBackup::TableRows>* registryRows)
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
            if (column == have->cend()) {
                (c.def.primaryKey || c.def.identity ? plan.skipped : plan.columns).append(qualified);
                continue;
            }
            const QString storedClass = TypeClass(*column);
            const QString declaredClass = TypeClass(c.type);
            if (storedClass != declaredClass)
                plan.differing.append(QStringLiteral("%1: stored %2, declared %3").arg(qualified, storedClass, declaredClass));
        }
    }
    plan.indexes = MissingIndexes(db, target, stored);
    if (!initialDataFile.isEmpty()) {
        QList<AccountSetBackup::TableRows> rows = MissingRegistryRows(db, *RegistrySeed(initialDataFile), stored);
        plan.rows = RowNames(rows);
        if (registryRows)
            *registryRows = std::move(rows);
    }
    return plan;
}

} // namespace

Plan UpgradeAccountSet(sql::Connection& db, const Target& target, const QString& initialDataFile)
{
    QString step;
    const auto fail = [&](const QString& message) {
        return step.isEmpty() ? message : step + QStringLiteral("错误（") + message + QStringLiteral("）");
    };
    try {
        Plan plan;
        db.RunInTransaction([&] { plan = Apply(db, target, initialDataFile, step); });
        if (!plan.Empty())
            qInfo().noquote() << QStringLiteral("schema upgrade of %1: created tables [%2], added columns [%3], "
                                                "added rows [%4], created indexes [%5]")
                                     .arg(db.Descriptor().database, plan.tables.join(u','), plan.columns.join(u','),
                                          plan.rows.join(u','), plan.indexes.join(u','));
        return plan;
    } catch (const platform::Error& e) {
        throw platform::Error(fail(e.Message()), e.Code());
    } catch (const std::exception& e) {
        throw platform::Error(fail(QString::fromUtf8(e.what())));
    }
}

QString FailureText(const QString& detail)
{
    return QStringLiteral("账套数据结构升级失败，账套保持原样，没有作任何修改：") + detail;
}

void EnsureAccountSet(sql::Connection& db, const std::function<sql::Connection&()>& systemDb, const QString& initialDataFile)
{
    // One check per database at a time: log-ins that arrive while another
    // checks the same database wait for its outcome instead of comparing
    // (and locking) the schema again; after a failure the next one tries.
    static std::mutex mutex;
    static std::condition_variable changed;
    static QSet<QString> checked;
    static QSet<QString> running;
    const QString key = db.Descriptor().ToString();
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !running.contains(key); });
        if (checked.contains(key))
            return;
        running.insert(key);
    }
    const auto finish = [&](bool done) {
        std::lock_guard lock(mutex);
        running.remove(key);
        if (done)
            checked.insert(key);
        changed.notify_all();
    };
    try {
        // A system database that cannot be read fails as the caller reports it.
        sql::Connection& system = systemDb();
        try {
            const std::shared_ptr<const Target> target = ReadTarget(system);
            UpgradeAccountSet(db, *target, initialDataFile);
            BalanceVersion::Ensure(db);
            ChartVersion::Ensure(db);
        } catch (const platform::Error& e) {
            throw platform::Error(FailureText(e.Message()), e.Code());
        }
    } catch (...) {
        finish(false);
        throw;
    }
    finish(true);
}

} // namespace SchemaUpgrade
