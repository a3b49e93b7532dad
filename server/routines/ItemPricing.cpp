#include "server/routines/ItemPricing.h"

#include "controls/QXPriceRules.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>

#include <array>
#include <deque>
#include <limits>
#include <map>
#include <vector>
#include <utility>

using platform::Decimal;
using platform::Variant;
using platform::sql::CellRef;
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

// The rounding methods of the lists a repricing meets, read once a code
// (a handful of codes among thousands of rows): a code that does not read
// fails only the rows of lists that have it (Round).
class RoundMethods {
public:
    struct Method {
        QByteArray stored;   // the column's bytes
        QString code;        // trimmed
        QXUtils::RoundMethod method;
        bool bad = false;
    };
    // The method of a code given as the column's UTF-8 bytes.
    const Method& Of(const char* text, std::size_t size)
    {
        const QByteArrayView stored(text, qsizetype(size));
        for (const Method& m : m_methods)
            if (m.stored == stored)
                return m;
        Method& m = m_methods.emplace_back();
        m.stored = stored.toByteArray();
        m.code = QString::fromUtf8(m.stored).trimmed();
        try {
            m.method = QXUtils::ParseRoundMethod(m.code);
        } catch (const platform::ConversionError&) {
            m.bad = true;
        }
        return m;
    }
    static Decimal Round(const Method& m, const Decimal& value)
    {
        return m.bad ? QXUtils::RoundByMethod(m.code, value) : QXUtils::RoundByMethod(m.method, value);
    }

private:
    std::deque<Method> m_methods;
};

// Decimals of the numeric cells of a read: a cell of the same double as
// the column's last gives the same Decimal (the rows of a list share their
// ratios, percents and tax rates).
class Numbers {
public:
    Decimal Of(const Statement& st, const CellRef& cell, int column)
    {
        switch (cell.kind) {
        case CellRef::Null: return Decimal();
        case CellRef::Int32:
        case CellRef::Boolean: return Decimal::FromInteger(cell.whole);
        case CellRef::Double: {
            Last& last = m_last[std::size_t(column) % m_last.size()];
            if (!last.set || last.real != cell.real) {
                last.value = Decimal::FromDouble(cell.real);
                last.real = cell.real;
                last.set = true;
            }
            return last.value;
        }
        default: return Decimal::FromVariant(st.Value(column));
        }
    }

private:
    struct Last {
        bool set = false;
        double real = 0;
        Decimal value;
    };
    std::array<Last, 8> m_last{};
};

// The base of a discount row: its item's own BasePrice, else B x PLDisc.
Decimal DiscountBase(const Decimal& ownBase, const Decimal& basePrice, const Decimal& plDisc)
{
    return ownBase.IsZero() ? basePrice * plDisc : ownBase;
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
// With ids, the block's next id; an empty block is filled with ids->size
// ids by one counter update.
int TakePLItem(Connection& connection, GatewayQuery& query, PLItemIds* ids)
{
    if (ids && ids->next < ids->end)
        return ids->next++;
    const int block = ids ? ids->size : 1;
    const bool lite = connection.BackendKind() == platform::sql::Backend::SQLite;
    // The maximum alone in its query, so that both backends read it from
    // the end of IX_T0108131_PLItem instead of scanning the rows.
    const QString next = QStringLiteral(
        "(SELECT CASE WHEN m = 0 THEN 10000 ELSE m + 1 END FROM "
        "(SELECT CAST(COALESCE((SELECT MAX(PLItem) FROM T0108131), 0) AS BIGINT) AS m) AS nextitem)");
    const QString id = (lite ? QStringLiteral("max(CAST(COALESCE(EntryID, 0) AS BIGINT), %1)")
                             : QStringLiteral("GREATEST(CAST(COALESCE(EntryID, 0) AS BIGINT), %1)"))
                           .arg(next);
    {
        Statement st = connection.Query(QStringLiteral("UPDATE T0000040 SET EntryID = %1 + %2 WHERE SysTag = 'QX' AND "
                                                       "EntryTag = 'PLItemBase' RETURNING EntryID - %2")
                                            .arg(id)
                                            .arg(block));
        if (st.Next()) {
            const int first = st.Value(0).ToInt();
            if (ids) {
                ids->next = first + 1;
                ids->end = first + block;
                ids->size = std::min(block * 2, 1024);
            }
            return first;
        }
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
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    return KeepBaseRow(connection, rewriter, partID, curDigit);
}

void ItemRows::Read(Connection& connection, int partID)
{
    m_items.clear();
    m_bases.clear();
    m_from = partID;
    m_to = int(std::min<qint64>(qint64(partID) + m_size, std::numeric_limits<int>::max()));
    m_size = std::min(m_size * 2, 1024);
    if (!m_taxesRead) {
        Statement st = connection.Query(QStringLiteral("SELECT TaxID, TaxRate FROM T0100110"));
        while (st.Next())
            if (!st.Value(0).IsEmpty())
                m_taxRates.insert(st.Value(0).ToInt(), Number(st, 1));
        m_taxesRead = true;
    }
    // One table a read, no join: a plan kept from early in a long
    // transaction (when a table was nearly empty) scans it at worst once a
    // run.
    const QList<Variant> run{Variant(m_from), Variant(m_to)};
    {
        Statement st = connection.Query(QStringLiteral("SELECT PartID, IsSale FROM T0101010 WHERE PartID >= ? AND PartID < ?"),
                                        run);
        while (st.Next()) {
            Item item;
            item.sale = !st.Value(1).IsEmpty() && st.Value(1).ToBool();
            item.taxID = Variant::Null();
            m_items.insert(st.Value(0).ToInt(), item);
        }
    }
    {
        Statement st = connection.Query(QStringLiteral("SELECT SalPartID, SalBasePrice, SalUM, PartSalTaxID FROM T0101012 "
                                                       "WHERE SalPartID >= ? AND SalPartID < ?"),
                                        run);
        while (st.Next()) {
            const auto it = m_items.find(st.Value(0).ToInt());
            if (it == m_items.end())
                continue;
            it->basePrice = Number(st, 1);
            it->unit = Text(st, 2);
            it->taxID = st.Value(3).IsEmpty() ? Variant::Null() : Variant(st.Value(3).ToInt());
            it->taxRate = it->taxID.IsEmpty() ? Decimal() : m_taxRates.value(it->taxID.ToInt());
        }
    }
    Statement st = connection.Query(
        QStringLiteral("SELECT PartID, Price, UMCode FROM T0108131 WHERE PLCode = 1 AND PartID >= ? AND PartID < ?"), run);
    while (st.Next())
        m_bases.insert(st.Value(0).ToInt(), Base{Number(st, 1), Text(st, 2)});
}

const ItemRows::Item* ItemRows::ItemOf(Connection& connection, int partID)
{
    if (partID < m_from || partID >= m_to)
        Read(connection, partID);
    const auto it = m_items.constFind(partID);
    return it == m_items.cend() ? nullptr : &*it;
}

const ItemRows::Base* ItemRows::BaseOf(Connection& connection, int partID)
{
    if (partID < m_from || partID >= m_to)
        Read(connection, partID);
    const auto it = m_bases.constFind(partID);
    return it == m_bases.cend() ? nullptr : &*it;
}

void ItemRows::Wrote(int partID, Base row)
{
    if (partID >= m_from && partID < m_to)
        m_bases.insert(partID, std::move(row));
}

Outcome KeepBaseRow(Connection& connection, platform::sql::SqlRewriter& rewriter, int partID, int curDigit,
                    PLItemIds* ids, ItemRows* ahead)
{
    Outcome outcome;
    GatewayQuery query(connection, rewriter);
    Decimal basePrice;
    Decimal taxRate;
    QString salesUnit;
    Variant taxID;
    if (ahead) {
        const ItemRows::Item* item = ahead->ItemOf(connection, partID);
        if (!item || !item->sale)
            return outcome;
        basePrice = item->basePrice;
        salesUnit = item->unit;
        taxID = item->taxID;
        taxRate = item->taxRate;
    } else {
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
    const auto compare = [&](const Decimal& price, const QString& unit) {
        exists = true;
        // Against B as the row stores it (four decimals), so that a
        // base price of more decimals does not reprice every save.
        reprice = price != Decimal::FromCurrency(basePrice.ToCurrency()) || unit != salesUnit;
    };
    if (ahead) {
        if (const ItemRows::Base* row = ahead->BaseOf(connection, partID))
            compare(row->price, row->unit);
    } else {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT Price, UMCode FROM T0108131 WHERE PLCode = 1 AND PartID = ?"), {Variant(partID)});
        if (st.Next())
            compare(Number(st, 0), Text(st, 1));
    }
    if (exists) {
        query.ExecuteStatement(QStringLiteral("UPDATE T0108131 SET DiscRat = 1, FlucRat = 0, UMCode = ?, Price = ?, TaxID = ?, "
                                              "TaxPrcnt = ?, TaxPrice = ? WHERE PLCode = 1 AND PartID = ?"),
                               {UnitValue(salesUnit), Stored(basePrice), taxID, Variant(taxRate.ToDouble()),
                                Stored(taxPrice), Variant(partID)});
    } else {
        const int plItem = TakePLItem(connection, query, ids);
        query.ExecuteStatement(
            QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, PLItem, ItNum, MaxQty, SubDisc, DiscRat, FlucRat, UMCode, "
                           "Price, TaxID, TaxPrcnt, TaxPrice) VALUES (1, ?, ?, ?, 0, 'N', 1, 0, ?, ?, ?, ?, ?)"),
            {Variant(partID), Variant(plItem), Variant(plItem), UnitValue(salesUnit), Stored(basePrice), taxID,
             Variant(taxRate.ToDouble()), Stored(taxPrice)});
        outcome.baseRowAdded = true;
    }
    outcome.baseRowWritten = true;
    if (ahead)
        ahead->Wrote(partID, {Decimal::FromCurrency(basePrice.ToCurrency()), salesUnit});
    if (reprice) {
        outcome.repriced = true;
        outcome.rowsRepriced = RepriceLists(connection, partID, basePrice, salesUnit, curDigit);
    }
    return outcome;
}

int RepriceLists(Connection& connection, int partID, const Decimal& basePrice, const QString& salesUnit, int curDigit,
                 bool baseBreaks)
{
    const Variant part(partID);
    const bool lite = connection.BackendKind() == platform::sql::Backend::SQLite;
    const Variant unit = UnitValue(salesUnit);
    int written = 0;
    RoundMethods methods;
    // Each step reads its rows whole before it writes (SQLite keeps no
    // read open across a write of the same table), each row with the
    // head of its list joined (a price list's PLDisc and rounding method;
    // a discount list's by its price list, none or 0 as the base list 1;
    // a list without a head as ratio 1, no rounding). The rows of a step
    // are kept without Variants, in a buffer the thread keeps from one
    // save to the next (an item in many lists has thousands of rows: a
    // buffer of their size, new every save, was paged in again every time).
    struct Row {
        qint64 rowid = 0;   // SQLite: the row's rowid
        int key = 0;
        bool hasQty = false;
        double minQty = 0;  // bound back as a double, as the statement's first run
        Decimal a, b, taxPrcnt, plDisc;
        const RoundMethods::Method* method = nullptr;
    };
    thread_local std::vector<Row> rows;
    // sql: "SELECT <rowid>, key, MinQty, DiscRat, base, TaxPrcnt, PLDisc,
    // RndMthd FROM ..." with "%1" for the rowid column of the table named R.
    // The texts are of both backends' SQL: they run natively, not through
    // the gateway's rewriting (which cost more than some steps' reads).
    const auto read = [&connection, &part, &methods, lite](const QString& sql) -> const std::vector<Row>& {
        rows.clear();
        Numbers numbers;
        Statement st = connection.Query(sql.arg(lite ? QStringLiteral("R.rowid") : QStringLiteral("0")), {part});
        std::array<CellRef, 8> cells;
        while (st.Next()) {
            st.ReadCells(cells.data(), int(cells.size()));
            Row& r = rows.emplace_back();
            const auto whole = [&st, &cells](int i) -> qint64 {
                const CellRef& c = cells[std::size_t(i)];
                if (c.kind == CellRef::Int32 || c.kind == CellRef::Boolean)
                    return c.whole;
                return c.kind == CellRef::Null ? 0 : st.Value(i).ToInt64();
            };
            r.rowid = lite ? whole(0) : 0;
            r.key = int(whole(1));
            r.hasQty = cells[2].kind != CellRef::Null;
            if (r.hasQty)
                r.minQty = cells[2].kind == CellRef::Double ? cells[2].real : numbers.Of(st, cells[2], 2).ToDouble();
            r.a = numbers.Of(st, cells[3], 3);
            r.b = numbers.Of(st, cells[4], 4);
            r.taxPrcnt = numbers.Of(st, cells[5], 5);
            r.plDisc = cells[6].kind == CellRef::Null ? Decimal::FromInteger(1) : numbers.Of(st, cells[6], 6);
            const CellRef& code = cells[7];
            if (code.kind == CellRef::Utf8Text) {
                r.method = &methods.Of(code.text, code.size);
            } else if (code.kind == CellRef::Null) {
                r.method = &methods.Of("", 0);
            } else {
                const QByteArray text = st.Value(7).ToString().toUtf8();
                r.method = &methods.Of(text.constData(), std::size_t(text.size()));
            }
        }
        return rows;
    };
    const auto qtyOf = [](const Row& r) { return r.hasQty ? Variant(r.minQty) : Variant::Null(); };
    // The head of a discount list R: its price list's, none or 0 as the base list.
    const QString discountHead = QStringLiteral(
        "LEFT JOIN T0108140 L ON L.DiscCode = R.DiscCode LEFT JOIN T0108130 H ON H.PLCode = CASE WHEN "
        "COALESCE(L.PLCode, 0) <= 0 THEN 1 ELSE L.PLCode END");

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
        const std::vector<Row>& items = read(QStringLiteral(
            "SELECT %1, R.PLCode, NULL, R.DiscRat, 0, R.TaxPrcnt, H.PLDisc, H.RndMthd FROM T0108131 R "
            "LEFT JOIN T0108130 H ON H.PLCode = R.PLCode WHERE R.PLCode <> 1 AND R.PartID = ?"));
        listPrices.reserve(qsizetype(items.size()) + 1);
        for (const Row& r : items) {
            const Decimal price = RoundMethods::Round(*r.method, r.a * basePrice).Round(curDigit);
            update.Add(r.rowid, {Variant(r.key)}, {Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
            listPrices.insert(r.key, price);
            ++written;
        }
        update.Flush();
    }
    // Quantity breaks: from their list item's price as just written.
    {
        RowWriter update(connection, QStringLiteral("T0108132"),
                         {column("k", false), column("q"), column("s"), column("p"), column("t")}, 2,
                         QStringLiteral("UMCode = ?, SalPrice = v.s, Price = v.p, TaxPrice = v.t"),
                         QStringLiteral("T0108132.PartID = ? AND T0108132.PLCode = v.k AND T0108132.MinQty = v.q"),
                         {unit, part},
                         QStringLiteral("UPDATE T0108132 SET UMCode = ?5, SalPrice = ?1, Price = ?2, TaxPrice = ?3 "
                                        "WHERE rowid = ?4"));
        for (const Row& r : read(QStringLiteral("SELECT %1, R.PLCode, R.MinQty, R.DiscRat, 0, R.TaxPrcnt, NULL, NULL FROM T0108132 R "
                                               "WHERE R.PartID = ?") +
                                (baseBreaks ? QString() : QStringLiteral(" AND R.PLCode <> 1")))) {
            // A break whose list has no item of the item starts from 0.
            const Decimal listPrice = listPrices.value(r.key);
            const Decimal price = QXUtils::NetPrice(listPrice, r.a, curDigit);
            update.Add(r.rowid, {Variant(r.key), qtyOf(r)},
                       {Stored(listPrice), Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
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
        for (const Row& r : read(QStringLiteral("SELECT %1, R.DiscCode, NULL, R.DiscRat, R.BasePrice, R.TaxPrcnt, H.PLDisc, "
                                                "H.RndMthd FROM T0108141 R %2 WHERE R.PartID = ?")
                                     .arg(QStringLiteral("%1"), discountHead))) {
            discountBases.insert(r.key, r.b);
            const Decimal salPrice =
                RoundMethods::Round(*r.method, DiscountBase(r.b, basePrice, r.plDisc)).Round(curDigit);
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
        for (const Row& r : read(QStringLiteral("SELECT %1, R.DiscCode, R.MinQty, R.DiscRat, 0, R.TaxPrcnt, H.PLDisc, "
                                                "NULL FROM T0108142 R %2 WHERE R.PartID = ?")
                                     .arg(QStringLiteral("%1"), discountHead))) {
            const Decimal salPrice = DiscountBase(discountBases.value(r.key), basePrice, r.plDisc).Round(curDigit);
            const Decimal price = QXUtils::NetPrice(salPrice, r.a, curDigit);
            update.Add(r.rowid, {Variant(r.key), qtyOf(r)},
                       {Stored(salPrice), Stored(price), Stored(QXUtils::TaxedPrice(price, r.taxPrcnt, curDigit))});
            ++written;
        }
        update.Flush();
    }
    return written;
}

int RepriceDiscounts(Connection& connection, int plCode, int curDigit)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    RoundMethods methods;
    const auto methodOf = [&methods](const Statement& st, int column) -> const RoundMethods::Method& {
        const QByteArray code = Text(st, column).toUtf8();
        return methods.Of(code.constData(), std::size_t(code.size()));
    };
    const auto same = [](const Decimal& stored, const Decimal& value) {
        return stored == Decimal::FromCurrency(value.ToCurrency());
    };
    // The discount lists on the list, their price list's head, each item's B.
    const QString on = QStringLiteral(
        "LEFT JOIN T0108140 L ON L.DiscCode = R.DiscCode LEFT JOIN T0108130 H ON H.PLCode = CASE WHEN "
        "COALESCE(L.PLCode, 0) <= 0 THEN 1 ELSE L.PLCode END LEFT JOIN T0101012 S ON S.SalPartID = R.PartID "
        "WHERE CASE WHEN COALESCE(L.PLCode, 0) <= 0 THEN 1 ELSE L.PLCode END = ?");
    struct Write {
        Variant discCode, partID, minQty;
        Decimal salPrice, price, taxPrice;
    };
    std::vector<Write> writes;
    const auto plDiscOf = [](const Statement& st, int column) {
        return st.Value(column).IsEmpty() ? Decimal::FromInteger(1) : Number(st, column);
    };
    // Discount items: SalPrice = R(M(RndMthd, base)).
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT R.DiscCode, R.PartID, R.DiscRat, R.BasePrice, R.TaxPrcnt, H.PLDisc, H.RndMthd, "
                           "S.SalBasePrice, R.SalPrice, R.Price, R.TaxPrice FROM T0108141 R ") + on,
            {Variant(plCode)});
        while (st.Next()) {
            const Decimal base = DiscountBase(Number(st, 3), Number(st, 7), plDiscOf(st, 5));
            const Decimal salPrice = RoundMethods::Round(methodOf(st, 6), base).Round(curDigit);
            const Decimal price = QXUtils::NetPrice(salPrice, Number(st, 2), curDigit);
            const Decimal taxPrice = QXUtils::TaxedPrice(price, Number(st, 4), curDigit);
            if (same(Number(st, 8), salPrice) && same(Number(st, 9), price) && same(Number(st, 10), taxPrice))
                continue;
            writes.push_back({st.Value(0), st.Value(1), Variant(), salPrice, price, taxPrice});
        }
    }
    int written = 0;
    for (const Write& w : writes)
        query.ExecuteStatement(
            QStringLiteral("UPDATE T0108141 SET SalPrice = ?, Price = ?, TaxPrice = ? WHERE DiscCode = ? AND PartID = ?"),
            {Stored(w.salPrice), Stored(w.price), Stored(w.taxPrice), w.discCode, w.partID});
    written += int(writes.size());
    writes.clear();
    // Discount breaks: base as their item's; SalPrice = R(base), no rounding method.
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT R.DiscCode, R.PartID, R.MinQty, R.DiscRat, I.BasePrice, R.TaxPrcnt, H.PLDisc, "
                           "S.SalBasePrice, R.SalPrice, R.Price, R.TaxPrice FROM T0108142 R LEFT JOIN T0108141 I ON "
                           "I.DiscCode = R.DiscCode AND I.PartID = R.PartID ") + on,
            {Variant(plCode)});
        while (st.Next()) {
            const Decimal salPrice = DiscountBase(Number(st, 4), Number(st, 7), plDiscOf(st, 6)).Round(curDigit);
            const Decimal price = QXUtils::NetPrice(salPrice, Number(st, 3), curDigit);
            const Decimal taxPrice = QXUtils::TaxedPrice(price, Number(st, 5), curDigit);
            if (same(Number(st, 8), salPrice) && same(Number(st, 9), price) && same(Number(st, 10), taxPrice))
                continue;
            writes.push_back({st.Value(0), st.Value(1), st.Value(2), salPrice, price, taxPrice});
        }
    }
    for (const Write& w : writes)
        query.ExecuteStatement(QStringLiteral("UPDATE T0108142 SET SalPrice = ?, Price = ?, TaxPrice = ? WHERE DiscCode = ? "
                                              "AND PartID = ? AND MinQty = ?"),
                               {Stored(w.salPrice), Stored(w.price), Stored(w.taxPrice), w.discCode, w.partID, w.minQty});
    return written + int(writes.size());
}

} // namespace ItemPricing
