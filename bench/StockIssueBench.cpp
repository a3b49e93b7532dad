// The approval's stock movement of an other stock issue of 200 lines against
// the raw UPDATEs of the same warehouse and plant rows, in the same run, over
// 100 000 items with a stock row in each of ten warehouses (1 000 000
// warehouse rows), a plant row and two conversion rows (box, carton) each.
// Each line is its own item, in boxes converted into the pieces of warehouse
// and plant, its warehouse one of the ten; stock control is on. The raw side
// is the same rows' guarded warehouse UPDATE and plant UPDATE, prepared once,
// in one transaction. Each iteration runs in a transaction rolled back
// afterwards. Goal: the movement stays within 1.5x the raw statements.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_stockissue) on a database of that cluster.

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
constexpr int Lines = 200;
// The bill's line k takes item 1 + k * Spread from warehouse k % 10 + 1.
constexpr int Spread = Items / Lines;

struct Env : tallybench::ApprovalDb {
    Env() : ApprovalDb("stock")
    {
        for (const char* table : {"T0100030", "T0100045", "T0100046", "T0101010", "T0101013", "T0101015", "T0352100",
                                  "T0352120"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        Fill();
    }

    // Bulk inserts of generated rows in one transaction (the same SQL on
    // both backends: a recursive row source).
    void Fill()
    {
        const QString items = Numbers(Items);
        const QStringList head{
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"),
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"),
            QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('CTN', '件', 'Q')"),
            Numbers(Warehouses) +
                QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) "
                               "SELECT n, '01', 'W' || n, '仓库' || n FROM g"),
            items + QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
                                   "SELECT n, 'P' || n, '零件' || n, 'PCS', 1 FROM g"),
            items + QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                   "SELECT 2 * n - 1, n, 'BOX', 'Q', 1, 12, 'PCS', 12 FROM g"),
            items + QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                   "SELECT 2 * n, n, 'CTN', 'Q', 1, 144, 'PCS', 144 FROM g"),
        };
        const QStringList rows{
            QStringLiteral("INSERT INTO T0352100 (DocEntry, ObjType, DocStatus, DocDate, FTCode, WHCode) "
                           "VALUES (1, 3521, 'AC', '2026-03-05', '01', 'W1')"),
            Numbers(Lines) +
                QStringLiteral("INSERT INTO T0352120 (DocEntry, DocIt, PartID, Qty, UMCode, FTCode, WHCode) "
                               "SELECT 1, n, 1 + (n - 1) * %1, 2, 'BOX', '01', 'W' || ((n - 1) % %2 + 1) FROM g")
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
    tallybench::ApprovalLoop(state, *Shared().connection, StockIssue::OtherIssue, 1);
}

// The same rows' UPDATEs as an application would write them by hand:
// prepared once, bound per line, one transaction, no statement savepoints;
// with `savepoint`, under one savepoint as the movement runs (its floor: on
// SQLite a savepoint journals the first change of every page it touches).
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement warehouse = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = COALESCE(InvAvgValue, 0) - ? * InvAvgPrice, "
        "InvOutDate = ? WHERE InvPartID = ? AND InvFTCode = '01' AND InvWHCode = ? AND InvCurr >= ?"));
    platform::sql::Statement plant = c.Prepare(QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
        "FTAvgValue = COALESCE(FTAvgValue, 0) - ? * FTAvgPrice, FTOutDate = ? WHERE FTPartID = ? AND FTFTCode = '01'"));
    QList<Variant> codes;
    for (int w = 1; w <= Warehouses; ++w)
        codes.append(Variant(QStringLiteral("W%1").arg(w)));
    const Variant qty(24.0);
    const Variant date(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    tallybench::RawLoop(state, c, savepoint, [&] {
        for (int k = 0; k < Lines; ++k) {
            const Variant part(1 + k * Spread);
            warehouse.BindAll({qty, qty, date, part, codes[k % Warehouses], qty});
            if (warehouse.Execute() != 1)
                state.SkipWithError("the warehouse row did not change");
            warehouse.Reset();
            plant.BindAll({qty, qty, qty, date, part});
            if (plant.Execute() != 1)
                state.SkipWithError("the plant row did not change");
            plant.Reset();
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunApprovalBench(argc, argv, BM_ApprovalHook, RawUpdates);
}
