#include "server/routines/SalOrder.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/IssueWriteBack.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/RoutineValues.h"
#include "server/routines/UnitConversion.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace SalOrder {

namespace {

// The tables of the documents and what differs between the orders: the
// follow-up quantities that say what was taken of a line, the words of the
// refusals and whether a change takes the order's effect off its sources
// and applies it again (the purchase order's requisitions), with the
// purchase order's stricter change rules.
struct Kind {
    int objectType;
    const char* header;
    const char* lines;
    bool takesSources;
    const char* name;
    const char* taken;       // two follow-up quantity columns
    const char* allocated;   // a column, or "0"
    const char* takenWords;
    // The sources a change gives back and takes again (lines of that
    // BaseType); 0: a change leaves the locked lines' sources alone.
    int reappliedSource;
};

const Kind Kinds[] = {
    {Order, "T0810100", "T0810120", true, "销售订单", "DeliveryQty, InvoiceQty", "AllocatedQty", "已发货、开票或分配", 0},
    {Quotation, "T0810500", "T0810520", false, "销售报价", "DeliveryQty, InvoiceQty", "0", "", 0},
    {PurchaseOrder, "T0330100", "T0330120", true, "采购订单", "ReceiveQty, InvoiceQty", "0", "已收货或开票", Requisition},
};

const Kind& KindOf(int objectType)
{
    for (const Kind& k : Kinds)
        if (k.objectType == objectType)
            return k;
    throw platform::DataError(QStringLiteral("对象类别 %1 不是订单或报价。").arg(objectType));
}

// What a line's sources hold of it, on "L.": a line cancelled by a change
// keeps only what later documents took of it, every other its Qty.
const QString Effect = QStringLiteral(
    "CASE WHEN L.ItStatus = 'A' THEN CASE WHEN COALESCE(L.ReceiveQty, 0) > COALESCE(L.InvoiceQty, 0) "
    "THEN COALESCE(L.ReceiveQty, 0) ELSE COALESCE(L.InvoiceQty, 0) END ELSE L.Qty END");

IssueWriteBack::Taker SourceTaker(const Kind& kind, int docEntry, const QString& quantity = {})
{
    return {kind.objectType, kind.header, kind.lines, docEntry,
            QStringLiteral("L.BaseType = %1").arg(kind.reappliedSource), quantity};
}

QString Tables(const Kind& kind, QString text)
{
    return text.replace(QLatin1String("{H}"), QLatin1String(kind.header)).replace(QLatin1String("{L}"), QLatin1String(kind.lines));
}

using RoutineValues::Int;
using RoutineValues::Quantity;
using RoutineValues::QuantityText;
using RoutineValues::Text;

// The line as the messages name it: "第n行" + description + the item word.
QString LineText(int itNum, int docIt, const QString& itDesc)
{
    return QStringLiteral("第%1行%2存货").arg(itNum > 0 ? itNum : docIt).arg(itDesc);
}

// A line not yet started; `alias` its table's ("L." or empty).
QString NotStartedOn(const char* alias)
{
    return QStringLiteral("(%1ItStatus IS NULL OR %1ItStatus = '' OR %1ItStatus = '0')").arg(QLatin1String(alias));
}

const QString NotStarted = NotStartedOn("");

// A direct-shipment purchase order (stored DocType "03") records its lines
// copied from sales order or invoice lines (BaseType 8101, 8103) in those
// lines' PurQty and OpenPurQty, in the sales line's unit: `add` raises both
// by each line's `quantity` (an expression on "L."), else lowers them,
// never below 0. Only lines meeting `condition` (on "L.") and, when given,
// among `only`. A plain order writes nothing there.
void DirectShipment(GatewayQuery& query, const Kind& kind, int docEntry, bool add, const QString& quantity,
                    const QString& condition, const std::vector<int>* only)
{
    if (kind.objectType != PurchaseOrder)
        return;
    {
        Statement st = query.OpenStatement(Tables(kind, QStringLiteral("SELECT DocType FROM {H} WHERE DocEntry = ?")),
                                           {Variant(docEntry)});
        if (!st.Next() || Text(st.Value(0)) != QLatin1String("03"))
            return;
    }
    const QSet<int> onlySet = only ? QSet<int>(only->begin(), only->end()) : QSet<int>();
    std::optional<UnitConversion::BillUnits> units;
    for (const auto& [baseType, table] : {std::pair{Order, "T0810120"}, std::pair{8103, "T0810320"}}) {
        struct Row {
            int partID;
            QString from;
            QString to;
            Decimal qty;
            int entry;
            int it;
        };
        std::vector<Row> rows;
        {
            Statement st = query.OpenStatement(
                Tables(kind, QStringLiteral("SELECT L.DocIt, L.PartID, COALESCE(NULLIF(L.UMCode, ''), (SELECT P.UMCode FROM "
                                            "T0101010 P WHERE P.PartID = L.PartID)), %1, S.DocEntry, S.DocIt, S.UMCode "
                                            "FROM {L} L INNER JOIN %2 S ON S.DocEntry = L.BaseEntry AND S.DocIt = L.BaseIt "
                                            "WHERE L.DocEntry = ? AND L.BaseType = ? AND %1 <> 0%3"))
                    .arg(quantity, QLatin1String(table), condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
                {Variant(docEntry), Variant(baseType)});
            while (st.Next()) {
                if (only && !onlySet.contains(Int(st.Value(0))))
                    continue;
                rows.push_back({Int(st.Value(1)), Text(st.Value(2)), Text(st.Value(6)), Quantity(st.Value(3)),
                                Int(st.Value(4)), Int(st.Value(5))});
            }
        }
        if (rows.empty())
            continue;
        if (!units)
            units.emplace(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                          QList<Variant>{Variant(docEntry)});
        const QString update =
            add ? QStringLiteral("UPDATE %1 SET PurQty = COALESCE(PurQty, 0) + ?, OpenPurQty = COALESCE(OpenPurQty, 0) + ? "
                                 "WHERE DocEntry = ? AND DocIt = ?")
                : QStringLiteral("UPDATE %1 SET PurQty = CASE WHEN COALESCE(PurQty, 0) > ? THEN PurQty - ? ELSE 0 END, "
                                 "OpenPurQty = CASE WHEN COALESCE(OpenPurQty, 0) > ? THEN OpenPurQty - ? ELSE 0 END "
                                 "WHERE DocEntry = ? AND DocIt = ?");
        for (const Row& r : rows) {
            const Variant q = units->Convert(r.partID, r.from, r.to.isEmpty() ? r.from : r.to, r.qty).ToVariant();
            QList<Variant> values{q, q};
            if (!add)
                values << q << q;
            values << Variant(r.entry) << Variant(r.it);
            query.ExecuteStatement(update.arg(QLatin1String(table)), values);
        }
    }
}

// Starts the document's lines not yet started and not among `locked`.
bool StartLines(GatewayQuery& query, const Kind& kind, int docEntry, bool ctrQty, const std::vector<int>& locked,
                QString& errorText)
{
    const QString update = Tables(kind, QStringLiteral("UPDATE {L} SET OpenQty = Qty, ItStatus = 'N' WHERE DocEntry = ? AND ")) +
                           NotStarted;
    // An order's starting lines take from their quotations first: those
    // meeting the condition, or those of `only`.
    const auto take = [&](const QString& condition, const std::vector<int>* only) {
        if (!kind.takesSources)
            return true;
        UnitConversion::BillUnits units(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                                        {Variant(docEntry)});
        // The requisition refuses ordering more than is open whatever the
        // quantity control; a direct-shipment line is no source line.
        if (kind.reappliedSource) {
            if (!IssueWriteBack::WriteBack(query,
                                           {kind.objectType, kind.header, kind.lines, docEntry,
                                            QStringLiteral("L.BaseType = %1%2")
                                                .arg(kind.reappliedSource)
                                                .arg(condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition)},
                                           units, true, errorText, only))
                return false;
            DirectShipment(query, kind, docEntry, true, QStringLiteral("L.Qty"), condition, only);
            return true;
        }
        return IssueWriteBack::WriteBack(query, {kind.objectType, kind.header, kind.lines, docEntry, condition}, units, ctrQty,
                                         errorText, only);
    };
    if (locked.empty()) {
        // Every line not yet started starts: the write-back reads them
        // itself, and a document with none writes nothing.
        if (!take(NotStartedOn("L."), nullptr))
            return false;
        query.ExecuteStatement(update, {Variant(docEntry)});
        return true;
    }
    std::vector<int> starting;
    {
        const QSet<int> lockedSet(locked.begin(), locked.end());
        Statement st = query.OpenStatement(
            Tables(kind, QStringLiteral("SELECT DocIt FROM {L} WHERE DocEntry = ? AND ") + NotStarted), {Variant(docEntry)});
        while (st.Next()) {
            const int docIt = Int(st.Value(0));
            if (!lockedSet.contains(docIt))
                starting.push_back(docIt);
        }
    }
    if (starting.empty())
        return true;
    if (!take(QString(), &starting))
        return false;
    // The line numbers are the database's own integers.
    QStringList its;
    for (const int docIt : starting)
        its.append(QString::number(docIt));
    query.ExecuteStatement(update + QStringLiteral(" AND DocIt IN (%1)").arg(its.join(u',')), {Variant(docEntry)});
    return true;
}

std::vector<int> LockedDocIts(const Change* change)
{
    std::vector<int> its;
    if (change)
        for (const LockedLine& l : change->lines)
            its.push_back(l.docIt);
    return its;
}

struct CurrentLine {
    int partID = 0;
    Decimal qty;
    QString status;
};

// Checks the locked lines against the stored order and recomputes them,
// starts the added ones and the header's progress flags.
bool Finish(GatewayQuery& query, const Change& change, bool ctrQty, QString& errorText)
{
    const Kind& kind = KindOf(change.objectType);
    const bool strict = kind.reappliedSource != 0;
    QHash<int, CurrentLine> now;
    int firstAdded = 0;   // the smallest ItNum of a line the change added
    {
        Statement st = query.OpenStatement(
            Tables(kind, QStringLiteral("SELECT DocIt, PartID, Qty, ItStatus, ItNum FROM {L} WHERE DocEntry = ?")),
            {Variant(change.docEntry)});
        QSet<int> locked;
        for (const LockedLine& l : change.lines)
            locked.insert(l.docIt);
        while (st.Next()) {
            CurrentLine l;
            l.partID = Int(st.Value(1));
            l.qty = Quantity(st.Value(2));
            l.status = Text(st.Value(3));
            const int docIt = Int(st.Value(0));
            const int itNum = Int(st.Value(4));
            if (!locked.contains(docIt) && (firstAdded == 0 || itNum < firstAdded))
                firstAdded = itNum;
            now.insert(docIt, l);
        }
    }
    for (const LockedLine& locked : change.lines) {
        const auto it = now.constFind(locked.docIt);
        const QString line = LineText(locked.itNum, locked.docIt, locked.itDesc);
        if (it == now.cend()) {
            errorText = line + QStringLiteral("：变更凭证不可以删除已审核行。");
            return false;
        }
        if (it->partID != locked.partID) {
            errorText = line + QStringLiteral("：订单变更不可以改变存货编码。");
            return false;
        }
        if (strict && firstAdded != 0 && locked.itNum >= firstAdded) {
            errorText = QStringLiteral("不可以在变更凭证原行数前插入行！");
            return false;
        }
        if (strict && locked.status == QLatin1String("C") && it->status == QLatin1String("A")) {
            errorText = line + QStringLiteral("：已完成的行不可以撤销。");
            return false;
        }
        const Decimal floor = std::max(locked.taken, locked.allocated);
        if (it->qty < floor) {
            errorText = line + QStringLiteral("的数量 %1 小于%2的数量 %3，不能变更。")
                                   .arg(QuantityText(it->qty), QString::fromUtf8(kind.takenWords), QuantityText(floor));
            return false;
        }
    }
    for (const LockedLine& locked : change.lines) {
        const CurrentLine& l = now.value(locked.docIt);
        const bool cancelled = l.status == QLatin1String("A");
        const Decimal open = cancelled ? Decimal() : std::max(l.qty - locked.taken, Decimal());
        const QString status = cancelled                ? QStringLiteral("A")
                               : locked.taken.IsZero() ? QStringLiteral("N")
                               : open.IsZero()         ? QStringLiteral("C")
                                                       : QStringLiteral("Y");
        query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET OpenQty = ?, ItStatus = ? WHERE DocEntry = ? AND DocIt = ?")),
                               {open.ToVariant(), Variant(status), Variant(change.docEntry), Variant(locked.docIt)});
    }
    // The changed order takes from its sources again what BeginChange gave
    // back: the locked lines their effect as the change left them, the
    // added lines as they start.
    if (kind.reappliedSource && !change.lines.empty()) {
        UnitConversion::BillUnits units(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                                        {Variant(change.docEntry)});
        const std::vector<int> locked = LockedDocIts(&change);
        if (!IssueWriteBack::WriteBack(query, SourceTaker(kind, change.docEntry, Effect), units, true, errorText, &locked))
            return false;
        DirectShipment(query, kind, change.docEntry, true, Effect, QString(), &locked);
    }
    if (!StartLines(query, kind, change.docEntry, ctrQty, LockedDocIts(&change), errorText))
        return false;
    const QString live =
        Tables(kind, QStringLiteral("SELECT 1 FROM {L} L WHERE L.DocEntry = ? AND COALESCE(L.ItStatus, '') <> 'A' AND "));
    query.ExecuteStatement(
        Tables(kind, QStringLiteral("UPDATE {H} SET "
                                    "DlvStatus = CASE WHEN NOT EXISTS (%1L.OpenQty > 0) THEN 'C' "
                                    "WHEN NOT EXISTS (%1L.OpenQty <> L.Qty) THEN 'N' ELSE 'Y' END, "
                                    "InvoStatus = CASE WHEN NOT EXISTS (%1COALESCE(L.InvoiceQty, 0) < L.Qty) THEN 'C' "
                                    "WHEN NOT EXISTS (%1COALESCE(L.InvoiceQty, 0) > 0) THEN 'N' ELSE 'Y' END "
                                    "WHERE DocEntry = ?"))
            .arg(live),
        {Variant(change.docEntry), Variant(change.docEntry), Variant(change.docEntry), Variant(change.docEntry),
         Variant(change.docEntry)});
    return true;
}

} // namespace

void OnApproval(platform::sql::Connection& connection, int objectType, int docEntry, bool ctrQty, const Change* change,
                QString& errorText)
{
    const Kind& kind = KindOf(objectType);
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    {
        Statement st = query.OpenStatement(Tables(kind, QStringLiteral("SELECT DocStatus FROM {H} WHERE DocEntry = ?")),
                                           {Variant(docEntry)});
        if (!st.Next() || Text(st.Value(0)) != QLatin1String("AC"))
            return;
    }
    const std::vector<int> locked = LockedDocIts(change);
    RoutineSavepoint::Run(connection, QStringLiteral("tally_order_start"),
                   [&] { return StartLines(query, kind, docEntry, ctrQty, locked, errorText); });
}

Change BeginChange(platform::sql::Connection& connection, int docEntry, int objectType)
{
    const Kind& kind = KindOf(objectType);
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // The header and its lines locked first, so that a later document
    // taking from the order waits for the change to end.
    if (query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {H} SET DocStatus = DocStatus WHERE DocEntry = ? AND DocStatus = 'AC'")),
                               {Variant(docEntry)}) == 0) {
        Statement st = query.OpenStatement(Tables(kind, QStringLiteral("SELECT DocNum FROM {H} WHERE DocEntry = ?")), {Variant(docEntry)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("%1 %2 不存在，不能变更。").arg(QString::fromUtf8(kind.name)).arg(docEntry));
        throw platform::DataError(
            QStringLiteral("%1“%2”不是已审核订单，不能变更。").arg(QString::fromUtf8(kind.name), Text(st.Value(0))));
    }
    query.ExecuteStatement(Tables(kind, QStringLiteral("UPDATE {L} SET OpenQty = OpenQty WHERE DocEntry = ?")), {Variant(docEntry)});
    Change change;
    change.objectType = objectType;
    change.docEntry = docEntry;
    Statement st = query.OpenStatement(
        Tables(kind, QStringLiteral("SELECT DocIt, ItNum, PartID, PartCode, ItDesc, Qty, OpenQty, %1, %2, "
                                    "ItStatus FROM {L} WHERE DocEntry = ? AND ItStatus IN ('N', 'Y', 'C', 'A') ORDER BY DocIt"))
            .arg(QLatin1String(kind.taken), QLatin1String(kind.allocated)),
        {Variant(docEntry)});
    while (st.Next()) {
        LockedLine l;
        l.docIt = Int(st.Value(0));
        l.itNum = Int(st.Value(1));
        l.partID = Int(st.Value(2));
        l.partCode = Text(st.Value(3));
        l.itDesc = Text(st.Value(4));
        const Decimal qty = Quantity(st.Value(5));
        const Decimal open = Quantity(st.Value(6));
        l.status = Text(st.Value(10));
        // A cancelled line keeps no open quantity: what was taken of it
        // is what its follow-up quantities say.
        l.taken = std::max(Quantity(st.Value(7)), Quantity(st.Value(8)));
        if (l.status != QLatin1String("A"))
            l.taken = std::max(l.taken, qty - open);
        l.allocated = Quantity(st.Value(9));
        change.lines.push_back(std::move(l));
    }
    // The order's effect off its sources until EndChange applies the
    // changed order again.
    if (kind.reappliedSource && !change.lines.empty()) {
        const std::vector<int> locked = LockedDocIts(&change);
        RoutineSavepoint::Run(connection, QStringLiteral("tally_order_giveback"), [&] {
            UnitConversion::BillUnits units(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                                            {Variant(docEntry)});
            IssueWriteBack::GiveBack(query, SourceTaker(kind, docEntry, Effect), units, &locked);
            DirectShipment(query, kind, docEntry, false, Effect, QString(), &locked);
            return true;
        });
    }
    return change;
}

void OnCancel(platform::sql::Connection& connection, int objectType, int docEntry)
{
    const Kind& kind = KindOf(objectType);
    if (!kind.reappliedSource)
        return;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    {
        Statement st = query.OpenStatement(Tables(kind, QStringLiteral("SELECT DocStatus FROM {H} WHERE DocEntry = ?")),
                                           {Variant(docEntry)});
        if (!st.Next() || Text(st.Value(0)) != QLatin1String("CA"))
            return;
    }
    // What no receipt took (OpenQty of the started lines) goes back once:
    // the lines keep nothing open after it.
    RoutineSavepoint::Run(connection, QStringLiteral("tally_order_cancel"), [&] {
        UnitConversion::BillUnits units(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                                        {Variant(docEntry)});
        IssueWriteBack::Taker taker = SourceTaker(kind, docEntry, QStringLiteral("L.OpenQty"));
        taker.lineCondition += QStringLiteral(" AND L.ItStatus IN ('N', 'Y') AND L.OpenQty > 0");
        IssueWriteBack::GiveBack(query, taker, units);
        DirectShipment(query, kind, docEntry, false, QStringLiteral("L.OpenQty"),
                       QStringLiteral("L.ItStatus IN ('N', 'Y') AND L.OpenQty > 0"), nullptr);
        query.ExecuteStatement(
            Tables(kind, QStringLiteral("UPDATE {L} SET OpenQty = 0 WHERE DocEntry = ? AND ItStatus IN ('N', 'Y')")),
            {Variant(docEntry)});
        return true;
    });
}

void EndChange(platform::sql::Connection& connection, const Change& change, bool ctrQty)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    QString errorText;
    if (!RoutineSavepoint::Run(connection, QStringLiteral("tally_order_change"),
                        [&] { return Finish(query, change, ctrQty, errorText); }))
        throw platform::DataError(errorText);
}

} // namespace SalOrder
