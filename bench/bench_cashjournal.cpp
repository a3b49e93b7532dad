// The cash journal on 1 000 000 lines of T0211200 (10 cash accounts,
// 2025-2027, about 900 lines a day; 100103 holds 3 lines of 10, about
// 98 500 in 2026).
//
// The list of 100103's year 2026 (the line provider's read, the opening
// point's three reads, the running balance and the made rows) against the
// raw SELECT of the same lines in the same order with the brought-forward
// SUM; the brought-forward request (cashbank::ReadOpeningPoint) against
// that raw SUM; deleting 1 000 of its lines as the list does (one delta of
// QX_FINDocCashJournal, the line rule's account lock and period check per
// account) against the raw DELETE with its lock in one transaction.
//
// The two per-line server paths: the day
// sequence of a new line (cashbank::NextDateIndex, QueryFieldMaxValue on
// one date) against the raw SELECT MAX of the same condition, and saving
// one line through QX_FINDocCashJournal in a transaction (the line rule's
// account lock and period check, the INSERT) against the raw statements
// of the same work (lock UPDATE, check SELECT, INSERT) in one transaction,
// each statement on its own as the rule runs them;
// same run, goals <= 2x. SQLite, or PostgreSQL under scripts/pg-cluster
// (TALLY_TEST_PG); the raw statements through sqlite3 or libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/RunningBalance.h"
#include "modules/cashbank/TillLines.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace {

using platform::Variant;
using tallybench::OnPostgres;

constexpr int Lines = 1000000;
constexpr int FirstNewLine = 2000001;
constexpr int DeletedLines = 1000;

// Lines n = 1 … 1 000 000: account 5003 for n % 10 < 3, else 5001 + n % 10,
// one day per 900 lines from 2025-01-01, DateIndex the line's place in its
// day.
const char* const PgFill[] = {
    "INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, ItDebitFC, "
    "ItTotalFC, ItDebit, ItExplanation, HandWrtten) "
    "SELECT n, CASE WHEN n % 10 < 3 THEN 5003 ELSE 5001 + n % 10 END, 'RMB', 1, TIMESTAMP '2025-01-01' + ((n - 1) / 900) * INTERVAL '1 day', (n - 1) % 900 + 1, "
    "1, 'D', 10.25, 10.25, 10.25, '收款', 1 FROM generate_series(1, 1000000) AS g(n)",
};
const char* const SqliteFill[] = {
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 1000000) "
    "INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, ItDebitFC, "
    "ItTotalFC, ItDebit, ItExplanation, HandWrtten) "
    "SELECT n, CASE WHEN n % 10 < 3 THEN 5003 ELSE 5001 + n % 10 END, 'RMB', 1, strftime('%Y-%m-%d 00:00:00', '2025-01-01', '+' || ((n - 1) / 900) || ' days'), "
    "(n - 1) % 900 + 1, 1, 'D', 10.25, 10.25, 10.25, '收款', 1 FROM g",
};

struct Env : tallybench::ServerBench {
    auto& Set() { return fixture.server.Set(QStringLiteral("demo")); }
    void Exec(const QString& sql) { Set().Execute(sql); }
    Env()
    {
        fixture.GrantRight(2151);
        Exec(QStringLiteral("DELETE FROM T0102000"));
        Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodName, PostingFrom, PostingTo) "
                            "VALUES (1, 2025, 1, '2025年', '2025-01-01', '2027-12-31')"));
        for (int a = 1; a <= 10; ++a) {
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, "
                                "IsNode, IsCash, DC) VALUES (%1, '1001%2', '现金%2', 1, 2, '1.01.%2.', '1.01.', 1, 1, 'D')")
                     .arg(5000 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
            Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, BeginPeriod, LastPeriod) "
                                "VALUES (%1, %2, 'RMB', 'D', 2, 1, 1)")
                     .arg(a)
                     .arg(5000 + a));
        }
        FillBackend(PgFill, SqliteFill);
        yearLines = Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211200 WHERE ItAcctID = 5003 AND DocDate >= "
                                               "'2026-01-01' AND DocDate < '2027-01-01'"))
                        .ToInt();
        // The lines the delete takes, kept aside to be put back.
        for (const QList<Variant>& row :
             Set().Rows(QStringLiteral("SELECT TOP %1 JournalID FROM T0211200 WHERE ItAcctID = 5003 AND DocDate >= "
                                       "'2026-06-01' ORDER BY JournalID")
                            .arg(DeletedLines)))
            kept << row[0].ToInt();
        QStringList ids;
        for (int id : kept)
            ids << QString::number(id);
        keptIn = ids.join(u',');
        Raw("CREATE TABLE BenchKept AS SELECT * FROM T0211200 WHERE JournalID IN (" + keptIn.toLatin1() + ")");
        if (kept.size() != DeletedLines)
            qFatal("%d lines kept, %d expected", int(kept.size()), DeletedLines);
    }
    void PutBack()
    {
        Raw("DELETE FROM T0211200 WHERE JournalID IN (" + keptIn.toLatin1() + ")");
        Raw("INSERT INTO T0211200 SELECT * FROM BenchKept");
    }
    // A statement of the backend's own SQL, past the server's rewriter.
    void Raw(const QByteArray& sql) const
    {
        if (OnPostgres()) {
            const char* const statements[] = {sql.constData()};
            PgExecute(statements);
            return;
        }
        // (not SqliteExecute: it analyzes the set, which the server never does)
        sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
        char* error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("%s: %s", sql.left(60).constData(), error);
        sqlite3_close(db);
    }
    int yearLines = 0;
    QList<int> kept;
    QString keptIn;
    void Reset() { Exec(QStringLiteral("DELETE FROM T0211200 WHERE JournalID >= %1").arg(FirstNewLine)); }
};

Env* shared = nullptr;

void DaySequence(benchmark::State& state)
{
    for (auto _ : state) {
        const int next = cashbank::NextDateIndex(cashbank::CashJournal(), QDate(2026, 3, 5));
        if (next != 901)
            qFatal("day sequence %d, 901 expected", next);
    }
}

void RawDayMax(benchmark::State& state)
{
    tallybench::RawRead(state,
                        OnPostgres() ? "SELECT MAX(DateIndex) FROM T0211200 WHERE DocDate = TIMESTAMP '2026-03-05'"
                                     : "SELECT MAX(DateIndex) FROM T0211200 WHERE DocDate = '2026-03-05 00:00:00'",
                        shared->pgInfo, shared->file, 1);
}

void LineSave(benchmark::State& state)
{
    platform::ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(QStringLiteral("QX_FINDocCashJournal"));
    ds.SetCommandText(QStringLiteral("WHERE -1=1"));
    ds.Open();
    for (auto _ : state) {
        state.PauseTiming();
        shared->Reset();
        ds.EmptyDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(FirstNewLine);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(5003);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("RMB"));
        ds.FieldByName(QStringLiteral("ExchRate")).SetAsFloat(1);
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        ds.FieldByName(QStringLiteral("DateIndex")).SetAsInteger(901);
        ds.FieldByName(QStringLiteral("DocPeriodID")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
        ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(12.5);
        ds.FieldByName(QStringLiteral("ItTotalFC")).SetAsFloat(12.5);
        ds.FieldByName(QStringLiteral("ItDebit")).SetAsFloat(12.5);
        ds.FieldByName(QStringLiteral("ItExplanation")).SetAsString(QStringLiteral("收款"));
        ds.Post();
        state.ResumeTiming();
        QXDllExport::ServerBeginTrans();
        if (ds.ApplyUpdates(0) != 0)
            qFatal("line not saved: %s", qPrintable(QXDllExport::GetServerErrorText()));
        QXDllExport::ServerCommitTrans();
    }
    shared->Reset();
}

// The raw statements run one by one, as the rule must: the check needs the
// account's row read back after the lock before the INSERT is sent.
void RawLineSave(benchmark::State& state)
{
    const QByteArray date = OnPostgres() ? "TIMESTAMP '2026-03-05'" : "'2026-03-05 00:00:00'";
    const QByteArray insert =
        "INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, ItDebitFC, "
        "ItTotalFC, ItDebit, ItExplanation) VALUES (2000001, 5003, 'RMB', 1, " +
        date + ", 901, 1, 'D', 12.5, 12.5, 12.5, '收款')";
    const QByteArray steps[] = {
        "BEGIN",
        "UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = 5003 AND CurrCode = 'RMB'",
        "SELECT T.BeginPeriod, T.LastPeriod, L.PostingFrom, L.PeriodName, A.AcctCode, A.AcctName FROM T0211001 T "
        "LEFT JOIN T0102000 L ON L.PeriodID = T.LastPeriod LEFT JOIN T0102010 A ON A.AcctID = T.AcctID "
        "WHERE T.AcctID = 5003 AND T.CurrCode = 'RMB'",
        insert,
        "COMMIT",
    };
    PGconn* pg = OnPostgres() ? PQconnectdb(shared->pgInfo.constData()) : nullptr;
    sqlite3* db = OnPostgres() ? nullptr : tallybench::OpenSqlite(shared->file, SQLITE_OPEN_READWRITE);
    for (auto _ : state) {
        state.PauseTiming();
        shared->Reset();
        state.ResumeTiming();
        for (const QByteArray& sql : steps) {
            if (pg) {
                PGresult* r = PQexec(pg, sql.constData());
                const ExecStatusType st = PQresultStatus(r);
                if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
                    state.SkipWithError(PQerrorMessage(pg));
                PQclear(r);
            } else {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    break;
                }
                while (sqlite3_step(st) == SQLITE_ROW) {
                }
                sqlite3_finalize(st);
            }
        }
    }
    if (pg)
        PQfinish(pg);
    if (db)
        sqlite3_close(db);
    shared->Reset();
}

// The list's command text for 100103 in 2026, as TTillJournalBForm sends it.
const QString YearCommand = QStringLiteral(
    "WHERE IsCash = 1 AND DocDate >= '2026-01-01' AND DocDate <= '2026-12-31' AND AcctCode = '100103' AND "
    "ItCur = 'RMB' ORDER BY DocDate, DateIndex,DocSNum, JournalID");

void CashYearList(benchmark::State& state)
{
    const cashbank::BalanceSpec& spec = cashbank::CashJournalBalance();
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocCashJournal"));
        ds.SetCommandText(YearCommand);
        ds.Open();
        const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, QStringLiteral("100103"), QStringLiteral("RMB"),
                                                                    QDate(2026, 1, 1), QDate(2026, 12, 31));
        cashbank::BuildRunningBalance(ds, spec, o, QStringLiteral("D"), QStringLiteral(",0.00"), QDate(2026, 1, 1),
                                      QDate(2026, 12, 31));
        if (ds.RecordCount() < shared->yearLines)
            state.SkipWithError("lines missing");
    }
    state.SetItemsProcessed(state.iterations() * shared->yearLines);
}

// The provider's read alone: for the split.
void CashYearRead(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocCashJournal"));
        ds.SetCommandText(YearCommand);
        ds.Open();
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

// The year's lines in the list's order with the account's code and name,
// and the brought-forward sums, in one statement.
QByteArray RawYearSql()
{
    const QByteArray from = OnPostgres() ? "TIMESTAMP '2026-01-01'" : "'2026-01-01'";
    const QByteArray to = OnPostgres() ? "TIMESTAMP '2027-01-01'" : "'2027-01-01'";
    return "SELECT L.*, A.AcctCode, A.AcctName, S.* FROM T0211200 L LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID "
           "CROSS JOIN (SELECT SUM(ItDebit) AS SumDebit, SUM(ItCredit) AS SumCredit, SUM(ItDebitFC) AS SumDebitFC, "
           "SUM(ItCreditFC) AS SumCreditFC FROM T0211200 WHERE ItAcctID = 5003 AND ItCur = 'RMB' AND DocDate < " +
           from + " AND DocPeriodID >= 1) S WHERE L.ItAcctID = 5003 AND L.ItCur = 'RMB' AND L.DocDate >= " + from +
           " AND L.DocDate < " + to + " ORDER BY L.DocDate, L.DateIndex, L.JournalID";
}

void RawYearLines(benchmark::State& state)
{
    tallybench::RawRead(state, RawYearSql(), shared->pgInfo, shared->file, shared->yearLines);
}

void BroughtForward(benchmark::State& state)
{
    for (auto _ : state) {
        const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(
            cashbank::CashJournalBalance(), QStringLiteral("100103"), QStringLiteral("RMB"), QDate(2026, 1, 1),
            QDate(2026, 12, 31));
        if (o.debit.IsZero())
            state.SkipWithError("no sums brought forward");
    }
}

void RawBroughtForwardSum(benchmark::State& state)
{
    tallybench::RawRead(state,
                        QByteArray("SELECT SUM(ItDebit), SUM(ItCredit), SUM(ItDebitFC), SUM(ItCreditFC) FROM T0211200 "
                                   "WHERE ItAcctID = 5003 AND ItCur = 'RMB' AND DocDate < ") +
                            (OnPostgres() ? "TIMESTAMP '2026-01-01'" : "'2026-01-01'") + " AND DocPeriodID >= 1",
                        shared->pgInfo, shared->file, 1);
}

// The list of the 1 000 kept lines, opened, and all its rows.
QList<int> OpenKeptLines(platform::ClientDataSet& list)
{
    list.SetRemoteServer(QXDllExport::ShellConnection);
    list.SetProviderName(cashbank::CashJournal().provider);
    list.SetCommandText(QStringLiteral("WHERE JournalID IN (") + shared->keptIn + u')');
    list.Open();
    QList<int> rows;
    for (int r = 0; r < list.RecordCount(); ++r)
        rows << r;
    return rows;
}

// The list's delete: the 1 000 lines the list read, deleted from the
// list's own rows (the rows are put back with the same values each time,
// so the one read stands for all iterations).
void DeleteThousandLines(benchmark::State& state)
{
    platform::ClientDataSet list;
    const QList<int> rows = OpenKeptLines(list);
    if (rows.size() != DeletedLines)
        state.SkipWithError("lines missing");
    for (auto _ : state) {
        state.PauseTiming();
        shared->PutBack();
        state.ResumeTiming();
        cashbank::DeleteListedLines(cashbank::CashJournal(), list, rows);
    }
    shared->PutBack();
    state.SetItemsProcessed(state.iterations() * DeletedLines);
}

// The delete's delta alone (built and freed): for the split.
void DeleteDelta(benchmark::State& state)
{
    platform::ClientDataSet list;
    const QList<int> rows = OpenKeptLines(list);
    for (auto _ : state) {
        const platform::DataPacket delta = list.DeletionDelta(rows);
        if (delta.rows.size() != size_t(DeletedLines))
            state.SkipWithError("lines missing");
    }
    state.SetItemsProcessed(state.iterations() * DeletedLines);
}

// The delete by keys alone (the lines read again in the transaction).
void DeleteThousandByKeys(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        shared->PutBack();
        state.ResumeTiming();
        cashbank::DeleteStoredLines(cashbank::CashJournal(), shared->kept);
    }
    shared->PutBack();
    state.SetItemsProcessed(state.iterations() * DeletedLines);
}

// The delete's read of the lines alone: for the split.
void DeleteRead(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet lines;
        lines.SetRemoteServer(QXDllExport::ShellConnection);
        lines.SetProviderName(cashbank::CashJournal().provider);
        lines.SetCommandText(QStringLiteral("WHERE JournalID IN (") + shared->keptIn + u')');
        lines.Open();
        if (lines.RecordCount() != DeletedLines)
            state.SkipWithError("lines missing");
    }
}

void RawDeleteThousandLines(benchmark::State& state)
{
    const QByteArray sql = "BEGIN; UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = 5003 AND CurrCode = 'RMB'; "
                           "DELETE FROM T0211200 WHERE JournalID IN (" +
                           shared->keptIn.toLatin1() + "); COMMIT;";
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, DeletedLines, [] { shared->PutBack(); });
    shared->PutBack();
}

BENCHMARK(CashYearList)->Unit(benchmark::kMillisecond);
BENCHMARK(CashYearRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawYearLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BroughtForward)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBroughtForwardSum)->Unit(benchmark::kMillisecond);
// The deletes run a fixed count: each iteration puts the 1,000 lines back
// untimed, which on PostgreSQL takes far longer than the raw delete it
// serves (and longer as the table's dead rows grow), so a count chosen by
// the timed part ran for many minutes.
constexpr int DeleteIterations = 20;
BENCHMARK(DeleteThousandLines)->Unit(benchmark::kMillisecond)->Iterations(DeleteIterations);
BENCHMARK(DeleteDelta)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteThousandByKeys)->Unit(benchmark::kMillisecond)->Iterations(DeleteIterations);
BENCHMARK(DeleteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDeleteThousandLines)->Unit(benchmark::kMillisecond)->Iterations(DeleteIterations);
BENCHMARK(DaySequence)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawDayMax)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawLineSave)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv, {{"DaySequence", "RawDayMax"},
                                                           {"LineSave", "RawLineSave"},
                                                           {"CashYearList", "RawYearLines"},
                                                           {"CashYearRead", "RawYearLines"},
                                                           {"BroughtForward", "RawBroughtForwardSum"},
                                                           {"DeleteThousandLines/iterations:20", "RawDeleteThousandLines/iterations:20"}});
    shared = nullptr;
    return rc;
}
