// The grouped query engine over 100 000 sales deliveries with 1 000 000
// lines (dates over 300 days, 500 customers with 20 salespersons and 5
// offices): the sales detail query over March 2026 (about 100 000 lines)
// with three levels (customer, salesperson, office), titles and subtotals
// on every level, against the raw SELECT of the same lines plus the three
// raw GROUP BY queries and the total of the engine, in the same run.
// Goal: GroupedLoad within 2x RawGroupedLoad.
//
// The merge alone: 20 000 group rows (10 000 groups with title and
// subtotal) among 100 000 detail rows of a local list, against appending
// the same 20 000 rows to a fresh dataset. Goal: MergeInsert within 1.5x
// FreshAppend (the merge is linear in rows).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_groupedquery).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "modules/querykit/GroupedQuery.h"
#include "modules/querykit/SalBaseIfFrame.h"
#include "modules/salesplus/SalGroupBForm.h"
#include "framework/common/pickers/DateifFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlRewriter.h"

#include <QCheckBox>

namespace {

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using tallybench::OnPostgres;

// Fills the server's database, loads the grouped form once to learn its row count and raw
// statements, and then times repeated loads against those statements. A second pair of benchmarks
// needs no database: it merges prepared group packets into a copy of a local list and compares
// that with plain appends. Env prepares everything both pairs need, and the benchmarks reach it
// through the shared pointer, which is valid only while main holds the Env.
constexpr int Documents = 100000;

// Both branches must produce the same rows, or results on the two backends would not be
// comparable. Document 60, for example, is dated 2026-03-02, has status AC, and belongs to
// customer C61, salesperson 1 and office S0. Because 20 and 5 divide 500, a customer's number
// fixes its salesperson and office, so the deeper levels do not split a customer's rows further.
std::vector<QByteArray> Fill()
{
    std::vector<QByteArray> out;
    if (OnPostgres()) {
        out.push_back("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT g, 'E' || g, '员工' || g "
                      "FROM generate_series(1, 20) AS g");
        // QString::arg fills in %1 alone; the modulo signs are followed by a space and so are not
        // taken for place markers.
        out.push_back(QStringLiteral(
                          "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, "
                          "DocCustName, SOCode, SpID, DocCur, DocTotalFC) SELECT g, 8102, 'D' || g, "
                          "date '2026-01-01' + (g % 300), CASE WHEN g % 2 = 0 THEN 'AC' ELSE 'CL' END, g % 500 + 1, "
                          "'C' || (g % 500 + 1), '客户' || (g % 500 + 1), 'S' || (g % 5), g % 20 + 1, 'RMB', g % 1000 "
                          "FROM generate_series(1, %1) AS g")
                          .arg(Documents)
                          .toUtf8());
        out.push_back(QStringLiteral(
                          "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, Qty, Price, ItTotal, "
                          "ItTotalFC, ItStatus) SELECT d, i, i, (d + i) % 200 + 1, 'P' || ((d + i) % 200 + 1), "
                          "'存货' || ((d + i) % 200 + 1), i, 10.25, 10.25 * i, 10.25 * i, 'N' "
                          "FROM generate_series(1, %1) AS d, generate_series(1, 10) AS i")
                          .arg(Documents)
                          .toUtf8());
    } else {
        out.push_back("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20) "
                      "INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT n, 'E' || n, '员工' || n FROM g");
        out.push_back(QStringLiteral(
                          "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                          "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, "
                          "DocCustName, SOCode, SpID, DocCur, DocTotalFC) SELECT n, 8102, 'D' || n, "
                          "date('2026-01-01', '+' || (n % 300) || ' days'), CASE WHEN n % 2 = 0 THEN 'AC' ELSE 'CL' END, "
                          "n % 500 + 1, 'C' || (n % 500 + 1), '客户' || (n % 500 + 1), 'S' || (n % 5), n % 20 + 1, "
                          "'RMB', n % 1000 FROM g")
                          .arg(Documents)
                          .toUtf8());
        // Joining g and i without a condition gives each document its ten lines, as the two series
        // do on PostgreSQL.
        out.push_back(QStringLiteral(
                          "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1), "
                          "i(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM i WHERE k < 10) "
                          "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, Qty, Price, ItTotal, "
                          "ItTotalFC, ItStatus) SELECT n, k, k, (n + k) % 200 + 1, 'P' || ((n + k) % 200 + 1), "
                          "'存货' || ((n + k) % 200 + 1), k, 10.25, 10.25 * k, 10.25 * k, 'N' FROM g, i")
                          .arg(Documents)
                          .toUtf8());
    }
    return out;
}

// The members are destroyed before the ServerBench base, so the form goes away while the base's
// fixture still exists.
struct Env : tallybench::ServerBench {
    QString detailSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/salesplus/sql/providers/QX_SAlDetailForDelivery.sql"));
    std::unique_ptr<TSalDetailBForm> form;
    // Row count of the form's list after its first load; later loads are timed against this
    // number.
    int rows = 0;
    std::vector<QByteArray> raw;   // the list, the three levels, the total

    // The local list of the merge bench and its group packets.
    ClientDataSet local;
    // Ready-made replies for the merge, so that no query time enters its measure.
    QString levelPacket;
    QString totalPacket;
    QList<Variant> groupRowValues;

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        // The pointers borrow from the byte arrays in fill, which therefore has to stay alive and
        // unchanged until FillBackend returns.
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        // Fill has already chosen the backend's SQL, so the same list serves for both arguments.
        FillBackend(statements, statements);
        // The rights are granted before the form is created and prepared.
        for (int type : {8167, 8171, 8172, 8173, 8174})
            fixture.GrantRight(type, 1);
        form = std::make_unique<TSalDetailBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->Frame->SetSource(QStringLiteral("D"));
        // Sets the levels and dates, loads once and stops the program unless the merge made four
        // fetches, three levels and the total. It returns five statements: the list's, one for
        // each level and the total's. The form keeps these settings, and GroupedLoad relies on
        // them.
        raw = tallybench::LoadGroupedMonth(
            *form, {QStringLiteral("CustCode"), QStringLiteral("SpCode"), QStringLiteral("SOCode")}, detailSql);
        rows = form->cdsData->RecordCount();

        // 100 000 local rows in 10 000 groups of 10.
        local.AddField(QStringLiteral("DataType"), FieldType::Integer);
        local.AddField(QStringLiteral("RowID"), FieldType::String, 38);
        local.AddField(QStringLiteral("CustCode"), FieldType::String, 20);
        local.AddField(QStringLiteral("DocCustName"), FieldType::String, 50);
        local.AddField(QStringLiteral("DocNum"), FieldType::String, 20);
        local.AddField(QStringLiteral("ItTotal"), FieldType::Float);
        local.CreateDataSet();
        // Ten neighbouring rows share a customer: rows 12340 to 12349 all get C01234. Padding to
        // five digits makes text order equal number order, so the list is already sorted by its
        // group key.
        for (int r = 0; r < 100000; ++r)
            local.AppendRecord({Variant(0), Variant(QString::number(r)), Variant(QStringLiteral("C%1").arg(r / 10, 5, 10, QLatin1Char('0'))),
                                Variant(QStringLiteral("客户%1").arg(r / 10)), Variant(QStringLiteral("D%1").arg(r)),
                                Variant(1.25)});
        // Turns the appended rows into original data, so the snapshots taken later carry no log of
        // 100000 inserts.
        local.MergeChangeLog();
        ClientDataSet level;
        level.AddField(QStringLiteral("CustCode"), FieldType::String, 20);
        level.AddField(QStringLiteral("ItTotal"), FieldType::Float);
        level.CreateDataSet();
        // The keys must be formatted exactly as in the local list for groups to find their rows.
        // Each amount is the sum of its group, 10 * 1.25 = 12.5.
        for (int g = 0; g < 10000; ++g)
            level.AppendRecord({Variant(QStringLiteral("C%1").arg(g, 5, 10, QLatin1Char('0'))), Variant(12.5)});
        level.MergeChangeLog();
        levelPacket = level.XMLData();
        ClientDataSet total;
        total.AddField(QStringLiteral("ItTotal"), FieldType::Float);
        total.CreateDataSet();
        // The 10000 groups of 12.5 add up to 125000.
        total.AppendRecord({Variant(125000.0)});
        total.MergeChangeLog();
        totalPacket = total.XMLData();
    }
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before Env, whose constructor creates a form with widgets.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // March covers day offsets 59 to 89, which gives 10354 documents with 103540 lines. A count
    // under 90000 means the fill or the date range has changed and the timings would no longer
    // describe the intended load.
    if (env.rows < 90000)
        qFatal("the month lists %d rows", env.rows);
    // Registered as a lambda without captures, so it finds its form through the shared pointer.
    benchmark::RegisterBenchmark("GroupedLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->form->LoadData(true);
            return shared->form->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawGroupedLoad", [](benchmark::State& s) {
        tallybench::RawReadAll(s, shared->raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);

    // The merge alone, on a copy of the local list each iteration.
    const querykit::ReportFetch fetch = [](const QString& sql, const QString&, const QString&) {
        return sql.contains(QStringLiteral("GROUP BY")) ? shared->levelPacket : shared->totalPacket;
    };
    benchmark::RegisterBenchmark("MergeInsert", [fetch](benchmark::State& s) {
        querykit::GroupSpec spec;
        spec.items = querykit::SalesGroupItems();
        const querykit::GroupRun run{{QStringLiteral("CustCode")}, QStringLiteral("X"), QStringLiteral("WHERE (1 = 1)"),
                                     true, true, true};
        ClientDataSet sum;
        for (auto _ : s) {
            // The merge inserts into the list it is given, so each iteration needs a fresh copy;
            // making that copy is kept out of the time.
            s.PauseTiming();
            ClientDataSet data;
            data.RestoreSnapshot(shared->local.TakeSnapshot());
            s.ResumeTiming();
            const querykit::GroupResult r = querykit::MergeGroups(data, sum, spec, run, fetch);
            // 10000 titles, 10000 subtotals and one grand total. Any other count means the merge
            // did different work from what the ratio assumes.
            if (r.addedRows != 20001)
                s.SkipWithError("wrong number of group rows");
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FreshAppend", [](benchmark::State& s) {
        for (auto _ : s) {
            ClientDataSet fresh;
            fresh.CopyStructure(shared->local);
            fresh.SetLogChanges(false);
            // The fields are looked up once for each dataset, not for each row, and the references
            // are used only while fresh is alive.
            platform::Field& type = fresh.FieldByName(QStringLiteral("DataType"));
            platform::Field& id = fresh.FieldByName(QStringLiteral("RowID"));
            platform::Field& code = fresh.FieldByName(QStringLiteral("CustCode"));
            platform::Field& name = fresh.FieldByName(QStringLiteral("DocCustName"));
            platform::Field& total = fresh.FieldByName(QStringLiteral("ItTotal"));
            // Each group gets a row of type -1, the title, and then one of type 1, the subtotal,
            // which makes 20000 rows.
            for (int g = 0; g < 10000; ++g)
                for (int t : {-1, 1}) {
                    fresh.Append();
                    type.SetAsInteger(t);
                    // A UUID with braces has 32 digits, 4 hyphens and 2 braces, exactly the 38
                    // characters of the RowID field.
                    id.SetAsString(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
                    code.SetAsString(QStringLiteral("C%1").arg(g, 5, 10, QLatin1Char('0')));
                    name.SetAsString(QStringLiteral("客户%1").arg(g));
                    // Title rows leave the amount null; only the subtotal carries the group's sum.
                    if (t > 0)
                        total.SetValue(Variant(12.5));
                    fresh.Post();
                }
            benchmark::DoNotOptimize(fresh.RecordCount());
        }
    })->Unit(benchmark::kMillisecond);
    // The pairs refer to the benchmarks by their registered names, so a renamed benchmark has to
    // be renamed here too.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"GroupedLoad", "RawGroupedLoad"}, {"MergeInsert", "FreshAppend"}});
    // Cleared while env still exists, so the pointer never outlives the object.
    shared = nullptr;
    return rc;
}
