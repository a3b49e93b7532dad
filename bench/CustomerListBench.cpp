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
#include "bench/PartnerListBench.h"
#include "modules/salesmasters/CustomerListForm.h"

#include <QStringList>

namespace {

using tallybench::OnPostgres;
namespace partners = tallybench::partnerlist;
// Customers above it are named by no document but the fill's deliveries
// (every 7th): the delete's pool.
constexpr int Used = 90000;
// Fee-price rows of the unguarded deletes: 200 a run on each side, three
// repetitions, the two sides from either end without meeting.
constexpr int FeeRows = 2000;

// Ten tables of the usage table, 100 000 rows each.
const char* const DocTables[] = {"T0810100", "T0810200", "T0810300", "T0810400", "T0810500",
                                 "T0810600", "T0810700", "T0230200", "T0230300", "T0811300"};

struct Env : tallybench::ServerBench {
    QString providerSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_DMCustomer.sql"));
    std::unique_ptr<TCustomerListForm> list;
    int nextDelete = CustomerFill::Customers;
    int nextRawDelete = Used + 1;
    // The unguarded deletes' fee prices: the form's from the top, the raw
    // side's from the bottom, each run of a repetition taking the next rows.
    int nextFee = FeeRows;
    int nextRawFee = 1;

    Env()
    {
        std::vector<QByteArray> docs;
        for (const char* t : DocTables) {
            // The delivery table already holds the fill's deliveries (DocEntry 7, 14, …).
            docs.push_back(partners::DocumentFill(t, "CustomerID", 100000, QByteArray(t) == "T0810200" ? 200000 : 0, Used));
        }
        // Fee-price rows for the unguarded deletes of the breakdown.
        docs.push_back(OnPostgres() ? QByteArray("INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, "
                                                 "FeeDate, FeePrice, PartID) SELECT g, 1, 0, 0, g, 'V', '2026-01-01', 1, -1 "
                                                 "FROM generate_series(1, " + QByteArray::number(FeeRows) + ") AS g")
                                    : QByteArray("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < " + QByteArray::number(FeeRows) + ") "
                                                 "INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, "
                                                 "FeeDate, FeePrice, PartID) SELECT n, 1, 0, 0, n, 'V', '2026-01-01 00:00:00', 1, -1 FROM g"));
        list = partners::FillAndPrepare<TCustomerListForm>(*this, CustomerFill::Pg, CustomerFill::Sqlite, docs, 1810);
    }
};

Env* shared = nullptr;

enum class Case { Default, Contains };

QString Where(Case c)
{
    return c == Case::Contains ? TCustomerListForm::FindCondition(QStringLiteral("商贸")) : QString();
}

void ListLoad(benchmark::State& state, Case c)
{
    partners::ListLoad(state, *shared->list, Where(c));
}

void RawLoad(benchmark::State& state, Case c)
{
    partners::RawLoad(state, *shared->list, Where(c), shared->providerSql, *shared);
}

// The delete of an unused customer (the fill's deliveries name every 7th).
void DeleteChecked(benchmark::State& state)
{
    partners::DeleteChecked(state, QStringLiteral("QX_DMCustomer"), QStringLiteral("CustomerID"), [] {
        if (shared->nextDelete % 7 == 0)
            --shared->nextDelete;
        return shared->nextDelete--;
    });
}

// Breakdown without a goal: the same transaction and apply for a row whose
// provider has no usage check (a fee price), against its raw delete. What
// the apply costs beyond the statements without any check of ours.
void DeleteUnguarded(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        platform::ClientDataSet row;
        row.SetRemoteServer(QXDllExport::ShellConnection);
        row.SetProviderName(QStringLiteral("QX_DMCustomerFeePrice"));
        row.SetCommandText(QStringLiteral("WHERE FeeID = %1").arg(shared->nextFee--));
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
    tallybench::RawWriteEach(
        state,
        [] { return QStringLiteral("BEGIN;DELETE FROM t0108150 WHERE FeeID = %1; COMMIT;").arg(shared->nextRawFee++).toUtf8(); },
        shared->pgInfo, shared->file, 1);
}

void RawDelete(benchmark::State& state)
{
    partners::RawDelete(state, QStringLiteral("T0108010"), QStringLiteral("CustomerID"), *shared, [] {
        if (shared->nextRawDelete % 7 == 0)
            ++shared->nextRawDelete;
        return shared->nextRawDelete++;
    });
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
