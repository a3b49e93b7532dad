/*
 * Reprices stock and moves it for two kinds of bills: one adds cost to rows already in stock, the
 * other turns some items into others. Both movements read the bill's lines joined to their header,
 * find each line's warehouse and plant rows, change the two rows side by side and write the
 * resulting value back to the line. The value field of a line carries the amount between these
 * steps, so it must be set before the rows or the line are updated. A false return comes with
 * errorText set and may follow updates of earlier lines, so the caller has to roll back.
 */
#include "server/routines/StockIssueValue.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/routines/UnitConversion.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockIssueValue {

namespace {

// Amounts are kept to the fen.
constexpr int AmountDigits = 2;

// Trimming lets codes and units padded with blanks compare equal to literals such as "01", and
// turns a blank-only text into an empty one, which the fallbacks test for.
QString Text(const Variant& v) { return v.IsEmpty() ? QString() : v.ToString().trimmed(); }

// One bill line on its way through a movement. ReadLines fills everything except value, whUnit and
// ftUnit: FindRows sets the two units, and the movement sets value before AddToRows or WritePost
// reads it.
struct ValueLine {
    int docIt = 0;
    int partID = 0;
    // Counted in the line's own unit; it has to be converted before it touches a stock row.
    Decimal qty;
    QString unit;       // the line's unit, else the item's
    QString itemUM;
    QString ftCode;
    QString whCode;
    QString builtup;
    Decimal rate;       // CostRate
    Decimal amount;     // ItTotal
    Decimal value;      // what the movement gives the line
    QString whUnit;     // the warehouse row's unit, the plant row's
    QString ftUnit;
};

// The bill's lines of items kept in stock, each at its own plant and
// warehouse, else the header's.
std::vector<ValueLine> ReadLines(GatewayQuery& query, const char* header, const char* lines, const char* extra,
                                 int docEntry, Variant& docDate, QString& docType)
{
    // The inner join to the item table drops lines of items not kept in stock, so callers never
    // see them. The extra columns come last in the select list, after a comma, so a caller that
    // needs none still has to pass a harmless expression.
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT L.DocIt, L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, H.DocDate, H.DocType, "
                       "COALESCE(NULLIF(L.FTCode, ''), H.FTCode) AS LineFT, "
                       "COALESCE(NULLIF(L.WHCode, ''), H.WHCode) AS LineWH, L.ItTotal, %3 "
                       "FROM %2 L INNER JOIN %1 H ON H.DocEntry = L.DocEntry "
                       "INNER JOIN T0101010 P ON P.PartID = L.PartID "
                       "WHERE L.DocEntry = ? AND P.StockMag = 1 ORDER BY L.DocIt")
            .arg(QLatin1String(header), QLatin1String(lines), QLatin1String(extra)),
        {Variant(docEntry)});
    std::vector<ValueLine> out;
    while (st.Next()) {
        // The header's date and type repeat on every row. With no row at all both outputs keep
        // what the caller passed in.
        docDate = st.Value(QStringLiteral("DocDate"));
        docType = Text(st.Value(QStringLiteral("DocType")));
        ValueLine line;
        line.docIt = st.Value(QStringLiteral("DocIt")).ToInt();
        line.partID = st.Value(QStringLiteral("PartID")).ToInt();
        line.qty = Decimal::FromVariant(st.Value(QStringLiteral("Qty")));
        line.itemUM = Text(st.Value(QStringLiteral("ItemUM")));
        line.unit = Text(st.Value(QStringLiteral("UMCode")));
        if (line.unit.isEmpty())
            line.unit = line.itemUM;
        line.ftCode = Text(st.Value(QStringLiteral("LineFT")));
        line.whCode = Text(st.Value(QStringLiteral("LineWH")));
        line.amount = Decimal::FromVariant(st.Value(QStringLiteral("ItTotal"))).Round(AmountDigits);
        // Only the form conversion selects these columns; for the cost allocation the mark stays
        // empty and the rate 0.
        if (st.ColumnIndex(QStringLiteral("Builtup")) >= 0) {
            line.builtup = Text(st.Value(QStringLiteral("Builtup"))).toUpper();
            line.rate = Decimal::FromVariant(st.Value(QStringLiteral("CostRate")));
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Names the item in refusal texts as code and description; it falls back to the bare number when
// the item is not found, and to the code when the description is empty.
QString ItemText(GatewayQuery& query, int partID)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT PartCode, PartDesc FROM T0101010 WHERE PartID = ?"),
                                       {Variant(partID)});
    if (!st.Next())
        return QString::number(partID);
    const QString code = Text(st.Value(0)), name = Text(st.Value(1));
    return name.isEmpty() ? code : code + u' ' + name;
}

QString WarehouseText(GatewayQuery& query, const ValueLine& line)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT WHName FROM T0100030 WHERE FTCode = ? AND WHCode = ?"),
                                       {Variant(line.ftCode), Variant(line.whCode)});
    const QString name = st.Next() ? Text(st.Value(0)) : QString();
    return name.isEmpty() ? line.whCode : line.whCode + u' ' + name;
}

// The line's warehouse and plant rows' units (the item's unit where a row
// names none); false when a row is missing and `make` is off. With `make`
// a missing row is made with 0 stock in the item's unit.
bool FindRows(GatewayQuery& query, ValueLine& line, const Variant& docDate, bool make)
{
    // Both lookups run before anything is inserted, so with make off a false return has written
    // nothing. Each statement sits in its own block and is destroyed before the next one is
    // opened.
    bool plantFound = false, warehouseFound = false;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT FTUM FROM T0101015 WHERE FTPartID = ? AND FTFTCode = ?"),
                                           {Variant(line.partID), Variant(line.ftCode)});
        if ((plantFound = st.Next()))
            line.ftUnit = Text(st.Value(0));
    }
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT InvUM FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
            {Variant(line.partID), Variant(line.ftCode), Variant(line.whCode)});
        if ((warehouseFound = st.Next()))
            line.whUnit = Text(st.Value(0));
    }
    if ((!plantFound || !warehouseFound) && !make)
        return false;
    if (line.ftUnit.isEmpty())
        line.ftUnit = line.itemUM;
    // A warehouse row without a unit takes the plant row's unit, not directly the item's: with an
    // item in PCS and a plant row in KG, a new warehouse row is made in KG. That keeps warehouse
    // quantities summable to the plant quantity.
    if (line.whUnit.isEmpty())
        line.whUnit = line.ftUnit;
    if (!plantFound)
        query.ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTLastDate, FTInitDate) "
                                              "VALUES (?, ?, ?, ?, ?)"),
                               {Variant(line.partID), Variant(line.ftCode), Variant(line.ftUnit), docDate, docDate});
    if (!warehouseFound)
        query.ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, "
                                              "InvLastDate, StockOpeningDate) VALUES (?, ?, ?, ?, ?, ?)"),
                               {Variant(line.partID), Variant(line.ftCode), Variant(line.whCode), Variant(line.whUnit),
                                docDate, docDate});
    return true;
}

// The line's value and price after the movement. A line leaving stock
// keeps its value negative (PostTotal, PostTotalFC), as the posting of the
// form conversion reads it: the leaving lines are its credits, whatever
// the header's type; the price stays the value per unit.
void WritePost(GatewayQuery& query, const char* lines, int docEntry, const ValueLine& line, bool leaving = false)
{
    const Variant value = (leaving ? -line.value : line.value).ToVariant();
    // The price is taken from the unsigned value, so a leaving line of 4 units worth 50.00 gets
    // PostTotal -50.00 and PostPrice 12.5. A quantity of 0 gives a null price instead of a
    // division by zero.
    const Variant price = line.qty.Sign() != 0 ? Decimal::Divide(line.value, line.qty, 6).ToVariant() : Variant::Null();
    query.ExecuteStatement(QStringLiteral("UPDATE %1 SET PostTotal = ?, PostTotalFC = ?, PostPrice = ? "
                                          "WHERE DocEntry = ? AND DocIt = ?")
                               .arg(QLatin1String(lines)),
                           {value, value, price, Variant(docEntry), Variant(line.docIt)});
}

// Adds `value` (and `qty` in the rows' units, 0 for a value only) to both
// rows; the average prices become value / quantity while it is above 0.
void AddToRows(GatewayQuery& query, const ValueLine& line, const Decimal& whQty, const Decimal& ftQty,
               const Variant& docDate)
{
    // The rows must exist already, as the UPDATE counts are not looked at here; callers run
    // FindRows first.
    const Variant v = line.value.ToVariant(), q = whQty.ToVariant(), f = ftQty.ToVariant();
    // The warehouse quantity picks the date column for both rows: a value-only change must not
    // pass for a receipt, so it dates InvLastDate and FTLastDate instead of the in-dates.
    const char* dateColumn = whQty.Sign() != 0 ? "InvInDate" : "InvLastDate";
    const char* ftDateColumn = whQty.Sign() != 0 ? "FTInDate" : "FTLastDate";
    // In standard SQL the right-hand sides read the row as it was before the UPDATE, which is why
    // the price expression adds the quantity and value again. With 10 on hand worth 100.00 and 5
    // entering at 80.00, the price becomes 180 / 15 = 12. When the new quantity is 0 or less, the
    // old price stays.
    query.ExecuteStatement(QStringLiteral("UPDATE T0101013 SET InvCurr = COALESCE(InvCurr, 0) + ?, "
                                          "InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
                                          "InvAvgPrice = CASE WHEN COALESCE(InvCurr, 0) + ? > 0 THEN "
                                          "(COALESCE(InvAvgValue, 0) + ?) / (COALESCE(InvCurr, 0) + ?) ELSE InvAvgPrice END, "
                                          "%1 = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?")
                               .arg(QLatin1String(dateColumn)),
                           {q, v, q, v, q, docDate, Variant(line.partID), Variant(line.ftCode), Variant(line.whCode)});
    query.ExecuteStatement(QStringLiteral("UPDATE T0101015 SET FTCurr = COALESCE(FTCurr, 0) + ?, "
                                          "FTUsable = COALESCE(FTUsable, 0) + ?, "
                                          "FTAvgValue = COALESCE(FTAvgValue, 0) + ?, "
                                          "FTAvgPrice = CASE WHEN COALESCE(FTCurr, 0) + ? > 0 THEN "
                                          "(COALESCE(FTAvgValue, 0) + ?) / (COALESCE(FTCurr, 0) + ?) ELSE FTAvgPrice END, "
                                          "%1 = ? WHERE FTPartID = ? AND FTFTCode = ?")
                               .arg(QLatin1String(ftDateColumn)),
                           {f, f, v, f, v, f, docDate, Variant(line.partID), Variant(line.ftCode)});
}

// ReadLines has already fallen back to the header's codes, so an empty code here means neither
// line nor header names one. Without both codes the row keys would be incomplete.
bool HasPlace(GatewayQuery& query, const ValueLine& line, QString& errorText)
{
    if (!line.ftCode.isEmpty() && !line.whCode.isEmpty())
        return true;
    errorText = QStringLiteral("存货“%1”的单据行没有场所或仓库。").arg(ItemText(query, line.partID));
    return false;
}

} // namespace

// Rounds all parts but the last and gives the last the remainder: 100.00 by weights 1, 1, 1 gives
// 33.33, 33.33 and 33.34. The total should itself have no more than the given digits, or the last
// share carries the excess.
std::vector<Decimal> Shares(const Decimal& total, const std::vector<Decimal>& weights, int digits)
{
    std::vector<Decimal> shares(weights.size());
    // The early return protects the call to back() below, which is undefined on an empty vector.
    if (weights.empty())
        return shares;
    Decimal sum;
    for (const Decimal& w : weights)
        sum += w;
    const bool equal = sum.Sign() <= 0;
    Decimal given;
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        // The division keeps six digits more than the result, so the rounding to the final digits
        // works on a finer quotient.
        const Decimal part = equal ? Decimal::Divide(total, Decimal::FromUnits(qint64(weights.size()), 0), digits + 6)
                                   : Decimal::Divide(total * weights[i], sum, digits + 6);
        shares[i] = part.Round(digits);
        given += shares[i];
    }
    shares.back() = total - given;
    return shares;
}

// Puts each line's amount on its existing rows through AddToRows with zero quantities, so only
// value and average price change. An allocation of 20.00 to a row of 10 units worth 100.00 lifts
// its price from 10 to 12. No quantity moves, so neither unit conversion nor stock control plays a
// part.
bool MoveCostAllocation(GatewayQuery& query, UnitConversion::BillUnits& units, int docEntry, bool ctrQty,
                        QString& errorText)
{
    (void)units;
    (void)ctrQty;
    Variant docDate;
    QString docType;
    std::vector<ValueLine> lines = ReadLines(query, "T0350600", "T0350620", "0 AS NoExtra", docEntry, docDate, docType);
    for (ValueLine& line : lines) {
        // A line with nothing to allocate is passed over before the checks, so it needs neither a
        // place nor stock rows, and its Post columns are not written.
        if (line.amount.Sign() == 0)
            continue;
        if (!HasPlace(query, line, errorText))
            return false;
        // Rows are not created here: a cost belongs to stock that is already recorded, and a new
        // row would hold value without quantity.
        if (!FindRows(query, line, docDate, false)) {
            errorText = QStringLiteral("存货“%1”在仓库“%2”没有库存，不能分摊费用。")
                            .arg(ItemText(query, line.partID), WarehouseText(query, line));
            return false;
        }
        line.value = line.amount;
        AddToRows(query, line, Decimal(), Decimal(), docDate);
        WritePost(query, "T0350620", docEntry, line);
    }
    // The header's total is the lines' allocation, whatever the client sent.
    query.ExecuteStatement(QStringLiteral("UPDATE T0350600 SET DocTotal = (SELECT SUM(L.ItTotal) FROM T0350620 L "
                                          "WHERE L.DocEntry = ?) WHERE DocEntry = ?"),
                           {Variant(docEntry), Variant(docEntry)});
    return true;
}

// Works in two passes: the leaving lines first, because their summed value is what the entering
// lines share, then the entering ones. An item that leaves and re-enters the same row therefore
// leaves at the price from before its return.
bool MoveFormConversion(GatewayQuery& query, UnitConversion::BillUnits& units, int docEntry, bool ctrQty,
                        QString& errorText)
{
    Variant docDate;
    QString docType;
    std::vector<ValueLine> lines =
        ReadLines(query, "T0350500", "T0350520", "L.Builtup, L.CostRate", docEntry, docDate, docType);
    // By the header's type: "01" puts the "C" lines into stock.
    const QString entering = docType == QLatin1String("01") ? QStringLiteral("C") : QStringLiteral("D");
    // These point into the lines vector, which must not grow or shrink while they are in use.
    std::vector<ValueLine*> in, out;
    for (ValueLine& line : lines) {
        // Skipped lines do not count for either side, so a bill whose entering lines all have
        // quantity 0 is refused below.
        if (line.qty.Sign() == 0)
            continue;
        if (!HasPlace(query, line, errorText))
            return false;
        (line.builtup == entering ? in : out).push_back(&line);
    }
    if (in.empty() || out.empty()) {
        errorText = QStringLiteral("形态转换单需要转换前和转换后的存货行。");
        return false;
    }
    Decimal leaving;
    for (ValueLine* line : out) {
        if (!FindRows(query, *line, docDate, false)) {
            errorText = QStringLiteral("存货“%1”在仓库“%2”没有库存，不能出库。")
                            .arg(ItemText(query, line->partID), WarehouseText(query, *line));
            return false;
        }
        // The two rows may be kept in different units, so each gets its own converted quantity
        // while both lose the same value.
        const Decimal whQty = units.Convert(line->partID, line->unit, line->whUnit, line->qty);
        const Decimal ftQty = units.Convert(line->partID, line->unit, line->ftUnit, line->qty);
        Decimal onHand, price;
        {
            Statement st = query.OpenStatement(QStringLiteral("SELECT InvCurr, InvAvgPrice FROM T0101013 "
                                                              "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                                               {Variant(line->partID), Variant(line->ftCode), Variant(line->whCode)});
            if (st.Next()) {
                onHand = Decimal::FromVariant(st.Value(0));
                price = Decimal::FromVariant(st.Value(1));
            }
        }
        // Rounded once and then used for both rows, the running total and the line, so all of them
        // agree: 3 units at 3.3333 give 9.9999, booked as 10.00.
        line->value = (whQty * price).Round(AmountDigits);
        const Variant q = whQty.ToVariant(), v = line->value.ToVariant();
        QString sql = QStringLiteral("UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = COALESCE(InvAvgValue, 0) - ?, "
                                     "InvOutDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?");
        QList<Variant> values{q, v, docDate, Variant(line->partID), Variant(line->ftCode), Variant(line->whCode)};
        // Without stock control, or for a quantity that is not positive, the guard is left off and
        // the row may go below zero.
        if (ctrQty && whQty.Sign() > 0) {
            sql += QStringLiteral(" AND InvCurr >= ?");
            values.append(q);
        }
        // The guarded UPDATE decides, not the quantity read above, which only feeds the message.
        // Two lines of 6 against 10 on hand: the first leaves 4, the second changes no row and is
        // refused.
        if (query.ExecuteStatement(sql, values) == 0) {
            errorText = QStringLiteral("存货“%1”在仓库“%2”的库存不足：现存 %3，出库 %4。")
                            .arg(ItemText(query, line->partID), WarehouseText(query, *line),
                                 onHand.Round(6).ToString(), whQty.Round(6).ToString());
            return false;
        }
        query.ExecuteStatement(QStringLiteral("UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
                                              "FTAvgValue = COALESCE(FTAvgValue, 0) - ?, FTOutDate = ? "
                                              "WHERE FTPartID = ? AND FTFTCode = ?"),
                               {ftQty.ToVariant(), ftQty.ToVariant(), v, docDate, Variant(line->partID),
                                Variant(line->ftCode)});
        leaving += line->value;
        WritePost(query, "T0350520", docEntry, *line, true);
    }
    // The value leaving shared among the entering lines by CostRate, else
    // by quantity.
    std::vector<Decimal> weights;
    bool rated = false;
    for (const ValueLine* line : in)
        rated = rated || line->rate.Sign() > 0;
    // Once one entering line has a positive rate, lines without one weigh 0; they get no value,
    // except for a rounding remainder when last. With no rate at all, the quantities count as
    // written on the lines, without conversion to a common unit.
    for (const ValueLine* line : in)
        weights.push_back(rated ? (line->rate.Sign() > 0 ? line->rate : Decimal()) : line->qty);
    const std::vector<Decimal> shares = Shares(leaving, weights, AmountDigits);
    for (size_t i = 0; i < in.size(); ++i) {
        ValueLine& line = *in[i];
        // With make on, FindRows returns true or throws, so its result needs no check; the call is
        // still needed for the two units used in the conversions below.
        FindRows(query, line, docDate, true);
        line.value = shares[i];
        AddToRows(query, line, units.Convert(line.partID, line.unit, line.whUnit, line.qty),
                  units.Convert(line.partID, line.unit, line.ftUnit, line.qty), docDate);
        WritePost(query, "T0350520", docEntry, line);
    }
    return true;
}

} // namespace StockIssueValue
