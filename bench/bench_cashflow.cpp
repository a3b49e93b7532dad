// The cash-flow statement and query over the ledger of bench/LedgerBenchSeed.h
// (1 000 000 voucher lines in 100 000 vouchers, periods 1–12 closed, 13–24
// open with their vouchers unposted) with 300 000 cash-flow split lines:
// three per voucher on its first line (leaf 1001, the cash account), each
// naming one of lines 2–4 as its voucher line, a main item of twenty and,
// on the first, a supplementary item of five. All in one run:
//  - Statement: the statement for 2027-04-01 to 2027-06-30 with the
//    unposted vouchers (both columns: the year from 2027-01-01), as the
//    form loads it: in one read snapshot the year column's batches A, B, C,
//    the range's, and the rows read through QX_FinGLCashFlow;
//  - RawStatement, its baseline: one statement giving the same item sums
//    (main and supplementary, for both ranges) and the cash account's
//    opening and closing for both ranges (the closing of period 12 plus the
//    open lines);
//  - Query: the split lines of periods 13–24 through QX_FinGLCashFlowList
//    with the form's condition and order;
//  - RawQuery: the same rows in one SELECT of the same joins.
// Goal: each within 2x of its raw statement.
//
// Figures (shared machine, load 13-33, 3 iterations): SQLite Statement
// 0.79 s against 0.84 s (0.94x; 1.86-2.13 s against 0.93 s before the
// year column's split pass served both columns), Query 1.40 s against
// 1.30 s (1.08x); PostgreSQL Statement 1.69 s against 0.74 s (2.28x),
// Query 1.70 s against 0.95 s (1.80x). On PostgreSQL the ledger's
// simulated posting of the open periods (batch A, GL_cmDueTag.sql, run
// once for both columns) takes 0.89-1.15 s alone, more than the whole raw
// statement; batch B 0.03-0.06 s per column, batch C 0.44-0.72 s for the
// year column (the one split pass) and 0.04-0.06 s for the range.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster. TALLY_BENCH_BATCH_TIMES=1
// prints the time of every batch, TALLY_BENCH_ITERATIONS=n sets the
// iterations (3).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "ledger/CashFlowBatches.h"
#include "platform/data/ClientDataSet.h"

#include <cstdio>
#include <string>

namespace {

ledgerbench::Env* shared = nullptr;
// The rows the provider gave (the raw read must give as many).
int queryRows = 0;

// Class-0 categories 20 (inflows, subtotal) and 21 (outflows, subtotal)
// with items 101–120 (odd ids inflows), supplementary items 121–125 in
// category 50 below 15; the cash account; the split lines.
const char* const Fill[] = {
    "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevels, DacvLevelCode, DacvCalTag, "
    "DacvSumTag, DacvTitleTag, DacvGroupTag, DacvSumGroupTag) VALUES "
    "(20, 0, '20', '经营活动', 1, '0.03.', 1, 0, 0, 0, 0), (21, 0, '21', '流入', 2, '0.03.01.', 0, 1, 0, 0, 0), "
    "(22, 0, '22', '流出', 2, '0.03.02.', 0, 1, 0, 0, 0), (50, 0, '50', '补充', 2, '0.02.01.', 0, 0, 1, 0, 0)",
    "UPDATE T0102010 SET IsCashFlow = 1, IsCash = 1 WHERE AcctID = 1001",
};
const char* const PgItems[] = {
    "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) SELECT 100 + n, 0, (100 + n)::text, "
    "'项目' || n, CASE WHEN n > 20 THEN 50 WHEN n % 2 = 1 THEN 21 ELSE 22 END, CASE WHEN n % 2 = 1 THEN 'D' ELSE 'C' END "
    "FROM generate_series(1, 25) AS n",
    "INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, CollateDocIt, DacvID, ExcursusDacvID, ItTotal, ItTotalFC) "
    "SELECT L.DocEntry, 1, 1001, 'RMB', L.DocIt - 1, L.DocIt, 101 + (L.DocEntry + L.DocIt) % 20, "
    "CASE WHEN L.DocIt = 2 THEN 121 + L.DocEntry % 5 ELSE 0 END, COALESCE(L.ItDebit, L.ItCredit), COALESCE(L.ItDebitFC, L.ItCreditFC) "
    "FROM T0210120 L WHERE L.DocIt IN (2, 3, 4)",
    "ANALYZE",
};
const char* const SqliteItems[] = {
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 25) "
    "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) SELECT 100 + n, 0, CAST(100 + n AS TEXT), "
    "'项目' || n, CASE WHEN n > 20 THEN 50 WHEN n % 2 = 1 THEN 21 ELSE 22 END, CASE WHEN n % 2 = 1 THEN 'D' ELSE 'C' END FROM g",
    "INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, CollateDocIt, DacvID, ExcursusDacvID, ItTotal, ItTotalFC) "
    "SELECT L.DocEntry, 1, 1001, 'RMB', L.DocIt - 1, L.DocIt, 101 + (L.DocEntry + L.DocIt) % 20, "
    "CASE WHEN L.DocIt = 2 THEN 121 + L.DocEntry % 5 ELSE 0 END, COALESCE(L.ItDebit, L.ItCredit), COALESCE(L.ItDebitFC, L.ItCreditFC) "
    "FROM T0210120 L WHERE L.DocIt IN (2, 3, 4)",
    "ANALYZE",
};

int PeriodOf(const QString& command)
{
    platform::ClientDataSet p;
    p.SetRemoteServer(QXDllExport::ShellConnection);
    p.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    p.SetCommandText(command);
    p.Open();
    return p.IsEmpty() ? 0 : p.FieldByName(QStringLiteral("PeriodID")).AsInteger();
}

int LoadStatement()
{
    CashFlowBatches::Conditions c;
    c.begin = QDate(2027, 4, 1);
    c.end = QDate(2027, 6, 30);
    c.currCode = QStringLiteral("ALLCUR");
    c.ledgerStart = QDate(2026, 1, 1);
    c.rollFrom = 1;
    c.year = CashFlowBatches::ResolvePeriods(PeriodOf, CashFlowBatches::YearBegin(c), c.end, 1);
    c.range = CashFlowBatches::ResolvePeriods(PeriodOf, c.begin, c.end, 1);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("QX_FinGLCashFlow"));
    cds.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DacvCode"));
    ledgerbench::LoadInSnapshot(CashFlowBatches::InitDataText(), cds,
                                [&c](BookBatch::BatchRunner& runner) { CashFlowBatches::RunStatement(runner, c); });
    return cds.RecordCount();
}

void Statement(benchmark::State& state)
{
    const int rows = ledgerbench::TimeLoads(state, LoadStatement);
    state.counters["rows"] = rows;
}

// The same sums: per item of both ranges (main and supplementary), and the
// cash account's opening and closing of both ranges.
void RawStatement(benchmark::State& state)
{
    const QString items = QStringLiteral(
        "SELECT '%1' AS K, X.DacvID, SUM(X.T) AS T, SUM(X.TFC) AS TFC FROM ("
        "SELECT S.DacvID, S.ItTotal AS T, S.ItTotalFC AS TFC FROM T0210111 S JOIN T0210100 H ON H.DocEntry = S.DocEntry "
        "JOIN T0210120 L ON L.DocEntry = S.DocEntry AND L.DocIt = S.CollateDocIt "
        "WHERE H.DocDate >= '%2' AND H.DocDate < '2027-07-01' AND H.DocStatus <> 'CA' "
        "UNION ALL SELECT S.ExcursusDacvID, S.ItTotal, S.ItTotalFC FROM T0210111 S JOIN T0210100 H ON H.DocEntry = S.DocEntry "
        "JOIN T0210120 L ON L.DocEntry = S.DocEntry AND L.DocIt = S.CollateDocIt "
        "WHERE S.ExcursusDacvID > 0 AND H.DocDate >= '%2' AND H.DocDate < '2027-07-01' AND H.DocStatus <> 'CA') X "
        "GROUP BY X.DacvID");
    const QString cash = QStringLiteral(
        "SELECT 'C%1', B.AcctID, MAX(B.Balance) + SUM(CASE WHEN H.DocDate < '%2' THEN COALESCE(L.ItDebit, 0) - "
        "COALESCE(L.ItCredit, 0) ELSE 0 END), MAX(B.Balance) + SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) "
        "FROM T0211007 B JOIN T0102010 A ON A.AcctID = B.AcctID AND A.IsCashFlow = 1 "
        "JOIN T0210120 L ON L.ItAcctID = B.AcctID JOIN T0210100 H ON H.DocEntry = L.DocEntry "
        "WHERE B.PeriodID = 12 AND B.DataType = 0 AND H.PeriodID >= 13 AND H.DocDate < '2027-07-01' AND H.DocStatus <> 'CA' "
        "GROUP BY B.AcctID");
    const QByteArray sql = (items.arg(QStringLiteral("Y"), QStringLiteral("2027-01-01")) + QStringLiteral(" UNION ALL ") +
                            items.arg(QStringLiteral("P"), QStringLiteral("2027-04-01")) + QStringLiteral(" UNION ALL ") +
                            cash.arg(QStringLiteral("Y"), QStringLiteral("2027-01-01")) + QStringLiteral(" UNION ALL ") +
                            cash.arg(QStringLiteral("P"), QStringLiteral("2027-04-01")))
                               .toUtf8();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, 2 * 25 + 2);
}

int LoadQuery()
{
    platform::ClientDataSet cds;
    cds.SetRemoteServer(QXDllExport::ShellConnection);
    cds.SetProviderName(QStringLiteral("QX_FinGLCashFlowList"));
    cds.SetCommandText(QStringLiteral("WHERE PeriodID >= 13 AND PeriodID <= 24 ORDER BY PeriodID, DocDate, DocSNum, DocIt, "
                                      "DacvCode, EDacvCode"));
    cds.Open();
    return cds.RecordCount();
}

void Query(benchmark::State& state)
{
    const int rows = ledgerbench::TimeLoads(state, LoadQuery);
    queryRows = rows;
    state.counters["rows"] = rows;
}

void RawQuery(benchmark::State& state)
{
    const QByteArray sql = QByteArrayLiteral(
        "SELECT H.DocEntry, H.DocSNum, H.DocDate, H.PeriodID, P.No, P.PeriodName, H.RefInfo1, H.RefInfo2, H.DocStatus, "
        "H.ObjType, H.BaseType, H.BaseEntry, H.DueTag, H.CheckTag, L.DocIt, L.ItExExplanation, A.AcctCode, A.AcctName, "
        "L.ItDesc, L.ItCur, L.ExchRate, L.ItDebit, L.ItDebitFC, L.ItCredit, L.ItCreditFC, CU.FormatStr, S.DacvCode, "
        "S.EDacvCode, S.ItTotal, S.ItTotalFC, S.CurrCode, A.LevelCode FROM T0210111 S "
        "JOIN T0210100 H ON H.DocEntry = S.DocEntry JOIN T0210120 L ON L.DocEntry = S.DocEntry AND L.DocIt = S.CollateDocIt "
        "LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID "
        "LEFT JOIN T0100035 CU ON CU.CurrCode = L.ItCur "
        "WHERE H.DocStatus <> 'CA' AND H.PeriodID >= 13 AND H.PeriodID <= 24 "
        "ORDER BY H.PeriodID, H.DocDate, H.DocSNum, L.DocIt, S.DacvCode, S.EDacvCode");
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, queryRows);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    // 2051 and 2055: the close of periods 1–12 when the ledger is filled.
    ledgerbench::Env env({2051, 2055, 2083, 2084});
    shared = &env;
    env.FillBackend(Fill, Fill);
    env.FillBackend(PgItems, SqliteItems);
    const int iterations = tallybench::IterationsFromEnv();
    for (const char* name : {"Statement", "RawStatement", "Query", "RawQuery"}) {
        void (*fn)(benchmark::State&) = nullptr;
        const std::string n = name;
        fn = n == "Statement" ? Statement : n == "RawStatement" ? RawStatement : n == "Query" ? Query : RawQuery;
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    }
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Statement" + suffix, "RawStatement" + suffix},
                                                          {"Query" + suffix, "RawQuery" + suffix}});
    shared = nullptr;
    return rc;
}
