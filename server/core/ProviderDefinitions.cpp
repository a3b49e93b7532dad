/*
 * Lists, loads, saves and deletes the rows of T0000120 and the T0000121 rows that belong to them.
 * Statements are written in T-SQL and passed through Native before they run, with filter texts and
 * field values bound as parameters. Saving and deleting run inside InTransaction as a sequence of
 * Steps; a Step that fails throws its own error text, and that exception passes through
 * InTransaction, which rolls back everything done so far.
 */
#include "server/core/ProviderDefinitions.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"

namespace sql = platform::sql;
using platform::Variant;

namespace ProviderDefinitions {

namespace {

// Needed for each statement here, since they use T-SQL forms such as SELECT TOP that PostgreSQL
// does not accept.
QString Native(sql::Connection& db, const QString& tsql)
{
    return sql::SqlRewriter(db.BackendKind(), &db.Types()).Rewrite(tsql);
}

// Stores an empty text as NULL, and TextOf reads NULL back as an empty text. An empty field
// therefore survives a save and a load, but after loading, NULL and a stored empty text look
// alike.
Variant Text(const QString& value)
{
    return value.isEmpty() ? Variant::Null() : Variant(value);
}

QString TextOf(const sql::Statement& st, int index)
{
    return st.IsNull(index) ? QString() : st.Value(index).ToString();
}

// The order is a contract: DefinitionValues lists its values in it, and ReadDefinition reads by
// position, from SysTag at 0 to WriteTables at 23. A new column has to be added at the same place
// in all three. SaveDefinition splits this text at comma and space, so the separator must stay
// exactly that.
const QString DefinitionColumns = QStringLiteral(
    "SysTag, SqlTag, SqlSelect, FixWhere, DefWhere, RightWhere, OrderBy, InitTag, GroupTag1, GroupTag2, GroupTag3, "
    "DocTag, DocSort, EventNo, FieldsTag, SqlVer, StoredProc, StoredProcName, Remark, "
    "RightTypes, RightRead, ReadTables, BillRole, WriteTables");

QList<Variant> DefinitionValues(const Definition& d)
{
    // SysTag and SqlTag form the key and are bound as they are, without Text's change of empty to
    // NULL. The two flags are stored as 1 or 0.
    return {Variant(d.SysTag),    Variant(d.SqlTag),   Text(d.SqlSelect),  Text(d.FixWhere),
            Text(d.DefWhere),     Text(d.RightWhere),  Text(d.OrderBy),    Variant(d.InitTag ? 1 : 0),
            Text(d.GroupTag1),    Text(d.GroupTag2),   Text(d.GroupTag3),  Text(d.DocTag),
            Text(d.DocSort),      d.EventNo ? Variant(*d.EventNo) : Variant::Null(),
            Text(d.FieldsTag),    Text(d.SqlVer),      Variant(d.StoredProc ? 1 : 0),
            Text(d.StoredProcName), Text(d.Remark),     Text(d.RightTypes), Text(d.RightRead),
            Text(d.ReadTables),     Text(d.BillRole),    Text(d.WriteTables)};
}

Definition ReadDefinition(const sql::Statement& st)
{
    Definition d;
    d.SysTag = TextOf(st, 0);
    d.SqlTag = TextOf(st, 1);
    d.SqlSelect = TextOf(st, 2);
    d.FixWhere = TextOf(st, 3);
    d.DefWhere = TextOf(st, 4);
    d.RightWhere = TextOf(st, 5);
    d.OrderBy = TextOf(st, 6);
    d.InitTag = st.Value(7).ToBool();
    d.GroupTag1 = TextOf(st, 8);
    d.GroupTag2 = TextOf(st, 9);
    d.GroupTag3 = TextOf(st, 10);
    d.DocTag = TextOf(st, 11);
    d.DocSort = TextOf(st, 12);
    // EventNo stays unset for NULL, which keeps "no number" apart from a stored 0.
    if (!st.IsNull(13))
        d.EventNo = st.Value(13).ToInt();
    d.FieldsTag = TextOf(st, 14);
    d.SqlVer = TextOf(st, 15);
    d.StoredProc = st.Value(16).ToBool();
    d.StoredProcName = TextOf(st, 17);
    d.Remark = TextOf(st, 18);
    d.RightTypes = TextOf(st, 19);
    d.RightRead = TextOf(st, 20);
    d.ReadTables = TextOf(st, 21);
    d.BillRole = TextOf(st, 22);
    d.WriteTables = TextOf(st, 23);
    return d;
}

// Runs body in a transaction of the system database; any failure rolls
// back and is reported as the given text.
template <typename Body>
void InTransaction(sql::Connection& db, Body&& body)
{
    // Outside the try: if the transaction cannot be started, there is nothing to roll back.
    db.BeginTrans();
    try {
        body();
        // Inside the try, so a commit that fails is rolled back like a failure in body.
        db.CommitTrans();
    } catch (...) {
        db.RollbackTrans();
        throw;
    }
}

// Runs step; a database failure or a rejected row becomes the error text.
template <typename Work>
void Step(const QString& error, Work&& step)
{
    // A step fails in two ways that end alike: it returns false, or it throws a platform::Error,
    // whose own message is then replaced by the given text. Exceptions of other types pass through
    // unchanged and still cause the rollback in InTransaction.
    bool ok = false;
    try {
        ok = step();
    } catch (const platform::Error&) {
        ok = false;
    }
    if (!ok)
        throw platform::DataError(error);
}

} // namespace

QList<Definition> LoadDefinitions(sql::Connection& systemDb, const QString& filter, bool searchSql, bool initOnly)
{
    // The condition that always holds lets each filter be appended with AND, whether or not
    // another came before it. Each piece ends with a space because ORDER BY follows directly in
    // the statement below.
    QString where = QStringLiteral("WHERE 1=1 ");
    QList<Variant> values;
    const QString text = filter.trimmed();
    // The filter "  ab " is trimmed to "ab" and bound as "ab%" against SqlTag, or as "%ab%"
    // against SqlSelect. A blank filter adds no condition, so only ListLimit and initOnly narrow
    // the list.
    if (!text.isEmpty()) {
        if (searchSql) {
            where += QStringLiteral("AND SqlSelect LIKE ? ");
            values.append(Variant(u'%' + text + u'%'));
        } else {
            where += QStringLiteral("AND SqlTag LIKE ? ");
            values.append(Variant(text + u'%'));
        }
    }
    if (initOnly)
        where += QStringLiteral("AND InitTag = 1 ");
    // The first arg fills %1 with the limit; the second fills %2 and %3 together with the columns
    // and the conditions. SysTag settles the order of definitions that share a SqlTag.
    auto st = systemDb.Query(Native(systemDb, QStringLiteral("SELECT TOP %1 %2 FROM T0000120 %3ORDER BY SqlTag, SysTag")
                                                  .arg(ListLimit)
                                                  .arg(DefinitionColumns, where)),
                             values);
    QList<Definition> result;
    while (st.Next())
        result.append(ReadDefinition(st));
    return result;
}

QList<UpdateTable> LoadUpdateTables(sql::Connection& systemDb, const Key& key)
{
    auto st = systemDb.Query(Native(systemDb, QStringLiteral("SELECT TableName, Description, UpdateMode, KeyFieldList, "
                                                             "UpdateFieldList FROM T0000121 WHERE SysTag = ? AND "
                                                             "SqlTag = ? ORDER BY ID")),
                             {Variant(key.SysTag), Variant(key.SqlTag)});
    QList<UpdateTable> result;
    while (st.Next()) {
        UpdateTable u;
        u.TableName = TextOf(st, 0);
        u.Description = TextOf(st, 1);
        // A NULL mode is read as 0, the same as the struct's default.
        u.UpdateMode = st.IsNull(2) ? 0 : st.Value(2).ToInt();
        u.KeyFieldList = TextOf(st, 3);
        u.UpdateFieldList = TextOf(st, 4);
        result.append(u);
    }
    return result;
}

void SaveDefinition(sql::Connection& systemDb, const std::optional<Key>& original, const Definition& definition,
                    const QList<UpdateTable>& updateTables)
{
    const QString dataError = QStringLiteral("Save Data Error");
    const QString tableError = QStringLiteral("Save DataTable Error");
    // The definition is written before its update tables, and both steps share one transaction, so
    // a bad update table also undoes the definition's row.
    InTransaction(systemDb, [&] {
        Step(dataError, [&] {
            if (definition.SysTag.trimmed().isEmpty() || definition.SqlTag.trimmed().isEmpty())
                return false;
            QList<Variant> values = DefinitionValues(definition);
            if (!original) {
                // Builds one mark for each value: the first stands alone, and the loop adds the
                // rest with their commas.
                QString marks = QStringLiteral("?");
                for (qsizetype i = 1; i < values.size(); ++i)
                    marks += QStringLiteral(", ?");
                systemDb.Execute(Native(systemDb, QStringLiteral("INSERT INTO T0000120 (%1) VALUES (%2)")
                                                      .arg(DefinitionColumns, marks)),
                                 values);
                // The insert's row count is not looked at; a row the database refuses arrives as
                // an exception, which Step turns into the error text.
                return true;
            }
            QString set;
            // The assignments come from the same column list as the values, so the marks and
            // values agree in order. SysTag and SqlTag are among them, which is how a definition
            // gets a new key.
            for (const QString& column : DefinitionColumns.split(QStringLiteral(", ")))
                set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = ?");
            // These fill the two marks of the WHERE and must come last. They hold the key the row
            // was loaded under; the definition's new key would not find a renamed row.
            values << Variant(original->SysTag) << Variant(original->SqlTag);
            // Where key only: the stored row must still be there.
            return systemDb.Execute(Native(systemDb, QStringLiteral("UPDATE T0000120 SET %1 WHERE SysTag = ? AND SqlTag = ?")
                                                         .arg(set)),
                                    values)
                   == 1;
        });
        Step(tableError, [&] {
            // Clears the rows under the old key, while the inserts below use the definition's
            // current key. Renaming A to B thus deletes A's rows and writes the list under B. A
            // new definition has no old key and skips this.
            if (original)
                systemDb.Execute(Native(systemDb, QStringLiteral("DELETE FROM T0000121 WHERE SysTag = ? AND SqlTag = ?")),
                                 {Variant(original->SysTag), Variant(original->SqlTag)});
            // Rewritten once here and run again for each update table.
            const QString insert = Native(systemDb, QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, "
                                                                   "Description, UpdateMode, KeyFieldList, "
                                                                   "UpdateFieldList) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (const UpdateTable& u : updateTables) {
                // One blank table name fails the whole save, not just its own row.
                if (u.TableName.trimmed().isEmpty())
                    return false;
                systemDb.Execute(insert, {Variant(definition.SysTag), Variant(definition.SqlTag), Variant(u.TableName),
                                          Text(u.Description), Variant(u.UpdateMode), Text(u.KeyFieldList),
                                          Text(u.UpdateFieldList)});
            }
            return true;
        });
    });
}

void DeleteDefinition(sql::Connection& systemDb, const Key& key)
{
    const QList<Variant> values{Variant(key.SysTag), Variant(key.SqlTag)};
    InTransaction(systemDb, [&] {
        Step(QStringLiteral("Delete DataTable Error"), [&] {
            // The count is ignored, since a definition without update tables is valid and deletes
            // 0 rows here.
            systemDb.Execute(Native(systemDb, QStringLiteral("DELETE FROM T0000121 WHERE SysTag = ? AND SqlTag = ?")), values);
            return true;
        });
        Step(QStringLiteral("Delete Data Error"), [&] {
            // Exactly one row must go. If the key is not stored the count is 0, the step fails,
            // and the deletion of the update tables above is rolled back as well.
            return systemDb.Execute(Native(systemDb, QStringLiteral("DELETE FROM T0000120 WHERE SysTag = ? AND SqlTag = ?")),
                                    values)
                   == 1;
        });
    });
}

QString DetailCaption(const QString& sqlTag)
{
    return sqlTag.isEmpty() ? QStringLiteral(" 供应源 - 新创建") : QStringLiteral(" 供应源 - ") + sqlTag;
}

QString CountCaption(int count)
{
    return QStringLiteral("RecordCount: ") + QString::number(count);
}

} // namespace ProviderDefinitions
