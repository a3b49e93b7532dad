#include "server/routines/SalOrder.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/IssueWriteBack.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/UnitConversion.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace SalOrder {

namespace {

// The tables of the two documents; an order's lines take from quotations.
struct Kind {
    int objectType;
    const char* header;
    const char* lines;
    bool takesQuotations;
};

const Kind Kinds[] = {
    {Order, "T0810100", "T0810120", true},
    {Quotation, "T0810500", "T0810520", false},
};

const Kind& KindOf(int objectType)
{
    for (const Kind& k : Kinds)
        if (k.objectType == objectType)
            return k;
    throw platform::DataError(QStringLiteral("对象类别 %1 不是销售订单或报价。").arg(objectType));
}

QString Tables(const Kind& kind, QString text)
{
    return text.replace(QLatin1String("{H}"), QLatin1String(kind.header)).replace(QLatin1String("{L}"), QLatin1String(kind.lines));
}

QString Text(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

int Int(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

Decimal Quantity(const Variant& v)
{
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v).Round(UnitConversion::ResultScale);
}

QString QuantityText(const Decimal& value)
{
    return value.Round(UnitConversion::ResultScale).ToString();
}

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

// Starts the document's lines not yet started and not among `locked`.
bool StartLines(GatewayQuery& query, const Kind& kind, int docEntry, bool ctrQty, const std::vector<int>& locked,
                QString& errorText)
{
    const QString update = Tables(kind, QStringLiteral("UPDATE {L} SET OpenQty = Qty, ItStatus = 'N' WHERE DocEntry = ? AND ")) +
                           NotStarted;
    // An order's starting lines take from their quotations first: those
    // meeting the condition, or those of `only`.
    const auto take = [&](const QString& condition, const std::vector<int>* only) {
        if (!kind.takesQuotations)
            return true;
        UnitConversion::BillUnits units(query, Tables(kind, QStringLiteral("SELECT PartID FROM {L} WHERE DocEntry = ?")),
                                        {Variant(docEntry)});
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
    const Kind& kind = KindOf(Order);
    QHash<int, CurrentLine> now;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT DocIt, PartID, Qty, ItStatus FROM T0810120 WHERE DocEntry = ?"), {Variant(change.docEntry)});
        while (st.Next()) {
            CurrentLine l;
            l.partID = Int(st.Value(1));
            l.qty = Quantity(st.Value(2));
            l.status = Text(st.Value(3));
            now.insert(Int(st.Value(0)), l);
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
        const Decimal floor = std::max(locked.taken, locked.allocated);
        if (it->qty < floor) {
            errorText = line + QStringLiteral("的数量 %1 小于已发货、开票或分配的数量 %2，不能变更。")
                                   .arg(QuantityText(it->qty), QuantityText(floor));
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
        query.ExecuteStatement(QStringLiteral("UPDATE T0810120 SET OpenQty = ?, ItStatus = ? WHERE DocEntry = ? AND DocIt = ?"),
                               {open.ToVariant(), Variant(status), Variant(change.docEntry), Variant(locked.docIt)});
    }
    if (!StartLines(query, kind, change.docEntry, ctrQty, LockedDocIts(&change), errorText))
        return false;
    const QString live = QStringLiteral("SELECT 1 FROM T0810120 L WHERE L.DocEntry = ? AND COALESCE(L.ItStatus, '') <> 'A' AND ");
    query.ExecuteStatement(
        QStringLiteral("UPDATE T0810100 SET "
                       "DlvStatus = CASE WHEN NOT EXISTS (%1L.OpenQty > 0) THEN 'C' "
                       "WHEN NOT EXISTS (%1L.OpenQty <> L.Qty) THEN 'N' ELSE 'Y' END, "
                       "InvoStatus = CASE WHEN NOT EXISTS (%1COALESCE(L.InvoiceQty, 0) < L.Qty) THEN 'C' "
                       "WHEN NOT EXISTS (%1COALESCE(L.InvoiceQty, 0) > 0) THEN 'N' ELSE 'Y' END "
                       "WHERE DocEntry = ?")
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
    RoutineSavepoint::Run(connection, QStringLiteral("tally_sal_start"),
                   [&] { return StartLines(query, kind, docEntry, ctrQty, locked, errorText); });
}

Change BeginChange(platform::sql::Connection& connection, int docEntry)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // The header and its lines locked first, so that a later document
    // taking from the order waits for the change to end.
    if (query.ExecuteStatement(QStringLiteral("UPDATE T0810100 SET DocStatus = DocStatus WHERE DocEntry = ? AND DocStatus = 'AC'"),
                               {Variant(docEntry)}) == 0) {
        Statement st = query.OpenStatement(QStringLiteral("SELECT DocNum FROM T0810100 WHERE DocEntry = ?"), {Variant(docEntry)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("销售订单 %1 不存在，不能变更。").arg(docEntry));
        throw platform::DataError(QStringLiteral("销售订单“%1”不是已审核订单，不能变更。").arg(Text(st.Value(0))));
    }
    query.ExecuteStatement(QStringLiteral("UPDATE T0810120 SET OpenQty = OpenQty WHERE DocEntry = ?"), {Variant(docEntry)});
    Change change;
    change.docEntry = docEntry;
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT DocIt, ItNum, PartID, PartCode, ItDesc, Qty, OpenQty, DeliveryQty, InvoiceQty, AllocatedQty, "
                       "ItStatus FROM T0810120 WHERE DocEntry = ? AND ItStatus IN ('N', 'Y', 'C', 'A') ORDER BY DocIt"),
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
        // A cancelled line keeps no open quantity: what was taken of it
        // is what its follow-up quantities say.
        l.taken = std::max(Quantity(st.Value(7)), Quantity(st.Value(8)));
        if (Text(st.Value(10)) != QLatin1String("A"))
            l.taken = std::max(l.taken, qty - open);
        l.allocated = Quantity(st.Value(9));
        change.lines.push_back(std::move(l));
    }
    return change;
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
