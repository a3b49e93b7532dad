// Posting of 1 000-line purchase invoices into GL vouchers, in process on
// SQLite or under scripts/pg-cluster on PostgreSQL, against the raw SQL that writes the same voucher rows and source
// updates in the same run.
//
// The set holds Documents approved invoices of 1 000 lines each (every line
// its own item, 10 units at 10.00 with 13.00 input tax, all received, on
// one posting-account set), the chart the invoice rules book on (payable
// 2202 by supplier, stock 1405 by item, input tax 22210101), one supplier
// and the periods of 2026. An invoice posts to one voucher of 1 002 lines:
// per document line its inventory debit (the stock account keeps items, so
// no two merge), the merged input tax and the payable credit.
//
// BM_RawPurchaseRows is the baseline: per document, in one transaction, the
// statements a posting's server part runs, each prepared once: the voucher
// lock row, the voucher id, the number counter, the index, the header and
// its 1 002 lines, the invoice's JrnlID and DocAcctID, its lines' debited
// account and rounded costs, and the three back-link UPDATEs. After each run
// the rows are removed and the invoices reset (outside the timing).
// BM_PurchasePosting posts the same invoices through the engine (purchase
// rules, merge, save); opening the document's three datasets is outside the
// timing. Goal: the posting within 2x the raw rows (printed at the end).
// On PostgreSQL the raw side runs through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/PostingBench.h"
#include "bench/PostingLoop.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace {

using postingbench::Prepared;

constexpr int Documents = 20;
constexpr int DocLines = 1000;
constexpr int VoucherLines = DocLines + 2;
constexpr int PayableAcct = 11;
constexpr int StockAcct = 12;
constexpr int TaxAcct = 16;

struct PurchaseBenchSet {
    tallybench::ServerBench bench;

    PurchaseBenchSet()
    {
        for (int type : {2101, 3303})
            bench.fixture.GrantRight(type);
        postingbench::Batch fill;
        fill.Add(postingbench::AccountRow(PayableAcct, "2202", "应付账款", "S:Y;", false));
        fill.Add(postingbench::AccountRow(StockAcct, "1405", "库存商品", "P:Y;", true));
        fill.Add(postingbench::AccountRow(TaxAcct, "22210101", "进项税额", "", false));
        fill.Add(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) VALUES (1, 'J13', "
                                "'进项税 13%', 13, %1)")
                     .arg(TaxAcct));
        fill.Add(QStringLiteral("INSERT INTO T0102029 (PartAcctID, Stock) VALUES (1, %1)").arg(StockAcct));
        for (const QString& sql : postingbench::ItemRows(DocLines))
            fill.Add(sql);
        fill.Add(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S01', '甲公司')"));
        fill.Add(postingbench::Batch::Numbers(Documents) +
                 QStringLiteral("INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, "
                                "SuppCode, DocSuppName, DocCur, DocRate, DeciDigit, IncludeTax, TaxSum, DocTotal, "
                                "SuppAcctID, JrnlMemo) SELECT n, 3303, 'P' || n, '2026-03-05 00:00:00', 'AC', 1, 'S01', "
                                "'甲公司', 'RMB', 1, 2, 1, %1, %2, %3, '采购' FROM g")
                     .arg(13 * DocLines)
                     .arg(113 * DocLines)
                     .arg(PayableAcct));
        fill.Add(postingbench::Batch::Numbers(Documents) +
                 QStringLiteral(", l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < %1) "
                                "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, "
                                "UMCode, Qty, Price, TaxID, ItTotal, TaxSum, ItCur, ExchRate, DeciDigit, FactQty, "
                                "FactCost, PostQty, PostPrice, PostTotal) SELECT n, k, k, k, 'P' || k, '商品' || k, '01', "
                                "'W1', 'PCS', 10, 10, 1, 100, 13, 'RMB', 1, 2, 10, 100, 10, 10, 100 FROM g, l")
                     .arg(DocLines));
        fill.Run(bench);
    }
};

std::unique_ptr<PurchaseBenchSet>& SetSlot()
{
    static std::unique_ptr<PurchaseBenchSet> set;
    return set;
}

// The set, made on first use and freed before the program ends (while the
// application and the backend's cluster still stand).
PurchaseBenchSet& Set()
{
    if (!SetSlot())
        SetSlot() = std::make_unique<PurchaseBenchSet>();
    return *SetSlot();
}

// The rows one invoice posting writes, for invoice `doc`, in one transaction.
struct RawPurchase {
    postingbench::RawDb& db;
    postingbench::RawVoucher voucher{db, 3303, "采购", "SupplierID", 1};
    Prepared source{db, "UPDATE T0330300 SET JrnlID = ?1, DocAcctID = ?2 WHERE DocEntry = ?3"};
    Prepared sourceLine{db, "UPDATE T0330320 SET PostTotalFC = NULL, FactCostFC = NULL, DebitAcctID = ?1 "
                            "WHERE DocEntry = ?2 AND DocIt = ?3"};

    void Post(int doc)
    {
        const QByteArray baseRef = "P" + QByteArray::number(doc);
        voucher.Begin(doc, baseRef, 113.0 * DocLines);
        const long long v = voucher.voucher;
        Prepared& line = voucher.line;
        // Per document line its inventory debit, then the input tax and the
        // payable credit, each debit paired with the payable line.
        for (int k = 1; k <= DocLines; ++k) {
            const QByteArray item = "库存商品/商品" + QByteArray::number(k);
            line.Int(1, v).Int(2, k).Int(3, StockAcct).Text(4, item.constData()).Text(5, "PCS").Real(6, 100)
                .Real(8, 100).Real(9, 10).Real(10, 10).Int(12, k).Int(13, VoucherLines).Int(14, PayableAcct)
                .Text(15, "应付账款/甲公司").Int(16, doc).Text(17, baseRef.constData()).Text(20, "1405")
                .Text(21, "库存商品")
                .Run();
        }
        line.Int(1, v).Int(2, DocLines + 1).Int(3, TaxAcct).Text(4, "进项税额").Real(6, 13.0 * DocLines)
            .Real(8, 13.0 * DocLines).Int(13, VoucherLines).Int(14, PayableAcct).Text(15, "应付账款/甲公司").Int(16, doc)
            .Text(17, baseRef.constData()).Int(18, 1).Real(19, 100.0 * DocLines).Text(20, "22210101")
            .Text(21, "进项税额")
            .Run();
        line.Int(1, v).Int(2, VoucherLines).Int(3, PayableAcct).Text(4, "应付账款/甲公司").Real(7, 113.0 * DocLines)
            .Real(8, 113.0 * DocLines).Int(11, 1).Int(13, DocLines + 1).Int(14, TaxAcct).Text(15, "进项税额")
            .Int(16, doc).Text(17, baseRef.constData()).Text(20, "2202").Text(21, "应付账款")
            .Run();
        source.Int(1, v).Int(2, PayableAcct).Int(3, doc).Run();
        for (int k = 1; k <= DocLines; ++k)
            sourceLine.Int(1, StockAcct).Int(2, doc).Int(3, k).Run();
        voucher.Finish(doc);
    }
};

void ResetPostings(postingbench::RawDb& db, long long firstVoucher)
{
    postingbench::ResetVoucherRun(db, firstVoucher,
                                  {"UPDATE T0330300 SET JrnlID = NULL, DocAcctID = NULL",
                                   "UPDATE T0330320 SET PostTotalFC = NULL, FactCostFC = NULL, DebitAcctID = NULL"});
}

void BM_RawPurchaseRows(benchmark::State& state)
{
    postingbench::RawDb db{Set().bench};
    const long long firstVoucher = postingbench::StartVoucherRun(db);
    {
        RawPurchase raw{db};
        int doc = 0;
        for (auto _ : state)
            raw.Post(++doc);
        state.SetItemsProcessed(state.iterations());
        state.counters["voucher lines"] = double(VoucherLines);
    }
    ResetPostings(db, firstVoucher);
}
BENCHMARK(BM_RawPurchaseRows)->Iterations(Documents)->Unit(benchmark::kMillisecond);

void BM_PurchasePosting(benchmark::State& state)
{
    PurchaseBenchSet& set = Set();
    postingbench::RawDb db{set.bench};
    const long long firstVoucher = postingbench::StartVoucherRun(db);
    tallybench::PostDocuments(state, *set.bench.fixture.shell,
                              {"QX_PURDocInvoice", "QX_PURDocInvoiceIt", "QX_PURDocInvoiceExpns"});
    if (Prepared(db, "SELECT COUNT(*) FROM T0210120 WHERE DocEntry = (SELECT MAX(DocEntry) FROM T0210100)").Run() !=
        VoucherLines)
        state.SkipWithError("the voucher has another number of lines");
    ResetPostings(db, firstVoucher);
}
BENCHMARK(BM_PurchasePosting)->Iterations(Documents)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    const int result = tallybench::RunWithRatios(argc, argv,
                                     {{"BM_PurchasePosting/iterations:20", "BM_RawPurchaseRows/iterations:20"}});
    SetSlot().reset();
    return result;
}
