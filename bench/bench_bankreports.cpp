// The cashier's account reports and the statement import over a filled
// account set: the bank journal's and the bank statement's daily report of
// one day and the funds position of one month (the report rows read, every
// figure filled as the forms do, the currency subtotals and the grand
// total) against one raw statement each giving the same per-account
// openings, movements and counts; importing 10 000 statement rows
// (cashbank::WriteStatementLines: the keys, the periods, one apply with the
// line rule's lock and checks) against their raw INSERTs with the rule's
// lock and check in one transaction. Same run, goals <= 2x.
//
// The ledger of bench/LedgerBenchSeed.h plus, in 2027, 200 000 journal and
// 200 000 statement lines on 20 bank accounts (900201–900220) and 300 000
// cash lines on 50 cash accounts (800101–800150), the accounts started in
// December 2026 with cashier closings of both sides for December to June
// (open from July). SQLite, or PostgreSQL under scripts/pg-cluster
// (TALLY_TEST_PG); the raw statements through sqlite3 or libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/CashierFill.h"
#include "bench/LedgerBenchSeed.h"
#include "modules/cashbank/AcctDayReport.h"
#include "modules/cashbank/StatementImport.h"

namespace {

using tallybench::OnPostgres;

constexpr int BankAccounts = 20;
constexpr int CashAccounts = 50;
constexpr int ImportRows = 10000;
constexpr int ImportFirst = 5000001;   // no key below it is made by the import's counter


struct Env : ledgerbench::Env {
    auto& Set() { return fixture.server.Set(QStringLiteral("demo")); }
    void Exec(const QString& sql) { Set().Execute(sql); }

    Env() : ledgerbench::Env({2101, 2051, 2055, 2143, 2145, 2149, 2153, 2144, 2140, 2141, 2151})
    {
        for (int a = 1; a <= BankAccounts; ++a) {
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "PLevelCode, IsNode, IsBank, DC) VALUES (%1, '9002%2', '银行%2', '银行存款-银行%2', 1, 2, "
                                "'1.02.%2.', '1.02.', 1, 1, 'D')")
                     .arg(3000 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
            Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, "
                                "BeginPeriod, LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop) "
                                "VALUES (%1, %2, 'RMB', 'D', 'C', 2, 1, 12, 19, 1000, 1000, 900, 900, 0)")
                     .arg(a)
                     .arg(3000 + a));
        }
        for (int a = 1; a <= CashAccounts; ++a) {
            Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                "PLevelCode, IsNode, IsCash, DC) VALUES (%1, '8001%2', '现金%2', '现金-现金%2', 1, 2, "
                                "'1.01.%2.', '1.01.', 1, 1, 'D')")
                     .arg(5000 + a)
                     .arg(a, 2, 10, QLatin1Char('0')));
            Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, ExchRate, BeginPeriod, "
                                "LastPeriod, BalanceFC, Balance, IsStop) VALUES (%1, %2, 'RMB', 'D', 2, 1, 12, 19, 500, 500, 0)")
                     .arg(100 + a)
                     .arg(5000 + a));
        }
        const bool pg = OnPostgres();
        using tallybench::CashierClosingFill;
        using tallybench::CashierLineFill;
        const QByteArray f[] = {CashierLineFill("T0211400", 200000, 3001, BankAccounts, true, pg),
                                CashierLineFill("T0211500", 200000, 3001, BankAccounts, true, pg),
                                CashierLineFill("T0211200", 300000, 5001, CashAccounts, false, pg),
                                CashierClosingFill("T0211002", pg), CashierClosingFill("T0211004", pg)};
        const char* statements[] = {f[0].constData(), f[1].constData(), f[2].constData(), f[3].constData(),
                                    f[4].constData()};
        FillBackend(statements, statements);
        // The import's keys start above the filled lines.
        Exec(QStringLiteral("UPDATE T0000040 SET EntryID = %1 WHERE EntryTag = 'BankRecordID'").arg(ImportFirst));
    }
    void RemoveImport() { Exec(QStringLiteral("DELETE FROM T0211500 WHERE JournalID >= %1").arg(ImportFirst)); }
};

Env* shared = nullptr;

QByteArray RawDate(const QDate& d)
{
    const QString iso = d.toString(Qt::ISODate);
    return (OnPostgres() ? QStringLiteral("TIMESTAMP '%1'") : QStringLiteral("'%1 00:00:00'")).arg(iso).toUtf8();
}

// One account kind's rows of a report as one statement: the latest closing
// before the first day (else the account's opening and its start period),
// the lines after it up to the last day summed per account.
QByteArray RawPart(const char* lines, const char* closings, const char* balance, const char* dc, const char* kind,
                   bool skipItems, const QDate& first, const QDate& last)
{
    const QByteArray f = RawDate(first), end = RawDate(last.addDays(1));
    const QByteArray sign = QByteArray("CASE WHEN T.") + dc + " = 'D' THEN 1 ELSE -1 END";
    return QByteArray("SELECT T.CAccountID, A.AcctCode, T.CurrCode, "
                      "COALESCE(K.Balance, T.") + balance + ", 0) + " + sign +
           " * SUM(CASE WHEN L.DocDate < " + f + " THEN COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0) ELSE 0 END), "
           "COALESCE(K.BalanceFC, T." + balance + "FC, 0) + " + sign +
           " * SUM(CASE WHEN L.DocDate < " + f + " THEN COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0) ELSE 0 END), "
           "SUM(CASE WHEN L.DocDate >= " + f + " THEN L.ItDebit END), SUM(CASE WHEN L.DocDate >= " + f + " THEN L.ItCredit END), "
           "SUM(CASE WHEN L.DocDate >= " + f + " THEN L.ItDebitFC END), SUM(CASE WHEN L.DocDate >= " + f + " THEN L.ItCreditFC END), "
           "SUM(CASE WHEN L.DocDate >= " + f + " AND L.ItDebitFC IS NOT NULL THEN 1 ELSE 0 END), "
           "SUM(CASE WHEN L.DocDate >= " + f + " AND L.ItCreditFC IS NOT NULL THEN 1 ELSE 0 END) "
           "FROM T0211001 T JOIN T0102010 A ON A.AcctID = T.AcctID "
           "LEFT JOIN " + closings + " K ON K.AcctID = T.AcctID AND K.CurrCode = T.CurrCode AND K.PeriodID = "
           "(SELECT MAX(C.PeriodID) FROM " + closings + " C JOIN T0102000 P ON P.PeriodID = C.PeriodID "
           "WHERE C.AcctID = T.AcctID AND C.CurrCode = T.CurrCode AND C.CashierPost = 1 AND P.PostingTo < " + f + ") "
           "LEFT JOIN " + lines + " L ON L.ItAcctID = T.AcctID AND L.ItCur = T.CurrCode "
           "AND L.DocPeriodID > COALESCE(K.PeriodID, T.BeginPeriod - 1) AND L.DocDate < " + end +
           (skipItems ? " AND (L.InitTag = 0 OR L.InitTag IS NULL)" : "") +
           " WHERE " + kind + " GROUP BY T.CAccountID, A.AcctCode, T.CurrCode, T." + dc + ", K.Balance, K.BalanceFC, T." +
           balance + ", T." + balance + "FC";
}

// The rows as the forms read them, every figure filled, the totals added.
void Report(benchmark::State& state, const cashbank::ReportSpec& spec, const char* where, const QDate& first,
            const QDate& last, int rows)
{
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINAcctTodayReport"));
        ds.SetCommandText(QLatin1String(where));
        ds.Open();
        cashbank::FillReportFigures(ds, spec, first, last);
        cashbank::AppendCurrencyTotals(ds, QStringLiteral(",0.00"));
        if (ds.RecordCount() != rows + 2)
            qFatal("report rows: %d", ds.RecordCount());
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

const QDate Day(2027, 7, 15);
const QDate MonthFirst(2027, 7, 1);
const QDate MonthLast(2027, 7, 31);

void JournalDayReport(benchmark::State& state)
{
    Report(state, cashbank::BankJournalDayReport(), "WHERE IsBank = 1 ORDER BY CurrCode, AcctCode", Day, Day, BankAccounts);
}

void StatementDayReport(benchmark::State& state)
{
    Report(state, cashbank::BankStatementDayReport(), "WHERE IsBank = 1 ORDER BY CurrCode, AcctCode", Day, Day,
           BankAccounts);
}

void FundsPositionMonth(benchmark::State& state)
{
    Report(state, cashbank::FundsPositionReport(), "WHERE 1=1 ORDER BY CurrCode, AcctCode", MonthFirst, MonthLast,
           BankAccounts + CashAccounts);
}

void RawJournalDay(benchmark::State& state)
{
    static const QByteArray sql = RawPart("T0211400", "T0211002", "Balance", "AcctDC", "A.IsBank = 1", true, Day, Day) +
                                  " ORDER BY 3, 2";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, BankAccounts);
}

void RawStatementDay(benchmark::State& state)
{
    static const QByteArray sql =
        RawPart("T0211500", "T0211004", "BankBalance", "BalanceDC", "A.IsBank = 1", true, Day, Day) + " ORDER BY 3, 2";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, BankAccounts);
}

void RawFundsMonth(benchmark::State& state)
{
    static const QByteArray sql =
        RawPart("T0211400", "T0211002", "Balance", "AcctDC", "A.IsBank = 1", true, MonthFirst, MonthLast) + " UNION ALL " +
        RawPart("T0211200", "T0211002", "Balance", "AcctDC", "(A.IsBank = 0 OR A.IsBank IS NULL)", false, MonthFirst,
                MonthLast) +
        " ORDER BY 3, 2";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, BankAccounts + CashAccounts);
}

// Row r of the import: a day of August 2027, two in three incomes.
QDate ImportDate(int r)
{
    return QDate(2027, 8, 1 + r % 31);
}

QString ImportAmount(int r)
{
    return QStringLiteral("%1.50").arg(20 + r % 89);
}

void StatementImport(benchmark::State& state)
{
    std::vector<cashbank::StatementRow> rows;
    for (int r = 0; r < ImportRows; ++r) {
        const platform::Decimal amount = *platform::Decimal::FromString(ImportAmount(r));
        rows.push_back(cashbank::StatementRow{r + 2, ImportDate(r), QStringLiteral("网银转账"),
                                              r % 3 != 0 ? amount : platform::Decimal(),
                                              r % 3 == 0 ? amount : platform::Decimal()});
    }
    cashbank::StatementTarget target;
    target.acctID = 3002;
    target.currCode = QStringLiteral("RMB");
    target.rate = platform::Decimal::FromInteger(1);
    target.deciDigit = platform::Variant(2);
    target.formatStr = platform::Variant(QStringLiteral(",0.00"));
    target.open = QDate(2027, 7, 1);
    for (auto _ : state) {
        const cashbank::StatementImportResult r = cashbank::WriteStatementLines(target, rows);
        if (r.lines != ImportRows)
            qFatal("imported %d", r.lines);
        state.PauseTiming();
        shared->RemoveImport();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ImportRows);
}

// The same lines as raw single-row INSERTs of the same columns, after the
// line rule's account lock and its period check, in one transaction.
void RawStatementInserts(benchmark::State& state)
{
    static const QByteArray sql = [] {
        QByteArray s = "BEGIN; UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = 3002 AND CurrCode = 'RMB'; "
                       "SELECT T.BeginPeriod, T.LastPeriod, L.PostingFrom FROM T0211001 T LEFT JOIN T0102000 L ON "
                       "L.PeriodID = T.LastPeriod WHERE T.AcctID = 3002 AND T.CurrCode = 'RMB'; ";
        const QByteArray made = RawDate(QDate(2027, 8, 31));
        for (int r = 0; r < ImportRows; ++r) {
            const bool debit = r % 3 != 0;
            const QByteArray amount = ImportAmount(r).toUtf8();
            const QDate d = ImportDate(r);
            s += "INSERT INTO T0211500 (JournalID, ItYear, DocDate, DateIndex, HandWrtten, InitTag, CollateTag, SourceDesc, "
                 "Maker, MakerID, MakeDate, ItExplanation, ItDebitFC, ItCreditFC, ItDebit, ItCredit, ItTotalFC, ItDC, "
                 "ItAcctID, ItCur, ExchRate, DeciDigit, FormatStr, PeriodID, DocPeriodID, PeriodNo, DocPeriodNo, "
                 "DocPeriodCode, DocPeriodName) VALUES (" +
                 QByteArray::number(ImportFirst + r) + ", 2027, " + RawDate(d) + ", 0, 1, 0, 'N', '手工录入', '张三', 'U1', " +
                 made + ", '网银转账', " + (debit ? amount : "NULL") + ", " + (debit ? "NULL" : amount) + ", " +
                 (debit ? amount : "NULL") + ", " + (debit ? "NULL" : amount) + ", " + amount + ", '" + (debit ? "D" : "C") +
                 "', 3002, 'RMB', 1, 2, ',0.00', 20, 20, 8, 8, '2027-08', '2027年第8期'); ";
        }
        return s + "COMMIT";
    }();
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, ImportRows, [] { shared->RemoveImport(); });
}

BENCHMARK(JournalDayReport)->Unit(benchmark::kMillisecond);
BENCHMARK(RawJournalDay)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementDayReport)->Unit(benchmark::kMillisecond);
BENCHMARK(RawStatementDay)->Unit(benchmark::kMillisecond);
BENCHMARK(FundsPositionMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(RawFundsMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementImport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawStatementInserts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"JournalDayReport", "RawJournalDay"},
                                              {"StatementDayReport", "RawStatementDay"},
                                              {"FundsPositionMonth", "RawFundsMonth"},
                                              {"StatementImport/iterations:5", "RawStatementInserts/iterations:5"}});
    shared = nullptr;
    return rc;
}
