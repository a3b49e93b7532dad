// The account daily report of one day over 1 000 000 voucher lines in
// 100 000 vouchers (ten lines each), a chart of 1 500 accounts (100 parents
// of 14 leaves each, two account types), 24 periods (2026 and 2027):
// periods 1–12 closed by the real close run, 13–24 open with their
// vouchers unposted (the ledger books' bench data). All in one run:
//  - DayOpen: the report of 2027-06-15 (period 18, open; unposted vouchers
//    included, so the simulation posts periods 13–18) for RMB: the three
//    batches (simulated posting, the balance batch with the daily step, the
//    price rounding) and the read of QX_FINAcctDaily into a client dataset;
//  - DayClosed: the same for 2026-06-15 (period 6, closed);
//  - RawDayOpen / RawDayClosed, the baselines: one SQL statement giving the
//    values the report shows per account — the balance before the day, the
//    day's debit and credit, the closing, each in quantity, amount and
//    foreign amount, the line counts and the two unit prices — with the
//    roll-up into the parents, from the stored balance the report starts
//    from (the closing of period 12 for the open day, the opening of
//    period 6 for the closed one) and the lines from there to the end of
//    the day; on PostgreSQL with the server's session settings
//    (tallybench::PgConnInfo). Checked against the report's rows on
//    both backends, every account's values equal to the fen (the raw
//    balances signed, the report's as size and side), by a dump of both
//    sides compared outside the bench. (Before, it gave the amounts and
//    counts only; with all the values and the default JIT it paid ~1 s of
//    compiling on PostgreSQL, which the report's statements never do.)
// Goal: each report within 2x of its raw statement.
//
// Figures (one machine, shared with other builds and tests, load 6-8; two
// iterations; batch times with TALLY_BENCH_BATCH_TIMES=1):
//   SQLite: DayOpen 1.63 s against RawDayOpen 0.81 s (2.01x): the
//     simulated posting of periods 13-18 1.25 s, the balance batch with the
//     daily step 0.35 s, the read 0.02 s. DayClosed 0.38 s against 0.13 s
//     (3.03x): the balance batch 0.35 s, of it the engine's own steps
//     0.16 s (the same batch without the daily step) and the daily step's
//     line pass the rest. The first daily step (every line of the range's
//     periods, the end period's after EndDate too, each joined to its
//     account) gave 2.29x and 4.06x.
//   PostgreSQL: DayOpen 1.80 s against 0.55 s (3.25x): the simulated
//     posting 1.25-1.30 s (the ledger books' batch, 2.3x the raw statement
//     on its own), the balance batch 0.44-0.48 s. DayClosed 0.51 s against
//     0.23 s (2.28x; 1.88x-2.09x in earlier runs with the account join,
//     the raw statement 0.31-0.35 s there): the balance batch 0.41 s.
//   Neither report meets the goal on both backends: what is left is the
//   simulation of the open periods (shared with the general ledger and the
//   balance tables) and the engine's fixed steps on a one-period range.
// With the range rows and the daily step's lines grouped with the day test
// as a key, before and after in the same minutes (load 11-13): SQLite
// open 672 ms -> 657 ms against 0.40 s (1.69x -> 1.66x), closed 141 ms ->
// 119 ms against 59 ms (2.37x -> 2.00x; the step's line pass 69 -> 58 ms).
// PostgreSQL (load 10-15): main open 0.86 s against 0.27 s (3.17x), closed
// 239 ms against 128 ms (1.87x); after, with the end period's rows without
// lines found by their missing counts (the NOT EXISTS took 47 ms there):
// open 0.79 s against 0.24 s (3.3x: the simulation 0.57-0.60 s), closed
// 215 ms against 128 ms (1.68x).
// The simulated roll of the open periods in one statement (load 7-20,
// medians of 3, A/B in the same minutes): PostgreSQL open 0.73-0.78 s ->
// 0.67-0.68 s (3.1x -> 2.8x; the six periods' steps were ~0.2 s), SQLite
// 0.63-0.64 s -> 0.66-0.67 s (1.62x -> 1.68x); the closed day unchanged.
// Left on PostgreSQL open: the simulation's line pass over the lines of
// periods 13-18.
// The baselines computing every value the report shows, on PostgreSQL with
// JIT off, and the simulation's line pass read with parallel workers
// (medians of 3, A/B with main's binaries in the same minutes, load 9-13):
// SQLite open 652 -> 663 ms against a raw of 396 -> 546 ms (1.65x ->
// 1.22x), closed 120 -> 121 ms against 59 -> 79 ms (2.03x -> 1.53x);
// PostgreSQL open 657 -> 622 ms against 259 -> 245 ms (2.54x -> 2.54x),
// closed 197 -> 201 ms against 126 -> 91 ms (1.56x -> 2.21x: the old raw
// paid its JIT compiling).
//
// The open periods before the day's period collapsed in the simulated
// posting (one group and one roll row per key for 13-17; A/B with main's
// binaries, medians of 3, load 18-25): PostgreSQL open 623-669 ms ->
// 502-517 ms (2.28-2.75x -> 1.83-1.92x), SQLite 653-659 ms -> 572-636 ms
// (1.18-1.20x -> 1.07-1.18x).
//
// The day's sums read by the UPDATE that applies them (no session table),
// the range rows in one statement, the prices rounded in the last pass
// (medians of 3, A/B with main's binaries in the same minutes, load 15-19):
// PostgreSQL closed 216 -> 184 ms (2.59x -> 2.12x; other pairs 193/204 ->
// 186/182 ms), open 651 -> 609 ms; SQLite closed 116 -> 116 ms, open 661 ->
// 643 ms. Left on PostgreSQL closed: the day step's line pass (~50 ms, as
// the raw's) and its UPDATE of the posting rows (~15 ms of numeric
// expressions), the simulated posting ~25 ms, #TGLAncestor ~8 ms.
//
// The closed day without the simulated posting (the range ends before the
// current GL period), the day step reading only the chosen currency's lines
// grouped without the currency and summing the values present (medians of
// 3, A/B with main's binaries in the same minutes, load 7-13): PostgreSQL
// closed 178-198 -> 138-146 ms (2.2-2.35x -> 1.75-1.83x), SQLite 118-120 ->
// 107 ms (1.50x -> 1.34x); open unchanged (PostgreSQL 423 -> 414 ms, SQLite
// 585 -> 594 ms). Left on PostgreSQL closed: the day step ~75 ms (the lines'
// join ~20 ms, their grouping ~25 ms, the UPDATE of 1 400 rows ~14 ms), the
// range statement ~20 ms, #TGLAncestor ~8 ms, the read ~9 ms.
//
// The day step's UPDATE on PostgreSQL from its sums' table, its values
// written from the sums T and D, the one-currency join by period and
// account, one statement fewer in the period rows and the result rows
// (medians of 3, A/B with main's binaries in the same minutes, load 10-19):
// PostgreSQL closed 74.0/78.4/75.5 -> 74.9/69.8/70.5 ms, open 205/231/257 ->
// 204/214/216 ms; SQLite closed 61.6/61.7/57.9 -> 57.6/60.5/60.1 ms (noise);
// the day step's own time in the statement log 35.8-38.0 -> 32.0-34.1 ms.
// Left on PostgreSQL closed: the day step's line pass (~18 ms of header
// probes, as the raw's) and its grouping (~10 ms), the range rows ~6.5 ms,
// the provider read ~6.5 ms (its sort on the level code ~3.5 ms).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_acctdaily).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "ledger/DailyBatches.h"
#include "framework/BookSnapshot.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ledgerbench::Accounts;

ledgerbench::Env* shared = nullptr;

// The day, its period and the stored balance the report starts from.
struct Day {
    QDate date;
    int period;
    int basePeriod;      // T0211007 rows read as the start
    bool baseIsClosing;  // their closing (the last closed period) or opening
};

const Day OpenDay{QDate(2027, 6, 15), 18, 12, true};
const Day ClosedDay{QDate(2026, 6, 15), 6, 6, false};

DailyBatches::Conditions Where(const Day& d)
{
    DailyBatches::Conditions c;
    c.beginPeriodID = c.endPeriodID = d.period;
    c.beginDate = c.endDate = d.date;
    c.currCode = c.systemCurrency = QStringLiteral("RMB");
    c.dueTag = true;
    c.rollFrom = 1;
    return c;
}

// One load as the form runs it: the drops, the batches, the read of the
// result in one read snapshot. With TALLY_BENCH_BATCH_TIMES set, the time
// of every batch and of the read goes to stderr.
int LoadDay(const Day& d)
{
    const bool times = !qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES");
    QElapsedTimer t;
    t.start();
    QXDllExport::ExecuteBatch(DailyBatches::ClearTableText());
    BookBatch::BatchRunner runner = ledgerbench::Runner();
    platform::ClientDataSet cds;
    cds.SetRemoteServer(QXDllExport::ShellConnection);
    cds.SetProviderName(QStringLiteral("QX_FINAcctDaily"));
    cds.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY AcctType, LevelCode"));
    bookbase::ReadSnapshot snapshot;
    DailyBatches::RunBatch(runner, Where(d));
    const qint64 batchMs = t.restart();
    cds.Open();
    snapshot.Commit();
    if (times)
        std::fprintf(stderr, "  batches: %.2f s, provider read: %.2f s\n", double(batchMs) / 1000,
                     double(t.elapsed()) / 1000);
    return cds.RecordCount();
}

// The raw statement computes the values the report shows: per leaf the
// stored start (quantity, amount and foreign amount) and the lines from the
// start's period to the end of the day (the part before the day in the
// opening; the day's lines in the movements, a line's quantity on the side
// whose amount is not 0, and the counts), then once per account and
// ancestor (level-code prefix of every code length of the chart), the
// closing as opening plus debit less credit and the two unit prices.
QByteArray RawDay(const Day& d)
{
    const QString day = d.date.toString(Qt::ISODate);
    const QString next = d.date.addDays(1).toString(Qt::ISODate);
    const int linesFrom = d.baseIsClosing ? d.basePeriod + 1 : d.basePeriod;
    const QString start = d.baseIsClosing ? QStringLiteral("Balance") : QStringLiteral("InitBalance");
    // Line values: the amount of a side (Debit, Credit; "FC" for the
    // foreign one) and its quantity.
    auto amount = [](const QString& side, const char* fc) {
        return QStringLiteral("COALESCE(L.It%1%2, 0)").arg(side, QLatin1String(fc));
    };
    auto qty = [](const QString& side) {
        return QStringLiteral("CASE WHEN COALESCE(L.It%1, 0) <> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END").arg(side);
    };
    QStringList base, lines, up, out;
    const QStringList kinds{QStringLiteral("Qty"), QString(), QStringLiteral("FC")};
    for (const QString& k : kinds) {
        base << QStringLiteral("COALESCE(B.%1%2, 0) AS Init%2").arg(start, k);
        const QString dv = k == u"Qty" ? qty(QStringLiteral("Debit")) : amount(QStringLiteral("Debit"), k == u"FC" ? "FC" : "");
        const QString cv = k == u"Qty" ? qty(QStringLiteral("Credit")) : amount(QStringLiteral("Credit"), k == u"FC" ? "FC" : "");
        lines << QStringLiteral("SUM(CASE WHEN H.DocDate < '%1' THEN %2 - %3 ELSE 0 END)").arg(day, dv, cv);
    }
    for (const char* side : {"Debit", "Credit"})
        for (const QString& k : kinds) {
            base << QStringLiteral("0 AS %1%2").arg(QLatin1String(side), k);
            const QString v = k == u"Qty" ? qty(QLatin1String(side)) : amount(QLatin1String(side), k == u"FC" ? "FC" : "");
            lines << QStringLiteral("SUM(CASE WHEN H.DocDate >= '%1' THEN %2 ELSE 0 END)").arg(day, v);
        }
    base << QStringLiteral("0 AS DebitCount, 0 AS CreditCount");
    for (const char* side : {"Debit", "Credit"})
        lines << QStringLiteral("SUM(CASE WHEN H.DocDate >= '%1' AND COALESCE(L.It%2, 0) <> 0 THEN 1 ELSE 0 END)")
                     .arg(day, QLatin1String(side));
    for (const QString& k : kinds) {
        up << QStringLiteral("SUM(S.Init%1) AS Init%1, SUM(S.Debit%1) AS Debit%1, SUM(S.Credit%1) AS Credit%1").arg(k);
        out << QStringLiteral("R.Init%1, R.Debit%1, R.Credit%1, R.Init%1 + R.Debit%1 - R.Credit%1").arg(k);
    }
    up << QStringLiteral("SUM(S.DebitCount) AS DebitCount, SUM(S.CreditCount) AS CreditCount");
    out << QStringLiteral("R.DebitCount, R.CreditCount, CASE WHEN R.InitQty <> 0 THEN ROUND(R.Init / R.InitQty, 2) END, "
                          "CASE WHEN R.InitQty + R.DebitQty - R.CreditQty <> 0 THEN "
                          "ROUND((R.Init + R.Debit - R.Credit) / (R.InitQty + R.DebitQty - R.CreditQty), 2) END");
    return QStringLiteral(
               "SELECT R.AcctID, %1 FROM (SELECT U.AcctID, %2 FROM "
               "(SELECT B.AcctID, %3 FROM T0211007 B WHERE B.PeriodID = %4 AND B.DataType = 0 AND B.CurrCode = 'RMB' "
               "UNION ALL "
               "SELECT L.ItAcctID, %5 "
               "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID >= %6 AND H.PeriodID <= %7 "
               "AND H.DocDate < '%8' AND H.DocStatus <> 'CA' AND L.ItCur = 'RMB' GROUP BY L.ItAcctID) S "
               "JOIN T0102010 A ON A.AcctID = S.AcctID "
               "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
               "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
               "GROUP BY U.AcctID) R")
        .arg(out.join(QStringLiteral(", ")), up.join(QStringLiteral(", ")), base.join(QStringLiteral(", ")))
        .arg(d.basePeriod)
        .arg(lines.join(QStringLiteral(", ")))
        .arg(linesFrom)
        .arg(d.period)
        .arg(next)
        .toUtf8();
}

// The accounts, a row per account type and the total.
constexpr int ReportRows = Accounts + 2 + 1;

void Report(benchmark::State& state, const Day& d)
{
    const int rows = ledgerbench::TimeLoads(state, [&] { return LoadDay(d); });
    if (rows != ReportRows)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
}

void DayOpen(benchmark::State& state) { Report(state, OpenDay); }
void DayClosed(benchmark::State& state) { Report(state, ClosedDay); }
void RawDayOpen(benchmark::State& state)
{
    tallybench::RawRead(state, RawDay(OpenDay), shared->pgInfo, shared->file, Accounts);
}
void RawDayClosed(benchmark::State& state)
{
    tallybench::RawRead(state, RawDay(ClosedDay), shared->pgInfo, shared->file, Accounts);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    // The close run (2051, 2055) and the report.
    ledgerbench::Env env({2051, 2055, 2073});
    shared = &env;
    // TALLY_BENCH_ITERATIONS: iterations of each benchmark (3).
    const int iterations = tallybench::IterationsFromEnv();
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"DayOpen", DayOpen}, {"RawDayOpen", RawDayOpen}, {"DayClosed", DayClosed}, {"RawDayClosed", RawDayClosed}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* subject : {"DayOpen", "DayClosed"})
        pairs.emplace_back(subject + suffix, std::string("Raw") + subject + suffix);
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
