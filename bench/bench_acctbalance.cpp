// The account balance table over the ledger of bench/LedgerBenchSeed.h
// (1 000 000 voucher lines in 100 000 vouchers, 1 500 accounts, periods
// 1–12 closed, 13–24 open with their vouchers unposted). All in one run:
//  - BalanceOpen: the table of the whole chart for the 12 open periods,
//    unposted vouchers included: the read snapshot, the simulated posting
//    (500 000 lines, its roll over 12 periods), the balance batch (period
//    rows, roll-up, one row per account, type rows and total), the price
//    rounding, and the provider's rows read into a client dataset;
//  - BalanceClosed: the same for the 12 closed periods (rows of T0211007;
//    the simulation still runs, from the current period 13 to the end 12:
//    nothing);
//  - RawBalanceOpen / RawBalanceClosed, the baselines: one SQL statement
//    each computing the columns the table shows (TableRows below): per leaf
//    the opening, movements, year values and closing in quantity, amount
//    and foreign amount, rolled up by level-code prefix of each code length,
//    with the side splits and the unit prices. Closed from T0211007
//    (RawClosedSql), open from the closing of period 12 and the lines of
//    periods 13–24 not cancelled (RawOpenSql). On PostgreSQL both run with
//    the server's session settings (tallybench::PgConnInfo).
//    Each was checked against the book's rows on both backends: every
//    account's 18 values, splits and prices equal to the fen (the raw
//    opening and closing signed, the book's as size and side), by a dump of
//    both sides' rows compared outside the bench.
// Goal: each within 2x of its raw statement.
//
// With the range rows (each account's periods collapsed before the
// roll-up; the closed part read in the collapsing statement), before and
// after in the same minutes, load 11-15: SQLite open 1.28 s -> 1.12 s
// against 0.60 s (2.09x -> 1.88x), closed 215 ms -> 69 ms. PostgreSQL
// (load 10-15): main open 1.61 s against 0.35 s (4.5x), closed 376 ms;
// after, open 1.24-1.36 s (3.6-3.8x: the simulated posting 1.07-1.19 s),
// closed 130-142 ms.
// The closed baseline computing the table's 18 values instead of 3 (load
// 8-9): SQLite 19-20 ms -> 49.5 ms (ratio 3.7 -> 1.45), PostgreSQL
// 56 ms -> 128-141 ms (2.3-2.6 -> 1.0-1.05); the book's side unchanged.
// The simulated roll in one statement (load 7-20, medians of 3, A/B):
// PostgreSQL open 1.21 s -> 1.02-1.06 s (3.6 -> 3.0x), SQLite 1.13 s ->
// 1.16 s (1.89 -> 1.94x). Left on PostgreSQL open: the line pass
// (#T_VPair, 0.68-0.74 s: the hash join of 1 M lines with 50 000 headers
// ~0.22 s, the six numeric sums ~0.3 s, the currency MIN/MAX ~0.08 s)
// against 0.35 s for the whole baseline.
// The baselines computing every value the table shows, on PostgreSQL with
// JIT off (medians of 3, A/B with main's binaries in the same minutes, load
// 7-11): SQLite open raw 570 -> 735 ms, PostgreSQL open raw 335 ms (3
// values, JIT on) -> 236 ms, closed raw 135 -> 59 ms (the JIT compiling
// was ~77 ms of it). The line pass as one CREATE TABLE ... AS with parallel
// workers and the sums of the values present: PostgreSQL open 1007 ->
// 810 ms (3.43x), SQLite 1138 -> 1094 ms (1.49x); closed PostgreSQL 141 ->
// 147 ms (2.50x against the raw without JIT), SQLite 72 -> 73 ms (1.54x).
// Left on PostgreSQL open (auto_explain): the pass ~0.35-0.4 s (its final
// aggregation of 50 400 partial groups ~0.1 s), the roll ~0.15 s, batch 2
// ~0.14 s, against 0.24 s for the raw statement, which sums per account
// where the simulated posting needs every period.
// The simulated posting for a reader of the range's totals (each key's lines
// of all open periods one group, two rows of the roll per key; A/B with
// main's binaries, medians of 3, load 17-25): PostgreSQL open 890-942 ms ->
// 407-450 ms (2.89-3.16x -> 1.35-1.63x), SQLite 1118 -> 1071 ms (1.51x -> 1.39x).
//
// The closed range in fewer statements and sums (range rows in one
// statement, the opening and the end values each read from its period's
// rows, the prices rounded in the last pass; medians of 3, A/B with main's
// binaries in the same minutes, load 15-19): SQLite closed 76.3 -> 68.3 ms
// (1.56x -> 1.42x), PostgreSQL 140 -> 125 ms (2.41x -> 2.15x; two more
// pairs 149/159 -> 125/126 ms); open unchanged (PostgreSQL 807/805 ->
// 779/796 ms). Left on PostgreSQL closed (auto_explain): the simulated
// posting with nothing to simulate ~25 ms (five session tables made, each
// DDL followed by a catalogue read), #TGLAncestor ~8 ms (a merge join sorted
// under the text collation), the range statement ~30 ms (numeric sums of
// 16 800 rows), the result rows and their pass ~9 ms, the read ~10 ms.
//
// A range that ends before the current GL period skips the simulated
// posting (only the empty #TGLTempPost is made; medians of 3, A/B with
// main's binaries in the same minutes, load 8-13): PostgreSQL closed
// 124-133 -> 98-101 ms (2.10-2.20x -> 1.65-1.72x), SQLite 66-70 -> 57-61 ms
// (1.37x -> 1.17x); open unchanged. Left on PostgreSQL closed
// (auto_explain): the range statement ~36 ms (M's 16 800 rows scanned and
// joined to the chart ~12 ms, the roll-up's 18 numeric sums into 1 500
// groups ~10 ms), #TGLAncestor ~8 ms, the read ~10 ms, the result rows and
// their pass ~9 ms.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_acctbalance).
// TALLY_BENCH_BATCH_TIMES=1 prints the time of every batch and of the
// read, TALLY_BENCH_ITERATIONS=n sets the iterations (3).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BalanceBatches.h"
#include "platform/data/ClientDataSet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ledgerbench::Accounts;

ledgerbench::Env* shared = nullptr;

// Every account of the chart, two type rows and the total.
constexpr int ResultRows = Accounts + 2 + 1;

// One load as the table runs it (LoadInSnapshot); the rows.
int LoadBalance(const BalanceBatches::Conditions& c)
{
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("QX_FINAcctBalance"));
    cds.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY AcctType, LevelCode"));
    const qint64 readMs = ledgerbench::LoadInSnapshot(BalanceBatches::ClearTableText(), cds, [&](BookBatch::BatchRunner& runner) {
        BalanceBatches::RunBatch(runner, c, BalanceBatches::Table::Balance);
    });
    if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
        std::fprintf(stderr, "  provider read: %.2f s\n", double(readMs) / 1000);
    return cds.RecordCount();
}

void Balance(benchmark::State& state, int from, int to)
{
    const int rows = ledgerbench::TimeLoads(state, [&] { return LoadBalance(ledgerbench::Range(from, to)); });
    if (rows != ResultRows)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
}

void BalanceOpen(benchmark::State& state) { Balance(state, 13, 24); }
void BalanceClosed(benchmark::State& state) { Balance(state, 1, 12); }

// The closed baseline computes the columns the table shows: per leaf account the
// opening, the movements, the year values and the closing, each in quantity,
// amount and foreign amount (18 values), rolled up into the parents by
// level-code prefix; then per account the opening and closing split by side
// and the two unit prices. (Before, it summed only the opening, debit and
// credit amounts — 3 of the 18 values the table rolls up — so its ratio
// compared the table with a smaller computation.)
const QStringList& Values()
{
    static const QStringList values = [] {
        QStringList v{QStringLiteral("InitBalanceQty"), QStringLiteral("InitBalance"), QStringLiteral("InitBalanceFC")};
        for (const char* y : {"", "Year"})
            for (const char* m : {"Debit", "Credit"})
                for (const char* s : {"Qty", "", "FC"})
                    v << QLatin1String(y) + QLatin1String(m) + QLatin1String(s);
        for (const char* s : {"Qty", "", "FC"})
            v << QStringLiteral("Balance") + QLatin1String(s);
        return v;
    }();
    return values;
}

// leafRows: a SELECT of AcctID and the 18 values (named as in Values()) per
// leaf account.
QByteArray TableRows(const QString& leafRows)
{
    QStringList up;
    for (const QString& c : Values())
        up << QStringLiteral("SUM(S.%1) AS %1").arg(c);
    QStringList out{QStringLiteral("R.*")};
    for (const char* v : {"InitBalance", "Balance"})
        for (const char* s : {"", "FC"}) {
            const QString c = QLatin1String(v) + QLatin1String(s);
            out << QStringLiteral("CASE WHEN R.%1 > 0 THEN R.%1 END, CASE WHEN R.%1 < 0 THEN -R.%1 END").arg(c);
        }
    for (const char* v : {"InitBalance", "Balance"})
        out << QStringLiteral("CASE WHEN R.%1Qty <> 0 THEN ROUND(R.%1 / R.%1Qty, 2) END").arg(QLatin1String(v));
    return QStringLiteral("SELECT %1 FROM (SELECT U.AcctID, %2 FROM (%3) S "
                          "JOIN T0102010 A ON A.AcctID = S.AcctID "
                          "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
                          "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
                          "GROUP BY U.AcctID) R")
        .arg(out.join(QStringLiteral(", ")), up.join(QStringLiteral(", ")), leafRows)
        .toUtf8();
}

// Open: per leaf the opening from the closing of period 12 in T0211007 (in
// RMB) and the lines of 13–24 not cancelled in RMB summed per account (a
// line's quantity on the side whose amount is not 0); the year values of
// 2027 are those lines too (the year starts with period 13), the closing
// the opening plus debit less credit.
QByteArray RawOpenSql()
{
    auto side = [](const char* column) {
        return QStringLiteral("SUM(CASE WHEN COALESCE(L.It%1, 0) <> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END), "
                              "SUM(COALESCE(L.It%1, 0)), SUM(COALESCE(L.It%1FC, 0))")
            .arg(QLatin1String(column));
    };
    QStringList leaf;
    for (const char* s : {"Qty", "", "FC"})
        leaf << QStringLiteral("SUM(X.InitBalance%1) AS InitBalance%1").arg(QLatin1String(s));
    for (const char* y : {"", "Year"})
        for (const char* m : {"Debit", "Credit"})
            for (const char* s : {"Qty", "", "FC"})
                leaf << QStringLiteral("SUM(X.%1%2) AS %3%1%2").arg(QLatin1String(m), QLatin1String(s), QLatin1String(y));
    for (const char* s : {"Qty", "", "FC"})
        leaf << QStringLiteral("SUM(X.InitBalance%1) + SUM(X.Debit%1) - SUM(X.Credit%1) AS Balance%1").arg(QLatin1String(s));
    return TableRows(QStringLiteral(
        "SELECT X.AcctID, %1 FROM ("
        "SELECT B.AcctID, COALESCE(B.BalanceQty, 0) AS InitBalanceQty, COALESCE(B.Balance, 0) AS InitBalance, "
        "COALESCE(B.BalanceFC, 0) AS InitBalanceFC, 0 AS DebitQty, 0 AS Debit, 0 AS DebitFC, 0 AS CreditQty, "
        "0 AS Credit, 0 AS CreditFC FROM T0211007 B WHERE B.PeriodID = 12 AND B.DataType = 0 AND B.CurrCode = 'RMB' "
        "UNION ALL SELECT L.ItAcctID, 0, 0, 0, %2, %3 "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry "
        "WHERE H.PeriodID >= 13 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA' AND L.ItCur = 'RMB' "
        "GROUP BY L.ItAcctID) X GROUP BY X.AcctID")
                         .arg(leaf.join(QStringLiteral(", ")), side("Debit"), side("Credit")));
}

void RawBalanceOpen(benchmark::State& state)
{
    tallybench::RawRead(state, RawOpenSql(), shared->pgInfo, shared->file, Accounts);
}

// Closed: from T0211007 in RMB, the opening of period 1, the movements of
// 1–12, the year values and closing of 12.
QByteArray RawClosedSql()
{
    QStringList leaf;
    for (const QString& c : Values()) {
        const bool first = c.startsWith(QLatin1String("InitBalance"));
        const bool last = c.startsWith(QLatin1String("Year")) || c.startsWith(QLatin1String("Balance"));
        leaf << (first || last ? QStringLiteral("SUM(CASE WHEN B.PeriodID = %2 THEN COALESCE(B.%1, 0) ELSE 0 END) AS %1")
                                     .arg(c)
                                     .arg(first ? 1 : 12)
                               : QStringLiteral("SUM(COALESCE(B.%1, 0)) AS %1").arg(c));
    }
    return TableRows(QStringLiteral("SELECT B.AcctID, %1 FROM T0211007 B WHERE B.PeriodID >= 1 AND B.PeriodID <= 12 "
                                    "AND B.DataType = 0 AND B.CurrCode = 'RMB' GROUP BY B.AcctID")
                         .arg(leaf.join(QStringLiteral(", "))));
}

void RawBalanceClosed(benchmark::State& state)
{
    tallybench::RawRead(state, RawClosedSql(), shared->pgInfo, shared->file, Accounts);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    ledgerbench::Env env({2051, 2055, 2071});
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BalanceOpen", BalanceOpen},
             {"RawBalanceOpen", RawBalanceOpen},
             {"BalanceClosed", BalanceClosed},
             {"RawBalanceClosed", RawBalanceClosed}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* subject : {"BalanceOpen", "BalanceClosed"})
        pairs.emplace_back(subject + suffix, std::string("Raw") + subject + suffix);
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
