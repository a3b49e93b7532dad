// The supplier list over 100 000 suppliers and 1 000 000 document rows
// naming suppliers 1 to 90 000, spread over ten tables of the server's
// supplier usage table (purchase orders, receipts, invoices, returns and
// credit notes, payments, refunds, expenditures, supplier stock in and
// out): the list's loads of up to 2 000 rows (the default order and the
// supplier search, containment on name, English name and address) against
// the raw SQL of the same statements, and the delete of an unused supplier
// through QX_DMSupplier in a server transaction (the server's usage check
// over every table of its usage table, then the delete) against the same
// usage statement and delete sent raw in one transaction.
// Goal: each within 1.5x its raw statements, in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_supplierlist).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/PartnerListBench.h"
#include "modules/buymasters/SupplierListForm.h"

namespace {

using tallybench::OnPostgres;
namespace partners = tallybench::partnerlist;

constexpr int Suppliers = 100000;
// Suppliers above it are named by no document: the delete's pool.
constexpr int Used = 90000;

const char* const DocTables[] = {"T0330100", "T0330200", "T0330300", "T0330400", "T0330700",
                                 "T0220200", "T0220300", "T0220400", "T0351200", "T0352300"};

// Supplier i: code S000001…, the latest purchase i minutes before the
// year's end, every 10th a trading company (贸易), every 50th disabled,
// every 3rd with its default address.
const char* const Pg[] = {
    "INSERT INTO T0100095 (AddressID, SupplierID, Relation, AddrDesc, DefPayTo, DefShipTo) "
    "SELECT g, g, '总部', '地址' || g, 1, 1 FROM generate_series(3, 100000, 3) AS g",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppEName, SuppStatus, LastPurDate, LinkMan, Telephone, "
    "Address, AddressID) SELECT g, 'S' || lpad(g::text, 6, '0'), CASE WHEN g % 10 = 0 THEN '贸易公司' ELSE '供应商' END || g, "
    "'Supplier ' || g, CASE WHEN g % 50 = 0 THEN 'CL' ELSE 'AC' END, timestamp '2026-12-31' - g * interval '1 minute', "
    "'联系人' || g, '022-' || g, '地址' || g, CASE WHEN g % 3 = 0 THEN g END FROM generate_series(1, 100000) AS g",
};
const char* const Sqlite[] = {
    "WITH RECURSIVE g(n) AS (SELECT 3 UNION ALL SELECT n + 3 FROM g WHERE n + 3 <= 100000) "
    "INSERT INTO T0100095 (AddressID, SupplierID, Relation, AddrDesc, DefPayTo, DefShipTo) "
    "SELECT n, n, '总部', '地址' || n, 1, 1 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppEName, SuppStatus, LastPurDate, LinkMan, Telephone, "
    "Address, AddressID) SELECT n, printf('S%06d', n), CASE WHEN n % 10 = 0 THEN '贸易公司' ELSE '供应商' END || n, "
    "'Supplier ' || n, CASE WHEN n % 50 = 0 THEN 'CL' ELSE 'AC' END, "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-12-31', '-' || n || ' minutes'), '联系人' || n, '022-' || n, '地址' || n, "
    "CASE WHEN n % 3 = 0 THEN n END FROM g",
};

struct Env : tallybench::ServerBench {
    QString providerSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_DMSupplier.sql"));
    std::unique_ptr<TSupplierListForm> list;
    int nextDelete = Suppliers;
    int nextRawDelete = Used + 1;

    Env()
    {
        std::vector<QByteArray> docs;
        for (const char* t : DocTables)
            docs.push_back(partners::DocumentFill(t, "SupplierID", 100000, 0, Used));
        list = partners::FillAndPrepare<TSupplierListForm>(*this, Pg, Sqlite, docs, 1310);
    }
};

Env* shared = nullptr;

enum class Case { Default, Search };

QString Where(Case c)
{
    return c == Case::Search ? TSupplierListForm::FindCondition(QStringLiteral("贸易")) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, c] : {std::pair{"Default", Case::Default}, std::pair{"Search", Case::Search}}) {
        const std::string form = std::string("List") + name, raw = std::string("Raw") + name;
        benchmark::RegisterBenchmark(form.c_str(), [c = c](benchmark::State& s) {
            partners::ListLoad(s, *shared->list, Where(c));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(raw.c_str(), [c = c](benchmark::State& s) {
            partners::RawLoad(s, *shared->list, Where(c), shared->providerSql, *shared);
        })->Unit(benchmark::kMillisecond);
        pairs.emplace_back(form, raw);
    }
    benchmark::RegisterBenchmark("DeleteChecked", [](benchmark::State& s) {
        partners::DeleteChecked(s, QStringLiteral("QX_DMSupplier"), QStringLiteral("SupplierID"),
                                [] { return shared->nextDelete--; });
    })->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("RawDelete", [](benchmark::State& s) {
        partners::RawDelete(s, QStringLiteral("T0103010"), QStringLiteral("SupplierID"), *shared,
                            [] { return shared->nextRawDelete++; });
    })->Unit(benchmark::kMillisecond)->Iterations(200);
    pairs.emplace_back("DeleteChecked/iterations:200", "RawDelete/iterations:200");
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
