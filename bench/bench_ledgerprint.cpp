// Batch printing of the general and the detailed ledger over the ledger of
// bench/LedgerBenchSeed.h (1 000 000 voucher lines in 100 000 vouchers, a
// chart of 1 500 accounts, periods 1–12 closed, 13–24 open with their
// vouchers unposted), through the real forms on the plug-in fixture's
// server, the range dialog answered by GLPrintRange::SetRangeAsker and "PRTB"
// a recording stand-in of the shell. All in one run:
//  - GLLoad: the general ledger of 300 leaves (levels 2 to 2, leaves
//    100101 to 102206) over the 12 open periods, unposted vouchers
//    included: the form's load (read snapshot, the three batches, the
//    provider read, the client pass);
//  - GLBatchPrint: "批量打印" of the same 300 accounts and periods while the
//    ledger shows one account of the closed period 12: the one computation
//    of the range, the split into 300 groups, the user's ledger loaded
//    again, the hand-over;
//  - GLBatchPrintOverItself: the same while the ledger shows that range
//    itself (the reload of the user's ledger is then a second GLLoad);
//  - DetailedBatchPrint: "批量打印" of the detailed ledgers of 300 leaves
//    (100102 to 102207, 193 050 lines over periods 1–24, unposted
//    included): one opening batch for all accounts, one list read of the
//    range split by account, the client pass per account, every account
//    printed, while the ledger shows 100102;
//  - RawDetailedLines, its baseline: one SELECT of those lines joined to
//    their headers, accounts and periods with the running balances per
//    account as window sums, in the ledgers' order.
// Goals: GLBatchPrint within 1.5x of GLLoad, DetailedBatchPrint within 2x
// of RawDetailedLines. Figures (docs/modules-books.md, "Batch printing of
// the general and detailed ledgers" and "The detailed batch print's rows
// copied once"): GLBatchPrint 0.91-1.32x on SQLite, 1.01x on PostgreSQL;
// DetailedBatchPrint 1.30-1.33x on SQLite, 3.63-3.66x on PostgreSQL, where
// about 1.3 s a run is the server's list read of the range (the opening
// batch's balance-row insert 13 ms since it pairs accounts and subtrees by
// a hash join, 287 ms before; see docs/ledger.md). Since the range's list is
// read without ORDER BY and ordered on the client (docs/modules-books.md,
// "The detailed ledger's list read unordered"): 1.23x on SQLite, 3.15x on
// PostgreSQL (2.29 s a run: the list read ~1.1 s, the server's joins
// streaming while the client reads; the client's pass, groups and hand-over
// ~1.0 s after it). With the passes on up to four threads and the rows read
// a row at a time (docs/modules-books.md, "The detailed batch print's client
// pass on threads and a row at a time"): 1.07x on SQLite, 2.76-2.85x on
// PostgreSQL (the client ~0.6 s after the read).
//
// Runs offscreen; on SQLite by default, on PostgreSQL under
// scripts/pg-cluster (scripts/pg-cluster build/default/bench/bench_ledgerprint).
// TALLY_BENCH_ITERATIONS sets the iterations (3).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "framework/QXDllExport.h"
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/ledgerbooks/FinGLBForm.h"
#include "modules/ledgerbooks/FinGLDetailedBForm.h"
#include "modules/ledgerbooks/GLPrintRange.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::ClientDataSet;
using platform::Variant;

constexpr int PrintedAccounts = 300;
constexpr int DetailedLines = 193050;

struct Env : ledgerbench::Env {
    Variant printed;   // the last "DATA" handed to the stand-in of "PRTB"
    int printedRows = 0;
    int printedGroups = 0;

    Env() : ledgerbench::Env({2051, 2055, 2061, 2062})
    {
        fixture.shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        fixture.shell->ReopenListDataSet(QStringLiteral("CDS_DocCur"));
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
        fixture.frame.openModule = [](const QString& code, int, const QString&, const QString&, const Variant&) {
            return code == u"PRTB" ? 41 : 0;
        };
        fixture.frame.setFormParams = [this](int, const QString&, const QString& name, const Variant& value) {
            if (name == u"DATA")
                printed = value;
        };
    }
    // The rows and groups of the last hand-over (decoded as the printing
    // module would, outside the timing).
    void ReadPrinted()
    {
        ClientDataSet data;
        data.SetData(printed.ToBytes());
        printedRows = data.RecordCount();
        const platform::Field* group = data.FindField(QStringLiteral("PrintGroup"));
        data.Last();
        printedGroups = group ? group->AsInteger() : 0;
        printed = Variant();
    }
};

Env* shared = nullptr;

// Leaf l of the chart (AcctID 1001 + l): its code and level code.
struct Leaf {
    int id;
    QString code, levelCode;
};
Leaf LeafOf(int l)
{
    const int parent = 1 + l / 14;
    const int type = parent <= 60 ? 1 : 2;
    return {1001 + l, QStringLiteral("%1%2").arg(1000 + parent).arg(1 + l % 14, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1.%2.%3.").arg(type).arg(parent, 3, 10, QLatin1Char('0')).arg(1 + l % 14, 2, 10, QLatin1Char('0'))};
}

// The dialog's answer: leaves first..first+299, levels 2 to 2, periods from..to.
GLPrintRange::Range PrintRange(int first, int from, int to)
{
    const Leaf a = LeafOf(first);
    const Leaf b = LeafOf(first + PrintedAccounts - 1);
    GLPrintRange::Range r;
    r.beginLevels = r.endLevels = 2;
    r.beginAcctID = a.id;
    r.beginCode = a.code;
    r.beginLevelCode = a.levelCode;
    r.endAcctID = b.id;
    r.endCode = b.code;
    r.endLevelCode = b.levelCode;
    r.beginPeriodID = from;
    r.beginYear = from <= 12 ? 2026 : 2027;
    r.beginPeriod = from <= 12 ? from : from - 12;
    r.endPeriodID = to;
    r.endYear = to <= 12 ? 2026 : 2027;
    r.endPeriod = to <= 12 ? to : to - 12;
    r.onlyIsNode = true;
    r.noMovement = true;
    return r;
}

template <class TForm>
std::unique_ptr<TForm> Prepared()
{
    std::unique_ptr<TForm> form(TQXCustomForm::Create<TForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    if (!canShow)
        qFatal("the form cannot be shown");
    form->resize(1200, 640);
    return form;
}

// The general ledger's record: leaves first..last as its range, levels 2 to 2.
void GLRange(TFinGLBForm& form, const Leaf& first, const Leaf& last, int from, int to)
{
    ClientDataSet& w = *form.QueryFrame->cdsWhere;
    w.Edit();
    auto side = [&w](const char* prefix, const Leaf& leaf) {
        const QString p = QLatin1String(prefix);
        w.FieldByName(p + QStringLiteral("AcctID")).SetValue(Variant(leaf.id));
        w.FieldByName(p + QStringLiteral("AcctCode")).SetValue(Variant(leaf.code));
        w.FieldByName(p + QStringLiteral("LevelCode")).SetValue(Variant(leaf.levelCode));
        w.FieldByName(p + QStringLiteral("AcctType")).SetValue(Variant(1));
    };
    side("Begin", first);
    side("End", last);
    w.FieldByName(QStringLiteral("BeginLevels")).SetValue(Variant(2));
    w.FieldByName(QStringLiteral("EndLevels")).SetValue(Variant(2));
    w.FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(QStringLiteral("RMB")));
    w.Post();
    form.QueryFrame->periods->SetBegin(from <= 12 ? 2026 : 2027, from <= 12 ? from : from - 12);
    form.QueryFrame->periods->SetEnd(to <= 12 ? 2026 : 2027, to <= 12 ? to : to - 12);
}

void GLLoad(benchmark::State& state)
{
    auto form = Prepared<TFinGLBForm>();
    GLRange(*form, LeafOf(0), LeafOf(PrintedAccounts - 1), 13, 24);
    int rows = 0;
    for (auto _ : state) {
        form->LoadData(true);
        rows = form->cdsData->RecordCount();
    }
    // An opening, a period and a year row per account and period.
    if (rows < PrintedAccounts * 24)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
}

void GLBatch(benchmark::State& state, bool overItself)
{
    auto form = Prepared<TFinGLBForm>();
    if (overItself)
        GLRange(*form, LeafOf(0), LeafOf(PrintedAccounts - 1), 13, 24);
    else
        GLRange(*form, LeafOf(0), LeafOf(0), 12, 12);
    form->LoadData(true);
    GLPrintRange::SetRangeAsker([](QWidget*, const GLPrintRange::Proposal&, GLPrintRange::Range& range) {
        range = PrintRange(0, 13, 24);
        return true;
    });
    for (auto _ : state) {
        form->btnDocPrintClick();
        state.PauseTiming();
        shared->ReadPrinted();
        state.ResumeTiming();
        if (shared->printedGroups != PrintedAccounts) {
            state.SkipWithError("wrong group count");
            break;
        }
    }
    GLPrintRange::SetRangeAsker({});
    state.counters["rows"] = shared->printedRows;
}

void GLBatchPrint(benchmark::State& state) { GLBatch(state, false); }
void GLBatchPrintOverItself(benchmark::State& state) { GLBatch(state, true); }

void DetailedBatchPrint(benchmark::State& state)
{
    auto form = Prepared<TFinGLDetailedBForm>();
    // The user's ledger: 100102 over periods 1–24.
    ClientDataSet record;
    record.SetXMLData(form->frame->cdsWhere->XMLData());
    record.Edit();
    record.FieldByName(QStringLiteral("BeginAcctID")).SetValue(Variant(1002));
    record.FieldByName(QStringLiteral("BeginPeriodID")).SetValue(Variant(1));
    record.FieldByName(QStringLiteral("EndPeriodID")).SetValue(Variant(24));
    record.FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(QStringLiteral("RMB")));
    record.FieldByName(QStringLiteral("DueTag")).SetValue(Variant(true));
    record.Post();
    record.MergeChangeLog();
    form->SetModuleParams(QStringLiteral("O:GL"), QStringLiteral("GL"), Variant(record.XMLData()));
    if (form->cdsData->RecordCount() < 3)
        qFatal("the detailed ledger of 100102 did not load");
    GLPrintRange::SetRangeAsker([](QWidget*, const GLPrintRange::Proposal&, GLPrintRange::Range& range) {
        range = PrintRange(1, 1, 24);
        return true;
    });
    for (auto _ : state) {
        form->btnDocPrintClick();
        state.PauseTiming();
        shared->ReadPrinted();
        state.ResumeTiming();
        if (shared->printedGroups != PrintedAccounts) {
            state.SkipWithError("wrong group count");
            break;
        }
    }
    GLPrintRange::SetRangeAsker({});
    // The lines, and per account its opening row and per period its totals.
    if (shared->printedRows < DetailedLines)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = shared->printedRows;
    state.SetItemsProcessed(state.iterations() * DetailedLines);
}

// The lines of the 300 leaves with the columns the ledger shows and the
// running balances per account (base, line currency, quantity) in the
// ledgers' order.
void RawDetailedLines(benchmark::State& state)
{
    const QByteArray sql =
        "SELECT H.PeriodID, P.No, P.PeriodCode, H.DocDate, H.DocSNum, A.AcctCode, A.AcctName, A.DC, "
        "L.ItExExplanation, L.ItCur, L.ItTotalFC, L.ExchRate, L.Price, L.UMName, "
        "CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN L.Qty END, CASE WHEN COALESCE(L.ItCredit, 0) <> 0 THEN L.Qty END, "
        "L.ItDebitFC, L.ItCreditFC, L.ItDebit, L.ItCredit, "
        "SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER W AS Balance, "
        "SUM(COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0)) OVER W AS BalanceFC, "
        "SUM(CASE WHEN COALESCE(L.ItDebit, 0) <> 0 THEN COALESCE(L.Qty, 0) WHEN COALESCE(L.ItCredit, 0) <> 0 "
        "THEN -COALESCE(L.Qty, 0) ELSE 0 END) OVER W AS BalanceQty "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry JOIN T0102010 A ON A.AcctID = L.ItAcctID "
        "LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID "
        "WHERE L.ItAcctID >= 1002 AND L.ItAcctID <= 1301 AND H.PeriodID >= 1 AND H.PeriodID <= 24 "
        "AND H.DocStatus <> 'CA' "
        "WINDOW W AS (PARTITION BY A.AcctType, A.LevelCode ORDER BY H.PeriodID, H.DocDate, H.DocSNum, H.DocIndex, "
        "L.DocIt ROWS UNBOUNDED PRECEDING) "
        "ORDER BY A.AcctType, A.LevelCode, H.PeriodID, H.DocDate, H.DocSNum, H.DocIndex, L.DocIt";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, DetailedLines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"GLLoad", GLLoad},
             {"GLBatchPrint", GLBatchPrint},
             {"GLBatchPrintOverItself", GLBatchPrintOverItself},
             {"DetailedBatchPrint", DetailedBatchPrint},
             {"RawDetailedLines", RawDetailedLines}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"GLBatchPrint" + suffix, "GLLoad" + suffix},
        {"GLBatchPrintOverItself" + suffix, "GLLoad" + suffix},
        {"DetailedBatchPrint" + suffix, "RawDetailedLines" + suffix}};
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
