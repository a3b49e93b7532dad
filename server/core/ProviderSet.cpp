/*
 * Reads all provider definitions in two passes. The rows of T0000121 are first grouped in memory
 * under their lower-case tag name, then each row of T0000120 becomes one definition and picks up
 * its group by the same name. The stored rights have to be parsed before the update rows are
 * walked, because those rows add flags and the bill table to them. The finished set is returned as
 * a pointer to const.
 */
#include "server/core/ProviderSet.h"
#include "server/core/ServiceSupport.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QHash>

#include <algorithm>

using platform::sql::Statement;
using ServiceSupport::Text;

namespace {

// One row of T0000121, held until its definition is built; mode has already been brought into 0 to
// 2.
struct UpdateRow {
    QString tableName, updateFields, keyFields;
    int mode = 0;
};

// True when at least one row writes the table, ignoring case; an empty list gives false.
bool Names(const QList<UpdateRow>& rows, QLatin1String table)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const UpdateRow& u) { return u.tableName.compare(table, Qt::CaseInsensitive) == 0; });
}

} // namespace

std::shared_ptr<const ProviderSet> ProviderSet::Read(platform::sql::Connection& systemDb)
{
    auto set = std::make_shared<ProviderSet>();
    platform::sql::SqlRewriter rewriter(systemDb.BackendKind(), &systemDb.Types());
    platform::sql::GatewayQuery query(systemDb, rewriter);

    QHash<QString, QList<UpdateRow>> updates;   // by lower-case SysTag + "_" + SqlTag, in ID order
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT * FROM T0000121 ORDER BY ID"), {});
        while (st.Next()) {
            // An empty mode counts as 0, and so does a number outside 0 to 2 (a stored 7 becomes
            // 0), so the later cast to TUpdateMode sees only 0, 1 or 2.
            const int mode = st.Value(QStringLiteral("UpdateMode")).IsEmpty()
                                 ? 0
                                 : st.Value(QStringLiteral("UpdateMode")).ToInt();
            updates[(Text(st, "SysTag") + u'_' + Text(st, "SqlTag")).toLower()].append(
                UpdateRow{Text(st, "TableName"), Text(st, "UpdateFieldList"), Text(st, "KeyFieldList"),
                          mode >= 0 && mode <= 2 ? mode : 0});
        }
    }

    Statement st = query.OpenStatement(QStringLiteral("SELECT * FROM T0000120 ORDER BY SysTag, GroupTag1, SqlTag"), {});
    // The optional columns are probed once, before the loop. RightRead stands for its whole group
    // of rights columns, while BillRole and WriteTables are probed separately and pass an empty
    // text when absent.
    const bool hasRights = st.ColumnIndex(u"RightRead") >= 0;
    const bool hasBills = st.ColumnIndex(u"BillRole") >= 0;
    const bool hasWrites = st.ColumnIndex(u"WriteTables") >= 0;
    while (st.Next()) {
        Definition d;
        d.sysTag = Text(st, "SysTag");
        d.sqlTag = Text(st, "SqlTag");
        d.groupTag = Text(st, "GroupTag1");
        d.procName = Text(st, "StoredProcName");
        d.sqlSelect = Text(st, "SqlSelect");
        d.name = d.sysTag + u'_' + d.sqlTag;
        d.storedProc = st.Value(QStringLiteral("StoredProc")).ToBool();
        if (hasRights)
            d.rights = RightMap::ProviderRights::FromStored(Text(st, "RightTypes"), Text(st, "RightRead"),
                                                          Text(st, "ReadTables"),
                                                          hasBills ? Text(st, "BillRole") : QString(),
                                                          hasWrites ? Text(st, "WriteTables") : QString());
        // A definition without update rows gets an empty list here, and so an empty but non-null
        // updateTables.
        const QList<UpdateRow> rows = updates.value(d.name.toLower());
        auto tables = std::make_shared<TQXUpdateTables>();
        for (const UpdateRow& u : rows) {
            if (RightMap::IsRightsTable(u.tableName))
                d.rights.writesRights = true;
            if (u.tableName.compare(QLatin1String("T0010021"), Qt::CaseInsensitive) == 0)
                d.rights.writesGroupRights = true;
            // A bill header without a table takes the first non-empty table name in ID order; once
            // billTable is filled, later rows leave it alone.
            if (d.rights.billHeader && d.rights.billTable.isEmpty())
                d.rights.billTable = u.tableName;
            TQXUpdateTable& table = tables->AddUpdateTable();
            table.SetTableName(u.tableName);
            table.UpdateMode = TUpdateMode(u.mode);
            if (!u.updateFields.isEmpty())
                table.SetUpdateFields(u.updateFields);
            if (!u.keyFields.isEmpty())
                table.SetKeyFields(u.keyFields);
        }
        d.updateTables = std::move(tables);
        // The tag has to be exactly QX in capitals, while the table name is matched ignoring case.
        d.writesSystemRow = d.sysTag == u"QX" && Names(rows, QLatin1String("T0100000"));
        d.writesGroups = Names(rows, QLatin1String("T0010020"));
        set->definitions.append(std::move(d));
    }
    return set;
}
