/*
 * Builds the SQL of the stock ledger and turns the loaded movement rows into a ledger with
 * balances. The text functions nest: the condition goes into the range, the range into the list
 * text, and the same condition filters both halves of the batch. The batch leaves the opening in a
 * temporary table, whose figures the walk expects as its opening argument beside the loaded list.
 * The walk first computes balances and notes the month ends, then inserts the sum rows, since
 * inserting during the pass would shift the row numbers.
 */
#include "modules/stockarchive/InvStockAccountBatch.h"

#include "framework/ReportTable.h"
#include "ledger/BookBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <QUuid>

#include <vector>

namespace stockarchive {

using platform::Decimal;

QString StockAccountCondition(const StockAccountSpec& spec)
{
    QString c = QStringLiteral("PartID = %1 AND FTCode = %2").arg(spec.partID).arg(BookBatch::SqlLiteral(spec.ftCode));
    if (spec.whCode != u"-ALL-")
        c += QStringLiteral(" AND WHCode = %1").arg(BookBatch::SqlLiteral(spec.whCode));
    return c;
}

QString StockAccountRange(const StockAccountSpec& spec)
{
    return StockAccountCondition(spec) + QStringLiteral(" AND DocDate >= %1 AND DocDate <= %2")
                                             .arg(ReportTable::DateLiteral(spec.begin), ReportTable::DateLiteral(spec.end));
}

QString StockAccountListText(const StockAccountSpec& spec)
{
    // The walk needs this order: its balances and month breaks depend on the sequence of the rows.
    return QStringLiteral("WHERE ") + StockAccountRange(spec) + u' ' + StockAccountOrder;
}

QString StockAccountBatch(const StockAccountSpec& spec)
{
    const QString c = StockAccountCondition(spec);
    const QString S = ReportTable::DateLiteral(spec.baseDate);
    const QString b = ReportTable::DateLiteral(spec.begin);
    QStringList s;
    s << QStringLiteral("-- rights: %1").arg(StockAccountObjType);
    s << BookBatch::DropTableText(QStringLiteral("#TStockOpeningStockAccount")).trimmed();
    // The opening takes movements from the base date up to, but not including, the begin date, so
    // no movement counts twice: with base 1 December and begin 5 December, the 1st to the 4th go
    // here and the 5th onwards into the list. When both dates are equal only the period balance is
    // left. GROUP BY gives no row at all when nothing matches, where a bare SUM would give one row
    // of nulls. The single arg call fills all placeholders at once, so a percent sign inside a
    // quoted code is not replaced.
    s << QStringLiteral(
             "SELECT PartID, CAST(SUM(InitPackQty) AS numeric(19, 6)) AS InitPackQty, "
             "CAST(SUM(InitQty) AS numeric(19, 6)) AS InitQty, CAST(SUM(InitTotal) AS numeric(19, 6)) AS InitTotal "
             "INTO #TStockOpeningStockAccount FROM ("
             "SELECT PartID, InitPackQty, InitQty, InitTotal FROM (#QX_INVBalanceInner#) AS TA WHERE %1 AND PeriodID = %2 "
             "UNION ALL SELECT PartID, ISNULL(InPackQty,0) - ISNULL(OutPackQty,0) AS InitPackQty, "
             "ISNULL(InQty,0) - ISNULL(OutQty,0) AS InitQty, ISNULL(InTotal,0) - ISNULL(OutTotal,0) AS InitTotal "
             "FROM (#QX_INVInnerInOut#) AS TS WHERE %1 AND DocDate >= %3 AND DocDate < %4) X GROUP BY PartID")
             .arg(c, QString::number(spec.basePeriod), S, b);
    return s.join(u'\n');
}

namespace {

// The walk fills this by position, so the order of the members must match its initialiser.
struct Sums {
    Decimal inPack, inQty, inTotal, outPack, outQty, outTotal;
};

void SetDecimal(platform::ClientDataSet& ds, const char* field, const Decimal& v)
{
    ds.FieldByName(QLatin1String(field)).SetValue(v.ToVariant());
}

// A zero quantity leaves the price field untouched instead of dividing by zero. A total of 100
// over a quantity of 3 gives 33.33.
void SetPrice(platform::ClientDataSet& ds, const char* field, const Decimal& total, const Decimal& qty)
{
    if (!qty.IsZero())
        SetDecimal(ds, field, Decimal::Divide(total, qty, 2));
}

QString NewId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// r holds pack quantity, quantity and amount, in that order; the price divides the amount by the
// quantity, not by the pack quantity.
void SetBalance(platform::ClientDataSet& ds, const Decimal r[3])
{
    SetDecimal(ds, "BalancePackQty", r[0]);
    SetDecimal(ds, "BalanceQty", r[1]);
    SetDecimal(ds, "BalanceTotal", r[2]);
    SetPrice(ds, "BalancePrice", r[2], r[1]);
}

// A month or cumulative row before the cursor's row (or at the end).
void InsertSumRow(platform::ClientDataSet& ds, const QString& name, const Sums& sums, const Decimal r[3], bool atEnd)
{
    if (atEnd)
        ds.Append();
    else
        ds.Insert();
    ds.FieldByName(QStringLiteral("IDNo")).SetAsString(NewId());
    ds.FieldByName(QStringLiteral("ObjName")).SetAsString(name);
    SetDecimal(ds, "InPackQty", sums.inPack);
    SetDecimal(ds, "InQty", sums.inQty);
    SetDecimal(ds, "InTotal", sums.inTotal);
    SetDecimal(ds, "OutPackQty", sums.outPack);
    SetDecimal(ds, "OutQty", sums.outQty);
    SetDecimal(ds, "OutTotal", sums.outTotal);
    SetPrice(ds, "InPrice", sums.inTotal, sums.inQty);
    SetPrice(ds, "OutPrice", sums.outTotal, sums.outQty);
    SetBalance(ds, r);
    ds.Post();
}

} // namespace

void WalkStockAccount(platform::ClientDataSet& ds, const StockAccountOpening& opening, const QDate& begin)
{
    const bool logging = ds.LogChanges();
    ds.SetLogChanges(false);
    const QString subtotal = QString::fromUtf8("小　　计");
    const QString cumulative = QString::fromUtf8("累　　计");
    Decimal r[3];
    ds.First();
    // Taken before the opening row goes in, because after that the dataset is never empty.
    const bool movements = !ds.IsEmpty();
    if (opening.present) {
        ds.Insert();
        ds.FieldByName(QStringLiteral("IDNo")).SetAsString(NewId());
        ds.FieldByName(QStringLiteral("ObjName")).SetAsString(QString::fromUtf8("期初余额"));
        r[0] = opening.packQty;
        r[1] = opening.qty;
        r[2] = opening.total;
        SetBalance(ds, r);
        ds.Post();
    }
    // One pass over the movement rows writes the running balance; the month
    // ends found on the way (before the first row of a new month, and after
    // the last row) get their month and cumulative rows afterwards.
    struct MonthEnd {
        int before; // 1-based record number of the row the rows go before; 0: the end
        Sums month, total;
        // A copy of the balance at the month's end, as the running one moves on with the next row.
        Decimal r[3];
    };
    std::vector<MonthEnd> ends;
    if (movements) {
        const auto index = [&ds](const char* name) { return ds.FieldByName(QLatin1String(name)).Index(); };
        const int inPack = index("InPackQty"), inQty = index("InQty"), inTotal = index("InTotal");
        const int outPack = index("OutPackQty"), outQty = index("OutQty"), outTotal = index("OutTotal");
        const int docDate = index("DocDate");
        // Rows count from 0 here, so an opening row is row 0 and the movements start at 1.
        const int first = opening.present ? 1 : 0;
        int m = begin.year() * 100 + begin.month();
        bool walked = false;
        Sums month, total;
        const auto add = [](Sums& x, const Sums& row) {
            x.inPack += row.inPack;
            x.inQty += row.inQty;
            x.inTotal += row.inTotal;
            x.outPack += row.outPack;
            x.outQty += row.outQty;
            x.outTotal += row.outTotal;
        };
        const QList<platform::Field*> balance{&ds.FieldByName(QStringLiteral("BalancePackQty")),
                                              &ds.FieldByName(QStringLiteral("BalanceQty")),
                                              &ds.FieldByName(QStringLiteral("BalanceTotal")),
                                              &ds.FieldByName(QStringLiteral("BalancePrice"))};
        ds.SetFieldsInRows(balance, [&](int row, QList<platform::Variant>& values) {
            if (row < first)
                return false;
            const QDate date = ds.ValueAt(row, docDate).ToDateTime().Date();
            const int rowMonth = date.year() * 100 + date.month();
            if (rowMonth != m) {
                // Row is 0-based and record numbers are 1-based. With an opening row, two December
                // movements and then one in January, the January row is row 3 and before becomes
                // 4. Without the walked check, a first movement later than the begin month would
                // produce sum rows for a month that has none.
                if (walked)
                    ends.push_back(MonthEnd{row + 1, month, total, {r[0], r[1], r[2]}});
                // Only the month sums restart; the cumulative sums run on from the begin date and
                // leave the opening out.
                month = Sums{};
                m = rowMonth;
            }
            const auto at = [&](int field) { return Decimal::FromVariant(ds.ValueAt(row, field)); };
            const Sums line{at(inPack), at(inQty), at(inTotal), at(outPack), at(outQty), at(outTotal)};
            r[0] += line.inPack - line.outPack;
            r[1] += line.inQty - line.outQty;
            r[2] += line.inTotal - line.outTotal;
            values[0] = r[0].ToVariant();
            values[1] = r[1].ToVariant();
            values[2] = r[2].ToVariant();
            if (!r[1].IsZero())
                values[3] = Decimal::Divide(r[2], r[1], 2).ToVariant();
            add(month, line);
            add(total, line);
            walked = true;
            return true;
        });
        if (walked)
            ends.push_back(MonthEnd{0, month, total, {r[0], r[1], r[2]}});
    }
    // From the last to the first, so the record numbers of earlier ends hold.
    for (auto e = ends.rbegin(); e != ends.rend(); ++e) {
        if (e->before == 0) {
            InsertSumRow(ds, subtotal, e->month, e->r, true);
            InsertSumRow(ds, cumulative, e->total, e->r, true);
        } else {
            // Each insert lands above the cursor's row, which after the post is the row just
            // added. The cumulative row therefore goes in first and the month row second, so that
            // they read month, then cumulative. At the end of the list rows are appended, so the
            // order there is the natural one.
            ds.SetRecNo(e->before);
            InsertSumRow(ds, cumulative, e->total, e->r, false);
            InsertSumRow(ds, subtotal, e->month, e->r, false);
        }
    }
    ds.First();
    ds.SetLogChanges(logging);
}

} // namespace stockarchive
