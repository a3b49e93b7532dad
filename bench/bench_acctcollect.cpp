// The account summary over 1 000 000 voucher lines in 100 000 vouchers and a
// chart of 1 500 accounts (the ledger of bench/LedgerBenchSeed.h), for the 12
// periods of 2027 (500 000 lines), all currencies. In one run:
//  - Collect: the summary's batch (lines per posting account, roll-up into
//    every ancestor, type rows and the total) and the provider's read into
//    a client dataset under the form's condition and order;
//  - RawCollect, the baseline: one GROUP BY of the same lines per account
//    with the same figures (amounts, line-currency amounts, quantities and
//    counts per side, average prices), rolled up into the ancestors by
//    level-code prefix of each code length of the chart.
// Goal: Collect within 1.5x of RawCollect.
//
// Figures (one machine, shared, load 10-12; TALLY_BENCH_BATCH_TIMES=1):
//   SQLite: Collect 2.20 s (batch 2.1-2.3 s, provider read 0.01 s) against
//     RawCollect 2.06 s: 1.07x.
//   PostgreSQL: with the lines summed by INSERT … SELECT, Collect 2.0 s
//     against 0.89 s: 2.26x, the raw statement running on two parallel
//     workers that PostgreSQL never plans for an INSERT (against the raw
//     statement without workers 1.06x). With the lines summed by SELECT …
//     INTO, which the rewriter makes one CREATE TABLE … AS when the table has
//     no text column: Collect 0.80 s (batch 0.77-0.80 s, read 0.02-0.03 s)
//     against 0.67 s: 1.19x.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_acctcollect).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "ledger/CollectBatches.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int From = 13;
constexpr int To = 24;

ledgerbench::Env* shared = nullptr;

// One load as the form runs it: the batch, then the list read through the
// provider with the form's fixed condition (levels 1 to 4 and the rows
// without an account) and its order. The rows read.
int LoadCollect()
{
    CollectBatches::Conditions c;
    c.beginPeriodID = From;
    c.endPeriodID = To;
    c.currCode = QStringLiteral("ALLCUR");
    c.systemCurrency = QStringLiteral("RMB");
    // With TALLY_BENCH_BATCH_TIMES the batch's and the read's times go to
    // stderr.
    BookBatch::BatchRunner runner = ledgerbench::Runner();
    CollectBatches::RunBatch(runner, c);
    QElapsedTimer t;
    t.start();
    platform::ClientDataSet cds;
    cds.SetRemoteServer(QXDllExport::ShellConnection);
    cds.SetProviderName(QStringLiteral("QX_FINAcctCollect"));
    cds.SetCommandText(
        QStringLiteral("WHERE ((Levels >= 1 AND Levels <= 4) OR (AcctCode IS NULL)) ORDER BY AcctType, LevelCode"));
    cds.Open();
    if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
        std::fprintf(stderr, "  provider read: %.2f s\n", double(t.elapsed()) / 1000);
    return cds.RecordCount();
}

void Collect(benchmark::State& state)
{
    const int rows = ledgerbench::TimeLoads(state, LoadCollect);
    // Every account has lines in the range; two type rows and the total.
    if (rows != ledgerbench::Accounts + 3)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
}

// The same figures in one statement: per account and currency, then once
// per account and ancestor.
void RawCollect(benchmark::State& state)
{
    const QByteArray sql =
        QStringLiteral(
            "SELECT U.AcctID, SUM(S.Debit), SUM(S.DebitFC), SUM(S.Credit), SUM(S.CreditFC), SUM(S.DebitQty), "
            "SUM(S.CreditQty), SUM(S.DebitCount), SUM(S.CreditCount), AVG(S.DebitPrice), AVG(S.CreditPrice) FROM "
            "(SELECT L.ItAcctID, SUM(L.ItDebit) AS Debit, SUM(L.ItDebitFC) AS DebitFC, SUM(L.ItCredit) AS Credit, "
            "SUM(L.ItCreditFC) AS CreditFC, SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN L.Qty END) AS DebitQty, "
            "SUM(CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN L.Qty END) AS CreditQty, "
            "SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN 1 END) AS DebitCount, "
            "SUM(CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN 1 END) AS CreditCount, "
            "AVG(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN L.Price END) AS DebitPrice, "
            "AVG(CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN L.Price END) AS CreditPrice "
            "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID >= %1 AND H.PeriodID <= %2 "
            "AND H.DocStatus <> 'CA' GROUP BY L.ItAcctID, L.ItCur) S "
            "JOIN T0102010 A ON A.AcctID = S.ItAcctID "
            "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
            "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
            "GROUP BY U.AcctID")
            .arg(From)
            .arg(To)
            .toUtf8();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, ledgerbench::Accounts);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    // 2051 and 2055: the close of periods 1–12 when the ledger is filled.
    ledgerbench::Env env({2051, 2055, 2075});
    shared = &env;
    // TALLY_BENCH_ITERATIONS: iterations of each benchmark (3).
    const int iterations = tallybench::IterationsFromEnv();
    benchmark::RegisterBenchmark("Collect", Collect)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("RawCollect", RawCollect)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Collect" + suffix, "RawCollect" + suffix}});
    shared = nullptr;
    return rc;
}
