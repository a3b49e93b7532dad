/*
 * Moves stock when a transfer or count bill is approved, and writes the cost of its lines and, for
 * a count, the count dates. MoveOnApproval picks the path by object type; each path reads the
 * header and the lines first, then moves them through one StockRows object, which converts units
 * and creates missing rows. A transfer carries the value taken out at the source's average price
 * to the destination, while a count brings its own value. False with errorText is a refusal, an
 * exception reports broken data; earlier lines may already be written by then, so the caller must
 * roll back.
 */
#include "server/routines/StockTransferCount.h"

#include "controls/QXUtils.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/routines/RepeatedStatement.h"
#include "server/routines/UnitConversion.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace StockTransferCount {

namespace {

// Trimmed, so a code of blanks only counts as missing in the emptiness tests below.
QString Text(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

QString Number(const Decimal& value)
{
    return value.Round(UnitConversion::ResultScale).ToString();
}

// Names an item in messages by code and description; the bare id stands in when the item has no
// row.
QString ItemCode(GatewayQuery& query, int partID)
{
    Statement st = query.OpenStatement(QStringLiteral("SELECT PartCode, PartDesc FROM T0101010 WHERE PartID = ?"),
                                       {Variant(partID)});
    if (!st.Next())
        return QString::number(partID);
    const QString code = Text(st.Value(0)), name = Text(st.Value(1));
    return name.isEmpty() ? code : code + u' ' + name;
}

// What moves on one line: the item, its unit and the line's unit.
struct Moving {
    int partID = 0;
    QString unit;     // the line's unit, else the item's
    QString itemUM;
};

// The stock rows one approval moves: warehouse rows (T0101013) and plant
// rows (T0101015), each in its own unit, made with 0 stock when missing
// (a warehouse row in its plant row's unit, a plant row in the item's).
// Every change is one prepared UPDATE: quantity and value by signed
// amounts, the average price value / quantity on the way in (kept while
// the quantity is not above 0) and unchanged on the way out, the last
// receipt or issue date the bill's. Rows are ordinarily kept in the item's
// own unit, so a change first runs with that unit in its condition and
// nothing read before; when no row changed, the row's unit is read (the
// row made when missing) and the change runs again in it.
class StockRows {
public:
    // Keeps references only, so connection, query and converter must outlive it. The date goes
    // into every row it changes and into the rows it makes.
    StockRows(platform::sql::Connection& connection, GatewayQuery& query, UnitConversion::BillUnits& converter,
              Variant docDate)
        : m_connection(connection), m_query(query), m_converter(converter), m_docDate(std::move(docDate))
    {
    }

    // The warehouse row by `qty` (signed, in the line's unit) and `value`;
    // `guarded`: a decrement refused below the quantity (false; `unit` and
    // `rowQty` then say what was wanted).
    bool Warehouse(const Moving& m, const QString& ft, const QString& wh, const Decimal& qty, const Decimal& value,
                   bool guarded, QString* unit = nullptr, Decimal* rowQty = nullptr)
    {
        // The update also returns 0 when the row is kept in another unit, is missing or is refused
        // by the guard; the steps below tell these apart. A failed conversion skips straight to
        // them.
        if (const std::optional<Decimal> q = m_converter.TryConvert(m.partID, m.unit, m.itemUM, qty);
            q && WarehouseUpdate(m.partID, ft, wh, m.itemUM, *q, value, guarded) > 0)
            return true;
        // May create the row or fill in its unit, so from here on the row exists and own is its
        // unit.
        const QString own = WarehouseUnit(m, ft, wh);
        // The value is not converted: it is money and the same in any unit.
        const Decimal q = m_converter.Convert(m.partID, m.unit, own, qty);
        // Set only on this second try; a change that succeeds at once leaves both outputs as they
        // were.
        if (unit)
            *unit = own;
        if (rowQty)
            *rowQty = q;
        if (WarehouseUpdate(m.partID, ft, wh, own, q, value, guarded) > 0)
            return true;
        // The row's unit is now known, so a guarded decrement that changed nothing is taken as
        // short of stock. Without a guard, or on the way in, no change means that the row was not
        // there to update.
        if (!guarded || q.Sign() >= 0)
            throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemCode(m_query, m.partID)));
        return false;
    }
    // Takes `qty` (in the line's unit, above 0) out of the warehouse row at
    // its average price, the value computed by the UPDATE itself under the
    // row's lock and answered by it (RETURNING: the source is read by the
    // write, not before); nullopt: refused by the guard (`unit` and `rowQty`
    // then say what was wanted).
    std::optional<Decimal> WarehouseOutAtAverage(const Moving& m, const QString& ft, const QString& wh, const Decimal& qty,
                                                 bool guarded, QString& unit, Decimal& rowQty)
    {
        // The outputs are filled before each try, so they hold the unit and quantity of the last
        // one. A refusal by the guard also falls through to the second try, which repeats it in
        // the row's own unit.
        if (const std::optional<Decimal> q = m_converter.TryConvert(m.partID, m.unit, m.itemUM, qty)) {
            unit = m.itemUM;
            rowQty = *q;
            if (const std::optional<Decimal> v = OutAtAverage(m.partID, ft, wh, m.itemUM, *q, guarded))
                return v;
        }
        unit = WarehouseUnit(m, ft, wh);
        rowQty = m_converter.Convert(m.partID, m.unit, unit, qty);
        if (const std::optional<Decimal> v = OutAtAverage(m.partID, ft, wh, unit, rowQty, guarded))
            return v;
        // Without the guard the quantity cannot be the cause, so the row must be missing.
        if (!guarded)
            throw platform::DataError(QStringLiteral("存货库存行不存在：%1。").arg(ItemCode(m_query, m.partID)));
        return std::nullopt;
    }
    // Has no guard, so a plant quantity may go below 0; the sign of qty decides between receipt
    // and issue.
    void Plant(const Moving& m, const QString& ft, const Decimal& qty, const Decimal& value)
    {
        if (const std::optional<Decimal> q = m_converter.TryConvert(m.partID, m.unit, m.itemUM, qty);
            q && PlantUpdate(m.partID, ft, m.itemUM, *q, value) > 0)
            return;
        const QString own = PlantUnit(m, ft);
        if (PlantUpdate(m.partID, ft, own, m_converter.Convert(m.partID, m.unit, own, qty), value) == 0)
            throw platform::DataError(QStringLiteral("存货场所库存行不存在：%1。").arg(ItemCode(m_query, m.partID)));
    }

private:
    // The row's unit, the row made with 0 stock when missing.
    QString WarehouseUnit(const Moving& m, const QString& ft, const QString& wh)
    {
        // Tells a row with an empty unit, which is updated, from no row at all, which is inserted.
        bool found = false;
        QString unit;
        {
            Statement st = m_query.OpenStatement(
                QStringLiteral("SELECT InvUM FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                {Variant(m.partID), Variant(ft), Variant(wh)});
            if ((found = st.Next()))
                unit = Text(st.Value(0));
        }
        if (!unit.isEmpty())
            return unit;
        // This call may create the plant row as well, so a new warehouse row has one behind it.
        unit = PlantUnit(m, ft);
        if (found)
            m_query.ExecuteStatement(QStringLiteral("UPDATE T0101013 SET InvUM = ? WHERE InvPartID = ? AND InvFTCode = ? "
                                                    "AND InvWHCode = ?"),
                                     {Variant(unit), Variant(m.partID), Variant(ft), Variant(wh)});
        else
            m_query.ExecuteStatement(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, "
                                                    "InvLastDate, StockOpeningDate) VALUES (?, ?, ?, ?, ?, ?)"),
                                     {Variant(m.partID), Variant(ft), Variant(wh), Variant(unit), m_docDate, m_docDate});
        return unit;
    }
    QString PlantUnit(const Moving& m, const QString& ft)
    {
        bool found = false;
        QString unit;
        {
            Statement st = m_query.OpenStatement(QStringLiteral("SELECT FTUM FROM T0101015 WHERE FTPartID = ? AND FTFTCode = ?"),
                                                 {Variant(m.partID), Variant(ft)});
            if ((found = st.Next()))
                unit = Text(st.Value(0));
        }
        if (!unit.isEmpty())
            return unit;
        // The plant row is the end of the chain: it has nothing above it to ask but the item's own
        // unit.
        if (found)
            m_query.ExecuteStatement(QStringLiteral("UPDATE T0101015 SET FTUM = ? WHERE FTPartID = ? AND FTFTCode = ?"),
                                     {Variant(m.itemUM), Variant(m.partID), Variant(ft)});
        else
            m_query.ExecuteStatement(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTLastDate, FTInitDate) "
                                                    "VALUES (?, ?, ?, ?, ?)"),
                                     {Variant(m.partID), Variant(ft), Variant(m.itemUM), m_docDate, m_docDate});
        return m.itemUM;
    }

    // Binds in the order of the marks in the member statements, so a change to one of those texts
    // has to be made here too. A quantity of 0 counts as a receipt and takes the statement that
    // recomputes the average.
    qint64 WarehouseUpdate(int partID, const QString& ft, const QString& wh, const QString& unit, const Decimal& qty,
                           const Decimal& value, bool guarded)
    {
        const bool in = qty.Sign() >= 0;
        QList<Variant> values{qty.ToVariant(), value.ToVariant()};
        if (in)
            values << qty.ToVariant() << value.ToVariant() << qty.ToVariant();
        values << m_docDate << Variant(partID) << Variant(ft) << Variant(wh) << Variant(unit);
        if (in)
            return m_warehouseIn.Run(m_connection, m_query, values);
        if (!guarded)
            return m_warehouseOut.Run(m_connection, m_query, values);
        // The quantity is negative here and the guard's mark wants it positive: a change of -5
        // asks for an InvCurr of at least 5.
        values << (-qty).ToVariant();
        return m_warehouseOutGuarded.Run(m_connection, m_query, values);
    }
    // Returns nullopt when no row matched, which can mean a missing row, another unit or, with the
    // guard, too little stock.
    std::optional<Decimal> OutAtAverage(int partID, const QString& ft, const QString& wh, const QString& unit,
                                        const Decimal& qty, bool guarded)
    {
        if (m_connection.BackendKind() == platform::sql::Backend::SQLite)
            return OutAtAverageRead(partID, ft, wh, unit, qty, guarded);
        // Plain SQL both backends run as it stands (the rewriter has no
        // RETURNING), with the rounding to the columns' 6 decimals written
        // out; prepared once per form.
        std::optional<platform::sql::Statement>& st = m_outAtAverage[guarded ? 1 : 0];
        // The price is read again in RETURNING, which sees the row after the update. That gives
        // the value just subtracted only because the update leaves InvAvgPrice unchanged; setting
        // the price in this statement would break it.
        if (!st)
            st.emplace(m_connection.Prepare(QStringLiteral(
                "UPDATE T0101013 SET InvCurr = round(InvCurr - CAST(? AS NUMERIC), 6), "
                "InvAvgValue = round(COALESCE(InvAvgValue, 0) - round(CAST(? AS NUMERIC) * COALESCE(InvAvgPrice, 0), 6), 6), "
                "InvOutDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ?%1 "
                "RETURNING round(CAST(? AS NUMERIC) * COALESCE(InvAvgPrice, 0), 6)")
                .arg(guarded ? QStringLiteral(" AND InvCurr >= CAST(? AS NUMERIC)") : QString())));
        else
            st->Reset();
        // The quantity is bound for the stock, for the value, for the guard if there is one, and
        // last for RETURNING.
        const Variant q = qty.ToVariant();
        QList<Variant> values{q, q, m_docDate, Variant(partID), Variant(ft), Variant(wh), Variant(unit)};
        if (guarded)
            values << q;
        values << q;
        st->BindAll(values);
        if (!st->Next())
            return std::nullopt;
        const Decimal value = Decimal::FromVariant(st->Value(0)).Round(UnitConversion::ResultScale);
        // Runs the statement to its end, so that it is finished before the next use.
        while (st->Next()) {
        }
        return value;
    }
    // OutAtAverage on SQLite: the row read by its key, then written by its
    // rowid (no second index search) with the value computed here. The
    // session holds the database's write lock since the approval's mark, so
    // nothing changes the row between the two (a RETURNING there costs a
    // temporary table per execution: four times the UPDATE on a 1 000-line
    // transfer).
    std::optional<Decimal> OutAtAverageRead(int partID, const QString& ft, const QString& wh, const QString& unit,
                                            const Decimal& qty, bool guarded)
    {
        if (!m_rowRead)
            m_rowRead.emplace(m_connection.Prepare(QStringLiteral(
                "SELECT InvCurr, InvAvgPrice, rowid FROM T0101013 WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? "
                "AND InvUM = ?")));
        else
            m_rowRead->Reset();
        m_rowRead->BindAll({Variant(partID), Variant(ft), Variant(wh), Variant(unit)});
        if (!m_rowRead->Next())
            return std::nullopt;
        const Decimal onHand = Decimal::FromVariant(m_rowRead->Value(0));
        const Decimal average = Decimal::FromVariant(m_rowRead->Value(1));
        // Taken now, as the row is gone after the Reset.
        const Variant rowid = m_rowRead->Value(2);
        // The key is unique: the one row read, the statement is done with.
        m_rowRead->Reset();
        // The guard is tested here and not in the UPDATE, which relies on the row staying as it
        // was read.
        if (guarded && onHand < qty)
            return std::nullopt;
        // Same rounding as the RETURNING form: 3 at an average of 1.333333 take out 3.999999. The
        // average itself is not written.
        const Decimal value = (qty * average).Round(UnitConversion::ResultScale);
        if (!m_rowWrite)
            m_rowWrite.emplace(m_connection.Prepare(QStringLiteral(
                "UPDATE T0101013 SET InvCurr = round(InvCurr - CAST(? AS NUMERIC), 6), "
                "InvAvgValue = round(COALESCE(InvAvgValue, 0) - CAST(? AS NUMERIC), 6), InvOutDate = ? "
                "WHERE rowid = ?")));
        else
            m_rowWrite->Reset();
        m_rowWrite->BindAll({qty.ToVariant(), value.ToVariant(), m_docDate, rowid});
        m_rowWrite->Execute();
        return value;
    }
    // The quantity comes twice at the start because FTCurr and FTUsable move together. The receipt
    // form has three more marks for its average.
    qint64 PlantUpdate(int partID, const QString& ft, const QString& unit, const Decimal& qty, const Decimal& value)
    {
        const bool in = qty.Sign() >= 0;
        QList<Variant> values{qty.ToVariant(), qty.ToVariant(), value.ToVariant()};
        if (in)
            values << qty.ToVariant() << value.ToVariant() << qty.ToVariant();
        values << m_docDate << Variant(partID) << Variant(ft) << Variant(unit);
        return (in ? m_plantIn : m_plantOut).Run(m_connection, m_query, values);
    }

    platform::sql::Connection& m_connection;
    GatewayQuery& m_query;
    UnitConversion::BillUnits& m_converter;
    Variant m_docDate;
    std::optional<platform::sql::Statement> m_outAtAverage[2];
    std::optional<platform::sql::Statement> m_rowRead;
    std::optional<platform::sql::Statement> m_rowWrite;

    // The right-hand sides see the row as it was before the update, so the new quantity and value
    // are written out again for the average. With 10 on hand worth 20, a receipt of 10 worth 40
    // gives 60 / 20 = 3.
    RepeatedStatement m_warehouseIn{QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
        "InvAvgPrice = CASE WHEN InvCurr + ? > 0 THEN (COALESCE(InvAvgValue, 0) + ?) / (InvCurr + ?) ELSE InvAvgPrice END, "
        "InvInDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ?")};
    // Adds as well, since quantity and value arrive negative.
    RepeatedStatement m_warehouseOut{QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ?")};
    // The guard is part of the update's own condition, so stock cannot change between a check and
    // the write.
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
    // Looks the names up once, so a missing column fails at once and not on some later line. The
    // statement is kept by reference and has to outlive the object, which reads whatever row it
    // stands on.
    LineColumns(const Statement& st, std::initializer_list<const char*> names) : m_st(st)
    {
        for (const char* name : names) {
            const int at = st.ColumnIndex(QString::fromLatin1(name));
            if (at < 0)
                throw platform::SqlError(QStringLiteral("the result has no column %1").arg(QLatin1StringView(name)));
            m_at.append(at);
        }
    }
    // The index is the place in the constructor's list, not in the result; the enums in the
    // callers must follow that list.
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

// The table name goes into the text, so it must be a literal of the callers. ImmStocks is asked
// for only where the caller wants it, and NULL then counts as false.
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
    // In the line's unit and never 0, as the read leaves such lines out; the price division relies
    // on it.
    Decimal qty;
    QString unit, itemUM, toFT, toWH;
    bool stocked = false;
    bool fromMRP = false;
    // From BaseIt, 0 for none; used only together with fromMRP.
    int demID = 0;
    // Empty when the demand has no unit or was not found.
    QString demandUnit;
};

// The ids as a list for "IN (...)": integers the lines hold, never text.
QString IdList(const std::vector<int>& ids)
{
    QStringList parts;
    for (const int id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// Reads "SELECT <key>, ... FROM <table> WHERE <where> AND <key> IN (ids)"
// for the ids, a few hundred at a time (one round trip each): a keyed look-
// up of the rows the lines name, not a join the planner may turn into a
// scan of a large table.
template <class Row>
void ReadByIds(GatewayQuery& query, const QString& select, const QList<Variant>& values, std::vector<int> ids,
               const Row& row)
{
    // Sorting first is what lets unique drop every repeat, so each row is delivered once even if
    // many lines name its id.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    constexpr std::size_t Chunk = 500;
    // 1,200 ids make three reads of 500, 500 and 200; no ids make none, so an empty list never
    // reaches the database.
    for (std::size_t at = 0; at < ids.size(); at += Chunk) {
        const std::vector<int> part(ids.begin() + at, ids.begin() + std::min(ids.size(), at + Chunk));
        Statement st = query.OpenStatement(select.arg(IdList(part)), values);
        while (st.Next())
            row(st);
    }
}

// Reads the lines first and adds what belongs to items and demands afterwards, from lookups by id.
std::vector<TransferLine> ReadTransferLines(GatewayQuery& query, const Header& h, int docEntry)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT DocIt, PartID, Qty, UMCode, ToFTCode, ToWHCode, FromMRP, BaseIt FROM T0350320 "
                       "WHERE DocEntry = ? AND Qty <> 0 AND PartID IS NOT NULL ORDER BY DocIt"),
        {Variant(docEntry)});
    enum { DocIt, PartID, Qty, UMCode, ToFT, ToWH, FromMRP, BaseIt };
    std::vector<TransferLine> lines;
    std::vector<int> parts, demands;
    {
        std::optional<LineColumns> c;
        while (st.Next()) {
            if (!c)
                c.emplace(st, std::initializer_list<const char*>{"DocIt", "PartID", "Qty", "UMCode", "ToFTCode", "ToWHCode",
                                                                 "FromMRP", "BaseIt"});
            TransferLine l;
            l.docIt = (*c)[DocIt].ToInt();
            l.partID = (*c)[PartID].ToInt();
            l.qty = c->DecimalOf(Qty);
            l.unit = c->TextOf(UMCode);
            l.toFT = c->TextOf(ToFT);
            l.toWH = c->TextOf(ToWH);
            l.fromMRP = c->Present(FromMRP) && (*c)[FromMRP].ToBool();
            l.demID = c->Present(BaseIt) ? (*c)[BaseIt].ToInt() : 0;
            parts.push_back(l.partID);
            if (l.fromMRP && l.demID > 0)
                demands.push_back(l.demID);
            lines.push_back(std::move(l));
        }
    }
    // The items' units and stock flags and the demands' units.
    QHash<int, std::pair<QString, bool>> items;
    ReadByIds(query, QStringLiteral("SELECT PartID, UMCode, StockMag FROM T0101010 WHERE 1 = 1 AND PartID IN (%1)"), {},
              parts, [&](const Statement& row) {
                  items.insert(row.Value(0).ToInt(), {Text(row.Value(1)), !row.Value(2).IsEmpty() && row.Value(2).ToBool()});
              });
    QHash<int, QString> demandUnits;
    ReadByIds(query, QStringLiteral("SELECT DemID, UMCode FROM T0712020 WHERE 1 = 1 AND DemID IN (%1)"), {}, demands,
              [&](const Statement& row) { demandUnits.insert(row.Value(0).ToInt(), Text(row.Value(1))); });
    for (TransferLine& l : lines) {
        // An item that is gone stops the approval; without its unit and stock flag the line could
        // not be moved.
        const auto item = items.constFind(l.partID);
        if (item == items.cend())
            throw platform::DataError(QStringLiteral("存货 %1 不存在。").arg(l.partID));
        l.itemUM = item->first;
        l.stocked = item->second;
        if (l.unit.isEmpty())
            l.unit = l.itemUM;
        l.demandUnit = demandUnits.value(l.demID);
    }
    return lines;
}

// Runs after a refused issue, only to build the message. Unit and quantity are those of the stock
// row, so they compare directly with InvCurr; 3 on hand and 5 wanted read as short by 2.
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
    // The unit's name is used three times through the same mark; a missing warehouse or unit name
    // gives way to the code.
    return QStringLiteral("存货“%1”在仓库“%2”的库存不足：现存 %3%6，调出 %4%6，短缺 %5%6。")
        .arg(ItemCode(query, l.partID), whName.isEmpty() ? h.wh : h.wh + u' ' + whName, Number(onHand), Number(qty),
             Number(qty - onHand), unitName.isEmpty() ? unit : unitName);
}

bool MoveTransfer(platform::sql::Connection& connection, GatewayQuery& query, int docEntry, bool ctrQty,
                  QString& errorText)
{
    const Header h = ReadHeader(query, "T0350300", docEntry, true);
    std::vector<TransferLine> lines = ReadTransferLines(query, h, docEntry);
    bool crossPlant = false;
    // A line without a destination plant does not count as crossing.
    for (const TransferLine& l : lines)
        crossPlant = crossPlant || (!l.toFT.isEmpty() && l.toFT != h.ft);
    // Comes before the exit below, so the mark is set even when no stock moves.
    query.ExecuteStatement(QStringLiteral("UPDATE T0350300 SET MFtTag = ? WHERE DocEntry = ?"),
                           {Variant(crossPlant), Variant(docEntry)});
    // Such a bill is approved with no change to stock, demands or line costs.
    if (!h.immStocks)
        return true;
    if (h.ft.isEmpty() || h.wh.isEmpty()) {
        errorText = QStringLiteral("调拨单没有调出场所或仓库，不能调拨。");
        return false;
    }

    UnitConversion::BillUnits converter(query, QStringLiteral("SELECT PartID FROM T0350320 WHERE DocEntry = ?"),
                                        {Variant(docEntry)});
    StockRows rows(connection, query, converter, h.docDate);
    // The transfer is complete on approval, hence nothing of the line stays open.
    RepeatedStatement lineCost(QStringLiteral("UPDATE T0350320 SET PostPrice = ?, PostTotal = ?, PostTotalFC = ?, "
                                              "OpenQty = 0, OpenStocks = 0 WHERE DocEntry = ? AND DocIt = ?"));
    // Check and change are one statement, so two bills cannot both use up the same open quantity.
    // The CASE sees the old OpenQty: of 10 open, taking 4 leaves 6 with status Y, and taking 10
    // leaves 0 with status C.
    RepeatedStatement demand(QStringLiteral(
        "UPDATE T0712020 SET OpenQty = OpenQty - ?, ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END "
        "WHERE DemID = ? AND OpenQty >= ? AND ItStatus NOT IN ('A', 'C')"));
    for (const TransferLine& l : lines) {
        if (l.toFT.isEmpty() || l.toWH.isEmpty()) {
            errorText = QStringLiteral("存货“%1”的调拨行没有调入场所或仓库，不能调拨。").arg(ItemCode(query, l.partID));
            return false;
        }
        if (l.fromMRP && l.demID > 0) {
            // The demand is reduced in its own unit; without one the line's quantity is taken as
            // it stands.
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
        // Stays 0 for an item without stock keeping, whose line still gets its cost fields
        // written.
        Decimal value;
        if (l.stocked) {
            const Moving m{l.partID, l.unit, l.itemUM};
            // Out of the source warehouse at its average price.
            QString shortUnit;
            Decimal shortQty;
            // ctrQty is the guard: without it the source may go below 0.
            const std::optional<Decimal> moved = rows.WarehouseOutAtAverage(m, h.ft, h.wh, l.qty, ctrQty, shortUnit, shortQty);
            if (!moved) {
                errorText = ShortageText(query, l, h, shortUnit, shortQty);
                return false;
            }
            // The destination takes exactly this rounded value, so nothing is gained or lost
            // between the two warehouses.
            value = *moved;
            // Into the destination warehouse at the same value; between
            // plants the plant rows move by the same value, inside one
            // plant out and in cancel.
            rows.Warehouse(m, l.toFT, l.toWH, l.qty, value, false);
            // The sign makes the first call an issue, which keeps the plant's average, and the
            // second a receipt, which recomputes it.
            if (l.toFT != h.ft) {
                rows.Plant(m, h.ft, -l.qty, -value);
                rows.Plant(m, l.toFT, l.qty, value);
            }
        }
        // Per unit of the line, not of the stock row: a value of 30 over 12 gives 2.5.
        const Decimal price = Decimal::Divide(value, l.qty, UnitConversion::ResultScale);
        lineCost.Run(connection, query,
                     {price.ToVariant(), value.ToVariant(), value.ToVariant(), Variant(docEntry), Variant(l.docIt)});
    }
    return true;
}

// ------------------------------------------------------------------ count

void UpdateCountDates(platform::sql::Connection& connection, GatewayQuery& query, const Header& h, int docEntry)
{
    if (h.docDate.IsEmpty())
        return;
    // The time is cut off on both dates so that the interval is in whole calendar days.
    const platform::DateTime counted = h.docDate.ToDateTime().DateOnly();
    struct Row {
        int partID;
        // Stays nullopt when the stock row holds no earlier count date.
        std::optional<platform::DateTime> last;
        QString unit;
        int period, day;
        Variant rowid;   // SQLite: the row's rowid, written by it
    };
    // Each counted item's row once (a count may name an item on several
    // lines); on SQLite with its rowid, so that the write needs no second
    // index search (the session holds the write lock since the mark).
    const bool byRowid = connection.BackendKind() == platform::sql::Backend::SQLite;
    // Collected first, so that no row is updated while the read over the same table is open.
    std::vector<Row> found;
    {
        // Lines with no difference are included, since they were counted too; an item without a
        // stock row drops out of the join.
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT S.InvPartID, S.InvCntDate, S.InvPeriodUM, S.InvPeriod, S.InvPeriodDay%1 "
                           "FROM T0350420 L INNER JOIN T0101013 S ON S.InvPartID = L.PartID AND S.InvFTCode = ? "
                           "AND S.InvWHCode = ? WHERE L.DocEntry = ?")
                .arg(byRowid ? QStringLiteral(", S.rowid") : QString()),
            {Variant(h.ft), Variant(h.wh), Variant(docEntry)});
        QSet<int> seen;
        while (st.Next()) {
            const int partID = st.Value(0).ToInt();
            if (seen.contains(partID))
                continue;
            seen.insert(partID);
            Row r{partID, std::nullopt, Text(st.Value(2)), st.Value(3).IsEmpty() ? 0 : st.Value(3).ToInt(),
                  st.Value(4).IsEmpty() ? 0 : st.Value(4).ToInt(), byRowid ? st.Value(5) : Variant()};
            if (!st.Value(1).IsEmpty())
                r.last = st.Value(1).ToDateTime().DateOnly();
            found.push_back(std::move(r));
        }
    }
    // The number of marks here has to match the key list built in the loop.
    const QString where = byRowid ? QStringLiteral(" WHERE rowid = ?")
                                  : QStringLiteral(" WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?");
    // Four texts for two independent choices: whether an earlier count gives an interval, and
    // whether the cycle gives a next date. Without an interval the column is set to NULL; without
    // a next date the column is left out and keeps its value.
    RepeatedStatement withNext(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = ?, InvNextCntDate = ?") + where);
    RepeatedStatement withoutNext(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = ?") + where);
    RepeatedStatement withNextNoInt(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = NULL, InvNextCntDate = ?") + where);
    RepeatedStatement withoutNextNoInt(QStringLiteral("UPDATE T0101013 SET InvCntDate = ?, InvCntint = NULL") + where);
    for (const Row& r : found) {
        // The next planned count by the row's cycle (the item dialog's rule);
        // nullopt: no cycle, the next date stays.
        const std::optional<platform::DateTime> next = QXUtils::NextCountDate(counted, r.unit, r.period, r.day);
        const QList<Variant> key = byRowid ? QList<Variant>{r.rowid} : QList<Variant>{Variant(r.partID), Variant(h.ft), Variant(h.wh)};
        QList<Variant> values{Variant(counted)};
        // A count on 31 March after one on 1 March gives 30.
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
    StockRows rows(connection, query, converter, h.docDate);
    RepeatedStatement lineCost(QStringLiteral("UPDATE T0350420 SET PostPrice = ?, PostTotal = ?, PostTotalFC = ? "
                                              "WHERE DocEntry = ? AND DocIt = ?"));
    struct CountLine {
        int docIt;
        Moving moving;
        Decimal qty, price, value;
    };
    std::vector<CountLine> lines;
    {
        // Zero differences and items without stock keeping move nothing and are left out here; the
        // date update at the end reads the bill again and does include them.
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT L.DocIt, L.PartID, L.Qty, L.UMCode, P.UMCode AS ItemUM, L.Price, L.ItTotal "
                           "FROM T0350420 L INNER JOIN T0101010 P ON P.PartID = L.PartID "
                           "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"),
            {Variant(docEntry)});
        enum { DocIt, PartID, Qty, UMCode, ItemUM, Price, ItTotal };
        std::optional<LineColumns> c;
        while (st.Next()) {
            if (!c)
                c.emplace(st, std::initializer_list<const char*>{"DocIt", "PartID", "Qty", "UMCode", "ItemUM", "Price",
                                                                 "ItTotal"});
            // Qty is the signed difference, below 0 for stock found missing.
            CountLine l{(*c)[DocIt].ToInt(), {(*c)[PartID].ToInt(), c->TextOf(UMCode), c->TextOf(ItemUM)},
                        c->DecimalOf(Qty), c->DecimalOf(Price), {}};
            if (l.moving.unit.isEmpty())
                l.moving.unit = l.moving.itemUM;
            // The value of the difference, signed as the quantity.
            Decimal total = c->Present(ItTotal) ? c->DecimalOf(ItTotal) : l.qty * l.price;
            // A quantity of -3 with an ItTotal of 12 becomes -12, so quantity and value leave
            // together; a total of 0 is kept.
            if (total.Sign() != 0 && total.Sign() != l.qty.Sign())
                total = -total;
            l.value = total.Round(UnitConversion::ResultScale);
            lines.push_back(std::move(l));
        }
    }
    // Both rows move by the same signed amounts, with no guard. A gain recomputes the averages
    // with the count's value; a loss leaves the averages alone and takes out the count's value,
    // not one worked out from the average.
    for (const CountLine& l : lines) {
        rows.Warehouse(l.moving, h.ft, h.wh, l.qty, l.value, false);
        rows.Plant(l.moving, h.ft, l.qty, l.value);
        // Price and value are the ones the bill brought, not an average from the stock row.
        lineCost.Run(connection, query,
                     {l.price.ToVariant(), l.value.ToVariant(), l.value.ToVariant(), Variant(docEntry), Variant(l.docIt)});
    }
    // Comes last so that stock rows made by the loop above are found and get their dates as well.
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
    // An unknown type is an error in the call, not a refusal, so it throws instead of filling
    // errorText.
    throw platform::DataError(QStringLiteral("对象类别 %1 不是调拨或盘点单据。").arg(objectType));
}

} // namespace StockTransferCount
