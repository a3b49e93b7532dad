// The current-account write-off list over the shared current-account fill
// (bench/ComeGoFill.h: 1 000 000 lines on account 1001, 100 000
// suppliers): one supplier's open lines as the write-off form loads them.
//  - WriteOffList: the big supplier's 100 000 open lines through
//    QX_FinGLComeGoCheck into a client dataset on the in-process server,
//    with the form's condition (every period up to 24, RMB, unposted
//    included, open lines, the account's type and level code, the
//    supplier) and order;
//  - RawWriteOffList, its baseline in the same run: the statement the
//    server runs for that command text, read raw.
// Goal: WriteOffList within 2x of RawWriteOffList.
// TALLY_BENCH_COMEGO_LINES makes a smaller fill; TALLY_BENCH_ITERATIONS=n
// sets the iterations (3).
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_comego_writeoff).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ComeGoFill.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

#include <string>

namespace {

// The form's fixed condition and line condition for the big supplier.
const QString Command = QStringLiteral(
    "WHERE AcctComeAndGoCheck = 1 AND PeriodID <= 24 AND ItCur = 'RMB' AND ISNULL(ComeAndGoTag,0) = 0 AND "
    "AcctType = '1' AND AcctLevelCode Like '1.001.01.%' AND ISNULL(SupplierID,0) = 1 "
    "ORDER BY DocTaxDate, DocSNum, ItNum");

struct Env : tallybench::ServerBench {
    comegofill::Size size;
    Env()
    {
        fixture.GrantRight(2041);
        size = comegofill::Fill(*this);
    }
};

Env* shared = nullptr;

void WriteOffList(benchmark::State& state)
{
    const int rows = ledgerbench::TimeLoads(state, [&] {
        platform::ClientDataSet list;
        list.SetRemoteServer(QXDllExport::ShellConnection);
        list.SetProviderName(QStringLiteral("QX_FinGLComeGoCheck"));
        list.SetCommandText(Command);
        list.Open();
        return list.RecordCount();
    });
    if (rows != shared->size.bigSupplierLines)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * rows);
}

void RawWriteOffList(benchmark::State& state)
{
    const QByteArray sql = tallybench::RawStatement(
        Command, tallybench::ProviderSql(
                     QStringLiteral(TALLY_SOURCE_DIR "/modules/contrareconcile/sql/providers/QX_FinGLComeGoCheck.sql")));
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, shared->size.bigSupplierLines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    benchmark::RegisterBenchmark("WriteOffList", WriteOffList)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("RawWriteOffList", RawWriteOffList)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"WriteOffList" + suffix, "RawWriteOffList" + suffix}});
    shared = nullptr;
    return rc;
}
