// The cashier's period end over a filled account set: 1 000 000 cashier
// lines on 50 accounts (30 cash accounts with 300 000 journal and 200 000
// running-ledger lines, 20 bank accounts with 300 000 journal and 200 000
// statement lines), the accounts in July 2027 (period 19) with closings of
// December to June.
//
// - CloseAll: the cashier closing of every account (till::periodclose::Run:
//   the locks, the re-reads, two closings per account summed by the
//   database, the conditional moves, CashierPost and the cashier's period)
//   against RawClose, the raw statements computing the same sums per
//   account plus the closing rows' INSERTs in one transaction;
// - CashDayReport: the cash daily report of one July day (the rows, every
//   figure, the totals) against RawCashDay, one statement with the same
//   openings, movements and counts;
// - Collation: the cash and ledger collation of one account over July
//   (cashbank glcollate, cash side) against RawCollation, its raw sums.
// Same run, goals <= 2x. SQLite, or PostgreSQL under scripts/pg-cluster.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/CashierFill.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/LedgerCollate.h"
#include "modules/till/TillDayrepBForm.h"
#include "modules/till/TillPeriodClose.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

namespace {

using tallybench::CashierClosingFill;
using tallybench::CashierLineFill;
using tallybench::OnPostgres;

// The account counts feed the fill, the raw script and the row checks alike. OpenPeriod is not
// used everywhere: the SQL in Reopen and RawClose spells out 19 and its successor 20, RawCollation
// spells out 18, and the dates in Day and Collation lie in the same month. Moving the open period
// means changing all of them together.
constexpr int CashAccounts = 30;
constexpr int BankAccounts = 20;
constexpr int OpenPeriod = 19;


// Building an Env fills the whole set, so main makes one and every benchmark works on it. Whatever
// changes stored rows must put them back before the next run; the two closings do so through
// Reopen.
struct Env : tallybench::ServerBench {
    auto& Set() { return fixture.server.Set(QStringLiteral("demo")); }
    void Exec(const QString& sql) { Set().Execute(sql); }

    Env()
    {
        for (int type : {2150, 2151, 2153, 2155, 2159, 2140, 2141, 2148})
            fixture.GrantRight(type);
        // Empties the period table, so the periods inserted next are the only ones that date and
        // period lookups can find.
        Exec(QStringLiteral("DELETE FROM T0102000"));
        // Period 12 is December 2026 and each further number is one month later, so 19 gives
        // 2026-12-01 plus 7 months, July 2027. The loop runs on to 24, December 2027, so the
        // closing has a period 20 to move into.
        for (int p = 12; p <= 24; ++p) {
            const QDate from = QDate(2026, 12, 1).addMonths(p - 12);
            // PostingTo is the month's last day, taken as the first of the next month less one
            // day: February 2027 gives 2027-02-28. The three-value arg call fills %4 to %6 in one
            // go, with %4 standing for both code and name. CashierPost is 1 for periods 12 to 18
            // and 0 from 19 on.
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                                "CashierPost, GLPost) VALUES (%1, %2, %3, '%4', '%4', '%5', '%6', %7, 0)")
                     .arg(p)
                     .arg(from.year())
                     .arg(from.month())
                     .arg(from.toString(QStringLiteral("yyyyMM")), from.toString(Qt::ISODate),
                          from.addMonths(1).addDays(-1).toString(Qt::ISODate))
                     .arg(p < OpenPeriod ? 1 : 0));
        }
        // Cash account a has AcctID 5000 + a, CAccountID 100 + a and a code padded to two digits:
        // a = 7 gives 5007, 107 and 800107. The line fills start at 5001, RawClose recomputes both
        // ids, and Collation names the first account by code, so the numbering must stay the same
        // in all of them.
        for (int a = 1; a <= CashAccounts; ++a) {
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "PLevelCode, IsNode, IsCash, DC) VALUES (%1, '8001%2', '现金%2', '现金-现金%2', 1, 2, "
                                "'1.01.%2.', '1.01.', 1, 1, 'D')")
                     .arg(5000 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
            // LastPeriod is the period the account stands in. All accounts start at 19, which lets
            // Reopen reset the column without a WHERE.
            Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, ExchRate, BeginPeriod, "
                                "LastPeriod, BalanceFC, Balance, IsStop) VALUES (%1, %2, 'RMB', 'D', 2, 1, 12, %3, 500, 500, 0)")
                     .arg(100 + a)
                     .arg(5000 + a)
                     .arg(OpenPeriod));
            // A second row under the same two ids, with its own balance of 400 against 500. Only
            // the cash accounts get one here; the bank accounts below keep their second balance in
            // BankBalance of their single row.
            Exec(QStringLiteral("INSERT INTO T0211005 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, BeginPeriod, LastPeriod, "
                                "IsStop, Balance, BalanceFC) VALUES (%1, %2, 'RMB', 'D', 2, 12, %3, 0, 400, 400)")
                     .arg(100 + a)
                     .arg(5000 + a)
                     .arg(OpenPeriod));
        }
        // Bank accounts use AcctID 3001 to 3020 and CAccountID 1 to 20, clear of the cash
        // accounts' 5001 to 5030 and 101 to 130.
        for (int a = 1; a <= BankAccounts; ++a) {
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "PLevelCode, IsNode, IsBank, DC) VALUES (%1, '9002%2', '银行%2', '银行存款-银行%2', 1, 2, "
                                "'1.02.%2.', '1.02.', 1, 1, 'D')")
                     .arg(3000 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
            Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, "
                                "BeginPeriod, LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop) "
                                "VALUES (%1, %2, 'RMB', 'D', 'C', 2, 1, 12, %3, 1000, 1000, 900, 900, 0)")
                     .arg(a)
                     .arg(3000 + a)
                     .arg(OpenPeriod));
        }
        Exec(QStringLiteral("UPDATE T0100000 SET CashierStartPeriodID = 12, CashierNowPeriodID = %1, GLNowPeriodID = %1, "
                            "GLStartPeriodID = 12")
                 .arg(OpenPeriod));
        const bool pg = OnPostgres();
        // The array owns the statement texts. The pointers taken from it below stay valid only
        // while it lives, so it has to outlast FillBackend.
        const QByteArray f[] = {CashierLineFill("T0211200", 300000, 5001, CashAccounts, false, pg),
                                CashierLineFill("T0211300", 200000, 5001, CashAccounts, false, pg),
                                CashierLineFill("T0211400", 300000, 3001, BankAccounts, true, pg),
                                CashierLineFill("T0211500", 200000, 3001, BankAccounts, true, pg),
                                CashierClosingFill("T0211002", pg), CashierClosingFill("T0211004", pg)};
        const char* statements[] = {f[0].constData(), f[1].constData(), f[2].constData(),
                                    f[3].constData(), f[4].constData(), f[5].constData()};
        // FillBackend takes a PostgreSQL list and a SQLite list. The texts were already built for
        // the running backend through pg, so the same list serves as both.
        FillBackend(statements, statements);
    }
    // Undoes a closing of period 19.
    void Reopen()
    {
        // Brings back what the constructor set up for period 19. A further table or column changed
        // by a closing needs its own statement here, or the next iteration starts from a different
        // state.
        for (const char* sql : {"DELETE FROM T0211002 WHERE PeriodID = 19", "DELETE FROM T0211004 WHERE PeriodID = 19",
                                "UPDATE T0211001 SET LastPeriod = 19", "UPDATE T0211005 SET LastPeriod = 19",
                                "UPDATE T0102000 SET CashierPost = 0 WHERE PeriodID >= 19",
                                "UPDATE T0100000 SET CashierNowPeriodID = 19"})
            Exec(QLatin1String(sql));
    }
    // Filled by main once the set exists, and handed to every CloseAll iteration unchanged. That
    // works because Reopen returns the stored accounts to period 19, where they stood when the
    // list was read.
    QList<till::periodclose::Account> accounts;
};

// Benchmark functions receive nothing but their State, so they reach the Env through this pointer.
// It is valid only while main runs the benchmarks.
Env* shared = nullptr;

void CloseAll(benchmark::State& state)
{
    const till::periodclose::Session session = till::periodclose::ShellSession();
    for (auto _ : state) {
        till::periodclose::Run(session, till::periodclose::Mode::Close, shared->accounts);
        // The check and the reopening stay out of the measured time. One T0211002 row per account
        // is expected, 30 + 20 = 50; any other count ends the program, so an incomplete closing
        // never yields a timing.
        state.PauseTiming();
        if (shared->Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211002 WHERE PeriodID = 19")).ToInt() !=
            CashAccounts + BankAccounts)
            qFatal("closings missing");
        shared->Reopen();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (CashAccounts + BankAccounts));
}

// Per account: its row locked, the two closings' sums and INSERTs, the
// period moved; then CashierPost and the cashier's period.
void RawClose(benchmark::State& state)
{
    // Built on the first call and reused, since the text depends on constants alone.
    static const QByteArray sql = [] {
        QByteArray s = "BEGIN; ";
        // With no matching lines SUM gives NULL: the debit and credit columns then stay NULL,
        // while COALESCE keeps the balance at the opening 1180. With debits of 300 and credits of
        // 100 it would be 1380. For bank tables, lines with a non-zero InitTag are left out and
        // those with NULL are kept.
        const auto insert = [](const char* closing, const char* lines, int id, int acct, bool bank) {
            return QByteArray("INSERT INTO ") + closing +
                   " (CBalanceID, PeriodID, AcctID, CurrCode, InitBalanceFC, InitBalance, DebitFC, Debit, CreditFC, Credit, "
                   "BalanceFC, Balance) SELECT " + QByteArray::number(id) + ", 19, " + QByteArray::number(acct) +
                   ", 'RMB', 1180, 1180, SUM(ItDebitFC), SUM(ItDebit), SUM(ItCreditFC), SUM(ItCredit), "
                   "1180 + COALESCE(SUM(ItDebitFC), 0) - COALESCE(SUM(ItCreditFC), 0), "
                   "1180 + COALESCE(SUM(ItDebit), 0) - COALESCE(SUM(ItCredit), 0) FROM " + lines +
                   " WHERE ItAcctID = " + QByteArray::number(acct) + " AND ItCur = 'RMB' AND DocPeriodID = 19" +
                   (bank ? " AND (InitTag = 0 OR InitTag IS NULL)" : "") + "; ";
        };
        // Raised before each use, so the rows get 900001 to 900100, one sequence across both
        // closing tables. Reopen deletes them, which frees the same ids for the next run.
        int id = 900000;
        for (int a = 1; a <= CashAccounts + BankAccounts; ++a) {
            // Numbers 1 to 30 are cash, 31 to 50 bank. a = 30 gives acct 5030 and key 130; a = 31
            // gives acct 3001 and key 1, matching the ids the constructor assigned.
            const bool bank = a > CashAccounts;
            const int acct = bank ? 3000 + a - CashAccounts : 5000 + a;
            const int key = bank ? a - CashAccounts : 100 + a;
            // Setting the column to itself changes no value but takes the write lock, held until
            // COMMIT, before the sums are read.
            s += "UPDATE T0211001 SET LastPeriod = LastPeriod WHERE CAccountID = " + QByteArray::number(key) + "; ";
            s += insert("T0211002", bank ? "T0211400" : "T0211200", ++id, acct, bank);
            s += insert("T0211004", bank ? "T0211500" : "T0211300", ++id, acct, bank);
            // The condition on LastPeriod moves the account only if it still stands in 19.
            s += "UPDATE T0211001 SET LastPeriod = 20 WHERE CAccountID = " + QByteArray::number(key) + " AND LastPeriod = 19; ";
        }
        // These come after the loop because both read LastPeriod. Once no account is left at 19
        // the period is marked, and MIN gives 20; a single account left behind would keep the mark
        // off and the minimum at 19.
        s += "UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 19 AND NOT EXISTS "
             "(SELECT 1 FROM T0211001 WHERE LastPeriod = 19); "
             "UPDATE T0100000 SET CashierNowPeriodID = (SELECT MIN(LastPeriod) FROM T0211001); COMMIT";
        return s;
    }();
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, CashAccounts + BankAccounts,
                         [] { shared->Reopen(); });
}

// Mid-month on purpose of the figures: the opening needs the June closing plus the lines of 1 to
// 14 July, so both parts of the calculation have work to do.
const QDate Day(2027, 7, 15);

void CashDayReport(benchmark::State& state)
{
    for (auto _ : state) {
        // The data set is created and opened inside the loop, so the provider's read counts
        // towards the time, as the raw statement's does.
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINAcctTodayReport"));
        ds.SetCommandText(QStringLiteral("WHERE IsCash = 1 ORDER BY CurrCode, AcctCode"));
        ds.Open();
        cashbank::FillReportFigures(ds, till::CashDayReport(), Day, Day);
        cashbank::AppendCurrencyTotals(ds, QStringLiteral(",0.00"));
        // The 30 account rows plus two added after the read. The items counted below are the
        // accounts alone.
        if (ds.RecordCount() != CashAccounts + 2)
            qFatal("report rows: %d", ds.RecordCount());
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * CashAccounts);
}

QByteArray RawDate(const QDate& d)
{
    // SQLite compares such dates as text, where a bare '2027-07-15' sorts before '2027-07-15
    // 00:00:00'. The time part keeps comparisons exact against values stored with one.
    return (OnPostgres() ? QStringLiteral("TIMESTAMP '%1'") : QStringLiteral("'%1 00:00:00'")).arg(d.toString(Qt::ISODate)).toUtf8();
}

void RawCashDay(benchmark::State& state)
{
    static const QByteArray sql = [] {
        // The day is the half-open range from f up to but excluding end, 15 to 16 July, so lines
        // with a time of day still count.
        const QByteArray f = RawDate(Day), end = RawDate(Day.addDays(1));
        // K is the latest posted closing whose period ended before the day, here June, period 18.
        // Lines of later periods dated before f add to its balance; those from f on give the day's
        // sums and counts. Without a closing, the account's own balance and periods above
        // BeginPeriod - 1 = 11 apply. The line conditions sit in the join, not in WHERE, so an
        // account without lines keeps its row.
        return QByteArray("SELECT T.CAccountID, A.AcctCode, T.CurrCode, COALESCE(K.Balance, T.Balance, 0) + "
                          "SUM(CASE WHEN L.DocDate < ") + f + " THEN COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0) ELSE 0 END), "
               "SUM(CASE WHEN L.DocDate >= " + f + " THEN L.ItDebit END), SUM(CASE WHEN L.DocDate >= " + f +
               " THEN L.ItCredit END), SUM(CASE WHEN L.DocDate >= " + f + " AND L.ItDebitFC IS NOT NULL THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN L.DocDate >= " + f + " AND L.ItCreditFC IS NOT NULL THEN 1 ELSE 0 END) "
               "FROM T0211001 T JOIN T0102010 A ON A.AcctID = T.AcctID "
               "LEFT JOIN T0211002 K ON K.AcctID = T.AcctID AND K.CurrCode = T.CurrCode AND K.PeriodID = "
               "(SELECT MAX(C.PeriodID) FROM T0211002 C JOIN T0102000 P ON P.PeriodID = C.PeriodID "
               "WHERE C.AcctID = T.AcctID AND C.CurrCode = T.CurrCode AND C.CashierPost = 1 AND P.PostingTo < " + f + ") "
               "LEFT JOIN T0211200 L ON L.ItAcctID = T.AcctID AND L.ItCur = T.CurrCode "
               "AND L.DocPeriodID > COALESCE(K.PeriodID, T.BeginPeriod - 1) AND L.DocDate < " + end +
               " WHERE A.IsCash = 1 GROUP BY T.CAccountID, A.AcctCode, T.CurrCode, K.Balance, T.Balance ORDER BY 3, 2";
    }();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, CashAccounts);
}

void Collation(benchmark::State& state)
{
    // The request is filled by hand and must describe the first cash account exactly as the
    // constructor stored it: code, name, side, currency and id.
    cashbank::glcollate::Request r;
    r.acctCode = QStringLiteral("800101");
    r.acctName = QStringLiteral("现金01");
    r.acctDC = QStringLiteral("D");
    r.currCode = QStringLiteral("RMB");
    r.acctID = 5001;
    r.format = QStringLiteral(",0.00");
    r.begin = QDate(2027, 7, 1);
    r.end = QDate(2027, 7, 31);
    r.glNowPeriodID = OpenPeriod;
    r.glStartPeriodID = 12;
    for (auto _ : state) {
        platform::ClientDataSet rows;
        cashbank::glcollate::Compute(rows, cashbank::glcollate::CashSide(), r);
        // This account and range give four rows; any other count ends the program rather than
        // timing a different result.
        if (rows.RecordCount() != 4)
            qFatal("collation rows: %d", rows.RecordCount());
    }
    state.SetItemsProcessed(state.iterations());
}

// The collation's reads: the opening closing, the journal's and the
// vouchers' sums before and within the range.
void RawCollation(benchmark::State& state)
{
    static const QByteArray sql = [] {
        const QByteArray b = RawDate(QDate(2027, 7, 1)), e = RawDate(QDate(2027, 7, 31));
        // Six scalar subqueries, so exactly one row comes back, with NULL where nothing matches.
        // DocPeriodID > 18 keeps out lines already contained in the closings up to June.
        return QByteArray("SELECT (SELECT MAX(Balance) FROM T0211002 C JOIN T0102000 P ON P.PeriodID = C.PeriodID WHERE "
                          "C.AcctID = 5001 AND P.PostingTo < ") + b + "), "
               "(SELECT SUM(ItDebit) - SUM(ItCredit) FROM T0211200 WHERE ItAcctID = 5001 AND ItCur = 'RMB' AND DocDate < " + b +
               " AND DocPeriodID > 18), "
               "(SELECT SUM(ItDebit) FROM T0211200 WHERE ItAcctID = 5001 AND ItCur = 'RMB' AND DocDate >= " + b +
               " AND DocDate <= " + e + " AND DocPeriodID > 18), "
               "(SELECT SUM(ItCredit) FROM T0211200 WHERE ItAcctID = 5001 AND ItCur = 'RMB' AND DocDate >= " + b +
               " AND DocDate <= " + e + " AND DocPeriodID > 18), "
               "(SELECT SUM(I.ItDebit) FROM T0210120 I JOIN T0210100 H ON H.DocEntry = I.DocEntry WHERE I.ItAcctID = 5001 "
               "AND H.DocDate < " + b + "), "
               "(SELECT SUM(I.ItDebit) FROM T0210120 I JOIN T0210100 H ON H.DocEntry = I.DocEntry WHERE I.ItAcctID = 5001 "
               "AND H.DocDate >= " + b + " AND H.DocDate <= " + e + ")";
    }();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, 1);
}

// A fixed count keeps the library from choosing one by the timed part alone, which would also
// multiply the untimed reopening. It also adds "/iterations:3" to the benchmark's name, and the
// pairs in main must carry that suffix.
BENCHMARK(CloseAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawClose)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CashDayReport)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCashDay)->Unit(benchmark::kMillisecond);
BENCHMARK(Collation)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCollation)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    // Declared after the application object and before the list, so it is destroyed before the one
    // and after the other.
    Env env;
    shared = &env;
    // Every account of the list the closing form reads, in its order.
    platform::ClientDataSet list;
    list.SetRemoteServer(QXDllExport::ShellConnection);
    list.SetProviderName(QStringLiteral("QX_TillAccount"));
    list.SetCommandText(QStringLiteral("WHERE IsStop = 0 ORDER BY IsCash, AcctCode"));
    list.Open();
    // The list must hold all 50 accounts, or the count check in CloseAll ends the run.
    for (list.First(); !list.Eof(); list.Next())
        env.accounts.append(till::periodclose::FromRow(list, list.RecNo()));
    // Each pair names the measured path first and its raw counterpart second. The names must match
    // the registered ones, suffix included.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"CloseAll/iterations:3", "RawClose/iterations:3"},
                                              {"CashDayReport", "RawCashDay"},
                                              {"Collation", "RawCollation"}});
    shared = nullptr;
    return rc;
}
