#include "server/routines/StockIssue.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/UnitConversion.h"

#include <vector>

using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockIssue {

namespace {

const QString SavepointName = QStringLiteral("tally_stock_out");

QString Text(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

double Number(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? 0.0 : v.ToDouble();
}

struct Line {
    int partID = 0;
    double qty = 0;
    QString umCode;
    QString ftCode;
    QString whCode;
    QString partCode;
    QString partDesc;
    QString itemUM;
};

// Qty in `from` as a quantity in `to`, by P0000003.
double Convert(platform::sql::Connection& connection, int partID, const QString& from, const QString& to, double qty)
{
    if (from.isEmpty() || to.isEmpty())
        return qty;
    platform::sql::RoutineParams params{
        {QStringLiteral("@PartID"), platform::ParamDirection::Input, Variant(partID)},
        {QStringLiteral("@SUMCode"), platform::ParamDirection::Input, Variant(from)},
        {QStringLiteral("@DUMCode"), platform::ParamDirection::Input, Variant(to)},
        {QStringLiteral("@Qty"), platform::ParamDirection::InputOutput, Variant(qty)}};
    UnitConversion::P0000003(connection, params);
    return params[3].value.IsEmpty() ? 0.0 : params[3].value.ToDouble();
}

// A quantity as people write it: up to six decimals, no trailing zeros.
QString QuantityText(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString NameOf(GatewayQuery& query, const QString& sql, const QList<Variant>& values)
{
    Statement st = query.OpenStatement(sql, values);
    return st.Next() ? Text(st, "Name") : QString();
}

QString ShortageText(GatewayQuery& query, const Line& line, const QString& ftCode, const QString& whCode,
                     const QString& unit, double wanted)
{
    double onHand = 0;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
            {Variant(line.partID), Variant(ftCode), Variant(whCode)});
        if (st.Next())
            onHand = Number(st, "InvCurr");
    }
    const QString whName = NameOf(query, QStringLiteral("SELECT WHName AS Name FROM T0100030 WHERE FTCode = ? AND WHCode = ?"),
                                  {Variant(ftCode), Variant(whCode)});
    QString unitName = NameOf(query, QStringLiteral("SELECT UMName AS Name FROM T0100045 WHERE UMCode = ?"), {Variant(unit)});
    if (unitName.isEmpty())
        unitName = unit;
    const QString item = line.partDesc.isEmpty() ? line.partCode : line.partCode + u' ' + line.partDesc;
    const QString warehouse = whName.isEmpty() ? whCode : whCode + u' ' + whName;
    return QStringLiteral("存货“%1”在仓库“%2”的库存不足：现存 %3，出库 %4，短缺 %5%6。")
        .arg(item, warehouse, QuantityText(onHand), QuantityText(wanted), QuantityText(wanted - onHand), unitName);
}

// The unit of the warehouse row, made first (0 stock) when missing.
QString WarehouseUnit(GatewayQuery& query, const Line& line, const QString& ftCode, const QString& whCode,
                      const QString& plantUnit, const Variant& docDate)
{
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT InvUM FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
            {Variant(line.partID), Variant(ftCode), Variant(whCode)});
        if (st.Next()) {
            const QString unit = Text(st, "InvUM");
            return unit.isEmpty() ? plantUnit : unit;
        }
    }
    query.ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvLastDate, "
                                          "StockOpeningDate) VALUES (?, ?, ?, ?, ?, ?)"),
                           {Variant(line.partID), Variant(ftCode), Variant(whCode), Variant(plantUnit), docDate, docDate});
    return plantUnit;
}

QString PlantUnit(GatewayQuery& query, const Line& line, const QString& ftCode, const Variant& docDate)
{
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT FTUM FROM T0101015 WHERE FTPartID = ? AND FTFTCode = ?"),
                                           {Variant(line.partID), Variant(ftCode)});
        if (st.Next()) {
            const QString unit = Text(st, "FTUM");
            return unit.isEmpty() ? line.itemUM : unit;
        }
    }
    query.ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTLastDate, FTInitDate) "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {Variant(line.partID), Variant(ftCode), Variant(line.itemUM), docDate, docDate});
    return line.itemUM;
}

// Moves the bill's lines; false with errorText set when stock control refuses.
bool Move(platform::sql::Connection& connection, GatewayQuery& query, int docEntry, bool ctrQty, QString& errorText)
{
    if (query.ExecuteStatement(QStringLiteral("UPDATE T0352100 SET StockTag = 1 "
                                              "WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"),
                               {Variant(docEntry)}) == 0)
        return true;

    QString headFT, headWH;
    Variant docDate;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT FTCode, WHCode, DocDate FROM T0352100 WHERE DocEntry = ?"),
                                           {Variant(docEntry)});
        if (st.Next()) {
            headFT = Text(st, "FTCode");
            headWH = Text(st, "WHCode");
            docDate = st.Value(QStringLiteral("DocDate"));
        }
    }
    std::vector<Line> lines;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT L.PartID, L.Qty, L.UMCode, L.FTCode, L.WHCode, P.PartCode, P.PartDesc, "
                           "P.UMCode AS ItemUM FROM T0352120 L INNER JOIN T0101010 P ON P.PartID = L.PartID "
                           "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"),
            {Variant(docEntry)});
        while (st.Next()) {
            Line line;
            line.partID = st.Value(QStringLiteral("PartID")).ToInt();
            line.qty = Number(st, "Qty");
            line.umCode = Text(st, "UMCode");
            line.ftCode = Text(st, "FTCode");
            line.whCode = Text(st, "WHCode");
            line.partCode = Text(st, "PartCode");
            line.partDesc = Text(st, "PartDesc");
            line.itemUM = Text(st, "ItemUM");
            lines.push_back(std::move(line));
        }
    }

    for (const Line& line : lines) {
        const QString ftCode = line.ftCode.isEmpty() ? headFT : line.ftCode;
        const QString whCode = line.whCode.isEmpty() ? headWH : line.whCode;
        const QString lineUnit = line.umCode.isEmpty() ? line.itemUM : line.umCode;
        const QString ftUnit = PlantUnit(query, line, ftCode, docDate);
        const QString invUnit = WarehouseUnit(query, line, ftCode, whCode, ftUnit, docDate);
        const double invQty = Convert(connection, line.partID, lineUnit, invUnit, line.qty);
        const double ftQty = Convert(connection, line.partID, lineUnit, ftUnit, line.qty);

        // The warehouse row: check and decrement in one statement.
        QString warehouse = QStringLiteral(
            "UPDATE T0101013 SET InvCurr = InvCurr - ?, "
            "InvAvgValue = CASE WHEN InvAvgPrice IS NULL THEN InvAvgValue "
            "ELSE COALESCE(InvAvgValue, 0) - ? * InvAvgPrice END, InvOutDate = ? "
            "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?");
        QList<Variant> values{Variant(invQty), Variant(invQty), docDate, Variant(line.partID), Variant(ftCode),
                              Variant(whCode)};
        const bool guarded = ctrQty && invQty > 0;
        if (guarded) {
            warehouse += QStringLiteral(" AND InvCurr >= ?");
            values.append(Variant(invQty));
        }
        if (query.ExecuteStatement(warehouse, values) == 0) {
            if (!guarded)
                throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(line.partCode));
            errorText = ShortageText(query, line, ftCode, whCode, invUnit, invQty);
            return false;
        }
        query.ExecuteStatement(QStringLiteral("UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
                                              "FTAvgValue = CASE WHEN FTAvgPrice IS NULL THEN FTAvgValue "
                                              "ELSE COALESCE(FTAvgValue, 0) - ? * FTAvgPrice END, FTOutDate = ? "
                                              "WHERE FTPartID = ? AND FTFTCode = ?"),
                               {Variant(ftQty), Variant(ftQty), Variant(ftQty), docDate, Variant(line.partID),
                                Variant(ftCode)});
    }
    return true;
}

} // namespace

void TakeOutOnApproval(platform::sql::Connection& connection, int docEntry, bool ctrQty, QString& errorText)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    connection.Savepoint(SavepointName);
    bool moved = false;
    try {
        moved = Move(connection, query, docEntry, ctrQty, errorText);
    } catch (...) {
        connection.RollbackToSavepoint(SavepointName);
        connection.ReleaseSavepoint(SavepointName);
        throw;
    }
    if (!moved)
        connection.RollbackToSavepoint(SavepointName);
    connection.ReleaseSavepoint(SavepointName);
}

} // namespace StockIssue
