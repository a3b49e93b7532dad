// The purchase query lists over 100 000 purchase bills with 1 000 000
// lines (dates over 300 days, 500 suppliers in 10 groups, 20 buyers, 5
// purchase offices; states AC and CL in turn):
//   - the purchase document list's load of "TOP 2000" with the start's
//     state condition against the raw SQL of the same wrapped statement
//     (goal 1.5x);
//   - the purchase detail query over March 2026 (about 100 000 lines) with
//     three levels (supplier, buyer, office), titles and subtotals on every
//     level, against the raw SELECT of the same lines plus the three raw
//     GROUP BY queries and the total of the engine (goal 2x);
// in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_purchasequery).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/querykit/PurBaseIfFrame.h"
#include "modules/buyplus/PurEnterBForm.h"
#include "modules/buyplus/PurGroupBForm.h"
#include "modules/querykit/GroupedQuery.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/SqlRewriter.h"

#include <QCheckBox>

namespace {

using tallybench::OnPostgres;

constexpr int Documents = 100000;
constexpr int Limit = 2000;

std::vector<QByteArray> Fill()
{
    // n the document, k the line; the same rows on both backends.
    const QString employees = QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT n, 'E' || n, '员工' || n FROM %1");
    const QString groups = QStringLiteral("INSERT INTO T0103011 (SuppGroupID, SuppGroupName) SELECT n, '供应商组' || n FROM %1");
    const QString suppliers = QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppGroupID) SELECT n, 'V' || n, '供应商' || n, n % 10 + 1 FROM %1");
    const QString offices = QStringLiteral("INSERT INTO T0103020 (POCode, POName) SELECT 'P' || n, '采购部' || n FROM %1");
    const QString headers = QStringLiteral(
        "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, POCode, "
        "BuyerID, DocCur, DocTotal, DocTotalFC, UpdOpening) SELECT n, 3303, 'PI' || n, %2, "
        "CASE WHEN n % 2 = 0 THEN 'AC' ELSE 'CL' END, n % 500 + 1, 'V' || (n % 500 + 1), '供应商' || (n % 500 + 1), "
        "'P' || (n % 5), n % 20 + 1, 'RMB', n % 1000, n % 1000, 'N' FROM %1");
    const QString lines = QStringLiteral(
        "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, Qty, Price, ItTotal, ItTotalFC, ItStatus) "
        "SELECT n, k, k, (n + k) % 200 + 1, 'A' || ((n + k) % 200 + 1), '存货' || ((n + k) % 200 + 1), k, 10.25, "
        "10.25 * k, 10.25 * k, 'N' FROM %1");
    std::vector<QByteArray> out;
    if (OnPostgres()) {
        const auto upTo = [](int count) { return QStringLiteral("generate_series(1, %1) AS n").arg(count); };
        out.push_back(employees.arg(upTo(20)).toUtf8());
        out.push_back(groups.arg(upTo(10)).toUtf8());
        out.push_back(suppliers.arg(upTo(500)).toUtf8());
        out.push_back(offices.arg(QStringLiteral("generate_series(0, 4) AS n")).toUtf8());
        out.push_back(headers.arg(upTo(Documents), QStringLiteral("date '2026-01-01' + (n % 300)")).toUtf8());
        out.push_back(lines.arg(QStringLiteral("generate_series(1, %1) AS n, generate_series(1, 10) AS k").arg(Documents))
                          .toUtf8());
    } else {
        const auto upTo = [](int count, int from = 1) {
            return QStringLiteral("(WITH RECURSIVE g(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM g WHERE n < %2) SELECT n FROM g)")
                .arg(from)
                .arg(count);
        };
        out.push_back(employees.arg(upTo(20)).toUtf8());
        out.push_back(groups.arg(upTo(10)).toUtf8());
        out.push_back(suppliers.arg(upTo(500)).toUtf8());
        out.push_back(offices.arg(upTo(4, 0)).toUtf8());
        out.push_back(headers.arg(upTo(Documents), QStringLiteral("date('2026-01-01', '+' || (n % 300) || ' days')")).toUtf8());
        out.push_back(lines.arg(upTo(Documents) + QStringLiteral(", (WITH RECURSIVE i(k) AS (SELECT 1 UNION ALL SELECT k + 1 "
                                                                 "FROM i WHERE k < 10) SELECT k FROM i)"))
                          .toUtf8());
    }
    return out;
}

struct Env : tallybench::ServerBench {
    QString enterSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/buyplus/sql/providers/QX_PUREnter.sql"));
    QString detailSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/buyplus/sql/providers/QX_PurDetailForPayout.sql"));
    std::unique_ptr<TPurEnterBForm> enter;
    std::unique_ptr<TPurDetailBForm> detail;
    int rows = 0;
    std::vector<QByteArray> raw;   // the list, the three levels, the total

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        for (int type : {3398, 3367, 3368, 3369})
            fixture.GrantRight(type, 1);
        bool canShow = true;
        enter = std::make_unique<TPurEnterBForm>();
        enter->PrepareModule(canShow);
        enter->TopCount = Limit;
        enter->LoadData(true);

        detail = std::make_unique<TPurDetailBForm>();
        detail->PrepareModule(canShow);
        raw = tallybench::LoadGroupedMonth(
            *detail, {QStringLiteral("SuppCode"), QStringLiteral("BuyerCode"), QStringLiteral("POCode")}, detailSql);
        rows = detail->cdsData->RecordCount();
    }
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    if (env.enter->cdsData->RecordCount() != Limit)
        qFatal("the document list lists %d rows", env.enter->cdsData->RecordCount());
    if (env.rows < 90000)
        qFatal("the month lists %d rows", env.rows);
    benchmark::RegisterBenchmark("DocumentList", [](benchmark::State& s) {
        tallybench::TimeLookup(s, Limit, [] {
            shared->enter->LoadData(true);
            return shared->enter->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawDocumentList", [](benchmark::State& s) {
        tallybench::RawRead(s, tallybench::RawStatement(shared->enter->cdsData->CommandText(), shared->enterSql),
                            shared->pgInfo, shared->file, Limit);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GroupedLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->detail->LoadData(true);
            return shared->detail->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawGroupedLoad", [](benchmark::State& s) {
        tallybench::RawReadAll(s, shared->raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"DocumentList", "RawDocumentList"}, {"GroupedLoad", "RawGroupedLoad"}});
    shared = nullptr;
    return rc;
}
