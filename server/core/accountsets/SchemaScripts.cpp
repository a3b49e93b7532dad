/*
 * Turns the live catalogue of a database into T-SQL that can create the same tables elsewhere, and
 * stores that text in the system database. Reading and writing are separate halves: ReadTable
 * gathers columns, defaults and indexes from either backend into one Table value, and
 * TableStatements turns that value into text without touching a connection. GenerateTableScripts
 * joins the halves, reading all tables first and only then opening a transaction on the system
 * database. Names are matched in lower case throughout, because the backends may report the same
 * name in different case. Whatever cannot be written as T-SQL raises a DataError instead of being
 * left out of the script.
 */
#include "server/core/accountsets/SchemaScripts.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/AccountSetCreation.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace sql = platform::sql;
using platform::FieldType;
using platform::Variant;

namespace SchemaScripts {

namespace {

// Used for the statements on T0000193 and T0000196, which are written once as T-SQL. The catalogue
// queries below do not pass through it, since each backend has its own text there.
QString Native(sql::Connection& db, const QString& tsql)
{
    return sql::SqlRewriter(db.BackendKind(), &db.Types()).Rewrite(tsql);
}

bool Pg(sql::Connection& db)
{
    return db.BackendKind() == sql::Backend::PostgreSQL;
}

// The T-SQL type the sources write for a column as the gateway types it.
QString TypeText(const sql::ColumnInfo& c, const QString& table)
{
    // Only a length from 1 to 8000 is written out; zero, a negative or a larger one becomes max. A
    // WideString of size 20 gives nvarchar(20), one of size 9000 gives nvarchar(max).
    const auto sized = [&](const char* name) {
        return c.size > 0 && c.size <= 8000 ? QStringLiteral("%1(%2)").arg(QLatin1StringView(name)).arg(c.size)
                                            : QStringLiteral("%1(max)").arg(QLatin1StringView(name));
    };
    switch (c.type) {
    case FieldType::String: return sized("varchar");
    case FieldType::WideString: return sized("nvarchar");
    // A fixed-length column needs a length, so one reported without a size is written as nchar(1).
    case FieldType::FixedChar: return QStringLiteral("nchar(%1)").arg(c.size > 0 ? c.size : 1);
    case FieldType::Memo: return QStringLiteral("varchar(max)");
    case FieldType::WideMemo: return QStringLiteral("nvarchar(max)");
    case FieldType::Guid: return QStringLiteral("uniqueidentifier");
    case FieldType::SmallInt:
    case FieldType::Word: return QStringLiteral("smallint");
    case FieldType::Integer:
    case FieldType::AutoInc: return QStringLiteral("int");
    case FieldType::LargeInt: return QStringLiteral("bigint");
    case FieldType::Boolean: return QStringLiteral("bit");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Currency: return QStringLiteral("money");
    case FieldType::BCD:
    case FieldType::FMTBcd:
        // Without a known precision the scale is dropped too, leaving the bare type name;
        // precision 19 and scale 6 give numeric(19,6).
        return c.precision > 0 ? QStringLiteral("numeric(%1,%2)").arg(c.precision).arg(c.scale) : QStringLiteral("numeric");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes: return QStringLiteral("varbinary(max)");
    default:
        // A type with no counterpart stops the whole run, so no script is written with a guessed
        // type.
        throw platform::DataError(QStringLiteral("数据表 %1 的列 %2 的类型“%3”无法写成脚本。").arg(table, c.name, c.declaredType));
    }
}

// A stored default as a T-SQL literal: outer parentheses and PostgreSQL's
// casts ("'N'::bpchar", "(-1)::integer") are taken off.
QString DefaultText(QString text, bool numeric, const QString& table, const QString& column)
{
    // Matches only a cast at the very end of the text, with an optional length such as (10,2) and
    // an optional array mark. A cast inside enclosing parentheses is reached after these are taken
    // off.
    static const QRegularExpression cast(QStringLiteral("::[A-Za-z_][A-Za-z0-9_ ]*(\\([0-9, ]*\\))?(\\[\\])?$"));
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    // A quote inside the literal must be doubled, so text that continues after the closing quote,
    // such as a concatenation, does not match.
    static const QRegularExpression literal(QStringLiteral("^N?'([^']|'')*'$"));
    // Casts and parentheses can be nested in either order, so both are peeled until a pass changes
    // nothing. "('N'::bpchar)" loses its parentheses in the first pass and its cast in the second;
    // the third finds 'N' unchanged and ends the loop.
    for (;;) {
        const QString before = text;
        text = text.trimmed();
        text.remove(cast);
        text = text.trimmed();
        if (text.startsWith(u'(') && text.endsWith(u')')) {
            // Only when the parentheses enclose the whole text.
            int depth = 0;
            bool whole = true;
            bool quoted = false;
            // In "(1)+(2)" the depth is back at 0 at index 2 with text still following, so the
            // outer characters are no pair and stay. Parentheses within quotes are not counted,
            // and a doubled quote flips the flag twice, which leaves it as it was.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar ch = text[i];
                if (ch == u'\'')
                    quoted = !quoted;
                else if (!quoted && ch == u'(')
                    ++depth;
                else if (!quoted && ch == u')' && --depth == 0 && i + 1 < text.size())
                    whole = false;
            }
            if (whole)
                text = text.mid(1, text.size() - 2);
        }
        if (text == before)
            break;
    }
    // A default of NULL equals having none; the empty result makes TableStatements write no
    // DEFAULT clause.
    if (text.compare(u"NULL", Qt::CaseInsensitive) == 0)
        return {};
    // The quotes come off only for numeric columns: '-1' becomes -1 there, while a text column
    // whose default is '1' keeps its quotes and so its meaning.
    if (numeric && text.size() > 2 && text.startsWith(u'\'') && text.endsWith(u'\'')
        && number.match(text.mid(1, text.size() - 2)).hasMatch())
        text = text.mid(1, text.size() - 2);   // PostgreSQL writes '-1'::numeric
    // Only a plain number or a quoted string passes. A function call or any other expression is
    // specific to its backend and is refused below.
    if (number.match(text).hasMatch() || literal.match(text).hasMatch())
        return text;
    throw platform::DataError(QStringLiteral("数据表 %1 的列 %2 的默认值“%3”无法写成脚本。").arg(table, column, text));
}

// Maps the lower-case column name to the default exactly as stored; DefaultText interprets it
// later. Columns without a default have no entry. The PostgreSQL branch looks the table up by its
// lower-case name.
QHash<QString, QString> Defaults(sql::Connection& db, const QString& table)
{
    QHash<QString, QString> result;
    auto st = Pg(db) ? db.Query(QStringLiteral("SELECT column_name, column_default FROM information_schema.columns "
                                               "WHERE table_schema = current_schema() AND table_name = ? "
                                               "AND column_default IS NOT NULL"),
                                {Variant(table.toLower())})
                     : db.Query(QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?) WHERE dflt_value IS NOT NULL"),
                                {Variant(table)});
    while (st.Next())
        result.insert(st.Value(0).ToString().toLower(), st.Value(1).ToString());
    return result;
}

// An index as the catalogue gives it, before ReadTable decides whether a primary key belongs on a
// column or stays an index. The lists columns and descending run in parallel, one entry per key
// column.
struct RawIndex {
    QString name;
    bool unique = false;
    bool primaryKey = false;
    QStringList columns;
    QList<bool> descending;
    QString condition;
};

// Returns the table's indexes, the primary key's included, with their columns in key order. An
// index over an expression throws on both backends, because it has no column name to write.
QList<RawIndex> Indexes(sql::Connection& db, const QString& table)
{
    QList<RawIndex> result;
    if (Pg(db)) {
        // The LEFT JOIN keeps expression keys as rows with a NULL attname, so they can be refused
        // instead of silently vanishing from the key. The limit on indnkeyatts leaves out columns
        // that are merely included. The sort order keeps the rows of one index together, which the
        // grouping below relies on.
        auto st = db.Query(QStringLiteral(
                               "SELECT ic.relname, i.indisunique, i.indisprimary, a.attname, k.opt, "
                               "pg_get_expr(i.indpred, i.indrelid) "
                               "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
                               "JOIN pg_class c ON c.oid = i.indrelid "
                               "CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indoption::int2[]) WITH ORDINALITY "
                               "AS k(attnum, opt, ord) "
                               "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                               "WHERE c.relname = ? AND c.relnamespace = current_schema()::regnamespace "
                               "AND k.ord <= i.indnkeyatts ORDER BY i.indexrelid, k.ord"),
                           {Variant(table.toLower())});
        while (st.Next()) {
            const QString name = st.Value(0).ToString();
            // There is one row per key column, so a changed name starts a new index and the
            // following rows add to the last one.
            if (result.isEmpty() || result.last().name != name) {
                RawIndex index;
                index.name = name;
                index.unique = st.Value(1).ToBool();
                index.primaryKey = st.Value(2).ToBool();
                if (!st.IsNull(5))
                    index.condition = st.Value(5).ToString();
                result.append(index);
            }
            if (st.IsNull(3))
                throw platform::DataError(QStringLiteral("数据表 %1 的索引 %2 含有表达式，无法写成脚本。").arg(table, name));
            result.last().columns.append(st.Value(3).ToString());
            // Bit 0 of indoption marks a descending key; the other bit, for the order of NULLs, is
            // not carried into the script.
            result.last().descending.append((st.Value(4).ToInt() & 1) != 0);
        }
        return result;
    }
    auto list = db.Query(QStringLiteral("SELECT il.name, il.\"unique\", il.origin, CASE WHEN il.partial = 1 THEN s.sql END "
                                        "FROM pragma_index_list(?) il "
                                        "LEFT JOIN sqlite_schema s ON s.type = 'index' AND s.name = il.name "
                                        "ORDER BY s.rowid, il.seq"),
                         {Variant(table)});
    while (list.Next()) {
        RawIndex index;
        index.name = list.Value(0).ToString();
        index.unique = list.Value(1).ToInt() != 0;
        index.primaryKey = list.Value(2).ToString() == u"pk";
        if (!list.IsNull(3)) {
            // Takes what follows the WHERE after a closing parenthesis, without trailing blanks
            // and semicolons: "... ([A]) WHERE [B] IS NOT NULL;" yields "[B] IS NOT NULL".
            static const QRegularExpression where(QStringLiteral("\\)\\s*WHERE\\s+(.+?)[\\s;]*$"),
                                                  QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::DotMatchesEverythingOption);
            index.condition = where.match(list.Value(3).ToString()).captured(1);
        }
        result.append(index);
    }
    for (RawIndex& index : result) {
        auto keys = db.Query(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                             {Variant(index.name)});
        while (keys.Next()) {
            if (keys.IsNull(0))
                throw platform::DataError(QStringLiteral("数据表 %1 的索引 %2 含有表达式，无法写成脚本。").arg(table, index.name));
            index.columns.append(keys.Value(0).ToString());
            index.descending.append(keys.Value(1).ToInt() != 0);
        }
    }
    return result;
}

QString Bracket(const QString& name)
{
    return u'[' + name + u']';
}

} // namespace

// The underscore in the pattern is escaped because LIKE would otherwise take it for any character;
// only names that really begin with "sqlite_" are left out.
QStringList UserTables(sql::Connection& db)
{
    QStringList tables;
    auto st = Pg(db) ? db.Query(QStringLiteral("SELECT c.relname FROM pg_class c WHERE c.relkind IN ('r', 'p') "
                                               "AND c.relnamespace = current_schema()::regnamespace ORDER BY c.relname"))
                     : db.Query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (st.Next())
        tables.append(st.Value(0).ToString());
    // The spelling the gateway knows, where it knows one.
    QHash<QString, QString> spelled;
    for (const QString& t : db.Tables())
        spelled.insert(t.toLower(), t);
    for (QString& t : tables)
        t = spelled.value(t.toLower(), t);
    // The backends' own sort orders can differ and the spelling may just have changed, so the list
    // is sorted again, without regard to case, to give both the same order.
    std::sort(tables.begin(), tables.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return tables;
}

// Columns come first, because the index step translates names through position and moves the
// primary key onto a column. Any column default or index that cannot be expressed fails the whole
// table.
Table ReadTable(sql::Connection& db, const QString& name)
{
    Table table;
    table.name = name;
    const QHash<QString, QString> defaults = Defaults(db, name);
    QHash<QString, int> position;
    for (const sql::ColumnInfo& c : db.Columns(name)) {
        Column column;
        column.name = c.name;
        column.type = TypeText(c, name);
        column.identity = c.autoIncrement;
        column.notNull = c.notNull;
        // An identity column's stored default is not read: PostgreSQL may keep a nextval() call
        // there, which DefaultText would refuse, and IDENTITY(1,1) takes its place in the script.
        if (!c.autoIncrement) {
            const auto d = defaults.find(c.name.toLower());
            if (d != defaults.end())
                column.defaultValue = DefaultText(*d, platform::IsNumericType(c.type), name, c.name);
        }
        // Taken before the append, so the current size is the index this column is about to get.
        position.insert(c.name.toLower(), int(table.columns.size()));
        table.columns.append(column);
        if (c.primaryKey)
            table.columns.last().primaryKey = true;
    }
    if (table.columns.isEmpty())
        throw platform::DataError(QStringLiteral("数据表 %1 不存在或没有列。").arg(name));

    bool keyIndex = false;
    for (const RawIndex& raw : Indexes(db, name)) {
        if (raw.columns.isEmpty())
            continue;
        Index index;
        index.name = raw.name;
        index.unique = raw.unique || raw.primaryKey;
        index.primaryKey = raw.primaryKey;
        index.descending = raw.descending;
        index.condition = raw.condition;
        for (const QString& c : raw.columns) {
            const auto at = position.find(c.toLower());
            // The index takes the spelling of the column list, so both parts of the script name
            // the column alike; a name not found there is kept as the catalogue gave it.
            index.columns.append(at == position.end() ? c : table.columns[*at].name);
        }
        // The key's index overrides the flags that came with the columns, so they are cleared
        // first. A single ascending column gets its flag back and the index is dropped, or the key
        // would be scripted twice. A key over several columns, or a descending one, stays an index
        // and leaves no column flagged.
        if (raw.primaryKey) {
            keyIndex = true;
            for (Column& c : table.columns)
                c.primaryKey = false;
            if (index.columns.size() == 1 && !index.descending.value(0)) {
                table.columns[position.value(index.columns[0].toLower())].primaryKey = true;
                continue;
            }
        }
        table.indexes.append(index);
    }
    if (!keyIndex) {
        // SQLite's INTEGER PRIMARY KEY has no index of its own.
        int keys = 0;
        for (const Column& c : table.columns)
            keys += c.primaryKey ? 1 : 0;
        // With no index to give the key's order, more than one flagged column cannot be written as
        // a column's PRIMARY KEY. None or one is fine.
        if (keys > 1)
            throw platform::DataError(QStringLiteral("数据表 %1 的主键无法写成脚本。").arg(name));
    }
    return table;
}

// Takes the key from its index when there is one, since only the index knows the key order, and
// respells the names as the gateway does. Otherwise the column flags decide, which covers SQLite's
// INTEGER PRIMARY KEY. It reads all the indexes, so an expression index on the table makes it
// throw as well.
QStringList PrimaryKey(sql::Connection& db, const QString& table)
{
    const QList<sql::ColumnInfo> columns = db.Columns(table);
    QStringList keys;
    for (const RawIndex& index : Indexes(db, table)) {
        if (!index.primaryKey)
            continue;
        for (const QString& name : index.columns) {
            QString spelled = name;
            for (const sql::ColumnInfo& c : columns)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    spelled = c.name;
            keys.append(spelled);
        }
        return keys;
    }
    for (const sql::ColumnInfo& c : columns)
        if (c.primaryKey)
            keys.append(c.name);
    return keys;
}

QStringList TableStatements(const Table& table)
{
    QStringList statements;
    QString create = QStringLiteral("CREATE TABLE ") + Bracket(table.name) + QStringLiteral(" (\r\n");
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        create += u'\t' + Bracket(c.name) + u' ' + c.type;
        if (c.identity)
            create += QStringLiteral(" IDENTITY(1,1)");
        // Nullability is always written out, so the result does not depend on a server's default
        // for columns that state nothing.
        create += c.notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
        if (c.primaryKey)
            create += QStringLiteral(" PRIMARY KEY");
        if (!c.defaultValue.isEmpty())
            create += QStringLiteral(" DEFAULT ") + c.defaultValue;
        create += i + 1 < table.columns.size() ? QStringLiteral(",\r\n") : QStringLiteral("\r\n");
    }
    create += u')';
    statements.append(create);

    int k = 0;
    for (const Index& index : table.indexes) {
        // Skipped before a name is given, so an index without columns leaves no gap in the
        // numbering.
        if (index.columns.isEmpty())
            continue;
        QString name;
        if (index.primaryKey) {
            name = QStringLiteral("PK_") + table.name;
        } else {
            // The stored index name is not used. Only indexes other than the primary key advance
            // k: for a table T the names run IX_T, IX_T_1, IX_T_2, wherever the key stands in the
            // list. A changed index order therefore changes the names.
            name = QStringLiteral("IX_") + table.name + (k > 0 ? QStringLiteral("_%1").arg(k) : QString());
            ++k;
        }
        // The values go into one arg call, so a percent sign in a name is not taken for another
        // placeholder.
        QString text = QStringLiteral("CREATE %1INDEX %2 ON %3\r\n(\r\n")
                           .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), Bracket(name), Bracket(table.name));
        for (qsizetype i = 0; i < index.columns.size(); ++i)
            text += u'\t' + Bracket(index.columns[i]) + (index.descending.value(i) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
                    + (i + 1 < index.columns.size() ? QStringLiteral(",\r\n") : QStringLiteral("\r\n"));
        text += u')';
        // The condition is copied as the source backend stored it, without the clean-up that
        // defaults get.
        if (!index.condition.isEmpty())
            text += QStringLiteral("\r\nWHERE ") + index.condition;
        statements.append(text);
    }
    return statements;
}

QString TableScript(const Table& table)
{
    QString script;
    for (const QString& statement : TableStatements(table))
        script += statement + QStringLiteral(";\r\n\r\n");
    return script;
}

// Works in three steps: read every table of the account set, read the present T0000193 rows, then
// rewrite both system tables in one transaction. An unreadable table throws in the first step,
// before that transaction is opened. The progress callback may be empty and is tested before each
// call.
Generated GenerateTableScripts(sql::Connection& systemDb, sql::Connection& accountSet, const Progress& progress)
{
    Generated result;
    // Everything is read before the system database is changed.
    QList<Table> tables;
    for (const QString& name : UserTables(accountSet)) {
        if (progress)
            progress(QStringLiteral("读取数据表 ") + name);
        tables.append(ReadTable(accountSet, name));
    }

    struct Listed {
        QString name;
        Variant created, updated;
    };
    QHash<QString, Listed> listed;
    {
        // The inner block closes this statement before the transaction begins. Of rows whose names
        // differ only in case, the first one read supplies the dates.
        auto st = systemDb.Query(Native(systemDb, QStringLiteral("SELECT TableName, CreateDate, UpdateDate FROM T0000193")));
        while (st.Next()) {
            const QString name = st.Value(0).ToString();
            if (!listed.contains(name.toLower()))
                listed.insert(name.toLower(), Listed{name, st.Value(1), st.Value(2)});
        }
    }
    // Taken once, so all rows of a run carry the same date even if it passes midnight.
    const Variant today(platform::DateTime::FromDate(QDate::currentDate()));

    systemDb.BeginTrans();
    try {
        // The index rows go together with the table rows, because each new script already contains
        // its table's indexes; left in place, they would define indexes a second time.
        systemDb.Execute(Native(systemDb, QStringLiteral("DELETE FROM T0000196 WHERE ObjType = 'T' OR ObjType = 'I'")));
        const QString insertScript = Native(systemDb, QStringLiteral("INSERT INTO T0000196 (ObjName, ObjType, ObjComm, CDate, MDate) "
                                                                     "VALUES (?, 'T', ?, ?, ?)"));
        const QString insertListed = Native(systemDb, QStringLiteral("INSERT INTO T0000193 (TableName, InitTag, BaseTag, DBVer, "
                                                                     "CreateDate) VALUES (?, 0, 0, ?, ?)"));
        QSet<QString> present;
        for (const Table& table : tables) {
            if (progress)
                progress(QStringLiteral("产生数据表 ") + table.name + QStringLiteral(" 的脚本"));
            const QString script = TableScript(table);
            present.insert(table.name.toLower());
            Variant created = today;
            Variant updated = today;
            const auto row = listed.constFind(table.name.toLower());
            if (row != listed.cend()) {
                // A listed table keeps its dates and its T0000193 row is not touched. A value that
                // was never assigned is turned into an explicit NULL before it is bound.
                created = row->created.IsUnassigned() ? Variant::Null() : row->created;
                updated = row->updated.IsUnassigned() ? Variant::Null() : row->updated;
            } else {
                systemDb.Execute(insertListed, {Variant(table.name), Variant(AccountSetCreation::DatabaseVersion), today});
                result.listed.append(table.name);
            }
            systemDb.Execute(insertScript, {Variant(table.name), Variant(script), created, updated});
            result.tables.append(table.name);
            result.text += script;
        }
        const QString removeListed = Native(systemDb, QStringLiteral("DELETE FROM T0000193 WHERE TableName = ?"));
        // Runs after all tables are known, so present is complete and only rows without a table in
        // the account set are deleted.
        for (const Listed& row : listed) {
            if (present.contains(row.name.toLower()))
                continue;
            systemDb.Execute(removeListed, {Variant(row.name)});
            result.unlisted.append(row.name);
        }
        systemDb.CommitTrans();
    } catch (...) {
        // The result gathered so far is dropped with the exception, so a caller never gets names
        // of changes that were rolled back.
        systemDb.RollbackTrans();
        throw;
    }
    // The rows were visited in hash order, which is arbitrary; sorting gives the caller a stable
    // list.
    result.unlisted.sort(Qt::CaseInsensitive);
    return result;
}

} // namespace SchemaScripts
