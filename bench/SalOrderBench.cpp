// The approval hook of a 1 000-line order copied from 20 source documents
// against the raw UPDATEs it implies, in the same run, over 100 000 orders
// with 1 000 000 lines and 100 000 sources with 1 000 000 lines: the sales
// order from quotations (bench_salorder), and built with
// TALLY_ORDER_KIND=3301 the purchase order from requisitions
// (bench_purorder; goal 1.5x), one body with the kind's tables. The
// order's line k (in boxes of 12 pieces) takes from line k / 20 % 10 + 1 of
// source k % 20 + 1 (in pieces); quantity control is on. The raw side is
// what an application would write by hand for the same effect: one guarded
// UPDATE per source line taken (open quantity, state, target), the flag
// of each of the 20 sources and the start of the order's lines, prepared
// once, in one transaction (and the same under one savepoint, as the hook
// runs: its floor on SQLite, where a savepoint journals the first change of
// every page it touches). Each iteration runs in a transaction rolled back
// afterwards. Goal: the hook stays within 2x the raw statements.
//
// The tables carry the columns the hook reads and writes (the rest of a
// trade line's columns would only widen both sides' rows alike).
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_salorder) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/SalOrder.h"

#include <QCoreApplication>

using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Documents = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int OrderLines = 1000;
constexpr int Sources = 20;
constexpr int Order = Documents + 1;

// The order and its sources: types, tables, number prefixes.
struct OrderKind {
    int order;
    int source;
    const char* header;
    const char* lines;
    const char* sourceHeader;
    const char* sourceLines;
    const char* orderPrefix;
    const char* sourcePrefix;
};
#ifndef TALLY_ORDER_KIND
#define TALLY_ORDER_KIND 8101
#endif
constexpr OrderKind Kind = TALLY_ORDER_KIND == 3301
                               ? OrderKind{3301, 3308, "T0330100", "T0330120", "T0330800", "T0330820", "PO", "PR"}
                               : OrderKind{8101, 8105, "T0810100", "T0810120", "T0810500", "T0810520", "SO", "SQ"};

// `text` with {H}, {L}, {SH}, {SL}, {OT}, {ST}, {OP}, {SP} of the kind.
QString K(QString text)
{
    return text.replace(QLatin1String("{SH}"), QLatin1String(Kind.sourceHeader))
        .replace(QLatin1String("{SL}"), QLatin1String(Kind.sourceLines))
        .replace(QLatin1String("{H}"), QLatin1String(Kind.header))
        .replace(QLatin1String("{L}"), QLatin1String(Kind.lines))
        .replace(QLatin1String("{OT}"), QString::number(Kind.order))
        .replace(QLatin1String("{ST}"), QString::number(Kind.source))
        .replace(QLatin1String("{OP}"), QLatin1String(Kind.orderPrefix))
        .replace(QLatin1String("{SP}"), QLatin1String(Kind.sourcePrefix));
}

struct Env : tallybench::ScratchDb {
    Env() : ScratchDb(Kind.order == 3301 ? "purorder" : "salorder")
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
            "InvoiceQty numeric(19,6) NULL, AllocatedQty numeric(19,6) NULL, ReceiveQty numeric(19,6) NULL)");
        const QString header = QStringLiteral(
            "CREATE TABLE %1 (DocEntry int NOT NULL PRIMARY KEY, ObjType int NULL, DocNum nvarchar(40) NULL, "
            "DocStatus nvarchar(2) NOT NULL DEFAULT 'CG', CustomerID int NULL, UpdOpening nvarchar(1) NOT NULL DEFAULT '0', "
            "DlvStatus nvarchar(1) NOT NULL DEFAULT '0', InvoStatus nvarchar(1) NOT NULL DEFAULT '0', DocType nvarchar(2) NULL)");
        // Through the server's dialect, as the schema sources run.
        for (const char* table : {Kind.header, Kind.sourceHeader})
            query->ExecuteStatement(header.arg(QLatin1String(table)), {});
        for (const char* table : {Kind.lines, Kind.sourceLines}) {
            query->ExecuteStatement(line.arg(QLatin1String(table)), {});
            query->ExecuteStatement(QStringLiteral("CREATE UNIQUE INDEX UX_%1_Line ON %1 (DocEntry, DocIt)").arg(QLatin1String(table)),
                                    {});
        }
        Fill();
    }

    void Fill()
    {
        const QStringList rows{
            // Approved orders and quotations, ten started lines each.
            Numbers(Documents) + K(QStringLiteral("INSERT INTO {H} (DocEntry, ObjType, DocNum, DocStatus, "
                                                  "CustomerID) SELECT n, {OT}, '{OP}' || n, 'AC', n % 997 FROM g")),
            Numbers(Documents) + K(QStringLiteral("INSERT INTO {SH} (DocEntry, ObjType, DocNum, DocStatus, "
                                                  "CustomerID, UpdOpening) SELECT n, {ST}, '{SP}' || n, 'AC', "
                                                  "n % 997, 'N' FROM g")),
            Numbers(Documents * LinesEach) +
                K(QStringLiteral("INSERT INTO {L} (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                                 "Qty, OpenQty, Price) SELECT n, (n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, "
                                 "'N', (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 100, 100, 3 FROM g"))
                    .arg(LinesEach)
                    .arg(Items),
            Numbers(Documents * LinesEach) +
                K(QStringLiteral("INSERT INTO {SL} (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                                 "Qty, OpenQty, Price) SELECT n, (n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, "
                                 "'N', (n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), 'PCS', 1000, 1000, 3 FROM g"))
                    .arg(LinesEach)
                    .arg(Items),
            // The order being approved: 1 000 lines of one box each, not
            // yet started, taken from 20 quotations.
            K(QStringLiteral("INSERT INTO {H} (DocEntry, ObjType, DocNum, DocStatus) VALUES (%1, {OT}, '{OP}-NEW', 'AC')"))
                .arg(Order),
            Numbers(OrderLines) +
                K(QStringLiteral("INSERT INTO {L} (RowID, DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, UMCode, "
                                 "Qty, Price, BaseType, BaseEntry, BaseIt, BaseRef) SELECT %1 + n, %2, n, n, '0', "
                                 "(n - 1) % %3 + 1, 'P' || ((n - 1) % %3 + 1), 'BOX', 1, 36, {ST}, (n - 1) % %4 + 1, "
                                 "(n - 1) / %4 % %5 + 1, '{SP}' FROM g"))
                    .arg(Documents * LinesEach)
                    .arg(Order)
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
    Env& env = Shared();
    tallybench::HookLoop(state, *env.connection, [&](QString& errorText) {
        SalOrder::OnApproval(*env.connection, Kind.order, Order, true, nullptr, errorText);
    });
}

// The same effect written by hand: each order line's 12 pieces off its
// quotation line (guarded, state and target in the same UPDATE), the 20
// quotation flags, the order's lines started; prepared once, bound per
// line, one transaction, no statement savepoints.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement take = c.Prepare(K(QStringLiteral(
        "UPDATE {SL} SET OpenQty = OpenQty - ?, ItStatus = CASE WHEN OpenQty > ? THEN 'Y' ELSE 'C' END, "
        "TargetType = {OT}, TargetEntry = ?, TargetIt = ?, TargetRef = ? WHERE DocEntry = ? AND DocIt = ? AND OpenQty >= ?")));
    platform::sql::Statement flag = c.Prepare(K(QStringLiteral(
        "UPDATE {SH} SET UpdOpening = CASE WHEN NOT EXISTS (SELECT 1 FROM {SL} L WHERE L.DocEntry = ? AND "
        "L.OpenQty > 0) THEN 'C' WHEN NOT EXISTS (SELECT 1 FROM {SL} L WHERE L.DocEntry = ? AND L.OpenQty <> L.Qty) "
        "THEN 'N' ELSE 'Y' END WHERE DocEntry = ?")));
    platform::sql::Statement start = c.Prepare(
        K(QStringLiteral("UPDATE {L} SET OpenQty = Qty, ItStatus = 'N' WHERE DocEntry = ? AND ItStatus = '0'")));
    const Variant qty(12.0);
    tallybench::RawLoop(state, c, savepoint, [&] {
        for (int n = 1; n <= OrderLines; ++n) {
            take.BindAll({qty, qty, Variant(Order), Variant(n), Variant(K(QStringLiteral("{OP}-NEW-%1")).arg(n)),
                          Variant((n - 1) % Sources + 1), Variant((n - 1) / Sources % LinesEach + 1), qty});
            if (take.Execute() != 1)
                state.SkipWithError("a quotation line did not change");
            take.Reset();
        }
        for (int q = 1; q <= Sources; ++q) {
            flag.BindAll({Variant(q), Variant(q), Variant(q)});
            flag.Execute();
            flag.Reset();
        }
        if (tallybench::ExecuteOnce(start, {Variant(Order)}) != OrderLines)
            state.SkipWithError("the order's lines did not start");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
