/*
 * Puts missing unit prices onto stock movement lines and brings the stock values back in line with
 * them. Two steps are tied together by the entry number in EnterID: BatchUpdate prices the lines a
 * filter picks and stamps them with the number, and Recalculate finds the stamped lines by it,
 * checks that their documents are still open and rebuilds the values of their items. Both demand
 * an open transaction and run inside a named savepoint of it. Recalculate sums the movement lines
 * afresh instead of adding differences, so running it twice gives the same values.
 */
#include "server/routines/StockPriceEntry.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RoutineSavepoint.h"

#include <QHash>

#include <map>
#include <vector>
#include <tuple>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockPriceEntry {

namespace {

constexpr int AmountDigits = 2;
constexpr int PriceDigits = 6;

// The period-end lock: the no-op UPDATE of the option row that the ledger
// runs (posting, period close, cost carry-forward) take first.
const char* const PeriodEndLock = "UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1";

Decimal Value(const Variant& v)
{
    return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v);
}

Variant DecimalVariant(const Decimal& d)
{
    return d.ToVariant();
}

// Throws for the first marked line whose document may no longer change, and returns quietly when
// there is none. It has to run under the period-end lock, otherwise a close could finish between
// this check and the updates.
void RefuseClosedLines(GatewayQuery& query, int enterID)
{
    // Both ends of a period count as inside it. The sort decides which document the message names,
    // as only the first row is read.
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT H.DocNum, H.DocDate, H.PostTag, H.ObjType, H.DocEntry FROM T0101059 L "
                       "JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
                       "WHERE L.EnterID = ? AND (H.PostTag = 1 OR EXISTS (SELECT 1 FROM T0102000 P "
                       "WHERE P.InvPost = 1 AND H.DocDate >= P.PostingFrom AND H.DocDate <= P.PostingTo)) "
                       "ORDER BY H.DocDate, H.DocNum, H.ObjType, H.DocEntry"),
        {Variant(enterID)});
    if (!st.Next())
        return;
    // A document without a number is named by its type and entry, such as 3511/42.
    QString number = st.Value(0).IsEmpty() ? QString() : st.Value(0).ToString().trimmed();
    if (number.isEmpty())
        number = QStringLiteral("%1/%2").arg(st.Value(3).ToInt()).arg(st.Value(4).ToInt());
    const bool carried = !st.Value(2).IsEmpty() && st.Value(2).ToInt() != 0;
    throw platform::DataError(carried ? QStringLiteral("单据“%1”已结转到总账，不能补录单价。").arg(number)
                                      : QStringLiteral("单据“%1”所在的库存期间已结账，不能补录单价。").arg(number));
}

using WarehouseKey = std::tuple<int, QString, QString>;   // PartID, FTCode, WHCode
using SiteKey = std::pair<int, QString>;                 // PartID, FTCode

} // namespace

void Recalculate(platform::sql::Connection& connection, int enterID)
{
    // The lock below lasts only as long as the transaction, and a refusal must be able to take the
    // caller's own price writes back with it.
    if (!connection.InTransaction())
        throw platform::DataError(QStringLiteral("补录单价的重算必须在保存的事务中进行。"));
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    RoutineSavepoint::Run(connection, QStringLiteral("tally_price_entry"), [&] {
        // Comes before the check and the sums, so that what they read cannot be overtaken by a
        // ledger run that waits for the same row.
        query.ExecuteStatement(QString::fromLatin1(PeriodEndLock), {});
        RefuseClosedLines(query, enterID);

        // Every movement line of the touched items, summed per warehouse
        // and per site in exact decimals.
        std::map<WarehouseKey, Decimal> warehouses;
        std::map<SiteKey, Decimal> sites;
        {
            // The inner select finds the items with a marked line, the outer one takes every line
            // of those items whatever its EnterID. A warehouse that holds no marked line is
            // therefore recomputed too.
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT L.PartID, L.FTCode, L.WHCode, L.InTotal, L.OutTotal FROM T0101059 L "
                               "WHERE L.PartID IN (SELECT T.PartID FROM T0101059 T WHERE T.EnterID = ?)"),
                {Variant(enterID)});
            while (st.Next()) {
                const int part = st.Value(0).ToInt();
                const QString ft = st.Value(1).IsEmpty() ? QString() : st.Value(1).ToString();
                const QString wh = st.Value(2).IsEmpty() ? QString() : st.Value(2).ToString();
                // Receipts add and issues subtract: InTotal 100 and OutTotal 30 leave 70.
                const Decimal value = Value(st.Value(3)) - Value(st.Value(4));
                warehouses[{part, ft, wh}] += value;
                sites[{part, ft}] += value;
            }
        }
        if (warehouses.empty())
            return true;

        Statement whRead = connection.Prepare(rewriter.Rewrite(QStringLiteral(
            "SELECT InvCurr, InvAvgPrice FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?")));
        Statement whWrite = connection.Prepare(rewriter.Rewrite(QStringLiteral(
            "UPDATE T0101013 SET InvAvgValue = ?, InvAvgPrice = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?")));
        // One read and one write are prepared and bound again for each key. The map is ordered, so
        // rows are updated in the order of item, site and warehouse.
        for (const auto& [key, value] : warehouses) {
            const auto& [part, ft, wh] = key;
            const QList<Variant> where{Variant(part), Variant(ft), Variant(wh)};
            whRead.ClearBindings();
            whRead.BindAll(where);
            // Movement lines without a stock row are passed over; no row is created here.
            if (!whRead.Next()) {
                whRead.Reset();
                continue;
            }
            const Decimal qty = Value(whRead.Value(0));
            // A value of 70 over a quantity of 20 gives 3.5. At 0 or below a division would fail
            // or give a meaningless price, so the old one is written back; it has to be fetched
            // before the Reset that ends the read.
            const Variant price = qty.Sign() > 0 ? DecimalVariant(Decimal::Divide(value, qty, PriceDigits))
                                                 : whRead.Value(1);
            whRead.Reset();
            whWrite.ClearBindings();
            whWrite.BindAll({DecimalVariant(value.Round(PriceDigits)), price, where[0], where[1], where[2]});
            whWrite.Execute();
            whWrite.Reset();
        }
        Statement ftRead = connection.Prepare(
            rewriter.Rewrite(QStringLiteral("SELECT FTCurr, FTAvgPrice FROM T0101015 WHERE FTPartID = ? AND FTFTCode = ?")));
        Statement ftWrite = connection.Prepare(rewriter.Rewrite(
            QStringLiteral("UPDATE T0101015 SET FTAvgValue = ?, FTAvgPrice = ? WHERE FTPartID = ? AND FTFTCode = ?")));
        // The same steps for the site rows, with the quantity taken from the site row itself and
        // not added up from the warehouses.
        for (const auto& [key, value] : sites) {
            const QList<Variant> where{Variant(key.first), Variant(key.second)};
            ftRead.ClearBindings();
            ftRead.BindAll(where);
            if (!ftRead.Next()) {
                ftRead.Reset();
                continue;
            }
            const Decimal qty = Value(ftRead.Value(0));
            const Variant price = qty.Sign() > 0 ? DecimalVariant(Decimal::Divide(value, qty, PriceDigits))
                                                 : ftRead.Value(1);
            ftRead.Reset();
            ftWrite.ClearBindings();
            ftWrite.BindAll({DecimalVariant(value.Round(PriceDigits)), price, where[0], where[1]});
            ftWrite.Execute();
            ftWrite.Reset();
        }
        return true;
    });
}

// Builds only the text and its values and touches no database. The text starts with AND, so it
// needs a WHERE condition in front of it.
Condition FilterCondition(const BatchFilter& f)
{
    Condition c;
    const auto add = [&](const QString& text, const Variant& value) {
        c.text += text;
        c.values.append(value);
    };
    add(QStringLiteral("AND DocDate >= ?"), Variant(platform::DateTime::FromDate(f.begin)));
    // The bound is the day after the end, exclusive, so documents with a time on the last day are
    // kept: an end of 31 March gives DocDate before 1 April.
    add(QStringLiteral(" AND DocDate < ?"), Variant(platform::DateTime::FromDate(f.end.addDays(1))));
    // Lines of type 3505 count only when they have an incoming quantity, both in the mixed choice
    // and when picked alone.
    if (f.objType == 0)
        c.text += QStringLiteral(" AND (ObjType = 3511 OR ObjType = 3517 OR (ObjType = 3505 AND "
                                 "(ISNULL(InPackQty,0) <> 0 OR ISNULL(InQty,0) <> 0)))");
    else if (f.objType == 3505)
        c.text += QStringLiteral(" AND (ObjType = 3505 AND (ISNULL(InPackQty,0) <> 0 OR ISNULL(InQty,0) <> 0))");
    else
        add(QStringLiteral(" AND ObjType = ?"), Variant(f.objType));
    // A NULL price counts as 0, and a price on either side keeps the line out.
    if (!f.withPriced)
        c.text += QStringLiteral(" AND (ISNULL(InPrice,0)=0 AND ISNULL(OutPrice,0)=0)");
    const auto range = [&](const char* column, const CodeRange& r) {
        const QString col = QLatin1String(column);
        if (!r.from.isEmpty() && !r.to.isEmpty()) {
            add(QStringLiteral(" AND %1 >= ?").arg(col), Variant(r.from));
            add(QStringLiteral(" AND %1 <= ?").arg(col), Variant(r.to));
        } else if (!r.from.isEmpty()) {
            add(QStringLiteral(" AND %1 = ?").arg(col), Variant(r.from));
        } else if (!r.to.isEmpty()) {
            add(QStringLiteral(" AND %1 <= ?").arg(col), Variant(r.to));
        }
    };
    range("MCCode", f.itemClass);
    range("PartCode", f.item);
    range("WHCode", f.warehouse);
    range("DeptCode", f.department);
    range("EmpCode", f.employee);
    range("SuppCode", f.supplier);
    range("CustCode", f.customer);
    // The position in the array is the number in the column name, from DefProp0 to DefProp9; an
    // empty text sets no condition.
    for (int j = 0; j < 10; ++j) {
        if (f.props[j].isEmpty())
            continue;
        if (f.propContains[j])
            add(QStringLiteral(" AND DefProp%1 LIKE ?").arg(j), Variant(QLatin1Char('%') + f.props[j] + QLatin1Char('%')));
        else
            add(QStringLiteral(" AND DefProp%1 = ?").arg(j), Variant(f.props[j]));
    }
    return c;
}

int BatchUpdate(platform::sql::Connection& connection, const BatchFilter& filter)
{
    if (!connection.InTransaction())
        throw platform::DataError(QStringLiteral("批量更新单价必须在事务中进行。"));
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    const Condition condition = FilterCondition(filter);
    // The lines as the price entry lists them, with the columns the
    // conditions name.
    const QString lines = QStringLiteral(
        "SELECT L.InOutID, H.PostTag, H.DocDate, L.ObjType, L.InPackQty, L.InQty, L.InPrice, L.OutPrice, "
        "M.MCCode, L.PartCode, L.WHCode, D.DeptCode, E.EmpCode, S.SuppCode, C.CustCode, "
        "L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, "
        "L.DefProp8, L.DefProp9 "
        "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
        "LEFT JOIN T0101010 P ON P.PartID = L.PartID LEFT JOIN T0101001 M ON M.MCID = P.MCID "
        "LEFT JOIN T0100020 D ON D.DeptID = H.DeptID LEFT JOIN T0100025 E ON E.EmpID = H.EmpID "
        "LEFT JOIN T0103010 S ON S.SupplierID = H.SupplierID LEFT JOIN T0108010 C ON C.CustomerID = H.CustomerID");
    // The joined select is wrapped as TS so that the condition can use bare column names; some,
    // such as ObjType, would be ambiguous among the joined tables.
    const QString keys = QStringLiteral("SELECT InOutID FROM (") + lines + QStringLiteral(") TS WHERE PostTag = 0 ") +
                         condition.text;
    int changed = 0;
    RoutineSavepoint::Run(connection, QStringLiteral("tally_price_batch"), [&] {
        // The chosen lines with their quantities; each amount is the
        // quantity × price at 2 decimals (half away from zero) in exact
        // decimals, as the line entry computes it.
        struct Line {
            int id;
            Decimal inQty, outQty;
        };
        // Read out completely before the first update, as the updates change InPrice and OutPrice,
        // which the filter itself may test.
        std::vector<Line> chosen;
        {
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT K.InOutID, K.InQty, K.OutQty FROM T0101059 K WHERE K.InOutID IN (") + keys +
                    QStringLiteral(")"),
                condition.values);
            while (st.Next())
                chosen.push_back({st.Value(0).ToInt(), Value(st.Value(1)), Value(st.Value(2))});
        }
        const Variant n(filter.enterID);
        const Variant none = Variant::Null();
        // Rounded before it is multiplied, so the stored amount matches the stored price; no price
        // means NULL for price and amount.
        const Variant price = filter.price ? DecimalVariant(filter.price->Round(PriceDigits)) : none;
        Statement in = connection.Prepare(rewriter.Rewrite(
            QStringLiteral("UPDATE T0101059 SET InPrice = ?, InTotal = ?, EnterID = ? WHERE InOutID = ?")));
        Statement out = connection.Prepare(rewriter.Rewrite(
            QStringLiteral("UPDATE T0101059 SET OutPrice = ?, OutTotal = ?, EnterID = ? WHERE InOutID = ?")));
        // A quantity of 3 at 1.255 is 3.765 and is stored as 3.77.
        const auto write = [&](Statement& st, const Decimal& qty, int id) {
            const Variant total =
                filter.price ? DecimalVariant((qty * filter.price->Round(PriceDigits)).Round(AmountDigits)) : none;
            st.ClearBindings();
            st.BindAll({price, total, n, Variant(id)});
            st.Execute();
            st.Reset();
            ++changed;
        };
        // Each side is written by its own quantity; a line with neither is left as it is and does
        // not get the entry number.
        for (const Line& line : chosen) {
            if (!line.inQty.IsZero())
                write(in, line.inQty, line.id);
            if (!line.outQty.IsZero())
                write(out, line.outQty, line.id);
        }
        return true;
    });
    return changed;
}

} // namespace StockPriceEntry
