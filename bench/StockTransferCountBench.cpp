// The approval of a 1 000-line stock transfer and the count dates of a
// 1 000-line stock count's approval, each against the raw UPDATEs of the
// same rows in the same run, over 100 000 items with a stock row in each of
// ten warehouses (1 000 000 warehouse rows), a plant row and a box row
// each, and 100 000 transfers and 100 000 counts. Goal: each stays within
// 1.5x its raw statements.
//
// The transfer's line k takes 2 boxes of item 1 + k * 100 from W1 into
// W(k % 9 + 2) of the same plant, under quantity control: the raw side is
// the guarded source UPDATE, the destination UPDATE and the line's cost
// UPDATE per line. The count's lines count their items in W1 with no
// difference (only the count dates move; every row has a 7-day cycle):
// the raw side is one UPDATE of InvCntDate, InvCntint and InvNextCntDate
// per row. Each iteration runs in a transaction rolled back afterwards.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_stocktransfer) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/StockIssue.h"

#include <QCoreApplication>
#include <QDate>

using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Items = 100000;
constexpr int Warehouses = 10;
constexpr int Lines = 1000;
constexpr int Spread = Items / Lines;
constexpr int Documents = 100000;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("transfer")
    {
        for (const char* table : {"T0100030", "T0100045", "T0100046", "T0101010", "T0101013", "T0101015", "T0350300",
                                  "T0350320", "T0350400", "T0350420"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        RunSource(QStringLiteral("modules/buyneeds/sql/schema/T0712020.sql"));
        const QString lines = Numbers(Lines);
        const QStringList head = tallybench::ItemRows(Items, true, false)
                                 << Numbers(Warehouses) + QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) "
                                                                         "SELECT n, '01', 'W' || n, '仓库' || n FROM g");
        const QStringList rows{
            QStringLiteral("UPDATE T0101013 SET InvPeriodUM = 'D', InvPeriod = 7, InvCntDate = '2026-02-26'"),
            Numbers(Documents) + QStringLiteral("INSERT INTO T0350300 (DocEntry, ObjType, DocNum, DocStatus, DocDate, FTCode, "
                                                "WHCode, ImmStocks) SELECT n, 3503, 'MC' || n, 'AC', '2026-01-05', '01', "
                                                "'W1', 1 FROM g"),
            Numbers(Documents) + QStringLiteral("INSERT INTO T0350400 (DocEntry, ObjType, DocNum, DocStatus, DocDate, FTCode, "
                                                "WHCode) SELECT n, 3504, 'CC' || n, 'AC', '2026-01-05', '01', 'W1' FROM g"),
            QStringLiteral("UPDATE T0350300 SET StockTag = 1 WHERE DocEntry > 1"),
            QStringLiteral("UPDATE T0350400 SET DocDate = '2026-03-05' WHERE DocEntry = 1"),
            QStringLiteral("UPDATE T0350400 SET StockTag = 1 WHERE DocEntry > 1"),
            lines + QStringLiteral("INSERT INTO T0350320 (DocEntry, DocIt, PartID, Qty, UMCode, FTCode, WHCode, ToFTCode, "
                                   "ToWHCode) SELECT 1, n, 1 + (n - 1) * %1, 2, 'BOX', '01', 'W1', '01', "
                                   "'W' || ((n - 1) % %2 + 2) FROM g")
                        .arg(Spread)
                        .arg(Warehouses - 1),
            lines + QStringLiteral("INSERT INTO T0350420 (DocEntry, DocIt, PartID, Qty, AccQty, ActualQty, UMCode, FTCode, "
                                   "WHCode) SELECT 1, n, 1 + (n - 1) * %1, 0, 1200, 1200, 'PCS', '01', 'W1' FROM g")
                        .arg(Spread),
        };
        ScratchDb::Fill(head + tallybench::SpreadStockRows(Items, Warehouses) + rows);
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_TransferApproval(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, 3503, 1);
}

// The transfer's rows by hand: per line the guarded source decrement, the
// destination increment with its average price, the line's cost.
void BM_RawTransferUpdates(benchmark::State& state)
{
    Connection& c = *Shared().connection;
    platform::sql::Statement source = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = 'W1' AND InvUM = 'PCS' AND InvCurr >= ?"));
    platform::sql::Statement target = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
        "InvAvgPrice = CASE WHEN InvCurr + ? > 0 THEN (COALESCE(InvAvgValue, 0) + ?) / (InvCurr + ?) ELSE InvAvgPrice END, "
        "InvInDate = ? WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = ? AND InvUM = 'PCS'"));
    platform::sql::Statement cost = c.Prepare(QStringLiteral(
        "UPDATE T0350320 SET PostPrice = ?, PostTotal = ?, PostTotalFC = ?, OpenQty = 0, OpenStocks = 0 "
        "WHERE DocEntry = 1 AND DocIt = ?"));
    QList<Variant> codes;
    for (int w = 2; w <= Warehouses; ++w)
        codes.append(Variant(QStringLiteral("W%1").arg(w)));
    const Variant out(-24.0), in(24.0), valueOut(-240.0), value(240.0), price(120.0);
    const Variant date(platform::DateTime::FromDate(QDate(2026, 1, 5)));
    tallybench::RawLoop(state, c, true, [&] {
        for (int k = 0; k < Lines; ++k) {
            const Variant part(1 + k * Spread);
            if (tallybench::ExecuteOnce(source, {out, valueOut, date, part, in}) != 1
                || tallybench::ExecuteOnce(target, {in, value, in, value, in, date, part, codes[k % (Warehouses - 1)]}) != 1
                || tallybench::ExecuteOnce(cost, {price, value, value, Variant(k + 1)}) != 1)
                state.SkipWithError("a row did not change");
        }
    });
}

void BM_CountApprovalDates(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, 3504, 1);
}

// The count dates by hand: one UPDATE per counted row.
void BM_RawDateUpdates(benchmark::State& state)
{
    Connection& c = *Shared().connection;
    platform::sql::Statement dates = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCntDate = ?, InvCntint = ?, InvNextCntDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = 'W1'"));
    const Variant counted(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    const Variant next(platform::DateTime::FromDate(QDate(2026, 3, 12)));
    const Variant days(7);
    tallybench::RawLoop(state, c, true, [&] {
        for (int k = 0; k < Lines; ++k)
            if (tallybench::ExecuteOnce(dates, {counted, days, next, Variant(1 + k * Spread)}) != 1)
                state.SkipWithError("a row did not change");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_TransferApproval", BM_TransferApproval)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawTransferUpdates", BM_RawTransferUpdates)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CountApprovalDates", BM_CountApprovalDates)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawDateUpdates", BM_RawDateUpdates)->Unit(benchmark::kMillisecond);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_TransferApproval", "BM_RawTransferUpdates"},
                                      {"BM_CountApprovalDates", "BM_RawDateUpdates"}});
}
