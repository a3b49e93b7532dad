// The approval hook of a 1 000-line purchase receipt with ImmStocks drawn
// from 50 purchase orders against the raw UPDATEs it implies, in the same
// run, over 100 000 orders with 1 000 000 lines (bench_purreceipt). The
// receipt's line k (one box of 12 pieces of item k % 100 + 1 at 36) takes
// from line k / 50 % 10 + 1 of order k % 50 + 1 (in pieces): two lines per
// order line, which the hook sums first; the order lines allow 10 %
// over-receipt. The raw side is what an application would write by hand for
// the same effect: the header mark with the open delivery amount and
// flags, the start of its lines (ItStatus "N"), the read of the receipt's
// lines with their order lines' units and the box conversion, one
// guarded UPDATE per order line taken (open and received quantities,
// state, target), the DlvStatus of each of the 50
// orders, the supplier's row lock and DlvBalance, the read of the lines to
// book with their items' units, one UPDATE per line of its warehouse row
// and of its plant row (in the rows' unit, at the line's amount, the
// average price), the lines' OpenWH and the header's WHOpening; prepared
// once, in one transaction (and the same under one savepoint, as the hook
// runs). Each iteration runs in a transaction rolled back afterwards.
// Goal: the hook stays within 1.5x the raw statements.
//
// The order and receipt line tables carry the columns the hook reads and
// writes; the stock, item, unit, supplier and receipt header tables are the
// tree's own.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_purreceipt) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/RawSourceTake.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/StockIssue.h"

#include <QCoreApplication>


using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Orders = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int ReceiptLines = 1000;
constexpr int Sources = 50;
constexpr int Receipt = 1;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("purreceipt")
    {
        for (const char* table : {"T0100045", "T0100046", "T0101010", "T0101013", "T0101015", "T0103010", "T0330200"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        const QString line = QStringLiteral(
            "CREATE TABLE %1 (RowID int NOT NULL PRIMARY KEY, DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, "
            "ItStatus nvarchar(1) NULL, PartID int NULL, PartCode nvarchar(40) NULL, UMCode nvarchar(8) NULL, "
            "Qty numeric(19,6) NOT NULL DEFAULT 0, OpenQty numeric(19,6) NOT NULL DEFAULT 0, "
            "OpenWH numeric(19,6) NOT NULL DEFAULT 0, Price numeric(19,6) NULL, ExchRate numeric(19,6) NULL, "
            "BaseType int NULL, BaseEntry int NULL, BaseIt int NULL, BaseRef nvarchar(40) NULL, TargetType int NULL, "
            "TargetEntry int NULL, TargetIt int NULL, TargetRef nvarchar(40) NULL, ReceiveQty numeric(19,6) NULL, "
            "WaitFluc numeric(19,6) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL)");
        for (const char* table : {"T0330120", "T0330220"}) {
            query->ExecuteStatement(line.arg(QLatin1String(table)), {});
            query->ExecuteStatement(QStringLiteral("CREATE UNIQUE INDEX UX_%1_Line ON %1 (DocEntry, DocIt)").arg(QLatin1String(table)),
                                    {});
        }
        query->ExecuteStatement(QStringLiteral("CREATE TABLE T0330100 (DocEntry int NOT NULL PRIMARY KEY, DocNum nvarchar(40) "
                                               "NULL, DocStatus nvarchar(2) NOT NULL DEFAULT 'CG', SupplierID int NULL, "
                                               "DlvStatus nvarchar(1) NOT NULL DEFAULT '0')"),
                                {});
        Fill();
    }

    void Fill()
    {
        const QStringList rows{
            QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S01', '供应商')"),
            // Approved orders, ten started lines each, 10 % over-receipt.
            Numbers(Orders) + QStringLiteral("INSERT INTO T0330100 (DocEntry, DocNum, DocStatus, SupplierID, "
                                             "DlvStatus) SELECT n, 'PO' || n, 'AC', 1, 'N' FROM g"),
            Numbers(Orders * LinesEach) +
                QStringLiteral("INSERT INTO T0330120 (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                               "Qty, OpenQty, Price, WaitFluc) SELECT n, (n - 1) / %1 + 1, (n - 1) % %1 + 1, "
                               "(n - 1) % %1 + 1, 'N', (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 100, 100, 3, "
                               "10 FROM g")
                    .arg(LinesEach)
                    .arg(Items),
            // The receipt being approved: 1 000 lines of one box each.
            QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, DocTotal, "
                           "ImmStocks, FTCode, WHCode) VALUES (%1, 3302, 'PR-NEW', '2026-03-05', 'AC', 1, 36000, 1, "
                           "'01', 'W1')")
                .arg(Receipt),
            Numbers(ReceiptLines) +
                QStringLiteral("INSERT INTO T0330220 (RowID, DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, "
                               "OpenQty, OpenWH, Price, ExchRate, BaseType, BaseEntry, BaseIt, BaseRef, FTCode, WHCode) "
                               "SELECT n, %1, n, n, (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'BOX', 1, 1, 1, 36, 1, "
                               "3301, (n - 1) % %3 + 1, (n - 1) / %3 % %4 + 1, 'PO', '01', 'W1' FROM g")
                    .arg(Receipt)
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
    tallybench::ApprovalLoop(state, *Shared().connection, StockIssue::PurReceipt, Receipt, false);
}

// The same effect written by hand (see the file's comment); prepared once,
// bound per row, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement mark = c.Prepare(QStringLiteral(
        "UPDATE T0330200 SET StockTag = 1, OpenDlvBalance = DocTotal, UpdOpening = 'N', WHOpening = 'N' "
        "WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"));
    platform::sql::Statement number = c.Prepare(QStringLiteral("SELECT DocNum, SupplierID, OpenDlvBalance FROM T0330200 "
                                                               "WHERE DocEntry = ?"));
    platform::sql::Statement start = c.Prepare(QStringLiteral(
        "UPDATE T0330220 SET ItStatus = 'N' WHERE DocEntry = ? AND (ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')"));
    platform::sql::Statement read = c.Prepare(QStringLiteral(
        "SELECT L.DocIt, L.Qty, L.UMCode, L.BaseEntry, L.BaseIt, S.UMCode, C.Gene FROM T0330220 L "
        "INNER JOIN T0330120 S ON S.DocEntry = L.BaseEntry AND S.DocIt = L.BaseIt "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.BaseType = 3301 AND L.BaseEntry > 0 ORDER BY L.DocIt"));
    platform::sql::Statement take = c.Prepare(QStringLiteral(
        "UPDATE T0330120 SET OpenQty = CASE WHEN OpenQty >= ? THEN OpenQty - ? ELSE 0 END, "
        "ReceiveQty = COALESCE(ReceiveQty, 0) + ?, ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END, "
        "TargetType = 3302, TargetEntry = ?, TargetIt = ?, TargetRef = ? WHERE DocEntry = ? AND DocIt = ? AND "
        "OpenQty + Qty * COALESCE(WaitFluc, 0) / 100 >= ?"));
    platform::sql::Statement flag = c.Prepare(QStringLiteral(
        "UPDATE T0330100 SET DlvStatus = CASE WHEN NOT EXISTS (SELECT 1 FROM T0330120 L WHERE L.DocEntry = ? AND "
        "L.OpenQty > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM T0330120 L WHERE L.DocEntry = ? AND L.OpenQty <> L.Qty) "
        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"));
    platform::sql::Statement lock = c.Prepare(QStringLiteral("UPDATE T0103010 SET SupplierID = SupplierID WHERE SupplierID = ?"));
    platform::sql::Statement balance =
        c.Prepare(QStringLiteral("UPDATE T0103010 SET DlvBalance = COALESCE(DlvBalance, 0) + ? WHERE SupplierID = ?"));
    platform::sql::Statement booked = c.Prepare(QStringLiteral(
        "SELECT L.PartID, L.Qty, L.UMCode, P.UMCode, C.Gene, L.Price * L.ExchRate * L.Qty FROM T0330220 L "
        "INNER JOIN T0101010 P ON P.PartID = L.PartID LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"));
    tallybench::StockIn stock(c);
    platform::sql::Statement openWH = c.Prepare(QStringLiteral("UPDATE T0330220 SET OpenWH = 0 WHERE DocEntry = ?"));
    platform::sql::Statement whOpening = c.Prepare(QStringLiteral(
        "UPDATE T0330200 SET WHOpening = CASE WHEN NOT EXISTS (SELECT 1 FROM T0330220 L WHERE L.DocEntry = ? AND "
        "L.OpenWH > 0) THEN 'C' ELSE 'Y' END WHERE DocEntry = ?"));
    const Variant date(QStringLiteral("2026-03-05"));
    tallybench::RawLoop(state, c, savepoint, [&] {
        if (tallybench::ExecuteOnce(mark, {Variant(Receipt)}) != 1)
            state.SkipWithError("the receipt was not marked");
        number.BindAll({Variant(Receipt)});
        QString docNum;
        Variant supplier, open;
        if (number.Next()) {
            docNum = number.Value(0).ToString();
            supplier = number.Value(1);
            open = number.Value(2);
        }
        number.Reset();
        if (tallybench::ExecuteOnce(start, {Variant(Receipt)}) != ReceiptLines)
            state.SkipWithError("the receipt's lines did not start");
        tallybench::TakeSteps(
            state, tallybench::ReadSteps(read, Variant(Receipt)), take, flag,
            [&](const std::pair<int, int>& source, const tallybench::RawStep& step) {
                const Variant qty = step.qty.ToVariant();
                return QList<Variant>{qty, qty, qty, qty, Variant(Receipt), Variant(step.docIt),
                                      Variant(docNum + u'-' + QString::number(step.docIt)), Variant(source.first),
                                      Variant(source.second), qty};
            },
            size_t(Sources * LinesEach), size_t(Sources));
        tallybench::ExecuteOnce(lock, {supplier});
        tallybench::ExecuteOnce(balance, {open, supplier});
        stock.Book(state, tallybench::ReadBookings(booked, Variant(Receipt), true), date);
        tallybench::ExecuteOnce(openWH, {Variant(Receipt)});
        tallybench::ExecuteOnce(whOpening, {Variant(Receipt), Variant(Receipt)});
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
