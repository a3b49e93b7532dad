// The approval hook of a 1 000-line stock receipt from a supplier (3512)
// drawn from 50 purchase receipts' lines still to go into stock (OpenWH)
// against the raw UPDATEs it implies, in the same run, over 100 000
// purchase receipts with 1 000 000 lines (bench_stockreceipt). The stock
// receipt's line k (one box of 12 pieces of item k % 100 + 1, amount 36)
// takes from line k / 50 % 10 + 1 of purchase receipt k % 50 + 1 (in
// pieces): two lines per source line, which the hook sums first. The raw
// side is what an application would write by hand for the same effect: the
// header mark, the start of the receipt's lines (ItStatus "N"), the read
// of the lines with their source lines' units and the box conversion, one
// guarded UPDATE per source line taken, the WHOpening
// of each of the 50 sources, the read of the lines to book with their
// items' units and amounts, one UPDATE per line of its warehouse row and of
// its plant row (in the rows' unit, at the line's amount, the average
// price); prepared once, in one transaction (and the same under one
// savepoint, as the hook runs). Each iteration runs in a transaction rolled
// back afterwards. Goal: the hook stays within 1.5x the raw statements.
//
// The source line table carries the columns the hook reads and writes; the
// stock, item, unit and stock receipt tables are the tree's own.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_stockreceipt) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/RawSourceTake.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/StockIssue.h"

#include <QCoreApplication>


using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Receipts = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int TakingLines = 1000;
constexpr int Sources = 50;
constexpr int Taker = 1;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("stockreceipt")
    {
        for (const char* table : {"T0100045", "T0100046", "T0101010", "T0101013", "T0101015", "T0330200", "T0351200",
                                  "T0351220"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        query->ExecuteStatement(QStringLiteral(
                                    "CREATE TABLE T0330220 (RowID int NOT NULL PRIMARY KEY, DocEntry int NOT NULL, "
                                    "DocIt int NOT NULL, ItNum int NULL, PartID int NULL, PartCode nvarchar(40) NULL, "
                                    "UMCode nvarchar(8) NULL, Qty numeric(19,6) NOT NULL DEFAULT 0, "
                                    "OpenQty numeric(19,6) NOT NULL DEFAULT 0, OpenWH numeric(19,6) NOT NULL DEFAULT 0)"),
                                {});
        query->ExecuteStatement(QStringLiteral("CREATE UNIQUE INDEX UX_T0330220_Line ON T0330220 (DocEntry, DocIt)"), {});
        Fill();
    }

    void Fill()
    {
        const QStringList rows{
            // Approved purchase receipts without ImmStocks: ten lines
            // each, wholly to go into stock.
            Numbers(Receipts) + QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocStatus, "
                                               "SupplierID, WHOpening) SELECT n, 3302, 'PR' || n, 'AC', 1, 'N' FROM g"),
            Numbers(Receipts * LinesEach) +
                QStringLiteral("INSERT INTO T0330220 (RowID, DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, "
                               "OpenQty, OpenWH) SELECT n, (n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, "
                               "(n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 100, 100, 100 FROM g")
                    .arg(LinesEach)
                    .arg(Items),
            // The stock receipt being approved: 1 000 lines of one box each.
            QStringLiteral("INSERT INTO T0351200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, FTCode, "
                           "WHCode) VALUES (%1, 3512, 'IS-NEW', '2026-03-05', 'AC', 1, '01', 'W1')")
                .arg(Taker),
            Numbers(TakingLines) +
                QStringLiteral("INSERT INTO T0351220 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                               "ItTotal, BaseType, BaseEntry, BaseIt, BaseRef, FTCode, WHCode) "
                               "SELECT %1, n, n, (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'BOX', 1, 1, 36, 3302, "
                               "(n - 1) % %3 + 1, (n - 1) / %3 % %4 + 1, 'PR', '01', 'W1' FROM g")
                    .arg(Taker)
                    .arg(Items)
                    .arg(Sources)
                    .arg(LinesEach),
        };
        ScratchDb::Fill(tallybench::ItemRows(Items, true, true) + rows);
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_ApprovalHook(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, StockIssue::FromSupplier, Taker, false);
}

// The same effect written by hand (see the file's comment); prepared once,
// bound per row, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement mark = c.Prepare(
        QStringLiteral("UPDATE T0351200 SET StockTag = 1 WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"));
    platform::sql::Statement start = c.Prepare(QStringLiteral(
        "UPDATE T0351220 SET ItStatus = 'N' WHERE DocEntry = ? AND (ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')"));
    platform::sql::Statement read = c.Prepare(QStringLiteral(
        "SELECT L.DocIt, L.Qty, L.UMCode, L.BaseEntry, L.BaseIt, S.UMCode, C.Gene FROM T0351220 L "
        "INNER JOIN T0330220 S ON S.DocEntry = L.BaseEntry AND S.DocIt = L.BaseIt "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.BaseType = 3302 AND L.BaseEntry > 0 ORDER BY L.DocIt"));
    platform::sql::Statement take = c.Prepare(QStringLiteral(
        "UPDATE T0330220 SET OpenWH = OpenWH - ? WHERE DocEntry = ? AND DocIt = ? AND OpenWH >= ?"));
    platform::sql::Statement flag = c.Prepare(QStringLiteral(
        "UPDATE T0330200 SET WHOpening = CASE WHEN NOT EXISTS (SELECT 1 FROM T0330220 L WHERE L.DocEntry = ? AND "
        "L.OpenWH > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM T0330220 L WHERE L.DocEntry = ? AND L.OpenWH <> L.Qty) "
        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"));
    platform::sql::Statement booked = c.Prepare(QStringLiteral(
        "SELECT L.PartID, L.Qty, L.UMCode, P.UMCode, C.Gene, CASE WHEN H.FreeTag = 1 THEN 0 ELSE L.ItTotal END "
        "FROM T0351220 L INNER JOIN T0351200 H ON H.DocEntry = L.DocEntry INNER JOIN T0101010 P ON P.PartID = L.PartID "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"));
    tallybench::StockIn stock(c);
    const Variant date(QStringLiteral("2026-03-05"));
    tallybench::RawLoop(state, c, savepoint, [&] {
        if (tallybench::ExecuteOnce(mark, {Variant(Taker)}) != 1)
            state.SkipWithError("the receipt was not marked");
        if (tallybench::ExecuteOnce(start, {Variant(Taker)}) != TakingLines)
            state.SkipWithError("the receipt's lines were not started");
        tallybench::TakeSteps(
            state, tallybench::ReadSteps(read, Variant(Taker)), take, flag,
            [](const std::pair<int, int>& source, const tallybench::RawStep& step) {
                const Variant qty = step.qty.ToVariant();
                return QList<Variant>{qty, Variant(source.first), Variant(source.second), qty};
            },
            size_t(Sources * LinesEach), size_t(Sources));
        stock.Book(state, tallybench::ReadBookings(booked, Variant(Taker), true), date);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
