// The stock count's due-item picker of one warehouse: the first 300 items
// of warehouse W03 whose planned count date has come (QX_BMListWHMateriel
// with the picker's command text), over 100 000 items with a stock row in
// each of ten warehouses (1 000 000 rows, about a fifth of them due) and a
// plant row each, through the in-process server into a client data set,
// against the raw SQL of the same wrapped statement in the same run. Goal:
// the picker's read stays within 1.5x the raw statement.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_duecount) on PostgreSQL through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

namespace {

// The picker's command text: its design text "TOP 300 WHERE 1=1 ORDER BY
// ..." with the fixed condition of the warehouse's due items, in the
// picker's order.
const QString CommandText = QStringLiteral(
    "TOP 300 WHERE (InvNextCntDate <= '2026-03-05' AND INVFTCode = 'P1' AND INVWHCode = 'W03') ORDER BY PartCode");

struct Env : tallybench::ServerBench {
    Env()
    {
        static const char* const pg[] = {
            "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
            "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) "
            "SELECT g, 'P1', 'W' || lpad(g::text, 2, '0'), '仓库' || g FROM generate_series(1, 10) AS g",
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
            "SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g || '号', 'PC', 1 FROM generate_series(1, 100000) AS g",
            "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvPeriodUM, InvPeriod, "
            "InvCntDate, InvNextCntDate, InvLastDate) "
            "SELECT g, 'P1', 'W' || lpad(w::text, 2, '0'), 'PC', (g + w) % 500, 1.5, 'D', 30, "
            "timestamp '2025-12-01' + ((g * 7 + w) % 300) * interval '1 day', "
            "timestamp '2026-01-01' + ((g * 7 + w) % 300) * interval '1 day', "
            "timestamp '2025-06-01' + ((g * 3 + w) % 300) * interval '1 day' "
            "FROM generate_series(1, 100000) AS g, generate_series(1, 10) AS w",
            "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) "
            "SELECT g, 'P1', 'PC', g % 5000, g % 5000 FROM generate_series(1, 100000) AS g",
        };
        static const char* const sqlite[] = {
            "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
            "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 10) "
            "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) SELECT n, 'P1', printf('W%02d', n), '仓库' || n FROM g",
            "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
            "SELECT n, printf('P%06d', n), '存货' || n || '号', 'PC', 1 FROM g",
            "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000), "
            "w(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM w WHERE m < 10) "
            "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvPeriodUM, InvPeriod, "
            "InvCntDate, InvNextCntDate, InvLastDate) "
            "SELECT n, 'P1', printf('W%02d', m), 'PC', (n + m) % 500, 1.5, 'D', 30, "
            "datetime('2025-12-01', '+' || ((n * 7 + m) % 300) || ' days'), "
            "datetime('2026-01-01', '+' || ((n * 7 + m) % 300) || ' days'), "
            "datetime('2025-06-01', '+' || ((n * 3 + m) % 300) || ' days') FROM g, w",
            "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
            "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) SELECT n, 'P1', 'PC', n % 5000, n % 5000 FROM g",
        };
        FillBackend(pg, sqlite);
    }
};

Env* shared = nullptr;

void DuePicker(benchmark::State& state)
{
    platform::ClientDataSet set;
    set.SetRemoteServer(QXDllExport::AppServer);
    set.SetProviderName(QStringLiteral("QX_BMListWHMateriel"));
    set.SetCommandText(CommandText);
    tallybench::TimeLookup(state, 300, [&] {
        set.Close();
        set.Open();
        return set.RecordCount();
    });
}

void RawDuePicker(benchmark::State& state)
{
    const QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_BMListWHMateriel.sql"));
    tallybench::RawRead(state, tallybench::RawStatement(CommandText, providerSql), shared->pgInfo, shared->file, 300);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("DuePicker", DuePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawDuePicker", RawDuePicker)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"DuePicker", "RawDuePicker"}});
    shared = nullptr;
    return rc;
}
