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

#include "bench/BenchRatio.h"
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

struct Env : tallybench::ScratchDb {
    Env() : ScratchDb("stock")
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
        const QString numbers = QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        const QString items = numbers.arg(Items);
        connection->BeginTrans();
        connection->SetStatementSavepoints(false);
        for (const QString& sql : {
                 QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"),
                 QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"),
                 QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('CTN', '件', 'Q')"),
                 numbers.arg(Warehouses) +
                     QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) "
                                    "SELECT n, '01', 'W' || n, '仓库' || n FROM g"),
                 items + QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
                                        "SELECT n, 'P' || n, '零件' || n, 'PCS', 1 FROM g"),
                 items + QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                        "SELECT 2 * n - 1, n, 'BOX', 'Q', 1, 12, 'PCS', 12 FROM g"),
                 items + QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                        "SELECT 2 * n, n, 'CTN', 'Q', 1, 144, 'PCS', 144 FROM g"),
                 items + QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, "
                                        "FTAvgValue) SELECT n, '01', 'PCS', 12000, 12000, 10, 120000 FROM g"),
                 items + QStringLiteral(", w(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM w WHERE m < %1) "
                                        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, "
                                        "InvAvgPrice, InvAvgValue) SELECT n, '01', 'W' || m, 'PCS', 1200, 10, 12000 "
                                        "FROM g, w")
                             .arg(Warehouses),
                 QStringLiteral("INSERT INTO T0352100 (DocEntry, ObjType, DocStatus, DocDate, FTCode, WHCode) "
                                "VALUES (1, 3521, 'AC', '2026-03-05', '01', 'W1')"),
                 numbers.arg(Lines) +
                     QStringLiteral("INSERT INTO T0352120 (DocEntry, DocIt, PartID, Qty, UMCode, FTCode, WHCode) "
                                    "SELECT 1, n, 1 + (n - 1) * %1, 2, 'BOX', '01', 'W' || ((n - 1) % %2 + 1) FROM g")
                         .arg(Spread)
                         .arg(Warehouses),
             })
            connection->Execute(sql);
        connection->SetStatementSavepoints(true);
        connection->CommitTrans();
        connection->Execute(QStringLiteral("ANALYZE"));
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
    for (auto _ : state) {
        env.connection->BeginTrans();
        QString errorText;
        StockIssue::TakeOutOnApproval(*env.connection, StockIssue::OtherIssue, 1, true, errorText);
        if (!errorText.isEmpty())
            state.SkipWithError(errorText.toStdString().c_str());
        state.PauseTiming();
        env.connection->RollbackTrans();
        state.ResumeTiming();
    }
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
    for (auto _ : state) {
        c.BeginTrans();
        if (savepoint)
            c.Savepoint(QStringLiteral("raw_out"));
        c.SetStatementSavepoints(false);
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
        c.SetStatementSavepoints(true);
        if (savepoint)
            c.ReleaseSavepoint(QStringLiteral("raw_out"));
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

void BM_RawUpdates(benchmark::State& state) { RawUpdates(state, false); }
void BM_RawUpdatesInSavepoint(benchmark::State& state) { RawUpdates(state, true); }

BENCHMARK(BM_ApprovalHook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdatesInSavepoint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunWithRatios(argc, argv, {{"BM_ApprovalHook", "BM_RawUpdates"},
                                                    {"BM_RawUpdatesInSavepoint", "BM_RawUpdates"},
                                                    {"BM_ApprovalHook", "BM_RawUpdatesInSavepoint"}});
}
