// The credit figures of one customer with 10 000 documents as the approval
// hooks read them (SalCredit::ReadLocked: the customer's row locked, the
// one statement of the figures rewritten for the backend, its six sums)
// against the same lock and sums written by hand in the backend's own SQL,
// prepared once, in the same run (bench_salcreditroutine). The set holds
// 100 000 documents of 1 000 customers: per customer 20 invoices (a line
// each, every fifth pre-invoiced), 20 deliveries and 20 consignment
// deliveries with a line each, 20 credit notes, 10 returns, 10 receipts
// with a line each; customer 1 has a hundred times that (10 000). Each
// iteration runs in a transaction rolled back afterwards. Goal: the routine
// within 2x the raw statements.
//
// The tables carry the columns the figures read, with the account set's
// indexes on them (partner and state, document and line).
//
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_salcreditroutine) on a database of that
// cluster.
//
// Measured on the 15-core build machine at load 40-45 (medians of 3):
// SQLite 2.88 ms against 3.49 ms raw (0.83x); PostgreSQL 9.31 ms against
// 6.98 ms (1.33x; another run 1.02x). The routine's own CPU on PostgreSQL
// is 0.61 ms a read against 0.09 ms raw (the statement rewritten for the
// backend on every call); the rest is the server's sums.

#include "bench/BenchRatio.h"
#include "bench/ScratchDb.h"
#include "platform/sql/Connection.h"
#include "server/routines/SalCredit.h"

#include <QCoreApplication>

using platform::Variant;
using platform::sql::Connection;

namespace {

constexpr int Customers = 1000;
constexpr int Customer = 1;
// Documents of each kind per ordinary customer; customer 1 has Heavy times.
constexpr int Heavy = 100;

struct Env : tallybench::ScratchDb {
    Env() : ScratchDb("salcreditroutine")
    {
        const QString header = QStringLiteral(
            "CREATE TABLE %1 (DocEntry int NOT NULL PRIMARY KEY, CustomerID int NULL, DocStatus nvarchar(2) NOT NULL "
            "DEFAULT 'CG', DocBalance numeric(19,6) NULL, OpenDlvBalance numeric(19,6) NULL, PreInvoice bit NOT NULL "
            "DEFAULT 0, Direction int NULL)");
        const QString line = QStringLiteral(
            "CREATE TABLE %1 (DocEntry int NOT NULL, DocIt int NOT NULL, Qty numeric(19,6) NOT NULL DEFAULT 0, "
            "OpenQty numeric(19,6) NOT NULL DEFAULT 0, ItTotal numeric(19,6) NULL, ItBalance numeric(19,6) NULL)");
        query->ExecuteStatement(QStringLiteral("CREATE TABLE T0108010 (CustomerID int NOT NULL PRIMARY KEY, "
                                               "CreditValue numeric(19,6) NULL)"),
                                {});
        for (const char* table : {"T0810300", "T0811300", "T0810200", "T0810600", "T0230200", "T0810700", "T0810400"}) {
            query->ExecuteStatement(header.arg(QLatin1String(table)), {});
            query->ExecuteStatement(
                QStringLiteral("CREATE INDEX IX_%1_Partner ON %1 (CustomerID, DocStatus)").arg(QLatin1String(table)), {});
        }
        for (const char* table : {"T0810320", "T0810220", "T0810620", "T0230220"}) {
            query->ExecuteStatement(line.arg(QLatin1String(table)), {});
            query->ExecuteStatement(QStringLiteral("CREATE UNIQUE INDEX UX_%1_Line ON %1 (DocEntry, DocIt)").arg(QLatin1String(table)),
                                    {});
        }
        Fill();
    }

    // n documents of the kind: document k belongs to customer 1 when
    // k <= perCustomer × Heavy, else to k % Customers + 1 (customer 1
    // included among the rest would only add to its count).
    void Documents(const char* table, const char* lines, int perCustomer)
    {
        const int heavy = perCustomer * Heavy;
        const int total = heavy + perCustomer * (Customers - 1);
        const QString numbers = QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        connection->Execute(numbers.arg(total) +
                            QStringLiteral("INSERT INTO %1 (DocEntry, CustomerID, DocStatus, DocBalance, OpenDlvBalance, PreInvoice) "
                                           "SELECT n, CASE WHEN n <= %2 THEN %3 ELSE n % %4 + 2 END, "
                                           "CASE WHEN n % 10 = 0 THEN 'CG' WHEN n % 10 = 1 THEN 'CL' ELSE 'AC' END, "
                                           "n % 97 + 1, n % 31, CASE WHEN n % 5 = 0 THEN 1 ELSE 0 END FROM g")
                                .arg(QLatin1String(table))
                                .arg(heavy)
                                .arg(Customer)
                                .arg(Customers - 1));
        if (lines)
            connection->Execute(numbers.arg(total) +
                                QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, Qty, OpenQty, ItTotal, ItBalance) "
                                               "SELECT n, 1, 10, n % 11, 113, n % 53 FROM g")
                                    .arg(QLatin1String(lines)));
    }

    void Fill()
    {
        const QString numbers = QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ");
        connection->BeginTrans();
        connection->SetStatementSavepoints(false);
        connection->Execute(numbers.arg(Customers) +
                            QStringLiteral("INSERT INTO T0108010 (CustomerID, CreditValue) SELECT n, 50000 FROM g"));
        Documents("T0810300", "T0810320", 20);
        Documents("T0810200", "T0810220", 20);
        Documents("T0810600", "T0810620", 20);
        Documents("T0810700", nullptr, 20);
        Documents("T0810400", nullptr, 10);
        Documents("T0230200", "T0230220", 10);
        connection->SetStatementSavepoints(true);
        connection->CommitTrans();
        connection->Execute(QStringLiteral("ANALYZE"));
    }
};

Env& Shared()
{
    static Env env;
    return env;
}

void BM_CreditRoutine(benchmark::State& state)
{
    Env& env = Shared();
    for (auto _ : state) {
        env.connection->BeginTrans();
        const std::optional<SalCredit::Figures> figures = SalCredit::ReadLocked(*env.connection, Customer, {8102, 1});
        if (!figures)
            state.SkipWithError("no figures");
        benchmark::DoNotOptimize(figures);
        state.PauseTiming();
        env.connection->RollbackTrans();
        state.ResumeTiming();
    }
}

// The same lock and the same six sums by hand, in the backend's SQL,
// prepared once.
void BM_RawSums(benchmark::State& state)
{
    Env& env = Shared();
    Connection& c = *env.connection;
    const QString openLines = QStringLiteral(
        "(SELECT COALESCE(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0) "
        "FROM %1 H JOIN %2 L ON L.DocEntry = H.DocEntry WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC'%3)");
    const QString headers = QStringLiteral(
        "(SELECT COALESCE(SUM(H.%1), 0) FROM %2 H WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL'))");
    platform::sql::Statement lock = c.Prepare(QStringLiteral("UPDATE T0108010 SET CustomerID = CustomerID WHERE CustomerID = ?"));
    platform::sql::Statement sums = c.Prepare(
        QStringLiteral("SELECT COALESCE(C.CreditValue, 0), ") + headers.arg(QStringLiteral("DocBalance"), QStringLiteral("T0810300")) +
        QStringLiteral(" + ") + headers.arg(QStringLiteral("DocBalance * COALESCE(H.Direction, 1)"), QStringLiteral("T0811300")) + QStringLiteral(", ") +
        openLines.arg(QStringLiteral("T0810200"), QStringLiteral("T0810220"), QStringLiteral(" AND H.DocEntry <> 1")) +
        QStringLiteral(" + ") + openLines.arg(QStringLiteral("T0810600"), QStringLiteral("T0810620"), QString()) +
        QStringLiteral(", (SELECT COALESCE(SUM(L.ItBalance), 0) FROM T0230200 H JOIN T0230220 L ON L.DocEntry = H.DocEntry "
                       "WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC'), ") +
        headers.arg(QStringLiteral("DocBalance"), QStringLiteral("T0810700")) + QStringLiteral(", ") +
        headers.arg(QStringLiteral("OpenDlvBalance"), QStringLiteral("T0810400")) + QStringLiteral(", ") +
        openLines.arg(QStringLiteral("T0810300"), QStringLiteral("T0810320"), QStringLiteral(" AND H.PreInvoice = 1")) +
        QStringLiteral(" FROM T0108010 C WHERE C.CustomerID = ?"));
    for (auto _ : state) {
        c.BeginTrans();
        lock.BindAll({Variant(Customer)});
        if (lock.Execute() != 1)
            state.SkipWithError("the customer was not locked");
        lock.Reset();
        sums.BindAll({Variant(Customer)});
        if (!sums.Next())
            state.SkipWithError("no sums");
        benchmark::DoNotOptimize(sums.Value(1));
        sums.Reset();
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CreditRoutine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSums)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallybench::RunWithRatios(argc, argv, {{"BM_CreditRoutine", "BM_RawSums"}});
}
