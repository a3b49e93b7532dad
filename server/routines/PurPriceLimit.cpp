/*
 * Finds the first price-controlled line whose local price per line unit exceeds its stored limit
 * and returns the refusal text for it. Tables chooses the tables by document type, and Refusal
 * reads the joined lines in order, converts each price and stops at the first excess. Nothing is
 * written, and an empty string means the approval may go on.
 */
#include "server/routines/PurPriceLimit.h"

#include "platform/core/Decimal.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/UnitConversion.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace PurPriceLimit {

// On false, header and lines keep what the caller put in them. The names are placed straight into
// SQL text, so they must stay fixed literals.
bool Tables(int objectType, const char*& header, const char*& lines)
{
    // The purchase order's lines carry PurPricePol and PurPricLimit; the
    // receipt and invoice take their row here when their tables do.
    if (objectType == 3301) {
        header = "T0330100";
        lines = "T0330120";
        return true;
    }
    return false;
}

QString Refusal(platform::sql::Connection& connection, int objectType, int docEntry, int localDigits)
{
    const char* header = nullptr;
    const char* lines = nullptr;
    if (!Tables(objectType, header, lines))
        return {};
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // Uses the same PurPricePol filter as the line query, so the items gathered here are the ones
    // converted in the loop.
    UnitConversion::BillUnits units(
        query, QStringLiteral("SELECT PartID FROM %1 WHERE DocEntry = ? AND PurPricePol = 1").arg(QLatin1String(lines)),
        {Variant(docEntry)});
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT L.ItNum, L.DocIt, L.ItDesc, L.PartID, L.PurUM, L.UMCode, L.Price, L.ExchRate, L.PurPricLimit, "
                       "H.DocRate, H.DeciDigit FROM %1 L INNER JOIN %2 H ON H.DocEntry = L.DocEntry "
                       "WHERE L.DocEntry = ? AND L.PurPricePol = 1 ORDER BY L.ItNum, L.DocIt")
            .arg(QLatin1String(lines), QLatin1String(header)),
        {Variant(docEntry)});
    const auto value = [&](int i) { return st.Value(i).IsEmpty() ? Decimal() : Decimal::FromVariant(st.Value(i)); };
    // Reading an empty or zero rate as 1 also keeps the division by DocRate defined.
    const auto rate = [&](int i) {
        const Decimal r = value(i);
        return r.IsZero() ? Decimal::FromInteger(1) : r;
    };
    const auto text = [&](int i) { return st.Value(i).IsEmpty() ? QString() : st.Value(i).ToString().trimmed(); };
    while (st.Next()) {
        const int digits = st.Value(10).IsEmpty() ? localDigits : st.Value(10).ToInt();
        // Rounding comes before the unit conversion: price 10 at rate 7 over DocRate 3 with 2
        // digits gives 23.33, and that figure is converted.
        const Decimal local = Decimal::Divide(value(6) * rate(7), rate(9), digits);
        const QString purUM = text(4);
        const QString lineUM = text(5);
        const Decimal perUnit =
            purUM.isEmpty() || lineUM.isEmpty() ? local : units.Convert(st.Value(3).ToInt(), purUM, lineUM, local);
        // A price equal to the limit passes; an empty limit reads as 0.
        if (perUnit > value(8)) {
            const int itNum = st.Value(0).IsEmpty() ? st.Value(1).ToInt() : st.Value(0).ToInt();
            return QStringLiteral("价格限制：第%1行%2存货的采购价格大于最高限制采购价。").arg(itNum).arg(text(2));
        }
    }
    return {};
}

} // namespace PurPriceLimit
