// The production material usage report over 200 000 production issue lines
// (2 000 issues of 100 lines, 20 departments, 20 warehouses, 10 000 items,
// one line in ten in the pack unit) among 1 000 000 production lines (the
// other 800 000 are receipts): the report's load with three levels
// (department, warehouse, item), titles and subtotals — its batch through
// the right map and the read of the result — against the same aggregates
// written directly for the backend (one INSERT ... SELECT ... GROUP BY per
// level, the codes, names, total, shares and emptied sums as UPDATEs, the
// result read in order) on a connection of their own, in the same run.
// Goal: ReportLoad within 1.5x RawAggregates.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_prodstat).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "modules/stockplus/InvBaseIfFrame.h"
#include "modules/stockplus/InvStatBForm.h"
#include "bench/RawConnection.h"
#include "platform/data/ClientDataSet.h"

#include "framework/common/pickers/DateifFrame.h"

#include <QCheckBox>

namespace {

using tallybench::OnPostgres;

// Each item is issued 20 times: 2 000 issues of 100 lines run through the 10 000 items in order.
constexpr int Items = 10000;
// Issues are cut from the series d with n <= Issues. That series ends at Receipts, so a value
// above Receipts would have no effect beyond it.
constexpr int Issues = 2000;
constexpr int Receipts = 8000;

// Builds one list of statements that serves both backends; only the source of the running numbers
// differs. Master data comes first, then the documents that refer to it by code and ID.
std::vector<QByteArray> Fill()
{
    // On PostgreSQL the bound given here sets the length of the series. On SQLite only the name is
    // used and the bound sits in the WITH prefix, so both places have to agree, as the 100 for l
    // does.
    const auto series = [](const char* name, int to) {
        return OnPostgres() ? QStringLiteral("generate_series(1, %1) AS %2(n)").arg(to).arg(QLatin1String(name))
                            : QLatin1String(name);
    };
    const QString with =
        OnPostgres() ? QString()
                     : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1), "
                                      "d(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM d WHERE n < %2), "
                                      "l(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM l WHERE n < 100) ")
                           .arg(Items)
                           .arg(Receipts);
    std::vector<QByteArray> out;
    // The prefix is joined on after the statement's own placeholders are filled, so the two sets
    // of %1 and %2 never mix.
    const auto add = [&](const QString& s) { out.push_back((with + s).toUtf8()); };
    out.push_back("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')");
    out.push_back("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), ('BOX', '盒', 'Q', 0)");
    // Adding 10 keeps the codes at two digits, W11 to W30, so their text order is their number
    // order.
    add(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) SELECT n, 'F1', 'W' || (n + 10), '仓库' || n "
                       "FROM %1 WHERE n <= 20")
            .arg(series("l", 100)));
    add(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) SELECT n, 'D' || (n + 10), '车间' || n "
                       "FROM %1 WHERE n <= 20")
            .arg(series("l", 100)));
    add(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode) SELECT n, 10, 'M' || (n + 10), "
                       "'类别' || n, (n + 10) || '.' FROM %1 WHERE n <= 10")
            .arg(series("l", 100)));
    // Codes run from P10001 to P20000, all of five digits. The category n % 10 + 1 stays within
    // the ten categories inserted above.
    add(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM) SELECT n, 'P' || (n + 10000), "
                       "'存货' || n, n % 10 + 1, 'PCS', 'BOX' FROM %1")
            .arg(series("g", Items)));
    add(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                       "SELECT n, n, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12 FROM %1")
            .arg(series("g", Items)));
    // Department n % 20 + 1 gives 1 to 20, so issue 20 wraps to department 1. The date and the
    // status AC put every issue inside the range and the status filter of the direct batch.
    add(QStringLiteral("INSERT INTO T0352600 (DocEntry, ObjType, DocNum, DocStatus, DocDate, DeptID) SELECT n, 3526, "
                       "'L' || n, 'AC', '2026-03-01', n % 20 + 1 FROM %1 WHERE n <= %2")
            .arg(series("d", Receipts))
            .arg(Issues));
    add(QStringLiteral("INSERT INTO T0352620 (DocEntry, DocIt, PartID, FTCode, WHCode, UMCode, Qty, PackUM, PackQty, "
                       "ItTotal) SELECT d.n, l.n, (d.n * 100 + l.n) % %3 + 1, 'F1', 'W' || ((d.n + l.n) % 20 + 11), "
                       "CASE WHEN l.n % 10 = 0 THEN 'BOX' ELSE 'PCS' END, l.n % 7 + 0.125, 'PCS', 12, "
                       "(l.n % 7 + 1) * 2.5 FROM %1, %2 WHERE d.n <= %4")
            .arg(series("d", Receipts), series("l", 100))
            .arg(Items)
            .arg(Issues));
    add(QStringLiteral("INSERT INTO T0351700 (DocEntry, ObjType, DocNum, DocStatus, DocDate, DeptID) SELECT n, 3517, "
                       "'R' || n, 'AC', '2026-03-01', n % 20 + 1 FROM %1")
            .arg(series("d", Receipts)));
    // Every series value is used here, giving 8 000 times 100 lines. The direct batch does not
    // read these tables.
    add(QStringLiteral("INSERT INTO T0351720 (DocEntry, DocIt, PartID, FTCode, WHCode, UMCode, Qty, ItTotal) "
                       "SELECT d.n, l.n, (d.n * 100 + l.n) % %3 + 1, 'F1', 'W11', 'PCS', 1, 2 FROM %1, %2")
            .arg(series("d", Receipts), series("l", 100))
            .arg(Items));
    return out;
}

// The same aggregates written directly: the lines converted into the
// items' units, one INSERT ... SELECT ... GROUP BY per level for the titles
// and the sums, the codes and names, the total, the shares and the emptied
// sums, then the rows in order.
QString RawBatch()
{
    // The brackets around the two statuses matter: AND binds tighter than OR, so without them
    // issues with status CL would pass whatever their date.
    const QString lines = QStringLiteral(
        "SELECT H.DeptID, L.FTCode, L.WHCode, L.PartID, "
        "CAST(dbo.ConvertUM(L.PartID, L.UMCode, P.UMCode, L.Qty) AS numeric(19, 6)) AS Qty, "
        "CAST(dbo.ConvertUM(L.PartID, L.PackUM, P.CuxUM, L.PackQty) AS numeric(19, 6)) AS PackQty, L.ItTotal "
        "FROM T0352620 L JOIN T0352600 H ON H.DocEntry = L.DocEntry JOIN T0101010 P ON P.PartID = L.PartID "
        "WHERE H.DocDate >= '2026-01-01' AND H.DocDate <= '2026-12-31' AND (H.DocStatus = 'AC' OR H.DocStatus = 'CL')");
    // The batch runs again and again on one connection, where its temporary tables outlive each
    // run, so it drops them before creating them.
    QString b = QStringLiteral(
        "IF object_id('tempdb..#RawStat') is not null DROP TABLE #RawStat\n"
        "IF object_id('tempdb..#RawLines') is not null DROP TABLE #RawLines\n"
        "CREATE TABLE #RawStat (RowID int NULL, DataType int NULL, DeptID int NULL, DeptCode nvarchar(20) NULL, "
        "DeptName nvarchar(50) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL, WHName nvarchar(50) NULL, "
        "PartID int NULL, PartCode nvarchar(40) NULL, PartDesc nvarchar(200) NULL, ItemCode nvarchar(256) NULL, "
        "Qty numeric(19, 6) NULL, PackQty numeric(19, 6) NULL, ItTotal numeric(19, 2) NULL, "
        "ValuePercent numeric(19, 6) NULL, AvgPrice numeric(19, 6) NULL)\n");
    // The converted lines are stored once, so the unit conversion is not repeated for every level
    // and for the total.
    b += QStringLiteral("SELECT * INTO #RawLines FROM (") + lines + QStringLiteral(") AS S\n");
    // Each key list contains the one before it, so a row also carries the keys of the levels above
    // it.
    const char* keys[] = {"DeptID", "DeptID, FTCode, WHCode", "DeptID, FTCode, WHCode, PartID"};
    // Titles get DataType -1 and -2, subtotals 1 and 2, and item rows 0; the innermost level has
    // no title or subtotal. This fill yields 20 + 400 titles, as many subtotals, 10 000 item rows
    // and one total: 10 841 rows.
    for (int i = 0; i < 3; ++i) {
        const QString k = QLatin1String(keys[i]);
        if (i < 2)
            b += QStringLiteral("INSERT INTO #RawStat (DataType, %1) SELECT %2, %1 FROM #RawLines GROUP BY %1\n")
                     .arg(k)
                     .arg(-(i + 1));
        b += QStringLiteral("INSERT INTO #RawStat (DataType, %1, Qty, PackQty, ItTotal) SELECT %2, %1, SUM(Qty), "
                            "SUM(PackQty), SUM(ItTotal) FROM #RawLines GROUP BY %1\n")
                 .arg(k)
                 .arg(i < 2 ? i + 1 : 0);
    }
    // ItemCode grows level by level, so the first three updates must keep their order; a row whose
    // key is NULL matches no join and stops growing. Item 102 ends as ' - D12 - F1 - W13 -
    // P10102', and its warehouse subtotal as ' - D12 - F1 - W13Z', meant to sort after the items.
    // The total is inserted after the Z step and before the shares, which divide by it. Zero sums
    // are emptied last, once shares and averages have used them.
    b += QStringLiteral(
        "UPDATE #RawStat SET ItemCode = ' - ' + TR.DeptCode, DeptCode = TR.DeptCode, DeptName = TR.DeptName "
        "FROM T0100020 AS TR WHERE #RawStat.DeptID = TR.DeptID\n"
        "UPDATE #RawStat SET ItemCode = ItemCode + ' - ' + #RawStat.FTCode + ' - ' + #RawStat.WHCode, WHName = TR.WHName "
        "FROM T0100030 AS TR WHERE #RawStat.FTCode = TR.FTCode AND #RawStat.WHCode = TR.WHCode\n"
        "UPDATE #RawStat SET ItemCode = ItemCode + ' - ' + TR.PartCode, PartCode = TR.PartCode, PartDesc = TR.PartDesc "
        "FROM T0101010 AS TR WHERE #RawStat.PartID = TR.PartID\n"
        "UPDATE #RawStat SET ItemCode = ItemCode + 'Z' WHERE DataType > 0\n"
        "INSERT INTO #RawStat (DataType, ItemCode, Qty, PackQty, ItTotal) SELECT 1000, 'ZZZZZZZZ-', SUM(Qty), SUM(PackQty), "
        "SUM(ItTotal) FROM #RawLines\n"
        "UPDATE #RawStat SET ValuePercent = ROUND(ItTotal / (SELECT ItTotal FROM #RawStat WHERE DataType = 1000) * 100, 4), "
        "AvgPrice = CASE WHEN Qty = 0 THEN NULL ELSE ROUND(ItTotal / Qty, 2) END WHERE ItTotal <> 0\n"
        "UPDATE #RawStat SET PartDesc = '小计' WHERE DataType = 2\n"
        "UPDATE #RawStat SET WHName = '小计' WHERE DataType = 1\n"
        "UPDATE #RawStat SET DeptName = '累计' WHERE DataType = 1000\n"
        "UPDATE #RawStat SET Qty = NULL WHERE Qty = 0\n"
        "UPDATE #RawStat SET PackQty = NULL WHERE PackQty = 0\n"
        "UPDATE #RawStat SET ItTotal = NULL WHERE ItTotal = 0\n");
    return b;
}

// The base class is built first and destroyed last, so the fixture is there before the form and
// the direct connection and outlasts both.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TInvYLTJBForm> form;
    int rows = 0;
    std::unique_ptr<tallybench::RawConnection> raw;
    QString batch;

    Env()
    {
        // The pointers collected below point into these byte arrays, so the list has to live until
        // FillBackend returns.
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        fixture.GrantRight(stockplus::UsageStat.objType, 1);
        form = std::make_unique<TInvYLTJBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        TInvBaseIfFrame& f = *form->Frame;
        f.PopupOpened();
        // The levels are set between opening and closing the popup, in the same order as the keys
        // of the direct batch.
        f.SetLevel(1, QStringLiteral("DeptCode"));
        f.SetLevel(2, QStringLiteral("WHCode"));
        f.SetLevel(3, QStringLiteral("PartCode"));
        f.LevelsClosed();
        // With other levels the two sides would group differently and the ratio would mean
        // nothing, so setup aborts.
        if (f.GetTypeCodeList() != u"DeptCode,WHCode,PartCode")
            qFatal("levels %s", qPrintable(f.GetTypeCodeList()));
        // Titles and subtotals are both on because the direct batch writes both, and the dates
        // below match its range.
        form->ckTitleVisible->setChecked(true);
        form->ckSumVisible->setChecked(true);
        form->DateFrame->SetDates(QDate(2026, 1, 1), QDate(2026, 12, 31));
        // This load is outside the timing and supplies the row count the later checks compare
        // with.
        form->LoadData(true);
        rows = form->cdsData->RecordCount();

        raw = std::make_unique<tallybench::RawConnection>(*this);
        batch = RawBatch();
    }

    // Rebuilds the temporary table and reads it back in order, so one call covers both the batch
    // and the fetch.
    int RawLoad()
    {
        raw->Run(batch);
        return raw->Read(QStringLiteral("SELECT * FROM #RawStat ORDER BY ItemCode, DataType"));
    }
};

// The benchmark lambdas capture nothing and reach the environment in main through this pointer,
// which is set before they are registered.
Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int raw = env.RawLoad();
    // Equal counts show that both sides build the same number of rows; the lower bound catches the
    // case where both are empty or nearly so.
    if (env.rows != raw || env.rows < 1000)
        qFatal("the report holds %d rows, the direct aggregates %d", env.rows, raw);
    benchmark::RegisterBenchmark("ReportLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->form->LoadData(true);
            return shared->form->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawAggregates", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->RawLoad());
    })->Unit(benchmark::kMillisecond);
    // The pair repeats the names registered above, so renaming a case means changing it here as
    // well.
    const int rc = tallybench::RunWithRatios(argc, argv, {{"ReportLoad", "RawAggregates"}});
    shared = nullptr;
    return rc;
}
