// The approval of a 1 000-line stock transfer and the count dates of a
// 1 000-line stock count's approval, each against the raw UPDATEs of the
// same rows in the same run, over 100 000 items with a stock row in each of
// ten warehouses (1 000 000 warehouse rows), a plant row and a box row
// each, and 100 000 transfers and 100 000 counts. Goal: each stays within
// 1.5x its raw statements.
//
// The transfer's line k takes 2 boxes of item 1 + k * 100 from W1 into
// W(k % 9 + 2) of the same plant, under quantity control. Its raw side
// (BM_RawTransferUpdates) does what a careful hand-written transfer must do
// for the same rows, in the plainest form: it reads the header (plant,
// warehouse, date, ImmStocks) and the lines, each line's item (stock unit,
// stock flag) and the factor of the line's unit, every read a SELECT by key
// prepared once, and then runs the guarded source UPDATE, the destination
// UPDATE and the line's cost UPDATE per line with the values read, under
// one savepoint in the caller's transaction as the approval runs: the same
// work as the approval, not less. BM_RawTransferWrites is the UPDATEs alone
// under the savepoint, their values known beforehand. The count's lines count their items in W1 with no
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

#include <optional>
#include <vector>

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
// destination increment with its average price, the line's cost; with
// `reads`, after the reads of the file's comment and binding what they
// gave, else with the values known beforehand.
void RawTransfer(benchmark::State& state, bool reads)
{
    using platform::Decimal;
    Connection& c = *Shared().connection;
    platform::sql::Statement source = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ? AND InvCurr >= ?"));
    platform::sql::Statement target = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr + ?, InvAvgValue = COALESCE(InvAvgValue, 0) + ?, "
        "InvAvgPrice = CASE WHEN InvCurr + ? > 0 THEN (COALESCE(InvAvgValue, 0) + ?) / (InvCurr + ?) ELSE InvAvgPrice END, "
        "InvInDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvUM = ?"));
    platform::sql::Statement cost = c.Prepare(QStringLiteral(
        "UPDATE T0350320 SET PostPrice = ?, PostTotal = ?, PostTotalFC = ?, OpenQty = 0, OpenStocks = 0 "
        "WHERE DocEntry = ? AND DocIt = ?"));
    platform::sql::Statement header = c.Prepare(
        QStringLiteral("SELECT FTCode, WHCode, DocDate, ImmStocks FROM T0350300 WHERE DocEntry = ?"));
    platform::sql::Statement lineRead = c.Prepare(QStringLiteral(
        "SELECT DocIt, PartID, Qty, UMCode, ToFTCode, ToWHCode, FromMRP, BaseIt FROM T0350320 WHERE DocEntry = ? "
        "ORDER BY DocIt"));
    tallybench::RawItemReads items(c);

    struct Line {
        Variant docIt, part, in, out, unit, toFT, toWH;
    };
    const Variant doc(1);
    const auto text = [](const platform::sql::Statement& st, int column) {
        return st.IsNull(column) ? QString() : st.Value(column).ToString().trimmed();
    };
    // The lines as the UPDATEs bind them, when known beforehand.
    std::vector<Line> known;
    for (int k = 0; k < Lines; ++k)
        known.push_back({Variant(k + 1), Variant(1 + k * Spread), Variant(24.0), Variant(-24.0),
                         Variant(QStringLiteral("PCS")), Variant(QStringLiteral("01")),
                         Variant(QStringLiteral("W%1").arg(k % (Warehouses - 1) + 2))});
    const Variant knownDate(platform::DateTime::FromDate(QDate(2026, 1, 5)));
    const Variant knownFT(QStringLiteral("01")), knownWH(QStringLiteral("W1"));
    const Variant valueOut(-240.0), value(240.0), price(120.0);
    std::vector<Line> read;
    read.reserve(Lines);
    tallybench::RawLoop(state, c, true, [&] {
        const std::vector<Line>* lines = &known;
        Variant date = knownDate, ft = knownFT, wh = knownWH;
        if (reads) {
            header.BindAll({doc});
            if (!header.Next() || header.IsNull(3) || !header.Value(3).ToBool()) {
                state.SkipWithError("the transfer has no header or moves no stock");
                return;
            }
            ft = Variant(text(header, 0));
            wh = Variant(text(header, 1));
            date = header.Value(2);
            header.Reset();
            read.clear();
            lineRead.BindAll({doc});
            while (lineRead.Next()) {
                const Decimal qty = Decimal::FromVariant(lineRead.Value(2));
                if (qty.Sign() == 0 || lineRead.IsNull(1))
                    continue;
                if (!lineRead.IsNull(6) && lineRead.Value(6).ToBool() && !lineRead.IsNull(7)) {
                    state.SkipWithError("a line names a demand, which the raw side does not write back");
                    return;
                }
                const Variant part = lineRead.Value(1);
                const tallybench::RawItemReads::StockLine line = items.StockLineOf(part, text(lineRead, 3), qty);
                if (line.error) {
                    state.SkipWithError(line.error);
                    return;
                }
                if (!line.pieces)
                    continue;
                const std::optional<Decimal>& pieces = line.pieces;
                read.push_back({lineRead.Value(0), part, pieces->ToVariant(), (-*pieces).ToVariant(), Variant(line.unit),
                                Variant(text(lineRead, 4)), Variant(text(lineRead, 5))});
            }
            lineRead.Reset();
            lines = &read;
        }
        for (const Line& l : *lines) {
            if (tallybench::ExecuteOnce(source, {l.out, valueOut, date, l.part, ft, wh, l.unit, l.in}) != 1
                || tallybench::ExecuteOnce(target, {l.in, value, l.in, value, l.in, date, l.part, l.toFT, l.toWH, l.unit}) != 1
                || tallybench::ExecuteOnce(cost, {price, value, value, doc, l.docIt}) != 1)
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
    benchmark::RegisterBenchmark("BM_RawTransferUpdates", [](benchmark::State& state) { RawTransfer(state, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawTransferWrites", [](benchmark::State& state) { RawTransfer(state, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CountApprovalDates", BM_CountApprovalDates)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawDateUpdates", BM_RawDateUpdates)->Unit(benchmark::kMillisecond);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_TransferApproval", "BM_RawTransferUpdates"},
                                      {"BM_TransferApproval", "BM_RawTransferWrites"},
                                      {"BM_CountApprovalDates", "BM_RawDateUpdates"}});
}
