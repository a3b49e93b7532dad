/*
 * Brackets the save of a changed opening stock document, so that the old lines' stock is taken off
 * before the save and the new lines' stock is booked after it. Begin locks the header, runs the
 * refusals and lets TakeOff reverse the lines still stored, so it has to run before the save
 * writes the changed ones. The Change it returns carries the status that End compares with the
 * header once the save is done. End then has StockIssue book the lines and copies header and lines
 * into the movement record through RewriteRecord. Both halves work under a savepoint of the same
 * name and report refusals by throwing DataError.
 */
#include "server/routines/StockOpeningChange.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/StockIssue.h"
#include "server/routines/UnitConversion.h"

#include <QStringList>

#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockOpeningChange {

namespace {

const QString SavepointName = QStringLiteral("tally_opening_change");

// An empty value becomes an empty string and blanks at both ends go, so the isEmpty() tests that
// choose a fallback unit treat NULL and blank text alike.
QString Text(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// NULL counts as 0, which lets a header without a voucher number pass the "> 0" test in Begin.
int Whole(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// A stored line as the approval booked it.
struct BookedLine {
    int partID = 0;
    // Counted in `unit`; TakeOff converts it separately for the warehouse row and the plant row.
    Decimal qty;
    // Money, rounded once when read, so the same figure leaves both stock rows whatever units they
    // are kept in.
    Decimal amount;
    // The line's own unit, or the item's when the line names none.
    QString unit;
    QString ftCode;
    QString whCode;
};

// Serves the refusal text in TakeOff; an item without a master row is named by its number, so the
// message still identifies it.
QString ItemCode(GatewayQuery& query, int partID)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT PartCode FROM T0101010 WHERE PartID = ?"), {Variant(partID)});
    return st.Next() ? Text(st.Value(0)) : QString::number(partID);
}

// The unit a stock row is kept in (its own, else the fallback); false when
// the row does not exist.
bool RowUnit(GatewayQuery& query, const QString& sql, const QList<Variant>& key, const QString& fallback, QString& unit)
{
    Statement st = query.OpenStatement(sql, key);
    if (!st.Next())
        return false;
    unit = Text(st.Value(0));
    // `unit` is set just when the row exists. A row without a unit of its own takes the fallback,
    // so the caller can convert in either case.
    if (unit.isEmpty())
        unit = fallback;
    return true;
}

// Takes the booked stock of the document's stored lines off its warehouse
// and plant rows: the reverse of the approval's booking in at the lines'
// amounts.
void TakeOff(GatewayQuery& query, int docEntry)
{
    // The lines are gathered first and the statement is closed with its block, before the stock
    // rows are updated. The filter skips zero quantities, NULL quantities and items whose StockMag
    // is not 1.
    std::vector<BookedLine> lines;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, "
                           "COALESCE(NULLIF(L.FTCode, ''), H.FTCode) AS LineFT, "
                           "COALESCE(NULLIF(L.WHCode, ''), H.WHCode) AS LineWH, COALESCE(L.ItTotal, 0) AS LineAmount "
                           "FROM T0350920 L INNER JOIN T0350900 H ON H.DocEntry = L.DocEntry "
                           "INNER JOIN T0101010 P ON P.PartID = L.PartID "
                           "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"),
            {Variant(docEntry)});
        while (st.Next()) {
            BookedLine line;
            line.partID = st.Value(0).ToInt();
            line.qty = Decimal::FromVariant(st.Value(1));
            line.unit = Text(st.Value(2));
            if (line.unit.isEmpty())
                line.unit = Text(st.Value(3));
            line.ftCode = Text(st.Value(4));
            line.whCode = Text(st.Value(5));
            line.amount = Decimal::FromVariant(st.Value(6)).Round(UnitConversion::ResultScale);
            lines.push_back(std::move(line));
        }
    }
    if (lines.empty())
        return;
    // Built once for all items of the document, ahead of the loop, and used for both conversions
    // of each line.
    UnitConversion::BillUnits units(query, QStringLiteral("SELECT PartID FROM T0350920 WHERE DocEntry = ?"),
                                    {Variant(docEntry)});
    // The right-hand sides of an UPDATE see the row as it was, so the CASE has to subtract
    // quantity and value again by itself. A row of 10 worth 100 that loses 4 worth 28 ends at 6
    // worth 72, average 72 / 6 = 12. When nothing is left above zero the old average stays, which
    // also avoids a division by zero.
    const QString warehouse = QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = COALESCE(InvAvgValue, 0) - ?, "
        "InvAvgPrice = CASE WHEN InvCurr - ? > 0 THEN (COALESCE(InvAvgValue, 0) - ?) / (InvCurr - ?) ELSE InvAvgPrice END "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?");
    // Same arithmetic as for the warehouse row, with the usable quantity lowered by the same
    // amount as the current one.
    const QString plant = QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, FTAvgValue = COALESCE(FTAvgValue, 0) - ?, "
        "FTAvgPrice = CASE WHEN FTCurr - ? > 0 THEN (COALESCE(FTAvgValue, 0) - ?) / (FTCurr - ?) ELSE FTAvgPrice END "
        "WHERE FTPartID = ? AND FTFTCode = ?");
    for (const BookedLine& line : lines) {
        const Variant part(line.partID), ft(line.ftCode), wh(line.whCode), value = line.amount.ToVariant();
        QString plantUnit;
        QString warehouseUnit;
        // The order of the two lookups matters: the first fills plantUnit, which the second uses
        // as its fallback. With a line in "box", a plant row without a unit and a warehouse row
        // without one, both rows count in "box". If either row is missing the change is refused,
        // since there would be nothing to subtract from.
        if (!RowUnit(query, QStringLiteral("SELECT FTUM FROM T0101015 WHERE FTPartID = ? AND FTFTCode = ?"), {part, ft},
                     line.unit, plantUnit) ||
            !RowUnit(query,
                     QStringLiteral("SELECT InvUM FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                     {part, ft, wh}, plantUnit, warehouseUnit))
            throw platform::DataError(
                QStringLiteral("存货“%1”在仓库“%2”没有库存行，期初入库单不能变更。").arg(ItemCode(query, line.partID), line.whCode));
        // The quantity is converted per row because the two rows may be kept in different units.
        // The placeholders repeat quantity and value in the order of the SET clauses, so a change
        // to the SQL text must be matched here.
        const Variant q = units.Convert(line.partID, line.unit, warehouseUnit, line.qty).ToVariant();
        query.ExecuteStatement(warehouse, {q, value, q, value, q, part, ft, wh});
        const Variant p = units.Convert(line.partID, line.unit, plantUnit, line.qty).ToVariant();
        query.ExecuteStatement(plant, {p, p, value, p, value, p, part, ft});
    }
}

// Read from the connection's table description, so the copy into the movement record follows the
// columns the tables really have instead of a fixed list.
QStringList ColumnNames(platform::sql::Connection& connection, const QString& table)
{
    QStringList names;
    for (const platform::sql::ColumnInfo& c : connection.Columns(table))
        names.append(c.name);
    return names;
}

// The names of `target` that `source` has too (case ignored), without those
// in `left`; in the target's spelling.
QStringList Shared(const QStringList& target, const QStringList& source, const QStringList& left)
{
    // The result keeps the target's order. RewriteRecord relies on one fixed order, as it uses the
    // list for the SELECT, for the column list of the write and for the position of each value.
    QStringList shared;
    for (const QString& name : target)
        if (source.contains(name, Qt::CaseInsensitive) && !left.contains(name, Qt::CaseInsensitive))
            shared.append(name);
    return shared;
}

// Marks(3) gives "?, ?, ?"; a count of 0 gives an empty string.
QString Marks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// The document's movement record written again from the stored header and
// lines, as an approving save writes it.
void RewriteRecord(platform::sql::Connection& connection, GatewayQuery& query, int docEntry)
{
    const QStringList headerColumns = ColumnNames(connection, QStringLiteral("T0350900"));
    const QStringList recordColumns = ColumnNames(connection, QStringLiteral("T0101058"));
    // The record's own columns (its type and key, the costing id, the
    // posting marks) keep what they hold.
    const QStringList copied = Shared(recordColumns, headerColumns,
                                      {QStringLiteral("ObjType"), QStringLiteral("DocEntry"), QStringLiteral("JrnlID"),
                                       QStringLiteral("AutoPost"), QStringLiteral("PostTag"), QStringLiteral("PostID"),
                                       QStringLiteral("CalID"), QStringLiteral("EmpID")});
    // EmpID: the first employee the header names, as the client's record.
    QString employee;
    // The choice goes by which columns the header table has, not by what this document holds in
    // them. With BuyerID and LinkManID present and no SpID, BuyerID is taken, even where it is
    // empty.
    for (const char* name : {"SpID", "BuyerID", "LinkManID", "CustosID", "EmpID"})
        if (headerColumns.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            employee = QLatin1String(name);
            break;
        }
    QList<Variant> values;
    {
        // The employee column is read last, so its value lines up with the "EmpID" appended last
        // to `written` below, whatever the source column is called.
        QStringList read = copied;
        if (!employee.isEmpty())
            read.append(employee);
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT %1 FROM T0350900 WHERE DocEntry = ?").arg(read.join(QStringLiteral(", "))), {Variant(docEntry)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("期初入库单 %1 不存在，不能变更。").arg(docEntry));
        for (int i = 0; i < read.size(); ++i)
            values.append(st.Value(i));
    }
    QStringList written = copied;
    if (!employee.isEmpty())
        written.append(QStringLiteral("EmpID"));
    // Stays empty when the document has no movement record yet; the new lines then carry an empty
    // CalID.
    Variant calID;
    bool recorded = false;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT CalID FROM T0101058 WHERE ObjType = ? AND DocEntry = ?"),
                                           {Variant(ObjectType), Variant(docEntry)});
        // The assignment inside the condition is intended: `recorded` keeps whether a row was
        // found and later chooses between UPDATE and INSERT.
        if ((recorded = st.Next()))
            calID = st.Value(0);
    }
    const QList<Variant> key{Variant(ObjectType), Variant(docEntry)};
    // The key's place differs between the two statements: last for the UPDATE, whose WHERE follows
    // the SET list, and first for the INSERT, whose column list starts with ObjType and DocEntry.
    if (recorded) {
        QStringList sets;
        for (const QString& name : written)
            sets.append(name + QStringLiteral(" = ?"));
        query.ExecuteStatement(
            QStringLiteral("UPDATE T0101058 SET %1 WHERE ObjType = ? AND DocEntry = ?").arg(sets.join(QStringLiteral(", "))),
            values + key);
    } else {
        query.ExecuteStatement(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, %1) VALUES (?, ?, %2)")
                                   .arg(written.join(QStringLiteral(", ")), Marks(written.size())),
                               key + values);
    }

    // The lines: one record line per stored line (DocItID 0).
    const QStringList lineColumns = ColumnNames(connection, QStringLiteral("T0350920"));
    const QStringList lineCopied =
        Shared(ColumnNames(connection, QStringLiteral("T0101059")), lineColumns,
               {QStringLiteral("InOutID"), QStringLiteral("ObjType"), QStringLiteral("DocEntry"), QStringLiteral("DocItID"),
                QStringLiteral("CalID"), QStringLiteral("CLPackQty"), QStringLiteral("CLQty"), QStringLiteral("CLTotal"),
                QStringLiteral("CLTag"), QStringLiteral("CTPackQty"), QStringLiteral("CTQty"), QStringLiteral("CTTotal"),
                QStringLiteral("PostTag")});
    // Old record lines go before new ones are written, so a line dropped by the change leaves no
    // trace and a kept one is not recorded twice.
    query.ExecuteStatement(QStringLiteral("DELETE FROM T0101059 WHERE ObjType = ? AND DocEntry = ?"), key);
    // Where the column exists it is selected after the copied ones, at index lineCopied.size(),
    // and is used as a mask without being written to the record.
    const bool checkMask = lineColumns.contains(QStringLiteral("PartDefCheck"), Qt::CaseInsensitive);
    std::vector<QList<Variant>> rows;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT %1%2 FROM T0350920 WHERE DocEntry = ? ORDER BY DocIt")
                                               .arg(lineCopied.join(QStringLiteral(", ")),
                                                    checkMask ? QStringLiteral(", PartDefCheck") : QString()),
                                           {Variant(docEntry)});
        while (st.Next()) {
            QList<Variant> row;
            const QString mask = checkMask ? Text(st.Value(static_cast<int>(lineCopied.size()))) : QString();
            for (int i = 0; i < lineCopied.size(); ++i) {
                // A property value the item's PartDefCheck does not keep is
                // left out of the record.
                const QString& name = lineCopied.at(i);
                // Matches "DefProp" plus one character. That digit is the zero-based position in
                // the mask, so with mask "010" DefProp1 is kept and DefProp2 is cleared. An empty
                // or too short mask yields no "1" there, which clears the property.
                const bool property = name.startsWith(QLatin1String("DefProp"), Qt::CaseInsensitive) && name.size() == 8;
                row.append(property && mask.mid(name.right(1).toInt(), 1) != u"1" ? Variant() : st.Value(i));
            }
            rows.push_back(std::move(row));
        }
    }
    // The fixed columns come first, so each row is bound as key, CalID and then the copied values;
    // DocItID and the six costing columns are literals.
    const QString insert =
        QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocItID, CalID, CLPackQty, CLQty, CLTotal, CTPackQty, CTQty, "
                       "CTTotal, %1) VALUES (?, ?, 0, ?, 0, 0, 0, 0, 0, 0, %2)")
            .arg(lineCopied.join(QStringLiteral(", ")), Marks(lineCopied.size()));
    for (const QList<Variant>& row : rows)
        query.ExecuteStatement(insert, key + QList<Variant>{calID} + row);
}

} // namespace

QString Refusal()
{
    return QStringLiteral("期初入库单已生成凭证或已结转成本，不能变更。");
}

// Must run in the transaction of the save that follows, as the header lock taken here has to last
// until End is through.
Change Begin(platform::sql::Connection& connection, int docEntry)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    Change change;
    change.docEntry = docEntry;
    RoutineSavepoint::Run(connection, SavepointName, [&] {
        // The header locked first: a second change, an approval or a
        // voucher deletion of the document waits for this one to end.
        if (query.ExecuteStatement(QStringLiteral("UPDATE T0350900 SET StockTag = StockTag WHERE DocEntry = ?"),
                                   {Variant(docEntry)}) == 0)
            throw platform::DataError(QStringLiteral("期初入库单 %1 不存在，不能变更。").arg(docEntry));
        bool booked = false;
        {
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT DocStatus, StockTag, JrnlID, DocNum FROM T0350900 WHERE DocEntry = ?"), {Variant(docEntry)});
            // The row is known to exist, because the locking UPDATE above has just matched it.
            st.Next();
            change.status = Text(st.Value(0));
            if (change.status != QLatin1String("AC") && change.status != QLatin1String("CL"))
                throw platform::DataError(
                    QStringLiteral("期初入库单“%1”不是已审核或已关闭的单据，不能变更。").arg(Text(st.Value(3))));
            // A NULL mark counts as not booked, so such a document skips TakeOff.
            booked = !st.Value(1).IsEmpty() && st.Value(1).ToBool();
            if (Whole(st.Value(2)) > 0)
                throw platform::DataError(StockOpeningChange::Refusal());
        }
        {
            // COUNT(*) returns a row even without a match, so a document that has no movement
            // record yields 0 and passes.
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = ? AND DocEntry = ? AND "
                               "(COALESCE(JrnlID, 0) > 0 OR PostTag = 1 OR EXISTS (SELECT 1 FROM T0101059 R "
                               "WHERE R.ObjType = T0101058.ObjType AND R.DocEntry = T0101058.DocEntry AND R.PostTag = 1))"),
                {Variant(ObjectType), Variant(docEntry)});
            if (st.Next() && Whole(st.Value(0)) > 0)
                throw platform::DataError(StockOpeningChange::Refusal());
        }
        // The mark is cleared along with the stock. If it stayed set, the booking after the save
        // would take the changed lines for already booked and their stock would be missing.
        if (booked) {
            TakeOff(query, docEntry);
            query.ExecuteStatement(QStringLiteral("UPDATE T0350900 SET StockTag = 0 WHERE DocEntry = ?"), {Variant(docEntry)});
        }
        return true;
    });
    return change;
}

void End(platform::sql::Connection& connection, const Change& change, bool ctrQty)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    RoutineSavepoint::Run(connection, SavepointName, [&] {
        {
            // Compared with the trimmed text Begin stored. A header that has vanished in the
            // meantime is refused in the same way as a changed status.
            Statement st = query.OpenStatement(QStringLiteral("SELECT DocStatus FROM T0350900 WHERE DocEntry = ?"),
                                               {Variant(change.docEntry)});
            if (!st.Next() || Text(st.Value(0)) != change.status)
                throw platform::DataError(QStringLiteral("期初变更不能改变期初入库单的状态。"));
        }
        // The approving after-hook booked the changed lines already when
        // the save ran it; the mark books them once either way.
        QString errorText;
        // Problems come back as text, not as an exception; throwing them here makes End fail
        // before the record is rewritten.
        StockIssue::TakeOutOnApproval(connection, ObjectType, change.docEntry, ctrQty, errorText);
        if (!errorText.isEmpty())
            throw platform::DataError(errorText);
        // Comes last because it copies the header and lines as they stand after the save and the
        // booking.
        RewriteRecord(connection, query, change.docEntry);
        return true;
    });
}

} // namespace StockOpeningChange
