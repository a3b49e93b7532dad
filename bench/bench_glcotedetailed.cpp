// The multi-column detailed ledger of a 20-column layout over 1 000 000
// voucher lines in 100 000 vouchers (ten lines each), 200 000 of them (two
// per voucher) on the 20 column accounts (leaves 1001-1020). The chart, the
// periods and the voucher headers are those of bench/LedgerBenchSeed.h;
// all 24 periods are open and their vouchers unposted (the current GL
// period is 1), so the ledger takes every line from the vouchers.
//  - Cote: one load as the book runs it: in a read snapshot the three
//    batches (the drop, the simulated posting, the ledger) and the read of
//    QX_FINGLCoteDetailed in the form's order into a client dataset
//    (200 000 lines and the opening row, 8 fields per column);
//  - RawPivot, its baseline: one SELECT of those lines joined to their
//    headers and periods, each line's amount pivoted into its column and
//    a window running sum for the ledger and for every column, in the
//    ledger's order.
// Goal: Cote within 2x of RawPivot. TALLY_BENCH_BATCH_TIMES=1 prints the
// time of every batch; TALLY_BENCH_ITERATIONS=n sets the iterations (3).
//
// With the subtree match on the column accounts' own rows, the order keys
// leading the result table and the display columns written by the lines'
// INSERT instead of joined by the read (A/B against main's build in the
// same minutes, load 13-15):
//   SQLite: Cote 4.78 s -> 4.05 s against 3.09-3.16 s (1.55x -> 1.28x;
//     batch 3 3.1 s -> 2.4-2.6 s).
//   PostgreSQL, two runs: Cote 4.53 / 4.66 s -> 3.43 / 3.42 s against
//     1.64-1.94 s (2.76 / 2.71x -> 1.87 / 1.76x; batch 3 1.9-2.0 s ->
//     1.4-1.6 s, of it the subtree match 0.74 s -> nothing measurable;
//     read 2.1-3.1 s -> 1.3-2.2 s, the first iteration the slowest).
//   What is left on PostgreSQL: the lines' INSERT (about 1.2 s: the join
//   0.37 s, the select list of 190 values per row 0.55 s, mostly the two
//   CASE tests of each of 20 columns, the insert 0.29 s) and the read (the
//   sort of 200 000 wide rows spills at the server's work_mem of 32 MB;
//   the bench process spends its CPU per field of 38 M, nearly all NULL:
//   PQgetisnull, strcpy, RowBuilder::Read, WriteRows).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glcotedetailed).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "ledger/BookBatch.h"
#include "framework/BookSnapshot.h"
#include "ledger/GLCoteDetailedBatches.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Columns = 20;
constexpr int ColumnLines = 200000;

// Line i of voucher 1 + i / 10: lines 0 and 5 of each voucher on column
// account 1001 + (i / 5) % 20, the others on leaf 1021 + i % 1379; debit
// on even lines, credit on odd ones, amount (i / 2) % 1000 + 0.37.
const char* const PgLines[] = {
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, "
    "ItExplanation) "
    "SELECT 1 + i / 10, 1 + i % 10, CASE WHEN i % 5 = 0 THEN 1001 + (i / 5) % 20 ELSE 1021 + i % 1379 END, 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "'摘要' || (i % 100) FROM generate_series(0, 999999) AS i",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

const char* const SqliteLines[] = {
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, "
    "ItExplanation) "
    "SELECT 1 + i / 10, 1 + i % 10, CASE WHEN i % 5 = 0 THEN 1001 + (i / 5) % 20 ELSE 1021 + i % 1379 END, 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "'摘要' || (i % 100) FROM g",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

struct Env : tallybench::ServerBench {
    Env()
    {
        fixture.GrantRight(2063);
        QElapsedTimer t;
        t.start();
        // The periods of 2027, the chart and the voucher headers of the
        // ledger seed (its first four statements), then the lines above.
        std::vector<const char*> pg(ledgerbench::PgFill, ledgerbench::PgFill + 4);
        std::vector<const char*> lite(ledgerbench::SqliteFill, ledgerbench::SqliteFill + 4);
        pg.insert(pg.end(), std::begin(PgLines), std::end(PgLines));
        lite.insert(lite.end(), std::begin(SqliteLines), std::end(SqliteLines));
        FillBackend(pg, lite);
        std::fprintf(stderr, "fill: %.1f s\n", double(t.elapsed()) / 1000);
    }
};

Env* shared = nullptr;

void Cote(benchmark::State& state)
{
    GLCoteDetailedBatches::Conditions c;
    c.coteDetailedID = 1;
    c.beginPeriodID = 1;
    c.endPeriodID = 24;
    c.dueTag = true;
    c.systemCurrency = QStringLiteral("RMB");
    c.rollFrom = 1;
    for (int k = 0; k < Columns; ++k)
        c.columns.append({1001 + k, QStringLiteral("栏目%1").arg(k + 1), k % 2 == 0 ? QStringLiteral("D") : QStringLiteral("C")});
    const int rows = ledgerbench::TimeLoads(state, [&] {
        BookBatch::BatchRunner runner = ledgerbench::Runner();
        platform::ClientDataSet list;
        list.SetRemoteServer(QXDllExport::ShellConnection);
        list.SetProviderName(QStringLiteral("QX_FINGLCoteDetailed"));
        list.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY DocDate, DocSNum, DocIndex, DocEntry, DocIt"));
        QElapsedTimer t;
        t.start();
        bookbase::ReadSnapshot snapshot;
        GLCoteDetailedBatches::RunBatch(runner, c);
        const qint64 batchMs = t.restart();
        list.Open();
        snapshot.Commit();
        if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
            std::fprintf(stderr, "  batches: %.2f s, read: %.2f s\n", double(batchMs) / 1000, double(t.elapsed()) / 1000);
        return list.RecordCount();
    });
    if (rows != ColumnLines + 1)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * ColumnLines);
}

void RawPivot(benchmark::State& state)
{
    QByteArray pivot, sums, accounts;
    for (int k = 0; k < Columns; ++k) {
        const QByteArray a = QByteArray::number(1001 + k), n = QByteArray::number(k + 1);
        const QByteArray net = k % 2 == 0 ? "COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)"
                                          : "COALESCE(L.ItCredit, 0) - COALESCE(L.ItDebit, 0)";
        pivot += ", CASE WHEN L.ItAcctID = " + a + " THEN " + net + " END AS Item" + n;
        sums += ", SUM(CASE WHEN L.ItAcctID = " + a + " THEN " + net + " ELSE 0 END) OVER W AS ItemBalance" + n;
        accounts += (k ? ", " : "") + a;
    }
    const QByteArray sql =
        "SELECT L.DocEntry, L.DocIt, L.ItAcctID, L.ItExplanation, L.ItCur, L.ItDebit, L.ItCredit, H.DocDate, H.DocSNum, "
        "H.DocIndex, H.PeriodID, P.No, P.PeriodName" +
        pivot + ", SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER W AS Balance" + sums +
        " FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID "
        "WHERE L.ItAcctID IN (" +
        accounts +
        ") AND H.PeriodID >= 1 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA' "
        "WINDOW W AS (ORDER BY H.DocDate, H.DocSNum, H.DocIndex, L.DocEntry, L.DocIt ROWS UNBOUNDED PRECEDING) "
        "ORDER BY H.DocDate, H.DocSNum, H.DocIndex, L.DocEntry, L.DocIt";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, ColumnLines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    benchmark::RegisterBenchmark("Cote", Cote)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("RawPivot", RawPivot)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Cote" + suffix, "RawPivot" + suffix}});
    shared = nullptr;
    return rc;
}
