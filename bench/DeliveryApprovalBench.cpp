// The approval hook of a 1 000-line sales delivery drawn from 50 orders
// against the raw UPDATEs it implies, in the same run, over 100 000 orders
// with 1 000 000 lines (bench_deliveryapproval); built with
// TALLY_SHIP_KIND=8106 the consignment delivery, the same engine on its own
// tables (bench_consignapproval). The delivery's line k (one box of 12
// pieces) takes from line k / 50 % 10 + 1 of order k % 50 + 1 (in pieces):
// two lines per order line, which the hook sums first; quantity control is
// on, no direct stock-out (the stock movement is bench_stockissue's). The
// raw side is what an application would write by hand for the same effect:
// the header mark with the open delivery amount, the start of the
// delivery's lines, the read of the delivery's lines with their order
// lines' units and the unit conversion, one guarded UPDATE per order line
// taken (open and delivered quantities, state, target), the DlvStatus of
// each of the 50 orders; prepared once, in one transaction (and the same under one
// savepoint, as the hook runs: its floor on SQLite, where a savepoint
// journals the first change of every page it touches). Each iteration runs
// in a transaction rolled back afterwards. Goal: the hook stays within 2x
// the raw statements.
//
// Measured at the end of session 32 (load 20–32, medians of 3 runs of 3
// repetitions): SQLite 5.4 / 5.4 / 6.1 ms against 3.9 / 3.8 / 3.8 ms
// (1.37–1.62x; the consignment 8.0 against 5.5 ms, 1.45x); PostgreSQL
// 53 / 48 / 43 ms against 39 / 49 / 74 ms (at most 1.35x).
// Session 34 (load 30-50, medians of 3 repetitions), after the source lines
// of each kind were read by their keys: SQLite 1.30-1.35x (1.54x before;
// the consignment 1.13x, 1.57x before); PostgreSQL 0.68x (0.85x before;
// the consignment 0.83x, 0.74x before).
//
// The tables carry the columns the hook reads and writes (the rest of a
// trade document's columns would only widen both sides' rows alike).
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_deliveryapproval) on a database of that cluster.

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
constexpr int DeliveryLines = 1000;
constexpr int Sources = 50;
constexpr int Delivery = 1;

#ifndef TALLY_SHIP_KIND
#define TALLY_SHIP_KIND 8102
#endif
constexpr int Type = TALLY_SHIP_KIND;
constexpr const char* Header = Type == 8106 ? "T0810600" : "T0810200";
constexpr const char* Lines = Type == 8106 ? "T0810620" : "T0810220";

// `text` with {H}, {L} (the delivery's tables) and {T} (its type).
QString K(QString text)
{
    return text.replace(QLatin1String("{H}"), QLatin1String(Header))
        .replace(QLatin1String("{L}"), QLatin1String(Lines))
        .replace(QLatin1String("{T}"), QString::number(Type));
}

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb(Type == 8106 ? "consignapproval" : "deliveryapproval")
    {
        RunSources({"server/accountset/sql/schema/T0100045.sql", "server/accountset/sql/schema/T0100046.sql",
                    "server/accountset/sql/schema/T0101010.sql"});
        const QString line = QStringLiteral(
            "CREATE TABLE %1 (RowID int NOT NULL PRIMARY KEY, DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, "
            "ItStatus nvarchar(1) NULL, PartID int NULL, PartCode nvarchar(40) NULL, UMCode nvarchar(8) NULL, "
            "Qty numeric(19,6) NOT NULL DEFAULT 0, OpenQty numeric(19,6) NOT NULL DEFAULT 0, "
            "OpenWH numeric(19,6) NOT NULL DEFAULT 0, OpenOut numeric(19,6) NOT NULL DEFAULT 0, "
            "OReturnQty numeric(19,6) NOT NULL DEFAULT 0, Price numeric(19,6) NULL, BaseType int NULL, "
            "BaseEntry int NULL, BaseIt int NULL, BaseRef nvarchar(40) NULL, TargetType int NULL, TargetEntry int NULL, "
            "TargetIt int NULL, TargetRef nvarchar(40) NULL, DeliveryQty numeric(19,6) NULL, "
            "InvoiceQty numeric(19,6) NULL, FTCode nvarchar(20) NULL, WHCode nvarchar(20) NULL)");
        const QString header = QStringLiteral(
            "CREATE TABLE %1 (DocEntry int NOT NULL PRIMARY KEY, ObjType int NULL, DocNum nvarchar(40) NULL, "
            "DocDate datetime NULL, DocStatus nvarchar(2) NOT NULL DEFAULT 'CG', CustomerID int NULL, "
            "UpdOpening nvarchar(1) NOT NULL DEFAULT '0', DlvStatus nvarchar(1) NOT NULL DEFAULT '0', "
            "ImmStocks bit NOT NULL DEFAULT 0, StockTag bit NOT NULL DEFAULT 0, DocTotal numeric(19,6) NULL, "
            "NetTotal numeric(19,6) NULL, OpenDlvBalance numeric(19,6) NULL, FTCode nvarchar(20) NULL, "
            "WHCode nvarchar(20) NULL)");
        for (const char* table : {"T0810100", Header})
            query->ExecuteStatement(header.arg(QLatin1String(table)), {});
        for (const char* table : {"T0810120", Lines}) {
            query->ExecuteStatement(line.arg(QLatin1String(table)), {});
            query->ExecuteStatement(QStringLiteral("CREATE UNIQUE INDEX UX_%1_Line ON %1 (DocEntry, DocIt)").arg(QLatin1String(table)),
                                    {});
        }
        Fill();
    }

    void Fill()
    {
        const QStringList rows{
            // Approved orders, ten started lines each.
            Numbers(Orders) + QStringLiteral("INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocStatus, CustomerID, "
                                             "UpdOpening, DlvStatus) SELECT n, 8101, 'SO' || n, 'AC', n % 997, "
                                             "'N', 'N' FROM g"),
            Numbers(Orders * LinesEach) +
                QStringLiteral("INSERT INTO T0810120 (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                               "Qty, OpenQty, Price) SELECT n, (n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, "
                               "'N', (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 100, 100, 3 FROM g")
                    .arg(LinesEach)
                    .arg(Items),
            // The delivery being approved: 1 000 lines of one box each.
            K(QStringLiteral("INSERT INTO {H} (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, DocTotal, "
                             "NetTotal, FTCode, WHCode) VALUES (%1, {T}, 'SD-NEW', '2026-03-05', 'AC', 1, 40680, 36000, "
                             "'01', 'W1')"))
                .arg(Delivery),
            Numbers(DeliveryLines) +
                K(QStringLiteral("INSERT INTO {L} (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                                 "Qty, Price, BaseType, BaseEntry, BaseIt, BaseRef) SELECT n, %1, n, n, '0', "
                                 "(n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'BOX', 1, 36, 8101, (n - 1) % %3 + 1, "
                                 "(n - 1) / %3 % %4 + 1, 'SO' FROM g"))
                    .arg(Delivery)
                    .arg(Items)
                    .arg(Sources)
                    .arg(LinesEach),
        };
        ScratchDb::Fill(tallybench::ItemRows(Items, true, false) + rows);
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_ApprovalHook(benchmark::State& state)
{
    tallybench::ApprovalLoop(state, *Shared().connection, Type, Delivery);
}

// The same effect written by hand: the mark with the open delivery amount
// and the delivery's number, the lines started, the delivery's lines read
// with their order lines' units and the box conversion (as any hand-written
// approval must, to know what to take from where), each order line's
// quantity summed in its unit (its two delivery lines: 24 pieces), then off
// it with the delivered quantity, state and target in the same guarded
// UPDATE, the DlvStatus of each order taken from; prepared once, bound per
// row, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement mark = c.Prepare(K(QStringLiteral(
        "UPDATE {H} SET StockTag = 1, OpenDlvBalance = %1 WHERE DocEntry = ? AND DocStatus = 'AC' AND StockTag = 0"))
                                                  .arg(Type == 8106 ? QStringLiteral("NetTotal") : QStringLiteral("DocTotal")));
    platform::sql::Statement number = c.Prepare(K(QStringLiteral("SELECT DocNum FROM {H} WHERE DocEntry = ?")));
    platform::sql::Statement start = c.Prepare(K(QStringLiteral(
        "UPDATE {L} SET ItStatus = 'N' WHERE DocEntry = ? AND (ItStatus IS NULL OR ItStatus = '' OR ItStatus = '0')")));
    platform::sql::Statement read = c.Prepare(K(QStringLiteral(
        "SELECT L.DocIt, L.Qty, L.UMCode, L.BaseEntry, L.BaseIt, S.UMCode, C.Gene FROM {L} L "
        "INNER JOIN T0810120 S ON S.DocEntry = L.BaseEntry AND S.DocIt = L.BaseIt "
        "LEFT JOIN T0100046 C ON C.PartID = L.PartID AND C.UMCode = L.UMCode "
        "WHERE L.DocEntry = ? AND L.BaseType = 8101 AND L.BaseEntry > 0 ORDER BY L.DocIt")));
    platform::sql::Statement take = c.Prepare(QStringLiteral(
        "UPDATE T0810120 SET OpenQty = OpenQty - ?, DeliveryQty = COALESCE(DeliveryQty, 0) + ?, "
        "ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END, TargetType = %1, TargetEntry = ?, TargetIt = ?, "
        "TargetRef = ? WHERE DocEntry = ? AND DocIt = ? AND OpenQty >= ?")
                                                  .arg(Type));
    platform::sql::Statement flag = c.Prepare(QStringLiteral(
        "UPDATE T0810100 SET DlvStatus = CASE WHEN NOT EXISTS (SELECT 1 FROM T0810120 L WHERE L.DocEntry = ? AND "
        "L.OpenQty > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM T0810120 L WHERE L.DocEntry = ? AND L.OpenQty <> L.Qty) "
        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?"));
    tallybench::RawLoop(state, c, savepoint, [&] {
        if (tallybench::ExecuteOnce(mark, {Variant(Delivery)}) != 1)
            state.SkipWithError("the delivery was not marked");
        number.BindAll({Variant(Delivery)});
        const QString docNum = number.Next() ? number.Value(0).ToString() : QString();
        number.Reset();
        if (tallybench::ExecuteOnce(start, {Variant(Delivery)}) != DeliveryLines)
            state.SkipWithError("the delivery's lines did not start");
        // Each order line's quantity in its own unit, its delivery lines
        // summed; the first of them names the taking line.
        tallybench::TakeSteps(
            state, tallybench::ReadSteps(read, Variant(Delivery)), take, flag,
            [&](const std::pair<int, int>& source, const tallybench::RawStep& step) {
                const Variant qty = step.qty.ToVariant();
                return QList<Variant>{qty, qty, qty, Variant(Delivery), Variant(step.docIt),
                                      Variant(docNum + u'-' + QString::number(step.docIt)), Variant(source.first),
                                      Variant(source.second), qty};
            },
            size_t(Sources * LinesEach), size_t(Sources));
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
