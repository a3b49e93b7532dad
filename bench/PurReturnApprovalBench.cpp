// The approval hook of a 1 000-line purchase return with ImmStocks under
// the stock control (CTRQTY) drawn from 50 purchase invoices, against the
// raw UPDATEs of stock and sources it implies, in the same run, over
// 100 000 invoices with 1 000 000 lines (bench_purreturn). The return's
// line k (one piece of item k % 100 + 1) takes from line k / 50 % 10 + 1
// of invoice k % 50 + 1 (its returnable OReturnQty): two lines per invoice
// line, which the hook sums first. The raw side is what an application
// would write by hand for the same effect: the header mark with the
// provisional value (OpenDlvBalance := NetTotal) and flags, the start of
// its lines (ItStatus "N", OpenWH := Qty), the read of the lines with
// their invoice lines' units, one guarded UPDATE per invoice line taken
// (OReturnQty never below 0), the ReturnOpening of each of the 50
// invoices, the supplier's row lock and ReturnBalance, the ImmStocks read,
// the read of the lines to take out with their items' units, one guarded
// UPDATE per line of its warehouse row (InvCurr >= the quantity) and one
// of its plant row at the rows' average price, the lines' OpenWH and the
// header's WHOpening; prepared once, in one transaction (and the same
// under one savepoint, as the hook runs). Each iteration runs in a
// transaction rolled back afterwards. Goal: the hook stays within 1.5x the
// raw statements.
//
// Every table is the tree's own (server/accountset/sql/schema, the column
// sets expanded).
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_purreturn) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/RawSourceTake.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"

#include <QCoreApplication>


using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Invoices = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int ReturnLines = 1000;
constexpr int Sources = 50;
constexpr int Return = 1;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("purreturn")
    {
        for (const char* table : {"T0100045", "T0100046", "T0101010", "T0101013", "T0101015", "T0103010", "T0330300",
                                  "T0330320", "T0330400", "T0330420"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        Fill();
    }

    void Fill()
    {
        const QStringList rows{
            QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S01', '供应商')"),
            // Approved invoices, received and stocked, ten lines each
            // with 10 returnable.
            Numbers(Invoices) + QStringLiteral("INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, "
                                               "UpdOpening, IntoOpening, ReturnOpening) "
                                               "SELECT n, 3303, 'PI' || n, 'AC', 1, 'C', 'C', 'N' FROM g"),
            Numbers(Invoices * LinesEach) +
                QStringLiteral("INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                               "OReturnQty, Price, ExchRate) SELECT (n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, "
                               "(n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 10, 0, 10, 3, 1 FROM g")
                    .arg(LinesEach)
                    .arg(Items),
            // The return being approved: 1 000 lines of one piece each.
            QStringLiteral("INSERT INTO T0330400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, NetTotal, "
                           "DocTotal, ImmStocks, FTCode, WHCode) VALUES (%1, 3304, 'PT-NEW', '2026-03-05', 'AC', 1, "
                           "3000, 3000, 1, '01', 'W1')")
                .arg(Return),
            Numbers(ReturnLines) +
                QStringLiteral("INSERT INTO T0330420 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                               "Price, ExchRate, BaseType, BaseEntry, BaseIt, BaseRef, FTCode, WHCode) "
                               "SELECT %1, n, n, (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 1, 1, 3, 1, "
                               "3303, (n - 1) % %3 + 1, (n - 1) / %3 % %4 + 1, 'PI', '01', 'W1' FROM g")
                    .arg(Return)
                    .arg(Items)
                    .arg(Sources)
                    .arg(LinesEach),
        };
        ScratchDb::Fill(tallybench::ItemRows(Items, false, true) + rows);
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_ApprovalHook(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, StockIssue::PurReturn, Return);
}

// The same effect written by hand (see the file's comment); prepared once,
// bound per row, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement mark = c.Prepare(QStringLiteral(
        "UPDATE T0330400 SET StockTag = 1, OpenDlvBalance = COALESCE(NetTotal, 0), UpdOpening = 'N', WHOpening = 'N' "
        "WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"));
    platform::sql::Statement start = c.Prepare(QStringLiteral(
        "UPDATE T0330420 SET ItStatus = 'N' WHERE DocEntry = ? AND (ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')"));
    platform::sql::Statement openAll = c.Prepare(QStringLiteral("UPDATE T0330420 SET OpenWH = Qty WHERE DocEntry = ?"));
    platform::sql::Statement read = c.Prepare(QStringLiteral(
        "SELECT L.DocIt, L.Qty, L.UMCode, L.BaseEntry, L.BaseIt, S.UMCode, C.Gene FROM T0330420 L "
        "INNER JOIN T0330320 S ON S.DocEntry = L.BaseEntry AND S.DocIt = L.BaseIt "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.BaseType = 3303 AND L.BaseEntry > 0 ORDER BY L.DocIt"));
    platform::sql::Statement take = c.Prepare(QStringLiteral(
        "UPDATE T0330320 SET OReturnQty = OReturnQty - ? WHERE DocEntry = ? AND DocIt = ? AND OReturnQty >= ?"));
    platform::sql::Statement flag = c.Prepare(QStringLiteral(
        "UPDATE T0330300 SET ReturnOpening = CASE WHEN NOT EXISTS (SELECT 1 FROM T0330320 L WHERE L.DocEntry = ? AND "
        "L.OReturnQty > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM T0330320 L WHERE L.DocEntry = ? AND L.OReturnQty <> L.Qty) "
        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"));
    platform::sql::Statement header = c.Prepare(QStringLiteral("SELECT SupplierID, OpenDlvBalance FROM T0330400 WHERE DocEntry = ?"));
    platform::sql::Statement lock = c.Prepare(QStringLiteral("UPDATE T0103010 SET SupplierID = SupplierID WHERE SupplierID = ?"));
    platform::sql::Statement balance =
        c.Prepare(QStringLiteral("UPDATE T0103010 SET ReturnBalance = COALESCE(ReturnBalance, 0) + ? WHERE SupplierID = ?"));
    platform::sql::Statement immediate = c.Prepare(QStringLiteral("SELECT ImmStocks FROM T0330400 WHERE DocEntry = ?"));
    platform::sql::Statement booked = c.Prepare(QStringLiteral(
        "SELECT L.PartID, L.Qty, L.UMCode, P.UMCode, C.Gene FROM T0330420 L "
        "INNER JOIN T0101010 P ON P.PartID = L.PartID LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"));
    platform::sql::Statement warehouse = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = CASE WHEN InvAvgPrice IS NULL THEN InvAvgValue "
        "ELSE COALESCE(InvAvgValue, 0) - ? * InvAvgPrice END, InvOutDate = ? "
        "WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = 'W1' AND InvUM = ? AND InvCurr >= ?"));
    platform::sql::Statement plant = c.Prepare(QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, FTAvgValue = CASE WHEN FTAvgPrice IS NULL "
        "THEN FTAvgValue ELSE COALESCE(FTAvgValue, 0) - ? * FTAvgPrice END, FTOutDate = ? "
        "WHERE FTPartID = ? AND FTFTCode = '01' AND FTUM = ?"));
    platform::sql::Statement openWH = c.Prepare(QStringLiteral("UPDATE T0330420 SET OpenWH = 0 WHERE DocEntry = ?"));
    platform::sql::Statement whOpening = c.Prepare(QStringLiteral(
        "UPDATE T0330400 SET WHOpening = CASE WHEN NOT EXISTS (SELECT 1 FROM T0330420 L WHERE L.DocEntry = ? AND "
        "L.OpenWH > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM T0330420 L WHERE L.DocEntry = ? AND L.OpenWH <> L.Qty) "
        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"));
    const Variant date(QStringLiteral("2026-03-05"));
    using tallybench::ExecuteOnce;
    tallybench::RawLoop(state, c, savepoint, [&] {
        if (ExecuteOnce(mark, {Variant(Return)}) != 1)
            state.SkipWithError("the return was not marked");
        if (ExecuteOnce(start, {Variant(Return)}) != ReturnLines)
            state.SkipWithError("the return's lines did not start");
        ExecuteOnce(openAll, {Variant(Return)});
        tallybench::TakeSteps(
            state, tallybench::ReadSteps(read, Variant(Return)), take, flag,
            [](const std::pair<int, int>& source, const tallybench::RawStep& step) {
                const Variant qty = step.qty.ToVariant();
                return QList<Variant>{qty, Variant(source.first), Variant(source.second), qty};
            },
            size_t(Sources * LinesEach), size_t(Sources));
        Variant supplier, open;
        header.BindAll({Variant(Return)});
        if (header.Next()) {
            supplier = header.Value(0);
            open = header.Value(1);
        }
        header.Reset();
        ExecuteOnce(lock, {supplier});
        ExecuteOnce(balance, {open, supplier});
        immediate.BindAll({Variant(Return)});
        if (!immediate.Next() || !immediate.Value(0).ToBool())
            state.SkipWithError("the return does not leave stock");
        immediate.Reset();
        for (const tallybench::Booking& b : tallybench::ReadBookings(booked, Variant(Return), false)) {
            if (ExecuteOnce(warehouse, {b.qty, b.qty, date, b.part, b.unit, b.qty}) != 1)
                state.SkipWithError("a warehouse row did not change");
            if (ExecuteOnce(plant, {b.qty, b.qty, b.qty, date, b.part, b.unit}) != 1)
                state.SkipWithError("a plant row did not change");
        }
        ExecuteOnce(openWH, {Variant(Return)});
        ExecuteOnce(whOpening, {Variant(Return), Variant(Return), Variant(Return)});
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
