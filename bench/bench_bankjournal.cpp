// The bank journal's list of one account's year through the local
// connection (the list provider's read, the opening point's three reads,
// the running balance and the made rows) against a raw SELECT of the same
// lines with a window running sum on the account-set file, in the same
// run; goal <= 2x. 200 000 journal lines on 20 bank accounts, 20 000 of
// them on the account read, over the twelve periods of 2026 (about 55 a
// day), with a cashier closing of the year before. Runs offscreen on
// SQLite.
//
// Measured on the shared build machine at load 38-43: 530 ms against 325 ms
// raw (1.60-1.63x, goal met); the provider read alone 245 ms (0.75x), the
// opening point, the running balance and the made rows the rest.
//
// Not measured here yet: the
// import of 10 000 voucher lines against the raw INSERT … SELECT and the
// summarised voucher from 2 000 lines against its raw GROUP BY.

#include "bench/BenchApp.h"
#include "bench/DocumentBench.h"
#include "modules/cashbank/RunningBalance.h"

namespace {

using tallybench::RawDb;
using tallybench::ReadAll;

constexpr int Accounts = 20;
constexpr int LinesPerAccount = 10000;
constexpr int ReadAccount = 1;   // AcctID 1001: twice the lines of the others

const char* const RawSql =
    "SELECT L.*, A.AcctCode, A.AcctName, "
    "SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER (ORDER BY L.DocDate, L.DateIndex, L.JournalID) AS Bal, "
    "SUM(COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0)) OVER (ORDER BY L.DocDate, L.DateIndex, L.JournalID) AS BalFC "
    "FROM T0211400 L LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID "
    "WHERE L.ItAcctID = 1001 AND L.ItCur = 'RMB' AND L.DocDate >= '2026-01-01' AND L.DocDate <= '2026-12-31' "
    "AND (L.InitTag = 0 OR L.InitTag IS NULL) ORDER BY L.DocDate, L.DateIndex, L.JournalID";

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
}

struct Env : tallybench::DocumentBenchEnv {
    Env()
    {
        auto& set = fixture.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 2141, '日记账', 1)"),
                    {platform::Variant(tallytest::PluginFixture::UserGroup)});
        Start();
        RawDb raw(file, true);
        Exec(raw.db, "BEGIN");
        Exec(raw.db, "DELETE FROM T0102000");
        for (int no = 1; no <= 12; ++no) {
            const QDate from(2026, no, 1);
            const QString sql = QStringLiteral("INSERT INTO T0102000 (PeriodID, Year, No, PeriodCode, PeriodName, PostingFrom, "
                                               "PostingTo) VALUES (%1, 2026, %1, '2026%2', '2026年%1期', '%3', '%4')")
                                    .arg(no)
                                    .arg(no, 2, 10, QLatin1Char('0'))
                                    .arg(from.toString(Qt::ISODate), from.addMonths(1).addDays(-1).toString(Qt::ISODate));
            Exec(raw.db, sql.toUtf8().constData());
        }
        Exec(raw.db, "INSERT INTO T0102000 (PeriodID, Year, No, PeriodCode, PeriodName, PostingFrom, PostingTo) VALUES "
                     "(0, 2025, 12, '202512', '2025年12期', '2025-12-01', '2025-12-31')");
        for (int a = 1; a <= Accounts; ++a) {
            const QString sql =
                QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                               "PLevelCode, IsNode, IsBank, DC) VALUES (%1, '1002%2', '银行%2', '银行存款-银行%2', 1, 2, "
                               "'1.02.%2.', '1.02.', 1, 1, 'D'); "
                               "INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, ExchRate, BeginPeriod, "
                               "LastPeriod, BalanceFC, Balance, IsStop) VALUES (%3, %1, 'RMB', 'D', 2, 1, 0, 1, 1000, 1000, 0)")
                    .arg(1000 + a)
                    .arg(a, 2, 10, QLatin1Char('0'))
                    .arg(a);
            Exec(raw.db, sql.toUtf8().constData());
        }
        Exec(raw.db, "INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, Balance, BalanceFC, CashierPost) "
                     "VALUES (1, 0, 1001, 'RMB', 5000, 5000, 1)");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw.db,
                           "INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, "
                           "DocPeriodCode, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, "
                           "CollateTag, InitTag, FormatStr) VALUES (?, ?, 'RMB', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '收付', 'N', 0, ',0.00')",
                           -1, &st, nullptr);
        int id = 0;
        for (int a = 1; a <= Accounts; ++a) {
            const int lines = a == ReadAccount ? 2 * LinesPerAccount : LinesPerAccount - LinesPerAccount / (Accounts - 1);
            for (int n = 0; n < lines; ++n) {
                const QDate date = QDate(2026, 1, 1).addDays(n * 365 / lines);
                const bool debit = n % 3 != 0;
                const double amount = 10 + n % 97 + 0.25;
                sqlite3_reset(st);
                sqlite3_bind_int(st, 1, ++id);
                sqlite3_bind_int(st, 2, 1000 + a);
                const QByteArray d = date.toString(Qt::ISODate).toUtf8();
                sqlite3_bind_text(st, 3, d.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 4, n % 60 + 1);
                sqlite3_bind_int(st, 5, date.month());
                const QByteArray code = QStringLiteral("2026%1").arg(date.month(), 2, 10, QLatin1Char('0')).toUtf8();
                sqlite3_bind_text(st, 6, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 7, debit ? "D" : "C", -1, SQLITE_STATIC);
                for (int k : {8, 11})
                    debit ? sqlite3_bind_double(st, k, amount) : sqlite3_bind_null(st, k);
                for (int k : {9, 12})
                    debit ? sqlite3_bind_null(st, k) : sqlite3_bind_double(st, k, amount);
                sqlite3_bind_double(st, 10, amount);
                if (sqlite3_step(st) != SQLITE_DONE)
                    qFatal("%s", sqlite3_errmsg(raw.db));
            }
        }
        sqlite3_finalize(st);
        Exec(raw.db, "COMMIT");
        Exec(raw.db, "ANALYZE");
    }
};

Env* shared = nullptr;

void JournalYearList(benchmark::State& state)
{
    const cashbank::BalanceSpec& spec = cashbank::BankJournalBalance();
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournal"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2026-01-01' "
                                         "AND DocDate <= '2026-12-31' AND AcctCode = '100201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, QStringLiteral("100201"), QStringLiteral("RMB"),
                                                                    QDate(2026, 1, 1), QDate(2026, 12, 31));
        cashbank::BuildRunningBalance(ds, spec, o, QStringLiteral("D"), QStringLiteral(",0.00"), QDate(2026, 1, 1),
                                      QDate(2026, 12, 31));
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * 2 * LinesPerAccount);
}

void JournalYearRead(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_FINDocBankJournal"));
        ds.SetCommandText(QStringLiteral("WHERE IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND DocDate >= '2026-01-01' "
                                         "AND DocDate <= '2026-12-31' AND AcctCode = '100201' AND ItCur = 'RMB' ORDER BY "
                                         "DocDate, DateIndex, DocSNum, JournalID"));
        ds.Open();
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

void RawWindowSum(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(raw.db, RawSql));
    state.SetItemsProcessed(state.iterations() * 2 * LinesPerAccount);
}

BENCHMARK(JournalYearList)->Unit(benchmark::kMillisecond);
BENCHMARK(JournalYearRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWindowSum)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"JournalYearList", "RawWindowSum"}, {"JournalYearRead", "RawWindowSum"}});
    shared = nullptr;
    return rc;
}
