// Posting of sales deliveries into GL vouchers, in process, on SQLite or
// under scripts/pg-cluster on PostgreSQL (the raw side through libpq): a
// 1 000-line and a 10 000-line delivery through the engine against the raw
// SQL that writes the same rows in the same run.
//
// The set holds two approved deliveries (DocEntry 1: 1 000 lines, 2:
// 10 000 lines), every line its own item on one posting-account set (cost
// of sales 6401 and stock 1405, both kept by item and quantity), 10 PCS
// at a cost of 6.00 each. A delivery of n lines posts to one voucher of 2n
// lines: per document line its cost-of-sales debit and its inventory credit
// (no two lines merge: each names its own item).
//
// BM_RawDeliveryRows is the baseline: per iteration, in one transaction,
// the statements the posting's server part runs, each prepared once: the
// voucher lock row, the voucher id, the number counter, the index, the
// header and its 2n lines, the delivery's JrnlID, its lines' cost accounts
// and rounded costs, and the three back-link UPDATEs. BM_DeliveryPosting is
// the posting through the engine (stock-move rule, merge, save); opening
// the document's datasets is outside the timing. After each iteration the
// voucher is removed and the delivery reset (outside the timing). Goals:
// the 1 000-line posting within 2x its raw rows, the 10 000-line posting
// within 12x the 1 000-line one.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/PostingBench.h"
#include "bench/ServerBench.h"
#include "client/docvouchers/DocPostingDM.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace {

constexpr int SmallLines = 1000;
constexpr int LargeLines = 10000;
constexpr int CostAcct = 14;
constexpr int StockAcct = 15;

int EntryOf(int lines)
{
    return lines == SmallLines ? 1 : 2;
}

using postingbench::Exec;
using postingbench::Prepared;

// The bench's account set, made once for the run.
struct DeliveryBenchSet {
    tallybench::ServerBench bench;

    DeliveryBenchSet()
    {
        for (int type : {2101, 8102})
            bench.fixture.GrantRight(type);
        std::vector<QByteArray> statements;
        const auto add = [&statements](const QString& sql) { statements.push_back(sql.toUtf8()); };
        const QString numbers =
            QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        add(postingbench::AccountRow(CostAcct, "6401", "主营业务成本", "P:Y;", true));
        add(postingbench::AccountRow(StockAcct, "1405", "库存商品", "P:Y;", true));
        add(QStringLiteral("INSERT INTO T0102029 (PartAcctID, Revenue, Expenses, Stock) VALUES (1, NULL, %1, %2)")
                .arg(CostAcct)
                .arg(StockAcct));
        for (const QString& sql : postingbench::ItemRows(LargeLines))
            add(sql);
        for (int lines : {SmallLines, LargeLines}) {
            const int entry = EntryOf(lines);
            add(QStringLiteral("INSERT INTO T0810200 (DocEntry, ObjType, DocNum, NumCa, DocDate, DocStatus, CustomerID, "
                               "CustCode, DocCustName, DocCur, DocRate, DeciDigit, JrnlMemo) VALUES (%1, 8102, 'D%1', "
                               "1, '2026-03-05 00:00:00', 'AC', 1, 'C01', '甲公司', 'RMB', 1, 2, '发货')")
                    .arg(entry));
            add(numbers.arg(lines) +
                QStringLiteral("INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, "
                               "UMCode, Qty, ItCur, ExchRate, DeciDigit, PostQty, PostPrice, PostTotal) SELECT %1, n, "
                               "n, n, 'P' || n, '商品' || n, '01', 'W1', 'PCS', 10, 'RMB', 1, 2, 10, 6, 60 FROM g")
                    .arg(entry));
        }
        // Deliveries are posted under cost case "A" only.
        add(QStringLiteral("UPDATE T0100000 SET CostCalCase = 'A'"));
        add(QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) SELECT 2101, 1, '202603', 1 "
                           "WHERE NOT EXISTS (SELECT 1 FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND "
                           "DateStr = '202603')"));
        bench.FillBackend(statements);
    }

    // Back to the set as made: no voucher, the deliveries unposted.
    void Reset(postingbench::RawDb& db) const
    {
        Exec(db, "BEGIN");
        Exec(db, "DELETE FROM T0210120");
        Exec(db, "DELETE FROM T0210100");
        Exec(db, "UPDATE T0810200 SET JrnlID = NULL");
        Exec(db, "UPDATE T0810220 SET PostPrice = 6, PostTotal = 60, PostTotalFC = NULL, DebitAcctID = NULL, "
                "CreditAcctID = NULL");
        Exec(db, "UPDATE T0000031 SET NextNum = 1 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'");
        Exec(db, "COMMIT");
    }
};

std::unique_ptr<DeliveryBenchSet>& SetSlot()
{
    static std::unique_ptr<DeliveryBenchSet> set;
    return set;
}

// The set, made on first use and freed before the program ends (while the
// application and the backend's cluster still stand).
DeliveryBenchSet& Set()
{
    if (!SetSlot())
        SetSlot() = std::make_unique<DeliveryBenchSet>();
    return *SetSlot();
}

// The rows one delivery posting writes.
void RawDelivery(postingbench::RawDb& db, int entry, int lines)
{
    Prepared lock(db, "UPDATE T0000039 SET LockName = LockName WHERE LockName = 'Voucher'");
    Prepared maxEntry(db, "SELECT MAX(DocEntry) FROM T0210100");
    Prepared counter(db, "UPDATE T0000031 SET NextNum = NextNum + 1 WHERE ObjType = 2101 AND NumCa = 1 AND "
                          "DateStr = '202603'");
    Prepared counterValue(db, "SELECT NextNum FROM T0000031 WHERE ObjType = 2101 AND NumCa = 1 AND DateStr = '202603'");
    Prepared maxIndex(db, "SELECT MAX(DocIndex) FROM T0210100");
    Prepared header(db, "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, HandWrtten, Printed, DocIndex, "
                         "DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, "
                         "AccesCount, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Reverse, AdjustmentTran, "
                         "FixedExRate, BaseType, BaseEntry, BaseRef, MakerID, Maker, MakeDate, DocType) VALUES (?1, "
                         "2101, 1, ?2, 0, 0, ?3, '2026-03-05', '2026-03-05', 3, 'CG', '系统产生', 0, 0, 0, 'Y', 0, "
                         "'RMB', 1, ?4, ?4, '发货', 0, 0, 0, 8102, ?5, ?6, 'u-1', '张三', '2026-03-05 10:00:00', '01')");
    Prepared line(db, "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItExExplanation, ItAcctID, ItDesc, "
                       "UMCode, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, Qty, Price, "
                       "ItGroupIndex, CustomerID, PartID, PostDate, TaxDate, ItStatus, AdjustRate, CarryForward, "
                       "OffsettingDocIt, OffsettingAcctID, OffsettingItDesc, RefEntry, RefObjType, Ref1) VALUES (?1, ?2, "
                       "?2, '发货', '发货', ?3, ?4, 'PCS', 'RMB', 1, ?5, ?6, ?5, ?6, 60, 10, 6, 0, NULL, ?7, "
                       "'2026-03-05', '2026-03-05', '1', 0, 0, ?8, ?9, ?10, ?11, 8102, ?12)");
    Prepared source(db, "UPDATE T0810200 SET JrnlID = ?1 WHERE DocEntry = ?2");
    Prepared sourceLine(db, "UPDATE T0810220 SET PostPrice = 6, PostTotal = 60, PostTotalFC = 60, DebitAcctID = ?1, "
                             "CreditAcctID = ?2 WHERE DocEntry = ?3 AND DocIt = ?4");
    Prepared link51(db, "UPDATE T0101051 SET JrnlID = ?1 WHERE ObjType = 8102 AND DocEntry = ?2");
    Prepared link52(db, "UPDATE T0101052 SET JrnlID = ?1 WHERE ObjType = 8102 AND DocEntry = ?2");
    Prepared link58(db, "UPDATE T0101058 SET JrnlID = ?1 WHERE ObjType = 8102 AND DocEntry = ?2");

    Exec(db, "BEGIN IMMEDIATE");
    lock.Run();
    const long long voucher = std::max(maxEntry.Run(), 9999LL) + 1;
    counter.Run();
    const QByteArray docNum = QByteArray::number(counterValue.Run() - 1).rightJustified(4, '0');
    const long long docIndex = maxIndex.Run() + 1;
    const QByteArray ref = "D" + QByteArray::number(entry);
    header.Int(1, voucher).Text(2, docNum.constData()).Int(3, docIndex).Real(4, 60.0 * lines).Int(5, entry)
        .Text(6, ref.constData())
        .Run();
    // Per document line its cost debit (row k) and inventory credit (row
    // lines + k), each paired with the other.
    for (int k = 1; k <= lines; ++k) {
        const QByteArray cost = "主营业务成本/商品" + QByteArray::number(k);
        const QByteArray stock = "库存商品/商品" + QByteArray::number(k);
        const auto book = [&](int row, int acct, const QByteArray& desc, int side, int pairRow, int pairAcct,
                              const QByteArray& pairDesc) {
            line.Int(1, voucher).Int(2, row).Int(3, acct).Text(4, desc.constData()).Real(side, 60).Int(7, k)
                .Int(8, pairRow).Int(9, pairAcct).Text(10, pairDesc.constData()).Int(11, entry)
                .Text(12, ref.constData())
                .Run();
        };
        book(k, CostAcct, cost, 5, lines + k, StockAcct, stock);
        book(lines + k, StockAcct, stock, 6, k, CostAcct, cost);
    }
    source.Int(1, voucher).Int(2, entry).Run();
    for (int k = 1; k <= lines; ++k)
        sourceLine.Int(1, CostAcct).Int(2, StockAcct).Int(3, entry).Int(4, k).Run();
    for (Prepared* link : {&link51, &link52, &link58})
        link->Int(1, voucher).Int(2, entry).Run();
    Exec(db, "COMMIT");
}

void BM_RawDeliveryRows(benchmark::State& state)
{
    const int lines = int(state.range(0));
    DeliveryBenchSet& set = Set();
    postingbench::RawDb db{set.bench};
    for (auto _ : state) {
        RawDelivery(db, EntryOf(lines), lines);
        state.PauseTiming();
        set.Reset(db);
        state.ResumeTiming();
    }
    state.counters["voucher lines"] = double(2 * lines);
}
BENCHMARK(BM_RawDeliveryRows)->ArgName("lines")->Arg(SmallLines)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeliveryPosting(benchmark::State& state)
{
    const int lines = int(state.range(0));
    DeliveryBenchSet& set = Set();
    postingbench::RawDb db{set.bench};
    TChildShell& shell = *set.bench.fixture.shell;
    TDocPosting engine(shell, shell.GetListData());
    platform::ClientDataSet head, docLines;
    for (auto [ds, provider] : {std::pair{&head, "QX_SALDocDelivery"}, std::pair{&docLines, "QX_SALDocDeliveryIt"}}) {
        ds->SetRemoteServer(&shell.GetConnection());
        ds->SetProviderName(QLatin1String(provider));
        ds->SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(EntryOf(lines)));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (platform::ClientDataSet* ds : {&head, &docLines}) {
            ds->Close();
            ds->Open();
        }
        state.ResumeTiming();
        try {
            engine.PostDocument(head, &docLines, nullptr);
        } catch (const platform::Error& e) {
            state.SkipWithError(qPrintable(QStringLiteral("delivery of %1 lines: %2").arg(lines).arg(e.Message())));
            break;
        }
        state.PauseTiming();
        const bool posted = head.FieldByName(QStringLiteral("JrnlID")).AsInteger() > 0;
        set.Reset(db);
        if (!posted) {
            state.SkipWithError("the delivery got no voucher");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["voucher lines"] = double(2 * lines);
}
BENCHMARK(BM_DeliveryPosting)
    ->ArgName("lines")
    ->Arg(SmallLines)
    ->Arg(LargeLines)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    const int result = tallybench::RunWithRatios(argc, argv,
                                     {{"BM_DeliveryPosting/lines:1000/iterations:3",
                                       "BM_RawDeliveryRows/lines:1000/iterations:5"},
                                      {"BM_DeliveryPosting/lines:10000/iterations:3",
                                       "BM_DeliveryPosting/lines:1000/iterations:3"}});
    SetSlot().reset();
    return result;
}
