// The current stock query over 10 000 items at 2 sites with 10 warehouses
// each (200 000 warehouse rows, 20 000 site rows; a tenth of the items kept
// in boxes at the second site, so their totals convert): the form's load
// (the session table dropped and filled by its batch through the server,
// then QX_InvStorageCurr read whole into the list) against the same
// statements rewritten once and run on a connection of its own, the final
// SELECT read whole, in the same run.
// Goal: StorageLoad within 2x RawStorageLoad.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stockcurrent).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawConnection.h"
#include "bench/ServerBench.h"
#include "modules/stockplus/InvStorageBForm.h"
#include "platform/data/ClientDataSet.h"

#include <QCheckBox>

namespace {

using tallybench::OnPostgres;

constexpr int Items = 10000;

// The fill: the same statements on both backends but for the numbers' source.
std::vector<QByteArray> Fill()
{
    const QString items = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS g(n)").arg(Items)
                                       : QStringLiteral("g");
    const QString with = OnPostgres() ? QString()
                                      : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g "
                                                       "WHERE n < %1), w(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM w "
                                                       "WHERE k < 20) ")
                                            .arg(Items);
    const QString houses = OnPostgres() ? QStringLiteral("generate_series(1, 20) AS w(k)") : QStringLiteral("w");
    const auto pad = [](const char* column) {
        return QStringLiteral("substr('00' || %1, -2)").arg(QLatin1String(column));
    };
    const QString housePad = OnPostgres() ? QStringLiteral("lpad(k::text, 2, '0')") : pad("k");
    std::vector<QByteArray> out;
    const auto add = [&](const QString& s) { out.push_back((with + s).toUtf8()); };
    out.push_back("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')");
    out.push_back("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), ('BOX', '盒', 'Q', 0)");
    add(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) SELECT k, CASE WHEN k <= 10 THEN 'F1' ELSE 'F2' END, "
                       "'W' || %1, '仓库' || k FROM %2")
            .arg(housePad, houses));
    add(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode) SELECT k, 10, 'M' || k, '类别' || k, "
                       "%1 || '.' FROM %2 WHERE k <= 10")
            .arg(housePad, houses));
    add(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM) SELECT n, 'P' || n, "
                       "'存货' || n, n % 10 + 1, 'PCS', 'BOX' FROM %1")
            .arg(items));
    add(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                       "SELECT n, n, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12 FROM %1")
            .arg(items));
    add(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTPackUM, FTCurr, FTCurrPack, FTAllocated, "
                       "FTUsable, FTAvgPrice, FTAvgValue, FTMaxTotal, FTMinTotal) "
                       "SELECT n, CASE WHEN k = 1 THEN 'F1' ELSE 'F2' END, "
                       "CASE WHEN k = 2 AND n % 10 = 0 THEN 'BOX' ELSE 'PCS' END, 'BOX', n % 50 + 1, 1, 1, n % 50, "
                       "2.5, 2.5 * (n % 50 + 1), 40, 5 FROM %1, %2 WHERE k <= 2")
            .arg(items, houses));
    add(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvCurrPack, "
                       "InvAvgPrice, InvAvgValue, InvMaxTotal, InvMinTotal) "
                       "SELECT n, CASE WHEN k <= 10 THEN 'F1' ELSE 'F2' END, 'W' || %3, 'PCS', 'BOX', k, 0, 2.5, 2.5 * k, "
                       "15, 2 FROM %1, %2")
            .arg(items, houses, housePad));
    return out;
}

struct Env : tallybench::ServerBench {
    std::unique_ptr<TInvStorageBForm> form;
    int rows = 0;
    // The raw side: a connection of its own, the rewritten batch and SELECT.
    std::unique_ptr<tallybench::RawConnection> raw;
    QString drop;
    QString batch;
    QString select;

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        fixture.GrantRight(TInvStorageBForm::FormObjType, 1);
        form = std::make_unique<TInvStorageBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->TopCount = 0;
        form->LoadData(true);
        rows = form->cdsData->RecordCount();

        raw = std::make_unique<tallybench::RawConnection>(*this);
        drop = QStringLiteral("IF object_id('tempdb..#TInvStorageCurr') is not null DROP TABLE #TInvStorageCurr");
        batch = TInvStorageBForm::StorageBatch(false);
        const QString provider = tallybench::ProviderSql(
            QStringLiteral(TALLY_SOURCE_DIR "/modules/stockplus/sql/providers/QX_InvStorageCurr.sql"));
        select = QStringLiteral("SELECT * FROM (") + provider +
                 QStringLiteral(") AS TS ORDER BY PartCode, FTCode, WHCode");
    }

    // The statements of one load on the raw connection; the rows read.
    int RawLoad()
    {
        raw->Run(drop);
        raw->Run(batch);
        return raw->Read(select);
    }
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // 200 000 warehouse rows, 20 000 site rows, 10 000 totals.
    if (env.rows != 230000)
        qFatal("the list holds %d rows", env.rows);
    if (env.RawLoad() != env.rows)
        qFatal("the raw statements read another number of rows");
    benchmark::RegisterBenchmark("StorageLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->form->LoadData(true);
            return shared->form->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawStorageLoad", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->RawLoad());
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"StorageLoad", "RawStorageLoad"}});
    shared = nullptr;
    return rc;
}
