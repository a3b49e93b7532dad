// The customer list over 100 000 customers (bench/CustomerFill.h) and
// 1 000 000 document rows naming customers 1 to 90 000, spread over ten
// tables of the server's customer usage table: the list's loads of up to
// 2 000 rows (the default order and a contains-search on the names)
// against the raw SQL of the same statements, and the delete of an unused
// customer through QX_DMCustomer in a server transaction (the server's
// usage check over every table of its usage table, then the delete)
// against the same usage statement and delete sent raw in one transaction.
// Goal: each within 1.5x its raw statements, in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_customerlist).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/CustomerFill.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/salesmasters/CustomerListForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "server/core/ReferenceGuard.h"

#include <QStringList>

namespace {

using tallybench::OnPostgres;

constexpr int Limit = 2000;
// Customers above it are named by no document but the fill's deliveries
// (every 7th): the delete's pool.
constexpr int Used = 90000;

// Ten tables of the usage table, 100 000 rows each.
const char* const DocTables[] = {"T0810100", "T0810200", "T0810300", "T0810400", "T0810500",
                                 "T0810600", "T0810700", "T0230200", "T0230300", "T0811300"};

struct Env : tallybench::ServerBench {
    QString providerSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_DMCustomer.sql"));
    std::unique_ptr<TCustomerListForm> list;
    int nextDelete = CustomerFill::Customers;
    int nextRawDelete = Used + 1;

    Env()
    {
        std::vector<QByteArray> docs;
        for (const char* t : DocTables) {
            // The delivery table already holds the fill's deliveries (DocEntry 7, 14, …).
            const int base = QByteArray(t) == "T0810200" ? 200000 : 0;
            docs.push_back(OnPostgres()
                               ? QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, CustomerID, DocStatus) SELECT g + %2, 1, "
                                                "'D' || g, g % %3 + 1, 'CG' FROM generate_series(1, 100000) AS g")
                                     .arg(QLatin1String(t))
                                     .arg(base)
                                     .arg(Used)
                                     .toUtf8()
                               : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
                                                "INSERT INTO %1 (DocEntry, ObjType, DocNum, CustomerID, DocStatus) SELECT n + %2, 1, "
                                                "'D' || n, n % %3 + 1, 'CG' FROM g")
                                     .arg(QLatin1String(t))
                                     .arg(base)
                                     .arg(Used)
                                     .toUtf8());
        }
        // 1 000 fee-price rows for the unguarded delete of the breakdown.
        docs.push_back(OnPostgres() ? QByteArray("INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, "
                                                 "FeeDate, FeePrice, PartID) SELECT g, 1, 0, 0, g, 'V', '2026-01-01', 1, -1 "
                                                 "FROM generate_series(1, 1000) AS g")
                                    : QByteArray("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 1000) "
                                                 "INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, "
                                                 "FeeDate, FeePrice, PartID) SELECT n, 1, 0, 0, n, 'V', '2026-01-01 00:00:00', 1, -1 FROM g"));
        std::vector<const char*> pg(std::begin(CustomerFill::Pg), std::end(CustomerFill::Pg));
        std::vector<const char*> sqlite(std::begin(CustomerFill::Sqlite), std::end(CustomerFill::Sqlite));
        for (const QByteArray& d : docs)
            (OnPostgres() ? pg : sqlite).push_back(d.constData());
        FillBackend(pg, sqlite);
        fixture.GrantRight(1810, 1);
        list = std::make_unique<TCustomerListForm>();
        bool canShow = true;
        list->PrepareModule(canShow);
    }
};

Env* shared = nullptr;

enum class Case { Default, Contains };

QString Prepare(Case c)
{
    TCustomerListForm& list = *shared->list;
    list.TopCount = Limit;
    list.WhereText = c == Case::Contains ? TCustomerListForm::FindCondition(QStringLiteral("商贸")) : QString();
    list.LoadData(true);
    return list.cdsData->CommandText();
}

void ListLoad(benchmark::State& state, Case c)
{
    Prepare(c);
    TCustomerListForm& list = *shared->list;
    tallybench::TimeLookup(state, Limit, [&] {
        list.LoadData(true);
        return list.cdsData->RecordCount();
    });
}

void RawLoad(benchmark::State& state, Case c)
{
    tallybench::RawRead(state, tallybench::RawStatement(Prepare(c), shared->providerSql), shared->pgInfo, shared->file,
                        Limit);
}

// The delete of an unused customer through the provider, in a server
// transaction: the server's usage check, then the delete.
void DeleteChecked(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        platform::ClientDataSet row;
        row.SetRemoteServer(QXDllExport::ShellConnection);
        row.SetProviderName(QStringLiteral("QX_DMCustomer"));
        if (shared->nextDelete % 7 == 0)   // the fill's deliveries name every 7th
            --shared->nextDelete;
        row.SetCommandText(QStringLiteral("WHERE CustomerID = %1").arg(shared->nextDelete--));
        row.Open();
        if (row.IsEmpty()) {
            state.SkipWithError("no customer left to delete");
            break;
        }
        row.Delete();
        state.ResumeTiming();
        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(row, true);
        QXDllExport::ServerCommitTrans();
    }
}

// Breakdown without a goal: the same transaction and apply for a row whose
// provider has no usage check (a fee price), against its raw delete. What
// the apply costs beyond the statements without any check of ours.
void DeleteUnguarded(benchmark::State& state)
{
    int fee = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        platform::ClientDataSet row;
        row.SetRemoteServer(QXDllExport::ShellConnection);
        row.SetProviderName(QStringLiteral("QX_DMCustomerFeePrice"));
        row.SetCommandText(QStringLiteral("WHERE FeeID = %1").arg(fee--));
        row.Open();
        row.Delete();
        state.ResumeTiming();
        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(row, true);
        QXDllExport::ServerCommitTrans();
    }
}

void RawDeleteUnguarded(benchmark::State& state)
{
    int fee = 1;
    tallybench::RawWriteEach(
        state, [&] { return QStringLiteral("BEGIN;DELETE FROM t0108150 WHERE FeeID = %1; COMMIT;").arg(fee++).toUtf8(); },
        shared->pgInfo, shared->file, 1);
}

// The same statements raw: the usage statement of the server (one EXISTS
// a table of the usage table the set has), then the delete, in one
// transaction.
void RawDelete(benchmark::State& state)
{
    const ReferenceGuard::Guarded& customers = *ReferenceGuard::Find(QStringLiteral("T0108010"));
    const QString probe = ReferenceGuard::UsageStatement(customers.references);
    tallybench::RawWriteEach(
        state,
        [&] {
            if (shared->nextRawDelete % 7 == 0)
                ++shared->nextRawDelete;
            const QString id = QString::number(shared->nextRawDelete++);
            QString check = probe;
            check.replace(QStringLiteral("?"), id);
            return (QStringLiteral("BEGIN;") + check + QStringLiteral(";DELETE FROM t0108010 WHERE CustomerID = %1; COMMIT;").arg(id))
                .toUtf8();
        },
        shared->pgInfo, shared->file, 1);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, c] : {std::pair{"Default", Case::Default}, std::pair{"Contains", Case::Contains}}) {
        const std::string form = std::string("List") + name, raw = std::string("Raw") + name;
        benchmark::RegisterBenchmark(form.c_str(), [c = c](benchmark::State& s) { ListLoad(s, c); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(raw.c_str(), [c = c](benchmark::State& s) { RawLoad(s, c); })
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back(form, raw);
    }
    benchmark::RegisterBenchmark("DeleteChecked", DeleteChecked)->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("RawDelete", RawDelete)->Unit(benchmark::kMillisecond)->Iterations(200);
    pairs.emplace_back("DeleteChecked/iterations:200", "RawDelete/iterations:200");
    benchmark::RegisterBenchmark("DeleteUnguarded", DeleteUnguarded)->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("RawDeleteUnguarded", RawDeleteUnguarded)->Unit(benchmark::kMillisecond)->Iterations(200);
    pairs.emplace_back("DeleteUnguarded/iterations:200", "RawDeleteUnguarded/iterations:200");
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
