// Posting of stock counts into GL vouchers, in process on SQLite: a count of
// 10 000 rows against one of 1 000 rows (the goal: at most 12x, so no step
// scans per row), and the merge of the 20 000 voucher lines such a count
// appends against an in-memory SQLite GROUP BY on the merge key (the goal:
// at most 1.5x), all in the same run.
//
// The set (InvPostingBenchSet) holds a chart of 5 000 accounts, 100 item
// classes each with its posting-account set (stock account by item, count
// gain and loss accounts), 2 000 items spread over the classes and two
// approved counts of 2026-03-05: bill 1 with 1 000 rows, bill 2 with
// 10 000, row k on item 1 + (k - 1) % 2000 (the line keeps its item's class
// code), odd rows a gain of 2 at 10.00, even rows a loss of 1. After each
// posting its voucher is removed and the bill reset, outside the timing.
//
// SQLite only (the goals are stated for SQLite).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/PostingBench.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace {

constexpr int Accounts = 5000;
constexpr int Classes = 100;
constexpr int Items = 2000;
constexpr int SmallCount = 1000;
constexpr int LargeCount = 10000;
// Account ids: stock of class c is c, its gain 1000 + c, its loss 2000 + c;
// the rest of the chart fills up to Accounts.
constexpr int GainBase = 1000;
constexpr int LossBase = 2000;

using postingbench::Exec;
using postingbench::Prepared;

struct InvPostingBenchSet {
    tallybench::ServerBench bench;

    InvPostingBenchSet()
    {
        if (tallybench::OnPostgres())
            return;
        for (int type : {2101, 3504})
            bench.fixture.GrantRight(type);
        postingbench::Batch batch;
        const auto add = [&batch](const QString& sql) { batch.Add(sql); };
        const auto numbers = &postingbench::Batch::Numbers;
        add(numbers(Accounts) +
            QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, "
                           "FullName, IsNode, CurrCode, QtyEnter, ACItemFormat) SELECT n, 'A' || substr('0000' || n, -4), "
                           "'科目' || n, 1, 1, 'A' || n, '', '科目' || n, 1, 'ALLCUR', CASE WHEN n <= %1 THEN 1 ELSE 0 END, "
                           "CASE WHEN n <= %1 THEN 'P:Y;' ELSE '' END FROM g")
                .arg(Classes));
        add(numbers(Classes) +
            QStringLiteral("INSERT INTO T0102029 (PartAcctID, Stock, Increasing, Decreasing) SELECT n, n, %1 + n, %2 + n "
                           "FROM g")
                .arg(GainBase)
                .arg(LossBase));
        add(numbers(Classes) +
            QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                           "SELECT n, 10, 'C' || n, '分类' || n, substr('000' || n, -3), n FROM g"));
        add(QStringLiteral("UPDATE T0100000 SET CostCalCase = 'A'"));
        add(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"));
        add(numbers(Items) +
            QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, MCID, AcctCase, StockMag) "
                           "SELECT n, 'P' || n, '商品' || n, 'PCS', 1 + (n - 1) % %1, 'C', 1 FROM g")
                .arg(Classes));
        for (const auto& [doc, rows] : {std::pair{1, SmallCount}, std::pair{2, LargeCount}}) {
            add(QStringLiteral("INSERT INTO T0350400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, FTCode, JrnlMemo) "
                               "VALUES (%1, 3504, 'PD%1', '2026-03-05 00:00:00', 'AC', '01', '盘点')")
                    .arg(doc));
            add(numbers(rows) +
                QStringLiteral("INSERT INTO T0350420 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, "
                               "UMCode, Qty, ItCur, ExchRate, DeciDigit, PostPrice, PostTotal, PostTotalFC, MCCode) "
                               "SELECT %1, n, n, 1 + (n - 1) % %2, 'P' || (1 + (n - 1) % %2), '商品' || (1 + (n - 1) % %2), "
                               "'01', 'W1', 'PCS', CASE WHEN n % 2 = 1 THEN 2 ELSE -1 END, 'RMB', 1, 2, 10, "
                               "CASE WHEN n % 2 = 1 THEN 20 ELSE -10 END, CASE WHEN n % 2 = 1 THEN 20 ELSE -10 END, "
                               "'C' || (1 + (n - 1) % %2 % %3) FROM g")
                    .arg(doc)
                    .arg(Items)
                    .arg(Classes));
        }
        batch.Run(bench);
    }
};

std::unique_ptr<InvPostingBenchSet>& CurrentSet()
{
    static std::unique_ptr<InvPostingBenchSet> set;
    return set;
}

InvPostingBenchSet& Set()
{
    auto& set = CurrentSet();
    if (!set)
        set = std::make_unique<InvPostingBenchSet>();
    return *set;
}

void ResetCount(sqlite3* db, int doc)
{
    const QByteArray d = QByteArray::number(doc);
    Exec(db, "BEGIN");
    Exec(db, QByteArray("DELETE FROM T0210120 WHERE DocEntry IN (SELECT DocEntry FROM T0210100 WHERE BaseEntry = " + d +
                        " AND BaseType = 3504)")
                 .constData());
    Exec(db, QByteArray("DELETE FROM T0210100 WHERE BaseEntry = " + d + " AND BaseType = 3504").constData());
    Exec(db, QByteArray("UPDATE T0350400 SET JrnlID = NULL WHERE DocEntry = " + d).constData());
    Exec(db, QByteArray("UPDATE T0350420 SET DebitAcctID = NULL, CreditAcctID = NULL WHERE DocEntry = " + d).constData());
    Exec(db, "COMMIT");
}

// One stock count posted per iteration: bill 1 (1 000 rows) or 2 (10 000).
void BM_StockCount(benchmark::State& state)
{
    if (tallybench::OnPostgres()) {
        state.SkipWithError("the posting goals are measured on SQLite");
        return;
    }
    InvPostingBenchSet& set = Set();
    const int doc = state.range(0) == LargeCount ? 2 : 1;
    TChildShell& shell = *set.bench.fixture.shell;
    sqlite3* db = tallybench::OpenSqlite(set.bench.file, SQLITE_OPEN_READWRITE);
    {
        TDocPosting engine(shell, shell.GetListData());
        platform::ClientDataSet head, lines;
        for (auto [ds, provider] : {std::pair{&head, "QX_INVDocStockCheck"}, std::pair{&lines, "QX_INVDocStockCheckIt"}}) {
            ds->SetRemoteServer(&shell.GetConnection());
            ds->SetProviderName(QLatin1String(provider));
            ds->SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(doc));
        }
        int voucherLines = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ResetCount(db, doc);
            head.Close();
            head.Open();
            lines.Close();
            lines.Open();
            state.ResumeTiming();
            try {
                engine.PostDocument(head, &lines, nullptr);
            } catch (const platform::Error& e) {
                state.SkipWithError(qPrintable(QStringLiteral("count %1: %2").arg(doc).arg(e.Message())));
                break;
            }
            if (!engine.cdsVIt.Active()) {
                state.SkipWithError("the count was not posted (skipped by the set's settings)");
                break;
            }
            voucherLines = engine.cdsVIt.RecordCount();
        }
        if (head.FieldByName(QStringLiteral("JrnlID")).AsInteger() <= 0)
            state.SkipWithError("the count got no voucher");
        state.counters["voucher lines"] = double(voucherLines);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    ResetCount(db, doc);
    sqlite3_close(db);
}
BENCHMARK(BM_StockCount)->ArgName("rows")->Arg(SmallCount)->Arg(LargeCount)->Iterations(3)->Unit(benchmark::kMillisecond);

// The 20 000 lines of the large count before the merge: per row the two
// lines of its gain (group 0: gain credit, stock debit by item) or loss
// (group 1: loss debit, stock credit by item), numbered by their series.
struct CountLine {
    int num, group, acct, part;
    bool debit;
    double amount, qty;
};
std::vector<CountLine> CountLines()
{
    std::vector<CountLine> out;
    out.reserve(2 * LargeCount);
    int stockIn = 10, gains = 10000, losses = 30000, stockOut = 50000;
    for (int n = 1; n <= LargeCount; ++n) {
        const int item = 1 + (n - 1) % Items;
        const int cls = 1 + (item - 1) % Classes;
        if (n % 2 == 1) {
            out.push_back({gains++, 0, GainBase + cls, 0, false, 20, 2});
            out.push_back({stockIn++, 0, cls, item, true, 20, 2});
        } else {
            out.push_back({losses++, 1, LossBase + cls, 0, true, 10, 1});
            out.push_back({stockOut++, 1, cls, item, false, 10, 1});
        }
    }
    return out;
}

void BM_CountMerge(benchmark::State& state)
{
    if (tallybench::OnPostgres()) {
        state.SkipWithError("measured on SQLite");
        return;
    }
    InvPostingBenchSet& set = Set();
    TChildShell& shell = *set.bench.fixture.shell;
    TDocPosting engine(shell, shell.GetListData());
    postingbench::LayOutLines(engine, {"DocIt", "ItNum", "ItGroupIndex", "ItAcctID", "PartID"},
                              {"ItCur", "ItExplanation", "UMCode"}, {"ItDebit", "ItCredit", "ItTotalFC", "Qty", "Price"});
    platform::ClientDataSet& v = engine.cdsVIt;
    v.DisableControls();
    const std::vector<CountLine> rows = CountLines();
    int i = 0;
    for (const CountLine& r : rows) {
        v.Append();
        v.Fields(0).SetValue(platform::Variant(-(++i)));
        v.Fields(1).SetValue(platform::Variant(r.num));
        v.Fields(2).SetValue(platform::Variant(r.group));
        v.Fields(3).SetValue(platform::Variant(r.acct));
        if (r.part)
            v.Fields(4).SetValue(platform::Variant(r.part));
        v.Fields(5).SetValue(platform::Variant(QStringLiteral("RMB")));
        v.Fields(6).SetValue(platform::Variant(QStringLiteral("盘点")));
        v.Fields(7).SetValue(platform::Variant(QStringLiteral("PCS")));
        v.Fields(r.debit ? 8 : 9).SetValue(platform::Variant(r.amount));
        v.Fields(10).SetValue(platform::Variant(r.amount));
        v.Fields(11).SetValue(platform::Variant(r.qty));
        v.Post();
    }
    v.EnableControls();
    state.counters["lines kept"] = double(postingbench::TimeMerge(state, engine));
    state.SetItemsProcessed(state.iterations() * int(rows.size()));
}
BENCHMARK(BM_CountMerge)->Iterations(10)->Unit(benchmark::kMillisecond);

// The baseline: the same lines in an in-memory SQLite table, grouped on the
// merge key (group, account, currency, explanation, item, side) with their
// sums in the voucher's order, every row read.
void BM_CountGroupBy(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Exec(db, "CREATE TABLE L (DocIt int, ItNum int, ItGroupIndex int, ItAcctID int, PartID int, ItCur text, "
             "ItExplanation text, UMCode text, ItDebit real, ItCredit real, ItTotalFC real, Qty real)");
    Exec(db, "BEGIN");
    {
        Prepared insert(db, "INSERT INTO L VALUES (?1, ?2, ?3, ?4, ?5, 'RMB', '盘点', 'PCS', ?6, ?7, ?8, ?9)");
        int i = 0;
        for (const CountLine& r : CountLines()) {
            insert.Int(1, -(++i)).Int(2, r.num).Int(3, r.group).Int(4, r.acct);
            if (r.part)
                insert.Int(5, r.part);
            insert.Real(r.debit ? 6 : 7, r.amount).Real(8, r.amount).Real(9, r.qty).Run();
        }
    }
    Exec(db, "COMMIT");
    const int rows = postingbench::TimeGroupBy(
        state, db,
        "SELECT ItGroupIndex, ItAcctID, ItCur, ItExplanation, PartID, MIN(ItNum), SUM(ItDebit), SUM(ItCredit), "
        "SUM(ItTotalFC), SUM(Qty) FROM L GROUP BY ItGroupIndex, ItAcctID, ItCur, ItExplanation, PartID, "
        "ItDebit IS NULL ORDER BY ItGroupIndex, MIN(ItNum)");
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(state.iterations() * 2 * LargeCount);
}
BENCHMARK(BM_CountGroupBy)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    const int result = tallybench::RunWithRatios(
        argc, argv,
        {{"BM_StockCount/rows:10000/iterations:3", "BM_StockCount/rows:1000/iterations:3"},
         {"BM_CountMerge/iterations:10", "BM_CountGroupBy/iterations:10"}});
    CurrentSet().reset();
    return result;
}
