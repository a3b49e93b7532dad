// The approval's stock movement of an other stock issue of 200 lines against
// a hand-written movement of the same bill in the same run, over 100 000
// items with a stock row in each of ten warehouses (1 000 000 warehouse
// rows), a plant row and two conversion rows (box, carton) each. Each line
// is its own item, in boxes converted into the pieces of warehouse and
// plant, its warehouse one of the ten; stock control is on. Goal: the
// movement stays within 1.5x the hand-written one (BM_RawUpdates).
//
// BM_RawUpdates does what a careful hand-written movement must do for the
// same rows, in the plainest form: it reads the header (date, plant,
// warehouse) and the lines, each line's item (stock unit, stock flag) and
// the factor of the line's unit, every read a SELECT by key prepared once,
// and then runs the guarded warehouse UPDATE and the plant UPDATE of each
// line with the values read, all under one savepoint in the caller's
// transaction, as the approval runs (its all-or-nothing guarantee: a
// caller may commit after a refusal). The same work as the approval, not
// less. BM_RawWritesInSavepoint and BM_RawWrites are the UPDATEs alone, with
// their values known beforehand, with and without the savepoint: what the
// writes cost on their own, and what the savepoint adds to them.
// Each iteration runs in a transaction rolled back afterwards.
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_stockissue) on a database of that cluster.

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

// The warehouse and plant UPDATEs of the bill's rows, prepared once and
// bound per line, in one transaction with statement savepoints off; with
// `savepoint` under one savepoint as the movement runs (on SQLite a
// savepoint journals the first change of every page it touches). With
// `reads`, the header, lines, items and conversions are read first as a
// hand-written movement reads them (see the file's comment), and the
// UPDATEs bind what was read; without, the values are known beforehand.
void RawMovement(benchmark::State& state, bool reads, bool savepoint)
{
    using platform::Decimal;
    Env& env = Shared();
    Connection& c = *env.connection;
    platform::sql::Statement warehouse = c.Prepare(QStringLiteral(
        "UPDATE T0101013 SET InvCurr = InvCurr - ?, InvAvgValue = COALESCE(InvAvgValue, 0) - ? * InvAvgPrice, "
        "InvOutDate = ? WHERE InvPartID = ? AND InvFTCode = ? AND InvWHCode = ? AND InvCurr >= ?"));
    platform::sql::Statement plant = c.Prepare(QStringLiteral(
        "UPDATE T0101015 SET FTCurr = FTCurr - ?, FTUsable = FTUsable - ?, "
        "FTAvgValue = COALESCE(FTAvgValue, 0) - ? * FTAvgPrice, FTOutDate = ? WHERE FTPartID = ? AND FTFTCode = ?"));
    platform::sql::Statement header = c.Prepare(QStringLiteral("SELECT DocDate, FTCode, WHCode FROM T0352100 WHERE DocEntry = ?"));
    platform::sql::Statement lineRead = c.Prepare(QStringLiteral(
        "SELECT PartID, Qty, UMCode, FTCode, WHCode FROM T0352120 WHERE DocEntry = ? ORDER BY DocIt"));
    tallybench::RawItemReads items(c);

    struct Line {
        Variant part;
        Variant qty;
        Variant ft;
        Variant wh;
    };
    // The bill's lines as the UPDATEs bind them, when known beforehand.
    std::vector<Line> known;
    for (int k = 0; k < Lines; ++k)
        known.push_back({Variant(1 + k * Spread), Variant(24.0), Variant(QStringLiteral("01")),
                         Variant(QStringLiteral("W%1").arg(k % Warehouses + 1))});
    const Variant knownDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    const auto text = [](const platform::sql::Statement& st, int column) {
        return st.IsNull(column) ? QString() : st.Value(column).ToString().trimmed();
    };

    std::vector<Line> read;
    read.reserve(Lines);
    tallybench::RawLoop(state, c, savepoint, [&] {
        const std::vector<Line>* lines = &known;
        Variant date = knownDate;
        if (reads) {
            header.BindAll({Variant(1)});
            if (!header.Next()) {
                state.SkipWithError("the bill has no header");
                return;
            }
            date = header.Value(0);
            const QString headerFT = text(header, 1), headerWH = text(header, 2);
            header.Reset();
            read.clear();
            lineRead.BindAll({Variant(1)});
            while (lineRead.Next()) {
                const Decimal qty = Decimal::FromVariant(lineRead.Value(1));
                if (qty.Sign() == 0)
                    continue;
                const Variant part = lineRead.Value(0);
                const tallybench::RawItemReads::StockLine line = items.StockLineOf(part, text(lineRead, 2), qty);
                if (line.error) {
                    state.SkipWithError(line.error);
                    return;
                }
                if (!line.pieces)
                    continue;
                const std::optional<Decimal>& pieces = line.pieces;
                const QString ft = text(lineRead, 3), wh = text(lineRead, 4);
                read.push_back({part, pieces->ToVariant(), Variant(ft.isEmpty() ? headerFT : ft),
                                Variant(wh.isEmpty() ? headerWH : wh)});
            }
            lineRead.Reset();
            lines = &read;
        }
        for (const Line& l : *lines) {
            if (tallybench::ExecuteOnce(warehouse, {l.qty, l.qty, date, l.part, l.ft, l.wh, l.qty}) != 1)
                state.SkipWithError("the warehouse row did not change");
            if (tallybench::ExecuteOnce(plant, {l.qty, l.qty, l.qty, date, l.part, l.ft}) != 1)
                state.SkipWithError("the plant row did not change");
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_ApprovalHook", BM_ApprovalHook)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawUpdates", [](benchmark::State& state) { RawMovement(state, true, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawWritesInSavepoint", [](benchmark::State& state) { RawMovement(state, false, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawWrites", [](benchmark::State& state) { RawMovement(state, false, false); })
        ->Unit(benchmark::kMillisecond);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_ApprovalHook", "BM_RawUpdates"},
                                      {"BM_ApprovalHook", "BM_RawWritesInSavepoint"},
                                      {"BM_RawWritesInSavepoint", "BM_RawWrites"}});
}
