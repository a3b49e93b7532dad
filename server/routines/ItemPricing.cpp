#include "server/routines/ItemPricing.h"

#include "controls/QXPriceRules.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QHash>
#include <QStringList>

#include <map>
#include <vector>
#include <utility>

using platform::Decimal;
using platform::Variant;
using platform::sql::Connection;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace ItemPricing {

namespace {

Decimal Number(const Statement& st, int column)
{
    return Decimal::FromVariant(st.Value(column));
}

QString Text(const Statement& st, int column)
{
    const Variant v = st.Value(column);
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// A price as the numeric columns take it: exact to four decimals.
Variant Stored(const Decimal& value)
{
    return Variant(value.ToCurrency());
}

Variant UnitValue(const QString& unit)
{
    return unit.isEmpty() ? Variant::Null() : Variant(unit);
}

struct PriceList {
    Decimal plDisc = Decimal::FromInteger(1);
    // The list's rounding method, read once with its header; a code that
    // does not read fails only the rows of its own list (Round).
    QXUtils::RoundMethod rndMthd;
    QString badCode;
    bool bad = false;

    Decimal Round(const Decimal& value) const
    {
        return bad ? QXUtils::RoundByMethod(badCode, value) : QXUtils::RoundByMethod(rndMthd, value);
    }
};

// The price lists' ratio and rounding method; the discount lists' price
// lists (none or 0 as the base list 1).
struct ListHeads {
    QHash<int, PriceList> priceLists;
    QHash<int, int> discountLists;

    const PriceList& Of(int plCode) const
    {
        static const PriceList none;
        const auto it = priceLists.constFind(plCode);
        return it == priceLists.cend() ? none : *it;
    }
    const PriceList& OfDiscount(int discCode) const
    {
        const int pl = discountLists.value(discCode, 0);
        return Of(pl <= 0 ? 1 : pl);
    }
};

// The heads of the lists the item is in: its price lists, its discount
// lists (of its discount items and breaks) and their price lists.
ListHeads ReadHeads(GatewayQuery& query, const Variant& part)
{
    ListHeads heads;
    const QString discounts = QStringLiteral(
        "SELECT DiscCode FROM T0108141 WHERE PartID = ? UNION SELECT DiscCode FROM T0108142 WHERE PartID = ?");
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT PLCode, PLDisc, RndMthd FROM T0108130 WHERE PLCode IN (SELECT PLCode FROM T0108131 "
                           "WHERE PartID = ? UNION SELECT PLCode FROM T0108140 WHERE DiscCode IN (%1))")
                .arg(discounts),
            {part, part, part});
        while (st.Next()) {
            PriceList pl;
            pl.plDisc = st.Value(1).IsEmpty() ? Decimal::FromInteger(1) : Number(st, 1);
            const QString code = Text(st, 2);
            try {
                pl.rndMthd = QXUtils::ParseRoundMethod(code);
            } catch (const platform::ConversionError&) {
                pl.bad = true;
                pl.badCode = code;
            }
            heads.priceLists.insert(st.Value(0).ToInt(), pl);
        }
    }
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT DiscCode, PLCode FROM T0108140 WHERE DiscCode IN (%1)").arg(discounts), {part, part});
    while (st.Next())
        heads.discountLists.insert(st.Value(0).ToInt(), st.Value(1).IsEmpty() ? 0 : st.Value(1).ToInt());
    return heads;
}

// The base of a discount row: its item's own BasePrice, else B x PLDisc.
Decimal DiscountBase(const Decimal& ownBase, const Decimal& basePrice, const PriceList& list)
{
    return ownBase.IsZero() ? basePrice * list.plDisc : ownBase;
}

// The rows of one table written by their keys. On PostgreSQL each
// statement sets up to Chunk rows from a list of values, "WITH v(...) AS
// (VALUES ...) UPDATE <table> SET <sets> FROM v WHERE <where>" (one round
// trip for many rows); the sets and the where name the list's columns as
// v.<name> and may hold "?" marks of their own, bound after the list's
// values. On SQLite, in process, rowSql runs once a row and finds it by
// the rowid its read gave (no index search): ?1.. the row's values (the
// list's columns after the keys), then ?n the rowid, then as many of the
// shared values as it has marks left, bound once. Each statement is prepared once (a batch once for its
// row count).
class RowWriter {
public:
    static constexpr int Chunk = 250;

    // columns: the list's columns with their SQL types ("k int", "p numeric(19,6)"); keys: how many of
    // them lead the list as the row's keys.
    RowWriter(Connection& connection, QString table, QStringList columns, int keys, QString sets, QString where,
              QList<Variant> shared, const QString& rowSql)
        : m_connection(connection), m_batch(connection.BackendKind() != platform::sql::Backend::SQLite),
          m_table(std::move(table)), m_columns(std::move(columns)), m_keys(keys), m_sets(std::move(sets)),
          m_where(std::move(where)), m_shared(std::move(shared))
    {
        if (m_batch)
            return;
        Statement& st = m_statements.emplace(0, m_connection.Prepare(rowSql)).first->second;
        // The shared values rowSql names (the rowid stands for the keys).
        int k = int(m_columns.size()) - m_keys + 1;
        for (const Variant& v : std::as_const(m_shared))
            if (k < st.ParamCount())
                st.Bind(++k, v);
    }
    ~RowWriter() = default;
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // One row: its rowid (SQLite), its keys and its values, in the order of the columns.
    void Add(qint64 rowid, std::initializer_list<Variant> keys, std::initializer_list<Variant> values)
    {
        if (!m_batch) {
            Statement& st = m_statements.begin()->second;
            st.Reset();
            int k = 0;
            for (const Variant& v : values)
                st.Bind(++k, v);
            st.Bind(++k, Variant(rowid));
            st.Execute();
            return;
        }
        m_pending.append(keys);
        m_pending.append(values);
        if (m_pending.size() == Chunk * m_columns.size())
            Flush();
    }
    // Writes the rows added since the last flush.
    void Flush()
    {
        const int rows = m_batch ? int(m_pending.size() / m_columns.size()) : 0;
        if (rows == 0)
            return;
        auto it = m_statements.find(rows);
        if (it == m_statements.end())
            it = m_statements.emplace(rows, m_connection.Prepare(Text(rows))).first;
        Statement& st = it->second;
        st.Reset();
        int k = 0;
        for (const Variant& v : std::as_const(m_pending))
            st.Bind(++k, v);
        for (const Variant& v : std::as_const(m_shared))
            st.Bind(++k, v);
        st.Execute();
        m_pending.clear();
    }

private:
    QString Text(int rows) const
    {
        QStringList names;
        QString row;
        for (const QString& c : m_columns) {
            const qsizetype blank = c.indexOf(u' ');
            names << c.left(blank);
            row += (row.isEmpty() ? QStringLiteral("(") : QStringLiteral(", ")) + QStringLiteral("CAST(? AS ") +
                   c.mid(blank + 1) + u')';
        }
        row += u')';
        QStringList list;
        for (int i = 0; i < rows; ++i)
            list << row;
        return QStringLiteral("WITH v(%1) AS (VALUES %2) UPDATE %3 SET %4 FROM v WHERE %5")
            .arg(names.join(QStringLiteral(", ")), list.join(QStringLiteral(", ")), m_table, m_sets, m_where);
    }

    Connection& m_connection;
    bool m_batch;
    QString m_table;
    QStringList m_columns;
    int m_keys;
    QString m_sets;
    QString m_where;
    QList<Variant> m_shared;
    QList<Variant> m_pending;
    std::map<int, Statement> m_statements;
};

// A PLItem id of the class PLItemBase, taken in one statement under the
// class row's lock (held to the end of the save's transaction): the
// greater of the column's maximum + 1 (10000 for an empty column) and the
// class's EntryID.
int TakePLItem(Connection& connection, GatewayQuery& query)
{
    const bool lite = connection.BackendKind() == platform::sql::Backend::SQLite;
    const QString next = QStringLiteral(
        "(SELECT CASE WHEN COALESCE(MAX(PLItem), 0) = 0 THEN 10000 ELSE CAST(MAX(PLItem) AS BIGINT) + 1 END FROM T0108131)");
    const QString id = (lite ? QStringLiteral("max(CAST(COALESCE(EntryID, 0) AS BIGINT), %1)")
                             : QStringLiteral("GREATEST(CAST(COALESCE(EntryID, 0) AS BIGINT), %1)"))
                           .arg(next);
    {
        Statement st = connection.Query(QStringLiteral("UPDATE T0000040 SET EntryID = %1 + 1 WHERE SysTag = 'QX' AND "
                                                       "EntryTag = 'PLItemBase' RETURNING EntryID - 1")
                                            .arg(id));
        if (st.Next())
            return st.Value(0).ToInt();
    }
    // A set without the class row: the column's next value (the save's
    // transaction holds the rows it writes).
    Statement st = query.OpenStatement(QStringLiteral("SELECT MAX(PLItem) FROM T0108131"), {});
    const int max = st.Next() && !st.Value(0).IsEmpty() ? st.Value(0).ToInt() : 0;
    return max == 0 ? 10000 : max + 1;
}

} // namespace

Outcome KeepBaseRow(Connection& connection, int partID, int curDigit)
{
    Outcome outcome;
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    Decimal basePrice;
    Decimal taxRate;
    QString salesUnit;
    Variant taxID;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT I.IsSale, S.SalBasePrice, S.SalUM, S.PartSalTaxID, T.TaxRate FROM T0101010 I "
                           "LEFT JOIN T0101012 S ON S.SalPartID = I.PartID LEFT JOIN T0100110 T ON T.TaxID = S.PartSalTaxID "
                           "WHERE I.PartID = ?"),
            {Variant(partID)});
        if (!st.Next())
            return outcome;
        if (st.Value(0).IsEmpty() || !st.Value(0).ToBool())
            return outcome;
        basePrice = Number(st, 1);
        salesUnit = Text(st, 2);
        taxID = st.Value(3).IsEmpty() ? Variant::Null() : Variant(st.Value(3).ToInt());
        taxRate = Number(st, 4);
    }
    const Decimal taxPrice = QXUtils::TaxedPrice(basePrice, taxRate, curDigit);
    bool reprice = false;
    bool exists = false;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT Price, UMCode FROM T0108131 WHERE PLCode = 1 AND PartID = ?"), {Variant(partID)});
        if (st.Next()) {
            exists = true;
            // Against B as the row stores it (four decimals), so that a
            // base price of more decimals does not reprice every save.
            reprice = Number(st, 0) != Decimal::FromCurrency(basePrice.ToCurrency()) || Text(st, 1) != salesUnit;
        }
    }
    if (exists) {
        query.ExecuteStatement(QStringLiteral("UPDATE T0108131 SET DiscRat = 1, FlucRat = 0, UMCode = ?, Price = ?, TaxID = ?, "
                                              "TaxPrcnt = ?, TaxPrice = ? WHERE PLCode = 1 AND PartID = ?"),
                               {UnitValue(salesUnit), Stored(basePrice), taxID, Variant(taxRate.ToDouble()),
                                Stored(taxPrice), Variant(partID)});
    } else {
        const int plItem = TakePLItem(connection, query);
        query.ExecuteStatement(
            QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, PLItem, ItNum, MaxQty, SubDisc, DiscRat, FlucRat, UMCode, "
                           "Price, TaxID, TaxPrcnt, TaxPrice) VALUES (1, ?, ?, ?, 0, 'N', 1, 0, ?, ?, ?, ?, ?)"),
            {Variant(partID), Variant(plItem), Variant(plItem), UnitValue(salesUnit), Stored(basePrice), taxID,
             Variant(taxRate.ToDouble()), Stored(taxPrice)});
        outcome.baseRowAdded = true;
    }
    outcome.baseRowWritten = true;
    if (reprice) {
        outcome.repriced = true;
        outcome.rowsRepriced = RepriceLists(connection, partID, basePrice, salesUnit, curDigit);
    }
    return outcome;
}

int RepriceLists(Connection& connection, int partID, const Decimal& basePrice, const QString& salesUnit, int curDigit)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    const Variant part(partID);
    const ListHeads heads = ReadHeads(query, part);
    const bool lite = connection.BackendKind() == platform::sql::Backend::SQLite;
    const Variant unit = UnitValue(salesUnit);
    int written = 0;
    // Each step reads its rows whole before it writes (SQLite keeps no
    // read open across a write of the same table). The rows of a step are
    // kept without Variants, in a buffer the thread keeps from one save to
    // the next (an item in many lists has thousands of rows: a buffer of
    // their size, new every save, was paged in again every time).
    struct Row {
        qint64 rowid = 0;   // SQLite: the row's rowid
        int key = 0;
        bool hasQty = false;
        double minQty = 0;  // bound back as a double, as the statement's first run
        Decimal a, b, taxPrcnt;
    };
    thread_local std::vector<Row> rows;
    // sql: "SELECT <rowid>, key, MinQty, DiscRat, base, TaxPrcnt FROM ..."
    // with "%1" for the rowid column.
    const auto read = [&query, &part, lite](const QString& sql) -> const std::vector<Row>& {
        rows.clear();
        Statement st = query.OpenStatement(sql.arg(lite ? QStringLiteral("rowid") : QStringLiteral("0")), {part});
        while (st.Next()) {
            Row& r = rows.emplace_back();
            r.rowid = lite ? st.Value(0).ToInt64() : 0;
            r.key = st.Value(1).ToInt();
            const Variant qty = st.Value(2);
            r.hasQty = !qty.IsEmpty();
            if (r.hasQty)
                r.minQty = Decimal::FromVariant(qty).ToDouble();
            r.a = Number(st, 3);
            r.b = Number(st, 4);
            r.taxPrcnt = Number(st, 5);
        }
        return rows;
    };
    const auto qtyOf = [](const Row& r) { return r.hasQty ? Variant(r.minQty) : Variant::Null(); };

    const QString numeric = QStringLiteral("numeric(19,6)");
    const auto column = [&numeric](const char* name, bool number = true) {
        return QLatin1String(name) + u' ' + (number ? numeric : QStringLiteral("int"));
    };

    // The prices the breaks start from: each list item's price as written
    // here (the base list's B as stored); the discount items' own bases.
    QHash<int, Decimal> listPrices{{1, Decimal::FromCurrency(basePrice.ToCurrency())}};
    QHash<int, Decimal> discountBases;

    // Other price lists: Price = R(M(RndMthd, DiscRat x B)).
    {
        RowWriter update(connection, QStringLiteral("T0108131"), {column("k", false), column("p"), column("t")}, 1,
                         QStringLiteral("UMCode = ?, Price = v.p, TaxPrice = v.t"),
                         QStringLiteral("T0108131.PartID = ? AND T0108131.PLCode = v.k"), {unit, part},
                         QStringLiteral("UPDATE T0108131 SET UMCode = ?4, Price = ?1, TaxPrice = ?2 WHERE rowid = ?3"));
        for (const Row& r : read(QStringLiteral(
                 "SELECT %1, PLCode, NULL, DiscRat, 0, TaxPrcnt FROM T0108131 WHERE PLCode <> 1 AND PartID = ?"))) {
            const Decimal price = heads.Of(r.key).Round(r.a * basePrice).Round(curDigit);
            update.Add(r.rowid, {Variant(r.key)}, {Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
            listPrices.insert(r.key, price);
            ++written;
        }
        update.Flush();
    }
    // Quantity breaks: from their list item's price as just written.
    {
        RowWriter update(connection, QStringLiteral("T0108132"), {column("k", false), column("q"), column("p"), column("t")},
                         2, QStringLiteral("UMCode = ?, Price = v.p, TaxPrice = v.t"),
                         QStringLiteral("T0108132.PartID = ? AND T0108132.PLCode = v.k AND T0108132.MinQty = v.q"),
                         {unit, part},
                         QStringLiteral("UPDATE T0108132 SET UMCode = ?4, Price = ?1, TaxPrice = ?2 WHERE rowid = ?3"));
        for (const Row& r : read(QStringLiteral(
                 "SELECT %1, PLCode, MinQty, DiscRat, 0, TaxPrcnt FROM T0108132 WHERE PartID = ?"))) {
            // A break whose list has no item of the item starts from 0.
            const Decimal price = QXUtils::NetPrice(listPrices.value(r.key), r.a, curDigit);
            update.Add(r.rowid, {Variant(r.key), qtyOf(r)},
                       {Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
            ++written;
        }
        update.Flush();
    }
    // Discount items: SalPrice = R(M(RndMthd, base)).
    {
        RowWriter update(connection, QStringLiteral("T0108141"), {column("k", false), column("s"), column("p"), column("t")},
                         1, QStringLiteral("UMCode = ?, SalPrice = v.s, Price = v.p, TaxPrice = v.t"),
                         QStringLiteral("T0108141.PartID = ? AND T0108141.DiscCode = v.k"), {unit, part},
                         QStringLiteral("UPDATE T0108141 SET UMCode = ?5, SalPrice = ?1, Price = ?2, TaxPrice = ?3 "
                                        "WHERE rowid = ?4"));
        for (const Row& r : read(QStringLiteral(
                 "SELECT %1, DiscCode, NULL, DiscRat, BasePrice, TaxPrcnt FROM T0108141 WHERE PartID = ?"))) {
            const PriceList& list = heads.OfDiscount(r.key);
            discountBases.insert(r.key, r.b);
            const Decimal salPrice = list.Round(DiscountBase(r.b, basePrice, list)).Round(curDigit);
            const Decimal price = QXUtils::NetPrice(salPrice, r.a, curDigit);
            update.Add(r.rowid, {Variant(r.key)},
                       {Stored(salPrice), Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
            ++written;
        }
        update.Flush();
    }
    // Discount breaks: SalPrice = R(base), no rounding method.
    {
        RowWriter update(connection, QStringLiteral("T0108142"),
                         {column("k", false), column("q"), column("s"), column("p"), column("t")}, 2,
                         QStringLiteral("UMCode = ?, SalPrice = v.s, Price = v.p, TaxPrice = v.t"),
                         QStringLiteral("T0108142.PartID = ? AND T0108142.DiscCode = v.k AND T0108142.MinQty = v.q"),
                         {unit, part},
                         QStringLiteral("UPDATE T0108142 SET UMCode = ?5, SalPrice = ?1, Price = ?2, TaxPrice = ?3 "
                                        "WHERE rowid = ?4"));
        for (const Row& r : read(QStringLiteral(
                 "SELECT %1, DiscCode, MinQty, DiscRat, 0, TaxPrcnt FROM T0108142 WHERE PartID = ?"))) {
            const Decimal salPrice =
                DiscountBase(discountBases.value(r.key), basePrice, heads.OfDiscount(r.key)).Round(curDigit);
            const Decimal price = QXUtils::NetPrice(salPrice, r.a, curDigit);
            update.Add(r.rowid, {Variant(r.key), qtyOf(r)},
                       {Stored(salPrice), Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
            ++written;
        }
        update.Flush();
    }
    return written;
}

} // namespace ItemPricing
