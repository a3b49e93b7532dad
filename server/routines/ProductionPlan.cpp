/*
 * Books production plan quantities onto sales order lines and finished-goods receipts onto plan or
 * order lines, mostly through single-line UPDATEs whose WHERE clause holds the rule, so a count of
 * 0 changed rows means refusal. OnSave starts the plan's lines and adds their quantities at
 * approval. A plan change brackets the edit: BeginChange snapshots the lines and subtracts their
 * stored quantities, and the Change it returns must go to EndChange, which checks the edited plan
 * and adds the new quantities. ReceiptWriteBack runs on the caller's query and opens no savepoint
 * itself. OnSave and ReceiptWriteBack report a refusal through errorText, while BeginChange and
 * EndChange throw.
 */
#include "server/routines/ProductionPlan.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/RoutineValues.h"
#include "server/routines/UnitConversion.h"

#include <QHash>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace ProductionPlan {

namespace {

using RoutineValues::Int;
using RoutineValues::Quantity;
using RoutineValues::QuantityText;
using RoutineValues::Text;

QString LineText(int itNum, int docIt)
{
    // A line without a positive ItNum is named by its DocIt, so a refusal still points at a row.
    return QStringLiteral("第%1行").arg(itNum > 0 ? itNum : docIt);
}

// The open production quantity of a sales order line (on `row`, "O" by
// default): what is neither delivered (net of returns) nor scheduled; with
// `received` also less what receipts took straight from it.
QString OrderOpen(bool received, const QString& row = QStringLiteral("O"))
{
    // With Qty 100, DeliveryQty 30, ReturnQty 5 and MakeQty 40 the result is 35; with `received`
    // and a MakeEnter of 10 it is 25. The row name is spliced in as SQL text, so it must be an
    // alias or table name visible where the expression is used.
    return (received ? QStringLiteral("(%1.Qty - COALESCE(%1.DeliveryQty, 0) + COALESCE(%1.ReturnQty, 0) - "
                                      "COALESCE(%1.MakeQty, 0) - COALESCE(%1.MakeEnter, 0))")
                     : QStringLiteral("(%1.Qty - COALESCE(%1.DeliveryQty, 0) + COALESCE(%1.ReturnQty, 0) - "
                                      "COALESCE(%1.MakeQty, 0))"))
        .arg(row);
}

// A sales order line (on `row`) that production may take from: its order
// approved, the line not cancelled.
QString OrderTakeable(const QString& row = QStringLiteral("O"))
{
    // COALESCE lets a line with a NULL state pass: NULL <> 'A' would be unknown in SQL, and the
    // line would count as not takeable.
    return QStringLiteral("EXISTS (SELECT 1 FROM T0810100 OH WHERE OH.DocEntry = %1.DocEntry AND OH.DocStatus = 'AC') "
                          "AND COALESCE(%1.ItStatus, '') <> 'A'")
        .arg(row);
}

// docIt and itNum name the plan line in messages, while baseEntry and baseIt are the key of the
// sales order line it was taken from. OrderLines fills the struct by position, so the member order
// must match its SELECT list.
struct SourceLine {
    int docIt = 0;
    int itNum = 0;
    int baseEntry = 0;
    int baseIt = 0;
    Decimal qty;
    Decimal pack;
};

// The schedule's lines taken from sales order lines (their started ones
// only when `started`).
std::vector<SourceLine> OrderLines(GatewayQuery& query, int docEntry, const QString& extra = QString())
{
    // `extra` is raw SQL joined to the end of the WHERE clause, so it has to bring its own leading
    // AND. The rows are copied out before the caller starts updating order lines.
    std::vector<SourceLine> lines;
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT DocIt, ItNum, BaseEntry, BaseIt, Qty, PackQty FROM T0710120 "
                       "WHERE DocEntry = ? AND BaseType = 8101 AND BaseEntry IS NOT NULL AND BaseIt IS NOT NULL%1 "
                       "ORDER BY DocIt")
            .arg(extra),
        {Variant(docEntry)});
    while (st.Next())
        lines.push_back({Int(st.Value(0)), Int(st.Value(1)), Int(st.Value(2)), Int(st.Value(3)), Quantity(st.Value(4)),
                         Quantity(st.Value(5))});
    return lines;
}

// The schedule's effect on its sales lines: every line taken from one adds
// its quantities to MakeQty / MakePackQty, guarded so that the order
// line's open production quantity stays >= 0.
bool ApplyEffect(GatewayQuery& query, int docEntry, QString& errorText)
{
    // Plan lines are applied one at a time, so two lines taken from the same order line are judged
    // together: with 10 open, lines of 6 and 5 leave 4 after the first, and the second is refused
    // because 4 < 5.
    for (const SourceLine& l : OrderLines(query, docEntry, QStringLiteral(" AND COALESCE(ItStatus, '') <> 'A'"))) {
        // A line with packs but no quantity still goes on: its guard then asks for an open
        // quantity >= 0 and MakePackQty is raised.
        if (l.qty.Sign() <= 0 && l.pack.Sign() <= 0)
            continue;
        // The guard stands on the updated row itself, not on a second scan
        // of the table: a session that waited for another's update of the
        // line tests the guard again on the row as that one left it
        // (PostgreSQL re-reads only the target row after the wait).
        const QString line = QStringLiteral("T0810120");
        // The guard comes last in the statement, which is why the quantity is bound a second time
        // at the end of the values. Inside the guard the columns carry the table's own name, tying
        // the EXISTS on the order header to the row being updated.
        const QString guard = QStringLiteral("%1 AND %2 >= ?").arg(OrderTakeable(line), OrderOpen(false, line));
        const qint64 changed = query.ExecuteStatement(
            QStringLiteral("UPDATE T0810120 SET MakeQty = COALESCE(MakeQty, 0) + ?, MakePackQty = COALESCE(MakePackQty, 0) + ? "
                           "WHERE DocEntry = ? AND DocIt = ? AND %1")
                .arg(guard),
            {l.qty.ToVariant(), l.pack.ToVariant(), Variant(l.baseEntry), Variant(l.baseIt), l.qty.ToVariant()});
        if (changed == 0) {
            // Read after the refusal just to word it. An open quantity below zero is shown as 0.
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT H.DocNum, O.ItNum, %1 AS OpenQty FROM T0810120 O INNER JOIN T0810100 H "
                               "ON H.DocEntry = O.DocEntry WHERE O.DocEntry = ? AND O.DocIt = ?")
                    .arg(OrderOpen(false)),
                {Variant(l.baseEntry), Variant(l.baseIt)});
            if (!st.Next())
                errorText = QStringLiteral("%1：来源销售订单行不存在。").arg(LineText(l.itNum, l.docIt));
            else
                errorText = QStringLiteral("%1：销售订单“%2-%3”的待生产数量不足：未排产 %4，本计划 %5。")
                                .arg(LineText(l.itNum, l.docIt), Text(st.Value(0)), QString::number(Int(st.Value(1))),
                                     QuantityText(std::max(Quantity(st.Value(2)), Decimal())), QuantityText(l.qty));
            // Plan lines before this one have already raised their order lines. Both callers run
            // this function inside a savepoint body and hand the false on as its result.
            return false;
        }
    }
    return true;
}

// The effect taken off again (a plan change begins): what each started line
// added, never below 0.
void TakeEffectOff(GatewayQuery& query, int docEntry)
{
    // The states match what StartLines leaves behind: a line applied while its state was still
    // empty or '0' would be missed here and its quantity would stay on the order. Neither the
    // order's approval nor the line's cancellation is tested, so quantities also come off an order
    // line that has since been cancelled. The floor works per column: MakeQty 5 less 8 gives 0,
    // not -3.
    for (const SourceLine& l : OrderLines(query, docEntry, QStringLiteral(" AND ItStatus IN ('N', 'Y', 'C')")))
        query.ExecuteStatement(
            QStringLiteral("UPDATE T0810120 SET "
                           "MakeQty = CASE WHEN COALESCE(MakeQty, 0) > ? THEN COALESCE(MakeQty, 0) - ? ELSE 0 END, "
                           "MakePackQty = CASE WHEN COALESCE(MakePackQty, 0) > ? THEN COALESCE(MakePackQty, 0) - ? ELSE 0 END "
                           "WHERE DocEntry = ? AND DocIt = ?"),
            {l.qty.ToVariant(), l.qty.ToVariant(), l.pack.ToVariant(), l.pack.ToVariant(), Variant(l.baseEntry),
             Variant(l.baseIt)});
}

void StartLines(GatewayQuery& query, int docEntry)
{
    // Lines in state 'Y', 'C' or 'A' keep it, so running this again after a plan change touches
    // just the lines not yet started.
    query.ExecuteStatement(QStringLiteral("UPDATE T0710120 SET ItStatus = 'N' WHERE DocEntry = ? AND "
                                          "(ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')"),
                           {Variant(docEntry)});
}

bool StoredApproved(GatewayQuery& query, int docEntry)
{
    // Answers false for a missing schedule as well as for one in another state.
    Statement st = query.OpenStatement(QStringLiteral("SELECT DocStatus FROM T0710100 WHERE DocEntry = ?"), {Variant(docEntry)});
    return st.Next() && Text(st.Value(0)) == QLatin1String("AC");
}

// P0710107's checks of the stored schedule against what P0710106 kept.
bool CheckChanged(GatewayQuery& query, const Change& change, QString& errorText)
{
    // Keyed by DocIt, so a line that merely got another ItNum in the change is still recognised.
    QHash<int, int> stored;   // DocIt -> PartID
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT DocIt, PartID FROM T0710120 WHERE DocEntry = ?"),
                                           {Variant(change.docEntry)});
        while (st.Next())
            stored.insert(Int(st.Value(0)), Int(st.Value(1)));
    }
    for (const LockedLine& l : change.lines) {
        // Lines not yet executed may be deleted or given another item. Lines added by the change
        // are not in the snapshot and so are not checked here.
        if (!l.Executed())
            continue;
        const auto it = stored.constFind(l.docIt);
        if (it == stored.cend()) {
            errorText = LineText(l.itNum, l.docIt) + QStringLiteral("：计划变更不可以删除已执行行。");
            return false;
        }
        if (*it != l.partID) {
            errorText = LineText(l.itNum, l.docIt) + QStringLiteral("：计划变更不可以改变存货编码。");
            return false;
        }
    }
    return true;
}

} // namespace

bool LockedLine::Executed() const
{
    // The state is tested besides the packs because a receipt may carry quantity without packs:
    // ReceiptWriteBack then adds 0 to CompPack but still sets 'Y' or 'C'.
    return !workPack.IsZero() || !compPack.IsZero() || status == QLatin1String("Y") || status == QLatin1String("C");
}

void OnSave(platform::sql::Connection& connection, int docEntry, bool approving, const Change* change, QString& errorText)
{
    // A plan change applies the changed schedule in P0710107; a later save
    // of an approved schedule changes nothing here.
    if (!approving || change)
        return;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // The flag alone is not enough: the stored header must read 'AC' too, otherwise the save
    // passes without touching the lines.
    if (!StoredApproved(query, docEntry))
        return;
    // Lines are started before their effect is applied, so that a later BeginChange finds them in
    // a state TakeEffectOff selects. The result of Run is not used; a refusal reaches the caller
    // through errorText.
    RoutineSavepoint::Run(connection, QStringLiteral("tally_plan_approve"), [&] {
        StartLines(query, docEntry);
        return ApplyEffect(query, docEntry, errorText);
    });
}

Change BeginChange(platform::sql::Connection& connection, int docEntry)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // The header and its lines locked first, so that a receipt taking from
    // the schedule waits for the change to end.
    if (query.ExecuteStatement(QStringLiteral("UPDATE T0710100 SET DocStatus = DocStatus WHERE DocEntry = ? AND DocStatus = 'AC'"),
                               {Variant(docEntry)}) == 0) {
        // The UPDATE above sets nothing new but filters on 'AC', so 0 rows means either no such
        // schedule or one not approved. This read tells the two apart for the message.
        Statement st = query.OpenStatement(QStringLiteral("SELECT DocNum FROM T0710100 WHERE DocEntry = ?"), {Variant(docEntry)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("主生产计划 %1 不存在，不能变更。").arg(docEntry));
        throw platform::DataError(QStringLiteral("主生产计划“%1”不是已审核计划，不能变更。").arg(Text(st.Value(0))));
    }
    query.ExecuteStatement(QStringLiteral("UPDATE T0710120 SET CompQty = CompQty WHERE DocEntry = ?"), {Variant(docEntry)});
    Change change;
    change.docEntry = docEntry;
    {
        // Read after the locks are taken, so the work in process and receipts kept here cannot be
        // moved by another session before the transaction ends.
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT DocIt, ItNum, PartID, ItStatus, WorkPack, CompPack FROM T0710120 WHERE DocEntry = ? "
                           "ORDER BY DocIt"),
            {Variant(docEntry)});
        while (st.Next()) {
            LockedLine l;
            l.docIt = Int(st.Value(0));
            l.itNum = Int(st.Value(1));
            l.partID = Int(st.Value(2));
            l.status = Text(st.Value(3));
            l.workPack = Quantity(st.Value(4));
            l.compPack = Quantity(st.Value(5));
            change.lines.push_back(std::move(l));
        }
    }
    // The subtraction uses the quantities stored now, so this has to run before the edited lines
    // are written. It also frees the plan's own share for the guard in ApplyEffect: on an order
    // line of 100 with 60 planned, a change to 80 would be held against 40 open, but after the
    // giveback it is held against 100.
    RoutineSavepoint::Run(connection, QStringLiteral("tally_plan_giveback"), [&] {
        TakeEffectOff(query, docEntry);
        return true;
    });
    return change;
}

void EndChange(platform::sql::Connection& connection, const Change& change)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    QString errorText;
    // Each path that answers false sets errorText first, so the exception thrown below carries a
    // message. The two checks come before the writes.
    if (!RoutineSavepoint::Run(connection, QStringLiteral("tally_plan_change"), [&] {
            if (!StoredApproved(query, change.docEntry)) {
                errorText = QStringLiteral("计划变更后的主生产计划必须保持已审核状态。");
                return false;
            }
            if (!CheckChanged(query, change, errorText))
                return false;
            StartLines(query, change.docEntry);
            // Applies the plan as it is now stored: a line the change cancelled ('A') is skipped,
            // so what BeginChange took off for it stays off.
            return ApplyEffect(query, change.docEntry, errorText);
        }))
        throw platform::DataError(errorText);
}

// Answers true when no line comes from a plan or an order. On a refusal the receipt lines before
// it have already been written, so the caller must undo them.
bool ReceiptWriteBack(GatewayQuery& query, int docEntry, bool ctrQty, QString& errorText)
{
    struct ReceiptLine {
        int docIt = 0;
        int itNum = 0;
        int baseType = 0;
        int baseEntry = 0;
        int baseIt = 0;
        Decimal qty;
        Decimal pack;
    };
    std::vector<ReceiptLine> lines;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT DocIt, ItNum, BaseType, BaseEntry, BaseIt, Qty, PackQty FROM T0351720 "
                           "WHERE DocEntry = ? AND BaseType IN (7101, 8101) AND BaseEntry IS NOT NULL AND BaseIt IS NOT NULL "
                           "ORDER BY DocIt"),
            {Variant(docEntry)});
        while (st.Next())
            lines.push_back({Int(st.Value(0)), Int(st.Value(1)), Int(st.Value(2)), Int(st.Value(3)), Int(st.Value(4)),
                             Quantity(st.Value(5)), Quantity(st.Value(6))});
    }
    for (const ReceiptLine& l : lines) {
        if (l.qty.Sign() <= 0 && l.pack.Sign() <= 0)
            continue;
        // The order follows the plan-line UPDATE below: quantity and packs to add, the quantity
        // again for the state test, then the line's key.
        const QList<Variant> values{l.qty.ToVariant(), l.pack.ToVariant(), l.qty.ToVariant(), Variant(l.baseEntry),
                                    Variant(l.baseIt)};
        if (l.baseType == ObjectType) {
            // The plan line only, also when it was made for a sales order.
            const QString guard = ctrQty ? QStringLiteral(" AND Qty - CompQty >= ?") : QString();
            QList<Variant> v = values;
            // The quantity guard ends the statement, so its value is appended last, and just when
            // the guard is there; otherwise placeholders and values would not match in number.
            if (ctrQty)
                v.append(l.qty.ToVariant());
            // In an UPDATE the right-hand sides see the row as it was before, so the CASE adds the
            // receipt itself: with Qty 100 and CompQty 60, a receipt of 40 gives 'C' and one of 30
            // gives 'Y'. 'C' is among the accepted states, so without quantity control a full line
            // can take further receipts.
            if (query.ExecuteStatement(
                    QStringLiteral("UPDATE T0710120 SET CompQty = CompQty + ?, CompPack = CompPack + ?, "
                                   "ItStatus = CASE WHEN CompQty + ? >= Qty THEN 'C' ELSE 'Y' END "
                                   "WHERE DocEntry = ? AND DocIt = ? AND ItStatus IN ('N', 'Y', 'C') "
                                   "AND EXISTS (SELECT 1 FROM T0710100 H WHERE H.DocEntry = T0710120.DocEntry AND H.DocStatus = 'AC')%1")
                        .arg(guard),
                    v) == 0) {
                errorText = ctrQty ? QStringLiteral("%1：主生产计划行不存在、未审核、已撤销或待入库数量不足。")
                                         .arg(LineText(l.itNum, l.docIt))
                                   : QStringLiteral("%1：主生产计划行不存在、未审核或已撤销。").arg(LineText(l.itNum, l.docIt));
                return false;
            }
            continue;
        }
        // The order line's key is bound twice, for the updated row and for the subselect that
        // tests it; the quantity for the comparison comes last.
        QList<Variant> v{l.qty.ToVariant(), l.pack.ToVariant(), Variant(l.baseEntry), Variant(l.baseIt), Variant(l.baseEntry),
                         Variant(l.baseIt), l.qty.ToVariant()};
        // This limit holds whatever ctrQty says. With Qty 100, MakeQty 60 and MakeEnter 30, and
        // nothing delivered or returned, 10 is left and a receipt of 15 is refused.
        if (query.ExecuteStatement(
                QStringLiteral("UPDATE T0810120 SET MakeEnter = COALESCE(MakeEnter, 0) + ?, "
                               "MakePackEnter = COALESCE(MakePackEnter, 0) + ? WHERE DocEntry = ? AND DocIt = ? AND RowID IN "
                               "(SELECT O.RowID FROM T0810120 O WHERE O.DocEntry = ? AND O.DocIt = ? AND %1 AND %2 >= ?)")
                    .arg(OrderTakeable(), OrderOpen(true)),
                v) == 0) {
            errorText = QStringLiteral("%1：销售订单行不存在、未审核、已撤销或待入库数量不足。").arg(LineText(l.itNum, l.docIt));
            return false;
        }
    }
    return true;
}

} // namespace ProductionPlan
