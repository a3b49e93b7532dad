// The approval of a 1 000-line retail sale (8109) on the server against the
// raw statements it implies, in the same run, over 100 000 retail sales
// with 1 000 000 lines and 100 000 items with a stock row in each of ten
// warehouses (1 000 000 warehouse rows), a plant row and a box conversion
// each (bench_retailapproval). The sale's line k is one box (12 pieces) of
// its own item from warehouse k % 10 + 1; stock control is on. The hook
// marks the sale once (StockTag, PayTo from ShipTo, FixDate from DueDate),
// starts its lines, looks for lines naming a source (none) and takes every
// line out of its warehouse and plant row in the rows' unit. The raw side
// is what an application would write by hand for the same effect: the
// mark, the start of the lines, the read of the lines with their box
// conversion, the guarded warehouse UPDATE and the plant UPDATE of each
// line; prepared once, in one transaction (and the same under one
// savepoint, as the hook runs). Each iteration runs in a transaction rolled
// back afterwards. Goal: the hook stays within 2x the raw statements. The
// inventory record of the approval is the client's save (the trade base's
// stock archive through its provider) and the posting is measured apart
// (bench_salposting); neither is part of this hook.
//
// The tables carry the columns the hook reads and writes (the rest of a
// trade document's columns would only widen both sides' rows alike).
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_retailapproval) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/ScratchDb.h"
#include "platform/core/Decimal.h"
#include "platform/sql/Connection.h"
#include "server/routines/StockIssue.h"

#include <QCoreApplication>
#include <QDate>

using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Items = 100000;
constexpr int Warehouses = 10;
constexpr int Sales = 100000;
constexpr int LinesEach = 10;
constexpr int SaleLines = 1000;
constexpr int Spread = Items / SaleLines;
// The sale being approved, after the stored ones.
constexpr int Sale = Sales + 1;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("retailapproval")
    {
        for (const char* table : {"T0100030", "T0100045", "T0100046", "T0101010", "T0101013", "T0101015"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        query->ExecuteStatement(QStringLiteral(
            "CREATE TABLE T0810900 (DocEntry int NOT NULL PRIMARY KEY, ObjType int NULL, DocNum nvarchar(40) NULL, "
            "DocDate datetime NULL, DocStatus nvarchar(2) NOT NULL DEFAULT 'CG', CustomerID int NULL, "
            "StockTag bit NOT NULL DEFAULT 0, DocTotal numeric(19,6) NULL, DueDate datetime NULL, FixDate datetime NULL, "
            "ShipTo nvarchar(200) NULL, PayTo nvarchar(200) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL)"),
                                {});
        query->ExecuteStatement(QStringLiteral(
            "CREATE TABLE T0810920 (RowID int NOT NULL PRIMARY KEY, DocEntry int NOT NULL, DocIt int NOT NULL, "
            "ItNum int NULL, ItStatus nvarchar(1) NULL, PartID int NULL, PartCode nvarchar(40) NULL, UMCode nvarchar(8) NULL, "
            "Qty numeric(19,6) NOT NULL DEFAULT 0, Price numeric(19,6) NULL, BaseType int NULL, BaseEntry int NULL, "
            "BaseIt int NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL)"),
                                {});
        query->ExecuteStatement(QStringLiteral("CREATE UNIQUE INDEX UX_T0810920_Line ON T0810920 (DocEntry, DocIt)"), {});
        Fill();
    }

    void Fill()
    {
        const QString items = Numbers(Items);
        const QStringList head{
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"),
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"),
            Numbers(Warehouses) + QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) "
                                                 "SELECT n, '01', 'W' || n, '仓库' || n FROM g"),
            items + QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
                                   "SELECT n, 'P' || n, '零件' || n, 'PCS', 1 FROM g"),
            items + QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                   "SELECT n, n, 'BOX', 'Q', 1, 12, 'PCS', 12 FROM g"),
        };
        const QStringList rows{
            // The stored retail sales, approved, ten lines each.
            Numbers(Sales) + QStringLiteral("INSERT INTO T0810900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, "
                                            "CustomerID, StockTag, FTCode, WHCode) SELECT n, 8109, 'SP' || n, "
                                            "'2026-02-01', 'AC', n % 997, 1, '01', 'W1' FROM g"),
            Numbers(Sales * LinesEach) +
                QStringLiteral("INSERT INTO T0810920 (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                               "Qty, Price, FTCode, WHCode) SELECT n, (n - 1) / %1 + 1, (n - 1) % %1 + 1, "
                               "(n - 1) % %1 + 1, 'N', (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 1, 3, "
                               "'01', 'W1' FROM g")
                    .arg(LinesEach)
                    .arg(Items),
            // The sale being approved: 1 000 lines of one box each.
            QStringLiteral("INSERT INTO T0810900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocTotal, "
                           "DueDate, ShipTo, FTCode, WHCode) VALUES (%1, 8109, 'SP-NEW', '2026-03-05', 'AC', 1, "
                           "36000, '2026-03-05', '柜台自提', '01', 'W1')")
                .arg(Sale),
            Numbers(SaleLines) +
                QStringLiteral("INSERT INTO T0810920 (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                               "Qty, Price, FTCode, WHCode) SELECT %1 + n, %2, n, n, '0', 1 + (n - 1) * %3, "
                               "'P' || (1 + (n - 1) * %3), 'BOX', 1, 36, '01', 'W' || ((n - 1) % %4 + 1) FROM g")
                    .arg(Sales * LinesEach)
                    .arg(Sale)
                    .arg(Spread)
                    .arg(Warehouses),
        };
        ScratchDb::Fill(head + tallybench::SpreadStockRows(Items, Warehouses) + rows);
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_ApprovalHook(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, StockIssue::SalesRetail, Sale);
}

// The same effect written by hand: the mark (StockTag, PayTo, FixDate), the
// lines started, the lines read with their box conversion (as any
// hand-written approval must, to know how much leaves in the rows' unit),
// then per line the guarded warehouse UPDATE and the plant UPDATE;
// prepared once, bound per row, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement mark = c.Prepare(QStringLiteral(
        "UPDATE T0810900 SET StockTag = 1, PayTo = ShipTo, FixDate = DueDate "
        "WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"));
    platform::sql::Statement start = c.Prepare(QStringLiteral(
        "UPDATE T0810920 SET ItStatus = 'N' WHERE DocEntry = ? AND (ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')"));
    platform::sql::Statement read = c.Prepare(QStringLiteral(
        "SELECT L.PartID, L.Qty, C.Gene, L.FTCode, L.WHCode, H.DocDate FROM T0810920 L "
        "INNER JOIN T0810900 H ON H.DocEntry = L.DocEntry "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.Qty <> 0 ORDER BY L.DocIt"));
    platform::sql::Statement warehouse = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = COALESCE(InvAvgValue, 0) - ? * InvAvgPrice, "
        "InvOutDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvCurr >= ?"));
    platform::sql::Statement plant = c.Prepare(QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
        "FTAvgValue = COALESCE(FTAvgValue, 0) - ? * FTAvgPrice, FTOutDate = ? WHERE FTPartID = ? AND FTFTCode = ?"));
    struct Out {
        Variant part, qty, ft, wh, date;
    };
    std::vector<Out> lines;
    lines.reserve(SaleLines);
    tallybench::RawLoop(state, c, savepoint, [&] {
        if (tallybench::ExecuteOnce(mark, {Variant(Sale)}) != 1)
            state.SkipWithError("the sale was not marked");
        if (tallybench::ExecuteOnce(start, {Variant(Sale)}) != SaleLines)
            state.SkipWithError("the sale's lines did not start");
        lines.clear();
        read.BindAll({Variant(Sale)});
        while (read.Next()) {
            const platform::Decimal gene =
                read.Value(2).IsEmpty() ? platform::Decimal::FromInteger(1) : platform::Decimal::FromVariant(read.Value(2));
            lines.push_back({read.Value(0), (platform::Decimal::FromVariant(read.Value(1)) * gene).ToVariant(), read.Value(3),
                             read.Value(4), read.Value(5)});
        }
        read.Reset();
        for (const Out& l : lines) {
            if (tallybench::ExecuteOnce(warehouse, {l.qty, l.qty, l.date, l.part, l.ft, l.wh, l.qty}) != 1)
                state.SkipWithError("the warehouse row did not change");
            if (tallybench::ExecuteOnce(plant, {l.qty, l.qty, l.qty, l.date, l.part, l.ft}) != 1)
                state.SkipWithError("the plant row did not change");
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
