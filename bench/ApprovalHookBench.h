#pragma once
// What the approval benches share: one approval per iteration in a
// transaction rolled back afterwards, the raw side's loop, the seed rows of
// their items and stock, and the three benchmarks and ratios of such a
// bench (the hook against the raw statements, the raw statements'
// savepoint floor, the hook against that floor).

#include "bench/BenchRatio.h"
#include "bench/ScratchDb.h"
#include "platform/core/Decimal.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/StockIssue.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallybench {

// The scratch database of an approval bench: its tables plus the twelve
// open accounting periods of 2026 (an approval refuses a movement dated in
// a period closed in inventory, so it reads the period of the date).
struct ApprovalDb : ScratchDb {
    explicit ApprovalDb(const char* name) : ScratchDb(name)
    {
        RunSources({"server/accountset/sql/schema/T0102000.sql"});
        for (int month = 1; month <= 12; ++month) {
            const QDate from(2026, month, 1);
            query->ExecuteStatement(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo) "
                                                   "VALUES (%1, 2026, %1, '%2', '%3')")
                                        .arg(month)
                                        .arg(from.toString(Qt::ISODate), from.addMonths(1).addDays(-1).toString(Qt::ISODate)),
                                    {});
        }
    }
};

// Puts the scratch tables back into one state between iterations. On
// PostgreSQL a rolled-back iteration leaves a dead version of every row it
// changed: the stock rows are changed about ten times each per approval,
// so few of those updates fit on their page as HOT updates, the 100-row
// stock tables grow by ~30 pages an iteration, and every later UPDATE by
// key walks the dead versions and their index entries until autovacuum
// visits the database (once a minute). Whichever side was timed first then
// slowed with every iteration (57 -> 137 ms for the 1 000 plant-row
// UPDATEs) and the other started clean. A VACUUM of the database's tables
// before the first iteration and after each rollback, untimed, starts every
// iteration of both sides from the same tables. On SQLite a rollback
// leaves nothing behind, so it does nothing there.
class SteadyTables {
public:
    explicit SteadyTables(platform::sql::Connection& c) : m_connection(c)
    {
        if (c.BackendKind() != platform::sql::Backend::PostgreSQL)
            return;
        m_vacuum = QStringLiteral("VACUUM ") +
                   c.QueryValue(QStringLiteral("SELECT string_agg(format('%I', tablename), ', ' ORDER BY tablename) "
                                               "FROM pg_tables WHERE schemaname = current_schema()"))
                       .ToString();
        Settle();
    }
    // Outside a transaction.
    void Settle()
    {
        if (!m_vacuum.isEmpty())
            m_connection.Execute(m_vacuum);
    }

private:
    platform::sql::Connection& m_connection;
    QString m_vacuum;
};

// Runs `timed` (begins a transaction and does the work) once per
// iteration, then rolls the transaction back and settles the tables,
// untimed.
template <class Timed>
void SettledLoop(benchmark::State& state, platform::sql::Connection& connection, Timed&& timed)
{
    SteadyTables tables(connection);
    for (auto _ : state) {
        timed();
        state.PauseTiming();
        connection.RollbackTrans();
        tables.Settle();
        state.ResumeTiming();
    }
}

// One approval per iteration: `hook` (given the error text to fill) in a
// transaction rolled back and settled untimed; a refusal ends the
// benchmark with its text.
template <class Hook>
void HookLoop(benchmark::State& state, platform::sql::Connection& connection, Hook&& hook)
{
    SettledLoop(state, connection, [&] {
        connection.BeginTrans();
        QString errorText;
        hook(errorText);
        if (!errorText.isEmpty())
            state.SkipWithError(errorText.toStdString().c_str());
    });
}

// StockIssue::TakeOutOnApproval of the bill (under quantity control unless
// `quantityControl` is false), timed; through one rewriter for the run, as
// the server's hook keeps one per session.
inline void ApprovalLoop(benchmark::State& state, platform::sql::Connection& connection, int objectType, int docEntry,
                         bool quantityControl = true)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    HookLoop(state, connection, [&](QString& errorText) {
        StockIssue::TakeOutOnApproval(connection, rewriter, objectType, docEntry, quantityControl, errorText);
    });
}

// The raw side's loop: per iteration a transaction (with `savepoint`, the
// work under one savepoint, as the hook runs), statement savepoints off
// while `work` runs, rolled back and settled untimed.
template <class Work>
void RawLoop(benchmark::State& state, platform::sql::Connection& c, bool savepoint, Work&& work)
{
    const QString name = QStringLiteral("raw_work");
    SettledLoop(state, c, [&] {
        c.BeginTrans();
        if (savepoint)
            c.Savepoint(name);
        c.SetStatementSavepoints(false);
        work();
        c.SetStatementSavepoints(true);
        if (savepoint)
            c.ReleaseSavepoint(name);
    });
}

// Runs a prepared statement bound to `values` once: the rows it changed.
inline qint64 ExecuteOnce(platform::sql::Statement& st, const QList<platform::Variant>& values)
{
    st.BindAll(values);
    const qint64 rows = st.Execute();
    st.Reset();
    return rows;
}

// What a hand-written movement reads of its lines' items, by key, each
// statement prepared once: the item's stock unit and stock flag, and a
// quantity in another of its units as stock units from that unit's
// conversion row (Gene, else Denom / Mole). A raw baseline that does these
// reads does the same work as the approval, not less.
class RawItemReads {
public:
    struct Item {
        QString unit;
        bool stocked = false;
    };

    explicit RawItemReads(platform::sql::Connection& c)
        : m_item(c.Prepare(QStringLiteral("SELECT UMCode, StockMag FROM T0101010 WHERE PartID = ?"))),
          m_factor(c.Prepare(QStringLiteral("SELECT Mole, Denom, Gene FROM T0100046 WHERE PartID = ? AND UMCode = ?")))
    {
    }

    // nullopt: no such item.
    std::optional<Item> ItemOf(const platform::Variant& part)
    {
        m_item.BindAll({part});
        std::optional<Item> item;
        if (m_item.Next())
            item = Item{m_item.Value(0).ToString().trimmed(), !m_item.IsNull(1) && m_item.Value(1).ToBool()};
        m_item.Reset();
        return item;
    }

    // `qty` in `unit` as a quantity in the item's stock unit `stockUnit`,
    // rounded to 6 decimals; nullopt: the item has no row of the unit.
    std::optional<platform::Decimal> InStockUnits(const platform::Variant& part, const QString& unit,
                                                  const QString& stockUnit, const platform::Decimal& qty)
    {
        using platform::Decimal;
        if (unit.isEmpty() || unit.compare(stockUnit, Qt::CaseInsensitive) == 0)
            return qty.Round(6);
        m_factor.BindAll({part, platform::Variant(unit)});
        std::optional<Decimal> result;
        if (m_factor.Next()) {
            const Decimal gene = Decimal::FromVariant(m_factor.Value(2));
            const Decimal mole = Decimal::FromVariant(m_factor.Value(0));
            if (gene.Sign() > 0)
                result = (qty * gene).Round(6);
            else if (mole.Sign() > 0)
                result = Decimal::Divide(qty * Decimal::FromVariant(m_factor.Value(1)), mole, 6);
        }
        m_factor.Reset();
        return result;
    }

    // A line's quantity in its item's stock unit: `pieces` empty for an item
    // that keeps no stock (the line is skipped), `error` set when the item or
    // the line unit's conversion is missing.
    struct StockLine {
        std::optional<platform::Decimal> pieces;
        QString unit;
        const char* error = nullptr;
    };
    StockLine StockLineOf(const platform::Variant& part, const QString& lineUnit, const platform::Decimal& qty)
    {
        const std::optional<Item> item = ItemOf(part);
        if (!item)
            return {{}, {}, "a line's item is missing"};
        if (!item->stocked)
            return {{}, item->unit, nullptr};
        StockLine line{InStockUnits(part, lineUnit, item->unit, qty), item->unit, nullptr};
        if (!line.pieces)
            line.error = "a line's unit has no conversion";
        return line;
    }

private:
    platform::sql::Statement m_item;
    platform::sql::Statement m_factor;
};

// main's ratios of BM_ApprovalHook, BM_RawUpdates and BM_RawUpdatesInSavepoint.
inline int RunApprovalRatios(int argc, char** argv)
{
    return RunWithRatios(argc, argv, {{"BM_ApprovalHook", "BM_RawUpdates"}, {"BM_RawUpdatesInSavepoint", "BM_RawUpdates"}, {"BM_ApprovalHook", "BM_RawUpdatesInSavepoint"}});
}

// An approval bench's main after its QCoreApplication: registers
// BM_ApprovalHook (`hook`), BM_RawUpdates and BM_RawUpdatesInSavepoint
// (`raw` without and with the savepoint), in milliseconds, and runs them
// with their ratios.
inline int RunApprovalBench(int argc, char** argv, void (*hook)(benchmark::State&),
                            void (*raw)(benchmark::State&, bool savepoint))
{
    benchmark::RegisterBenchmark("BM_ApprovalHook", hook)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawUpdates", [raw](benchmark::State& state) { raw(state, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawUpdatesInSavepoint", [raw](benchmark::State& state) { raw(state, true); })
        ->Unit(benchmark::kMillisecond);
    return RunApprovalRatios(argc, argv);
}

// The seed rows the approval benches share, for ScratchDb::Fill: the piece
// (PCS) and, with `boxes`, the box of 12 pieces (BOX) per item; `items`
// stocked items P1..Pn in pieces; with `stock`, each item's plant row and
// its warehouse row in W1 of plant 01 (1 200 pieces at 3).
inline QStringList ItemRows(int items, bool boxes, bool stock)
{
    const QString g = ScratchDb::Numbers(items);
    QStringList rows{QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')")};
    if (boxes)
        rows << QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')");
    rows << g + QStringLiteral(
                    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) "
                    "SELECT n, 'P' || n, '零件' || n, 'PCS', 1 FROM g");
    if (boxes)
        rows << g + QStringLiteral(
                        "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                        "SELECT n, n, 'BOX', 'Q', 1, 12, 'PCS', 12 FROM g");
    if (stock)
        rows << g + QStringLiteral(
                        "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, "
                        "FTAvgValue) SELECT n, '01', 'PCS', 1200, 1200, 3, 3600 FROM g")
             << g + QStringLiteral(
                        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, "
                        "InvAvgValue) SELECT n, '01', 'W1', 'PCS', 1200, 3, 3600 FROM g");
    return rows;
}

// Each item's plant row of plant 01 (12 000 pieces at 10) and its
// warehouse rows in W1..W<warehouses> (1 200 pieces at 10 each), for
// ScratchDb::Fill.
inline QStringList SpreadStockRows(int items, int warehouses)
{
    const QString g = ScratchDb::Numbers(items);
    return {g + QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) "
                               "SELECT n, '01', 'PCS', 12000, 12000, 10, 120000 FROM g"),
            g + QStringLiteral(", w(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM w WHERE m < %1) "
                               "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, "
                               "InvAvgValue) SELECT n, '01', 'W' || m, 'PCS', 1200, 10, 12000 FROM g, w")
                    .arg(warehouses)};
}

} // namespace tallybench
