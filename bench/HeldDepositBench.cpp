// The held-receipt deposit (2206) over 100 000 receipts (50 000 sales
// receipts, 50 000 income documents) of which 2 000 are pending in dollars
// on the holding account 2241 (bench_helddeposit), in one run:
//
// - the pending-receipt list: the statement the server runs for the
//   deposit's command text on QX_FINDocTransitionFor (the provider's SELECT
//   wrapped and rewritten for the backend, with its partner, employee and
//   currency joins) against the raw SELECT of the same rows from the two
//   receipt tables (the filter in each branch, no joins). Goal 2x.
// - the approval of a deposit of those 2 000 receipts: the after-hook
//   (server/routines/HeldFundsDeposit: the ticked lines read, the marks this
//   deposit no longer takes cleared, one guarded UPDATE per receipt) against
//   the raw UPDATEs marking them, prepared once, in one transaction (and the
//   same under one savepoint, as the hook runs). Each iteration is rolled
//   back. Goal 2x. The posting is measured apart (bench_finposting).
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_helddeposit) on a database of that cluster.

#include "bench/ApprovalHookBench.h"
#include "bench/RawSql.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/HeldFundsDeposit.h"

#include <QCoreApplication>

using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int ReceiptsEach = 50000;
constexpr int PendingEach = 1000;
constexpr int Step = ReceiptsEach / PendingEach;   // receipt n is pending when n % Step = 0
constexpr int Deposit = 1;
constexpr int HoldingAcct = 20;

const QString PendingCommand = QStringLiteral(
    "WHERE DocStatus <> 'CG' AND DocStatus <> 'CA' AND DepositTag = 0 AND DocCur = 'USD' AND DocAcctID = 20 "
    "ORDER BY DocDate, BaseType DESC, BaseEntry");

struct Env : tallybench::ScratchDb {
    Env() : ScratchDb("helddeposit")
    {
        for (const char* table : {"T0230200", "T0230400", "T0220600", "T0220620", "T0108010", "T0103010", "T0100025", "T0100035"})
            RunSource(QStringLiteral("server/accountset/sql/schema/%1.sql").arg(QLatin1String(table)));
        file = dir.filePath(QStringLiteral("helddeposit.db"));
        pgInfo = pgName.isEmpty() ? QByteArray() : tallybench::PgConnInfo(pgName);
        Fill();
    }

    void Fill()
    {
        const QString numbers = QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        // Receipt n is pending on 2241 in dollars when n % Step = 0 (1 000
        // of 50 000 in each table); the others lie on other accounts, in
        // yuan, are drafts, cancelled or deposited.
        const QString pending = QStringLiteral("n % %1 = 0").arg(Step);
        const QString account = QStringLiteral("CASE WHEN %1 THEN 20 ELSE 1 + n % 19 END").arg(pending);
        const QString status =
            QStringLiteral("CASE WHEN %1 THEN 'AC' WHEN n % 7 = 0 THEN 'CG' WHEN n % 11 = 0 THEN 'CA' ELSE 'AC' END").arg(pending);
        const QString currency = QStringLiteral("CASE WHEN %1 OR n % 2 = 0 THEN 'USD' ELSE 'RMB' END").arg(pending);
        const QString deposited = QStringLiteral("CASE WHEN NOT (%1) AND n % 3 = 0 THEN 1 ELSE 0 END").arg(pending);
        connection->BeginTrans();
        connection->SetStatementSavepoints(false);
        for (const QString& sql : {
                 QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName) VALUES "
                                "('USD', 'N', 2, 6.5, ',0.00', '美元')"),
                 QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName) VALUES "
                                "('RMB', 'N', 2, 1, ',0.00', '人民币')"),
                 numbers.arg(1000) + QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) SELECT n, 'C' || n, "
                                                    "'客户' || n FROM g"),
                 numbers.arg(100) + QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT n, 'E' || n, "
                                                   "'职员' || n FROM g"),
                 numbers.arg(ReceiptsEach) +
                     QStringLiteral("INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, "
                                    "DeciDigit, FormatStr, DocTotal, DocTotalFC, DocAcctID, CustomerID, EmpID, PayMethod, "
                                    "BizNum, Remark, DepositTag) SELECT n, 2302, 'SK' || n, '2026-03-01', %1, %2, 6.5, 2, "
                                    "',0.00', 65, 10, %3, 1 + n % 1000, 1 + n % 100, '支票', 'B' || n, '货款', %4 FROM g")
                         .arg(status, currency, account, deposited),
                 numbers.arg(ReceiptsEach) +
                     QStringLiteral("INSERT INTO T0230400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, "
                                    "DeciDigit, FormatStr, DocTotal, DocTotalFC, DocAcctID, SourceType, CustomerID, EmpID, "
                                    "Remark, DepositTag) SELECT n, 2304, 'SR' || n, '2026-03-02', %1, %2, 6.5, 2, ',0.00', "
                                    "32.5, 5, %3, 'C', 1 + n % 1000, 1 + n % 100, '收入', %4 FROM g")
                         .arg(status, currency, account, deposited),
                 QStringLiteral("INSERT INTO T0220600 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, "
                                "DocAcctID, BankAcctID) VALUES (%1, 2206, 'ZC-NEW', '2026-03-05', 'AC', 'USD', 6.5, 20, 5)")
                     .arg(Deposit),
                 // The deposit's 2 000 ticked lines: the pending receipts.
                 numbers.arg(2 * PendingEach) +
                     QStringLiteral("INSERT INTO T0220620 (DocEntry, DocIt, ItNum, TrnsObjType, TrnsEntry, RefNum, SelectTag) "
                                    "SELECT %1, n, n, CASE WHEN n <= %2 THEN 2302 ELSE 2304 END, "
                                    "%3 * CASE WHEN n <= %2 THEN n ELSE n - %2 END, 'R' || n, 1 FROM g")
                         .arg(Deposit)
                         .arg(PendingEach)
                         .arg(Step),
             })
            connection->Execute(sql);
        connection->SetStatementSavepoints(true);
        connection->CommitTrans();
        connection->Execute(QStringLiteral("ANALYZE"));
    }

    QString file;
    QByteArray pgInfo;
};

Env& Shared()
{
    static Env env;
    return env;
}

// ------------------------------------------------------------------ the list

void BM_PendingList(benchmark::State& state)
{
    Env& env = Shared();
    const QByteArray sql = tallybench::RawStatement(
        PendingCommand,
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_FINDocTransitionFor.sql")));
    tallybench::RawRead(state, sql, env.pgInfo, env.file, 2 * PendingEach);
}

void BM_RawPendingSelect(benchmark::State& state)
{
    Env& env = Shared();
    const QString branch = QStringLiteral(
        "SELECT DocEntry AS BaseEntry, %1 AS BaseType, DocStatus, DepositTag, DocNum, DocDate, CustomerID, EmpID, Remark, "
        "PayMethod, BizNum, DocAcctID, DocTotal, DocTotalFC, DocCur, DocRate, RndMthd, DeciDigit, FormatStr FROM %2 "
        "WHERE DocStatus <> 'CG' AND DocStatus <> 'CA' AND DepositTag = 0 AND DocCur = 'USD' AND DocAcctID = 20");
    const QString sql = branch.arg(2302).arg(QStringLiteral("T0230200")) + QStringLiteral(" UNION ALL ") +
                        branch.arg(2304).arg(QStringLiteral("T0230400")) +
                        QStringLiteral(" ORDER BY DocDate, BaseType DESC, BaseEntry");
    tallybench::RawRead(state, sql.toUtf8(), env.pgInfo, env.file, 2 * PendingEach);
}

// ------------------------------------------------------------------ the approval

void BM_ApprovalHook(benchmark::State& state)
{
    Connection& c = *Shared().connection;
    tallybench::HookLoop(state, c, [&](QString& errorText) { HeldFundsDeposit::OnSave(c, Deposit, errorText); });
    state.SetItemsProcessed(state.iterations() * 2 * PendingEach);
}

// The marks written by hand: one UPDATE per receipt, prepared once.
void RawUpdates(benchmark::State& state, bool savepoint)
{
    Connection& c = *Shared().connection;
    platform::sql::Statement sales =
        c.Prepare(QStringLiteral("UPDATE T0230200 SET DepositTag = 1, DepositEntry = ? WHERE DocEntry = ?"));
    platform::sql::Statement income =
        c.Prepare(QStringLiteral("UPDATE T0230400 SET DepositTag = 1, DepositEntry = ? WHERE DocEntry = ?"));
    tallybench::RawLoop(state, c, savepoint, [&] {
        for (int n = 1; n <= PendingEach; ++n) {
            tallybench::ExecuteOnce(sales, {Variant(Deposit), Variant(Step * n)});
            tallybench::ExecuteOnce(income, {Variant(Deposit), Variant(Step * n)});
        }
    });
    state.SetItemsProcessed(state.iterations() * 2 * PendingEach);
}

void BM_RawUpdates(benchmark::State& state)
{
    RawUpdates(state, false);
}

void BM_RawUpdatesInSavepoint(benchmark::State& state)
{
    RawUpdates(state, true);
}

BENCHMARK(BM_PendingList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPendingSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApprovalHook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdatesInSavepoint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_PendingList", "BM_RawPendingSelect"},
                                      {"BM_ApprovalHook", "BM_RawUpdates"},
                                      {"BM_RawUpdatesInSavepoint", "BM_RawUpdates"},
                                      {"BM_ApprovalHook", "BM_RawUpdatesInSavepoint"}});
}
