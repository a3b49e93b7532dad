#include "modules/stockarchive/InvStockAccountBatch.h"

#include "framework/ReportTable.h"
#include "ledger/BookBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <QUuid>

namespace stockarchive {

using platform::Decimal;

QString StockAccountCondition(const StockAccountSpec& spec)
{
    QString c = QStringLiteral("PartID = %1 AND FTCode = %2").arg(spec.partID).arg(BookBatch::SqlLiteral(spec.ftCode));
    if (spec.whCode != u"-ALL-")
        c += QStringLiteral(" AND WHCode = %1").arg(BookBatch::SqlLiteral(spec.whCode));
    return c;
}

QString StockAccountBatch(const StockAccountSpec& spec)
{
    const QString c = StockAccountCondition(spec);
    const QString S = ReportTable::DateLiteral(spec.baseDate);
    const QString b = ReportTable::DateLiteral(spec.begin);
    const QString e = ReportTable::DateLiteral(spec.end);
    QStringList s;
    s << QStringLiteral("-- rights: %1").arg(StockAccountObjType);
    s << BookBatch::DropTableText(QStringLiteral("#TINVStockAccount")).trimmed()
      << BookBatch::DropTableText(QStringLiteral("#TStockOpeningStockAccount")).trimmed();
    s << QStringLiteral(
             "SELECT CAST(NEWID() AS nvarchar(38)) AS IDNo, CAST(TS.InOutID AS nvarchar(20)) AS RowID, "
             "CAST(NULL AS int) AS PeriodID, TS.*, CAST(TS.PartDesc AS nvarchar(200)) AS ItDesc, "
             "CAST(NULL AS nvarchar(100)) AS ObjName, CAST(NULL AS nvarchar(100)) AS WHName, "
             "CAST(NULL AS nvarchar(30)) AS UMName, CAST(NULL AS nvarchar(200)) AS SourceName, "
             "CAST(NULL AS numeric(19, 6)) AS BalancePackQty, CAST(NULL AS numeric(19, 6)) AS BalanceQty, "
             "CAST(NULL AS numeric(19, 6)) AS BalanceTotal, CAST(NULL AS numeric(19, 6)) AS BalancePrice, "
             "CAST(1 AS numeric(19, 6)) AS PackUMRate, CAST(1 AS numeric(19, 6)) AS UMRate "
             "INTO #TINVStockAccount FROM (#QX_INVInnerInOut#) AS TS WHERE %1 AND DocDate >= %2 AND DocDate <= %3 "
             "ORDER BY DocDate, CalID, InOutID")
             .arg(c, b, e);
    s << QStringLiteral(
             "SELECT PartID, CAST(SUM(InitPackQty) AS numeric(19, 6)) AS InitPackQty, "
             "CAST(SUM(InitQty) AS numeric(19, 6)) AS InitQty, CAST(SUM(InitTotal) AS numeric(19, 6)) AS InitTotal "
             "INTO #TStockOpeningStockAccount FROM ("
             "SELECT PartID, InitPackQty, InitQty, InitTotal FROM (#QX_INVBalanceInner#) AS TA WHERE %1 AND PeriodID = %2 "
             "UNION ALL SELECT PartID, ISNULL(InPackQty,0) - ISNULL(OutPackQty,0) AS InitPackQty, "
             "ISNULL(InQty,0) - ISNULL(OutQty,0) AS InitQty, ISNULL(InTotal,0) - ISNULL(OutTotal,0) AS InitTotal "
             "FROM (#QX_INVInnerInOut#) AS TS WHERE %1 AND DocDate >= %3 AND DocDate < %4) X GROUP BY PartID")
             .arg(c, QString::number(spec.basePeriod), S, b);
    // The names of its rows: document kind, warehouse, unit, and the party
    // (the supplier, else the customer, else the department).
    const QString t = QStringLiteral("#TINVStockAccount");
    s << QStringLiteral("UPDATE %1 SET ObjName = T.ObjName FROM T0000050 T WHERE T.ObjType = %1.ObjType").arg(t);
    s << QStringLiteral("UPDATE %1 SET WHName = W.WHName FROM T0100030 W WHERE W.FTCode = %1.FTCode AND W.WHCode = %1.WHCode").arg(t);
    s << QStringLiteral("UPDATE %1 SET UMName = U.UMName FROM T0100045 U WHERE U.UMCode = %1.UMCode").arg(t);
    s << QStringLiteral("UPDATE %1 SET SourceName = D.DeptName FROM T0100020 D WHERE D.DeptID = %1.DeptID").arg(t);
    s << QStringLiteral("UPDATE %1 SET SourceName = C.CustName FROM T0108010 C WHERE C.CustomerID = %1.CustomerID").arg(t);
    s << QStringLiteral("UPDATE %1 SET SourceName = S.SuppName FROM T0103010 S WHERE S.SupplierID = %1.SupplierID").arg(t);
    s << QStringLiteral("UPDATE #TINVStockAccount SET PeriodID = P.PeriodID FROM T0102000 P "
                        "WHERE #TINVStockAccount.DocDate >= P.PostingFrom AND #TINVStockAccount.DocDate <= P.PostingTo");
    return s.join(u'\n');
}

namespace {

struct Sums {
    Decimal inPack, inQty, inTotal, outPack, outQty, outTotal;
};

Decimal Value(platform::ClientDataSet& ds, const char* field)
{
    return Decimal::FromVariant(ds.FieldByName(QLatin1String(field)).Value());
}

void SetDecimal(platform::ClientDataSet& ds, const char* field, const Decimal& v)
{
    ds.FieldByName(QLatin1String(field)).SetValue(v.ToVariant());
}

void SetPrice(platform::ClientDataSet& ds, const char* field, const Decimal& total, const Decimal& qty)
{
    if (!qty.IsZero())
        SetDecimal(ds, field, Decimal::Divide(total, qty, 2));
}

QString NewId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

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
    Sums month, total;
    QString m = begin.toString(QStringLiteral("yyyyMM"));
    ds.First();
    if (opening.present) {
        ds.Insert();
        ds.FieldByName(QStringLiteral("IDNo")).SetAsString(NewId());
        ds.FieldByName(QStringLiteral("ObjName")).SetAsString(QString::fromUtf8("期初余额"));
        r[0] = opening.packQty;
        r[1] = opening.qty;
        r[2] = opening.total;
        SetBalance(ds, r);
        ds.Post();
        ds.Next();
    }
    bool walked = false;
    while (!ds.Eof()) {
        const QString rowMonth = ds.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date().toString(QStringLiteral("yyyyMM"));
        if (rowMonth != m) {
            if (walked) {
                InsertSumRow(ds, subtotal, month, r, false);
                ds.Next();
                InsertSumRow(ds, cumulative, total, r, false);
                ds.Next();
            }
            month = Sums{};
            m = rowMonth;
        }
        const Sums row{Value(ds, "InPackQty"), Value(ds, "InQty"), Value(ds, "InTotal"),
                       Value(ds, "OutPackQty"), Value(ds, "OutQty"), Value(ds, "OutTotal")};
        r[0] += row.inPack - row.outPack;
        r[1] += row.inQty - row.outQty;
        r[2] += row.inTotal - row.outTotal;
        ds.Edit();
        SetDecimal(ds, "BalancePackQty", r[0]);
        SetDecimal(ds, "BalanceQty", r[1]);
        SetDecimal(ds, "BalanceTotal", r[2]);
        SetPrice(ds, "BalancePrice", r[2], r[1]);
        ds.Post();
        for (Sums* x : {&month, &total}) {
            x->inPack += row.inPack;
            x->inQty += row.inQty;
            x->inTotal += row.inTotal;
            x->outPack += row.outPack;
            x->outQty += row.outQty;
            x->outTotal += row.outTotal;
        }
        walked = true;
        ds.Next();
    }
    if (walked) {
        InsertSumRow(ds, subtotal, month, r, true);
        InsertSumRow(ds, cumulative, total, r, true);
    }
    ds.First();
    ds.SetLogChanges(logging);
}

} // namespace stockarchive
