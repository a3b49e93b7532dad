// The voucher desk's balance batches over 1 000 000 voucher lines of
// 100 000 vouchers: the balance popup's batch and the deficit check's
// closing batch, each for an account alone and by supplier, as the client
// runs them (the batch through ExecuteBatch, the session table read through
// QX_FINAcctCBalance, the table dropped), against the raw SQL computing the
// same sums (one statement: the lines' sums and the balance row, in the
// backend's SQL) in the same run.
// Goal: every batch stays within 1.5x its raw statement.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_voucherbalance).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/lines/VoucherBalanceSql.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

namespace {

using tallybench::OnPostgres;
using VoucherBalanceSql::BalanceKind;

// Periods 1 to 12 of 2026 (the new set's); the current GL period is 6 and
// the batches ask for period 9. Voucher n: period 1 + n % 12, posted before
// period 6 and every third one after, every 50th cancelled. Line i (ten per
// voucher): account 1 + i % 20, USD every 7th else RMB, debit or credit by
// (i / 20) % 2, quantity i % 5, supplier 1 + (i / 20) % 30. Balance rows
// of periods 1 to 6 for every account in RMB, and by supplier.
constexpr int Vouchers = 100000;
constexpr int LinesPerVoucher = 10;
constexpr int Period = 9;
constexpr int Account = 1;
constexpr int EditedVoucher = 12;
const QString kSupplier = QStringLiteral(" AND (SupplierID = 7)");

const char* const PgFill[] = {
    "UPDATE T0100000 SET GLNowPeriodID = 6",
    "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DueTag, DocStatus) "
    "SELECT n, 1, n::text, 1 + n % 12, CASE WHEN 1 + n % 12 < 6 OR n % 3 = 0 THEN 1 ELSE 0 END, "
    "CASE WHEN n % 50 = 0 THEN 'CA' ELSE 'AC' END FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, ItDebitFC, ItCredit, ItCreditFC, Qty, SupplierID) "
    "SELECT 1 + i / 10, i % 10, 1 + i % 20, CASE WHEN i % 7 = 0 THEN 'USD' ELSE 'RMB' END, "
    "CASE WHEN (i / 20) % 2 = 0 THEN i % 1000 + 0.125 END, CASE WHEN (i / 20) % 2 = 0 THEN i % 1000 + 0.125 END, "
    "CASE WHEN (i / 20) % 2 = 1 THEN i % 900 + 0.5 END, CASE WHEN (i / 20) % 2 = 1 THEN i % 900 + 0.5 END, i % 5, "
    "1 + (i / 20) % 30 FROM generate_series(0, 999999) AS i",
    "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, InitBalanceQty, Debit, "
    "DebitFC, DebitQty, Credit, CreditFC, CreditQty, YearDebit, YearDebitFC, YearDebitQty, YearCredit, YearCreditFC, "
    "YearCreditQty, Balance, BalanceFC, BalanceQty) "
    "SELECT p, a, 0, 'RMB', 1000 * p, 1000 * p, p, 10, 10, 1, 5, 5, 1, 10 * p, 10 * p, p, 5 * p, 5 * p, p, "
    "1000 * p + 5, 1000 * p + 5, p FROM generate_series(1, 6) AS p, generate_series(1, 20) AS a",
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, InitBalanceFC, "
    "InitBalanceQty, Debit, DebitFC, DebitQty, Credit, CreditFC, CreditQty, YearDebit, YearDebitFC, YearDebitQty, "
    "YearCredit, YearCreditFC, YearCreditQty, Balance, BalanceFC, BalanceQty) "
    "SELECT p, a, 0, 'RMB', s, 10 * p, 10 * p, p, 1, 1, 1, 2, 2, 1, p, p, p, 2 * p, 2 * p, p, 10 * p - 1, 10 * p - 1, p "
    "FROM generate_series(1, 6) AS p, generate_series(1, 20) AS a, generate_series(1, 30) AS s",
};

// The same fill on SQLite (recursive CTEs in place of generate_series),
// run by ServerBench::SqliteExecute in one transaction.
const char* const SqliteFill[] = {
    "UPDATE T0100000 SET GLNowPeriodID = 6",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DueTag, DocStatus) "
    "SELECT n, 1, n, 1 + n % 12, CASE WHEN 1 + n % 12 < 6 OR n % 3 = 0 THEN 1 ELSE 0 END, "
    "CASE WHEN n % 50 = 0 THEN 'CA' ELSE 'AC' END FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, ItDebitFC, ItCredit, ItCreditFC, Qty, "
    "SupplierID) "
    "SELECT 1 + i / 10, i % 10, 1 + i % 20, CASE WHEN i % 7 = 0 THEN 'USD' ELSE 'RMB' END, "
    "CASE WHEN (i / 20) % 2 = 0 THEN i % 1000 + 0.125 END, CASE WHEN (i / 20) % 2 = 0 THEN i % 1000 + 0.125 END, "
    "CASE WHEN (i / 20) % 2 = 1 THEN i % 900 + 0.5 END, CASE WHEN (i / 20) % 2 = 1 THEN i % 900 + 0.5 END, "
    "i % 5, 1 + (i / 20) % 30 FROM g",
    "WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < 6), "
    "a(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM a WHERE m < 20) "
    "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, InitBalanceFC, InitBalanceQty, "
    "Debit, DebitFC, DebitQty, Credit, CreditFC, CreditQty, YearDebit, YearDebitFC, YearDebitQty, YearCredit, "
    "YearCreditFC, YearCreditQty, Balance, BalanceFC, BalanceQty) "
    "SELECT n, m, 0, 'RMB', 1000 * n, 1000 * n, n, 10, 10, 1, 5, 5, 1, 10 * n, 10 * n, n, 5 * n, 5 * n, n, "
    "1000 * n + 5, 1000 * n + 5, n FROM p, a",
    "WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < 6), "
    "a(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM a WHERE m < 20), "
    "s(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM s WHERE k < 30) "
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, InitBalanceFC, "
    "InitBalanceQty, Debit, DebitFC, DebitQty, Credit, CreditFC, CreditQty, YearDebit, YearDebitFC, "
    "YearDebitQty, YearCredit, YearCreditFC, YearCreditQty, Balance, BalanceFC, BalanceQty) "
    "SELECT n, m, 0, 'RMB', k, 10 * n, 10 * n, n, 1, 1, 1, 2, 2, 1, n, n, n, 2 * n, 2 * n, n, 10 * n - 1, "
    "10 * n - 1, n FROM p, a, s",
};

struct Env : tallybench::ServerBench {
    Env()
    {
        fixture.GrantRight(2101);
        if (OnPostgres()) {
            PgExecute(PgFill);
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(SqliteFill);
        }
    }
};

// The raw statement of a batch: the same sums over the same lines and the
// same balance row in one SELECT (current period 6, year start 1 and the
// balance row's period resolved beforehand), in the backend's SQL. The
// lines lead the join (SQLite keeps the order of a CROSS JOIN): with the
// period range as constants SQLite would walk the headers of periods 6 to
// 9 and probe their lines, about twice as slow here.
QByteArray RawStatement(BalanceKind kind, const QString& itemWhere)
{
    const QString lines = QStringLiteral(
        "FROM T0210120 L CROSS JOIN T0210100 H WHERE H.DocEntry = L.DocEntry AND L.ItAcctID = %1 AND L.ItCur = 'RMB' "
        "AND L.DocEntry <> %2 AND H.PeriodID >= 6 AND H.PeriodID <= %3 AND ISNULL(H.DocStatus, '') <> 'CA'%4")
                              .arg(Account)
                              .arg(EditedVoucher)
                              .arg(Period)
                              .arg(itemWhere);
    const QString balance = QStringLiteral("FROM %1 B WHERE B.PeriodID = 6 AND B.AcctID = %2 AND B.CurrCode = 'RMB' "
                                           "AND B.DataType = 0%3")
                                .arg(itemWhere.isEmpty() ? QStringLiteral("T0211007") : QStringLiteral("T0211008"))
                                .arg(Account)
                                .arg(itemWhere);
    QString sums;
    QString stored;
    if (kind == BalanceKind::Closing) {
        sums = QStringLiteral("SUM(ISNULL(L.ItDebit, 0) - ISNULL(L.ItCredit, 0)) AS V, "
                              "SUM(ISNULL(L.ItDebitFC, 0) - ISNULL(L.ItCreditFC, 0)) AS F, "
                              "SUM(CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE -ISNULL(L.Qty, 0) END) AS Q");
        stored = QStringLiteral("SUM(ISNULL(B.InitBalance, 0)) AS BV, SUM(ISNULL(B.InitBalanceFC, 0)) AS BF, "
                                "SUM(ISNULL(B.InitBalanceQty, 0)) AS BQ");
    } else {
        QStringList s;
        const char* parts[][2] = {{"ItDebit", "ItCredit"}, {"ItDebitFC", "ItCreditFC"}};
        for (const auto& p : parts) {
            const QString d = QStringLiteral("ISNULL(L.%1, 0)").arg(QLatin1String(p[0]));
            const QString c = QStringLiteral("ISNULL(L.%1, 0)").arg(QLatin1String(p[1]));
            s << QStringLiteral("SUM(CASE WHEN H.PeriodID = %1 THEN %2 ELSE 0 END)").arg(Period).arg(d)
              << QStringLiteral("SUM(CASE WHEN H.PeriodID = %1 THEN %2 ELSE 0 END)").arg(Period).arg(c)
              << QStringLiteral("SUM(CASE WHEN H.PeriodID < %1 THEN %2 - %3 ELSE 0 END)").arg(Period).arg(d, c)
              << QStringLiteral("SUM(CASE WHEN H.PeriodID < %1 THEN %2 ELSE 0 END)").arg(Period).arg(d)
              << QStringLiteral("SUM(CASE WHEN H.PeriodID < %1 THEN %2 ELSE 0 END)").arg(Period).arg(c);
        }
        const QString dq = QStringLiteral("CASE WHEN ISNULL(L.ItDebit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END");
        const QString cq = QStringLiteral("CASE WHEN ISNULL(L.ItCredit, 0) <> 0 THEN ISNULL(L.Qty, 0) ELSE 0 END");
        s << QStringLiteral("SUM(CASE WHEN H.PeriodID = %1 THEN %2 ELSE 0 END)").arg(Period).arg(dq)
          << QStringLiteral("SUM(CASE WHEN H.PeriodID = %1 THEN %2 ELSE 0 END)").arg(Period).arg(cq)
          << QStringLiteral("SUM(CASE WHEN H.PeriodID < %1 THEN %2 - %3 ELSE 0 END)").arg(Period).arg(dq, cq)
          << QStringLiteral("SUM(CASE WHEN H.PeriodID < %1 THEN %2 ELSE 0 END)").arg(Period).arg(dq)
          << QStringLiteral("SUM(CASE WHEN H.PeriodID < %1 THEN %2 ELSE 0 END)").arg(Period).arg(cq);
        for (int i = 0; i < s.size(); ++i)
            s[i] += QStringLiteral(" AS S%1").arg(i);
        sums = s.join(QStringLiteral(", "));
        QStringList b;
        for (const char* c : {"", "FC", "Qty"})
            b << QStringLiteral("SUM(ISNULL(B.InitBalance%1, 0)) AS I%1, SUM(ISNULL(B.YearDebit%1, 0) - ISNULL(B.Debit%1, 0)) "
                                "AS D%1, SUM(ISNULL(B.YearCredit%1, 0) - ISNULL(B.Credit%1, 0)) AS C%1")
                     .arg(QLatin1String(c));
        stored = b.join(QStringLiteral(", "));
    }
    const QString text = QStringLiteral("SELECT * FROM (SELECT ") + sums + u' ' + lines +
                         QStringLiteral(") M CROSS JOIN (SELECT ") + stored + u' ' + balance + QStringLiteral(") S");
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                     : platform::sql::Backend::SQLite);
    return rewriter.Rewrite(text).toUtf8();
}

Env* shared = nullptr;

void Batch(benchmark::State& state, BalanceKind kind, const QString& itemWhere)
{
    const QString batch =
        VoucherBalanceSql::BalanceBatch(kind, Account, Period, QStringLiteral("RMB"), EditedVoucher, itemWhere);
    const int rows = kind == BalanceKind::Popup ? 6 : 1;
    for (auto _ : state) {
        QXDllExport::ExecuteBatch(batch);
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::AppServer);
        cds.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
        cds.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DataType"));
        cds.Open();
        if (cds.RecordCount() != rows)
            state.SkipWithError("wrong row count");
        for (cds.First(); !cds.Eof(); cds.Next())
            benchmark::DoNotOptimize(cds.FieldByName(QStringLiteral("ValueFC")).AsFloat());
        QXDllExport::ExecuteBatch(VoucherBalanceSql::DropBalanceTable());
    }
}

void Raw(benchmark::State& state, BalanceKind kind, const QString& itemWhere)
{
    tallybench::RawRead(state, RawStatement(kind, itemWhere), shared->pgInfo, shared->file, 1);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    struct Case {
        const char* name;
        BalanceKind kind;
        QString where;
    };
    const Case cases[] = {{"PopupAccount", BalanceKind::Popup, QString()},
                          {"PopupSupplier", BalanceKind::Popup, kSupplier},
                          {"ClosingAccount", BalanceKind::Closing, QString()},
                          {"ClosingSupplier", BalanceKind::Closing, kSupplier}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : cases) {
        const std::string batch = std::string("Batch") + c.name, raw = std::string("Raw") + c.name;
        benchmark::RegisterBenchmark(batch.c_str(), [c](benchmark::State& s) { Batch(s, c.kind, c.where); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(raw.c_str(), [c](benchmark::State& s) { Raw(s, c.kind, c.where); })
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back(batch, raw);
    }
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
