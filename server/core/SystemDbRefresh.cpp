/*
 * Brings an installed SQLite system database in line with a template when the stamps the two carry
 * differ. RefreshIfOutdated opens a private copy of the template, compares stamps, takes the write
 * lock and compares again, then has WriteBackup save the old file before Refresh changes anything.
 * Refresh walks the template's tables, and the class Classify gives decides whether a table is
 * replaced or just completed. Rows cross between the two connections as SQL literals made by
 * quote(). The stamp table is replaced like the other program tables, so the new stamp is
 * committed together with the data it stands for.
 */
#include "server/core/SystemDbRefresh.h"

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "server/sysdb/SystemData.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using platform::Variant;
namespace sql = platform::sql;

namespace SystemDbRefresh {

namespace {

// Key columns matter for Shared tables alone, where CopyRows matches rows by them. Program tables
// are replaced whole, and Installation tables get no rows once they exist, so their key lists stay
// empty.
const QHash<QString, TableClass>& Classes()
{
    // Program: rows only from the sources (the build writes them; the
    // design tools that edit them serve the program's own developers).
    // Shared: seeded by the sources and edited by the running system.
    // Installation: written only by the running system.
    static const QHash<QString, TableClass> classes = [] {
        QHash<QString, TableClass> c;
        for (const char* table : {"T0000030", "T0000120", "T0000121", "T0000193", "T0000194", "T0000196", "T0000198"})
            c.insert(QLatin1String(table), {Ownership::Program, {}});
        // Replacing this table is what moves the installed stamp on. If it were kept like an
        // installation table, an old stamp would stay and each start would refresh again.
        c.insert(QLatin1String(SystemData::TemplateStampTable), {Ownership::Program, {}});
        c.insert(QStringLiteral("T0000110"), {Ownership::Shared, {QStringLiteral("MCode")}});
        c.insert(QStringLiteral("T0000111"), {Ownership::Shared, {QStringLiteral("NodeID")}});
        // Both columns together form the key: a template row with a known ModuleNo but another
        // ProviderName counts as missing and is added.
        c.insert(QStringLiteral("T0000112"), {Ownership::Shared, {QStringLiteral("ModuleNo"), QStringLiteral("ProviderName")}});
        c.insert(QStringLiteral("T0000115"), {Ownership::Shared, {QStringLiteral("FaceControl")}});
        c.insert(QStringLiteral("T0000116"), {Ownership::Shared, {QStringLiteral("PMCode")}});
        c.insert(QStringLiteral("T0000195"), {Ownership::Shared, {QStringLiteral("DataID"), QStringLiteral("TableName")}});
        c.insert(QStringLiteral("T0102010"), {Ownership::Shared, {QStringLiteral("AcctTempCode")}});
        c.insert(QStringLiteral("T0000140"), {Ownership::Installation, {}});
        return c;
    }();
    return classes;
}

// Makes an SQL identifier of a name: a"b becomes "a""b". The copy is needed because replace()
// works in place.
QString Quoted(const QString& name)
{
    QString q = name;
    return u'"' + q.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

struct Column {
    QString name;
    QString type;
    bool notNull = false;
    QString defaultText;   // the SQL text of the default; empty for none
    bool key = false;
};

QList<Column> ColumnsOf(sql::Connection& db, const QString& table)
{
    QList<Column> columns;
    auto st = db.Query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"),
                       {Variant(table)});
    while (st.Next())
        columns.append({st.Value(0).ToString(), st.Value(1).ToString(), st.Value(2).ToInt64() != 0,
                        st.IsNull(3) ? QString() : st.Value(3).ToString(), st.Value(4).ToInt64() != 0});
    return columns;
}

// Name -> definition of the tables (or indexes of one table) of a schema.
QList<QPair<QString, QString>> SchemaObjects(sql::Connection& db, const QString& type, const QString& table = QString())
{
    QList<QPair<QString, QString>> objects;
    // Indexes without SQL text are those SQLite makes itself for PRIMARY KEY and UNIQUE
    // constraints; they come back with CREATE TABLE. Names starting with sqlite_ are reserved and
    // cannot be created. The escape makes the underscore literal, as LIKE would otherwise let it
    // match any character.
    QString text = QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = ? AND sql IS NOT NULL "
                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    QList<Variant> params{Variant(type)};
    if (!table.isEmpty()) {
        text += QStringLiteral(" AND tbl_name = ?");
        params.append(Variant(table));
    }
    auto st = db.Query(text + QStringLiteral(" ORDER BY name"), params);
    while (st.Next())
        objects.append({st.Value(0).ToString(), st.Value(1).ToString()});
    return objects;
}

// The template's CREATE TABLE or CREATE [UNIQUE] INDEX, made in main.
QString InMain(const QString& definition)
{
    // The match ends right before the object's name, so CREATE UNIQUE INDEX IX ON T becomes CREATE
    // UNIQUE INDEX main.IX ON T. For an index SQLite wants the schema on the index name, not on
    // the table.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX)\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(definition);
    // Any other kind of definition, such as CREATE VIRTUAL TABLE, ends the refresh with an error
    // and so rolls it back.
    if (!m.hasMatch())
        throw platform::DataError(QStringLiteral("模板中的定义不能识别：") + definition.left(60));
    return definition.left(m.capturedEnd()) + QStringLiteral("main.") + definition.mid(m.capturedEnd());
}

// SQLite ignores case in column names, so lookups in this set must lower their name as well.
QSet<QString> LowerNames(const QList<Column>& columns)
{
    QSet<QString> names;
    for (const Column& c : columns)
        names.insert(c.name.toLower());
    return names;
}

QString ColumnList(const QList<Column>& columns, const QString& prefix = QString())
{
    QStringList names;
    for (const Column& c : columns)
        names.append(prefix + Quoted(c.name));
    return names.join(QStringLiteral(", "));
}

// Expects a row selected through quote(), where each value is already SQL text: a null arrives as
// the word NULL, a string with its apostrophes.
QStringList Literals(sql::Statement& st, int count)
{
    QStringList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(st.Value(i).ToString());
    return values;
}

// quote() keeps the type visible in the text: the number 5 gives 5, the string gives '5', a blob
// gives X'..'. An empty list of names means all columns.
QString QuoteList(const QList<Column>& columns, const QStringList& only = {})
{
    QStringList parts;
    if (only.isEmpty()) {
        for (const Column& c : columns)
            parts.append(QStringLiteral("quote(%1)").arg(Quoted(c.name)));
    } else {
        for (const QString& k : only)
            parts.append(QStringLiteral("quote(%1)").arg(Quoted(k)));
    }
    return parts.join(QStringLiteral(", "));
}

// Copies the template's rows of a table into the installed one; with keys,
// only the rows whose key the installed table lacks. Returns the rows added.
qint64 CopyRows(sql::Connection& db, sql::Connection& tpl, const QString& table, const QStringList& keys = {})
{
    // The INSERT names the template's columns, so extra columns of the installed table take their
    // defaults, while a template column the installed table lacks makes it fail. That is why
    // missing columns are added before this runs.
    const QList<Column> columns = ColumnsOf(tpl, table);
    QSet<QString> present;
    if (!keys.isEmpty()) {
        // A key is its literals joined by the control character U+001F, which keeps the parts of a
        // two-column key apart.
        auto st = db.Query(QStringLiteral("SELECT %1 FROM %2").arg(QuoteList(columns, keys), Quoted(table)));
        while (st.Next())
            present.insert(Literals(st, keys.size()).join(u'\x1f'));
    }
    // Positions follow the order of keys, not of the columns, so the text built for a template row
    // lines up with the entries in present.
    QList<int> keyIndex;
    for (const QString& k : keys)
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(k, Qt::CaseInsensitive) == 0)
                keyIndex.append(i);
    if (keyIndex.size() != keys.size())
        throw platform::DataError(QStringLiteral("模板的表 %1 缺少键列。").arg(table));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(Quoted(table), ColumnList(columns));
    qint64 added = 0;
    // Sorting by rowid keeps the template's row order, and requires that the table has a rowid.
    auto rows = tpl.Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(QuoteList(columns), Quoted(table)));
    while (rows.Next()) {
        const QStringList values = Literals(rows, columns.size());
        if (!keys.isEmpty()) {
            QStringList key;
            for (int i : keyIndex)
                key.append(values[i]);
            // Keys added in this loop are not put into present: template rows are compared just
            // with those that were there before the copy.
            if (present.contains(key.join(u'\x1f')))
                continue;
        }
        // The values are appended with +, because arg() would take a %1 inside the data for a
        // placeholder.
        db.Execute(insert + values.join(QStringLiteral(", ")) + u')');
        ++added;
    }
    return added;
}

// The table must not exist in main at this point; Refresh has either found it missing or dropped
// it. Without keys CopyRows takes all rows, and unique indexes already guard them.
void CreateFromTemplate(sql::Connection& db, sql::Connection& tpl, const QString& table, const QString& definition)
{
    db.Execute(InMain(definition));
    for (const auto& [name, index] : SchemaObjects(tpl, QStringLiteral("index"), table))
        db.Execute(InMain(index));
    CopyRows(db, tpl, table);
}

// The template's columns and indexes that the installed table lacks.
void AddMissingColumnsAndIndexes(sql::Connection& db, sql::Connection& tpl, const QString& table, QStringList& notes)
{
    const QSet<QString> present = LowerNames(ColumnsOf(db, table));
    for (const Column& c : ColumnsOf(tpl, table)) {
        if (present.contains(c.name.toLower()))
            continue;
        // SQLite's ADD COLUMN cannot add a primary key column, so it is noted and the rest of the
        // table still goes on.
        if (c.key) {
            notes.append(QStringLiteral("%1.%2: key column not added").arg(table, c.name));
            continue;
        }
        QString add = QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3").arg(Quoted(table), Quoted(c.name), c.type);
        if (!c.defaultText.isEmpty())
            add += QStringLiteral(" DEFAULT ") + c.defaultText;
        // SQLite refuses a new NOT NULL column without a default, as existing rows would have no
        // value. With default 0 the text ends in DEFAULT 0 NOT NULL; without one the constraint is
        // dropped and noted.
        if (c.notNull && !c.defaultText.isEmpty())
            add += QStringLiteral(" NOT NULL");
        else if (c.notNull)
            notes.append(QStringLiteral("%1.%2: added as nullable (no default)").arg(table, c.name));
        db.Execute(add);
    }
    // Indexes are compared by name alone, so one with the same name and another definition stays
    // as it is. They come after the columns because a new index may cover a new column.
    QSet<QString> indexes;
    for (const auto& [name, definition] : SchemaObjects(db, QStringLiteral("index"), table))
        indexes.insert(name.toLower());
    for (const auto& [name, definition] : SchemaObjects(tpl, QStringLiteral("index"), table)) {
        if (!indexes.contains(name.toLower()))
            db.Execute(InMain(definition));
    }
}

// Only tables of the template are visited, so a table found just in the installed database is left
// alone. Must run inside the caller's transaction, since tables are dropped before they are filled
// again.
void Refresh(sql::Connection& db, sql::Connection& tpl, Result& result)
{
    QSet<QString> installed;
    for (const auto& [name, definition] : SchemaObjects(db, QStringLiteral("table")))
        installed.insert(name.toLower());
    for (const auto& [table, definition] : SchemaObjects(tpl, QStringLiteral("table"))) {
        const std::optional<TableClass> kind = Classify(table);
        const Ownership ownership = kind ? kind->ownership : Ownership::Installation;
        // A missing table is created with all the template's rows whatever its class,
        // installation-owned ones included.
        if (!installed.contains(table.toLower())) {
            CreateFromTemplate(db, tpl, table, definition);
            continue;
        }
        if (ownership == Ownership::Program) {
            // Dropping a table drops its indexes too, which frees their names for
            // CreateFromTemplate.
            db.Execute(QStringLiteral("DROP TABLE main.%1").arg(Quoted(table)));
            CreateFromTemplate(db, tpl, table, definition);
            continue;
        }
        AddMissingColumnsAndIndexes(db, tpl, table, result.notes);
        if (ownership == Ownership::Shared) {
            // kind holds a value here, because Shared can come only from a found class.
            const qint64 added = CopyRows(db, tpl, table, kind->keys);
            if (added > 0)
                result.notes.append(QStringLiteral("%1: %2 rows of the template added").arg(table).arg(added));
        }
    }
}

// Copies the database (its file and write-ahead log, unchanged while the
// caller holds the write lock) to the backup, folded into one file.
void WriteBackup(const QString& databasePath)
{
    // The copy grows under the .part name, so an earlier backup stays until the new one is
    // complete.
    const QString backup = BackupPath(databasePath);
    const QString part = backup + QStringLiteral(".part");
    auto removePart = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(part + QLatin1String(suffix));
    };
    // QFile::copy does not overwrite, and a stale -wal beside the new copy would not belong to it.
    removePart();
    try {
        // Committed pages may still be only in the write-ahead log, so it is copied too, under the
        // name SQLite looks for beside the .part file.
        if (!QFile::copy(databasePath, part)
            || (QFileInfo::exists(databasePath + QStringLiteral("-wal"))
                && !QFile::copy(databasePath + QStringLiteral("-wal"), part + QStringLiteral("-wal"))))
            throw platform::IoError(QStringLiteral("不能写备份文件“%1”。").arg(part));
        for (const char* suffix : {"", "-wal"})
            QFile::setPermissions(part + QLatin1String(suffix), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            // Leaving WAL mode moves the log's pages into the main file and removes the log. The
            // inner block closes the connection before the rename, which Windows refuses for an
            // open file.
            sql::ConnectionDescriptor descriptor;
            descriptor.backend = sql::Backend::SQLite;
            descriptor.createIfMissing = false;
            descriptor.database = part;
            auto copy = sql::Connection::Open(descriptor);
            copy->Query(QStringLiteral("PRAGMA journal_mode=DELETE")).Next();
        }
        // QFile::rename does not replace an existing file, so the old backup has to go first.
        QFile::remove(backup);
        if (!QFile::rename(part, backup))
            throw platform::IoError(QStringLiteral("不能写备份文件“%1”。").arg(backup));
        removePart();
    } catch (...) {
        removePart();
        throw;
    }
}

} // namespace

// Scans the entries instead of using the hash lookup, which would be case-sensitive.
std::optional<TableClass> Classify(const QString& table)
{
    for (auto it = Classes().cbegin(); it != Classes().cend(); ++it)
        if (it.key().compare(table, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

QString BackupPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".bak");
}

Result RefreshIfOutdated(const QString& databasePath, const QString& templatePath)
{
    Result result;
    QString step = QStringLiteral("读取系统数据库模板");
    // The template is read from a private copy: opening a database may
    // change its file (journal mode), and the program's folder stays as
    // installed.
    const QString copy = databasePath + QStringLiteral(".template.tmp");
    auto removeCopy = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(copy + QLatin1String(suffix));
    };
    try {
        if (!QFileInfo::exists(templatePath))
            throw platform::IoError(QStringLiteral("找不到系统数据库模板“%1”。").arg(templatePath));
        // A copy left by an interrupted run would make QFile::copy fail.
        removeCopy();
        if (!QFile::copy(templatePath, copy))
            throw platform::IoError(QStringLiteral("不能复制系统数据库模板“%1”。").arg(templatePath));
        // The copy inherits the template's permissions, which may be read-only, while opening it
        // can write to it.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sql::ConnectionDescriptor descriptor;
        descriptor.backend = sql::Backend::SQLite;
        descriptor.createIfMissing = false;
        descriptor.database = copy;
        auto tpl = sql::Connection::Open(descriptor);
        // An empty target would equal the empty stamp of an unstamped database and pass for up to
        // date.
        const QString target = SystemData::StoredStamp(*tpl);
        if (target.isEmpty())
            throw platform::DataError(QStringLiteral("系统数据库模板没有版本标记。"));

        step = QStringLiteral("打开系统数据库");
        // The descriptor still has createIfMissing off, so a missing database is an error, not a
        // new empty file.
        descriptor.database = databasePath;
        auto db = sql::Connection::Open(descriptor);
        if (SystemData::StoredStamp(*db) != target) {
            step = QStringLiteral("更新系统数据库");
            db->BeginTrans();   // the write lock: no other writer until the end
            try {
                // Another process may have refreshed it since the look above.
                if (SystemData::StoredStamp(*db) != target) {
                    step = QStringLiteral("备份系统数据库");
                    WriteBackup(databasePath);
                    step = QStringLiteral("更新系统数据库");
                    Refresh(*db, *tpl, result);
                    result.outcome = Outcome::Refreshed;
                }
                // Also reached when the second look finds equal stamps; the transaction is then
                // empty and the outcome stays UpToDate.
                db->CommitTrans();
            } catch (...) {
                db->RollbackTrans();
                throw;
            }
        }
        // The connection is closed before its file is deleted, as Windows keeps open files. On an
        // exception, unwinding has closed it before the handlers run.
        tpl.reset();
        removeCopy();
    } catch (const platform::Error& e) {
        removeCopy();
        // Drops notes and a Refreshed outcome set before the failure, for instance when the commit
        // itself fails.
        result = Result();
        result.outcome = Outcome::Failed;
        result.message = QStringLiteral("系统数据库没有更新，仍使用原来的系统数据库：") + step + QStringLiteral("错误（") +
                         e.Message() + QStringLiteral("）");
    } catch (const std::exception& e) {
        removeCopy();
        result = Result();
        result.outcome = Outcome::Failed;
        result.message = QStringLiteral("系统数据库没有更新，仍使用原来的系统数据库：") + step + QStringLiteral("错误（") +
                         QString::fromLocal8Bit(e.what()) + QStringLiteral("）");
    }
    return result;
}

} // namespace SystemDbRefresh
