// The check-item detailed ledger of one account by customer, over 1 000 000
// voucher lines in 100 000 vouchers (ten lines each) that all carry one of
// 20 000 customers; 200 000 of them (two per voucher, a debit and a credit
// of two customers) are on leaf 1001, ten per customer. The chart, the
// periods and the voucher headers are those of bench/LedgerBenchSeed.h; all
// 24 periods are open and their vouchers unposted (the current GL period is
// 1), so the ledger takes every line from the vouchers.
//  - Detailed: one load as the book runs it: in a read snapshot the
//    clearing batch, batch 1 (the case template, the keys, the groups per
//    account and customer, the names), batch 2 (the lines, openings,
//    subtotals, the total, the sort key, the running balance) and the read
//    of QX_FINGLItemDetailed in the form's order into a client dataset
//    (200 000 lines, 20 000 subtotals, the total);
//  - RawDetailed, its baseline: one SELECT of those lines joined to their
//    headers, the account, the period, the currency and the customer, with
//    the columns the ledger shows and the running balance (base, foreign
//    and quantity) as window sums partitioned by customer, in the ledger's
//    order.
// Goal: Detailed within 2x of RawDetailed. TALLY_BENCH_BATCH_TIMES=1 prints
// the time of every batch; TALLY_BENCH_ITERATIONS=n sets the iterations (3).
//
// Measured (shared machine, load 5-6, two iterations): SQLite 11.8-13.5 s
// against 2.5-3.6 s (3.75-5.3x: batch 1 2.7-4 s, batch 2 5.5-7 s, the read
// 2.8-3.7 s); PostgreSQL 20.6-21.6 s against 2.4 s (8.4-9.1x: batch 1
// 3.3-3.8 s, batch 2 10-11 s, the read 5.6-8.5 s). With a group's running
// sums ordered by the lines' order only, alternated with the former program
// at a load of 14-31: SQLite 14.0 s against 4.0 s (3.53x; before 4.18x),
// PostgreSQL 22.3-23.8 s against 2.2-2.4 s (9.97-9.99x; before
// 8.86-9.46x, the same within the noise). With the key and name steps on
// the lines' distinct keys and the lines written without reading the
// vouchers again, alternated with the former program (load 7-8, then
// 20-21): PostgreSQL 10.8 s -> 8.5 s (9.40x -> 7.58x; batches 7.0 ->
// 5.0 s) and 11.2 s -> 9.0 s (8.22x -> 6.86x), SQLite 5.97 s -> 5.88 s
// and 6.28 s -> 6.14 s. With the running sums framed by rows (load
// 10-15, alternated with the former program): SQLite batches 4.25-4.37 s
// -> 4.16-4.30 s (3.15-3.17x -> 3.00-3.10x), PostgreSQL the same
// (7.2-7.4x). The goal is not met; docs/ledger.md ("Check-item detailed
// ledger: key rows and lines written once" and "… running sums by rows, no
// statistics asked, the read's sort stays outside") says where the time
// goes.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glitemdetailed).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "ledger/BookBatch.h"
#include "framework/BookSnapshot.h"
#include "ledger/tests/GLItemConditions.h"
#include "ledger/GLItemDetailedBatches.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tallybench::OnPostgres;

constexpr int Customers = 20000;
constexpr int AccountLines = 200000;

// Line i of voucher 1 + i / 10: lines 0 and 5 of each voucher on leaf 1001,
// the others on leaf 1002 + i % 1399; debit on even lines, credit on odd
// ones, amount (i / 2) % 1000 + 0.37, quantity 1 + i % 3; customer
// 1 + (i / 5) % 20 000.
const char* const PgLines[] = {
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT c, 'C' || lpad(c::text, 5, '0'), '客户' || c "
    "FROM generate_series(1, 20000) AS c",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, Qty, "
    "CustomerID, ItExplanation) "
    "SELECT 1 + i / 10, 1 + i % 10, CASE WHEN i % 5 = 0 THEN 1001 ELSE 1002 + i % 1399 END, 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "1 + i % 3, 1 + (i / 5) % 20000, '摘要' || (i % 100) FROM generate_series(0, 999999) AS i",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

const char* const SqliteLines[] = {
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 20000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT c, printf('C%05d', c), '客户' || c FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, Qty, "
    "CustomerID, ItExplanation) "
    "SELECT 1 + i / 10, 1 + i % 10, CASE WHEN i % 5 = 0 THEN 1001 ELSE 1002 + i % 1399 END, 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "1 + i % 3, 1 + (i / 5) % 20000, '摘要' || (i % 100) FROM g",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

struct Env : tallybench::ServerBench {
    Env()
    {
        fixture.GrantRight(2067);
        QElapsedTimer t;
        t.start();
        // The periods of 2027, the chart and the voucher headers of the
        // ledger seed (its first four statements), then the customers and
        // the lines above.
        std::vector<const char*> pg(ledgerbench::PgFill, ledgerbench::PgFill + 4);
        std::vector<const char*> lite(ledgerbench::SqliteFill, ledgerbench::SqliteFill + 4);
        pg.insert(pg.end(), std::begin(PgLines), std::end(PgLines));
        lite.insert(lite.end(), std::begin(SqliteLines), std::end(SqliteLines));
        FillBackend(pg, lite);
        std::fprintf(stderr, "fill: %.1f s\n", double(t.elapsed()) / 1000);
    }
};

Env* shared = nullptr;

void Detailed(benchmark::State& state)
{
    glitemtest::Conditions record;
    record.Types(QStringLiteral("C"), QStringLiteral("C"));
    record.Set({{"BeginAcctID", QStringLiteral("1001")}, {"CurrCode", QStringLiteral("RMB")}});
    GLItemDetailedBatches::Conditions c;
    c.periods = {1, 24, 1, 1, 2026, 2026, 1};
    c.dueTag = true;
    c.currCode = c.systemCurrency = QStringLiteral("RMB");
    c.orderBy = GLItemDetailedBatches::OrderByFor(record.Record(), false);
    const int rows = ledgerbench::TimeLoads(state, [&] {
        BookBatch::BatchRunner runner = ledgerbench::Runner();
        platform::ClientDataSet list;
        list.SetRemoteServer(QXDllExport::ShellConnection);
        list.SetProviderName(QStringLiteral("QX_FINGLItemDetailed"));
        list.SetCommandText(QStringLiteral("WHERE 1 = 1 ") + c.orderBy + QStringLiteral(", ") + GLItemDetailedBatches::SecondSort());
        QElapsedTimer t;
        t.start();
        bookbase::ReadSnapshot snapshot;
        GLItemDetailedBatches::RunBatch(runner, record.Record(), c);
        const qint64 batchMs = t.restart();
        list.Open();
        snapshot.Commit();
        if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
            std::fprintf(stderr, "  batches: %.2f s, read: %.2f s\n", double(batchMs) / 1000, double(t.elapsed()) / 1000);
        return list.RecordCount();
    });
    // The lines, a subtotal per customer and the total.
    if (rows != AccountLines + Customers + 1)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * AccountLines);
}

// The raw statement gives what the book shows for this view: the lines with
// the grid's columns (month and day, period number and code, the account's
// and the customer's code and name, currency, unit, payment method,
// offsetting account, source document type, sign-offs and every dimension's
// code and name), the running balance per customer as direction and
// absolute value (zero "E", empty), a subtotal per customer after its lines
// (the sums and the closing balance) and the total last, in the book's
// order (customer code, lines in voucher order, subtotal).
QByteArray RawDetailedSql()
{
    const QByteArray month = OnPostgres() ? "CAST(EXTRACT(MONTH FROM R.DocDate) AS integer)"
                                          : "CAST(strftime('%m', R.DocDate) AS integer)";
    const QByteArray day = OnPostgres() ? "CAST(EXTRACT(DAY FROM R.DocDate) AS integer)"
                                        : "CAST(strftime('%d', R.DocDate) AS integer)";
    return
        "WITH M AS (SELECT 0 AS Kind, L.DocEntry, L.DocIt, L.ItAcctID, L.CustomerID, H.PeriodID, H.DocDate, "
        "H.DocSNum, H.DocIndex, H.TaxDate, COALESCE(L.ItExplanation, L.ItExExplanation) AS Explanation, L.ItCur, "
        "L.ExchRate, L.Price, L.UMCode, L.PayDate, L.PayMethod, L.PayNum, L.ItDesc, L.OffsettingAcctID, "
        "L.OffsettingItDesc, H.BaseType, H.BaseRef, H.Maker, H.Ratifier, H.Checker, H.PurseBearer, H.Handler, "
        "L.OGCode, L.SOCode, L.POCode, L.DeptID, L.EmpID, L.SupplierID, L.FTCode, L.WHCode, L.PartID, L.Project, "
        "L.DefRef1, L.DefRef2, L.DefRef3, L.DefRef4, L.DefRef5, L.DefRef6, L.DefRef7, L.DefRef8, "
        "CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN L.Qty END AS DebitQty, "
        "CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN L.Qty END AS CreditQty, "
        "L.ItDebitFC AS DebitFC, L.ItCreditFC AS CreditFC, L.ItDebit AS Debit, L.ItCredit AS Credit, "
        "SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER W AS Bal, "
        "SUM(COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0)) OVER W AS BalFC, "
        "SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN COALESCE(L.Qty, 0) WHEN COALESCE(L.ItCredit, 0) <> 0 "
        "THEN -COALESCE(L.Qty, 0) ELSE 0 END) OVER W AS BalQty "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry "
        "WHERE L.ItAcctID = 1001 AND H.PeriodID >= 1 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA' "
        "WINDOW W AS (PARTITION BY L.CustomerID ORDER BY H.PeriodID, H.DocDate, H.DocSNum, H.DocIndex, L.DocEntry, "
        "L.DocIt ROWS UNBOUNDED PRECEDING)), "
        "S AS (SELECT 1 AS Kind, ItAcctID, CustomerID, SUM(DebitQty) AS DebitQty, SUM(CreditQty) AS CreditQty, "
        "SUM(DebitFC) AS DebitFC, SUM(CreditFC) AS CreditFC, SUM(Debit) AS Debit, SUM(Credit) AS Credit, "
        "SUM(COALESCE(Debit, 0) - COALESCE(Credit, 0)) AS Bal, SUM(COALESCE(DebitFC, 0) - COALESCE(CreditFC, 0)) AS BalFC, "
        "SUM(COALESCE(DebitQty, 0) - COALESCE(CreditQty, 0)) AS BalQty FROM M GROUP BY ItAcctID, CustomerID), "
        "R AS (SELECT Kind, DocEntry, DocIt, ItAcctID, CustomerID, PeriodID, DocDate, DocSNum, DocIndex, TaxDate, "
        "Explanation, ItCur, ExchRate, Price, UMCode, PayDate, PayMethod, PayNum, ItDesc, OffsettingAcctID, "
        "OffsettingItDesc, BaseType, BaseRef, Maker, Ratifier, Checker, PurseBearer, Handler, OGCode, SOCode, POCode, "
        "DeptID, EmpID, SupplierID, FTCode, WHCode, PartID, Project, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, "
        "DefRef6, DefRef7, DefRef8, DebitQty, CreditQty, DebitFC, CreditFC, Debit, Credit, Bal, BalFC, BalQty FROM M "
        "UNION ALL SELECT Kind, NULL, NULL, ItAcctID, CustomerID, NULL, NULL, NULL, NULL, NULL, '小计', 'RMB', NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, DebitQty, "
        "CreditQty, DebitFC, CreditFC, Debit, Credit, Bal, BalFC, BalQty FROM S "
        "UNION ALL SELECT 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '合计', 'RMB', NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, SUM(DebitQty), SUM(CreditQty), "
        "SUM(DebitFC), SUM(CreditFC), SUM(Debit), SUM(Credit), SUM(Bal), SUM(BalFC), SUM(BalQty) FROM S) "
        "SELECT " + month + ", " + day + ", R.DocDate, P.No, P.PeriodCode, R.DocSNum, A.AcctCode, A.AcctName, "
        "CS.CustCode, CS.CustName, R.Explanation, COALESCE(C.CurrName, R.ItCur), R.ExchRate, R.Price, UM.UMName, "
        "R.DebitQty, R.DebitFC, R.CreditQty, R.CreditFC, R.Debit, R.Credit, "
        "CASE WHEN R.Bal > 0 THEN 'D' WHEN R.Bal < 0 THEN 'C' ELSE 'E' END, "
        "CASE WHEN R.BalQty = 0 THEN NULL WHEN R.Bal < 0 THEN -R.BalQty ELSE R.BalQty END, "
        "CASE WHEN R.BalFC = 0 THEN NULL WHEN R.Bal < 0 THEN -R.BalFC ELSE R.BalFC END, "
        "CASE WHEN R.Bal = 0 THEN NULL WHEN R.Bal < 0 THEN -R.Bal ELSE R.Bal END, "
        "R.TaxDate, PM.PayMthDesc, R.PayNum, R.PayDate, R.ItDesc, OA.AcctCode, OA.FullName, R.OffsettingItDesc, "
        "OT.ObjName, R.BaseRef, R.Maker, R.Ratifier, R.Checker, R.PurseBearer, R.Handler, R.OGCode, R.SOCode, "
        "R.POCode, DP.DeptCode, DP.DeptName, EM.EmpCode, EM.EmpName, SP.SuppCode, SP.SuppName, R.FTCode, R.WHCode, "
        "WH.WHName, PT.PartCode, PT.PartDesc, PJ.ProjCode, PJ.ProjTitle, V1.DacvCode, V1.DacvName, V2.DacvCode, "
        "V2.DacvName, V3.DacvCode, V3.DacvName, V4.DacvCode, V4.DacvName, V5.DacvCode, V5.DacvName, V6.DacvCode, "
        "V6.DacvName, V7.DacvCode, V7.DacvName, V8.DacvCode, V8.DacvName, C.DeciDigit, C.FormatStr "
        "FROM R LEFT JOIN T0102000 P ON P.PeriodID = R.PeriodID LEFT JOIN T0102010 A ON A.AcctID = R.ItAcctID "
        "LEFT JOIN T0108010 CS ON CS.CustomerID = R.CustomerID LEFT JOIN T0100035 C ON C.CurrCode = R.ItCur "
        "LEFT JOIN T0100045 UM ON UM.UMCode = R.UMCode "
        "LEFT JOIN T0100044 PM ON CAST(PM.PayMethod AS varchar(20)) = R.PayMethod "
        "LEFT JOIN T0102010 OA ON OA.AcctID = R.OffsettingAcctID LEFT JOIN T0000050 OT ON OT.ObjType = R.BaseType "
        "LEFT JOIN T0100020 DP ON DP.DeptID = R.DeptID LEFT JOIN T0100025 EM ON EM.EmpID = R.EmpID "
        "LEFT JOIN T0103010 SP ON SP.SupplierID = R.SupplierID "
        "LEFT JOIN T0100030 WH ON WH.FTCode = COALESCE(R.FTCode, '') AND WH.WHCode = R.WHCode "
        "LEFT JOIN T0101010 PT ON PT.PartID = R.PartID "
        "LEFT JOIN T0100048 PJ ON CAST(PJ.Project AS varchar(30)) = R.Project "
        "LEFT JOIN T0102055 V1 ON V1.DacvID = R.DefRef1 LEFT JOIN T0102055 V2 ON V2.DacvID = R.DefRef2 "
        "LEFT JOIN T0102055 V3 ON V3.DacvID = R.DefRef3 LEFT JOIN T0102055 V4 ON V4.DacvID = R.DefRef4 "
        "LEFT JOIN T0102055 V5 ON V5.DacvID = R.DefRef5 LEFT JOIN T0102055 V6 ON V6.DacvID = R.DefRef6 "
        "LEFT JOIN T0102055 V7 ON V7.DacvID = R.DefRef7 LEFT JOIN T0102055 V8 ON V8.DacvID = R.DefRef8 "
        "ORDER BY CASE WHEN R.Kind = 2 THEN 1 ELSE 0 END, CS.CustCode, R.Kind, R.PeriodID, R.DocDate, R.DocSNum, "
        "R.DocIndex, R.DocEntry, R.DocIt";
}

void RawDetailed(benchmark::State& state)
{
    tallybench::RawRead(state, RawDetailedSql(), shared->pgInfo, shared->file, AccountLines + Customers + 1);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    benchmark::RegisterBenchmark("Detailed", Detailed)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("RawDetailed", RawDetailed)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Detailed" + suffix, "RawDetailed" + suffix}});
    shared = nullptr;
    return rc;
}
