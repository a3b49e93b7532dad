// The slow-moving stock list over 100 000 item-warehouse rows (10 000 items
// in 10 warehouses of one site) with 200 000 movement lines: the form's load
// with the day limit emptied (every row with stock, longest unmoved first)
// against the same SELECT over the provider's SQL, rewritten once and read
// whole on a connection of its own, in the same run.
// Goal: DullDaysLoad within 1.5x RawDullDays.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stocklists).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawConnection.h"
#include "bench/ServerBench.h"
#include "modules/stockarchive/InvRecordListForm.h"
#include "platform/data/ClientDataSet.h"

#include <QSpinBox>

namespace {

using tallybench::OnPostgres;

// Every item gets a stock row in every warehouse, so the form has to return Items * Houses rows;
// main stops if the count differs.
constexpr int Items = 10000;
constexpr int Houses = 10;

// Builds the INSERT statements in the dialect of the running server. Each one is complete in
// itself and numbers its rows from series: n for items, k for warehouses and j for the two
// movements.
std::vector<QByteArray> Fill()
{
    // PostgreSQL names the series and its column here, while SQLite only needs the name of a table
    // defined in the WITH prefix. Either way the SELECT texts can use n, k and j unchanged.
    const QString items = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS g(n)").arg(Items) : QStringLiteral("g");
    const QString houses = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS w(k)").arg(Houses) : QStringLiteral("w");
    const QString twice = OnPostgres() ? QStringLiteral("generate_series(0, 1) AS t(j)") : QStringLiteral("t");
    const QString with = OnPostgres() ? QString()
                                      : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g "
                                                       "WHERE n < %1), w(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM w "
                                                       "WHERE k < %2), t(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM t "
                                                       "WHERE j < 1) ")
                                            .arg(Items)
                                            .arg(Houses);
    // Movement dates: within the last 400 days, by item and warehouse.
    const QString date = OnPostgres() ? QStringLiteral("CURRENT_DATE - ((n * 7 + k * 13 + j * 150) % 400)")
                                      : QStringLiteral("date('now', '-' || ((n * 7 + k * 13 + j * 150) % 400) || ' days')");
    std::vector<QByteArray> out;
    // A common table expression lasts for one statement only, so the prefix is put before each
    // INSERT that reads a series.
    const auto add = [&](const QString& s) { out.push_back((with + s).toUtf8()); };
    out.push_back("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')");
    add(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) SELECT k, 'F1', 'W' || k, '仓库' || k FROM %1")
            .arg(houses));
    // The warehouse series also numbers the ten categories. The items below pick theirs with n %
    // 10 + 1, which stays within 1 to 10: item 10 gets category 1.
    add(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode) SELECT k, 10, 'M' || k, "
                       "'类别' || k, 'L' || k || '.' FROM %1")
            .arg(houses));
    add(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, PartStatus, StockMag) "
                       "SELECT n, 'P' || n, '存货' || n, n % %2 + 1, 'PCS', 'AC', 1 FROM %1")
            .arg(items)
            .arg(Houses));
    // The quantity n % 50 + 1 runs from 1 to 50 and is never zero, so the condition InvCurr > 0
    // keeps every row. Item 49 has 50 at 2.5, a value of 125.
    add(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) "
                       "SELECT n, 'F1', 'W' || k, 'PCS', n % 50 + 1, 2.5, 2.5 * (n % 50 + 1) FROM %1, %2")
            .arg(items, houses));
    // One header and two lines per item and warehouse.
    add(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                       "SELECT 3511, (n - 1) * %3 * 2 + (k - 1) * 2 + j + 1, 'QR' || n || '-' || k || '-' || j, %4, 'AC', "
                       "'F1', 'W' || k, 0, (n - 1) * %3 * 2 + (k - 1) * 2 + j + 1 FROM %1, %2, %5")
            .arg(items, houses)
            .arg(Houses)
            .arg(date, twice));
    // The number must be the same expression as in the header insert, or lines and headers no
    // longer match. For n = 2, k = 3, j = 1 it gives 20 + 4 + 1 + 1 = 26; over all rows it runs
    // from 1 to 200 000 without gaps or duplicates.
    add(QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, "
                       "UMCode, InQty) SELECT (n - 1) * %3 * 2 + (k - 1) * 2 + j + 1, 3511, (n - 1) * %3 * 2 + (k - 1) * 2 + j + 1, "
                       "0, (n - 1) * %3 * 2 + (k - 1) * 2 + j + 1, n, 'P' || n, 'F1', 'W' || k, 'PCS', 1 FROM %1, %2, %4")
            .arg(items, houses)
            .arg(Houses)
            .arg(twice));
    return out;
}

// Holds what both benchmarks read. The constructor fills the tables before the form loads, and the
// form and raw connection are destroyed before the server base they were built on.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TInvDullDaysBForm> form;
    int rows = 0;
    std::unique_ptr<tallybench::RawConnection> raw;
    QString select;

    Env()
    {
        FillBackend(Fill());
        fixture.GrantRight(stockarchive::DullDaysKind.objType, 1);
        form = std::make_unique<TInvDullDaysBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetSite(QStringLiteral("F1"));
        // The emptied limit has to be validated before LoadData, as the expected count covers rows
        // of every age.
        form->edDays->clear();
        form->DaysValidated();
        form->LoadData(true);
        rows = form->cdsData->RecordCount();

        raw = std::make_unique<tallybench::RawConnection>(*this);
        // The SQL is read from the source tree, so a change to the provider reaches the raw side
        // too.
        const QString provider = tallybench::ProviderSql(
            QStringLiteral(TALLY_SOURCE_DIR "/modules/stockarchive/sql/providers/QX_InvDullDays.sql"));
        // Site, stock condition and order repeat what the form is set to show. If the form's query
        // changes, this text must follow, or the ratio compares different work.
        select = QStringLiteral("SELECT * FROM (") + provider +
                 QStringLiteral(") AS TS WHERE FTCode = 'F1' AND ISNULL(InvCurr,0) > 0 "
                                "ORDER BY FTCode, DullDays Desc, PartCode, WHCode");
    }
};

// The benchmark lambdas capture nothing and reach the environment through this pointer, which is
// valid only while main runs them.
Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    // Widgets need an application object, so it is created before the form in Env and outlives it.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    if (env.rows != Items * Houses)
        qFatal("the list holds %d rows", env.rows);
    // Equal row counts are a precondition for the ratio; this read also happens before any timing
    // starts.
    if (env.raw->Read(env.select) != env.rows)
        qFatal("the raw SELECT reads another number of rows");
    benchmark::RegisterBenchmark("DullDaysLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->form->LoadData(true);
            return shared->form->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawDullDays", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->raw->Read(shared->select));
    })->Unit(benchmark::kMillisecond);
    // The timed side comes first in the pair and its raw baseline second, by their registered
    // names.
    const int rc = tallybench::RunWithRatios(argc, argv, {{"DullDaysLoad", "RawDullDays"}});
    shared = nullptr;
    return rc;
}
