// The sales query lists over 100 000 sales documents with 1 000 000 lines
// (40 000 orders, 30 000 deliveries, 5 000 invoices, 10 000 returns,
// 10 000 quotations and 5 000 retail sales, ten lines each; states CG,
// AC, CL and CA in turn): the document list's load of "TOP 2000" with the
// start's state condition, and the invoice line page with "全部记录"
// (all 50 000 invoice lines without drafts), each against the raw SQL of
// the same wrapped statement.
// Goal: each within 1.5x its raw statement, in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_salesquery).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "modules/salesplus/SalEnterBForm.h"
#include "modules/salesplus/SalListBForm.h"
#include "platform/data/ClientDataSet.h"

#include <QSpinBox>
#include <QTabWidget>

namespace {

using tallybench::OnPostgres;

// The table below drives both the fill and the entry ranges: Fill turns each row into a header
// insert and a line insert, Env runs them on the account set and loads the two forms once, and
// main checks the invoice count before it registers any timing. The raw benchmarks take their
// statement text from the data sets of those same forms, so a form and its raw counterpart work on
// the same selection.
struct Kind {
    const char* header;
    const char* lines;
    int objType;
    int first;   // DocEntry of the first document
    int count;
};

// The ranges follow on without gap or overlap, 1 to 40000, then 40001 to 70000, up to 100000, so
// DocEntry is unique across all kinds. Changing a count means moving every later first.
const Kind Kinds[] = {{"T0810100", "T0810120", 8101, 1, 40000},      {"T0810200", "T0810220", 8102, 40001, 30000},
                      {"T0810300", "T0810320", 8103, 70001, 5000},   {"T0810400", "T0810420", 8104, 75001, 10000},
                      {"T0810500", "T0810520", 8105, 85001, 10000},  {"T0810900", "T0810920", 8109, 95001, 5000}};

// Must stay the invoice row's count in Kinds times the ten lines Fill writes per document; main
// derives its expected row count from it.
constexpr int InvoiceLines = 5000 * 10;
// Serves both as the form's TopCount and as the exact row count the timings demand, so the fill
// has to hold at least this many matching documents.
constexpr int Limit = 2000;

// Document n of a kind: its date one of 365 days, its state by n % 4, its
// customer one of 500; ten lines of one of 200 items.
std::vector<QByteArray> Fill()
{
    std::vector<QByteArray> out;
    for (const Kind& k : Kinds) {
        // Inclusive, as both row sources need it: invoices run from 70001 to 70001 + 5000 - 1 =
        // 75000.
        const int last = k.first + k.count - 1;
        if (OnPostgres()) {
            // The modulo signs keep a space before their number, since QString::arg would take %4
            // or %365 for a place marker. PostgreSQL arrays start at 1, hence g % 4 + 1: document
            // 70001 gives index 2, 'AC'.
            out.push_back(QStringLiteral(
                "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SOCode, "
                "OGCode, SpID, DocCur, DocTotalFC) SELECT g, %2, 'D' || g, date '2026-01-01' + (g % 365), "
                "(ARRAY['CG','AC','CL','CA'])[g % 4 + 1], g % 500 + 1, 'C' || (g % 500 + 1), '客户' || (g % 500 + 1), "
                "'S' || (g % 5), 'G1', g % 20 + 1, 'RMB', g % 1000 FROM generate_series(%3, %4) AS g")
                              .arg(QLatin1String(k.header))
                              .arg(k.objType)
                              .arg(k.first)
                              .arg(last)
                              .toUtf8());
            // The cross join yields ten lines per document, with neighbouring items: document
            // 70001 starts at (70001 + 1) % 200 + 1 = 3, 'P3'. Status '0' goes to the lines of the
            // documents whose header got 'CG', d % 4 = 0.
            out.push_back(QStringLiteral(
                "INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
                "ItTotalFC, ItStatus) SELECT d, i, i, (d + i) % 200 + 1, 'P' || ((d + i) % 200 + 1), '存货' || ((d + i) % 200 + 1), "
                "'个', i, i, 10, 10 * i, 10 * i, CASE WHEN d % 4 = 0 THEN '0' ELSE 'N' END "
                "FROM generate_series(%2, %3) AS d, generate_series(1, 10) AS i")
                              .arg(QLatin1String(k.lines))
                              .arg(k.first)
                              .arg(last)
                              .toUtf8());
        } else {
            // Has to produce the same rows as the PostgreSQL branch, because main expects the same
            // counts on either backend. The recursion stops once n reaches the last entry, which
            // is still included.
            out.push_back(QStringLiteral(
                "WITH RECURSIVE g(n) AS (SELECT %3 UNION ALL SELECT n + 1 FROM g WHERE n < %4) "
                "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SOCode, "
                "OGCode, SpID, DocCur, DocTotalFC) SELECT n, %2, 'D' || n, date('2026-01-01', '+' || (n % 365) || ' days'), "
                "CASE n % 4 WHEN 0 THEN 'CG' WHEN 1 THEN 'AC' WHEN 2 THEN 'CL' ELSE 'CA' END, n % 500 + 1, "
                "'C' || (n % 500 + 1), '客户' || (n % 500 + 1), 'S' || (n % 5), 'G1', n % 20 + 1, 'RMB', n % 1000 FROM g")
                              .arg(QLatin1String(k.header))
                              .arg(k.objType)
                              .arg(k.first)
                              .arg(last)
                              .toUtf8());
            out.push_back(QStringLiteral(
                "WITH RECURSIVE g(n) AS (SELECT %2 UNION ALL SELECT n + 1 FROM g WHERE n < %3), "
                "i(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM i WHERE k < 10) "
                "INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
                "ItTotalFC, ItStatus) SELECT n, k, k, (n + k) % 200 + 1, 'P' || ((n + k) % 200 + 1), '存货' || ((n + k) % 200 + 1), "
                "'个', k, k, 10, 10 * k, 10 * k, CASE WHEN n % 4 = 0 THEN '0' ELSE 'N' END FROM g, i")
                              .arg(QLatin1String(k.lines))
                              .arg(k.first)
                              .arg(last)
                              .toUtf8());
        }
    }
    return out;
}

// The base class brings up the server before these members exist, and the forms are destroyed
// before it goes down.
struct Env : tallybench::ServerBench {
    QString enterSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/salesplus/sql/providers/QX_SALEnter.sql"));
    QString invoiceSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_SALDocInvoiceList.sql"));
    std::unique_ptr<TSalEnterBForm> enter;
    std::unique_ptr<TSalListBForm> lines;
    int invoiceRows = 0;

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        // These pointers refer into the byte arrays of fill, which must stay alive and unchanged
        // until FillBackend returns.
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        // The same list is passed for both backends, as Fill has already chosen the dialect by the
        // OnPostgres test that FillBackend repeats.
        FillBackend(statements, statements);
        for (int type : {8198, 8199, 8181, 8183})
            fixture.GrantRight(type, 1);
        enter = std::make_unique<TSalEnterBForm>();
        bool canShow = true;
        enter->PrepareModule(canShow);
        enter->TopCount = Limit;
        // This load also leaves the command text that RawDocumentList reads, so that benchmark
        // works even when a filter leaves DocumentList out.
        enter->LoadData(true);
        lines = std::make_unique<TSalListBForm>();
        lines->PrepareModule(canShow);
        // Page 2 stays current from here on: the timed LoadData names no page, while its rows are
        // read from page 2.
        lines->pgDoc->setCurrentIndex(2);
        lines->PageAt(2).top->clear();
        lines->TopValidated(2);
        invoiceRows = lines->PageAt(2).data->RecordCount();
    }
};

// Lets the captureless lambdas reach main's Env; valid only while main runs the benchmarks.
Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    // Widgets need the application object, so it is made before Env and, by reverse destruction,
    // outlives the forms.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // Three quarters of the invoices' lines are not drafts.
    const int invoiceExpected = InvoiceLines / 4 * 3;
    if (env.invoiceRows != invoiceExpected)
        qFatal("the invoice page lists %d lines, not %d", env.invoiceRows, invoiceExpected);
    benchmark::RegisterBenchmark("DocumentList", [](benchmark::State& s) {
        tallybench::TimeLookup(s, Limit, [] {
            shared->enter->LoadData(true);
            return shared->enter->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawDocumentList", [](benchmark::State& s) {
        // The statement is built once as an argument, before RawRead starts, so composing it is
        // not repeated per iteration.
        tallybench::RawRead(s, tallybench::RawStatement(shared->enter->cdsData->CommandText(), shared->enterSql),
                            shared->pgInfo, shared->file, Limit);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("InvoiceLinesAll", [invoiceExpected](benchmark::State& s) {
        tallybench::TimeLookup(s, invoiceExpected, [] {
            shared->lines->LoadData(true);
            return shared->lines->PageAt(2).data->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawInvoiceLinesAll", [invoiceExpected](benchmark::State& s) {
        tallybench::RawRead(s, tallybench::RawStatement(shared->lines->PageAt(2).data->CommandText(), shared->invoiceSql),
                            shared->pgInfo, shared->file, invoiceExpected);
    })->Unit(benchmark::kMillisecond);
    // The names must match the registered ones exactly; each pair puts the form's load first and
    // its raw statement second.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"DocumentList", "RawDocumentList"}, {"InvoiceLinesAll", "RawInvoiceLinesAll"}});
    shared = nullptr;
    return rc;
}
