// The GL posting of one period over 100 000 vouchers with 1 000 000 lines
// (ten lines each, a third of them with a check item, twenty accounts,
// fifty suppliers), all in one run:
//  - PostPeriod: the posting step of the period end (GLPostRun::Run: the
//    rate repair, the lock and the period read again, the option and
//    balance checks, both balance batches and the marking) through the
//    in-process server;
//  - ClosePeriod: the period close (GLCloseRun::Close: the period reset,
//    the same posting, the carry into the next period, the period marks);
//  - RawPost, the baseline of both: the same movement aggregated natively
//    into both tables (INSERT … SELECT … GROUP BY over the lines joined to
//    their headers) plus the UPDATE marking the vouchers, in one
//    transaction.
//  - ClosePeriodHistory: the close of a small period over that history:
//    period 3 closed once (its 1 000 000 lines posted, every thousandth
//    voucher's lines carry-forward lines of period 3), then period 4 with
//    100 vouchers of 1 000 lines (every tenth voucher's lines carry-forward
//    lines) closed; what it costs beyond its own lines is what it reads of
//    the history. Runs after the others (it leaves period 3 closed).
//    Before and after the close read only its periods' lines (the
//    carry-forward marks through a partial index, the balance and option 10
//    checks from the period's vouchers), the same minutes, load 10-20:
//    SQLite 446-470 ms -> 59-62 ms CPU; PostgreSQL 336-343 ms -> 114-127 ms.
//    Left on PostgreSQL (the balance batches' own statements): the line sum
//    into #T_VLineSum and the posting marks join #GLPostResultForDoc (never
//    analysed) to a sequential scan of every voucher header, ~10 ms each.
//    Goals after, same minutes: SQLite PostPeriod 1.20x, ClosePeriod 1.04x
//    (main 1.22x, 1.12x); PostgreSQL 1.34x, 1.25x (main 1.36x, 1.29x).
//  - ClosePeriodItemRows: the same close of period 4 after 50 000
//    check-item rows of period 3 (twenty accounts, 2 500 suppliers each,
//    every row with a closing balance, carried into period 4), every third
//    line of period 4 on one of those suppliers. Runs last (it leaves the
//    rows in periods 3 and 4). Before and after the check-item rows were
//    found by their whole key and only changed rows written, the same
//    minutes, load 8-14: SQLite 78 666 ms -> 1 403-1 532 ms; PostgreSQL
//    60 742 ms -> 3 307 ms (3 408-3 435 ms with auto_explain on). Left on PostgreSQL,
//    about 1.9 s of it in the roll's working-table statements (the opening
//    UPDATE of 50 500 rows ~1.05 s, the closing UPDATE ~0.44 s, the carry
//    inserts ~0.42 s: each row written once more into the whole-key index),
//    the write-back's insert test ~0.29 s and overwrite ~0.45 s (a merge
//    join over the stored rows' keys) and the carry into period 5 ~0.3 s.
// Every iteration starts from the same unposted period (reset outside the
// timing). Goals: PostPeriod within 1.5x RawPost, ClosePeriod within 2x.
//
// PostgreSQL, same machine (shared, load from uptime):
//   before (lines grouped over the ISNULL of the nineteen check items):
//     PostPeriod 15.8 s, ClosePeriod 15.1 s, RawPost 7.4 s: 2.13x, 2.04x
//     (load 13)
//   after (lines grouped once on the raw columns, both movements from that):
//     PostPeriod 10.3 s, ClosePeriod 9.8 s, RawPost 7.6 s: 1.36x, 1.29x
//     (load 22); 10.0 s, 9.0 s, 7.3 s: 1.36x, 1.23x (load 33)
// SQLite, CPU time of the bench thread (load 25-35): PostPeriod 15.6 s
// against RawPost 10.5-11.3 s (1.40-1.48x); before 14.6 s against 10.9 s.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glposting).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "ledger/GLBalanceBatches.h"

#include <QStringList>

namespace {

using tallybench::OnPostgres;

constexpr int Vouchers = 100000;
constexpr int Period = 3;

// Voucher n of March 2026 (period 3), day 1 + n % 28, approved; line i of
// voucher 1 + i / 10: account 1 + i % 20, debit 100 on even lines and
// credit 100 on odd ones, a quantity on every fifth, supplier 1 + n % 50
// on every third line.
const char* const PgFill[] = {
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
    "ApproveTag, DueTag, AutoTag) SELECT n, 1, '记', lpad(n::text, 6, '0'), n, 3, make_date(2026, 3, 1 + n % 28), 'AC', "
    "'正文', 1, 0, 'N' FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, Qty, "
    "SupplierID) SELECT 1 + i / 10, 1 + i % 10, 1 + i % 20, 'RMB', 1, CASE WHEN i % 2 = 0 THEN 100 END, "
    "CASE WHEN i % 2 = 1 THEN 100 END, CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, "
    "CASE WHEN i % 5 = 0 THEN 2 END, CASE WHEN i % 3 = 0 THEN 1 + (i / 10) % 50 END FROM generate_series(0, 999999) AS i",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 3 WHERE DefID = 1",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
    "ApproveTag, DueTag, AutoTag) SELECT n, 1, '记', printf('%06d', n), n, 3, printf('2026-03-%02d 00:00:00', 1 + n % 28), "
    "'AC', '正文', 1, 0, 'N' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, Qty, "
    "SupplierID) SELECT 1 + i / 10, 1 + i % 10, 1 + i % 20, 'RMB', 1, CASE WHEN i % 2 = 0 THEN 100 END, "
    "CASE WHEN i % 2 = 1 THEN 100 END, CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, "
    "CASE WHEN i % 5 = 0 THEN 2 END, CASE WHEN i % 3 = 0 THEN 1 + (i / 10) % 50 END FROM g",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 3 WHERE DefID = 1",
};

// The period unposted and open again, its rows and the later ones gone.
const char* const ResetStatements[] = {
    "UPDATE T0210100 SET DueTag = 0, DocStatus = 'AC', StatusDesc = '正文', PurseBearer = NULL",
    "DELETE FROM T0211007 WHERE PeriodID >= 3",
    "DELETE FROM T0211008 WHERE PeriodID >= 3",
    "UPDATE T0102000 SET GLPost = 0 WHERE PeriodID >= 3",
    "UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1",
};

GLPostRun::Request Request()
{
    GLPostRun::Request r;
    r.period = Period;
    r.userName = QXDllExport::GetUserName();
    r.periodChanged = QStringLiteral("会计当前期间已改变。");
    return r;
}

// The baseline: the movement of the unposted vouchers of the period into
// both tables and the marks, natively.
QByteArray RawSql()
{
    QStringList amounts;
    for (const char* side : {"Debit", "Credit"})
        amounts << QStringLiteral("SUM(CASE WHEN COALESCE(L.It%1, 0) <> 0 THEN COALESCE(L.Qty, 0) ELSE 0 END)").arg(QLatin1String(side))
                << QStringLiteral("SUM(COALESCE(L.It%1, 0))").arg(QLatin1String(side))
                << QStringLiteral("SUM(COALESCE(L.It%1FC, 0))").arg(QLatin1String(side));
    QStringList closing;
    for (int s = 0; s < 3; ++s)
        closing << amounts[s] + QStringLiteral(" - ") + amounts[3 + s];
    const QString values = (amounts + amounts + closing).join(QStringLiteral(", "));
    const QString columns = QStringLiteral("DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, "
                                           "YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC");
    const QString from = QStringLiteral(" FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID = 3 AND "
                                        "H.DueTag = 0 AND H.DocStatus <> 'CA'");
    const QStringList items = GLBalanceBatches::CheckItemColumns();
    QStringList itemValues, itemAny;
    for (const QString& c : items) {
        itemValues << QStringLiteral("L.") + c;
        itemAny << QStringLiteral("L.%1 IS NOT NULL").arg(c);
    }
    QString sql = QStringLiteral("BEGIN;\n");
    sql += QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, %1) SELECT 3, L.ItAcctID, 0, L.ItCur, %2%3 "
                          "GROUP BY L.ItAcctID, L.ItCur;\n")
               .arg(columns, values, from);
    sql += QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, %1, %2) SELECT 3, L.ItAcctID, 0, L.ItCur, "
                          "%3, %4%5 AND (%6) GROUP BY L.ItAcctID, L.ItCur, %3;\n")
               .arg(items.join(QStringLiteral(", ")), columns, itemValues.join(QStringLiteral(", ")), values, from,
                    itemAny.join(QStringLiteral(" OR ")));
    sql += QStringLiteral("UPDATE T0210100 SET PurseBearer = 'bench', DueTag = 1, DocStatus = 'CL', StatusDesc = '已登帐' WHERE "
                          "PeriodID = 3 AND DueTag = 0 AND DocStatus <> 'CA';\nCOMMIT;");
    return sql.toUtf8();
}

// Period 4 of the history case: vouchers 100 001 to 100 100, ten lines each.
const char* const PgPeriod4[] = {
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
    "ApproveTag, DueTag, AutoTag) SELECT n, 1, '记', lpad(n::text, 6, '0'), n, 4, make_date(2026, 4, 1 + n % 28), 'AC', "
    "'正文', 1, 0, 'N' FROM generate_series(100001, 100100) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 20, 'RMB', 1, CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END FROM generate_series(1000000, 1000999) AS i",
    "UPDATE T0210120 SET CarryForward = 1, CarryForwardPeriod = 3 WHERE DocEntry % 1000 = 0 AND DocEntry <= 100000",
};
const char* const SqlitePeriod4[] = {
    "WITH RECURSIVE g(n) AS (SELECT 100001 UNION ALL SELECT n + 1 FROM g WHERE n < 100100) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
    "ApproveTag, DueTag, AutoTag) SELECT n, 1, '记', printf('%06d', n), n, 4, printf('2026-04-%02d 00:00:00', 1 + n % 28), "
    "'AC', '正文', 1, 0, 'N' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 1000000 UNION ALL SELECT i + 1 FROM g WHERE i < 1000999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 20, 'RMB', 1, CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END FROM g",
    "UPDATE T0210120 SET CarryForward = 1, CarryForwardPeriod = 3 WHERE DocEntry % 1000 = 0 AND DocEntry <= 100000",
};

// The check-item rows of the item case: key i (0 to 49 999) is account
// 1 + i % 20, supplier 1001 + i; closing 1.00 (-1.00 where i / 20 is odd) in
// period 3 and carried as opening and closing into period 4. Lines of
// period 4 with DocIt % 3 = 0 move supplier 1001 + line number % 50 000
// of their account's keys.
const char* const PgItemRows[] = {
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, Balance) SELECT p, 1 + i % 20, 0, "
    "'RMB', 1001 + i, CASE WHEN p = 4 THEN 1 - 2 * (i / 20 % 2) END, 1 - 2 * (i / 20 % 2) FROM generate_series(0, 49999) AS i, "
    "(VALUES (3), (4)) AS v(p)",
    "UPDATE T0210120 SET SupplierID = 1001 + ((DocEntry * 10 + DocIt) % 2500) * 20 + (ItAcctID - 1) WHERE DocEntry > 100000 "
    "AND DocIt % 3 = 0",
};
const char* const SqliteItemRows[] = {
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 49999), v(p) AS (VALUES (3), (4)) "
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, Balance) SELECT p, 1 + i % 20, 0, "
    "'RMB', 1001 + i, CASE WHEN p = 4 THEN 1 - 2 * (i / 20 % 2) END, 1 - 2 * (i / 20 % 2) FROM g, v",
    "UPDATE T0210120 SET SupplierID = 1001 + ((DocEntry * 10 + DocIt) % 2500) * 20 + (ItAcctID - 1) WHERE DocEntry > 100000 "
    "AND DocIt % 3 = 0",
};

// Period 4 open and current again with its carry-forward lines marked (the
// close's own reset unposts its vouchers and takes its movement out).
const char* const HistoryReset[] = {
    "UPDATE T0210120 SET CarryForward = 1, CarryForwardPeriod = 4 WHERE DocEntry > 100000 AND DocEntry % 10 = 0",
    "UPDATE T0102000 SET GLPost = 0 WHERE PeriodID >= 4",
    "UPDATE T0100000 SET GLNowPeriodID = 4 WHERE DefID = 1",
};

struct Env : tallybench::ServerBench {
    Env()
    {
        fixture.GrantRight(2051);
        fixture.GrantRight(2055);
        if (OnPostgres()) {
            PgExecute(PgFill);
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(SqliteFill);
        }
    }
    void Reset() const { Run(ResetStatements); }
    template <size_t N>
    void Run(const char* const (&statements)[N]) const
    {
        if (OnPostgres()) {
            PgExecute(statements);
            PgExecute({"VACUUM T0210100", "VACUUM T0211007", "VACUUM T0211008"});
        } else {
            sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
            for (const char* sql : statements)
                sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
    // The history case's set-up, once: period 3 closed, period 4 filled.
    void MakeHistory()
    {
        if (history)
            return;
        Reset();
        if (GLCloseRun::Close(*QXDllExport::AppServer, Request()) != Period + 1)
            throw std::runtime_error("period 3 was not closed");
        if (OnPostgres()) {
            PgExecute(PgPeriod4);
            PgExecute({"VACUUM ANALYZE T0210100", "VACUUM ANALYZE T0210120"});
        } else {
            SqliteExecute(SqlitePeriod4);
        }
        history = true;
    }
    // The item case's set-up, once, after the history's.
    void MakeItemRows()
    {
        MakeHistory();
        if (itemRows)
            return;
        if (OnPostgres()) {
            PgExecute(PgItemRows);
            PgExecute({"VACUUM ANALYZE T0211008", "VACUUM ANALYZE T0210120"});
        } else {
            SqliteExecute(SqliteItemRows);
        }
        itemRows = true;
    }
    bool history = false;
    bool itemRows = false;
};

Env* shared = nullptr;

template <class Run>
void Timed(benchmark::State& state, const Run& run)
{
    for (auto _ : state) {
        state.PauseTiming();
        shared->Reset();
        state.ResumeTiming();
        try {
            run();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
    state.SetItemsProcessed(state.iterations() * Vouchers);
}

void PostPeriod(benchmark::State& state)
{
    Timed(state, [] {
        if (GLPostRun::Run(*QXDllExport::AppServer, Request(), QStringLiteral("RMB")) != Vouchers)
            throw std::runtime_error("not every voucher was posted");
    });
}

void ClosePeriod(benchmark::State& state)
{
    Timed(state, [] {
        if (GLCloseRun::Close(*QXDllExport::AppServer, Request()) != Period + 1)
            throw std::runtime_error("the period was not closed");
    });
}

template <void (Env::*Make)()>
void ClosePeriod4(benchmark::State& state)
{
    try {
        (shared->*Make)();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    GLPostRun::Request r = Request();
    r.period = Period + 1;
    for (auto _ : state) {
        state.PauseTiming();
        shared->Run(HistoryReset);
        state.ResumeTiming();
        try {
            if (GLCloseRun::Close(*QXDllExport::AppServer, r) != Period + 2)
                throw std::runtime_error("period 4 was not closed");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void RawPost(benchmark::State& state)
{
    const QByteArray sql = RawSql();
    PGconn* pg = OnPostgres() ? PQconnectdb(shared->pgInfo.constData()) : nullptr;
    sqlite3* db = OnPostgres() ? nullptr : tallybench::OpenSqlite(shared->file, SQLITE_OPEN_READWRITE);
    if (db)   // as the server's connections
        sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    Timed(state, [&] {
        if (pg) {
            PGresult* r = PQexec(pg, sql.constData());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                throw std::runtime_error(PQerrorMessage(pg));
        } else {
            char* error = nullptr;
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const std::string text = error ? error : "sqlite error";
                sqlite3_free(error);
                throw std::runtime_error(text);
            }
        }
    });
    if (pg)
        PQfinish(pg);
    if (db)
        sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"PostPeriod", PostPeriod}, {"ClosePeriod", ClosePeriod}, {"RawPost", RawPost}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ClosePeriodHistory", ClosePeriod4<&Env::MakeHistory>)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("ClosePeriodItemRows", ClosePeriod4<&Env::MakeItemRows>)->Unit(benchmark::kMillisecond)->Iterations(3);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"PostPeriod/iterations:3", "RawPost/iterations:3"},
                                              {"ClosePeriod/iterations:3", "RawPost/iterations:3"}});
    shared = nullptr;
    return rc;
}
