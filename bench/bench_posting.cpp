// Posting of ten-line sales invoices into GL vouchers, in process on SQLite,
// into an empty account set and into one of 100 000 vouchers with 1 000 000
// lines, against the raw SQL that writes the same rows in the same run.
//
// The set (PostingBenchSet) holds 10 000 approved invoices of ten lines
// each (every line its own item, on one posting-account set, tax 17 %), the
// chart the invoice rules book on (receivable 1122 by customer, revenue
// 6001, output tax 2221, cost 6401, stock 1405), one customer and the
// periods of 2026. An invoice posts to one voucher of 12 lines: the
// receivable debit, the output tax credit (the ten lines' tax folds into
// one line: the tax account keeps no items) and per document line its
// revenue credit (the revenue account keeps items, so no two revenue lines
// merge).
//
// BM_RawPostingRows is the baseline: per document, in one transaction, the
// statements a posting's server part runs, each prepared once: the voucher
// lock row, the voucher id (greatest DocEntry + 1), the number counter, the
// index (greatest DocIndex + 1), the header and its 12 lines, the invoice's
// JrnlID and DocAcctID, its ten lines' cost accounts and rounded costs, and
// the three back-link UPDATEs. After the run its rows are removed and the
// invoices reset (outside the timing), so the posting measured next starts
// from the same set. The posting through the engine is BM_Posting (added
// with the engine), its ratio against this baseline printed at the end:
// the goal is the posting's server part within 2x the raw rows and the full
// set within 1.2x the empty one. BM_Posting also reports the invoices
// posted a second of wall-clock time ("posted/s wall"; the goal: at least
// 1 000 on SQLite, 600 on PostgreSQL). The set's file lies in memory
// (AccountSetInMemory), for both sides: on a disk every commit waits
// ~0.7 ms for the flush of SQLite's log, so the raw rows themselves post
// at only 660-1 100 a second there and the rate would be the disk's, not
// the engine's.
//
// BM_Posting reports the memory latency its run met ("mem ns/load",
// postingbench::MemoryLatency, measured before every document outside the
// timing): the engine's posting reaches far more memory past a core's own
// caches than the raw rows do, so on a machine whose other processes hold
// the shared cache it runs up to twice as long with the same work, and the
// raw side hardly slower. Compare runs at like latencies.
//
// Both backends: under scripts/pg-cluster the set is made with the same
// statements on the set's PostgreSQL database, the raw side runs through
// libpq and the reset after each run is the same. The merge against an
// SQLite GROUP BY is measured on SQLite only.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/PostingBench.h"
#include "bench/PostingLoop.h"
#include "client/docvouchers/PostingValues.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace {

using postingbench::Exec;
using postingbench::Prepared;

constexpr int Documents = 10000;
constexpr int DocLines = 10;
constexpr int VoucherLines = 2 + DocLines;
constexpr int HistoryVouchers = 100000;
constexpr int HistoryLinesPerVoucher = 10;
// Ids of the bench's rows: invoices 1..Documents, voucher ids above the
// history's, the booked accounts above the wide chart's (BM_PostingWideChart).
constexpr int ReceivableAcct = 200011;
constexpr int RevenueAcct = 200012;
constexpr int TaxAcct = 200013;
constexpr int CostAcct = 200014;
constexpr int StockAcct = 200015;

// The account set of one run: the fixture's server with its set "demo"
// filled as described above, with or without the voucher history.
struct PostingBenchSet {
    tallybench::ServerBench bench;
    bool history;

    explicit PostingBenchSet(bool withHistory) : history(withHistory)
    {
        for (int type : {2101, 8103})
            bench.fixture.GrantRight(type);
        postingbench::Batch batch;
        const auto add = [&batch](const QString& sql) { batch.Add(sql); };
        const auto numbers = &postingbench::Batch::Numbers;
        const auto account = [&add](int id, const char* code, const char* name, const char* format, bool qty) {
            add(postingbench::AccountRow(id, code, name, format, qty));
        };
        account(ReceivableAcct, "1122", "应收账款", "C:Y;", false);
        account(RevenueAcct, "6001", "主营业务收入", "P:Y;", true);
        account(TaxAcct, "2221", "应交税费", "", false);
        account(CostAcct, "6401", "主营业务成本", "P:Y;", true);
        account(StockAcct, "1405", "库存商品", "P:Y;", true);
        add(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) VALUES (1, 'S17', "
                           "'销项税 17%', 17, %1)")
                .arg(TaxAcct));
        add(QStringLiteral("INSERT INTO T0102029 (PartAcctID, Revenue, Expenses, Stock) VALUES (1, %1, %2, %3)")
                .arg(RevenueAcct)
                .arg(CostAcct)
                .arg(StockAcct));
        for (const QString& sql : postingbench::ItemRows(DocLines))
            add(sql);
        // Approved invoices of 2026-03-05: ten lines of 10 pieces at 10.00,
        // tax 17.00 each; total 1 170.00.
        add(numbers(Documents) +
            QStringLiteral("INSERT INTO T0810300 (DocEntry, ObjType, DocNum, NumCa, DocDate, DocStatus, CustomerID, "
                           "CustCode, DocCustName, DocCur, DocRate, DeciDigit, IncludeTax, TaxSum, DocTotal, "
                           "DocBalance, CustAcctID, JrnlMemo) SELECT n, 8103, 'I' || n, 1, '2026-03-05 00:00:00', 'AC', 1, "
                           "'C01', '甲公司', 'RMB', 1, 2, 1, 170, 1170, 1170, %1, '销售' FROM g")
                .arg(ReceivableAcct));
        add(numbers(Documents) +
            QStringLiteral(", l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < %1) "
                           "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, "
                           "UMCode, Qty, Price, TaxID, ItTotal, TaxSum, ItCur, ExchRate, DeciDigit, PostQty, PostPrice, "
                           "PostTotal) SELECT n, k, k, k, 'P' || k, '商品' || k, '01', 'W1', 'PCS', 10, 10, 1, 100, 17, "
                           "'RMB', 1, 2, 10, 6, 60 FROM g, l")
                .arg(DocLines));
        if (history) {
            add(numbers(HistoryVouchers) +
                QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocIndex, DocDate, PeriodID, "
                               "DocStatus, StatusDesc, AutoTag, DocCur, DocRate, DocDebit, DocCredit, DocType) "
                               "SELECT n, 2101, 1, %1, n, '2025-06-15', 1 + n % 12, 'CG', "
                               "'草稿', 'N', 'RMB', 1, 1000, 1000, '01' FROM g")
                    .arg(tallybench::OnPostgres() ? QLatin1String("right('0000' || n, 5)")
                                                  : QLatin1String("substr('0000' || n, -5)")));
            add(numbers(HistoryVouchers) +
                QStringLiteral(", l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < %1) "
                               "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, ExchRate, ItDebit, "
                               "ItCredit, ItTotalFC, ItExplanation, ItDesc) SELECT n, k, k, "
                               "CASE WHEN k = 1 THEN %2 ELSE %3 END, 'RMB', 1, CASE WHEN k = 1 THEN 1000 END, "
                               "CASE WHEN k > 1 THEN 1000.0 / (%1 - 1) END, 100, '历史', '历史' FROM g, l")
                    .arg(HistoryLinesPerVoucher)
                    .arg(ReceivableAcct)
                    .arg(RevenueAcct));
        }
        batch.Run(bench);
    }
};

std::unique_ptr<PostingBenchSet>& CurrentSet()
{
    static std::unique_ptr<PostingBenchSet> set;
    return set;
}

// The set of the run's argument (0 empty, 1 with the history), made on
// first use and kept while the following benchmarks ask for the same one.
PostingBenchSet& SetFor(bool history)
{
    auto& set = CurrentSet();
    if (!set || set->history != history) {
        set.reset();
        set = std::make_unique<PostingBenchSet>(history);
    }
    return *set;
}

// The rows one invoice posting writes, for invoice `doc`, in one transaction.
struct RawPosting {
    postingbench::RawDb& db;
    postingbench::RawVoucher voucher{db, 8103, "销售", "CustomerID", 0};
    Prepared source{db, "UPDATE T0810300 SET JrnlID = ?1, DocAcctID = ?2 WHERE DocEntry = ?3"};
    Prepared sourceLine{db, "UPDATE T0810320 SET PostPrice = 6, PostTotal = 60, PostTotalFC = 60, DebitAcctID = ?1, "
                            "CreditAcctID = ?2 WHERE DocEntry = ?3 AND DocIt = ?4"};

    void Post(int doc)
    {
        const QByteArray baseRef = "I" + QByteArray::number(doc);
        voucher.Begin(doc, baseRef, 1170);
        const long long v = voucher.voucher;
        Prepared& line = voucher.line;
        // The receivable debit (paired with the largest credit, the tax),
        // the ten lines' output tax on one line, then per document line its
        // revenue credit, each credit paired with the receivable line.
        line.Int(1, v).Int(2, 1).Int(3, ReceivableAcct).Text(4, "应收账款/甲公司").Real(6, 1170).Real(8, 1170)
            .Int(11, 1).Int(13, 2).Int(14, TaxAcct).Text(15, "应交税费").Int(16, doc).Text(17, baseRef.constData())
            .Text(20, "1122").Text(21, "应收账款")
            .Run();
        line.Int(1, v).Int(2, 2).Int(3, TaxAcct).Text(4, "应交税费").Real(7, 17 * DocLines).Real(8, 17 * DocLines)
            .Int(13, 1).Int(14, ReceivableAcct).Text(15, "应收账款/甲公司").Int(16, doc).Text(17, baseRef.constData())
            .Int(18, 1).Real(19, 100 * DocLines).Text(20, "2221").Text(21, "应交税费")
            .Run();
        for (int k = 1; k <= DocLines; ++k) {
            const QByteArray item = "主营业务收入/商品" + QByteArray::number(k);
            line.Int(1, v).Int(2, 2 + k).Int(3, RevenueAcct).Text(4, item.constData()).Text(5, "PCS")
                .Real(7, 100).Real(8, 100).Real(9, 10).Real(10, 10).Int(12, k).Int(13, 1).Int(14, ReceivableAcct)
                .Text(15, "应收账款/甲公司").Int(16, doc).Text(17, baseRef.constData()).Text(20, "6001")
                .Text(21, "主营业务收入")
                .Run();
        }
        source.Int(1, v).Int(2, ReceivableAcct).Int(3, doc).Run();
        for (int k = 1; k <= DocLines; ++k)
            sourceLine.Int(1, CostAcct).Int(2, StockAcct).Int(3, doc).Int(4, k).Run();
        voucher.Finish(doc);
    }
};

void ResetPostings(postingbench::RawDb& db, long long firstVoucher);

// The raw rows of Documents postings, one document an iteration.
void BM_RawPostingRows(benchmark::State& state)
{
    PostingBenchSet& set = SetFor(state.range(0) != 0);
    postingbench::RawDb db{set.bench};
    const long long firstVoucher = postingbench::StartVoucherRun(db);
    {
        RawPosting raw{db};
        int doc = 0;
        for (auto _ : state)
            raw.Post(++doc);
        state.SetItemsProcessed(state.iterations());
        state.counters["voucher lines"] = double(VoucherLines);
    }
    ResetPostings(db, firstVoucher);
}
BENCHMARK(BM_RawPostingRows)->ArgName("history")->Arg(0)->Arg(1)->Iterations(Documents)->Unit(benchmark::kMillisecond);

// Back to the set as it was: no posted voucher from firstVoucher on,
// invoices without one, the number counter at its start.
void ResetPostings(postingbench::RawDb& db, long long firstVoucher)
{
    postingbench::ResetVoucherRun(db, firstVoucher,
                                  {"UPDATE T0810300 SET JrnlID = NULL, DocAcctID = NULL",
                                   "UPDATE T0810320 SET PostPrice = 6, PostTotal = 60, PostTotalFC = NULL, "
                                   "DebitAcctID = NULL, CreditAcctID = NULL"});
}

// The same invoices posted through the engine (sales rules, merge, save)
// on the fixture's shell, in process, one document an iteration; opening
// the document's three datasets is outside the timing.
void PostInvoices(benchmark::State& state, PostingBenchSet& set)
{
    TChildShell& shell = *set.bench.fixture.shell;
    // The run's vouchers are removed afterwards.
    postingbench::RawDb db{set.bench};
    const long long firstVoucher = postingbench::StartVoucherRun(db);
    {
        TDocPosting engine(shell, shell.GetListData());
        platform::ClientDataSet head, lines, fees;
        for (auto [ds, provider] : {std::pair{&head, "QX_SALDocInvoice"}, std::pair{&lines, "QX_SALDocInvoiceIt"},
                                    std::pair{&fees, "QX_SALDocInvoiceExpns"}}) {
            ds->SetRemoteServer(&shell.GetConnection());
            ds->SetProviderName(QLatin1String(provider));
        }
        int doc = 0;
        tallybench::WallRate wall;
        postingbench::MemoryLatency latency;
        for (auto _ : state) {
            state.PauseTiming();
            latency.Sample();
            ++doc;
            for (platform::ClientDataSet* ds : {&head, &lines, &fees}) {
                ds->Close();
                ds->SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(doc));
                ds->Open();
            }
            state.ResumeTiming();
            wall.Start();
            try {
                engine.PostDocument(head, &lines, &fees);
                wall.Stop();
            } catch (const platform::Error& e) {
                state.SkipWithError(qPrintable(QStringLiteral("invoice %1: %2").arg(doc).arg(e.Message())));
                break;
            }
        }
        const long long last = head.FieldByName(QStringLiteral("JrnlID")).AsInteger();
        if (last <= 0)
            state.SkipWithError("the last invoice got no voucher");
        else if (Prepared(db, "SELECT COUNT(*) FROM T0210120 WHERE DocEntry = ?1").Int(1, last).Run() != VoucherLines)
            state.SkipWithError("the voucher has other lines than the raw side writes");
        state.SetItemsProcessed(state.iterations());
        wall.Report(state, state.iterations());
        latency.Report(state);
    }
    ResetPostings(db, firstVoucher);
}

void BM_Posting(benchmark::State& state)
{
    PostInvoices(state, SetFor(state.range(0) != 0));
}
BENCHMARK(BM_Posting)->ArgName("history")->Arg(0)->Arg(1)->Iterations(Documents)->Unit(benchmark::kMillisecond);

// The same invoices with a chart of 2 000 more accounts (ids 100 001 to
// 102 000, below the booked ones and clear of a set's own, none booked),
// as a set's chart has them: a line finds its account, posting-account
// set and tax in the engine's lists by key, so the posting should cost
// what it costs on the five accounts (BM_PostingWideChart /
// BM_Posting/history:0, printed at the end). The accounts are removed
// afterwards.
constexpr int WideChartAccounts = 2000;
constexpr int WideChartFirst = 100000;

void BM_PostingWideChart(benchmark::State& state)
{
    PostingBenchSet& set = SetFor(false);
    {
        postingbench::Batch batch;
        batch.Add(postingbench::Batch::Numbers(WideChartAccounts) +
                  QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                 "PLevelCode, FullName, IsNode, CurrCode, QtyEnter, ACItemFormat) SELECT %1 + n, "
                                 "'0' || n, '科目' || n, 1, 1, '0' || n || '.', '', '科目' || n, 1, 'ALLCUR', 0, '' "
                                 "FROM g")
                      .arg(WideChartFirst));
        batch.Run(set.bench);
    }
    PostInvoices(state, set);
    postingbench::RawDb db{set.bench};
    Prepared(db, "DELETE FROM T0102010 WHERE AcctID > ?1 AND AcctID <= ?2")
        .Int(1, WideChartFirst)
        .Int(2, WideChartFirst + WideChartAccounts)
        .Run();
    if (db.pg)
        db.Sync();   // the delete is only queued there (RawDb)
}
BENCHMARK(BM_PostingWideChart)->Iterations(Documents)->Unit(benchmark::kMillisecond);

// ---- merging 100 000 voucher lines into 10 000 (ten like lines a key)

constexpr int MergeLines = 100000;
constexpr int MergeKeys = 10000;

// Line i: account 1 + i % 10, customer i / 10 % 1000 (so key k = i % 10000
// recurs ten times), a credit of 1 + i % 7, item 1 + i % 10 in PCS.
struct MergeRowValues {
    int acct, customer, part, num;
    double credit, qty;
};
MergeRowValues MergeRow(int i)
{
    const int key = i % MergeKeys;
    return {1 + key % 10, key / 10, 1 + key % 10, i + 1, double(1 + i % 7), double(1 + i % 3)};
}

void BM_MergeLines(benchmark::State& state)
{
    if (tallybench::OnPostgres()) {
        state.SkipWithError("measured on SQLite");
        return;
    }
    PostingBenchSet& set = SetFor(false);
    TChildShell& shell = *set.bench.fixture.shell;
    TDocPosting engine(shell, shell.GetListData());
    postingbench::LayOutLines(engine, {"DocIt", "ItNum", "ItGroupIndex", "ItAcctID", "CustomerID", "PartID"},
                              {"ItCur", "ItExplanation", "UMCode"},
                              {"ItDebit", "ItCredit", "ItDebitFC", "ItCreditFC", "ItTotalFC", "BaseAmount", "Qty", "Price"});
    platform::ClientDataSet& v = engine.cdsVIt;
    v.DisableControls();
    for (int i = 0; i < MergeLines; ++i) {
        const MergeRowValues r = MergeRow(i);
        v.Append();
        v.Fields(0).SetValue(platform::Variant(-(i + 1)));
        v.Fields(1).SetValue(platform::Variant(r.num));
        v.Fields(2).SetValue(platform::Variant(0));
        v.Fields(3).SetValue(platform::Variant(r.acct));
        v.Fields(4).SetValue(platform::Variant(r.customer));
        v.Fields(5).SetValue(platform::Variant(r.part));
        v.Fields(6).SetValue(platform::Variant(QStringLiteral("RMB")));
        v.Fields(7).SetValue(platform::Variant(QStringLiteral("销售")));
        v.Fields(8).SetValue(platform::Variant(QStringLiteral("PCS")));
        v.Fields(10).SetValue(platform::Variant(r.credit));
        v.Fields(12).SetValue(platform::Variant(r.credit));
        v.Fields(14).SetValue(platform::Variant(r.credit));
        v.Fields(15).SetValue(platform::Variant(r.qty));
        v.Post();
    }
    v.EnableControls();
    if (postingbench::TimeMerge(state, engine) != MergeKeys)
        state.SkipWithError("the merge left another number of lines");
    state.SetItemsProcessed(state.iterations() * MergeLines);
}
BENCHMARK(BM_MergeLines)->Iterations(10)->Unit(benchmark::kMillisecond);

// The baseline: the same lines in an in-memory SQLite table, grouped on the
// merge key with their sums, every row read.
void BM_MergeGroupBy(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Exec(db, "CREATE TABLE L (DocIt int, ItNum int, ItGroupIndex int, ItAcctID int, CustomerID int, PartID int, "
             "ItCur text, ItExplanation text, UMCode text, ItDebit real, ItCredit real, ItTotalFC real, Qty real)");
    {
        Exec(db, "BEGIN");
        Prepared insert(db, "INSERT INTO L VALUES (?1, ?2, 0, ?3, ?4, ?5, 'RMB', '销售', 'PCS', NULL, ?6, ?6, ?7)");
        for (int i = 0; i < MergeLines; ++i) {
            const MergeRowValues r = MergeRow(i);
            insert.Int(1, -(i + 1)).Int(2, r.num).Int(3, r.acct).Int(4, r.customer).Int(5, r.part).Real(6, r.credit)
                .Real(7, r.qty)
                .Run();
        }
        Exec(db, "COMMIT");
    }
    const int rows = postingbench::TimeGroupBy(
        state, db,
        "SELECT ItGroupIndex, ItAcctID, ItCur, ItExplanation, CustomerID, PartID, MIN(ItNum), SUM(ItDebit), "
        "SUM(ItCredit), SUM(ItTotalFC), SUM(Qty) FROM L GROUP BY ItGroupIndex, ItAcctID, ItCur, ItExplanation, "
        "CustomerID, PartID, ItDebit IS NULL ORDER BY ItGroupIndex, MIN(ItNum)");
    sqlite3_close(db);
    if (rows != MergeKeys)
        state.SkipWithError("the grouping gave another number of rows");
    state.SetItemsProcessed(state.iterations() * MergeLines);
}
BENCHMARK(BM_MergeGroupBy)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tallybench::AccountSetInMemory();
    const tallybench::OffscreenApp app(argc, argv);
    const int result = tallybench::RunWithRatios(argc, argv,
                                                 {{"BM_Posting/history:0/iterations:10000",
                                                   "BM_RawPostingRows/history:0/iterations:10000"},
                                                  {"BM_Posting/history:1/iterations:10000",
                                                   "BM_RawPostingRows/history:1/iterations:10000"},
                                                  {"BM_Posting/history:1/iterations:10000",
                                                   "BM_Posting/history:0/iterations:10000"},
                                                  {"BM_RawPostingRows/history:1/iterations:10000",
                                                   "BM_RawPostingRows/history:0/iterations:10000"},
                                                  {"BM_PostingWideChart/iterations:10000",
                                                   "BM_Posting/history:0/iterations:10000"},
                                                  {"BM_MergeLines/iterations:10", "BM_MergeGroupBy/iterations:10"}});
    CurrentSet().reset();
    return result;
}
