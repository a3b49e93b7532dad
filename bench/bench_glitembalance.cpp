// The check-item balance table by customer over the ledger of
// bench/LedgerBenchSeed.h (1 000 000 voucher lines, 1 500 accounts,
// periods 1–12 closed, 13–24 open with their vouchers unposted), every line
// carrying a customer: 20 000 customers, each line's customer fixed by its
// account and its voucher (14 customers per account, about 19 600 in use).
// The customers are on the lines before periods 1–12 are closed, so the
// close writes them into T0211008. All in one run:
//  - ItemBalanceOpen: customers with their accounts (group rows per
//    customer and account, a collecting row per customer, the total) for
//    the 12 open periods, unposted vouchers included: the read snapshot,
//    the first batch (source rows from T0211008 of period 13 and the
//    500 000 open lines, keys, groups, names) and the provider's rows read
//    into a client dataset;
//  - ItemBalanceClosed: the same for the 12 closed periods (T0211008);
//  - RawItemBalanceOpen / RawItemBalanceClosed, the baselines: one
//    statement over T0211008 and the open lines giving the rows the table
//    shows (its columns by default: opening, debit, credit, year sums and
//    closing with their directions, the customer's and the account's code
//    and name): the group rows, a collecting row per customer, the total,
//    in the table's order.
// Goal: each within 2x of its raw statement.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glitembalance).
// TALLY_BENCH_BATCH_TIMES=1 prints the time of every batch and of the
// read, TALLY_BENCH_ITERATIONS=n sets the iterations (3).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "ledger/tests/GLItemConditions.h"
#include "ledger/GLItemBalanceBatches.h"
#include "platform/data/ClientDataSet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The customers and the lines' customer.
const char* const PgCustomers[] = {
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT c, 'C' || lpad(c::text, 5, '0'), '客户' || c "
    "FROM generate_series(1, 20000) AS c",
    "UPDATE T0210120 SET CustomerID = 1 + (ItAcctID * 14 + DocEntry % 14) % 20000",
};
const char* const SqliteCustomers[] = {
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 20000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT c, printf('C%05d', c), '客户' || c FROM g",
    "UPDATE T0210120 SET CustomerID = 1 + (ItAcctID * 14 + DocEntry % 14) % 20000",
};

// The ledger with its customers, periods 1–12 closed by the close run.
struct ItemEnv : tallybench::ServerBench {
    ItemEnv()
    {
        // The close run's rights (as the ledger benches have them) and the table's.
        for (const int type : {2051, 2055, 2071, 2076})
            fixture.GrantRight(type);
        QElapsedTimer t;
        t.start();
        FillBackend(ledgerbench::PgFill, ledgerbench::SqliteFill);
        FillBackend(PgCustomers, SqliteCustomers);
        std::fprintf(stderr, "fill: %.1f s\n", double(t.restart()) / 1000);
        GLPostRun::Request r;
        r.userName = QXDllExport::GetUserName();
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        for (int p = 1; p <= 12; ++p) {
            r.period = p;
            GLCloseRun::Close(*QXDllExport::AppServer, r);
        }
        std::fprintf(stderr, "close of periods 1-12: %.1f s\n", double(t.restart()) / 1000);
        if (tallybench::OnPostgres())
            PgExecute({"VACUUM ANALYZE"});
    }
};

ItemEnv* shared = nullptr;
// The rows of the last table load of each range: the raw statement's
// row count.
int tableRows[2] = {0, 0};

GLItemBalanceBatches::Conditions Range(int from, int to)
{
    GLItemBalanceBatches::Conditions c;
    c.periods.begin = from;
    c.periods.end = to;
    c.periods.glNow = 13;
    c.periods.glNowYear = 2027;
    c.periods.glStart = 1;
    c.periods.beginYear = from <= 12 ? 2026 : 2027;
    c.periods.yearBegin = 1;
    c.flags.dueTag = true;
    c.flags.collectTag = true;
    c.flags.hideDetailTag = false;
    c.currCode = QStringLiteral("RMB");
    c.systemCurrency = QStringLiteral("RMB");
    return c;
}

// One load as the table runs it: customers with their accounts, read in
// the form's order; the rows, the group rows counted.
int LoadTable(int from, int to, int& groups)
{
    glitemtest::Conditions where;
    where.Types(QStringLiteral("C"), QStringLiteral("A")).Set({{"CurrCode", QStringLiteral("RMB")}});
    const GLItemBalanceBatches::Conditions c = Range(from, to);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("QX_FINGLItemBalance"));
    cds.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY IndexNo DESC, ItemCode, DataType DESC, LevelCode"));
    const qint64 readMs = ledgerbench::LoadInSnapshot(GLItemBalanceBatches::ClearTableText(), cds, [&](BookBatch::BatchRunner& runner) {
        GLItemBalanceBatches::RunBatch(runner, where.Record(), c);
    });
    if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
        std::fprintf(stderr, "  provider read: %.2f s\n", double(readMs) / 1000);
    groups = 0;
    for (cds.First(); !cds.Eof(); cds.Next())
        groups += cds.FieldByName(QStringLiteral("DataType")).AsInteger() == 0 ? 1 : 0;
    return cds.RecordCount();
}

void Table(benchmark::State& state, int from, int to, int& rows)
{
    int groups = 0;
    rows = ledgerbench::TimeLoads(state, [&] { return LoadTable(from, to, groups); });
    if (groups < 10000)
        state.SkipWithError("too few group rows");
    state.counters["rows"] = rows;
    state.counters["groups"] = groups;
}

void ItemBalanceOpen(benchmark::State& state) { Table(state, 13, 24, tableRows[0]); }
void ItemBalanceClosed(benchmark::State& state) { Table(state, 1, 12, tableRows[1]); }

// The rows the table shows, from one statement: per customer and account
// (the rows with some movement or closing) the opening, debit, credit,
// year debit and year credit and the closing with the directions of the
// opening and the closing, a collecting row per customer over them and the
// total (the group rows computed once); the customer's code and name and
// the account's code and name, in the table's order (customers by code,
// each customer's collecting row before its accounts, the total last).
QByteArray Grouped(const QString& rows)
{
    return QStringLiteral(
               "WITH G AS MATERIALIZED (SELECT X.CustomerID, X.AcctID, SUM(X.Opening) AS Opening, SUM(X.Debit) AS Debit, "
               "SUM(X.Credit) AS Credit, SUM(X.YearDebit) AS YearDebit, SUM(X.YearCredit) AS YearCredit, "
               "SUM(X.Opening + X.Debit - X.Credit) AS Closing FROM (%1) X GROUP BY X.CustomerID, X.AcctID "
               "HAVING SUM(X.Debit) <> 0 OR SUM(X.Credit) <> 0 OR SUM(X.Opening + X.Debit - X.Credit) <> 0), "
               "R AS (SELECT 0 AS DataType, CustomerID, AcctID, Opening, Debit, Credit, YearDebit, YearCredit, Closing "
               "FROM G UNION ALL SELECT 1, CustomerID, NULL, SUM(Opening), SUM(Debit), SUM(Credit), SUM(YearDebit), "
               "SUM(YearCredit), SUM(Closing) FROM G GROUP BY CustomerID UNION ALL SELECT -10, NULL, NULL, SUM(Opening), "
               "SUM(Debit), SUM(Credit), SUM(YearDebit), SUM(YearCredit), SUM(Closing) FROM G) "
               "SELECT R.DataType, C.CustCode, C.CustName, A.AcctCode, A.AcctName, "
               "CASE WHEN R.Opening < 0 THEN 'C' WHEN R.Opening = 0 THEN 'E' ELSE 'D' END, ABS(R.Opening), R.Debit, "
               "R.Credit, R.YearDebit, R.YearCredit, "
               "CASE WHEN R.Closing < 0 THEN 'C' WHEN R.Closing = 0 THEN 'E' ELSE 'D' END, ABS(R.Closing) "
               "FROM R LEFT JOIN T0108010 C ON C.CustomerID = R.CustomerID LEFT JOIN T0102010 A ON A.AcctID = R.AcctID "
               "ORDER BY CASE WHEN R.DataType = -10 THEN 1 ELSE 0 END, C.CustCode, R.DataType DESC, A.LevelCode")
        .arg(rows)
        .toUtf8();
}

// Open: the posted opening and year sums of period 13 and the lines of
// 13–24.
void RawItemBalanceOpen(benchmark::State& state)
{
    const QByteArray sql = Grouped(QStringLiteral(
        "SELECT B.CustomerID, B.AcctID, COALESCE(B.InitBalance, 0) AS Opening, 0 AS Debit, 0 AS Credit, "
        "COALESCE(B.YearDebit, 0) AS YearDebit, COALESCE(B.YearCredit, 0) AS YearCredit FROM T0211008 B "
        "WHERE B.PeriodID = 13 AND B.DataType = 0 AND B.CustomerID IS NOT NULL "
        "UNION ALL SELECT L.CustomerID, L.ItAcctID, 0, COALESCE(L.ItDebit, 0), COALESCE(L.ItCredit, 0), "
        "COALESCE(L.ItDebit, 0), COALESCE(L.ItCredit, 0) "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry "
        "WHERE H.PeriodID >= 13 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA' AND L.CustomerID IS NOT NULL"));
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, tableRows[0]);
}

// Closed: the opening and year sums of period 1 and the movements of 1–12
// from T0211008.
void RawItemBalanceClosed(benchmark::State& state)
{
    const QByteArray sql = Grouped(QStringLiteral(
        "SELECT B.CustomerID, B.AcctID, CASE WHEN B.PeriodID = 1 THEN COALESCE(B.InitBalance, 0) ELSE 0 END AS Opening, "
        "COALESCE(B.Debit, 0) AS Debit, COALESCE(B.Credit, 0) AS Credit, "
        "COALESCE(CASE WHEN B.PeriodID = 1 THEN B.YearDebit ELSE B.Debit END, 0) AS YearDebit, "
        "COALESCE(CASE WHEN B.PeriodID = 1 THEN B.YearCredit ELSE B.Credit END, 0) AS YearCredit FROM T0211008 B "
        "WHERE B.PeriodID >= 1 AND B.PeriodID <= 12 AND B.DataType = 0 AND B.CustomerID IS NOT NULL"));
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, tableRows[1]);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    ItemEnv env;
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"ItemBalanceOpen", ItemBalanceOpen},
             {"RawItemBalanceOpen", RawItemBalanceOpen},
             {"ItemBalanceClosed", ItemBalanceClosed},
             {"RawItemBalanceClosed", RawItemBalanceClosed}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* subject : {"ItemBalanceOpen", "ItemBalanceClosed"})
        pairs.emplace_back(subject + suffix, std::string("Raw") + subject + suffix);
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
