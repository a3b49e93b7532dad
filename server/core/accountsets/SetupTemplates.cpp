/*
 * Reads tables of a reference account set into data packets and writes their XML text into
 * template columns of the system database. The Store functions share one path: QueryPacket reads a
 * SELECT, PacketText encodes it, and an UPDATE stores the text, for a chart-of-accounts template
 * through StoreInTemplate. Packets are read completely before the write transaction opens, so a
 * failing query leaves the system database as it was. UpdateEntityKeyColumns stands apart, as it
 * reads and changes the account set alone.
 */
#include "server/core/accountsets/SetupTemplates.h"

#include "controls/QXProvider.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/SchemaScripts.h"

#include <QHash>

namespace sql = platform::sql;
using platform::DataPacket;
using platform::Variant;

namespace SetupTemplates {

namespace {

// Rewrites a server-dialect statement for the backend of db. The rewriter is built from that
// connection's own kind and types, so a statement must be run on the connection it was rewritten
// for.
QString Native(sql::Connection& db, const QString& tsql)
{
    return sql::SqlRewriter(db.BackendKind(), &db.Types()).Rewrite(tsql);
}

Variant PacketText(const DataPacket& packet)
{
    return Variant(QString::fromUtf8(platform::EncodeXmlPacket(packet)));
}

// Writes columns of one template row in a transaction of the system database.
void StoreInTemplate(sql::Connection& systemDb, const QString& templateCode, const QStringList& columns,
                     const QList<Variant>& values)
{
    // Column names are placed in the statement text while the values are bound. Two columns A and
    // B give "A = ?, B = ?". The names must therefore be literals from the code, and values must
    // have the same count and order as columns.
    QString set;
    for (const QString& c : columns)
        set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ?");
    QList<Variant> params = values;
    // The template code goes last because its placeholder, in the WHERE clause, follows those of
    // the SET list.
    params.append(Variant(templateCode));
    systemDb.BeginTrans();
    try {
        const qint64 n = systemDb.Execute(
            Native(systemDb, QStringLiteral("UPDATE T0102010 SET %1 WHERE AcctTempCode = ?").arg(set)), params);
        // Exactly one row has to be hit. No match, or several rows with the same code, throws
        // inside the try block, so the update is rolled back.
        if (n != 1)
            throw platform::DataError(QStringLiteral("系统数据库中没有科目模板“%1”。").arg(templateCode));
        systemDb.CommitTrans();
    } catch (...) {
        systemDb.RollbackTrans();
        throw;
    }
}

} // namespace

// Takes the field descriptions from the open query first, because WriteRows needs them to lay out
// the rows. A SELECT without rows gives a packet that has fields but no rows.
DataPacket QueryPacket(sql::Connection& db, const QString& select)
{
    sql::SqlRewriter rewriter(db.BackendKind(), &db.Types());
    sql::GatewayQuery query(db, rewriter);
    query.SetCommandText(select);
    query.Open();
    DataPacket packet;
    packet.fields = TQXDataPacketWriter::Metadata(query);
    int records = 0;
    TQXDataPacketWriter::WriteRows(query, packet.fields, -1, records, packet);
    query.Close();
    return packet;
}

void StoreChartOfAccounts(sql::Connection& systemDb, sql::Connection& accountSet, const QString& templateCode)
{
    DataPacket accounts = QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0102010 ORDER BY LevelCode"));
    const int id = accounts.FieldIndex(QStringLiteral("AcctID"));
    // Numbering follows the LevelCode order of the query: the first account gets 1000000 and the
    // third 1000002. It changes only the packet, not the account set. Without an AcctID column the
    // rows are stored as read.
    if (id >= 0)
        for (std::size_t i = 0; i < accounts.rows.size(); ++i)
            accounts.rows[i].Set(id, Variant(FirstAccountId + int(i)));
    const DataPacket types = QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0102011 ORDER BY AcctType"));
    // The null is bound to ReportXMLData, the third column, which clears any report text stored
    // with the earlier chart.
    StoreInTemplate(systemDb, templateCode,
                    {QStringLiteral("AcctXMLData"), QStringLiteral("AcctTypeXMLData"), QStringLiteral("ReportXMLData")},
                    {PacketText(accounts), PacketText(types), Variant::Null()});
}

void StoreReportTemplates(sql::Connection& systemDb, sql::Connection& accountSet, const QString& templateCode)
{
    // The four texts stand in the same order as the column names below; swapping one without the
    // other would store a packet under the wrong table's column.
    const QList<Variant> values{
        PacketText(QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0200096 ORDER BY TempID"))),
        PacketText(QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0200097 ORDER BY TempID, ItemID"))),
        PacketText(QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0200098 ORDER BY TempID, ItemID"))),
        PacketText(QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0200099 ORDER BY TempID, ItemID")))};
    StoreInTemplate(systemDb, templateCode,
                    {QStringLiteral("T0200096"), QStringLiteral("T0200097"), QStringLiteral("T0200098"),
                     QStringLiteral("T0200099")},
                    values);
}

void StoreCashFlowItems(sql::Connection& systemDb, sql::Connection& accountSet, const QString& templateCode)
{
    // The description joins code and name with a spaced dash, so code 01 and name Sales give "01
    // -  Sales".
    const QString classes = QStringLiteral(
        "SELECT T0102053.*, DacvClassCode + '  -  ' + DacvClassName AS DacvClassFullDesc FROM T0102053 "
        "WHERE T0102053.ACheckID = 0 ORDER BY T0102053.DacvLevel");
    // The outer joins keep an item that has no extra-field row or no matching class; its joined
    // columns are then null. The class's DacvLevelCode is selected twice, once as SortCode, and
    // NullStr is a text column that is null in each row.
    const QString items = QStringLiteral(
        "SELECT T0102055.DacvID AS DacvNum, TC.DacvLevelCode AS SortCode, T0102055.*, TC.DacvLevels, "
        "TC.DacvLevelCode, TC.DacvClassDesc, T2.DacvSField6, T2.DacvSField7, T2.DacvSField8, T2.DacvSField9, "
        "T2.DacvSField10, T2.DacvIField4, T2.DacvIField5, T2.DacvIField6, T2.DacvFField4, T2.DacvFField5, "
        "T2.DacvFField6, T2.DacvDField4, T2.DacvDField5, T2.DacvDField6, T2.DacvBField4, T2.DacvBField5, "
        "T2.DacvBField6, T3.DacvSField11, T3.DacvSField12, T3.DacvSField13, T3.DacvSField14, T3.DacvSField15, "
        "T3.DacvSField16, T3.DacvSField17, T3.DacvSField18, T3.DacvSField19, T3.DacvSField20, T3.DacvFField7, "
        "T3.DacvFField8, T3.DacvFField9, T3.DacvDField7, T3.DacvDField8, T3.DacvDField9, "
        "CAST(NULL AS nvarchar) AS NullStr FROM T0102055 LEFT OUTER JOIN T0102056 T2 ON T0102055.DacvID = T2.DacvID "
        "LEFT OUTER JOIN T0102057 T3 ON T0102055.DacvID = T3.DacvID "
        "LEFT OUTER JOIN T0102053 TC ON T0102055.DacvLevel = TC.DacvLevel "
        "WHERE T0102055.ACheckID = 0 ORDER BY T0102055.DacvID");
    const QList<Variant> values{PacketText(QueryPacket(accountSet, classes)), PacketText(QueryPacket(accountSet, items))};
    StoreInTemplate(systemDb, templateCode, {QStringLiteral("T0102053"), QStringLiteral("T0102055")}, values);
}

void StoreObjectTypeTemplate(sql::Connection& systemDb, sql::Connection& accountSet)
{
    // The SELECT names no order, so the rows are stored in whatever order the database returns
    // them.
    const Variant text = PacketText(QueryPacket(accountSet, QStringLiteral("SELECT * FROM T0000050")));
    systemDb.BeginTrans();
    try {
        const qint64 n = systemDb.Execute(
            Native(systemDb, QStringLiteral("UPDATE T0000195 SET BackupData = ? WHERE DataID = 0 AND TableName = 'T0000050'")),
            {text});
        // The INSERT runs only when the UPDATE found no row, and in the same transaction. Repeated
        // calls thus overwrite the stored row instead of adding another.
        if (n == 0)
            systemDb.Execute(Native(systemDb, QStringLiteral("INSERT INTO T0000195 (DataID, TableName, BackupData) "
                                                             "VALUES (0, 'T0000050', ?)")),
                             {text});
        systemDb.CommitTrans();
    } catch (...) {
        systemDb.RollbackTrans();
        throw;
    }
}

// Collects the entries, looks up the key of each named table and updates only the rows whose
// FieldName would change. A second run over unchanged data therefore returns 0.
int UpdateEntityKeyColumns(sql::Connection& accountSet)
{
    struct Entry {
        Variant sysTag, entryTag;
        QString entryName, fieldName;
        // Keeps a null FieldName apart from an empty one, since both end up as an empty fieldName
        // string.
        bool fieldNull = true;
    };
    QList<Entry> entries;
    {
        // All rows are copied out first, and the inner block ends the query before the same
        // connection starts to update the table being read.
        auto st = accountSet.Query(Native(accountSet, QStringLiteral("SELECT SysTag, EntryTag, EntryName, FieldName FROM T0000040")));
        while (st.Next())
            entries.append(Entry{st.Value(0), st.Value(1), st.IsNull(2) ? QString() : st.Value(2).ToString(),
                                 st.IsNull(3) ? QString() : st.Value(3).ToString(), st.IsNull(3)});
    }
    // Keyed by lower-case name, so an EntryName matches a table whatever its case, while the value
    // keeps the spelling from the schema for the key lookup.
    QHash<QString, QString> tables;
    for (const QString& t : SchemaScripts::UserTables(accountSet))
        tables.insert(t.toLower(), t);

    const QString update = Native(accountSet, QStringLiteral("UPDATE T0000040 SET FieldName = ? WHERE SysTag = ? AND EntryTag = ?"));
    int changed = 0;
    accountSet.BeginTrans();
    try {
        for (const Entry& e : entries) {
            const QString name = e.entryName.trimmed();
            Variant value;
            // The text is compared exactly, so "null" in lower case is looked up as a table name.
            // An EntryName that is a database null became an empty string above and is skipped, as
            // it names no table.
            if (name == u"NULL") {
                if (e.fieldNull)
                    continue;
                value = Variant::Null();
            } else {
                const auto table = tables.constFind(name.toLower());
                if (table == tables.cend())
                    continue;
                const QStringList key = SchemaScripts::PrimaryKey(accountSet, *table);
                // Tables without a primary key or with a composite one are left alone, as there is
                // no single column to name. An entry that already holds the key column is skipped
                // too, which keeps it out of the count.
                if (key.size() != 1 || (!e.fieldNull && e.fieldName == key[0]))
                    continue;
                value = Variant(key[0]);
            }
            changed += int(accountSet.Execute(update, {value, e.sysTag, e.entryTag}));
        }
        accountSet.CommitTrans();
    } catch (...) {
        accountSet.RollbackTrans();
        throw;
    }
    return changed;
}

} // namespace SetupTemplates
