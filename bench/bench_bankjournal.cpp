// The bank journal's list of one account's year through the local
// connection (the list provider's read, the opening point's three reads,
// the running balance and the made rows) against a raw SELECT of the same
// lines with a window running sum; the import of 10 000 voucher lines
// against the raw INSERT … SELECT of the same rows; one summarised, netted
// voucher from 2 000 journal lines against the raw GROUP BY on the merge
// key plus the voucher's raw rows and links; same run, goals <= 2x. On the
// ledger of bench/LedgerBenchSeed.h (1 000 000 voucher lines in 100 000
// vouchers, 2026 closed) plus 200 000 journal lines of 2027 on 20 bank
// accounts, 20 000 of them on the account read (about 55 a day), with a
// cashier closing of December 2026. SQLite, or PostgreSQL under
// scripts/pg-cluster (TALLY_TEST_PG); the fill goes through the account
// set's own connection in the server's dialect, the raw statements through
// sqlite3 or libpq.
//
// Earlier figures (SQLite, the 200 000 lines alone, the import on the
// client): the import 2.2-2.5 s against 170 ms (13-15x) with one commit a
// line before, 758 ms against 108 ms (7.05x) with the keys as one block;
// the summarised voucher 361 ms against 59 ms (6.2x), then 58.5 ms
// against 31.7 ms (1.85x).
// Session 30 (load 15-40), this ledger: the import is one server call,
// one INSERT … SELECT (ImportJournalLines). Against the raw statement of
// the same rows (below) SQLite 490 ms against 420 ms (1.17x), PostgreSQL
// 766 ms against 661 ms (1.16x): met. (Against the raw statement of
// earlier sessions — 26 columns, no pair line, every DateIndex 1 — it
// measured 336 ms against 120 ms on SQLite, 2.8x.) Its split on SQLite:
// the grouped candidate read 25 ms, the INSERT … SELECT 255 ms (of it the
// numbering pass over narrow rows about 95 ms, the 34 check-item columns
// about 55 ms), the commit 35 ms, the client 20 ms. The summarised
// voucher SQLite 67.9 ms against 33.4 ms (2.03x), PostgreSQL 139 ms
// against 70.8 ms (1.96x): the voucher save path of issue 73. The year
// list SQLite 1.29x (met); PostgreSQL 450 ms against 202 ms (2.23x,
// missed): the provider read alone 327 ms (1.62x), the running balance and
// made rows about 137 ms of client CPU.
// Session 31 (load 25-48): the running balance reads the lines once,
// writes their balances in one pass (a row with some columns set copies
// the others' bytes) and inserts only the made rows: JournalYearBalance
// (the opening point's reads, the balance and the made rows) SQLite
// 126 ms -> 37 ms, PostgreSQL 27-48 ms. The year list SQLite 238 ms
// against 225 ms (1.06x); PostgreSQL 208 ms against 104 ms (2.0x) at
// load 15, 397 ms against 141 ms at load 48, of it the provider read
// 190-260 ms (1.5-1.8x: seven look-up joins on 20 000 lines, about 45 ms
// of the server's execution, and the 150-column packet). The summarised
// voucher links its lines in one statement: SQLite 34-44 ms against
// 15-22 ms (2.0-2.3x), PostgreSQL 61.5 ms against 46.6 ms (1.32x); of
// the SQLite run the link UPDATE of 2 000 lines is about a quarter (the
// raw form runs the same statement), reading the 2 000 list rows a fifth,
// the merge a sixth, the voucher save (hooks, header, lines) under a
// tenth. The import SQLite 1.20x, PostgreSQL 1.03-1.18x.
// Later (load 27-38): the year list SQLite 455 ms against 475 ms (0.96x),
// PostgreSQL 345 ms against 130 ms (2.65x), the read alone 266 ms. Of the
// PostgreSQL read's execution (88-131 ms) the six look-ups on the small
// tables (currencies, periods, offsetting account) take about 45 ms: each
// join level projects the whole 150-column line again; without them it
// runs in 41-66 ms. The sort (4.7 MB in memory) and the voucher join are
// not the cost.
// Session 32 (load 24-32): the list reads QX_FINDocBankJournalList (the
// bank account, offsetting account and voucher joined; the currency and
// period look-ups typed empty and filled on the client in one pass,
// JournalYearLookups). Medians of 3 (of 9 interleaved for the two reads):
// PostgreSQL the year list 273 ms against 151 ms (1.81x); the list's read
// 244 ms against the line provider's 287 ms (the server's side through
// libpq 152 ms against 282 ms: RawListProviderRead, RawLineProviderRead;
// the client pays about 20 ms for the fill). SQLite the year list 326 ms
// against 230 ms (1.42x); there the small joins cost little (raw 183
// against 194 ms) and the fill adds about 25 ms. The summarised voucher
// SQLite 57.8 ms against 24.7 ms (2.34x, missed), PostgreSQL 75.1 ms
// against 43.9 ms (1.71x); the import 0.99x / 1.12x.
// Session 34 (load 30-57 on 15 cores: wall figures swing by half between
// runs). The year list on PostgreSQL was 2.0-2.04x before: of its client
// CPU (141 ms an iteration) libpq's single-row mode copying the 150
// columns' descriptors into every row's result took 15 %, the packet
// writer 47 % in all, the look-up fill 15 % and the running balance 19 %
// (two rewrites of every row). Now the look-ups are written in the
// balances' pass, the period code and format are read only where a row is
// made, and the typed-empty look-up columns join the bank account's row
// (PostgreSQL's execution 97 -> 82 ms, no join level over the lines):
// CPU 123-143 ms; the year list PostgreSQL 1.57x and 1.53x (min time 3-4 s), 2.94x in
// a 3-iteration run at load 54; SQLite 0.50-0.98x. The summarised voucher
// now runs 15 iterations (3 were noise): SQLite 1.35-2.44x across runs
// (medians of the phases at load 45: reading the 2 000 lines 7.3 ms, the
// pairs 3.5 ms, their sort 1.4 ms, the merge 3.2 ms, the voucher save
// 2 ms, the link UPDATE 12 ms, the commit 5 ms; the raw run 17-25 ms),
// PostgreSQL 1.25x; the import SQLite 1.03-1.29x, PostgreSQL 1.15-1.19x.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/JournalToDoc.h"
#include "modules/cashbank/ListLookups.h"
#include "modules/cashbank/RunningBalance.h"
#include "server/sysdb/SystemData.h"

namespace {

using tallybench::OnPostgres;

constexpr int Accounts = 20;
constexpr int LinesPerAccount = 10000;
constexpr int ReadAccount = 1;   // AcctID 3001: twice the lines of the others
constexpr int ImportLines = 10000;   // two-line vouchers of March on 900202
constexpr int SummaryLines = 2000;   // journal lines of March on 900203 against 20 accounts
constexpr int SummaryFirst = 800001;

const char* const RawSql =
    "SELECT L.*, A.AcctCode, A.AcctName, "
    "SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER (ORDER BY L.DocDate, L.DateIndex, L.JournalID) AS Bal, "
    "SUM(COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0)) OVER (ORDER BY L.DocDate, L.DateIndex, L.JournalID) AS BalFC "
    "FROM T0211400 L LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID "
    "WHERE L.ItAcctID = 3001 AND L.ItCur = 'RMB' AND L.DocDate >= '2027-01-01' AND L.DocDate < '2028-01-01' "
    "AND (L.InitTag = 0 OR L.InitTag IS NULL) ORDER BY L.DocDate, L.DateIndex, L.JournalID";

// A date literal a date column takes in the raw statements of the run's
// backend (PostgreSQL types an INSERT … SELECT's literals as text).
QByteArray RawDate(const char* iso)
{
    return OnPostgres() ? QByteArray("TIMESTAMP '") + iso + "'" : QByteArray("'") + iso + " 00:00:00'";
}

// Rows given as "(…)" value lists, inserted through the account set's own
// connection in statements of 500 rows (the server's dialect on either
// backend).
struct RowFill {
    RowFill(tallytest::AccountSetDb& s, const QString& h) : set(&s), head(h) {}
    tallytest::AccountSetDb* set;
    QString head;
    QStringList rows;
    void Add(const QString& row)
    {
        rows << row;
        if (rows.size() == 500)
            Flush();
    }
    void Flush()
    {
        if (!rows.isEmpty())
            set->Execute(head + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", ")));
        rows.clear();
    }
};

QString Amount(bool on, double v)
{
    return on ? QString::number(v, 'f', 2) : QStringLiteral("NULL");
}

struct Env : ledgerbench::Env {
    auto& Set() { return fixture.server.Set(QStringLiteral("demo")); }
    void Exec(const QString& sql) { Set().Execute(sql); }

    // The ledger of LedgerBenchSeed (1 000 000 voucher lines, 2026 closed)
    // and the journal of 2027 on accounts 900201–900220 (AcctID 3001–3020).
    Env() : ledgerbench::Env({2141, 2101, 2051, 2055})
    {
        for (int a = 1; a <= Accounts; ++a) {
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "PLevelCode, IsNode, IsBank, DC) VALUES (%1, '9002%2', '银行%2', '银行存款-银行%2', 1, 2, "
                                "'1.02.%2.', '1.02.', 1, 1, 'D')")
                     .arg(3000 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
            Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, ExchRate, BeginPeriod, "
                                "LastPeriod, BalanceFC, Balance, IsStop) VALUES (%1, %2, 'RMB', 'D', 2, 1, 12, 13, 1000, 1000, 0)")
                     .arg(a)
                     .arg(3000 + a));
        }
        Exec(QStringLiteral("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, Balance, BalanceFC, CashierPost) "
                            "VALUES (1, 12, 3001, 'RMB', 5000, 5000, 1)"));
        RowFill lines(Set(), QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, "
                                             "DocPeriodID, DocPeriodCode, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, "
                                             "ItCredit, ItExplanation, CollateTag, InitTag, FormatStr)"));
        int id = 0;
        for (int a = 1; a <= Accounts; ++a) {
            const int count = a == ReadAccount ? 2 * LinesPerAccount : LinesPerAccount - LinesPerAccount / (Accounts - 1);
            for (int n = 0; n < count; ++n) {
                const QDate date = QDate(2027, 1, 1).addDays(n * 365 / count);
                const bool debit = n % 3 != 0;
                const double amount = 10 + n % 97 + 0.25;
                lines.Add(QStringLiteral("(%1, %2, 'RMB', 1, '%3', %4, %5, '2027-%6', '%7', %8, %9, %10, %8, %9, '收付', "
                                         "'N', 0, ',0.00')")
                              .arg(++id)
                              .arg(3000 + a)
                              .arg(date.toString(Qt::ISODate))
                              .arg(n % 60 + 1)
                              .arg(12 + date.month())
                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                              .arg(QLatin1String(debit ? "D" : "C"), Amount(debit, amount), Amount(!debit, amount),
                                   Amount(true, amount)));
            }
        }
        lines.Flush();
        // 10 000 two-line vouchers of March on account 900202 (AcctID 3002)
        // against 2202, for the import.
        Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                            "PLevelCode, IsNode, IsBank, DC) VALUES (3100, '2202', '应付账款', '应付账款', 2, 1, '2.01.', '2.', "
                            "1, 0, 'C')"));
        RowFill headers(Set(), QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocDate, DocStatus, "
                                               "DueTag, ApproveTag, DocIndex, Maker)"));
        RowFill items(Set(), QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, OffsettingAcctID, "
                                             "OffsettingDocIt, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, ItCreditFC, "
                                             "ItTotalFC, ItExplanation, ItDesc)"));
        for (int v = 1; v <= ImportLines; ++v) {
            headers.Add(QStringLiteral("(%1, 1, '%2', 15, '%3', 'CG', 0, 0, %2, '张三')")
                            .arg(500000 + v)
                            .arg(v)
                            .arg(QDate(2027, 3, 1 + v % 28).toString(Qt::ISODate)));
            for (int it = 1; it <= 2; ++it)
                items.Add(QStringLiteral("(%1, %2, %3, %4, %5, 'RMB', 1, %6, %7, %6, %7, 100, '货款', '行')")
                              .arg(500000 + v)
                              .arg(it)
                              .arg(it == 1 ? 3002 : 3100)
                              .arg(it == 1 ? 3100 : 3002)
                              .arg(3 - it)
                              .arg(Amount(it == 1, 100), Amount(it != 1, 100)));
        }
        headers.Flush();
        items.Flush();
        // 2 000 lines of March on 900203 (AcctID 3003), two in three
        // receipts, against the expense accounts 660101–660120 (AcctID
        // 2001–2020), for the summarised voucher; the ledger stands in
        // period 1.
        for (int a = 1; a <= 20; ++a)
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "PLevelCode, IsNode, IsBank, DC, CurrCode) VALUES (%1, '6601%2', '费用%2', '管理费用-费用%2', "
                                "5, 2, '5.01.%2.', '5.01.', 1, 0, 'D', 'RMB')")
                     .arg(3200 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
        RowFill summary(Set(), QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, "
                                               "DateIndex, DocPeriodID, DocPeriodNo, DocPeriodCode, ItDC, ItDebitFC, "
                                               "ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, OffsettingAcctID, "
                                               "OffsettingDesc, PayMethod, PayNum, PayDate, CollateTag, InitTag)"));
        for (int n = 0; n < SummaryLines; ++n) {
            const bool debit = n % 3 != 0;
            const double amount = 20 + n % 89 + 0.5;
            const QString d = QDate(2027, 3, 1 + n % 28).toString(Qt::ISODate);
            summary.Add(QStringLiteral("(%1, 3003, 'RMB', 1, '%2', %3, 15, 3, '2027-03', '%4', %5, %6, %7, %5, %6, '报销', %8, "
                                       "'费用', '1', 'P%9', '%2', 'N', 0)")
                            .arg(SummaryFirst + n)
                            .arg(d)
                            .arg(1000 + n)
                            .arg(QLatin1String(debit ? "D" : "C"), Amount(debit, amount), Amount(!debit, amount),
                                 Amount(true, amount))
                            .arg(3201 + n % 20)
                            .arg(n));
        }
        summary.Flush();
        // No ANALYZE on SQLite: the server never analyzes a SQLite set. On
        // PostgreSQL autovacuum would analyze the tables; done at once here.
        if (OnPostgres())
            PgExecute({"VACUUM ANALYZE"});
    }
};

Env* shared = nullptr;

void JournalYearList(benchmark::State& state)
{
    const cashbank::BalanceSpec& spec = cashbank::BankJournalBalance();
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournalList"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2027-01-01' "
                                         "AND DocDate <= '2027-12-31' AND AcctCode = '900201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        // As the list does: the look-ups written in the balances' pass.
        const cashbank::LineFill lookups = cashbank::JournalLookupFill(ds);
        const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, QStringLiteral("900201"), QStringLiteral("RMB"),
                                                                    QDate(2027, 1, 1), QDate(2027, 12, 31));
        cashbank::BuildRunningBalance(ds, spec, o, QStringLiteral("D"), QStringLiteral(",0.00"), QDate(2027, 1, 1),
                                      QDate(2027, 12, 31), &lookups);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * 2 * LinesPerAccount);
}

// The list's read: the list provider and the look-ups filled on the client.
void JournalYearRead(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournalList"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2027-01-01' "
                                         "AND DocDate <= '2027-12-31' AND AcctCode = '900201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        cashbank::FillJournalLookups(ds);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

// The same lines through the line provider with every look-up joined (the
// entry dialog's provider): for comparison.
void JournalYearReadJoined(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournal"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2027-01-01' "
                                         "AND DocDate <= '2027-12-31' AND AcctCode = '900201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

// The list's look-ups alone: the currency and period reads and the pass
// that fills them (the lines read untimed).
void JournalYearLookups(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournalList"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2027-01-01' "
                                         "AND DocDate <= '2027-12-31' AND AcctCode = '900201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        state.ResumeTiming();
        cashbank::FillJournalLookups(ds);
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        ds.Close();
        state.ResumeTiming();
    }
}

// The list's own work alone: the opening point's three reads, the
// running balance and the made rows over the year's lines (read untimed).
void JournalYearBalance(benchmark::State& state)
{
    const cashbank::BalanceSpec& spec = cashbank::BankJournalBalance();
    for (auto _ : state) {
        state.PauseTiming();
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournalList"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2027-01-01' "
                                         "AND DocDate <= '2027-12-31' AND AcctCode = '900201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        cashbank::FillJournalLookups(ds);
        state.ResumeTiming();
        const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, QStringLiteral("900201"), QStringLiteral("RMB"),
                                                                    QDate(2027, 1, 1), QDate(2027, 12, 31));
        cashbank::BuildRunningBalance(ds, spec, o, QStringLiteral("D"), QStringLiteral(",0.00"), QDate(2027, 1, 1),
                                      QDate(2027, 12, 31));
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        ds.Close();
        state.ResumeTiming();
    }
}

// The list's statement as the server runs it, through sqlite3 or libpq:
// the line provider with every look-up joined, and the list provider, as
// the system data reads them (their column sets expanded).
QByteArray ListStatement(const char* provider)
{
    return tallybench::RawStatement(
        // (the day after the range: SQLite keeps a date's time in its text)
        QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2027-01-01' "
                       "AND DocDate < '2028-01-01' AND AcctCode = '900201' AND ItCur = 'RMB' ORDER BY "
                       "DocDate, DateIndex, DocSNum, JournalID"),
        SystemData::ReadSource(QStringLiteral(TALLY_SOURCE_DIR),
                               QStringLiteral("modules/cashbank/sql/providers/") + QLatin1String(provider) +
                                   QStringLiteral(".sql"))
            .provider.SqlSelect);
}

void RawLineProviderRead(benchmark::State& state)
{
    tallybench::RawRead(state, ListStatement("QX_FINDocBankJournal"), shared->pgInfo, shared->file, 2 * LinesPerAccount);
}

void RawListProviderRead(benchmark::State& state)
{
    tallybench::RawRead(state, ListStatement("QX_FINDocBankJournalList"), shared->pgInfo, shared->file,
                        2 * LinesPerAccount);
}

void RawWindowSum(benchmark::State& state)
{
    tallybench::RawRead(state, RawSql, shared->pgInfo, shared->file, 2 * LinesPerAccount);
}

// The import of March's 10 000 voucher lines on 900202 (by the bank
// account, the whole period), the lines written in one transaction; each
// iteration removes them again untimed.
void ImportVoucherLines(benchmark::State& state)
{
    platform::ClientDataSet accounts;
    cashbank::CreateImportAccounts(accounts);
    accounts.Append();
    accounts.FieldByName(QStringLiteral("RowID")).SetAsInteger(1);
    accounts.FieldByName(QStringLiteral("AcctID")).SetAsInteger(3002);
    accounts.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("900202"));
    accounts.FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("RMB"));
    accounts.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(true);
    accounts.FieldByName(QStringLiteral("LastPeriod")).SetAsInteger(13);
    accounts.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(2);
    accounts.Post();
    cashbank::ImportOptions o;
    o.year = 2027;
    o.periodNo = 3;
    o.todayOnly = false;
    o.today = QDate(2027, 3, 5);
    for (auto _ : state) {
        const cashbank::ImportResult r = cashbank::RunImport(cashbank::BankJournalImport(), o, accounts);
        if (r.lines != ImportLines)
            qFatal("imported %d: %s", r.lines, qPrintable(r.message));
        state.PauseTiming();
        shared->Exec(QStringLiteral("DELETE FROM T0211400 WHERE ItAcctID = 3002 AND DocEntry IS NOT NULL"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ImportLines);
}

// The raw form of the import: the same lines in one INSERT … SELECT with
// the same columns (the pair line's check items and description, the
// offsetting account's code and name, the period's columns), the link
// test, and the keys and day numbers by ROW_NUMBER over the narrow rows of
// the order's columns joined back to the voucher lines (sorting the whole
// wide rows costs SQLite about three times as much).
const char* const RawImportColumns =
    "JournalID, PayDate, PayNum, PayMethod, PayID, CollateTag, InitTag, ItAcctID, ItCur, OffsettingAcctID, "
    "OffsettingAcctCode, OffsettingAcctName, SourceDesc, ItExplanation, ExchRate, OffsettingDesc, %COLS%, DocDate, "
    "DocPeriodID, DocPeriodNo, DocPeriodCode, DocPeriodName, ItYear, PeriodID, PeriodNo, NumCa, DocNum, DocEntry, DocIt, "
    "ItDebit, ItCredit, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, DateIndex, AccesCount, Handler, HandWrtten, Maker, MakerID, "
    "MakeDate";

void RawInsertSelect(benchmark::State& state)
{
    static const QByteArray sql = [] {
        QByteArray columns(RawImportColumns);
        columns.replace("%COLS%", "SupplierID, SuppCode, SuppName, CustomerID, CustCode, CustName, DeptID, DeptCode, DeptName, EmpID, EmpCode, EmpName, FTCode, WHCode, WHName, PartID, PartCode, PartDesc, ProjCode, ProjTitle, OGCode, OGName, SOCode, SOName, POCode, POName, DefRef1, DefRef1Code, DefRef1Name, DefRef2, DefRef2Code, DefRef2Name, DefRef3, DefRef3Code, DefRef3Name, DefRef4, DefRef4Code, DefRef4Name, DefRef5, DefRef5Code, DefRef5Name, DefRef6, DefRef6Code, DefRef6Name, DefRef7, DefRef7Code, DefRef7Name, DefRef8, DefRef8Code, DefRef8Name");
        return QByteArray("BEGIN; INSERT INTO T0211400 (") + columns + ") "
               "SELECT 900000 + N.RunRow, I.PayDate, I.PayNum, I.PayMethod, I.PayID, 'N', 0, I.ItAcctID, I.ItCur, "
               "I.OffsettingAcctID, OA.AcctCode, OA.FullName, '从总账引入', COALESCE(I.ItExplanation, OA.FullName), "
               "I.ExchRate, O.ItDesc, "
               "O.SupplierID, O.SuppCode, O.SuppName, O.CustomerID, O.CustCode, O.CustName, O.DeptID, O.DeptCode, O.DeptName, O.EmpID, O.EmpCode, O.EmpName, O.FTCode, O.WHCode, O.WHName, O.PartID, O.PartCode, O.PartDesc, O.ProjCode, O.ProjTitle, O.OGCode, O.OGName, O.SOCode, O.SOName, O.POCode, O.POName, O.DefRef1, O.DefRef1Code, O.DefRef1Name, O.DefRef2, O.DefRef2Code, O.DefRef2Name, O.DefRef3, O.DefRef3Code, O.DefRef3Name, O.DefRef4, O.DefRef4Code, O.DefRef4Name, O.DefRef5, O.DefRef5Code, O.DefRef5Name, O.DefRef6, O.DefRef6Code, O.DefRef6Name, O.DefRef7, O.DefRef7Code, O.DefRef7Name, O.DefRef8, O.DefRef8Code, O.DefRef8Name, H.DocDate, H.PeriodID, P.No, P.PeriodCode, P.PeriodName, P.Year, "
               "H.PeriodID, P.No, H.NumCa, H.DocNum, I.DocEntry, I.DocIt, I.ItDebit, I.ItCredit, CASE WHEN I.ItDebit <> 0 "
               "THEN 'D' ELSE 'C' END, I.ItDebitFC, I.ItCreditFC, I.ItTotalFC, COALESCE((SELECT MAX(S.DateIndex) FROM "
               "T0211400 S WHERE S.DocDate = H.DocDate), 0) + N.DayRow, H.AccesCount, H.Handler, 0, '张三', 'U1', " +
               RawDate("2027-03-05") +
               " FROM (SELECT K.DocEntry, K.DocIt, ROW_NUMBER() OVER (ORDER BY K.DocDate, K.Year, K.No, K.DocIndex, K.NumCa, "
               "K.DocNum, K.DocEntry, K.DocIt) AS RunRow, ROW_NUMBER() OVER (PARTITION BY K.DocDate ORDER BY K.Year, K.No, "
               "K.DocIndex, K.NumCa, K.DocNum, K.DocEntry, K.DocIt) AS DayRow FROM (SELECT I.DocEntry, I.DocIt, H.DocDate, "
               "P.Year, P.No, H.DocIndex, H.NumCa, H.DocNum FROM T0210120 I JOIN T0210100 H ON H.DocEntry = I.DocEntry "
               "LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID LEFT JOIN T0102010 A ON A.AcctID = I.ItAcctID "
               "WHERE A.AcctCode = '900202' AND I.ItCur = 'RMB' AND H.DocStatus <> 'CA' AND P.Year = 2027 AND P.No = 3 "
               "AND NOT EXISTS (SELECT 1 FROM T0211400 J WHERE J.DocEntry = I.DocEntry AND J.DocIt = I.DocIt)) K) N "
               "JOIN T0210120 I ON I.DocEntry = N.DocEntry AND I.DocIt = N.DocIt JOIN T0210100 H ON H.DocEntry = I.DocEntry "
               "LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID "
               "LEFT JOIN T0102010 OA ON OA.AcctID = I.OffsettingAcctID "
               "LEFT JOIN T0210120 O ON O.DocEntry = I.DocEntry AND O.DocIt = I.OffsettingDocIt; COMMIT";
    }();
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, ImportLines, [] {
        shared->Exec(QStringLiteral("DELETE FROM T0211400 WHERE ItAcctID = 3002 AND DocEntry IS NOT NULL"));
    });
}

// The made voucher and the lines' links removed, untimed.
void UndoSummary()
{
    shared->Exec(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry IN (SELECT DocEntry FROM T0210100 WHERE ForType = 'Cash')"));
    shared->Exec(QStringLiteral("DELETE FROM T0210100 WHERE ForType = 'Cash'"));
    shared->Exec(QStringLiteral("UPDATE T0211400 SET ItYear = NULL, PeriodID = NULL, PeriodNo = NULL, NumCa = NULL, "
                                "DocNum = NULL, DocEntry = NULL, DocIt = NULL WHERE ItAcctID = 3003 AND DocEntry IS NOT NULL"));
}

// One voucher from the 2 000 lines, the bank side and the offsetting
// accounts merged and netted ("借贷方汇总相抵"): 21 voucher lines, every
// journal line linked to the bank line; the list's rows read once,
// untimed.
void SummarisedVoucher(benchmark::State& state)
{
    platform::ClientDataSet source;
    source.SetRemoteServer(QXDllExport::ShellConnection);
    source.SetProviderName(QStringLiteral("QX_FINDocBankJournalList"));
    source.SetCommandText(QStringLiteral("WHERE JournalID >= %1 AND JournalID < %2 ORDER BY DocDate, DateIndex, JournalID")
                              .arg(SummaryFirst)
                              .arg(SummaryFirst + SummaryLines));
    source.Open();
    cashbank::FillJournalLookups(source);
    if (source.RecordCount() != SummaryLines)
        qFatal("summary source: %d rows", source.RecordCount());
    cashbank::ToDocOptions o;
    o.numCa = 1;
    o.numCaText = QStringLiteral("记");
    o.perLine = false;
    o.mergeOwn = o.mergeOffsetting = o.net = true;
    for (auto _ : state) {
        const cashbank::ToDocResult r = cashbank::MakeVouchers(o, source, QStringLiteral("T0211400"));
        if (!r.ok || r.count != 1)
            qFatal("summarised voucher: %s", qPrintable(r.log.left(400)));
        state.PauseTiming();
        UndoSummary();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * SummaryLines);
}

// The raw GROUP BY of the same lines on the merge key (account and
// currency, each side), the voucher's header and lines inserted from it
// and the lines linked, in one transaction.
void RawSummary(benchmark::State& state)
{
    const QByteArray range = QStringLiteral("JournalID >= %1 AND JournalID < %2").arg(SummaryFirst).arg(SummaryFirst + SummaryLines).toUtf8();
    const QByteArray lines =
        "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, OffsettingDocIt, ItAcctID, OffsettingAcctID, ItCur, ExchRate, "
        "ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC, ItExplanation, ItDesc) "
        "SELECT 9000001, ROW_NUMBER() OVER (ORDER BY Own DESC, AcctID), ROW_NUMBER() OVER (ORDER BY Own DESC, AcctID), "
        "CASE WHEN Own = 1 THEN 2 ELSE 1 END, AcctID, Other, Cur, 1, CASE WHEN Net > 0 THEN Net END, "
        "CASE WHEN Net < 0 THEN -Net END, CASE WHEN Net > 0 THEN Net END, CASE WHEN Net < 0 THEN -Net END, ABS(Net), "
        "CASE WHEN Net > 0 THEN 'D' ELSE 'C' END, '报销', '费用' FROM ("
        "SELECT 1 AS Own, ItAcctID AS AcctID, MIN(OffsettingAcctID) AS Other, ItCur AS Cur, "
        "SUM(COALESCE(ItDebit, 0)) - SUM(COALESCE(ItCredit, 0)) AS Net FROM T0211400 WHERE " + range +
        " GROUP BY ItAcctID, ItCur UNION ALL "
        "SELECT 0, OffsettingAcctID, MIN(ItAcctID), ItCur, SUM(COALESCE(ItCredit, 0)) - SUM(COALESCE(ItDebit, 0)) "
        "FROM T0211400 WHERE " + range + " GROUP BY OffsettingAcctID, ItCur) G";
    const QByteArray header =
        "INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag, DocIndex, "
        "Maker, ForType, DocDebit, DocCredit) SELECT 9000001, 2101, 1, '9001', 15, " + RawDate("2027-03-01") + ", 'CG', 0, 0, "
        "9001, '张三', 'Cash', SUM(ItDebit), SUM(ItCredit) FROM T0210120 WHERE DocEntry = 9000001";
    const QByteArray link = "UPDATE T0211400 SET ItYear = 2027, PeriodID = 15, PeriodNo = 3, NumCa = 1, DocNum = '9001', "
                            "DocEntry = 9000001, DocIt = 1 WHERE " + range;
    const QByteArray sql = "BEGIN; " + lines + "; " + header + "; " + link + "; COMMIT";
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, SummaryLines, [] { UndoSummary(); });
}

BENCHMARK(ImportVoucherLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawInsertSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SummarisedVoucher)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(RawSummary)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(JournalYearList)->Unit(benchmark::kMillisecond);
BENCHMARK(JournalYearRead)->Unit(benchmark::kMillisecond);
BENCHMARK(JournalYearReadJoined)->Unit(benchmark::kMillisecond);
BENCHMARK(JournalYearLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(JournalYearBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLineProviderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawListProviderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWindowSum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"JournalYearList", "RawWindowSum"},
                                              {"JournalYearRead", "RawWindowSum"},
                                              {"JournalYearReadJoined", "RawWindowSum"},
                                              {"JournalYearLookups", "RawWindowSum"},
                                              {"JournalYearBalance", "RawWindowSum"},
                                              {"RawLineProviderRead", "RawWindowSum"},
                                              {"RawListProviderRead", "RawWindowSum"},
                                              {"ImportVoucherLines/iterations:3", "RawInsertSelect/iterations:3"},
                                              {"SummarisedVoucher/iterations:15", "RawSummary/iterations:15"}});
    shared = nullptr;
    return rc;
}
