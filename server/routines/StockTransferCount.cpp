#include "server/routines/StockTransferCount.h"

#include "controls/QXUtils.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/routines/RepeatedStatement.h"
#include "server/routines/UnitConversion.h"

#include <QSet>

#include <optional>
#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockTransferCount {

namespace {

QString Text(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

QString Number(const Decimal& value)
{
    return value.Round(UnitConversion::ResultScale).ToString();
}

QString ItemCode(GatewayQuery& query, int partID)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT PartCode, PartDesc FROM T0101010 WHERE PartID = ?"),
                                       {Variant(partID)});
    if (!st.Next())
        return QString::number(partID);
    const QString code = Text(st.Value(0)), name = Text(st.Value(1));
    return name.isEmpty() ? code : code + u' ' + name;
}

// The stock rows one approval moves: warehouse rows (T0101013) and plant
// rows (T0101015), each in its own unit, made with 0 stock when missing.
// Every change is one prepared UPDATE: quantity and value by signed
// amounts, the average price value / quantity on the way in (kept while
// the quantity is not above 0) and unchanged on the way out, the last
// receipt or issue date the bill's.
class StockRows {
public:
    StockRows(platform::sql::Connection& connection, GatewayQuery& query, Variant docDate)
        : m_connection(connection), m_query(query), m_docDate(std::move(docDate))
    {
    }

    // The unit of a warehouse row read with the bill's lines (`unit` empty
    // and `exists` false when missing: made here in `fallback`).
    QString WarehouseUnit(int partID, const QString& ft, const QString& wh, bool exists, const QString& unit,
                          const QString& fallback)
    {
        if (!unit.isEmpty())
            return unit;
        if (!exists && !m_made.contains(Key(u'W', partID, ft, wh))) {
            m_query.ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, "
                                                    "InvLastDate, StockOpeningDate) VALUES (?, ?, ?, ?, ?, ?)"),
                                     {Variant(partID), Variant(ft), Variant(wh), Variant(fallback), m_docDate, m_docDate});
            m_made.insert(Key(u'W', partID, ft, wh));
        }
        return fallback;
    }
    QString PlantUnit(int partID, const QString& ft, bool exists, const QString& unit, const QString& itemUnit)
    {
        if (!unit.isEmpty())
            return unit;
        if (!exists && !m_made.contains(Key(u'P', partID, ft, QString()))) {
            m_query.ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTLastDate, FTInitDate) "
                                                    "VALUES (?, ?, ?, ?, ?)"),
                                     {Variant(partID), Variant(ft), Variant(itemUnit), m_docDate, m_docDate});
            m_made.insert(Key(u'P', partID, ft, QString()));
        }
        return itemUnit;
    }

    // Rows changed; `guard` (a quantity) refuses a decrement below it.
    qint64 Warehouse(int partID, const QString& ft, const QString& wh, const QString& unit, const Decimal& qty,
                     const Decimal& value, const Decimal* guard = nullptr)
    {
        const bool in = qty.Sign() >= 0;
        QList<Variant> values{qty.ToVariant(), value.ToVariant()};
        if (in)
            values << qty.ToVariant() << value.ToVariant() << qty.ToVariant();
        values << m_docDate << Variant(partID) << Variant(ft) << Variant(wh) << Variant(unit);
        if (guard)
            values << guard->ToVariant();
        return (in ? m_warehouseIn : guard ? m_warehouseOutGuarded : m_warehouseOut).Run(m_connection, m_query, values);
    }
    qint64 Plant(int partID, const QString& ft, const QString& unit, const Decimal& qty, const Decimal& value)
    {
        const bool in = qty.Sign() >= 0;
        QList<Variant> values{qty.ToVariant(), qty.ToVariant(), value.ToVariant()};
        if (in)
            values << qty.ToVariant() << value.ToVariant() << qty.ToVariant();
        values << m_docDate << Variant(partID) << Variant(ft) << Variant(unit);
        return (in ? m_plantIn : m_plantOut).Run(m_connection, m_query, values);
    }

private:
    static QString Key(QChar kind, int partID, const QString& ft, const QString& wh)
    {
        return QString(kind) + QString::number(partID) + u'\x1f' + ft + u'\x1f' + wh;
    }

    platform::sql::Connection& m_connection;
    GatewayQuery& m_query;
    Variant m_docDate;
    QSet<QString> m_made;

    RepeatedStatement m_warehouseIn{QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
        "InvAvgPrice = CASE WHEN InvCurr + ? > 0 THEN (COALESCE(InvAvgValue, 0) + ?) / (InvCurr + ?) ELSE InvAvgPrice END, "
        "InvInDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ?")};
    RepeatedStatement m_warehouseOut{QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ?")};
    RepeatedStatement m_warehouseOutGuarded{QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ? AND InvCurr >= ?")};
    RepeatedStatement m_plantIn{QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr + ?, FTUsable = FTUsable + ?, FTAvgValue = COALESCE(FTAvgValue, 0) + ?, "
        "FTAvgPrice = CASE WHEN FTCurr + ? > 0 THEN (COALESCE(FTAvgValue, 0) + ?) / (FTCurr + ?) ELSE FTAvgPrice END, "
        "FTInDate = ? WHERE FTPartID = ? AND FTFTCode = ? AND FTUM = ?")};
    RepeatedStatement m_plantOut{QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr + ?, FTUsable = FTUsable + ?, FTAvgValue = COALESCE(FTAvgValue, 0) + ?, "
        "FTOutDate = ? WHERE FTPartID = ? AND FTFTCode = ? AND FTUM = ?")};
};

// The columns of a bill's lines read with their stock rows, by position.
class LineColumns {
public:
    LineColumns(const Statement& st, std::initializer_list<const char*> names) : m_st(st)
    {
        for (const char* name : names) {
            const int at = st.ColumnIndex(QString::fromLatin1(name));
            if (at < 0)
                throw platform::SqlError(QStringLiteral("the result has no column %1").arg(QLatin1StringView(name)));
            m_at.append(at);
        }
    }
    Variant operator[](int column) const { return m_st.Value(m_at[column]); }
    QString TextOf(int column) const { return Text((*this)[column]); }
    Decimal DecimalOf(int column) const { return Decimal::FromVariant((*this)[column]); }
    bool Present(int column) const { return !(*this)[column].IsEmpty(); }

private:
    const Statement& m_st;
    QList<int> m_at;
};

struct Header {
    QString ft, wh;
    Variant docDate;
    bool immStocks = true;
};

Header ReadHeader(GatewayQuery& query, const char* table, int docEntry, bool withImmStocks)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT FTCode, WHCode, DocDate%1 FROM %2 WHERE DocEntry = ?")
            .arg(withImmStocks ? QStringLiteral(", ImmStocks") : QString(), QLatin1String(table)),
        {Variant(docEntry)});
    Header h;
    if (!st.Next())
        throw platform::DataError(QStringLiteral("单据 %1 不存在。").arg(docEntry));
    h.ft = Text(st.Value(0));
    h.wh = Text(st.Value(1));
    h.docDate = st.Value(2);
    if (withImmStocks)
        h.immStocks = !st.Value(3).IsEmpty() && st.Value(3).ToBool();
    return h;
}

// ------------------------------------------------------------------ transfer

struct TransferLine {
    int docIt = 0;
    int partID = 0;
    Decimal qty;
    QString unit, itemUM, toFT, toWH;
    bool stocked = false;
    bool fromMRP = false;
    int demID = 0;
    QString demandUnit;
    // the stock rows read with the line
    bool srcRow = false, dstRow = false, srcPlantRow = false, dstPlantRow = false;
    QString srcUM, dstUM, srcPlantUM, dstPlantUM;
    Decimal srcPrice;
};

std::vector<TransferLine> ReadTransferLines(GatewayQuery& query, int docEntry)
{
    Statement st = query.OpenStatement(
        QStringLiteral(
            "SELECT L.DocIt, L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, P.StockMag, L.ToFTCode, L.ToWHCode, "
            "L.FromMRP, L.BaseIt, M.UMCode AS DemandUM, "
            "S.InvPartID AS SrcRow, S.InvUM AS SrcUM, S.InvAvgPrice AS SrcPrice, D.InvPartID AS DstRow, D.InvUM AS DstUM, "
            "SP.FTPartID AS SrcPlantRow, SP.FTUM AS SrcPlantUM, DP.FTPartID AS DstPlantRow, DP.FTUM AS DstPlantUM "
            "FROM T0350320 L INNER JOIN T0350300 H ON H.DocEntry = L.DocEntry "
            "INNER JOIN T0101010 P ON P.PartID = L.PartID "
            "LEFT JOIN T0712020 M ON M.DemID = L.BaseIt "
            "LEFT JOIN T0101013 S ON S.InvPartID = L.PartID AND S.InvFTCode = H.FTCode AND S.InvWHCode = H.WHCode "
            "LEFT JOIN T0101013 D ON D.InvPartID = L.PartID AND D.InvFTCode = L.ToFTCode AND D.InvWHCode = L.ToWHCode "
            "LEFT JOIN T0101015 SP ON SP.FTPartID = L.PartID AND SP.FTFTCode = H.FTCode "
            "LEFT JOIN T0101015 DP ON DP.FTPartID = L.PartID AND DP.FTFTCode = L.ToFTCode "
            "WHERE L.DocEntry = ? AND L.Qty <> 0 ORDER BY L.DocIt"),
        {Variant(docEntry)});
    enum { DocIt, PartID, Qty, UMCode, ItemUM, StockMag, ToFT, ToWH, FromMRP, BaseIt, DemandUM, SrcRow, SrcUM, SrcPrice,
           DstRow, DstUM, SrcPlantRow, SrcPlantUM, DstPlantRow, DstPlantUM };
    std::vector<TransferLine> lines;
    std::optional<LineColumns> c;
    while (st.Next()) {
        if (!c)
            c.emplace(st, std::initializer_list<const char*>{"DocIt", "PartID", "Qty", "UMCode", "ItemUM", "StockMag",
                                                             "ToFTCode", "ToWHCode", "FromMRP", "BaseIt", "DemandUM",
                                                             "SrcRow", "SrcUM", "SrcPrice", "DstRow", "DstUM",
                                                             "SrcPlantRow", "SrcPlantUM", "DstPlantRow", "DstPlantUM"});
        TransferLine l;
        l.docIt = (*c)[DocIt].ToInt();
        l.partID = (*c)[PartID].ToInt();
        l.qty = c->DecimalOf(Qty);
        l.itemUM = c->TextOf(ItemUM);
        l.unit = c->TextOf(UMCode);
        if (l.unit.isEmpty())
            l.unit = l.itemUM;
        l.stocked = c->Present(StockMag) && (*c)[StockMag].ToBool();
        l.toFT = c->TextOf(ToFT);
        l.toWH = c->TextOf(ToWH);
        l.fromMRP = c->Present(FromMRP) && (*c)[FromMRP].ToBool();
        l.demID = c->Present(BaseIt) ? (*c)[BaseIt].ToInt() : 0;
        l.demandUnit = c->TextOf(DemandUM);
        l.srcRow = c->Present(SrcRow);
        l.srcUM = c->TextOf(SrcUM);
        l.srcPrice = c->DecimalOf(SrcPrice);
        l.dstRow = c->Present(DstRow);
        l.dstUM = c->TextOf(DstUM);
        l.srcPlantRow = c->Present(SrcPlantRow);
        l.srcPlantUM = c->TextOf(SrcPlantUM);
        l.dstPlantRow = c->Present(DstPlantRow);
        l.dstPlantUM = c->TextOf(DstPlantUM);
        lines.push_back(std::move(l));
    }
    return lines;
}

QString ShortageText(GatewayQuery& query, const TransferLine& l, const Header& h, const QString& unit, const Decimal& qty)
{
    Decimal onHand;
    QString whName;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT S.InvCurr, W.WHName FROM T0101013 S LEFT JOIN T0100030 W ON W.FTCode = S.InvFTCode "
                           "AND W.WHCode = S.InvWHCode WHERE S.InvPartID = ? AND S.InvFTCode = ? AND S.InvWHCode = ?"),
            {Variant(l.partID), Variant(h.ft), Variant(h.wh)});
        if (st.Next()) {
            onHand = Decimal::FromVariant(st.Value(0));
            whName = Text(st.Value(1));
        }
    }
    QString unitName;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT UMName FROM T0100045 WHERE UMCode = ?"), {Variant(unit)});
        if (st.Next())
            unitName = Text(st.Value(0));
    }
    return QStringLiteral("存货“%1”在仓库“%2”的库存不足：现存 %3%6，调出 %4%6，短缺 %5%6。")
        .arg(ItemCode(query, l.partID), whName.isEmpty() ? h.wh : h.wh + u' ' + whName, Number(onHand), Number(qty),
             Number(qty - onHand), unitName.isEmpty() ? unit : unitName);
}

bool MoveTransfer(platform::sql::Connection& connection, GatewayQuery& query, int docEntry, bool ctrQty,
                  QString& errorText)
{
    const Header h = ReadHeader(query, "T0350300", docEntry, true);
    std::vector<TransferLine> lines = ReadTransferLines(query, docEntry);
    bool crossPlant = false;
    for (const TransferLine& l : lines)
        crossPlant = crossPlant || (!l.toFT.isEmpty() && l.toFT != h.ft);
    query.ExecuteStatement(QStringLiteral("UPDATE T0350300 SET MFtTag = ? WHERE DocEntry = ?"),
                           {Variant(crossPlant), Variant(docEntry)});
    if (!h.immStocks)
        return true;
    if (h.ft.isEmpty() || h.wh.isEmpty()) {
        errorText = QStringLiteral("调拨单没有调出场所或仓库，不能调拨。");
        return false;
    }

    UnitConversion::BillUnits converter(query, QStringLiteral("SELECT PartID FROM T0350320 WHERE DocEntry = ?"),
                                        {Variant(docEntry)});
    StockRows rows(connection, query, h.docDate);
    RepeatedStatement lineCost(QStringLiteral("UPDATE T0350320 SET PostPrice = ?, PostTotal = ?, PostTotalFC = ?, "
                                              "OpenQty = 0, OpenStocks = 0 WHERE DocEntry = ? AND DocIt = ?"));
    RepeatedStatement demand(QStringLiteral(
        "UPDATE T0712020 SET OpenQty = OpenQty - ?, ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END "
        "WHERE DemID = ? AND OpenQty >= ? AND ItStatus NOT IN ('A', 'C')"));
    for (const TransferLine& l : lines) {
        if (l.toFT.isEmpty() || l.toWH.isEmpty()) {
            errorText = QStringLiteral("存货“%1”的调拨行没有调入场所或仓库，不能调拨。").arg(ItemCode(query, l.partID));
            return false;
        }
        if (l.fromMRP && l.demID > 0) {
            const Decimal q = l.demandUnit.isEmpty() ? l.qty : converter.Convert(l.partID, l.unit, l.demandUnit, l.qty);
            if (demand.Run(connection, query, {q.ToVariant(), q.ToVariant(), Variant(l.demID), q.ToVariant()}) == 0) {
                Decimal open;
                Statement st = query.OpenStatement(QStringLiteral("SELECT OpenQty FROM T0712020 WHERE DemID = ?"),
                                                   {Variant(l.demID)});
                const bool found = st.Next();
                if (found)
                    open = Decimal::FromVariant(st.Value(0));
                errorText = found ? QStringLiteral("存货“%1”调拨 %2，超过调拨需求 %3 的未清数量 %4。")
                                        .arg(ItemCode(query, l.partID), Number(q))
                                        .arg(l.demID)
                                        .arg(Number(open))
                                  : QStringLiteral("存货“%1”的调拨需求 %2 不存在。").arg(ItemCode(query, l.partID)).arg(l.demID);
                return false;
            }
        }
        Decimal value;
        if (l.stocked) {
            // Out of the source warehouse at its average price.
            const QString srcUnit = rows.WarehouseUnit(
                l.partID, h.ft, h.wh, l.srcRow, l.srcUM,
                rows.PlantUnit(l.partID, h.ft, l.srcPlantRow, l.srcPlantUM, l.itemUM));
            const Decimal srcQty = converter.Convert(l.partID, l.unit, srcUnit, l.qty);
            value = (srcQty * l.srcPrice).Round(UnitConversion::ResultScale);
            const bool guarded = ctrQty && srcQty.Sign() > 0;
            if (rows.Warehouse(l.partID, h.ft, h.wh, srcUnit, -srcQty, -value, guarded ? &srcQty : nullptr) == 0) {
                if (!guarded)
                    throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemCode(query, l.partID)));
                errorText = ShortageText(query, l, h, srcUnit, srcQty);
                return false;
            }
            // Into the destination warehouse at the same value.
            const bool samePlant = l.toFT == h.ft;
            const QString dstPlantUnit = rows.PlantUnit(l.partID, l.toFT, samePlant ? l.srcPlantRow : l.dstPlantRow,
                                                        samePlant ? l.srcPlantUM : l.dstPlantUM, l.itemUM);
            const QString dstUnit = rows.WarehouseUnit(l.partID, l.toFT, l.toWH, l.dstRow, l.dstUM, dstPlantUnit);
            if (rows.Warehouse(l.partID, l.toFT, l.toWH, dstUnit, converter.Convert(l.partID, l.unit, dstUnit, l.qty), value) == 0)
                throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemCode(query, l.partID)));
            // Between plants the plant rows move by the same value; inside
            // one plant out and in cancel.
            if (!samePlant) {
                const QString srcPlantUnit = rows.PlantUnit(l.partID, h.ft, true, l.srcPlantUM, l.itemUM);
                if (rows.Plant(l.partID, h.ft, srcPlantUnit, -converter.Convert(l.partID, l.unit, srcPlantUnit, l.qty), -value) == 0
                    || rows.Plant(l.partID, l.toFT, dstPlantUnit, converter.Convert(l.partID, l.unit, dstPlantUnit, l.qty), value) == 0)
                    throw platform::DataError(QStringLiteral("存货场所库存行不存在：%1。").arg(ItemCode(query, l.partID)));
            }
        }
        const Decimal price = Decimal::Divide(value, l.qty, UnitConversion::ResultScale);
        lineCost.Run(connection, query,
                     {price.ToVariant(), value.ToVariant(), value.ToVariant(), Variant(docEntry), Variant(l.docIt)});
    }
    return true;
}

// ------------------------------------------------------------------ count

// The next planned count from the last one by the row's cycle; nullopt:
// no cycle (the next date stays).
std::optional<platform::DateTime> NextCount(const platform::DateTime& last, const QString& unit, int period, int day)
{
    if (period == 0)
        return std::nullopt;
    if (unit == u"D")
        return last.AddDays(period);
    if (unit == u"W")
        return QXUtils::IncWeekToWeekday(last, period, day);
    return QXUtils::IncMonthToDay(last, period, day);
}

void UpdateCountDates(platform::sql::Connection& connection, GatewayQuery& query, const Header& h, int docEntry)
{
    if (h.docDate.IsEmpty())
        return;
    const platform::DateTime counted = h.docDate.ToDateTime().DateOnly();
    struct Row {
        int partID;
        std::optional<platform::DateTime> last;
        QString unit;
        int period, day;
    };
    std::vector<Row> found;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT InvPartID, InvCntDate, InvPeriodUM, InvPeriod, InvPeriodDay FROM T0101013 "
                           "WHERE InvFTCode = ? AND InvWHCode = ? AND InvPartID IN "
                           "(SELECT PartID FROM T0350420 WHERE DocEntry = ?)"),
            {Variant(h.ft), Variant(h.wh), Variant(docEntry)});
        while (st.Next()) {
            Row r{st.Value(0).ToInt(), std::nullopt, Text(st.Value(2)), st.Value(3).IsEmpty() ? 0 : st.Value(3).ToInt(),
                  st.Value(4).IsEmpty() ? 0 : st.Value(4).ToInt()};
            if (!st.Value(1).IsEmpty())
                r.last = st.Value(1).ToDateTime().DateOnly();
            found.push_back(std::move(r));
        }
    }
    RepeatedStatement withNext(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = ?, InvNextCntDate = ? "
                                              "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"));
    RepeatedStatement withoutNext(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = ? "
                                                 "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"));
    RepeatedStatement withNextNoInt(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = NULL, InvNextCntDate = ? "
                                                   "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"));
    RepeatedStatement withoutNextNoInt(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = NULL "
                                                      "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"));
    for (const Row& r : found) {
        const std::optional<platform::DateTime> next = NextCount(counted, r.unit, r.period, r.day);
        const QList<Variant> key{Variant(r.partID), Variant(h.ft), Variant(h.wh)};
        QList<Variant> values{Variant(counted)};
        if (r.last)
            values << Variant(int(r.last->Date().daysTo(counted.Date())));
        if (next)
            values << Variant(*next);
        values += key;
        (r.last ? (next ? withNext : withoutNext) : (next ? withNextNoInt : withoutNextNoInt)).Run(connection, query, values);
    }
}

bool MoveCount(platform::sql::Connection& connection, GatewayQuery& query, int docEntry, QString& errorText)
{
    const Header h = ReadHeader(query, "T0350400", docEntry, false);
    if (h.ft.isEmpty() || h.wh.isEmpty()) {
        errorText = QStringLiteral("盘点单没有盘点场所或仓库，不能盘点。");
        return false;
    }
    UnitConversion::BillUnits converter(query, QStringLiteral("SELECT PartID FROM T0350420 WHERE DocEntry = ?"),
                                        {Variant(docEntry)});
    StockRows rows(connection, query, h.docDate);
    RepeatedStatement lineCost(QStringLiteral("UPDATE T0350420 SET PostPrice = ?, PostTotal = ?, PostTotalFC = ? "
                                              "WHERE DocEntry = ? AND DocIt = ?"));
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT L.DocIt, L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, L.Price, L.ItTotal, "
                       "S.InvPartID AS SrcRow, S.InvUM AS SrcUM, SP.FTPartID AS PlantRow, SP.FTUM AS PlantUM "
                       "FROM T0350420 L INNER JOIN T0101010 P ON P.PartID = L.PartID "
                       "LEFT JOIN T0101013 S ON S.InvPartID = L.PartID AND S.InvFTCode = ? AND S.InvWHCode = ? "
                       "LEFT JOIN T0101015 SP ON SP.FTPartID = L.PartID AND SP.FTFTCode = ? "
                       "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"),
        {Variant(h.ft), Variant(h.wh), Variant(h.ft), Variant(docEntry)});
    struct CountLine {
        int docIt, partID;
        Decimal qty, price, value;
        QString unit, itemUM, srcUM, plantUM;
        bool srcRow, plantRow;
    };
    std::vector<CountLine> lines;
    {
        enum { DocIt, PartID, Qty, UMCode, ItemUM, Price, ItTotal, SrcRow, SrcUM, PlantRow, PlantUM };
        std::optional<LineColumns> c;
        while (st.Next()) {
            if (!c)
                c.emplace(st, std::initializer_list<const char*>{"DocIt", "PartID", "Qty", "UMCode", "ItemUM", "Price",
                                                                 "ItTotal", "SrcRow", "SrcUM", "PlantRow", "PlantUM"});
            CountLine l{(*c)[DocIt].ToInt(), (*c)[PartID].ToInt(), c->DecimalOf(Qty), c->DecimalOf(Price), {},
                        c->TextOf(UMCode), c->TextOf(ItemUM), c->TextOf(SrcUM), c->TextOf(PlantUM),
                        c->Present(SrcRow), c->Present(PlantRow)};
            if (l.unit.isEmpty())
                l.unit = l.itemUM;
            // The value of the difference, signed as the quantity.
            Decimal total = c->Present(ItTotal) ? c->DecimalOf(ItTotal) : l.qty * l.price;
            if (total.Sign() != 0 && total.Sign() != l.qty.Sign())
                total = -total;
            l.value = total.Round(UnitConversion::ResultScale);
            lines.push_back(std::move(l));
        }
    }
    for (const CountLine& l : lines) {
        const QString plantUnit = rows.PlantUnit(l.partID, h.ft, l.plantRow, l.plantUM, l.itemUM);
        const QString unit = rows.WarehouseUnit(l.partID, h.ft, h.wh, l.srcRow, l.srcUM, plantUnit);
        if (rows.Warehouse(l.partID, h.ft, h.wh, unit, converter.Convert(l.partID, l.unit, unit, l.qty), l.value) == 0
            || rows.Plant(l.partID, h.ft, plantUnit, converter.Convert(l.partID, l.unit, plantUnit, l.qty), l.value) == 0)
            throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemCode(query, l.partID)));
        lineCost.Run(connection, query,
                     {l.price.ToVariant(), l.value.ToVariant(), l.value.ToVariant(), Variant(docEntry), Variant(l.docIt)});
    }
    UpdateCountDates(connection, query, h, docEntry);
    (void)errorText;
    return true;
}

} // namespace

bool MoveOnApproval(platform::sql::Connection& connection, GatewayQuery& query, int objectType, int docEntry,
                    bool ctrQty, QString& errorText)
{
    if (objectType == Transfer)
        return MoveTransfer(connection, query, docEntry, ctrQty, errorText);
    if (objectType == Count)
        return MoveCount(connection, query, docEntry, errorText);
    throw platform::DataError(QStringLiteral("对象类别 %1 不是调拨或盘点单据。").arg(objectType));
}

} // namespace StockTransferCount
