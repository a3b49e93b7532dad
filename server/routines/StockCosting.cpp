// The costing run of StockPeriodEnd.h: one ordered read of the period's
// movement lines in scope, the units' stock kept in memory by method, and
// one prepared UPDATE per line whose value changed, their runs sent in
// blocks.

#include "server/routines/StockPeriodEnd.h"
#include "server/routines/StockPeriodEndParts.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/StatementRuns.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::Statement;

namespace StockPeriodEnd {

using namespace parts;

namespace {

// Recalculates what a period's stock issues cost and writes the results to the movement lines and
// the stock rows. Run reads the lines in date order, groups them into units (an item at a site or
// warehouse, with one costing method) and replays them through a Stock per unit or batch. The
// replay may take several passes, because a transfer hands its issue cost to a receipt in another
// unit and can shift that unit's period average. Afterwards remainders are cleared and changed
// values written. Lines refer to each other by index into m_lines, so its order must stay fixed
// once read.
constexpr int PriceDigits = 6;
// Bounds the repetition when period prices keep moving; the totals of the last pass run are then
// the ones kept.
constexpr int MaxPasses = 8;

// The two batch methods keep a Stock per batch of the unit. Specific and BatchFifo first look for
// batch allocations and fall back to the moving average and to the layers respectively when an
// issue has none.
enum class Method { Moving,
                    PeriodAverage,
                    Fifo,
                    Specific,
                    BatchMoving,
                    BatchFifo };

struct Line {
    qint64 inOutID = 0;
    int objType = 0;
    int docEntry = 0;
    int docIt = 0;
    int docItID = 0;
    // Valid while m_units only grows, which it does during ReadLines alone.
    int unit = 0; // index into units
    int partID = 0;
    int ft = 0, wh = 0, batch = 0; // interned codes (Run::m_names, 0 the empty one)
    // The totals are working values that the passes overwrite; the stored ones below stay as read,
    // so that WriteSide can tell whether a line changed.
    Decimal inQty, inTotal, outQty, outTotal;
    Decimal storedInPrice, storedInTotal, storedOutPrice, storedOutTotal;
    bool storedInNull = true, storedOutNull = true;
    // Already carried forward, on the header or on the line: its totals count in the stock but are
    // neither recalculated nor written.
    bool carried = false;
    int pairIssue = -1;   // a transfer's receipt side: the index of its issue side
    int pairReceipt = -1; // a transfer's issue side: the index of its receipt side
    bool IsIssue() const { return !outQty.IsZero(); }
    // A value without a quantity is a receipt too, since it raises the price of the stock: 10
    // pieces worth 100 and a receipt of 0 pieces for 20 give an average of 12.
    bool IsReceipt() const { return !inQty.IsZero() || !inTotal.IsZero(); }
};

// A negative quantity stands for pieces issued before any receipt covered them, with the cost they
// were given, also negative.
struct Layer {
    Decimal qty;
    Decimal value;
};

// The stock of a unit (or of one batch of it) while the lines run.
struct Stock {
    Decimal qty;
    Decimal value;
    Decimal lastPrice; // the last average (or receipt) price, for issues beyond the stock
    std::deque<Layer> layers;

    // Adds a receipt. When the stock is still not above zero afterwards, an average would mean
    // nothing, so the price of the receipt itself becomes the last price.
    void Receive(const Decimal& q, const Decimal& v, bool fifo)
    {
        qty += q;
        value += v;
        if (qty.Sign() > 0)
            lastPrice = Decimal::Divide(value, qty, 10);
        else if (q.Sign() > 0)
            lastPrice = Decimal::Divide(v, q, 10);
        if (!fifo)
            return;
        // What the gap was costed at and what the receipt really cost meet in one layer. A gap of
        // -3 worth -30 and a receipt of 5 for 60 leave 2 pieces worth 30, so the difference moves
        // to the pieces still on hand.
        if (!layers.empty() && layers.front().qty.Sign() < 0) {
            // Stock below zero: the receipt first fills the gap.
            Layer& gap = layers.front();
            gap.qty += q;
            gap.value += v;
            if (gap.qty.Sign() >= 0) {
                const Layer rest = gap;
                layers.pop_front();
                if (!rest.qty.IsZero() || !rest.value.IsZero())
                    layers.push_back(rest);
            }
            return;
        }
        layers.push_back({q, v});
    }

    // The cost of taking `q` out at the moving average (exact; the caller rounds).
    Decimal MovingCost(const Decimal& q, int digits) const
    {
        // Prevents a rounding remainder from staying behind: of 3 pieces worth 10.00 the first
        // costs 3.33, and the last two then take the remaining 6.67 as it stands.
        if (q == qty)
            return value; // emptying the stock takes all its value
        if (qty.Sign() > 0 && q.Sign() > 0 && q < qty)
            return Decimal::Divide(value * q, qty, digits);
        // Reached when the issue exceeds the stock, when nothing is on hand or when the quantity
        // is negative. The whole quantity then goes at the last price, not just the part beyond
        // the stock: 5 out of a stock of 2 with last price 4 cost 20.
        return (q * lastPrice).Round(digits);
    }

    // Takes the pieces from the front layers and returns their cost, so calling it changes the
    // layers. With layers of 5 for 50 and 5 for 60, an issue of 7 costs 50 + 24 = 74 and leaves 3
    // pieces worth 36. Quantity and value of the stock itself are left to Issue.
    Decimal FifoCost(const Decimal& q, int digits)
    {
        Decimal left = q;
        Decimal cost;
        while (left.Sign() > 0 && !layers.empty() && layers.front().qty.Sign() > 0) {
            Layer& l = layers.front();
            if (l.qty <= left) {
                cost += l.value;
                left -= l.qty;
                // Remembered for pieces that the layers do not cover: they are costed below at the
                // price of the last layer used up.
                lastPrice = Decimal::Divide(l.value, l.qty, 10);
                layers.pop_front();
            } else {
                // Only the cost taken is rounded and the layer keeps the exact difference, so the
                // parts of a layer add up to its value.
                const Decimal part = Decimal::Divide(l.value * left, l.qty, digits);
                cost += part;
                l.qty -= left;
                l.value -= part;
                left = Decimal();
            }
        }
        if (left.Sign() > 0) {
            const Decimal rest = (left * lastPrice).Round(digits);
            cost += rest;
            // The shortage goes to the front because Receive looks there for a gap to fill. With 3
            // pieces missing at a last price of 12 the layer is -3 worth -36.
            layers.push_front({-left, -rest});
        } else if (left.Sign() < 0) {
            // A negative issue (a return to stock) comes back at the last price.
            const Decimal back = (left * lastPrice).Round(digits);
            // Both signs turn here: an issue of -2 at a last price of 7 returns a cost of -14 and
            // puts a layer of 2 worth 14 at the front, the next to be taken.
            cost += back;
            layers.push_front({-left, -back});
        }
        return cost;
    }

    // Books the final cost of an issue, which may be a stored one and not the one calculated here.
    // Once the quantity is no longer above zero the last price stays as it was, ready for issues
    // beyond the stock.
    void Issue(const Decimal& q, const Decimal& cost)
    {
        qty -= q;
        value -= cost;
        if (qty.Sign() > 0)
            lastPrice = Decimal::Divide(value, qty, 10);
    }
};

// The set of lines that share one method, one opening and one pool of stock.
struct Unit {
    int partID = 0;
    QString ft;
    QString wh; // '' for a site unit
    Method method = Method::Moving;
    Amounts opening;
    Decimal periodPrice; // Method::PeriodAverage
};

// One portion of an issue, drawn from a particular receipt.
struct Allocation {
    Decimal qty;
    Decimal recPrice;     // the stock-in record's price
    // Index into m_lines, or -1 when the receipt lies outside this run; recPrice is then used.
    int receiptLine = -1; // the receipt's movement line when it is in this run
};

// An unknown or empty code clears ok and the returned method must not be used. The codes are
// compared in upper case, so callers convert them first.
Method MethodOf(const QString& code, bool& ok)
{
    ok = true;
    if (code == u"A")
        return Method::Moving;
    if (code == u"M")
        return Method::PeriodAverage;
    if (code == u"F")
        return Method::Fifo;
    if (code == u"V")
        return Method::Specific;
    if (code == u"BA")
        return Method::BatchMoving;
    if (code == u"BF")
        return Method::BatchFifo;
    ok = false;
    return Method::Moving;
}

bool Batched(Method m)
{
    return m == Method::BatchMoving || m == Method::BatchFifo;
}

bool Fifo(Method m)
{
    return m == Method::Fifo || m == Method::BatchFifo;
}

bool Allocated(Method m)
{
    return m == Method::Specific || m == Method::BatchFifo;
}

// The number of decimals that amounts are rounded to, taken from the system currency; 2 when no
// row or no number is found.
int CurrencyDigits(platform::sql::Connection& connection)
{
    Statement st = connection.Query(QStringLiteral(
        "SELECT L.DeciDigit FROM T0100000 S JOIN T0100035 L ON L.CurrCode = S.SysCur WHERE S.DefID = 1"));
    if (st.Next() && !st.Value(0).IsEmpty())
        return st.Value(0).ToInt();
    return 2;
}

using LineKey = std::tuple<int, int, int>; // ObjType, DocEntry, DocIt

// An item with two interned codes (site and warehouse), as a hash key.
struct CodeKey {
    int part = 0;
    int ft = 0;
    int wh = 0;
    friend bool operator==(const CodeKey&, const CodeKey&) = default;
    friend size_t qHash(const CodeKey& k, size_t seed = 0) noexcept { return qHashMulti(seed, k.part, k.ft, k.wh); }
};

// Holds one costing run from reading to writing. It is made for a single Execute, since nothing
// resets the lines, units and allocations it collects.
class Run {
public:
    Run(platform::sql::Connection& connection, const Period& period, bool isMake)
        : m_connection(connection), m_period(period), m_isMake(isMake ? 1 : 0), m_digits(CurrencyDigits(connection))
    {
    }

    // The allocations need the lines and units, and the remainders can be settled only when the
    // last pass is done, but before anything is written. A period without movement lines ends here
    // at once, and its stock rows are not touched either.
    void Execute()
    {
        ReadLines();
        if (m_lines.empty())
            return;
        ReadAllocations();
        for (int pass = 0; pass < MaxPasses; ++pass) {
            SetPeriodPrices();
            Cost();
            // Units on a period average are priced from receipts, and a transfer receipt gets its
            // value only during the pass. If warehouse X sends 5 pieces at 10 to warehouse Y, the
            // receipt in Y becomes 50 and Y's average may change, so the issues of Y must be
            // costed again. Without such units the prices cannot move and one pass is enough.
            if (!PeriodPricesMoved())
                break;
        }
        SettleEmptyUnits();
        WriteLines();
        WriteStockRows();
    }

private:
    // The trimmed text of a column as an index into m_names (NULL and blank
    // 0), read without a QString for the codes seen before.
    int Intern(const Statement& st, int column)
    {
        const char* data = nullptr;
        std::size_t size = 0;
        if (st.TextUtf8(column, data, size)) {
            while (size > 0 && data[size - 1] == ' ')
                --size;
            while (size > 0 && data[0] == ' ') {
                ++data;
                --size;
            }
            // This key only borrows the statement's bytes and serves for the look-up; the key
            // stored below has to own a copy. Text that is blank after trimming finds the seeded
            // entry 0.
            const QByteArray raw = QByteArray::fromRawData(data, qsizetype(size));
            if (auto it = m_nameIndex.constFind(raw); it != m_nameIndex.cend())
                return it.value();
            const QByteArray owned(data, qsizetype(size));
            m_names.push_back(QString::fromUtf8(owned));
            m_nameIndex.insert(owned, int(m_names.size()) - 1);
            return int(m_names.size()) - 1;
        }
        return InternText(TextOf(st.Value(column)));
    }

    // Loads the lines and creates a unit the first time an item occurs at a place. An invalid
    // costing method is reported from here, before anything is written, and only for items that
    // move in the period.
    void ReadLines()
    {
        // The items and warehouses' methods.
        struct Item {
            QString code, desc, coCase, coLevel;
        };
        QHash<int, Item> items;
        {
            Statement st = m_connection.Query(
                QStringLiteral("SELECT PartID, PartCode, PartDesc, CoCase, CoLevel FROM T0101010 WHERE COALESCE(IsMake, 0) = ?"),
                {Variant(m_isMake)});
            while (st.Next())
                items.insert(st.Value(0).ToInt(), {TextOf(st.Value(1)), TextOf(st.Value(2)),
                                                   TextOf(st.Value(3)).toUpper(), TextOf(st.Value(4)).toUpper()});
        }
        if (items.isEmpty())
            return;
        QHash<QString, QString> warehouseMethods;
        {
            Statement st = m_connection.Query(QStringLiteral("SELECT FTCode, WHCode, CoCase FROM T0100030"));
            // The separator keeps the two codes apart, as otherwise site "A" with warehouse "BC"
            // and site "AB" with warehouse "C" would share a key.
            while (st.Next())
                warehouseMethods.insert(TextOf(st.Value(0)) + u'\x1f' + TextOf(st.Value(1)), TextOf(st.Value(2)).toUpper());
        }
        const std::map<StockKey, Amounts> opening = Opening(m_connection, m_period, m_isMake);

        // Units by item and the interned site and warehouse codes.
        QHash<CodeKey, int> unitIndex;
        const auto unitOf = [&](int partID, int ftName, int whName) -> int {
            const Item& item = items[partID];
            const bool site = item.coLevel == u"F";
            // For an item costed by site, -1 puts the lines of its warehouses into one unit;
            // interned codes start at 0, so it cannot be mistaken for a warehouse.
            const CodeKey key{partID, ftName, site ? -1 : whName};
            if (auto it = unitIndex.constFind(key); it != unitIndex.cend())
                return it.value();
            const QString& ft = m_names[size_t(ftName)];
            const QString& wh = m_names[size_t(whName)];
            QString code = item.coCase;
            // The item leaves the method to its warehouse. A site unit spans several warehouses
            // and so has no single one to ask. An unknown warehouse yields an empty code, which is
            // refused below as invalid.
            if (code == u"W") {
                if (site)
                    throw platform::DataError(
                        QStringLiteral("存货“%1 %2”按场所核算，不能采用仓库的计价方法。").arg(item.code, item.desc));
                code = warehouseMethods.value(ft + u'\x1f' + wh);
            }
            bool ok = false;
            Unit unit;
            unit.method = MethodOf(code, ok);
            if (!ok)
                throw platform::DataError(QStringLiteral("存货“%1 %2”的计价方法“%3”无效，不能进行存货核算。")
                                              .arg(item.code, item.desc, code));
            unit.partID = partID;
            unit.ft = ft;
            unit.wh = site ? QString() : wh;
            m_units.push_back(unit);
            unitIndex.insert(key, int(m_units.size()) - 1);
            return int(m_units.size()) - 1;
        };

        // The sort order is the order of costing, and the issue side of a transfer (DocItID 0) has
        // to come before its receipt side (DocItID 1). The upper bound is the day after the
        // period's end, exclusive, so a document with a time of day on the last day is still
        // included. The IsMake condition matches that of the item query, which unitOf relies on.
        Statement st = m_connection.Query(
            QStringLiteral(
                "SELECT L.InOutID, L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, ''), L.ObjType, L.DocEntry, "
                "L.DocIt, L.DocItID, L.BatchNo, L.InQty, L.InPrice, L.InTotal, L.OutQty, L.OutPrice, L.OutTotal, "
                "CASE WHEN H.PostTag = 1 OR L.PostTag = 1 THEN 1 ELSE 0 END "
                "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
                "JOIN T0101010 P ON P.PartID = L.PartID "
                "WHERE H.DocDate >= ? AND H.DocDate < ? AND COALESCE(P.IsMake, 0) = ? "
                "ORDER BY H.DocDate, COALESCE(L.CalID, H.CalID), L.DocEntry, L.DocIt, L.ObjType, L.DocItID, L.InOutID"),
            {DateValue(m_period.from), DateValue(m_period.to.addDays(1)), Variant(m_isMake)});
        std::map<LineKey, int> issueSides;
        while (st.Next()) {
            Line l;
            l.inOutID = st.Value(0).ToInt64();
            l.partID = st.Value(1).ToInt();
            l.ft = Intern(st, 2);
            l.wh = Intern(st, 3);
            l.unit = unitOf(l.partID, l.ft, l.wh);
            l.objType = st.Value(4).ToInt();
            l.docEntry = st.Value(5).ToInt();
            l.docIt = st.Value(6).ToInt();
            l.docItID = st.Value(7).ToInt();
            l.batch = Intern(st, 8);
            l.inQty = DecimalOf(st.Value(9));
            l.storedInPrice = DecimalOf(st.Value(10));
            l.storedInNull = st.Value(11).IsEmpty();
            l.storedInTotal = DecimalOf(st.Value(11));
            l.inTotal = l.storedInTotal;
            l.outQty = DecimalOf(st.Value(12));
            l.storedOutPrice = DecimalOf(st.Value(13));
            l.storedOutNull = st.Value(14).IsEmpty();
            l.storedOutTotal = DecimalOf(st.Value(14));
            l.outTotal = l.storedOutTotal;
            l.carried = st.Value(15).ToInt() != 0;
            const LineKey key{l.objType, l.docEntry, l.docIt};
            // A receipt side is paired only with an issue side already read, so pairIssue is
            // smaller than the line's own index and Cost finds the issue costed in the same pass.
            // A paired receipt also has a quantity other than zero, which WriteSide needs for its
            // division.
            if (l.docItID == 0 && l.IsIssue())
                issueSides[key] = int(m_lines.size());
            else if (l.docItID == 1 && !l.inQty.IsZero())
                if (auto it = issueSides.find(key); it != issueSides.end()) {
                    l.pairIssue = it->second;
                    // The line is appended after this, so the present size is its index.
                    m_lines[size_t(it->second)].pairReceipt = int(m_lines.size());
                }
            m_lines.push_back(std::move(l));
        }
        // A warehouse unit looks up the one opening with its key; a site unit starts at the empty
        // warehouse code and adds up entries until the item or the site changes.
        for (Unit& u : m_units) {
            if (u.wh.isEmpty()) {
                // A site unit: the opening of all its warehouses.
                for (auto it = opening.lower_bound({u.partID, u.ft, QString()});
                     it != opening.end() && std::get<0>(it->first) == u.partID && std::get<1>(it->first) == u.ft; ++it)
                    u.opening += it->second;
            } else if (auto it = opening.find({u.partID, u.ft, u.wh}); it != opening.end()) {
                u.opening = it->second;
            }
        }
        m_opening = opening;
    }

    // The batch allocations of the period's issuing lines of units costed
    // by them, each with its stock-in record's receipt line.
    void ReadAllocations()
    {
        // The query is left out when no unit in the run is costed by allocations.
        bool any = false;
        for (const Unit& u : m_units)
            any = any || Allocated(u.method);
        if (!any)
            return;
        std::map<LineKey, int> receipts;
        for (int i = 0; i < int(m_lines.size()); ++i)
            if (!m_lines[size_t(i)].inQty.IsZero())
                receipts[{m_lines[size_t(i)].objType, m_lines[size_t(i)].docEntry, m_lines[size_t(i)].docIt}] = i;
        std::map<LineKey, int> issues;
        for (int i = 0; i < int(m_lines.size()); ++i)
            if (m_lines[size_t(i)].IsIssue() && Allocated(m_units[size_t(m_lines[size_t(i)].unit)].method))
                issues[{m_lines[size_t(i)].objType, m_lines[size_t(i)].docEntry, m_lines[size_t(i)].docIt}] = i;
        if (issues.empty())
            return;
        // Leads from the issuing document (Bearing D) over its allocations to the stock-in record
        // and on to the document line that brought the batch in. The subquery gives the price at
        // which that line is stored now, null when it has no quantity.
        Statement st = m_connection.Query(
            QStringLiteral(
                "SELECT D.ObjType, D.EntryID, D.ItID, A.OutQty, R.Price, RD.ObjType, RD.EntryID, RD.ItID, "
                "(SELECT MAX(CASE WHEN RL.InQty <> 0 THEN RL.InTotal / RL.InQty END) FROM T0101059 RL "
                "WHERE RL.ObjType = RD.ObjType AND RL.DocEntry = RD.EntryID AND RL.DocIt = RD.ItID) "
                "FROM T0101070 D JOIN T0101058 H ON H.ObjType = D.ObjType AND H.DocEntry = D.EntryID "
                "JOIN T0101072 A ON A.BatchOutDoc = D.BatchDocID JOIN T0101071 R ON R.BatchRecID = A.BatchRecID "
                "JOIN T0101070 RD ON RD.BatchDocID = R.BatchDocID "
                "WHERE D.Bearing = 'D' AND H.DocDate >= ? AND H.DocDate < ? ORDER BY A.AllocID"),
            {DateValue(m_period.from), DateValue(m_period.to.addDays(1))});
        while (st.Next()) {
            const auto it = issues.find({st.Value(0).ToInt(), st.Value(1).ToInt(), st.Value(2).ToInt()});
            if (it == issues.end())
                continue;
            Allocation a;
            a.qty = DecimalOf(st.Value(3));
            // The price on the receipt's movement line goes first, and the record's own price
            // fills in when there is none.
            a.recPrice = st.Value(8).IsEmpty() ? DecimalOf(st.Value(4)) : DecimalOf(st.Value(8)).Round(10);
            if (auto r = receipts.find({st.Value(5).ToInt(), st.Value(6).ToInt(), st.Value(7).ToInt()}); r != receipts.end())
                a.receiptLine = r->second;
            m_allocations[it->second].push_back(a);
        }
    }

    // Price = (opening value + receipts) ÷ (opening quantity + receipts): an opening of 10 for 100
    // and receipts of 5 for 80 give 180 ÷ 15 = 12. It is 0 when the quantity is not above zero.
    void SetPeriodPrices()
    {
        std::vector<Amounts> in(m_units.size());
        for (const Line& l : m_lines)
            if (l.IsReceipt() && m_units[size_t(l.unit)].method == Method::PeriodAverage) {
                in[size_t(l.unit)].qty += l.inQty;
                in[size_t(l.unit)].value += l.inTotal;
            }
        for (size_t u = 0; u < m_units.size(); ++u) {
            Unit& unit = m_units[u];
            if (unit.method != Method::PeriodAverage)
                continue;
            const Decimal qty = unit.opening.qty + in[u].qty;
            const Decimal price = qty.Sign() > 0 ? Decimal::Divide(unit.opening.value + in[u].value, qty, 10)
                                                 : Decimal();
            unit.periodPrice = price;
        }
    }
    bool PeriodPricesMoved()
    {
        // The prices were set from the receipt values the last pass
        // started with; the pass changed transfer receipts, so compare.
        std::vector<Decimal> before;
        for (const Unit& u : m_units)
            before.push_back(u.periodPrice);
        // Leaves the new prices in the units, so the comparison needs the copy made before.
        SetPeriodPrices();
        bool changed = false;
        for (size_t u = 0; u < m_units.size(); ++u)
            changed = changed || before[u] != m_units[u].periodPrice;
        return changed;
    }

    // Finds the stock a line moves and, on first use in a pass, starts it from the unit's opening.
    // In a unit costed by batch, lines without a batch number share index 0, and that stock is the
    // one that receives the opening.
    Stock& StockOf(const Line& l)
    {
        const Unit& unit = m_units[size_t(l.unit)];
        const int batch = Batched(unit.method) ? l.batch : 0;
        auto [it, made] = m_stocks.try_emplace({l.unit, batch});
        if (made && batch == 0)
            it->second.Receive(unit.opening.qty, unit.opening.value, Fifo(unit.method));
        else if (made && unit.opening.qty.Sign() > 0)
            // A batch's stock before the period is not kept apart: an issue
            // beyond its receipts goes at the unit's opening price.
            it->second.lastPrice = Decimal::Divide(unit.opening.value, unit.opening.qty, 10);
        return it->second;
    }

    // Returns the cost of an issue by the unit's method. The line must be the element inside
    // m_lines, not a copy, because its index is worked out from its address. In the layer methods
    // the call may also take pieces from the layers.
    Decimal IssueCost(Line& l, Stock& stock, const Unit& unit)
    {
        const Decimal q = l.outQty;
        switch (unit.method) {
        case Method::PeriodAverage:
            // Depends on the period price alone, so the order of the lines and the stock on hand
            // play no part.
            return (q * unit.periodPrice).Round(m_digits);
        case Method::Fifo:
        case Method::BatchFifo:
        case Method::Specific:
            if (Allocated(unit.method)) {
                const auto found = m_allocations.find(int(&l - m_lines.data()));
                if (found != m_allocations.end()) {
                    Decimal cost;
                    Decimal taken;
                    for (const Allocation& a : found->second) {
                        // A receipt in this run is priced from its current total, so a transfer
                        // receipt passes on the value it was given by the costing and not the one
                        // stored before.
                        const Decimal price = a.receiptLine >= 0 && !m_lines[size_t(a.receiptLine)].inQty.IsZero()
                                                  ? Decimal::Divide(m_lines[size_t(a.receiptLine)].inTotal,
                                                                    m_lines[size_t(a.receiptLine)].inQty, 10)
                                                  : a.recPrice;
                        cost += a.qty * price;
                        taken += a.qty;
                    }
                    // The part without an allocation goes at the last price. For an issue of 10
                    // with 6 allocated at 5 and 3 at 6, the sum is 48, and the last piece at 5.50
                    // makes 53.50.
                    if (taken != q)
                        cost += (q - taken) * stock.lastPrice;
                    return cost.Round(m_digits);
                }
                if (unit.method == Method::Specific)
                    return stock.MovingCost(q, m_digits);
            }
            return stock.FifoCost(q, m_digits);
        default:
            return stock.MovingCost(q, m_digits);
        }
    }

    void Cost()
    {
        // Each pass replays the period from the opening, so the stock of the pass before must go.
        m_stocks.clear();
        for (Line& l : m_lines) {
            const Unit& unit = m_units[size_t(l.unit)];
            Stock& stock = StockOf(l);
            // The receipt of a line is booked before its issue, so a line with both can draw on
            // what it has just received.
            if (l.IsReceipt()) {
                // The value of a transfer leaves one unit and enters the other unchanged. A
                // receipt already carried forward keeps its stored total.
                if (l.pairIssue >= 0 && !l.carried)
                    l.inTotal = m_lines[size_t(l.pairIssue)].outTotal;
                stock.Receive(l.inQty, l.inTotal, Fifo(unit.method));
            }
            if (l.IsIssue()) {
                // A carried issue keeps its stored cost but still has to use up its layers, or
                // later issues would draw the same pieces again.
                if (!l.carried)
                    l.outTotal = IssueCost(l, stock, unit).Round(m_digits);
                else if (Fifo(unit.method))
                    (void)stock.FifoCost(l.outQty, m_digits); // the layers it took
                stock.Issue(l.outQty, l.outTotal);
            }
        }
    }

    // A unit whose stock ends at quantity 0 ends at value 0: what is left
    // goes on its last costed issue.
    void SettleEmptyUnits()
    {
        // Added up from the lines, not taken from m_stocks, because a unit costed by batch is
        // spread over several stocks there.
        std::vector<Amounts> end(m_units.size());
        std::vector<int> lastIssue(m_units.size(), -1);
        for (size_t u = 0; u < m_units.size(); ++u)
            end[u] = m_units[u].opening;
        for (int i = 0; i < int(m_lines.size()); ++i) {
            const Line& l = m_lines[size_t(i)];
            Amounts& a = end[size_t(l.unit)];
            a.qty += l.inQty - l.outQty;
            a.value += l.inTotal - l.outTotal;
            // A carried issue cannot take the remainder, so a unit that has no other issues keeps
            // it.
            if (l.IsIssue() && !l.carried)
                lastIssue[size_t(l.unit)] = i;
        }
        for (size_t u = 0; u < m_units.size(); ++u) {
            if (end[u].qty.IsZero() && !end[u].value.IsZero() && lastIssue[u] >= 0) {
                Line& l = m_lines[size_t(lastIssue[u])];
                // With an opening of 3 pieces for 10.00 on a period average, three single issues
                // cost 3.33 each and leave 0.01 at quantity 0; the last one then becomes 3.34.
                l.outTotal += end[u].value;
                // A transfer's receipt side follows its issue side.
                if (l.pairReceipt >= 0 && !m_lines[size_t(l.pairReceipt)].carried)
                    m_lines[size_t(l.pairReceipt)].inTotal = l.outTotal;
            }
        }
    }

    // A prepared UPDATE of many rows, its runs sent together in blocks
    // (StatementRuns: on PostgreSQL a pipeline, not a round trip a row).
    class Writes {
    public:
        Writes(platform::sql::Connection& connection, QString sql) : m_connection(connection), m_sql(std::move(sql)) {}
        void Add(QList<Variant> row)
        {
            m_rows.append(std::move(row));
            if (m_rows.size() >= Block)
                Flush();
        }
        // Also has to be called after the last Add, since nothing else sends an incomplete block.
        // The statement is created with the first block, so a run without changes creates none.
        void Flush()
        {
            if (m_rows.isEmpty())
                return;
            if (!m_runs)
                m_runs.emplace(m_connection, m_sql);
            m_runs->ExecuteEach(m_rows);
            m_rows.clear();
        }

    private:
        static constexpr qsizetype Block = 4096;
        platform::sql::Connection& m_connection;
        QString m_sql;
        std::optional<platform::sql::StatementRuns> m_runs;
        QList<QList<Variant>> m_rows;
    };

    // One side of a changed line: price and total at the line's quantity,
    // written where they differ from the stored ones.
    void WriteSide(Writes& side, qint64 id, const Decimal& total, const Decimal& qty, bool storedNull,
                   const Decimal& storedTotal, const Decimal& storedPrice)
    {
        // The price is derived from the rounded total, so that both columns agree: 10.00 for 3
        // pieces is stored with the price 3.333333. The quantity must not be zero; the conditions
        // in WriteLines see to that.
        const Decimal rounded = total.Round(m_digits);
        const Decimal price = Decimal::Divide(rounded, qty, PriceDigits);
        // A total stored as NULL is written whatever the result is, even a cost of 0.
        if (!storedNull && rounded == storedTotal && price == storedPrice)
            return;
        side.Add({price.ToVariant(), rounded.ToVariant(), Variant(id)});
    }

    void WriteLines()
    {
        Writes out(m_connection, QStringLiteral("UPDATE T0101059 SET OutPrice = ?, OutTotal = ? WHERE InOutID = ?"));
        Writes in(m_connection, QStringLiteral("UPDATE T0101059 SET InPrice = ?, InTotal = ? WHERE InOutID = ?"));
        for (const Line& l : m_lines) {
            if (l.carried)
                continue;
            if (l.IsIssue())
                WriteSide(out, l.inOutID, l.outTotal, l.outQty, l.storedOutNull, l.storedOutTotal, l.storedOutPrice);
            // Of the receipts, only those of transfers are results of the costing; the totals of
            // other receipts are its input and stay as they are.
            if (l.pairIssue >= 0)
                WriteSide(in, l.inOutID, l.inTotal, l.inQty, l.storedInNull, l.storedInTotal, l.storedInPrice);
        }
        out.Flush();
        in.Flush();
    }

    // Warehouse and site rows of the costed items: value = opening + the
    // lines from the period's first day on, price = value ÷ quantity.
    void WriteStockRows()
    {
        // Opening + the period's lines (as costed, in memory) + the lines
        // dated after the period, per warehouse and per site.
        QHash<CodeKey, Decimal> warehouses;
        QHash<CodeKey, Decimal> sites;
        const auto add = [&](int part, int ft, int wh, const Decimal& v) {
            // Site totals use warehouse index 0, the empty code, which is what the site query
            // further down supplies with its constant ''.
            warehouses[{part, ft, wh}] += v;
            sites[{part, ft, 0}] += v;
        };
        for (const auto& [key, a] : m_opening)
            add(std::get<0>(key), InternText(std::get<1>(key)), InternText(std::get<2>(key)), a.value);
        for (const Line& l : m_lines) {
            // Rounds exactly where WriteLines does and takes other totals as stored, so the stock
            // rows equal the sum of the movement lines in the table.
            const Decimal in = l.pairIssue >= 0 && !l.carried ? l.inTotal.Round(m_digits) : l.inTotal;
            const Decimal out = l.IsIssue() && !l.carried ? l.outTotal.Round(m_digits) : l.outTotal;
            add(l.partID, l.ft, l.wh, in - out);
        }
        {
            // The stock rows show the present stock, not that at the period's end, so lines dated
            // later are added with their stored totals.
            Statement st = m_connection.Query(
                QStringLiteral("SELECT L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, ''), "
                               "SUM(COALESCE(L.InTotal, 0) - COALESCE(L.OutTotal, 0)) "
                               "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
                               "JOIN T0101010 P ON P.PartID = L.PartID "
                               "WHERE H.DocDate >= ? AND COALESCE(P.IsMake, 0) = ? "
                               "GROUP BY L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, '')"),
                {DateValue(m_period.to.addDays(1)), Variant(m_isMake)});
            while (st.Next())
                add(st.Value(0).ToInt(), Intern(st, 1), Intern(st, 2), DecimalOf(st.Value(3)).Round(PriceDigits));
        }
        UpdateRows(QStringLiteral("SELECT InvPartID, InvFTCode, InvWHCode, InvCurr, InvAvgPrice, InvAvgValue FROM T0101013 "
                                  "WHERE InvPartID IN (SELECT PartID FROM T0101010 WHERE COALESCE(IsMake, 0) = ?)"),
                   QStringLiteral("UPDATE T0101013 SET InvAvgValue = ?, InvAvgPrice = ? "
                                  "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ?"),
                   true, warehouses);
        UpdateRows(QStringLiteral("SELECT FTPartID, FTFTCode, '', FTCurr, FTAvgPrice, FTAvgValue FROM T0101015 "
                                  "WHERE FTPartID IN (SELECT PartID FROM T0101010 WHERE COALESCE(IsMake, 0) = ?)"),
                   QStringLiteral("UPDATE T0101015 SET FTAvgValue = ?, FTAvgPrice = ? WHERE FTPartID = ? AND FTFTCode = ?"),
                   false, sites);
    }

    // Shares the index with Intern, so a code gets the same number whether it comes from a query
    // or from the opening.
    int InternText(const QString& text)
    {
        const QByteArray key = text.toUtf8();
        if (auto it = m_nameIndex.constFind(key); it != m_nameIndex.cend())
            return it.value();
        m_names.push_back(text);
        m_nameIndex.insert(key, int(m_names.size()) - 1);
        return int(m_names.size()) - 1;
    }

    // The rows `read` selects (part, site, warehouse, quantity, price,
    // value) whose key has a value: value and price written where they
    // changed.
    void UpdateRows(const QString& read, const QString& write, bool withWarehouse,
                    const QHash<CodeKey, Decimal>& values)
    {
        struct Change {
            int part;
            QString ft, wh;
            Decimal value;
            Variant price;
        };
        // The changes are collected first, so the reading statement is finished before the updates
        // start on the same connection.
        std::vector<Change> changes;
        {
            Statement st = m_connection.Query(read, {Variant(m_isMake)});
            while (st.Next()) {
                const int part = st.Value(0).ToInt();
                const auto found = values.constFind({part, Intern(st, 1), Intern(st, 2)});
                if (found == values.cend())
                    continue;
                const Decimal qty = DecimalOf(st.Value(3));
                const Decimal v = found.value().Round(PriceDigits);
                // With no quantity above zero there is nothing to divide by, so the row keeps the
                // price it has and only its value is written.
                const Decimal price = qty.Sign() > 0 ? Decimal::Divide(v, qty, PriceDigits) : DecimalOf(st.Value(4));
                if (!st.Value(5).IsEmpty() && DecimalOf(st.Value(5)) == v && DecimalOf(st.Value(4)) == price)
                    continue;
                // The codes go back as the row holds them, not as interned text, because the
                // UPDATE has to match the stored key.
                changes.push_back({part, st.Value(1).IsEmpty() ? QString() : st.Value(1).ToString(),
                                   st.Value(2).IsEmpty() ? QString() : st.Value(2).ToString(), v,
                                   qty.Sign() > 0 ? price.ToVariant() : st.Value(4)});
            }
        }
        Writes writes(m_connection, write);
        for (const Change& c : changes) {
            // Follows the placeholders of both UPDATE texts: value before price here, the reverse
            // of the movement lines.
            QList<Variant> row{c.value.ToVariant(), c.price, Variant(c.part), Variant(c.ft)};
            if (withWarehouse)
                row.append(Variant(c.wh));
            writes.Add(std::move(row));
        }
        writes.Flush();
    }

    platform::sql::Connection& m_connection;
    // Only a reference, so the caller's period has to outlive the run.
    const Period& m_period;
    int m_isMake;
    int m_digits;
    std::vector<Unit> m_units;
    // Not to be sorted, extended or shortened after ReadLines, as the transfer pairs and the
    // allocations hold indexes into it.
    std::vector<Line> m_lines;
    std::map<StockKey, Amounts> m_opening;
    // By the index of the issuing line in m_lines.
    std::unordered_map<int, std::vector<Allocation>> m_allocations;
    std::map<std::pair<int, int>, Stock> m_stocks;
    // Entry 0 is the empty code and matches the seed of m_nameIndex; the two grow together.
    std::vector<QString> m_names{QString()};
    QHash<QByteArray, int> m_nameIndex{{QByteArray(), 0}};
};

} // namespace

void Costing(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to, bool isMake)
{
    InRun(connection, QStringLiteral("tally_stock_costing"), [&] {
        // The due period: the first from the ledger's current period (or
        // the inventory's, when that is earlier) whose stock is not closed.
        const Options options = ReadOptions(connection);
        const int dueID = DuePeriodID(connection, options);
        const std::optional<Period> period = ReadPeriod(connection, periodID);
        // The caller has to name the due period and its exact dates, so a request based on an
        // outdated view of the periods is refused before a line is read.
        if (options.glStart == 0 || dueID == 0 || periodID != dueID || !period || !SameDates(*period, from, to))
            throw platform::DataError(CostingRefusal());
        Run(connection, *period, isMake).Execute();
    });
}

} // namespace StockPeriodEnd
