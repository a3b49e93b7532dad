// The approval hook of a 10 000-line opening stock document (3509) against
// the raw UPDATEs of its stock rows, in the same run (bench_stockopening).
// Line k books 5 pieces of item k % 1 000 + 1 into W1 of plant 01 at the
// amount 15 (ten lines per item). The raw side is what an application
// would write by hand for the same effect: the header mark, the read of the
// lines with their items' units and amounts, and one UPDATE per line of its
// warehouse row and of its plant row (in the rows' unit, at the line's
// amount, the average price); prepared once, in one transaction (and the
// same under one savepoint, as the hook runs). Each iteration runs in a
// transaction rolled back afterwards. Goal: the hook stays within 1.5x the
// raw statements.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_stockopening) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/RawSourceTake.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/StockIssue.h"

#include <QCoreApplication>

using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Items = 1000;
constexpr int Lines = 10000;
constexpr int Document = 1;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("stockopening")
    {
        for (const char* table : {"T0100045", "T0100046", "T0101010", "T0101013", "T0101015"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        for (const char* table : {"T0350900", "T0350920"})
            RunSource(QStringLiteral("modules/stockopening/sql/schema/%1.sql").arg(QLatin1String(table)));
        ScratchDb::Fill(tallybench::ItemRows(Items, false, true) + QStringList{
            QStringLiteral("INSERT INTO T0350900 (DocEntry, ObjType, DocNum, DocDate, DocStatus, FTCode, WHCode) "
                           "VALUES (%1, 3509, 'IE-NEW', '2026-01-01', 'AC', '01', 'W1')")
                .arg(Document),
            Numbers(Lines) + QStringLiteral("INSERT INTO T0350920 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, "
                                            "Price, ItTotal, FTCode, WHCode) SELECT %1, n, n, (n - 1) % %2 + 1, "
                                            "'P' || ((n - 1) % %2 + 1), 'PCS', 5, 3, 15, '01', 'W1' FROM g")
                                 .arg(Document)
                                 .arg(Items)});
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_ApprovalHook(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, StockIssue::OpeningStock, Document, false);
}

// The same effect written by hand (see the file's comment); prepared once,
// bound per row, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Connection& c = *Shared().connection;
    platform::sql::Statement mark = c.Prepare(QStringLiteral(
        "UPDATE T0350900 SET StockTag = 1, UpdInvntry = 'N' WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"));
    platform::sql::Statement booked = c.Prepare(QStringLiteral(
        "SELECT L.PartID, L.Qty, L.UMCode, P.UMCode, C.Gene, COALESCE(L.ItTotal, 0) "
        "FROM T0350920 L INNER JOIN T0101010 P ON P.PartID = L.PartID "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.Qty <> 0 AND P.StockMag = 1 ORDER BY L.DocIt"));
    tallybench::StockIn stock(c);
    const Variant date(QStringLiteral("2026-01-01"));
    tallybench::RawLoop(state, c, savepoint, [&] {
        if (tallybench::ExecuteOnce(mark, {Variant(Document)}) != 1)
            state.SkipWithError("the document was not marked");
        stock.Book(state, tallybench::ReadBookings(booked, Variant(Document), true), date);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
