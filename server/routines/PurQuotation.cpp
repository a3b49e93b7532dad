/*
 * Turns the lines of an approved quotation into the supplier's source rows, updating the existing
 * pair of supplier and item first and inserting only when no row changed. OnSave lets just the
 * approving save through and runs Approve under a savepoint; Approve checks the stored status
 * again, reads the header and lines, then writes. New rows get their number from TakeSourceIds,
 * whose counter update and the source writes roll back together on an exception.
 */
#include "server/routines/PurQuotation.h"

#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/UnitConversion.h"

#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace PurQuotation {

namespace {

const QString SavepointName = QStringLiteral("tally_quotation");

// One quotation line as it will be stored: price is already in local currency, and the other cells
// stay Variants so that they are bound as they were read.
struct SourceLine {
    Variant partID;
    Variant umCode;
    Decimal price;
    Variant qty;
    Variant lead;
};

// `count` new SourceIDs of T0360010 from the entity class PurSource, never
// below the greatest stored one; the class row's lock makes two approvals
// take turns.
int TakeSourceIds(GatewayQuery& query, int count)
{
    const bool lite = query.GetConnection().BackendKind() == platform::sql::Backend::SQLite;
    const QString next = QStringLiteral("(SELECT COALESCE(MAX(SourceID), 0) FROM T0360010)");
    // SQLite's max with two arguments returns the greater value, which the other backend calls
    // GREATEST. Without this step a counter lagging behind the table would hand out a SourceID
    // already in use.
    const QString id = (lite ? QStringLiteral("max(%1, %2)") : QStringLiteral("GREATEST(%1, %2)"))
                           .arg(QStringLiteral("CAST(COALESCE(EntryID, 0) AS BIGINT)"), next);
    // RETURNING sees the updated counter, so the result is the first number of the block: with
    // EntryID 10, greatest SourceID 15 and count 3, the row stores 18 and the caller gets 16 for
    // the block 16 to 18.
    Statement st = query.GetConnection().Query(QStringLiteral("UPDATE T0000040 SET EntryID = %1 + %2 WHERE SysTag = 'QX' AND "
                                                              "EntryTag = 'PurSource' RETURNING EntryID - %2 + 1")
                                                   .arg(id)
                                                   .arg(count));
    if (!st.Next())
        throw platform::Error(QStringLiteral("没有定义实体类别号［PurSource］"));
    return st.Value(0).ToInt();
}

// Each return is true, even when there is nothing to do; failures leave as exceptions, which Run
// answers with a rollback.
bool Approve(GatewayQuery& query, int docEntry)
{
    Variant supplier, validFrom, validTo, askDate;
    bool toSource = false;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT SupplierID, ToSource, ValidFrom, ValidTo, DocDate FROM T0330500 WHERE DocEntry = ? AND "
                           "DocStatus = 'AC'"),
            {Variant(docEntry)});
        if (!st.Next())
            return true;
        supplier = st.Value(0);
        toSource = !st.Value(1).IsEmpty() && st.Value(1).ToBool();
        validFrom = st.Value(2);
        validTo = st.Value(3);
        askDate = st.Value(4);
    }
    // Done before the ToSource test, so a request that feeds no sources gets its mark as well.
    query.ExecuteStatement(QStringLiteral("UPDATE T0330500 SET UpdOpening = 'N' WHERE DocEntry = ?"), {Variant(docEntry)});
    if (!toSource || supplier.IsEmpty())
        return true;
    // The lines are read completely and the statement is closed before the first source row is
    // written.
    std::vector<SourceLine> lines;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT PartID, UMCode, COALESCE(Price, 0) * COALESCE(NULLIF(ExchRate, 0), 1), Qty, "
                           "COALESCE(DlvDays, 0) FROM T0330520 WHERE DocEntry = ? AND PartID > 0 ORDER BY DocIt"),
            {Variant(docEntry)});
        while (st.Next())
            lines.push_back({st.Value(0), st.Value(1), Decimal::FromVariant(st.Value(2)).Round(UnitConversion::ResultScale),
                             st.Value(3), st.Value(4)});
    }
    // Lines arrive in DocIt order, so the later of two lines for one item overwrites the earlier
    // one's row.
    for (const SourceLine& l : lines) {
        // This order must match the placeholders of both statements: the update appends its two
        // keys after these values, the insert puts its four leading columns before them.
        const QList<Variant> values{l.price.ToVariant(), l.qty, validFrom, validTo, l.lead, askDate};
        QList<Variant> update = values;
        update << supplier << l.partID;
        if (query.ExecuteStatement(QStringLiteral("UPDATE T0360010 SET Price = ?, Qty = ?, ValidFrom = ?, ValidTo = ?, "
                                                  "FixLead = ?, AskDate = ?, Source = 1 WHERE SupplierID = ? AND PartID = ?"),
                                   update)
            > 0)
            continue;
        // A number is drawn only after the update found no row, so refreshing existing sources
        // uses up none.
        QList<Variant> insert{Variant(TakeSourceIds(query, 1)), supplier, l.partID, l.umCode};
        insert << values;
        query.ExecuteStatement(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, UMCode, Price, Qty, "
                                              "ValidFrom, ValidTo, FixLead, AskDate, Source) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                               insert);
    }
    return true;
}

} // namespace

void OnSave(platform::sql::Connection& connection, int docEntry, bool approving, QString& errorText)
{
    if (!approving)
        return;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    RoutineSavepoint::Run(connection, SavepointName, [&] { return Approve(query, docEntry); });
    (void)errorText;
}

} // namespace PurQuotation
