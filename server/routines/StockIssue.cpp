#include "server/routines/StockIssue.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/Money.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/UnitConversion.h"

#include <map>
#include <optional>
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
    QString itemUM;
    QString ftUnit;       // the plant row's unit; empty when the row is missing
    QString invUnit;      // the warehouse row's unit
    bool hasPlantRow = false;
    bool hasWarehouseRow = false;
};

// A statement rendered and prepared on its first run and bound again for
// every later one (the texts below run once per line).
class Repeated {
public:
    explicit Repeated(QString text) : m_text(std::move(text)) {}
    qint64 Run(platform::sql::Connection& connection, GatewayQuery& query, const QList<Variant>& values)
    {
        if (!m_statement) {
            const GatewayQuery::Prepared p = query.RenderPositional(m_text, values, false);
            m_statement.emplace(connection.Prepare(p.sql));
            m_order = p.order;
        } else {
            m_statement->Reset();
            m_statement->ClearBindings();
        }
        for (int k = 0; k < m_order.size(); ++k)
            m_statement->Bind(k + 1, values[m_order[k]]);
        return m_statement->Execute();
    }

private:
    QString m_text;
    std::optional<Statement> m_statement;
    QList<int> m_order;
};

bool SameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Qty in `from` as a quantity in `to`: the conversion of P0000003 (the
// item's factors of both units, rounded to 6 decimals). The conversion
// rows of all the bill's items are read in one query and the factors kept
// for the bill's other lines.
class Converter {
public:
    Converter(GatewayQuery& query, int docEntry)
        : m_factors(query, QStringLiteral("SELECT PartID FROM T0352120 WHERE DocEntry = ?"), {Variant(docEntry)})
    {
    }
    double Convert(int partID, const QString& from, const QString& to, double qty)
    {
        if (from.isEmpty() || to.isEmpty() || SameCode(from, to))
            return qty;
        return platform::sql::RoundMoney(qty * m_factors.BaseUnitsPer(partID, from) / m_factors.BaseUnitsPer(partID, to));
    }

private:
    UnitConversion::ItemFactors m_factors;
};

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

// The item's code, and its name after a blank when it has one (read only
// for a refusal's text).
QString ItemText(GatewayQuery& query, int partID, bool withName)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT PartCode, PartDesc FROM T0101010 WHERE PartID = ?"),
                                       {Variant(partID)});
    if (!st.Next())
        return QString::number(partID);
    const QString code = Text(st, "PartCode");
    const QString name = withName ? Text(st, "PartDesc") : QString();
    return name.isEmpty() ? code : code + u' ' + name;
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
    const QString item = ItemText(query, line.partID, true);
    const QString warehouse = whName.isEmpty() ? whCode : whCode + u' ' + whName;
    return QStringLiteral("存货“%1”在仓库“%2”的库存不足：现存 %3，出库 %4，短缺 %5%6。")
        .arg(item, warehouse, QuantityText(onHand), QuantityText(wanted), QuantityText(wanted - onHand), unitName);
}

// Moves the bill's lines; false with errorText set when stock control refuses.
bool Move(platform::sql::Connection& connection, GatewayQuery& query, int docEntry, bool ctrQty, QString& errorText)
{
    if (query.ExecuteStatement(QStringLiteral("UPDATE T0352100 SET StockTag = 1 "
                                              "WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"),
                               {Variant(docEntry)}) == 0)
        return true;

    Variant docDate;
    std::vector<Line> lines;
    {
        // Each line at its own plant and warehouse, else the header's, with
        // the units of the stock rows it leaves.
        Statement st = query.OpenStatement(
            QStringLiteral(
                "SELECT TX.*, F.FTUM, F.FTPartID AS PlantRow, W.InvUM, W.InvPartID AS WarehouseRow FROM "
                "(SELECT L.DocIt, L.PartID, L.Qty, L.UMCode, H.DocDate, P.UMCode AS ItemUM, "
                "COALESCE(NULLIF(L.FTCode, ''), H.FTCode) AS LineFT, COALESCE(NULLIF(L.WHCode, ''), H.WHCode) AS LineWH "
                "FROM T0352120 L INNER JOIN T0352100 H ON H.DocEntry = L.DocEntry "
                "INNER JOIN T0101010 P ON P.PartID = L.PartID "
                "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1) TX "
                "LEFT OUTER JOIN T0101015 F ON F.FTPartID = TX.PartID AND F.FTFTCode = TX.LineFT "
                "LEFT OUTER JOIN T0101013 W ON W.InvPartID = TX.PartID AND W.InvFTCode = TX.LineFT "
                "AND W.InvWHCode = TX.LineWH ORDER BY TX.DocIt"),
            {Variant(docEntry)});
        // Columns by position, looked up once.
        enum Column { PartID, Qty, UMCode, LineFT, LineWH, ItemUM, FTUM, InvUM, PlantRow, WarehouseRow, DocDate,
                      ColumnCount };
        static const char* const names[ColumnCount] = {"PartID", "Qty",      "UMCode",   "LineFT",
                                                       "LineWH", "ItemUM",   "FTUM",     "InvUM",
                                                       "PlantRow", "WarehouseRow", "DocDate"};
        int at[ColumnCount] = {};
        const auto text = [&](Column c) {
            const Variant v = st.Value(at[c]);
            return v.IsEmpty() ? QString() : v.ToString().trimmed();
        };
        while (st.Next()) {
            if (lines.empty()) {
                for (int c = 0; c < ColumnCount; ++c)
                    if ((at[c] = st.ColumnIndex(QString::fromLatin1(names[c]))) < 0)
                        throw platform::SqlError(QStringLiteral("the result has no column %1").arg(QLatin1StringView(names[c])));
            }
            Line line;
            line.partID = st.Value(at[PartID]).ToInt();
            const Variant qty = st.Value(at[Qty]);
            line.qty = qty.IsEmpty() ? 0.0 : qty.ToDouble();
            line.umCode = text(UMCode);
            line.ftCode = text(LineFT);
            line.whCode = text(LineWH);
            line.itemUM = text(ItemUM);
            line.ftUnit = text(FTUM);
            line.invUnit = text(InvUM);
            line.hasPlantRow = !st.Value(at[PlantRow]).IsEmpty();
            line.hasWarehouseRow = !st.Value(at[WarehouseRow]).IsEmpty();
            if (docDate.IsEmpty())
                docDate = st.Value(at[DocDate]);
            lines.push_back(std::move(line));
        }
    }

    Converter converter(query, docEntry);
    Repeated warehouseOut(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, "
        "InvAvgValue = CASE WHEN InvAvgPrice IS NULL THEN InvAvgValue "
        "ELSE COALESCE(InvAvgValue, 0) - ? * InvAvgPrice END, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"));
    Repeated warehouseOutGuarded(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, "
        "InvAvgValue = CASE WHEN InvAvgPrice IS NULL THEN InvAvgValue "
        "ELSE COALESCE(InvAvgValue, 0) - ? * InvAvgPrice END, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvCurr >= ?"));
    Repeated plantOut(QStringLiteral("UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
                                     "FTAvgValue = CASE WHEN FTAvgPrice IS NULL THEN FTAvgValue "
                                     "ELSE COALESCE(FTAvgValue, 0) - ? * FTAvgPrice END, FTOutDate = ? "
                                     "WHERE FTPartID = ? AND FTFTCode = ?"));
    // Stock rows this run made (a second line of the same item finds them).
    std::map<QString, QString> madeUnits;
    const auto key = [](const Line& l, const QString& wh) {
        return QString::number(l.partID) + u'\x1f' + l.ftCode + u'\x1f' + wh;
    };

    for (Line& line : lines) {
        if (line.ftCode.isEmpty() || line.whCode.isEmpty()) {
            errorText = QStringLiteral("存货“%1”的出库行没有场所或仓库，不能出库。").arg(ItemText(query, line.partID, false));
            return false;
        }
        const QString lineUnit = line.umCode.isEmpty() ? line.itemUM : line.umCode;
        if (!line.hasPlantRow) {
            const auto made = madeUnits.find(key(line, QString()));
            if (made != madeUnits.end()) {
                line.ftUnit = made->second;
            } else {
                line.ftUnit = line.itemUM;
                query.ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTLastDate, "
                                                      "FTInitDate) VALUES (?, ?, ?, ?, ?)"),
                                       {Variant(line.partID), Variant(line.ftCode), Variant(line.ftUnit), docDate, docDate});
                madeUnits[key(line, QString())] = line.ftUnit;
            }
        }
        if (line.ftUnit.isEmpty())
            line.ftUnit = line.itemUM;
        if (!line.hasWarehouseRow) {
            const auto made = madeUnits.find(key(line, line.whCode));
            if (made != madeUnits.end()) {
                line.invUnit = made->second;
            } else {
                line.invUnit = line.ftUnit;
                query.ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, "
                                                      "InvLastDate, StockOpeningDate) VALUES (?, ?, ?, ?, ?, ?)"),
                                       {Variant(line.partID), Variant(line.ftCode), Variant(line.whCode),
                                        Variant(line.invUnit), docDate, docDate});
                madeUnits[key(line, line.whCode)] = line.invUnit;
            }
        }
        if (line.invUnit.isEmpty())
            line.invUnit = line.ftUnit;
        const double invQty = converter.Convert(line.partID, lineUnit, line.invUnit, line.qty);
        const double ftQty =
            SameCode(line.ftUnit, line.invUnit) ? invQty : converter.Convert(line.partID, lineUnit, line.ftUnit, line.qty);

        // The warehouse row: check and decrement in one statement.
        const bool guarded = ctrQty && invQty > 0;
        QList<Variant> values{Variant(invQty), Variant(invQty), docDate, Variant(line.partID), Variant(line.ftCode),
                              Variant(line.whCode)};
        if (guarded)
            values.append(Variant(invQty));
        if ((guarded ? warehouseOutGuarded : warehouseOut).Run(connection, query, values) == 0) {
            if (!guarded)
                throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemText(query, line.partID, false)));
            errorText = ShortageText(query, line, line.ftCode, line.whCode, line.invUnit, invQty);
            return false;
        }
        plantOut.Run(connection, query,
                     {Variant(ftQty), Variant(ftQty), Variant(ftQty), docDate, Variant(line.partID), Variant(line.ftCode)});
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
