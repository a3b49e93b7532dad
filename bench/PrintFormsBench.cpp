// The print forms of the print library (modules/printbay) over the plug-in
// fixture's in-process server, each against the report engine doing the
// same work on rows handed to it directly, in the same run:
//  - ListThroughPRTB: a list of 100 000 rows handed to TPrtBrowseChildForm
//    as a binary packet ("D" "DATA", then "R"): the packet read, the
//    template fetched from the server, filler rows to whole pages of 40,
//    the report prepared and written to PDF; EngineList, its baseline:
//    the same definition on a dataset of the same rows, prepared and
//    written to PDF.
//  - DocumentBatchThroughPRTD: 1 000 documents of 5 lines each handed to
//    TPrtDocChildForm (header and line packets, "R"), then every document
//    built and prepared as the batch print does, the preview detached (no
//    printing);
//    EngineDocuments, its baseline: each document's header row and lines
//    put in datasets and prepared by the engine.
//  - LedgerBatchThroughPRTB: the detailed ledger's batch print of the shape
//    bench_ledgerprint hands over (bench/LedgerPrintShape.h: 193 050 rows in
//    300 groups) handed to TPrtBrowseChildForm as its packet: the decode
//    and the preparation; EngineLedgerBatch, its baseline: the engine
//    preparing the same rows handed to it directly.
// Goals: ListThroughPRTB within 2x EngineList; DocumentBatchThroughPRTD
// and LedgerBatchThroughPRTB within 1.5x their baselines.
// Runs offscreen; on SQLite, or on PostgreSQL under scripts/pg-cluster (the
// account set's backend; the template catalogue is SQLite on either).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerPrintShape.h"
#include "bench/ServerBench.h"
#include "modules/printbay/PrtBrowseChildForm.h"
#include "modules/printbay/PrtDocChildForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/sql/Connection.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace platform::report;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

// A whole number of pages of 40 (2 500), so padding the list to full pages adds no row.
// ListThroughPRTB compares the row count with this number afterwards, so a value such as 100 010
// would need 30 filler rows and fail that check.
constexpr int ListRows = 100000;
constexpr int Documents = 1000;
// Must not exceed 10, the page size given to the document template. EngineDocuments fills each
// document up from this number to 10 rows.
constexpr int LinesPerDocument = 5;
// Each type number is used three times in Env and has to agree there: for the right granted, for
// the ObjType of the catalogue row, and for the form's "O" call.
constexpr int ListType = 3521;
constexpr int DocType = 8102;
constexpr int LedgerType = 2062;
// Each id is both the catalogue key and the base name of the template's .prm file.
const QString ListTemplate = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
const QString DocTemplate = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");
const QString LedgerTemplate = QStringLiteral("{B0000000-0000-4000-8000-000000000003}");

// The folder is made on the first call and removed at program exit, after main's locals are gone,
// so the forms that were given paths in it are destroyed first.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// Lays one cell per field from left to right, each 400 wide. For data set "frxDBData" the second
// field, "Code", gets x = 400 and the text [<frxDBData."Code">], so the names must match both the
// bound data set and its columns.
Band DataBand(const QString& dataSet, const QStringList& fields)
{
    Band band;
    band.type = BandType::MasterData;
    band.dataSet = dataSet;
    band.height = 66;
    for (int c = 0; c < fields.size(); ++c) {
        ReportObject cell;
        cell.x = c * 400;
        cell.w = 400;
        cell.h = 66;
        cell.text = QStringLiteral("[<%1.\"%2\">]").arg(dataSet, fields[c]);
        band.objects << cell;
    }
    return band;
}

// Used on both sides of the list comparison: saved as the server's template in Env and handed
// straight to the engine in EngineList. A change here therefore alters both runs alike.
ReportDefinition ListDefinition()
{
    ReportDefinition d;
    Band header;
    header.type = BandType::PageHeader;
    header.height = 80;
    ReportObject title;
    title.w = 1900;
    title.h = 80;
    title.text = QStringLiteral("[IncName] 客户清单 第[Page#]页");
    header.objects << title;
    d.bands << header << DataBand(QStringLiteral("frxDBData"), {"RowID", "Code", "Name", "Amount"});
    return d;
}

// Expects two data sets, frxDBEntry for the title and frxDBItem for the lines, and a variable
// CapitalTotal, which EngineDocuments sets itself before preparing.
ReportDefinition DocumentDefinition()
{
    ReportDefinition d;
    Band title;
    title.type = BandType::ReportTitle;
    title.height = 80;
    ReportObject number;
    number.w = 1900;
    number.h = 80;
    number.text = QStringLiteral("销售发票 [<frxDBEntry.\"DocNum\">] [CapitalTotal]");
    title.objects << number;
    d.bands << title << DataBand(QStringLiteral("frxDBItem"), {"DocIt", "PartCode", "Quantity", "Price"});
    return d;
}

std::unique_ptr<ClientDataSet> ListData()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->GetFieldDefs().Add(QStringLiteral("RowID"), FieldType::Integer);
    ds->GetFieldDefs().Add(QStringLiteral("Code"), FieldType::String, 20);
    ds->GetFieldDefs().Add(QStringLiteral("Name"), FieldType::String, 40);
    ds->GetFieldDefs().Add(QStringLiteral("Amount"), FieldType::Currency);
    ds->CreateDataSet();
    for (int r = 1; r <= ListRows; ++r) {
        ds->Append();
        ds->Fields(0).SetAsInteger(r);
        ds->Fields(1).SetAsString(QStringLiteral("%1").arg(100100 + r));
        ds->Fields(2).SetAsString(QStringLiteral("客户%1 有限公司").arg(r));
        // Amounts run from 0.00 to 999.99 and are the same in each run: row 1 gives 0.37, and row
        // 3000 gives 111000 % 100000 = 11000, so 110.00. The largest product, 3 700 000, fits an
        // int.
        ds->Fields(3).SetAsFloat((r * 37) % 100000 / 100.0);
        ds->Post();
    }
    ds->MergeChangeLog();
    ds->First();
    return ds;
}

// DocEntry equals the row's 1-based position, and the rows are in that order. DocNum is padded to
// five digits, so document 7 is XS-00007.
std::unique_ptr<ClientDataSet> Entries()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->GetFieldDefs().Add(QStringLiteral("DocEntry"), FieldType::Integer);
    ds->GetFieldDefs().Add(QStringLiteral("DocNum"), FieldType::String, 20);
    ds->GetFieldDefs().Add(QStringLiteral("DocTotal"), FieldType::Currency);
    ds->GetFieldDefs().Add(QStringLiteral("DocTotalFC"), FieldType::Currency);
    ds->CreateDataSet();
    for (int d = 1; d <= Documents; ++d) {
        ds->Append();
        ds->Fields(0).SetAsInteger(d);
        ds->Fields(1).SetAsString(QStringLiteral("XS-%1").arg(d, 5, 10, QLatin1Char('0')));
        ds->Fields(2).SetAsFloat(d * 12.5);
        ds->Fields(3).SetAsFloat(d * 12.5);
        ds->Post();
    }
    ds->MergeChangeLog();
    return ds;
}

// The rows are grouped by document in the order of Entries(), with exactly LinesPerDocument for
// each. EngineDocuments relies on this to find lines by position: document 3 has the 0-based rows
// 10 to 14.
std::unique_ptr<ClientDataSet> Items()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->GetFieldDefs().Add(QStringLiteral("DocEntry"), FieldType::Integer);
    ds->GetFieldDefs().Add(QStringLiteral("DocIt"), FieldType::Integer);
    ds->GetFieldDefs().Add(QStringLiteral("ItNum"), FieldType::Integer);
    ds->GetFieldDefs().Add(QStringLiteral("PartCode"), FieldType::String, 20);
    ds->GetFieldDefs().Add(QStringLiteral("Quantity"), FieldType::Float);
    ds->GetFieldDefs().Add(QStringLiteral("Price"), FieldType::Currency);
    ds->CreateDataSet();
    for (int d = 1; d <= Documents; ++d)
        for (int l = 1; l <= LinesPerDocument; ++l) {
            ds->Append();
            ds->Fields(0).SetAsInteger(d);
            ds->Fields(1).SetAsInteger(l);
            ds->Fields(2).SetAsInteger(l);
            ds->Fields(3).SetAsString(QStringLiteral("P%1").arg(l));
            ds->Fields(4).SetAsFloat(l);
            ds->Fields(5).SetAsFloat(2.5);
            ds->Post();
        }
    ds->MergeChangeLog();
    return ds;
}

// Members are initialised in the order they are declared, after the server fixture in the base
// class. Each data set must therefore stay above the packet encoded from it. Destruction runs the
// other way, so the forms go before the server fixture.
struct Env : tallybench::ServerBench {
    std::unique_ptr<ClientDataSet> list = ListData();
    // Encoded once here, so the timed loop pays for decoding the packet but not for building it.
    QByteArray listPacket = platform::EncodeBinaryPacket(list->Data());
    std::unique_ptr<ClientDataSet> entries = Entries();
    std::unique_ptr<ClientDataSet> items = Items();
    std::unique_ptr<TPrtBrowseChildForm> prtb;
    std::unique_ptr<TPrtDocChildForm> prtd;
    std::unique_ptr<ClientDataSet> ledger = tallybench::LedgerBatch();
    QByteArray ledgerPacket = platform::EncodeBinaryPacket(ledger->Data());
    std::unique_ptr<TPrtBrowseChildForm> ledgerForm;

    // The order matters: rights and templates are put on the server before the forms are opened
    // for their types.
    Env()
    {
        fixture.GrantRight(ListType);
        fixture.GrantRight(DocType);
        fixture.GrantRight(LedgerType);
        platform::sql::ConnectionDescriptor d;
        // The catalogue is opened directly as a database file, apart from the account set's own
        // connection.
        d.database = fixture.server.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
        auto envdb = platform::sql::Connection::Open(d);
        const QString folder = fixture.server.core->GetTemplatePath();
        QDir().mkpath(folder);
        // Each template needs both a catalogue row and a .prm file in the server's folder, tied
        // together by the id.
        for (const auto& [id, type, definition] :
             {std::tuple{ListTemplate, ListType, ListDefinition()}, std::tuple{DocTemplate, DocType, DocumentDefinition()},
              std::tuple{LedgerTemplate, LedgerType, tallybench::LedgerDefinition()}}) {
            envdb->Execute(QStringLiteral("INSERT INTO TPrintTemplates (TemplatesID, ObjType, IndexNo, TemplatesName) "
                                          "VALUES (?, ?, 1, '式样')"),
                           {Variant(id), Variant(type)});
            Report report;
            report.SetDefinition(definition);
            // PageItemCount is the number of rows on a page: 40 for the list and 10 for a
            // document. The ledger template is saved without it.
            if (type != LedgerType)
                report.AddVariable(QStringLiteral("自定义"), QStringLiteral("PageItemCount"),
                                   type == ListType ? QStringLiteral("40") : QStringLiteral("10"));
            report.SaveToFile(QDir(folder).filePath(id + QStringLiteral(".prm")));
        }
        prtb.reset(TQXCustomForm::Create<TPrtBrowseChildForm>());
        // This is a different folder from the server's, where the templates were just saved, so
        // the form does not start with the template at hand.
        prtb->SetTemplateFolder(Dir().filePath(QStringLiteral("prtm")) + u'/');
        bool show = true;
        prtb->PrepareModule(show);
        prtb->SetModuleParams(QStringLiteral("O"), QStringLiteral("客户清单"), Variant(ListType));
        prtd.reset(TQXCustomForm::Create<TPrtDocChildForm>());
        prtd->SetTemplateFolder(Dir().filePath(QStringLiteral("prtm")) + u'/');
        prtd->PrepareModule(show);
        prtd->SetModuleParams(QStringLiteral("O"), QStringLiteral("销售发票"), Variant(DocType));
        // A second form of the same class, so the ledger's rows and template do not replace those
        // of the list form.
        ledgerForm.reset(TQXCustomForm::Create<TPrtBrowseChildForm>());
        ledgerForm->SetTemplateFolder(Dir().filePath(QStringLiteral("prtm")) + u'/');
        ledgerForm->PrepareModule(show);
        ledgerForm->SetModuleParams(QStringLiteral("O"), QStringLiteral("明细分类账"), Variant(LedgerType));
    }
};

// Benchmark functions receive nothing but the State, so they reach the environment through this
// pointer. It does not own the Env and is valid only while main runs the benchmarks.
Env* shared = nullptr;

// Each iteration hands over the packet with "D" and then builds the report with "R". The order is
// needed because "R" works on the rows already delivered, and the export reads the pages it
// prepared. The form is reused, so later iterations replace earlier data.
void ListThroughPRTB(benchmark::State& state)
{
    TPrtBrowseChildForm& form = *shared->prtb;
    const QString file = Dir().filePath(QStringLiteral("prtb.pdf"));
    for (auto _ : state) {
        form.SetModuleParams(QStringLiteral("D"), QStringLiteral("DATA"), Variant(shared->listPacket));
        form.SetModuleParams(QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("RowID")));
        ExportPdf(form.Report().Prepared(), file);
    }
    if (form.Data().RecordCount() != ListRows)   // whole pages of 40: no filler rows
        state.SkipWithError("rows lost or filler rows added");
    state.counters["pages"] = form.Report().Prepared().PageCount();
    state.SetItemsProcessed(state.iterations() * ListRows);
}

// The definition is built and bound inside the timed loop, so that work counts towards the
// baseline. The data set is borrowed from Env and stays owned there.
void EngineList(benchmark::State& state)
{
    const QString file = Dir().filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        Report report;
        report.SetDefinition(ListDefinition());
        report.BindDataSet(QStringLiteral("frxDBData"), shared->list.get());
        // Starts each pass at the first row, wherever the previous preparation left the cursor.
        shared->list->First();
        report.Prepare();
        ExportPdf(report.Prepared(), file);
    }
    state.SetItemsProcessed(state.iterations() * ListRows);
}

void DocumentBatchThroughPRTD(benchmark::State& state)
{
    TPrtDocChildForm& form = *shared->prtd;
    // Both packets are encoded ahead of the loop, which keeps the encoding out of the timing.
    const QByteArray entries = platform::EncodeBinaryPacket(shared->entries->Data());
    const QByteArray items = platform::EncodeBinaryPacket(shared->items->Data());
    int pages = 0;
    for (auto _ : state) {
        form.SetModuleParams(QStringLiteral("D"), QStringLiteral("Entry"), Variant(entries));
        form.SetModuleParams(QStringLiteral("D"), QStringLiteral("Item"), Variant(items));
        form.SetModuleParams(QStringLiteral("R"), QString(), Variant());
        // Reset for each pass, so the check after the loop sees the pages of the last pass and not
        // a sum over 20 of them.
        pages = 0;
        form.DetachPreview(true);
        for (int d = 1; d <= Documents; ++d) {
            // Record numbers start at 1, so d selects the document whose DocEntry is d. Render
            // then works on that current header row.
            form.Entries().SetRecNo(d);
            form.Render(false, true);
            pages += form.Report().Prepared().PageCount();
        }
        form.DetachPreview(false);
    }
    // Ten rows fit one page, so 1 000 documents must give 1 000 pages. Only the total is compared,
    // not each document's own count.
    if (pages != Documents)
        state.SkipWithError("a document without its page");
    state.SetItemsProcessed(state.iterations() * Documents);
}

// One report and two small data sets serve all documents: the bindings are made once, and the data
// sets are emptied and refilled before each preparation.
void EngineDocuments(benchmark::State& state)
{
    ClientDataSet& entries = *shared->entries;
    ClientDataSet& items = *shared->items;
    for (auto _ : state) {
        Report report;
        report.SetDefinition(DocumentDefinition());
        ClientDataSet entry, lines;
        // Loading the full data and then emptying it gives the data set the same fields as the
        // source without listing them again.
        entry.SetData(entries.Data());
        entry.EmptyDataSet();
        lines.SetData(items.Data());
        lines.EmptyDataSet();
        report.BindDataSet(QStringLiteral("frxDBEntry"), &entry);
        report.BindDataSet(QStringLiteral("frxDBItem"), &lines);
        // A 0-based index into items that runs on across documents and is not reset for each one.
        // It goes up by 5 a document, so it is 5 when the second one starts.
        int row = 0;
        for (entries.First(); !entries.Eof(); entries.Next()) {
            entry.EmptyDataSet();
            entry.Append();
            for (int i = 0; i < entries.FieldCount(); ++i)
                entry.Fields(i).SetValue(entries.Fields(i).Value());
            entry.Post();
            lines.EmptyDataSet();
            for (int l = 0; l < LinesPerDocument; ++l, ++row) {
                lines.Append();
                for (int i = 0; i < items.FieldCount(); ++i)
                    lines.Fields(i).SetValue(items.ValueAt(row, i));
                lines.Post();
            }
            // Pads the document to 10 rows, as its template's page size asks. With 5 real lines, l
            // runs from 5 to 9 and DocIt, field 1, gets 6 to 10, while the other fields are left
            // unset.
            for (int l = LinesPerDocument; l < 10; ++l) {
                lines.Append();
                lines.Fields(1).SetAsInteger(l + 1);
                lines.Post();
            }
            // The inner quotes belong to the value and make it a text constant when the report
            // evaluates it.
            report.SetVariable(QStringLiteral("CapitalTotal"), QStringLiteral("'壹元整'"));
            // Appending leaves the cursors on the last rows added, so both are moved back before
            // the report reads them.
            entry.First();
            lines.First();
            report.Prepare();
        }
    }
    state.SetItemsProcessed(state.iterations() * Documents);
}

// Unlike the list run, this one writes no PDF, so the time covers taking in the packet and
// preparing the pages.
void LedgerBatchThroughPRTB(benchmark::State& state)
{
    TPrtBrowseChildForm& form = *shared->ledgerForm;
    int pages = 0;
    for (auto _ : state) {
        form.SetModuleParams(QStringLiteral("D"), QStringLiteral("DATA"), Variant(shared->ledgerPacket));
        form.SetModuleParams(QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("RowID")));
        pages = form.Report().Prepared().PageCount();
    }
    // The count must match exactly, so an added filler row would fail the run just as a lost one
    // would.
    if (form.Data().RecordCount() != shared->ledger->RecordCount())
        state.SkipWithError("rows lost");
    state.counters["pages"] = pages;
}

// Does no export either, to match the work timed in LedgerBatchThroughPRTB.
void EngineLedgerBatch(benchmark::State& state)
{
    for (auto _ : state) {
        Report report;
        report.SetDefinition(tallybench::LedgerDefinition());
        report.BindDataSet(QStringLiteral("frxDBData"), shared->ledger.get());
        shared->ledger->First();
        report.Prepare();
    }
}

// A fixed iteration count becomes part of the benchmark's name, as in
// "ListThroughPRTB/iterations:3". Changing a count here means changing the matching name in main,
// and both halves of a pair use the same count.
BENCHMARK(ListThroughPRTB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EngineList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DocumentBatchThroughPRTD)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EngineDocuments)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LedgerBatchThroughPRTB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EngineLedgerBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The application object comes first because the forms in Env need it, and it is destroyed last.
// The pointer is set before the benchmarks run and cleared before env goes out of scope.
int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // Each pair names the measured benchmark first and its baseline second, spelled exactly as
    // registered, iteration suffix included.
    const int rc = tallybench::RunWithRatios(
        argc, argv, {{"ListThroughPRTB/iterations:3", "EngineList/iterations:3"},
                     {"DocumentBatchThroughPRTD/iterations:20", "EngineDocuments/iterations:20"},
                     {"LedgerBatchThroughPRTB/iterations:3", "EngineLedgerBatch/iterations:3"}});
    shared = nullptr;
    return rc;
}
