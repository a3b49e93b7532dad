/*
 * Keeps the deposit marks on receipts (DepositTag, DepositEntry) in step with the selected lines
 * of a saved deposit. OnSave reads the deposit's stored status and, under a savepoint, either
 * marks the receipts through Mark or frees them through Release. DepositEntry records which
 * deposit holds a receipt, so a deposit can be saved again without tripping over its own marks and
 * never frees those of another. A refused receipt is reported through errorText and a false result
 * inside the savepoint, not by an exception.
 */
#include "server/routines/HeldFundsDeposit.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RepeatedStatement.h"
#include "server/routines/RoutineSavepoint.h"

#include <map>
#include <vector>

using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace HeldFundsDeposit {

namespace {

// Trimmed so that a padded status still equals the two-letter codes it is compared with.
QString Text(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// An empty object type becomes 0, which ReceiptTable does not know, so Mark refuses such a line.
int Int(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// The receipt table of a line's object type; empty for another type.
QString ReceiptTable(int objType)
{
    // The name goes into SQL text, so it comes only from these fixed strings. Mark and Release
    // list the same two tables themselves; a further receipt type has to be added in all three
    // places.
    switch (objType) {
    case 2302: return QStringLiteral("T0230200");
    case 2304: return QStringLiteral("T0230400");
    default: return QString();
    }
}

// The receipts a deposit marked (two parameters, the deposit's DocEntry
// each). A range rather than "DepositEntry = ?": where ANALYZE saw mostly
// unmarked receipts (DepositEntry NULL) SQLite takes an equality on the
// column for one that matches every row and scans the table; a range is
// read through the index.
QString MarkedBy()
{
    return QStringLiteral("DepositEntry >= ? AND DepositEntry <= ?");
}

struct Line {
    int objType = 0;
    int entry = 0;
    QString refNum;
};

// Stops at the first line it cannot mark, sets errorText and returns false. Marks already changed
// by then are not reversed here; that is left to the savepoint around the call.
bool Mark(GatewayQuery& query, int docEntry, QString& errorText)
{
    std::vector<Line> lines;
    {
        // The lines are read to the end and the statement closed before any receipt is updated.
        // DocIt order makes the first bad line the one reported.
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT TrnsObjType, TrnsEntry, RefNum FROM T0220620 WHERE DocEntry = ? AND SelectTag = 1 "
                           "ORDER BY DocIt"),
            {Variant(docEntry)});
        while (st.Next())
            lines.push_back({Int(st.Value(0)), Int(st.Value(1)), Text(st.Value(2))});
    }
    // Receipts this deposit marked and no longer takes are free again.
    for (const char* table : {"T0230200", "T0230400"}) {
        // The type has to be compared along with the entry, because both receipt tables may hold
        // the same DocEntry.
        const int type = QLatin1String(table) == QLatin1String("T0230200") ? 2302 : 2304;
        // If deposit 9 held receipts 15 and 16 and now selects 16 and 17, this frees 15, leaves 16
        // alone, and the loop below marks 17.
        query.ExecuteStatement((QStringLiteral("UPDATE %1 SET DepositTag = 0, DepositEntry = NULL WHERE ") + MarkedBy() +
                                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM T0220620 L WHERE L.DocEntry = ? AND "
                                               "L.SelectTag = 1 AND L.TrnsObjType = %2 AND L.TrnsEntry = %1.DocEntry)"))
                                   .arg(QLatin1String(table))
                                   .arg(type),
                               {Variant(docEntry), Variant(docEntry), Variant(docEntry)});
    }
    // One guarded UPDATE per receipt, prepared once per receipt table.
    std::map<int, RepeatedStatement> marks;
    for (const Line& l : lines) {
        const QString table = ReceiptTable(l.objType);
        if (table.isEmpty()) {
            errorText = QStringLiteral("保存失败，编号为 '%1' 的凭证不是收款或收入凭证。").arg(l.refNum);
            return false;
        }
        auto mark = marks.find(l.objType);
        if (mark == marks.end())
            mark = marks.emplace(l.objType,
                                 RepeatedStatement(QStringLiteral("UPDATE %1 SET DepositTag = 1, DepositEntry = ? WHERE DocEntry = ? AND "
                                                                  "(DepositTag = 0 OR DepositEntry = ?) AND DocStatus <> 'CG' AND "
                                                                  "DocStatus <> 'CA'")
                                                       .arg(table)))
                       .first;
        // Test and mark are one statement, so no other deposit can slip in between. A receipt
        // passes when it is free or already held by this deposit, which also lets the same receipt
        // stand on two lines.
        const qint64 changed =
            mark->second.Run(query.GetConnection(), query, {Variant(docEntry), Variant(l.entry), Variant(docEntry)});
        if (changed > 0)
            continue;
        // No row was changed, so the receipt is read again just to find the reason: it is gone,
        // its status forbids a deposit, or another deposit holds it.
        Statement st = query.OpenStatement(QStringLiteral("SELECT DocNum, DocStatus FROM %1 WHERE DocEntry = ?").arg(table),
                                           {Variant(l.entry)});
        if (!st.Next()) {
            errorText = QStringLiteral("保存失败，编号为 '%1' 的凭证已不存在。").arg(l.refNum);
            return false;
        }
        // The receipt's own number is preferred; the one copied to the line serves when that is
        // blank.
        const QString refNum = Text(st.Value(0)).isEmpty() ? l.refNum : Text(st.Value(0));
        const QString status = Text(st.Value(1));
        errorText = status == QLatin1String("CG") || status == QLatin1String("CA")
                        ? QStringLiteral("保存失败，编号为 '%1' 的凭证未审核或已撤销，不能存款。").arg(refNum)
                        : DepositedText(refNum);
        return false;
    }
    return true;
}

// Touches only receipts that carry this deposit's number, so running it for a deposit without
// marks changes nothing.
void Release(GatewayQuery& query, int docEntry)
{
    for (const char* table : {"T0230200", "T0230400"})
        query.ExecuteStatement(
            QStringLiteral("UPDATE %1 SET DepositTag = 0, DepositEntry = NULL WHERE ").arg(QLatin1String(table)) + MarkedBy(),
            {Variant(docEntry), Variant(docEntry)});
}

} // namespace

QString DepositedText(const QString& refNum)
{
    return QStringLiteral("保存失败，编号为 '%1' 的凭证已经完成银行存款处理。").arg(refNum);
}

// The status comes from the table, so the deposit has to be stored before this is called.
void OnSave(platform::sql::Connection& connection, int docEntry, QString& errorText)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    QString status;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT DocStatus FROM T0220600 WHERE DocEntry = ?"), {Variant(docEntry)});
        if (st.Next())
            status = Text(st.Value(0));
    }
    // Any status other than AC or CL frees the receipts, and so does a deposit that is not found,
    // as status then stays empty.
    const bool marks = status == QLatin1String("AC") || status == QLatin1String("CL");
    RoutineSavepoint::Run(connection, QStringLiteral("tally_held_deposit"), [&] {
        if (!marks) {
            Release(query, docEntry);
            return true;
        }
        return Mark(query, docEntry, errorText);
    });
}

} // namespace HeldFundsDeposit
