// The account daily report of one day over 1 000 000 voucher lines in
// 100 000 vouchers (ten lines each), a chart of 1 500 accounts (100 parents
// of 14 leaves each, two account types), 24 periods (2026 and 2027):
// periods 1–12 closed by the real close run, 13–24 open with their
// vouchers unposted (the ledger books' bench data). All in one run:
//  - DayOpen: the report of 2027-06-15 (period 18, open; unposted vouchers
//    included, so the simulation posts periods 13–18) for RMB: the three
//    batches (simulated posting, the balance batch with the daily step, the
//    price rounding) and the read of QX_FINAcctDaily into a client dataset;
//  - DayClosed: the same for 2026-06-15 (period 6, closed);
//  - RawDayOpen / RawDayClosed, the baselines: one SQL statement giving the
//    same per-account balance before the day, day debit and credit, line
//    counts and closing with the roll-up into the parents, from the stored
//    balance the report starts from (the closing of period 12 for the open
//    day, the opening of period 6 for the closed one) and the lines from
//    there to the end of the day.
// Goal: each report within 2x of its raw statement.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_acctdaily).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/balancegrids/DailyBatches.h"
#include "modules/bookbase/BookBatch.h"
#include "modules/bookbase/BookSnapshot.h"
#include "modules/periodclose/GLCloseRun.h"
#include "modules/periodclose/GLPostRun.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::Variant;
using tallybench::OnPostgres;

constexpr int Parents = 100;
constexpr int LeavesPerParent = 14;
constexpr int Accounts = Parents * (1 + LeavesPerParent);

const char* const PgFill[] = {
    "INSERT INTO T0102000 (PeriodID, Year, No, PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
    "SELECT 12 + n, 2027, n, '2027-' || lpad(n::text, 2, '0'), '2027年第' || n || '期', make_date(2027, n, 1), "
    "(make_date(2027, n, 1) + interval '1 month' - interval '1 day')::date, 'Y', 'N' FROM generate_series(1, 12) AS n",
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, PLevelCode, IsNode) "
    "SELECT p, (1000 + p)::text, '科目' || p, '科目' || p, 'RMB', CASE WHEN p <= 60 THEN 'D' ELSE 'C' END, "
    "CASE WHEN p <= 60 THEN 1 ELSE 2 END, 1, CASE WHEN p <= 60 THEN '1.' ELSE '2.' END || lpad(p::text, 3, '0') || '.', "
    "NULL, 0 FROM generate_series(1, 100) AS p",
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, PLevelCode, IsNode) "
    "SELECT 1001 + l, (1000 + 1 + l / 14)::text || lpad((1 + l % 14)::text, 2, '0'), '明细' || l, '科目-明细' || l, 'RMB', "
    "CASE WHEN 1 + l / 14 <= 60 THEN 'D' ELSE 'C' END, CASE WHEN 1 + l / 14 <= 60 THEN 1 ELSE 2 END, 2, "
    "CASE WHEN 1 + l / 14 <= 60 THEN '1.' ELSE '2.' END || lpad((1 + l / 14)::text, 3, '0') || '.' || "
    "lpad((1 + l % 14)::text, 2, '0') || '.', "
    "CASE WHEN 1 + l / 14 <= 60 THEN '1.' ELSE '2.' END || lpad((1 + l / 14)::text, 3, '0') || '.', 1 "
    "FROM generate_series(0, 1399) AS l",
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
    "ApproveTag, DueTag, AutoTag) SELECT n, 1, '记', n::text, n, 1 + (n - 1) % 24, "
    "make_date(2026 + ((n - 1) % 24) / 12, 1 + ((n - 1) % 24) % 12, 1 + n % 28), 'AC', '正文', 1, 0, 'N' "
    "FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC) "
    "SELECT 1 + i / 10, 1 + i % 10, CASE WHEN i % 10 = 0 THEN 1001 ELSE 1002 + i % 1399 END, 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END "
    "FROM generate_series(0, 999999) AS i",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 12) "
    "INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
    "SELECT 12 + n, 2027, n, printf('2027-%02d', n), '2027年第' || n || '期', printf('2027-%02d-01 00:00:00', n), "
    "date(printf('2027-%02d-01', n), '+1 month', '-1 day') || ' 00:00:00', 'Y', 'N' FROM g",
    "WITH RECURSIVE g(p) AS (SELECT 1 UNION ALL SELECT p + 1 FROM g WHERE p < 100) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, PLevelCode, IsNode) "
    "SELECT p, CAST(1000 + p AS TEXT), '科目' || p, '科目' || p, 'RMB', CASE WHEN p <= 60 THEN 'D' ELSE 'C' END, "
    "CASE WHEN p <= 60 THEN 1 ELSE 2 END, 1, printf('%d.%03d.', CASE WHEN p <= 60 THEN 1 ELSE 2 END, p), NULL, 0 FROM g",
    "WITH RECURSIVE g(l) AS (SELECT 0 UNION ALL SELECT l + 1 FROM g WHERE l < 1399) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, PLevelCode, IsNode) "
    "SELECT 1001 + l, printf('%d%02d', 1001 + l / 14, 1 + l % 14), '明细' || l, '科目-明细' || l, 'RMB', "
    "CASE WHEN 1 + l / 14 <= 60 THEN 'D' ELSE 'C' END, CASE WHEN 1 + l / 14 <= 60 THEN 1 ELSE 2 END, 2, "
    "printf('%d.%03d.%02d.', CASE WHEN 1 + l / 14 <= 60 THEN 1 ELSE 2 END, 1 + l / 14, 1 + l % 14), "
    "printf('%d.%03d.', CASE WHEN 1 + l / 14 <= 60 THEN 1 ELSE 2 END, 1 + l / 14), 1 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocIndex, PeriodID, DocDate, DocStatus, StatusDesc, "
    "ApproveTag, DueTag, AutoTag) SELECT n, 1, '记', CAST(n AS TEXT), n, 1 + (n - 1) % 24, "
    "printf('%d-%02d-%02d 00:00:00', 2026 + ((n - 1) % 24) / 12, 1 + ((n - 1) % 24) % 12, 1 + n % 28), 'AC', '正文', 1, 0, "
    "'N' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC) "
    "SELECT 1 + i / 10, 1 + i % 10, CASE WHEN i % 10 = 0 THEN 1001 ELSE 1002 + i % 1399 END, 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END FROM g",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};


struct Env : tallybench::ServerBench {
    Env()
    {
        // The close run (2051, 2055) and the report.
        for (const int type : {2051, 2055, 2073})
            fixture.GrantRight(type);
        QElapsedTimer t;
        t.start();
        FillBackend(PgFill, SqliteFill);
        std::fprintf(stderr, "fill: %.1f s\n", double(t.restart()) / 1000);
        glpostrun::Request r;
        r.userName = QXDllExport::GetUserName();
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        for (int p = 1; p <= 12; ++p) {
            r.period = p;
            glcloserun::Close(*QXDllExport::AppServer, r);
        }
        std::fprintf(stderr, "close of periods 1-12: %.1f s\n", double(t.restart()) / 1000);
        if (OnPostgres())
            PgExecute({"VACUUM ANALYZE"});
    }
};

Env* shared = nullptr;

// The day, its period and the stored balance the report starts from.
struct Day {
    QDate date;
    int period;
    int basePeriod;      // T0211007 rows read as the start
    bool baseIsClosing;  // their closing (the last closed period) or opening
};

const Day OpenDay{QDate(2027, 6, 15), 18, 12, true};
const Day ClosedDay{QDate(2026, 6, 15), 6, 6, false};

acctdaily::Conditions Where(const Day& d)
{
    acctdaily::Conditions c;
    c.beginPeriodID = c.endPeriodID = d.period;
    c.beginDate = c.endDate = d.date;
    c.currCode = c.systemCurrency = QStringLiteral("RMB");
    c.dueTag = true;
    c.rollFrom = 1;
    return c;
}

// One load as the form runs it: the drops, the batches, the read of the
// result in one read snapshot. With TALLY_BENCH_BATCH_TIMES set, the time
// of each step goes to stderr.
int LoadDay(const Day& d)
{
    const bool times = !qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES");
    QElapsedTimer t;
    t.start();
    QXDllExport::ExecuteBatch(acctdaily::ClearTableText());
    bookbase::BatchRunner runner;
    platform::ClientDataSet cds;
    cds.SetRemoteServer(QXDllExport::ShellConnection);
    cds.SetProviderName(QStringLiteral("QX_FINAcctDaily"));
    cds.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY AcctType, LevelCode"));
    bookbase::ReadSnapshot snapshot;
    acctdaily::RunBatch(runner, Where(d));
    const qint64 batchMs = t.restart();
    cds.Open();
    snapshot.Commit();
    if (times)
        std::fprintf(stderr, "  batches: %.2f s, provider read: %.2f s\n", double(batchMs) / 1000,
                     double(t.elapsed()) / 1000);
    return cds.RecordCount();
}

// The raw statement: per leaf the stored start and the lines from the
// start's period to the end of the day (the part before the day in the
// opening, the day in the movement and the counts), then once per account
// and ancestor (level-code prefix of every code length of the chart).
QByteArray RawDay(const Day& d)
{
    const QString day = d.date.toString(Qt::ISODate);
    const QString next = d.date.addDays(1).toString(Qt::ISODate);
    const int linesFrom = d.baseIsClosing ? d.basePeriod + 1 : d.basePeriod;
    return QStringLiteral(
               "SELECT U.AcctID, SUM(S.Init) AS Init, SUM(S.Debit) AS Debit, SUM(S.Credit) AS Credit, "
               "SUM(S.DebitCount) AS DebitCount, SUM(S.CreditCount) AS CreditCount, "
               "SUM(S.Init + S.Debit - S.Credit) AS Balance FROM "
               "(SELECT B.AcctID, %1 AS Init, 0 AS Debit, 0 AS Credit, 0 AS DebitCount, 0 AS CreditCount "
               "FROM T0211007 B WHERE B.PeriodID = %2 AND B.DataType = 0 AND B.CurrCode = 'RMB' "
               "UNION ALL "
               "SELECT L.ItAcctID, SUM(CASE WHEN H.DocDate < '%3' THEN COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0) "
               "ELSE 0 END), SUM(CASE WHEN H.DocDate >= '%3' THEN COALESCE(L.ItDebit, 0) ELSE 0 END), "
               "SUM(CASE WHEN H.DocDate >= '%3' THEN COALESCE(L.ItCredit, 0) ELSE 0 END), "
               "SUM(CASE WHEN H.DocDate >= '%3' AND COALESCE(L.ItDebit, 0) <> 0 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN H.DocDate >= '%3' AND COALESCE(L.ItCredit, 0) <> 0 THEN 1 ELSE 0 END) "
               "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry WHERE H.PeriodID >= %4 AND H.PeriodID <= %5 "
               "AND H.DocDate < '%6' AND H.DocStatus <> 'CA' AND L.ItCur = 'RMB' GROUP BY L.ItAcctID) S "
               "JOIN T0102010 A ON A.AcctID = S.AcctID "
               "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
               "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
               "GROUP BY U.AcctID")
        .arg(d.baseIsClosing ? QStringLiteral("COALESCE(B.Balance, 0)") : QStringLiteral("COALESCE(B.InitBalance, 0)"))
        .arg(d.basePeriod)
        .arg(day)
        .arg(linesFrom)
        .arg(d.period)
        .arg(next)
        .toUtf8();
}

// The accounts, a row per account type and the total.
constexpr int ReportRows = Accounts + 2 + 1;

void Report(benchmark::State& state, const Day& d)
{
    int rows = 0;
    for (auto _ : state) {
        try {
            rows = LoadDay(d);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != ReportRows)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
}

void DayOpen(benchmark::State& state) { Report(state, OpenDay); }
void DayClosed(benchmark::State& state) { Report(state, ClosedDay); }
void RawDayOpen(benchmark::State& state)
{
    tallybench::RawRead(state, RawDay(OpenDay), shared->pgInfo, shared->file, Accounts);
}
void RawDayClosed(benchmark::State& state)
{
    tallybench::RawRead(state, RawDay(ClosedDay), shared->pgInfo, shared->file, Accounts);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // TALLY_BENCH_ITERATIONS: iterations of each benchmark (3).
    const int iterations = qEnvironmentVariableIsEmpty("TALLY_BENCH_ITERATIONS")
                               ? 3
                               : std::max(1, qEnvironmentVariableIntValue("TALLY_BENCH_ITERATIONS"));
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"DayOpen", DayOpen}, {"RawDayOpen", RawDayOpen}, {"DayClosed", DayClosed}, {"RawDayClosed", RawDayClosed}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* subject : {"DayOpen", "DayClosed"})
        pairs.emplace_back(subject + suffix, std::string("Raw") + subject + suffix);
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
