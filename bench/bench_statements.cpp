// The statements over the ledger of bench/LedgerBenchSeed.h (1 000 000
// voucher lines in 100 000 vouchers, 1 500 accounts, periods 1–12 closed,
// 13–24 open with their vouchers unposted). All in one run:
//  - BalanceSheetOpen: an 80-item balance sheet of two groups (per item the
//    year opening "NC" and the closing "Y" of one parent account) for
//    periods 13–24 with the unposted vouchers: in one read snapshot the
//    layout, the two account value sets (the ledger's simulated posting
//    once, the balance engine twice), the evaluation, the write-back and
//    the statement's rows read;
//  - ProfitStatement: an 80-item profit statement with "SY" and "SL" of
//    one parent each over periods 13–24 (movements without carry-forward
//    vouchers; the window begins with the year, so one movement batch);
//  - RawOpen, the balance sheet's baseline: one statement giving per
//    account the opening (the closing of period 12) and the closing (with
//    the lines of 13–24 not cancelled), rolled up into every parent;
//  - RawMovement, the profit statement's: the lines of 13–24 not cancelled
//    grouped per account and rolled up.
// Goal: each within 2x of its raw statement.
//
// Figures (shared machine, load 30-35; three runs of 3 iterations each,
// the median): ProfitStatement 1.49x SQLite (1.47/1.49/1.49), 1.63x
// PostgreSQL (1.63/1.60/2.05) — the movement set reads the account
// summary's sums-only pass (amounts only, lines grouped per account).
// BalanceSheetOpen 2.27x SQLite (2.18/2.27/2.33), 5.47x PostgreSQL
// (5.06/5.58/5.47): the ledger's simulated posting of the twelve open
// periods (ledger/batches/ledgerbooks/GL_cmDueTag.sql) takes 1.2 of 1.5 s
// on SQLite and 1.43 of 2.02 s on PostgreSQL (its unposted line pass into
// #T_VPair 0.75-1.07 s, the period roll's 24 UPDATEs of #TGLTempPost about
// 0.5 s); the one balance set 0.23 s / 0.49 s (the roll-up INSERT into
// #TGLAcctBalance 155-190 ms of it on PostgreSQL); the raw statement
// 0.65 s / 0.38 s. The year opening ("NC") shares the closing's batch.
//
// The balance sheet's sets of one window run on the balance table's own
// simulation of that window (each key's totals, nothing kept or copied
// back; medians of 3, A/B with main's binaries in the same minutes, load
// 8-13): PostgreSQL BalanceSheetOpen 844-865 -> 382-391 ms (2.49-2.54x ->
// 1.11-1.12x), SQLite 1109-1211 -> 977-1011 ms (1.9-1.98x -> 1.62-1.70x).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster. TALLY_BENCH_BATCH_TIMES=1
// prints the time of every batch, TALLY_BENCH_ITERATIONS=n sets the
// iterations (3).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "ledger/StatementBatches.h"
#include "ledger/StatementEval.h"
#include "ledger/StatementRows.h"
#include "modules/statementbook/tests/StatementTemplates.h"
#include "platform/data/ClientDataSet.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ledgerbench::Accounts;
using StatementBatches::Kind;

ledgerbench::Env* shared = nullptr;
constexpr int Items = 80;

// 80 items on the parents 1–80, two groups of 40 (the balance sheet) or
// one (the profit statement).
statementtest::Template Make(Kind kind)
{
    statementtest::Template t;
    const bool sheet = kind == Kind::BalanceSheet;
    t.id = sheet ? 1 : 2;
    t.type = sheet ? 1 : 2;
    t.desc = sheet ? QStringLiteral("资产负债表") : QStringLiteral("利润表");
    t.columns = {{sheet ? QStringLiteral("年初数") : QStringLiteral("本期数"), QString()},
                 {sheet ? QStringLiteral("期末数") : QStringLiteral("本年累计数"), QString()}};
    for (int i = 1; i <= Items; ++i) {
        const int item = t.id * 1000 + i;
        const int group = sheet && i > Items / 2 ? 2 : 1;
        t.items.append({item, QStringLiteral("%1.").arg(i, 3, 10, QLatin1Char('0')), group, QStringLiteral("项目%1").arg(i),
                        QString(), i, false, false, true});
        t.acct.append({item, 1, 1, i, sheet ? QStringLiteral("NC") : QStringLiteral("SY")});
        t.acct.append({item, 2, 1, i, sheet ? QStringLiteral("Y") : QStringLiteral("SL")});
    }
    return t;
}

platform::ClientDataSet* Open(platform::ClientDataSet& ds, const QString& provider, const QString& command)
{
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(provider);
    ds.SetCommandText(command);
    ds.Open();
    return &ds;
}

// One computation as the statement form runs it; the computed values
// written (items × 2).
int Compute(Kind kind, int templateID, int groups, int lines)
{
    platform::ClientDataSet result, items, acct, temp, columns;
    platform::ClientDataSet value, opening, sy, lsy;
    int written = 0;
    const QString clear = StatementBatches::ClearTableText() + StatementBatches::DropText(kind, groups);
    result.SetProviderName(QLatin1String(StatementBatches::Info(kind).provider));
    result.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY RowID"));
    ledgerbench::LoadInSnapshot(clear, result, [&](BookBatch::BatchRunner& runner) {
        StatementBatches::Layout l;
        l.templateID = templateID;
        l.groups = groups;
        l.values = 2;
        l.lines = lines;
        runner.Run(StatementBatches::LayoutText(kind, l));
        Open(temp, QStringLiteral("QX_StatementBookTemplet"), QStringLiteral("WHERE TempID = %1").arg(templateID));
        columns.SetXMLData(temp.FieldByName(QStringLiteral("TempValueCaption")).AsString());
        Open(items, QStringLiteral("QX_StatementBookTempletItem"),
             QStringLiteral("WHERE TempID = %1 ORDER BY ItemLevelCode, ItemID").arg(templateID));
        Open(acct, QStringLiteral("QX_StatementBookTempletForAcct"),
             QStringLiteral("WHERE TempID = %1 ORDER BY ColNum, IDNum").arg(templateID));
        StatementBatches::Periods p;
        p.begin = 13;
        p.end = 24;
        p.yearFirst = 13;
        StatementBatches::Conditions c;
        c.systemCurrency = QStringLiteral("RMB");
        c.rollFrom = 1;
        StatementEval::ValueSets sets;
        StatementBatches::LoadValueSets(runner, c, StatementBatches::Plan(kind, p, StatementRows::UsageOf(columns, acct)),
                                        [&](const StatementBatches::PlannedSet& s) {
                                            const bool balance = StatementBatches::IsBalanceSet(s.set);
                                            platform::ClientDataSet& ds = s.set == StatementBatches::Set::Value ? value
                                                                          : s.set == StatementBatches::Set::YInit ? opening
                                                                          : s.set == StatementBatches::Set::SY ? sy
                                                                                                                : lsy;
                                            Open(ds, balance ? QStringLiteral("QX_FINReportPost") : QStringLiteral("QX_FINAcctCollect"),
                                                 QStringLiteral("WHERE 1=1"));
                                            if (s.set == StatementBatches::Set::Value)
                                                sets.value = StatementRows::Accounts(ds);
                                            else if (s.set == StatementBatches::Set::YInit)
                                                sets.yInit = StatementRows::Accounts(ds);
                                            else if (s.set == StatementBatches::Set::SY)
                                                sets.sy = StatementRows::Movements(ds);
                                            else
                                                sets.lSY = StatementRows::Movements(ds);
                                        });
        const StatementEval::Result r = StatementEval::Evaluate(StatementRows::Items(items), StatementRows::Columns(columns, 2),
                                                                StatementRows::AcctTerms(acct), {}, sets);
        const QList<StatementBatches::LineValues> out = StatementRows::Lines(items, r, lines);
        for (const auto& line : out)
            for (const QString& v : line.values)
                written += v.isEmpty() ? 0 : 1;
        runner.Run(StatementBatches::WriteBackText(kind, out));
    });
    return result.RecordCount() == lines ? written : -1;
}

void Statement(benchmark::State& state, Kind kind)
{
    const bool sheet = kind == Kind::BalanceSheet;
    const int written = ledgerbench::TimeLoads(
        state, [&] { return Compute(kind, sheet ? 1 : 2, sheet ? 2 : 1, sheet ? Items / 2 : Items); });
    if (written != Items * 2)
        state.SkipWithError("wrong value count");
    state.counters["values"] = written;
}

void BalanceSheetOpen(benchmark::State& state) { Statement(state, Kind::BalanceSheet); }
void ProfitStatement(benchmark::State& state) { Statement(state, Kind::ProfitLoss); }

using ledgerbench::RolledUp;

// The balance sheet's items read the opening and the closing of accounts:
// the closing of period 12 and the lines of 13–24 not cancelled, per
// account rolled up.
void RawOpen(benchmark::State& state)
{
    const QByteArray sql = RolledUp(QStringLiteral(
        "SELECT X.AcctID, SUM(X.Opening) AS Opening, SUM(X.Debit) AS Debit, SUM(X.Credit) AS Credit FROM ("
        "SELECT B.AcctID, B.Balance AS Opening, 0 AS Debit, 0 AS Credit FROM T0211007 B "
        "WHERE B.PeriodID = 12 AND B.DataType = 0 "
        "UNION ALL SELECT L.ItAcctID, 0, COALESCE(L.ItDebit, 0), COALESCE(L.ItCredit, 0) "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry "
        "WHERE H.PeriodID >= 13 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA') X GROUP BY X.AcctID"));
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, Accounts);
}

void RawMovement(benchmark::State& state)
{
    const QByteArray sql = RolledUp(QStringLiteral(
        "SELECT L.ItAcctID AS AcctID, 0 AS Opening, SUM(COALESCE(L.ItDebit, 0)) AS Debit, SUM(COALESCE(L.ItCredit, 0)) AS Credit "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry "
        "WHERE H.PeriodID >= 13 AND H.PeriodID <= 24 AND H.DocStatus <> 'CA' GROUP BY L.ItAcctID"));
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, Accounts);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    ledgerbench::Env env({2051, 2055, 2091, 2092});
    shared = &env;
    for (Kind kind : {Kind::BalanceSheet, Kind::ProfitLoss})
        statementtest::Seed(env.fixture.server.Set(QStringLiteral("demo")), Make(kind));
    const int iterations = tallybench::IterationsFromEnv();
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BalanceSheetOpen", BalanceSheetOpen},
             {"RawOpen", RawOpen},
             {"ProfitStatement", ProfitStatement},
             {"RawMovement", RawMovement}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"BalanceSheetOpen" + suffix, "RawOpen" + suffix}, {"ProfitStatement" + suffix, "RawMovement" + suffix}};
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
