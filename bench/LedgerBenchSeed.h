#pragma once
// The ledger the GL book and balance-table benchmarks share: 1 000 000
// voucher lines in 100 000 vouchers (ten lines each), a chart of 1 500
// accounts (100 parents of 14 leaves each, two account types), 24 periods
// (2026 and 2027): periods 1–12 closed by the real close run, 13–24 open
// with their vouchers unposted; and the pieces of their timing (a batch
// runner that can time every batch, the loop over the loads).

#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "framework/BookSnapshot.h"
#include "ledger/GLLedgerBatches.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

#include <cstdio>
#include <initializer_list>

namespace ledgerbench {

using platform::Variant;
using tallybench::OnPostgres;

constexpr int Parents = 100;
constexpr int LeavesPerParent = 14;
constexpr int Accounts = Parents * (1 + LeavesPerParent);
constexpr int Periods = 24;

// Parents 1–100 (code 1000 + p, type 1 up to 60, else 2; level code
// "t.ppp."); leaves 1001–2400 (14 under each parent, code parent code +
// "kk", level code parent's + "kk."). Voucher n in period 1 + (n − 1) % 24,
// day 1 + n % 28, word 记, number n; line i of voucher 1 + i / 10: the first
// line of each voucher on leaf 1001 (100 000 lines: the detailed ledger's
// account), the others on leaf 1002 + i % 1399; debit on even lines,
// credit on odd ones, amount (i / 2) % 1000 + 0.37 (each pair balances).
inline const char* const PgFill[] = {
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

inline const char* const SqliteFill[] = {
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

// The filled account set on the run's backend, with the rights of the
// given object types granted to the bench's user.
struct Env : tallybench::ServerBench {
    explicit Env(std::initializer_list<int> rights)
    {
        for (const int type : rights)
            fixture.GrantRight(type);
        QElapsedTimer t;
        t.start();
        FillBackend(PgFill, SqliteFill);
        std::fprintf(stderr, "fill: %.1f s\n", double(t.restart()) / 1000);
        // Periods 1–12 closed by the close run (each posts its vouchers).
        GLPostRun::Request r;
        r.userName = QXDllExport::GetUserName();
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        for (int p = 1; p <= 12; ++p) {
            r.period = p;
            GLCloseRun::Close(*QXDllExport::AppServer, r);
        }
        std::fprintf(stderr, "close of periods 1-12: %.1f s\n", double(t.restart()) / 1000);
        if (OnPostgres())
            PgExecute({"VACUUM ANALYZE"});
    }
};

// A batch runner on the shell's connection. With TALLY_BENCH_BATCH_TIMES
// set, the time of every batch goes to stderr (where the time of a load
// goes).
inline BookBatch::BatchRunner Runner()
{
    if (qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES"))
        return BookBatch::BatchRunner();
    return BookBatch::BatchRunner(
        [](const QString& text) {
            QElapsedTimer t;
            t.start();
            try {
                QXDllExport::AppServer->Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
            } catch (const platform::Error& e) {
                throw platform::Error(e.Message());
            }
            std::fprintf(stderr, "  batch %s: %.2f s\n", qPrintable(text.section(u'\n', 2, 2).left(60)),
                         double(t.elapsed()) / 1000);
        },
        [] { return QXDllExport::GetServerErrorText(); });
}

// Runs load once per iteration (the events it posted processed outside
// the timing); a failure ends the benchmark with its text. The rows of the
// last load.
template <class Load>
int TimeLoads(benchmark::State& state, const Load& load)
{
    int rows = 0;
    for (auto _ : state) {
        try {
            rows = load();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    return rows;
}

// The conditions of a book over periods from..to of the whole chart in
// RMB, unposted vouchers included.
inline GLLedgerBatches::Conditions Range(int from, int to)
{
    GLLedgerBatches::Conditions c;
    c.beginPeriodID = from;
    c.endPeriodID = to;
    c.currCode = QStringLiteral("RMB");
    c.systemCurrency = QStringLiteral("RMB");
    c.dueTag = true;
    c.rollFrom = 1;
    return c;
}

// One load as a book runs it: clearText (the tables of the last load)
// dropped, then in one read snapshot run(runner) (its batches) and the read
// of its result into cds (provider and command set by the caller). The
// milliseconds of the read.
template <class Run>
qint64 LoadInSnapshot(const QString& clearText, platform::ClientDataSet& cds, const Run& run)
{
    QXDllExport::ExecuteBatch(clearText);
    BookBatch::BatchRunner runner = Runner();
    bookbase::ReadSnapshot snapshot;
    run(runner);
    cds.SetRemoteServer(QXDllExport::ShellConnection);
    QElapsedTimer t;
    t.start();
    cds.Open();
    snapshot.Commit();
    return t.elapsed();
}

// Raw baselines of the statements: per account (leaf rows S: AcctID,
// Opening, Debit, Credit) rolled up into itself and every ancestor, with
// the closing.
inline QByteArray RolledUp(const QString& leafRows)
{
    return QStringLiteral(
               "SELECT U.AcctID, SUM(S.Opening), SUM(S.Debit), SUM(S.Credit), SUM(S.Opening + S.Debit - S.Credit) FROM (%1) S "
               "JOIN T0102010 A ON A.AcctID = S.AcctID "
               "JOIN (SELECT DISTINCT LENGTH(LevelCode) AS N FROM T0102010) C ON C.N <= LENGTH(A.LevelCode) "
               "JOIN T0102010 U ON U.AcctType = A.AcctType AND U.LevelCode = SUBSTR(A.LevelCode, 1, C.N) "
               "GROUP BY U.AcctID")
        .arg(leafRows)
        .toUtf8();
}

} // namespace ledgerbench
