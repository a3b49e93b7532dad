// The ledger books over 1 000 000 voucher lines in 100 000 vouchers (ten
// lines each), a chart of 1 500 accounts (100 parents of 14 leaves each, two
// account types), 24 periods (2026 and 2027): periods 1–12 closed by the
// real close run, 13–24 open with their vouchers unposted. All in one run:
//  - GLOpen: the general ledger of the whole chart for the 12 open periods
//    with unposted vouchers included: the read snapshot, the three batches
//    (the simulated posting of 500 000 lines and its roll over 12 periods,
//    the voucher numbers, the ledger with its roll-up), the provider
//    read into the ledger form's dataset and the form's client pass over
//    the rows (TFinGLBForm::AfterLoadData);
//  - GLClosed: the same for the 12 closed periods (rows of T0211007);
//  - GLFirstOpen: GLOpen as the first load of a session (a log-out and
//    log-in before each, untimed): the server's new connection has looked
//    up none of the tables whose columns the read returns;
//  - RawGLOpen / RawGLClosed, the baselines: one SQL statement giving what
//    the book shows per account and period (RawLedger: the movements, the
//    opening, the year's sums, the closing and the voucher-number text,
//    the leaves rolled up into their ancestors by level-code prefix of each
//    code length of the chart); after the timing the raw rows and a load
//    of the book are compared on their totals and texts;
//  - RawGLOpenMoves / RawGLClosedMoves: the earlier baselines, the period
//    movements with the roll-up only (no ratio; kept for comparison);
//  - Detailed: the detailed ledger of leaf 1001 (100 000 lines over the 24
//    periods, unposted included): the read snapshot, the opening batch and
//    its read, the lines of QX_FINVoucherBaseList under the ledger's
//    condition into a client dataset, read without ORDER BY and put into
//    the ledger's order there (as the form does), the posting
//    periods of the range, and the form's client pass (GLDetailedPass::Run:
//    running balances, day, period and year totals);
//  - RawDetailed, its baseline: one SELECT of those lines joined to their
//    headers, accounts, periods and currencies, with the columns the ledger
//    shows and the running balances as window sums in the same order (see
//    there);
//  - DetailedProviderSql: the provider's own statement for that condition
//    run natively, on PostgreSQL with the server's session settings (what
//    of Detailed is SQL, what is packet and dataset). With TALLY_BENCH_PLAN
//    set its plan goes to stderr first (EXPLAIN ANALYZE on PostgreSQL).
// Goals: GLOpen and GLClosed within 2x of their raw statement, Detailed
// within 2x of RawDetailed, GLFirstOpen within 1.2x of a later GLOpen (the
// raw statement runs on a warm connection; a new session's database
// process pays its first plans and catalogue caches once).
//
// First figures (one machine, shared, load 9-16; batch times with
// TALLY_BENCH_BATCH_TIMES=1):
//   SQLite: RawGLOpen 1.4 s, RawGLClosed 1.5 s. GLOpen: batch 1 26.9 s
//     (the roll's statements on the unindexed working table #TGLTempPost:
//     NOT EXISTS and self-joins per period), batch 2 13.6 s (the insert of
//     the empty leaf rows, NOT EXISTS on the unindexed #TGLBalancePost),
//     batch 3 more than 4 min (the join of #TGLBalanceNUMDoc, one row per
//     line account and voucher, to #TGLBalance: the plan probes by
//     DataType and PeriodID only); stopped. GLClosed: batch 2 13.9 s,
//     batch 3 the same. Goal missed by far.
//     Detailed 3.8 s, RawDetailed 1.0 s: 3.8x; DetailedProviderSql 4.2 s
//     (its first branch alone 3.8 s): the provider's plan starts from the
//     vouchers of the period range (all 1 000 000 lines) and filters the
//     account afterwards (AcctType and a LIKE on the level code, which no
//     index serves); the raw SELECT starts from the account's lines.
//   PostgreSQL: RawGLOpen 1.7 s, RawGLClosed 1.9 s; GLOpen batch 1 3.7 s,
//     batch 2 2.1 s, batch 3 more than 3 min (the same join; session
//     tables are never analysed); Detailed 2.4 s, RawDetailed 0.5 s: 5.1x,
//     DetailedProviderSql 2.3 s.
// General ledger after indexing the session tables the batches probe, the
// roll-up through an account-to-ancestor map and the voucher numbers
// grouped per leaf before it (one iteration, load 8-12; before that
// SQLite's batch 3 ran into the 300 s statement time-out):
//   SQLite: GLOpen 6.5 s against RawGLOpen 1.44 s (4.5x): batch 1 2.5 s
//     (its line pass 1.9 s), batch 2 0.8 s, batch 3 2.7 s (line pass 1.7
//     s, voucher choice 0.6 s), provider read 0.36 s, client pass 0.14 s;
//     GLClosed about 4.1 s against 1.5 s (2.7x).
//   PostgreSQL: GLOpen 7.3 s against 2.3 s (3.2x), GLClosed 4.5 s against
//     2.0 s (2.3x).
//   An open load reads the lines twice (batch 1's movement, batch 3's
//     voucher numbers), each pass about as long as the raw statement.
//
// After the level-code range in the ledger's condition (the plan starts
// from the account's lines on IX_T0210120_AcctCur) and sessions without JIT
// on PostgreSQL, against the wider baseline (one machine, shared):
//   SQLite: Detailed 3.9 s → 2.4–2.5 s, RawDetailed 1.6–1.9 s: 2.05x →
//     1.45–1.54x (3.58x against the former 8-column baseline, 1.0 s).
//   PostgreSQL: Detailed 9.7 s → 2.4 s (7.3 s of the former read were JIT
//     compilation of the statement, the offsetting part's estimate passing
//     the thresholds although the part is dropped at run time),
//     RawDetailed 0.9–1.0 s: 17.9x → 2.41x and 2.49x (two runs; goal not
//     met yet; in one run under load the raw took 0.44 s). What is left: the
//     provider's statement itself 2.1 s, of it 0.85 s the sort of its wide
//     rows (67 columns; as long in memory with work_mem 64 MB as spilled at
//     the default), 0.35 s the header look-ups, 0.3 s the offsetting
//     account's hash join.
//   With the client pass measured too (after it landed; same run each):
//     SQLite Detailed 3.6 s (pass 0.74–0.95 s) against 1.57 s: 2.30x;
//     PostgreSQL 4.8 s (pass 1.4–2.4 s, the run shared the machine with a
//     test run) against 1.06 s: 4.53x. Both miss the goal by the pass.
//
// After the detailed ledger provider's order keys moved to the front of
// its columns (A/B against main's build in the same minutes, two runs,
// load 11-17): PostgreSQL Detailed 1.55 / 1.40 s -> 1.39 / 1.09 s against
//   0.49-0.56 s (2.97 / 2.73x -> 2.50 / 2.25x; the provider's statement
//   0.93 s -> 0.69 s, DetailedProviderSql 1.07 s -> 0.82 s); SQLite
//   unchanged (1.09-1.16 s, 1.54-1.60x). The goal is not met on
//   PostgreSQL: lines 0.84-0.92 s (statement 0.69 s: the lines 0.46 s,
//   100 000 header look-ups by key because the planner takes the
//   account's lines for the average of 667; the sort of the wide rows
//   0.23 s; the rest the packet), the client pass 0.16-0.21 s. The raw
//   statement runs with two parallel workers, which the server's cursor
//   read cannot use.
//
// General ledger after one read of the moving vouchers' lines (movement and
// voucher numbers from one grouping, GL_cmLinePass.sql), the numbers
// written with the rows instead of updated into them, no UPDATE passes over
// the result and each account's currency from the account index (A/B
// against the previous build in the same minutes, median of 3, load 10-17):
//   SQLite: GLOpen 2544 -> 1828 ms against 740-750 ms (3.44 -> 2.44x),
//     GLClosed 1520 -> 1424 ms against 753-758 ms (2.02 -> 1.88x).
//   PostgreSQL: GLOpen 3024 -> 2065 ms against 824-850 ms (3.67 -> 2.43x),
//     GLClosed 1894 -> 1281 ms against 818-839 ms (2.26 -> 1.56x).
//   Left of an open load on SQLite (1.83 s): the line pass 0.9 s (GROUP
//   BY sorter over 500 000 lines; the raw statement's own sort is most of
//   its 0.75 s), the heads 0.2-0.3 s, the roll 0.15 s, the rows 0.22 s,
//   the read 0.1 s. On PostgreSQL (2.07 s): the line pass 0.55 s (PK look-
//   ups 0.28 s, numeric sums in the hash aggregate 0.27 s), heads 0.18 s,
//   the roll's 13 statements 0.15 s, the period grid's roll-up 0.14 s, the
//   read 0.19 s.
//
// General ledger, heads made by SELECT ... INTO and read from the period
// index, sums over the values present, posted numbers without a currency
// test per line, one grouping when all moving vouchers share a word (A/B
// against main's build in the same minutes, median of 3, load 11-18):
//   PostgreSQL: GLOpen 1759 -> 1607 ms against 286-288 ms (6.11 -> 5.62x),
//     GLClosed 1168 -> 1019 ms against 273-279 ms (4.19 -> 3.73x).
//   SQLite: GLOpen 1834 -> 1628 ms against 770-774 ms (2.38 -> 2.10x),
//     GLClosed 1247 -> 1200 ms against 771-778 ms (1.62 -> 1.54x).
//   Left of an open load on PostgreSQL (1.6 s): the line pass 0.46-0.5 s
//   (join 0.2 s, six numeric sums 0.25 s, serial), the roll 0.19 s, the
//   grid's roll-up 0.13 s, the read 0.13 s, the numbers 0.13 s, the heads
//   0.11 s; on SQLite (1.63 s): the line pass 0.72 s, the heads 0.17 s,
//   the roll 0.16 s, the grid's roll-up 0.09 s, the numbers 0.09 s.
//
// General ledger, the moving lines grouped per period, one-word numbers
// written without pieces, stored rows read only from the table the range
// meets (A/B against main's build in the same minutes, median of 3, load
// 6.5-7.9):
//   SQLite: GLOpen 1555 -> 1438 ms against 742 ms (2.09 -> 1.94x),
//     GLClosed 1104 -> 1102 ms against 735-739 ms (1.50 -> 1.49x).
//   PostgreSQL: GLOpen 1527 -> 1507 ms against 270-272 ms (5.65 -> 5.54x),
//     GLClosed 1003 -> 965 ms against 276 ms (3.64 -> 3.49x).
//   Left of an open load on PostgreSQL (1.5 s): the line pass ~0.5 s, the
//   roll 0.17 s, the grid's roll-up 0.13 s, the read 0.13-0.18 s, the
//   heads 0.1 s; of a closed one (0.97 s) the posted numbers' pass 0.28 s,
//   the read 0.14-0.23 s, the grid's roll-up 0.12 s, the heads 0.1 s and
//   the accounts' currencies 0.1 s.
//
// General ledger on PostgreSQL, the line pass and the posted numbers' pass
// read from the voucher tables with parallel workers (A/B against main's
// build in the same minutes, median of 3, load 4, both orders): GLOpen
// 1419 -> 1334 and 1453 -> 1369 ms against 262-281 ms (5.18 -> 5.09x,
// 5.16 -> 4.88x), GLClosed 895 -> 842 and 914 -> 854 ms against 270-286 ms
// (3.28 -> 3.12x, 3.20 -> 3.04x); SQLite unchanged (1.88 -> 1.90x,
// 1.46 -> 1.45x). At load ~7 the line pass took 528 -> 429 ms and the
// posted pass 260 -> 212 ms; at load 13 the workers find few free cores
// (GLOpen 1506 -> 1495 ms). Left of an open
// load (1.5 s): the line pass 0.43-0.49 s (partial aggregates 0.25 s per
// worker, their serial finalize of 50 000 partial groups of six numeric
// sums 0.12 s), the roll 0.17-0.19 s (joins on period, account and
// currency text 0.05 s, two window passes 0.04 + 0.06 s), the read
// 0.14-0.15 s (its join to T0100035 on the currency under the collation:
// 0.055 s of a 0.08 s plan), the heads 0.1 s, the accounts' currencies
// 0.03-0.04 s (five subplans per account: the filter evaluates two again).
//
// The general ledger's raw side computing the book's rows (RawLedger: the
// former statement gave the movements with the roll-up only) and the heads
// on PostgreSQL made only when a read of them runs (A/B against main's
// build in the same minutes, median of 3, load 8-12):
//   PostgreSQL: RawGLOpen 0.17-0.22 -> 0.39-0.41 s, RawGLClosed 0.18-0.21
//     -> 0.36-0.41 s (the same plan shape: the parallel grouping of the
//     lines with its serial finalize, 0.29 s, then the roll-up, the
//     running sums and the texts). GLOpen 910 / 926 -> 856 / 915 ms,
//     GLClosed 551 / 544 -> 523 / 526 ms; against the new baseline 2.26x
//     and 1.26x (4.9x and 2.8x against the former one).
//   SQLite: RawGLOpen and RawGLClosed 0.42-0.46 -> 0.61-0.70 s; GLOpen and
//     GLClosed unchanged within the noise (790-930 and 590-810 ms): 1.27x
//     and 0.96x.
//   Left of an open load on PostgreSQL (0.9 s): the line pass 0.29-0.37 s
//   (as long as the raw statement's own grouping), the roll 0.1 s, the
//   heads' facts 0.05 s, the read 0.055 s, the three inserts of the rows
//   0.05 s, the numbers 0.045 s, the grid's roll-up 0.09 s.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_ledgerbooks).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "framework/BookSnapshot.h"
#include "modules/ledgerbooks/FinGLBForm.h"
#include "ledger/GLDetailedBatches.h"
#include "modules/ledgerbooks/GLDetailedPass.h"
#include "ledger/GLLedgerBatches.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using ledgerbench::Accounts;
using ledgerbench::Range;
using ledgerbench::Runner;
using ledgerbench::TimeLoads;
using platform::Variant;
using tallybench::OnPostgres;

// The raw baseline of a period range, the rows the book shows computed
// from the stored tables by one plain statement: per account and period
// (the leaves' rows rolled up into every ancestor by level-code prefix of
// each code length of the chart) the movement of the lines of the vouchers
// that are not cancelled (quantity, amount and line-currency amount on
// each side), the range of their voucher numbers with the word ("记1~25"),
// the opening balance (the stored closing balance of the period before the
// range, T0211007), the year's sums and the closing balance (running sums
// over the periods of the account; both bench ranges start a year).
// Columns: AcctID, PeriodID, the six movements, the six year sums, the
// opening and the closing balance (quantity, amount, line currency), the
// number text. Every account of the chart moves in every period of the
// range, so the movement rows are the grid.
QByteArray RawLedger(int from, int to)
{
    return QStringLiteral(
               "WITH S AS ("
               "SELECT H.PeriodID, L.ItAcctID AS AcctID, "
               "SUM(CASE WHEN L.ItDebit <> 0 THEN L.Qty END) AS DebitQty, SUM(L.ItDebit) AS Debit, "
               "SUM(L.ItDebitFC) AS DebitFC, SUM(CASE WHEN L.ItCredit <> 0 THEN L.Qty END) AS CreditQty, "
               "SUM(L.ItCredit) AS Credit, SUM(L.ItCreditFC) AS CreditFC, 0 AS OpenQty, 0 AS Opening, 0 AS OpenFC, "
               "MIN(H.NumCa) AS NumCa, MIN(CAST(H.DocNum AS int)) AS MinNum, MAX(CAST(H.DocNum AS int)) AS MaxNum "
               "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID >= %1 AND H.PeriodID <= %2 "
               "AND H.DocStatus <> 'CA' GROUP BY H.PeriodID, L.ItAcctID "
               "UNION ALL "
               "SELECT %1, B.AcctID, 0, 0, 0, 0, 0, 0, B.BalanceQty, B.Balance, B.BalanceFC, NULL, NULL, NULL "
               "FROM T0211007 B WHERE B.PeriodID = %1 - 1 AND B.DataType = 0 AND B.CurrCode = 'RMB'), "
               "R AS (SELECT U.AcctID, S.PeriodID, SUM(S.DebitQty) AS DebitQty, SUM(S.Debit) AS Debit, "
               "SUM(S.DebitFC) AS DebitFC, SUM(S.CreditQty) AS CreditQty, SUM(S.Credit) AS Credit, "
               "SUM(S.CreditFC) AS CreditFC, SUM(S.OpenQty) AS OpenQty, SUM(S.Opening) AS Opening, "
               "SUM(S.OpenFC) AS OpenFC, MIN(S.NumCa) AS NumCa, MIN(S.MinNum) AS MinNum, MAX(S.MaxNum) AS MaxNum "
               "FROM S JOIN T0102010 A ON A.AcctID = S.AcctID "
               "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
               "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
               "GROUP BY U.AcctID, S.PeriodID) "
               "SELECT R.AcctID, R.PeriodID, R.DebitQty, R.Debit, R.DebitFC, R.CreditQty, R.Credit, R.CreditFC, "
               "SUM(R.DebitQty) OVER W, SUM(R.Debit) OVER W, SUM(R.DebitFC) OVER W, "
               "SUM(R.CreditQty) OVER W, SUM(R.Credit) OVER W, SUM(R.CreditFC) OVER W, "
               "R.OpenQty, R.Opening, R.OpenFC, "
               "SUM(R.OpenQty + COALESCE(R.DebitQty, 0) - COALESCE(R.CreditQty, 0)) OVER W, "
               "SUM(R.Opening + COALESCE(R.Debit, 0) - COALESCE(R.Credit, 0)) OVER W, "
               "SUM(R.OpenFC + COALESCE(R.DebitFC, 0) - COALESCE(R.CreditFC, 0)) OVER W, "
               "N.NumDesc || CASE WHEN R.MinNum = R.MaxNum THEN CAST(R.MinNum AS varchar(12)) "
               "ELSE CAST(R.MinNum AS varchar(12)) || '~' || CAST(R.MaxNum AS varchar(12)) END "
               "FROM R LEFT JOIN T0000030 N ON N.ObjType = 2101 AND N.NumCa = R.NumCa "
               "WINDOW W AS (PARTITION BY R.AcctID ORDER BY R.PeriodID)")
        .arg(from)
        .arg(to)
        .toUtf8();
}

// The statement the raw side measured before it computed the book's rows:
// the period movements with the roll-up only (kept to compare ratios).
QByteArray RawMovements(int from, int to)
{
    return QStringLiteral(
               "SELECT U.AcctID, S.PeriodID, SUM(S.Debit), SUM(S.Credit) FROM "
               "(SELECT H.PeriodID, L.ItAcctID, SUM(COALESCE(L.ItDebit, 0)) AS Debit, SUM(COALESCE(L.ItCredit, 0)) AS Credit "
               "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID >= %1 AND H.PeriodID <= %2 "
               "AND H.DocStatus <> 'CA' GROUP BY H.PeriodID, L.ItAcctID) S "
               "JOIN T0102010 A ON A.AcctID = S.ItAcctID "
               "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
               "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
               "GROUP BY U.AcctID, S.PeriodID")
        .arg(from)
        .arg(to)
        .toUtf8();
}

ledgerbench::Env* shared = nullptr;

// One load as the book runs it: the tables of the last load dropped, then
// in one read snapshot the batches and the read of the result. The rows
// are read into the ledger form's own dataset and its client pass
// (TFinGLBForm::AfterLoadData: groups, names, display texts) runs over them;
// then look, when given, sees the rows (outside any timing that matters:
// only the check below passes one).
int LoadLedger(const GLLedgerBatches::Conditions& c,
               const std::function<void(platform::ClientDataSet&)>& look = {})
{
    TFinGLBForm form;
    platform::ClientDataSet& cds = *form.cdsData;
    const qint64 readMs = ledgerbench::LoadInSnapshot(GLLedgerBatches::ClearTableText(), cds,
                                                      [&](BookBatch::BatchRunner& runner) { GLLedgerBatches::RunBatch(runner, c); });
    QElapsedTimer t;
    t.start();
    form.AfterLoadData();
    if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
        std::fprintf(stderr, "  provider read: %.2f s, client pass: %.2f s\n", double(readMs) / 1000,
                     double(t.elapsed()) / 1000);
    if (look)
        look(cds);
    return cds.RecordCount();
}

void Ledger(benchmark::State& state, int from, int to)
{
    state.counters["rows"] = TimeLoads(state, [&] { return LoadLedger(Range(from, to)); });
}

void GLOpen(benchmark::State& state) { Ledger(state, 13, 24); }
void GLClosed(benchmark::State& state) { Ledger(state, 1, 12); }

// GLOpen as the first read of a session: before each load (outside the
// timing) the user logs out and in again, so the load runs on a new
// connection of the server that has seen none of the tables it reads.
void GLFirstOpen(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shared->fixture.shell->Logout();
        if (shared->fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0) {
            state.SkipWithError("log-in failed");
            break;
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        try {
            rows = LoadLedger(Range(13, 24));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["rows"] = rows;
}

// What the raw side and the book are compared on, in fen (every value
// rounded to the fen first): the period rows' four movements and closing
// balances, the year rows' sums, the opening rows' balances, and each
// period row's voucher-number text. A balance counts as its amount and,
// signed (a credit negative), times its account: the chart's signed
// balances add up to zero, so their plain sum would miss a wrong one.
struct LedgerTotals {
    qint64 debit = 0, credit = 0, debitFC = 0, creditFC = 0, closing = 0, yearDebit = 0, yearCredit = 0,
           opening = 0, closingSigned = 0, openingSigned = 0;
    QHash<QString, QString> texts; // "account-period" -> text

    QString Differences(const LedgerTotals& book) const
    {
        QStringList out;
        const auto one = [&](const char* name, qint64 raw, qint64 got) {
            if (raw != got)
                out << QStringLiteral("%1 raw %2 book %3").arg(QLatin1String(name)).arg(raw).arg(got);
        };
        one("debit", debit, book.debit);
        one("credit", credit, book.credit);
        one("debitFC", debitFC, book.debitFC);
        one("creditFC", creditFC, book.creditFC);
        one("closing", closing, book.closing);
        one("yearDebit", yearDebit, book.yearDebit);
        one("yearCredit", yearCredit, book.yearCredit);
        one("opening", opening, book.opening);
        one("closingSigned", closingSigned, book.closingSigned);
        one("openingSigned", openingSigned, book.openingSigned);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (book.texts.value(it.key()) != it.value()) {
                out << QStringLiteral("text %1 raw %2 book %3").arg(it.key(), it.value(), book.texts.value(it.key()));
                break;
            }
        if (texts.size() != book.texts.size())
            out << QStringLiteral("texts raw %1 book %2").arg(texts.size()).arg(book.texts.size());
        return out.join(QStringLiteral("; "));
    }
};

qint64 Fen(double v) { return std::llround(v * 100); }
qint64 Fen(const platform::Field& f) { return f.IsNull() ? 0 : Fen(double(f.AsCurrency().Units()) / 10000); }

// RawLedger's rows read once, as text, totalled.
LedgerTotals RawTotals(int from, int to)
{
    const std::vector<QStringList> rows = tallybench::RawTextRows(RawLedger(from, to), shared->pgInfo, shared->file);
    LedgerTotals t;
    for (const QStringList& v : rows) {
        const auto fen = [&](int col) { return Fen(v[col].toDouble()); };
        t.debit += fen(3);
        t.credit += fen(6);
        t.debitFC += fen(4);
        t.creditFC += fen(7);
        t.yearDebit += fen(9);
        t.yearCredit += fen(12);
        const qint64 account = v[0].toLongLong();
        t.opening += std::abs(fen(15));
        t.openingSigned += fen(15) * account;
        t.closing += std::abs(fen(18));
        t.closingSigned += fen(18) * account;
        t.texts.insert(v[0] + u'-' + v[1], v[20]);
    }
    return t;
}

// The book's rows of one load, totalled.
LedgerTotals BookTotals(int from, int to)
{
    LedgerTotals t;
    LoadLedger(Range(from, to), [&](platform::ClientDataSet& cds) {
        const platform::Field& type = cds.FieldByName(QStringLiteral("DataType"));
        const platform::Field& debit = cds.FieldByName(QStringLiteral("Debit"));
        const platform::Field& credit = cds.FieldByName(QStringLiteral("Credit"));
        const platform::Field& debitFC = cds.FieldByName(QStringLiteral("DebitFC"));
        const platform::Field& creditFC = cds.FieldByName(QStringLiteral("CreditFC"));
        const platform::Field& balance = cds.FieldByName(QStringLiteral("Balance"));
        const platform::Field& dc = cds.FieldByName(QStringLiteral("DC"));
        const platform::Field& text = cds.FieldByName(QStringLiteral("DocNumStr"));
        for (cds.First(); !cds.Eof(); cds.Next()) {
            const qint64 account = cds.FieldByName(QStringLiteral("AcctID")).AsInteger();
            const qint64 signedBalance = dc.AsString() == QStringLiteral("C") ? -Fen(balance) : Fen(balance);
            switch (type.AsInteger()) {
            case 1:
                t.opening += Fen(balance);
                t.openingSigned += signedBalance * account;
                break;
            case 3:
                t.debit += Fen(debit);
                t.credit += Fen(credit);
                t.debitFC += Fen(debitFC);
                t.creditFC += Fen(creditFC);
                t.closing += Fen(balance);
                t.closingSigned += signedBalance * account;
                t.texts.insert(cds.FieldByName(QStringLiteral("AcctID")).AsString() + u'-' +
                                   cds.FieldByName(QStringLiteral("PeriodID")).AsString(),
                               text.AsString());
                break;
            case 4:
                t.yearDebit += Fen(debit);
                t.yearCredit += Fen(credit);
                break;
            }
        }
    });
    return t;
}

// Every account of the chart in every period of the range has movement.
// After the timing the raw rows and one load of the book are compared
// (LedgerTotals): a raw side that computes other rows than the book fails.
void RawGL(benchmark::State& state, int from, int to)
{
    tallybench::RawRead(state, RawLedger(from, to), shared->pgInfo, shared->file, Accounts * 12);
    if (state.error_occurred())
        return;
    const LedgerTotals raw = RawTotals(from, to);
    const QString differences = raw.Differences(BookTotals(from, to));
    std::fprintf(stderr, "raw and book, periods %d-%d: debit %lld, opening %lld, closing %lld fen, %lld texts: %s\n",
                 from, to, raw.debit, raw.opening, raw.closing, qint64(raw.texts.size()),
                 differences.isEmpty() ? "agree" : "differ");
    if (!differences.isEmpty())
        state.SkipWithError(("raw and book differ: " + differences).toUtf8().constData());
}
void RawGLOpen(benchmark::State& state) { RawGL(state, 13, 24); }
void RawGLClosed(benchmark::State& state) { RawGL(state, 1, 12); }
// The former baselines (movements and roll-up only), for comparison.
void RawGLOpenMoves(benchmark::State& state)
{
    tallybench::RawRead(state, RawMovements(13, 24), shared->pgInfo, shared->file, Accounts * 12);
}
void RawGLClosedMoves(benchmark::State& state)
{
    tallybench::RawRead(state, RawMovements(1, 12), shared->pgInfo, shared->file, Accounts * 12);
}

constexpr int DetailedLines = 100000;

// The detailed ledger's condition record: leaf 1001 (type 1, level code
// "1.001.01."), periods 1–24, RMB, unposted vouchers included.
void DetailedWhere(platform::ClientDataSet& where)
{
    auto& defs = where.GetFieldDefs();
    for (const char* name : {"BeginPeriodID", "EndPeriodID", "BeginAcctType"})
        defs.Add(QLatin1String(name), platform::FieldType::Integer);
    for (const char* name : {"BeginLevelCode", "CurrCode"})
        defs.Add(QLatin1String(name), platform::FieldType::WideString, 200);
    for (const char* name : {"IsOffsetting", "DueTag"})
        defs.Add(QLatin1String(name), platform::FieldType::Boolean);
    where.CreateDataSet();
    where.AppendRecord({Variant(1), Variant(24), Variant(1), Variant(QStringLiteral("1.001.01.")),
                        Variant(QStringLiteral("RMB")), Variant(false), Variant(true)});
}

void Detailed(benchmark::State& state)
{
    platform::ClientDataSet where;
    DetailedWhere(where);
    const int rows = TimeLoads(state, [&] {
        BookBatch::BatchRunner runner = Runner();
        platform::ClientDataSet initBalance;
        initBalance.SetRemoteServer(QXDllExport::ShellConnection);
        initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
        platform::ClientDataSet list;
        list.SetRemoteServer(QXDllExport::ShellConnection);
        list.SetProviderName(QStringLiteral("QX_FINVoucherBaseList"));
        // As the form reads it: without the ORDER BY, the rows ordered on
        // the client after the read.
        list.SetCommandText(QStringLiteral("WHERE (%1) AND (DocStatus <> 'CA')").arg(GLDetailedBatches::FilterWhere(where)));
        QElapsedTimer t;
        t.start();
        bookbase::ReadSnapshot snapshot;
        const GLDetailedBatches::Opening opening =
            GLDetailedBatches::FetchOpening(runner, initBalance, GLDetailedBatches::OpeningParams(where, true));
        benchmark::DoNotOptimize(opening.found);
        const qint64 openingMs = t.restart();
        list.Open();
        platform::ClientDataSet periodList;
        periodList.SetRemoteServer(QXDllExport::ShellConnection);
        periodList.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        periodList.SetCommandText(QStringLiteral("WHERE PeriodID >= 1 AND PeriodID <= 24 ORDER BY PeriodID"));
        periodList.Open();
        snapshot.Commit();
        const std::vector<int> order = GLDetailedBatches::OrderRows(list);
        list.KeepRowsInOrder(QList<int>(order.begin(), order.end()));
        const qint64 linesMs = t.restart();
        GLDetailedPass::Book book;
        book.direction = QStringLiteral("D");
        book.currMode = book.currCode = QStringLiteral("RMB");
        book.fixRate = platform::Decimal::FromInteger(1);
        book.acctName = QStringLiteral("科目1-明细0");
        book.acctCode = QStringLiteral("100101");
        book.beginPeriodId = 1;
        if (!GLDetailedPass::Run(list, GLDetailedPass::ReadPeriods(periodList), opening, book))
            throw std::runtime_error("the client pass found no periods");
        if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
            std::fprintf(stderr, "  opening: %.2f s, lines: %.2f s, client pass: %.2f s\n", double(openingMs) / 1000,
                         double(linesMs) / 1000, double(t.elapsed()) / 1000);
        return list.RecordCount();
    });
    // The lines, the opening row and per period its total and year total.
    if (rows < DetailedLines)
        state.SkipWithError("wrong line count");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * DetailedLines);
}

// The lines as the ledger shows them (its visible columns): period number
// and code, date, voucher word and number, account code and name, line
// text, currency name, line-currency total, rate, unit price and unit,
// debit and credit quantities and line-currency amounts, base amounts, the
// account's direction, and the running balance in base currency, line
// currency and quantity (three window sums in the ledger's order). The
// extension band (payment, tax and signature texts), the ids the form keeps
// for its drill-downs and the form's own typed placeholders are left out:
// the ledger does not compute with them, and a baseline of all of the
// provider's 67 columns would hide the cost of its SQL in the cost of the
// transport.
void RawDetailed(benchmark::State& state)
{
    const QByteArray sql =
        "SELECT H.PeriodID, P.No, P.PeriodCode, H.DocDate, H.DocSNum, A.AcctCode, A.AcctName, A.DC, "
        "L.ItExExplanation, COALESCE(C.CurrName, L.ItCur), L.ItTotalFC, L.ExchRate, L.Price, L.UMName, "
        "CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN L.Qty END, CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN L.Qty END, "
        "L.ItDebitFC, L.ItCreditFC, L.ItDebit, L.ItCredit, "
        "SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER W AS Balance, "
        "SUM(COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0)) OVER W AS BalanceFC, "
        "SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN COALESCE(L.Qty, 0) WHEN COALESCE(L.ItCredit, 0) <> 0 "
        "THEN -COALESCE(L.Qty, 0) ELSE 0 END) OVER W AS BalanceQty "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry JOIN T0102010 A ON A.AcctID = L.ItAcctID "
        "LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID LEFT JOIN T0100035 C ON C.CurrCode = L.ItCur "
        "WHERE L.ItAcctID = 1001 AND H.PeriodID >= 1 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA' "
        "WINDOW W AS (ORDER BY H.PeriodID, H.DocDate, H.DocSNum, H.DocIndex, L.DocIt ROWS UNBOUNDED PRECEDING) "
        "ORDER BY H.PeriodID, H.DocDate, H.DocSNum, H.DocIndex, L.DocIt";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, DetailedLines);
}

// The text domains a rewritten statement names (tally_nvc40 ...), which the
// server's connection creates before it runs a statement and a plain libpq
// connection does not.
void CreateTextDomains(const QByteArray& sql)
{
    static const QRegularExpression name(QStringLiteral("\\btally_(n?vc[0-9]+|n?ch[0-9]+|n?text|guid)\\b"));
    QStringList names;
    for (auto m = name.globalMatch(QString::fromUtf8(sql)); m.hasNext();)
        names << m.next().captured(0);
    names.removeDuplicates();
    QByteArray ddl;
    for (const QString& n : names)
        ddl += QStringLiteral("DO $$ BEGIN CREATE DOMAIN %1 AS bpchar COLLATE %2; EXCEPTION WHEN duplicate_object THEN "
                              "NULL; END $$;")
                   .arg(n, QLatin1StringView(platform::sql::PgCollationName))
                   .toUtf8();
    PGconn* conn = PQconnectdb(shared->pgInfo.constData());
    PQclear(PQexec(conn, ddl.constData()));
    PQfinish(conn);
}

// With TALLY_BENCH_PLAN set: the plan of a statement to stderr.
void PrintPlan(const QByteArray& sql)
{
    if (OnPostgres()) {
        PGconn* conn = PQconnectdb(shared->pgInfo.constData());
        PGresult* r = PQexec(conn, ("EXPLAIN ANALYZE " + sql).constData());
        for (int row = 0; row < PQntuples(r); ++row)
            std::fprintf(stderr, "%s\n", PQgetvalue(r, row, 0));
        PQclear(r);
        PQfinish(conn);
        return;
    }
    sqlite3* db = tallybench::OpenSqlite(shared->file, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).constData(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            std::fprintf(stderr, "%d %d %s\n", sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                         reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Where the detailed ledger's time goes: the provider's own statement for
// the same condition, natively, every value read (the rest of Detailed is
// the server's packet and the client dataset).
void DetailedProviderSql(benchmark::State& state)
{
    platform::ClientDataSet where;
    DetailedWhere(where);
    const QString command = QStringLiteral("WHERE (%1) AND (DocStatus <> 'CA')").arg(GLDetailedBatches::FilterWhere(where));
    const QByteArray sql = tallybench::RawStatement(
        u' ' + command, tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/ledgerbooks/sql/providers/QX_FINVoucherBaseList.sql")));
    if (OnPostgres())
        CreateTextDomains(sql);
    if (!qEnvironmentVariableIsEmpty("TALLY_BENCH_PLAN"))
        PrintPlan(sql);
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, DetailedLines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    ledgerbench::Env env({2051, 2055, 2061, 2062});
    shared = &env;
    // TALLY_BENCH_ITERATIONS: iterations of each benchmark (3).
    const int iterations = tallybench::IterationsFromEnv();
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"GLOpen", GLOpen}, {"GLFirstOpen", GLFirstOpen}, {"RawGLOpen", RawGLOpen}, {"GLClosed", GLClosed}, {"RawGLClosed", RawGLClosed},
             {"RawGLOpenMoves", RawGLOpenMoves}, {"RawGLClosedMoves", RawGLClosedMoves},
             {"Detailed", Detailed}, {"RawDetailed", RawDetailed}, {"DetailedProviderSql", DetailedProviderSql}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* subject : {"GLOpen", "GLClosed", "Detailed"})
        pairs.emplace_back(subject + suffix, std::string("Raw") + subject + suffix);
    pairs.emplace_back("GLFirstOpen" + suffix, "RawGLOpen" + suffix);
    pairs.emplace_back("GLFirstOpen" + suffix, "GLOpen" + suffix);
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
