/*
 * Starts the lines of an approved requisition and takes their quantities out of the plan demand
 * they came from. OnSave checks the stored status, then runs TakeDemand and the line update under
 * one savepoint. TakeDemand collects the affected lines, then validates and lowers the demand line
 * by line, so a refusal at a later line also undoes the earlier ones. The approving flag widens
 * both steps from unstarted lines to the whole document.
 */
#include "server/routines/PurRequisition.h"

#include "platform/core/Decimal.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/RoutineSavepoint.h"
#include "server/routines/RoutineValues.h"
#include "server/routines/UnitConversion.h"

#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace PurRequisition {

namespace {

using RoutineValues::Int;
using RoutineValues::Quantity;
using RoutineValues::QuantityText;
using RoutineValues::Text;

// Appended to the WHERE of both the demand query and the line update. The two must select by the
// same test, or a line could start without lowering its demand, or lower it again on the next
// save.
const QString NotStarted = QStringLiteral("(ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')");

// A requisition line that draws on demand; demID comes from the line's BaseIt, and qty is in the
// line's own unit until it is converted.
struct DemandLine {
    int docIt = 0;
    int itNum = 0;
    int partID = 0;
    QString partCode;
    QString unit;
    Decimal qty;
    int demID = 0;
};

// "第n行存货“code”" as the refusals name a line.
QString LineName(const DemandLine& l)
{
    return QStringLiteral("第%1行存货“%2”").arg(l.itNum > 0 ? l.itNum : l.docIt).arg(l.partCode);
}

// Lowers the demand of every starting line taken from it; false with the
// refusal in errorText.
bool TakeDemand(GatewayQuery& query, int docEntry, bool approving, QString& errorText)
{
    std::vector<DemandLine> lines;
    {
        // Zero quantities drop out here, while negative ones are let through so that the loop can
        // refuse them by name.
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT DocIt, ItNum, PartID, COALESCE(NULLIF(PartCode, ''), (SELECT P.PartCode FROM T0101010 P "
                           "WHERE P.PartID = L.PartID)), UMCode, Qty, BaseIt FROM T0330820 L WHERE DocEntry = ? AND "
                           "FromMRP = 1 AND BaseIt > 0 AND Qty <> 0%1 ORDER BY DocIt")
                .arg(approving ? QString() : QStringLiteral(" AND ") + NotStarted),
            {Variant(docEntry)});
        while (st.Next()) {
            DemandLine l;
            l.docIt = Int(st.Value(0));
            l.itNum = Int(st.Value(1));
            l.partID = Int(st.Value(2));
            l.partCode = Text(st.Value(3));
            l.unit = Text(st.Value(4));
            l.qty = Quantity(st.Value(5));
            l.demID = Int(st.Value(6));
            lines.push_back(std::move(l));
        }
    }
    if (lines.empty())
        return true;
    UnitConversion::BillUnits units(query, QStringLiteral("SELECT PartID FROM T0330820 WHERE DocEntry = ?"), {Variant(docEntry)});
    for (const DemandLine& l : lines) {
        if (l.qty < Decimal()) {
            errorText = LineName(l) + QStringLiteral("的请购数量不能小于等于零。");
            return false;
        }
        QString demandUnit;
        QString status;
        Decimal open;
        {
            Statement st = query.OpenStatement(QStringLiteral("SELECT UMCode, ItStatus, OpenQty, PartID FROM T0712020 WHERE DemID = ?"),
                                               {Variant(l.demID)});
            if (!st.Next()) {
                errorText = LineName(l) + QStringLiteral("的需求 %1 不存在，不能请购。").arg(l.demID);
                return false;
            }
            demandUnit = Text(st.Value(0));
            status = Text(st.Value(1));
            open = Quantity(st.Value(2));
            // The items must agree before the quantity is converted, because the conversion uses
            // the line's PartID for both units.
            if (Int(st.Value(3)) != l.partID) {
                errorText = LineName(l) + QStringLiteral("与需求 %1 的存货不同，不能请购。").arg(l.demID);
                return false;
            }
        }
        // Gives these states their own message; the UPDATE repeats the test in case the status
        // changes after this read.
        if (status == QLatin1String("0") || status == QLatin1String("A") || status == QLatin1String("C")) {
            errorText = LineName(l) + QStringLiteral("的需求 %1 已完成、撤销或未下达，不能请购。").arg(l.demID);
            return false;
        }
        // If either unit is blank, the quantity is taken over unconverted.
        const Decimal qty = l.unit.isEmpty() || demandUnit.isEmpty() ? l.qty : units.Convert(l.partID, l.unit, demandUnit, l.qty);
        // Both CASE expressions see OpenQty as it was before the update. With 10 open, taking 4
        // leaves 6 and "Y", taking 10 leaves 0 and "C", and taking 11 matches no row. Two lines on
        // one demand add up: after 6 of 10, a second line of 5 is refused.
        const Variant q = qty.ToVariant();
        // The guard decides what is open: of two sessions taking the last
        // of one demand the later finds it taken.
        const int changed = query.ExecuteStatement(
            QStringLiteral("UPDATE T0712020 SET OpenQty = CASE WHEN OpenQty > ? THEN OpenQty - ? ELSE 0 END, "
                           "ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END "
                           "WHERE DemID = ? AND OpenQty >= ? AND ItStatus NOT IN ('0', 'A', 'C')"),
            {q, q, q, Variant(l.demID), q});
        if (changed == 0) {
            // Reads the open quantity again, since the value fetched earlier may be out of date by
            // now; if the row has gone, the earlier value goes into the message.
            Statement st = query.OpenStatement(QStringLiteral("SELECT OpenQty FROM T0712020 WHERE DemID = ?"), {Variant(l.demID)});
            if (st.Next())
                open = Quantity(st.Value(0));
            errorText = LineName(l) + QStringLiteral("请购 %1，超过需求 %2 的未清数量 %3。").arg(QuantityText(qty)).arg(l.demID).arg(QuantityText(open));
            return false;
        }
    }
    return true;
}

} // namespace

void OnSave(platform::sql::Connection& connection, int docEntry, bool approving, QString& errorText)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT DocStatus FROM T0330800 WHERE DocEntry = ?"), {Variant(docEntry)});
        // A missing document ends here like a draft, without a refusal.
        if (!st.Next() || Text(st.Value(0)) != QLatin1String("AC"))
            return;
    }
    RoutineSavepoint::Run(connection, QStringLiteral("tally_requisition_start"), [&] {
        // Must come before the line update: once ItStatus is "N", a later save's query would no
        // longer find the lines whose demand is still to be lowered.
        if (!TakeDemand(query, docEntry, approving, errorText))
            return false;
        // Covers lines without demand too, so manually entered ones start in the same step.
        query.ExecuteStatement(QStringLiteral("UPDATE T0330820 SET OpenQty = Qty, ItStatus = 'N' WHERE DocEntry = ?%1")
                                   .arg(approving ? QString() : QStringLiteral(" AND ") + NotStarted),
                               {Variant(docEntry)});
        return true;
    });
}

} // namespace PurRequisition
