// The report engine (platform/report):
//  - ListToPdf: a list of 10 000 rows x 8 columns (about 250 pages with a
//    page header and a column header) prepared and written to PDF;
//  - RawPdf, its baseline: the same texts at the same places drawn straight
//    onto QPdfWriter, page by page, without the engine;
//  - LedgerBatchPrepare: a detailed ledger's batch print of the shape that
//    bench_ledgerprint hands over (193 050 rows in 300 groups on PrintGroup,
//    the ledger's columns, a group header and footer with sums) prepared
//    to the page model; counter rows/s.
// Goals: ListToPdf within 2x of RawPdf; the page model's memory within 2x
// of the texts it holds (printed after the run); LedgerBatchPrepare at
// 20 000 rows per second or more.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerPrintShape.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace platform::report;
using platform::ClientDataSet;
using platform::FieldType;

// Times the report engine against hand-drawn PDF output, and times a grouped ledger's preparation
// by itself. ListData builds the rows that both ListToPdf and RawPdf print. ListDefinition
// describes to the engine the layout that RawPdf repeats with literal coordinates, so a change to
// one needs the same change in the other. The test data is built before the timed loops, and the
// two PDF files go into a temporary folder shared through Dir. The main function pairs the two PDF
// benchmarks by their registered names to compare their times.
constexpr int kRows = 10000;
constexpr int kColumns = 8;
constexpr int kRowHeight = 66;   // 6.6 mm: 40 rows a page, 250 pages
// Eight columns of 237 take 1896 units of 0.1 mm, which just fits the title's width of 1900.
constexpr int kColumnWidth = 237;

// The folder is created at the first call and lives until the process ends, when QTemporaryDir
// removes it with the PDF files in it.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<ClientDataSet> ListData()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->GetFieldDefs().Add(QStringLiteral("Code"), FieldType::String, 20);
    ds->GetFieldDefs().Add(QStringLiteral("Name"), FieldType::String, 40);
    for (int c = 2; c < kColumns; ++c)
        ds->GetFieldDefs().Add(QStringLiteral("Amount%1").arg(c), FieldType::Currency);
    ds->CreateDataSet();
    for (int r = 0; r < kRows; ++r) {
        ds->Append();
        ds->Fields(0).SetAsString(QStringLiteral("%1").arg(100100 + r));
        ds->Fields(1).SetAsString(QStringLiteral("客户%1 有限公司").arg(r));
        // The modulus keeps the amounts between 0.00 and 999.99 and makes them the same in each
        // run. Row 0, column 2 gives 202 / 100 = 2.02; row 9999, column 7 gives 370670 % 100000 =
        // 70670, so 706.70.
        for (int c = 2; c < kColumns; ++c)
            ds->Fields(c).SetAsFloat((r * 37 + c * 101) % 100000 / 100.0);
        ds->Post();
    }
    // Appending leaves the cursor at the end of the data, so it is put back on the first row for
    // the caller.
    ds->First();
    return ds;
}

ReportDefinition ListDefinition()
{
    ReportDefinition d;
    Band header;
    header.type = BandType::PageHeader;
    header.height = 80;
    ReportObject title;
    title.w = 1900;
    title.h = 80;
    title.text = QStringLiteral("客户余额表 第[Page#]页");
    // RawPdf draws the same title at 14 points; the two sizes must change together.
    title.fontSize = 140;
    header.objects << title;
    Band columns;
    columns.type = BandType::ColumnHeader;
    columns.height = kRowHeight;
    Band data;
    data.type = BandType::MasterData;
    // This name ties three places together: the band, the cell expressions below and the
    // BindDataSet call in ListToPdf.
    data.dataSet = QStringLiteral("frxDBData");
    data.height = kRowHeight;
    const QStringList fields{"Code", "Name", "Amount2", "Amount3", "Amount4", "Amount5", "Amount6", "Amount7"};
    for (int c = 0; c < kColumns; ++c) {
        ReportObject caption;
        caption.x = c * kColumnWidth;
        caption.w = kColumnWidth;
        caption.h = kRowHeight;
        caption.bold = true;
        caption.text = fields[c];
        columns.objects << caption;
        // The cell starts as a copy of its caption, so it inherits position and size and the data
        // stays under its heading. What differs is set afterwards.
        ReportObject cell = caption;
        cell.bold = false;
        cell.text = QStringLiteral("[<frxDBData.\"%1\">]").arg(fields[c]);
        // Code and Name stay as plain text; the six amounts get the number format and the
        // alignment that RawPdf reproduces with AlignRight and FormatFloat.
        if (c >= 2) {
            cell.hAlign = 2;
            cell.displayFormat = QStringLiteral("#,##0.00");
        }
        data.objects << cell;
    }
    d.bands << header << columns << data;
    return d;
}

void ListToPdf(benchmark::State& state)
{
    auto data = ListData();
    const QString file = Dir().filePath(QStringLiteral("list.pdf"));
    std::size_t memory = 0, texts = 0;
    int pages = 0;
    for (auto _ : state) {
        // A new Report per iteration makes the timing cover the definition, the binding, the
        // preparation and the export from scratch. The data set is owned outside the loop and so
        // outlives the report that gets its raw pointer.
        Report report;
        report.SetDefinition(ListDefinition());
        report.BindDataSet(QStringLiteral("frxDBData"), data.get());
        report.Prepare();
        ExportPdf(report.Prepared(), file);
        memory = report.Prepared().MemoryUsed();
        texts = report.Prepared().TextBytes();
        pages = report.Prepared().PageCount();
    }
    state.counters["pages"] = pages;
    // The lower bound of 1 keeps the division defined when no text was counted.
    state.counters["model/texts"] = double(memory) / double(std::max<std::size_t>(1, texts));
}

void RawPdf(benchmark::State& state)
{
    auto data = ListData();
    const QString file = Dir().filePath(QStringLiteral("raw.pdf"));
    const QStringList fields{"Code", "Name", "Amount2", "Amount3", "Amount4", "Amount5", "Amount6", "Amount7"};
    for (auto _ : state) {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        QPainter p(&pdf);
        // At 600 dots per inch and 254 tenths of a millimetre per inch, this scale makes one
        // painter unit 0.1 mm, the unit of the coordinates below.
        const double scale = 600 / 254.0;
        p.scale(scale, scale);
        QFont body(QStringLiteral("Arial"));
        // The painter's scale enlarges fonts too, so the point size is divided by the same factor:
        // about 3.81 points here come out as 9 on paper.
        body.setPointSizeF(9.0 / (600 / 254.0));
        QFont bold = body;
        bold.setBold(true);
        QFont big = body;
        big.setPointSizeF(14.0 / (600 / 254.0));
        int page = 0, y = 0;
        // Starts a page's content: counts the page, draws title and captions, then leaves the body
        // font selected and y at the first row, 100 + 80 + 66 = 246. The row loop relies on both.
        const auto header = [&] {
            ++page;
            p.setFont(big);
            // The rectangles are the layout's boxes shrunk by 5 units on each side: the margin of
            // 100 plus 5 gives 105, and the title's 1900 x 80 becomes 1890 x 70.
            p.drawText(QRectF(105, 105, 1890, 70), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("客户余额表 第%1页").arg(page));
            p.setFont(bold);
            for (int c = 0; c < kColumns; ++c)
                p.drawText(QRectF(105 + c * kColumnWidth, 185, kColumnWidth - 10, kRowHeight - 10),
                           Qt::AlignLeft | Qt::TextWordWrap, fields[c]);
            p.setFont(body);
            y = 100 + 80 + kRowHeight;
        };
        // The painter already starts on a first page, so newPage is needed just for the later
        // ones.
        header();
        for (data->First(); !data->Eof(); data->Next()) {
            // Breaks before a row would cross the bottom margin at 2870. The 39th row ends at 246
            // + 39 * 66 = 2820; a 40th would end at 2886, so it moves to the next page.
            if (y + kRowHeight > 2970 - 100) {
                pdf.newPage();
                header();
            }
            for (int c = 0; c < kColumns; ++c) {
                const QString text = c < 2 ? data->Fields(c).AsString()
                                           : platform::FieldFormat::FormatFloat(QStringLiteral("#,##0.00"), data->Fields(c).AsFloat());
                p.drawText(QRectF(105 + c * kColumnWidth, y + 5, kColumnWidth - 10, kRowHeight - 10),
                           (c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::TextWordWrap, text);
            }
            y += kRowHeight;
        }
        p.end();
    }
}

void LedgerBatchPrepare(benchmark::State& state)
{
    auto data = tallybench::LedgerBatch();
    int pages = 0;
    for (auto _ : state) {
        Report report;
        report.SetDefinition(tallybench::LedgerDefinition());
        report.BindDataSet(QStringLiteral("frxDBData"), data.get());
        report.Prepare();
        pages = report.Prepared().PageCount();
    }
    state.counters["pages"] = pages;
    // A rate counter is divided by the measured time, so it needs the total over the whole run:
    // two iterations of 193 050 rows count as 386 100.
    state.counters["rows/s"] = benchmark::Counter(double(data->RecordCount()) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

} // namespace

// The iteration count is read while the static objects are initialised, before main starts, so the
// environment must be set before the process is launched.
BENCHMARK(ListToPdf)->Unit(benchmark::kMillisecond)->Iterations(tallybench::IterationsFromEnv());
BENCHMARK(RawPdf)->Unit(benchmark::kMillisecond)->Iterations(tallybench::IterationsFromEnv());
BENCHMARK(LedgerBatchPrepare)->Unit(benchmark::kMillisecond)->Iterations(tallybench::IterationsFromEnv());

int main(int argc, char** argv)
{
    // The application object must exist before a benchmark runs, because Qt needs it for fonts and
    // text drawing.
    tallybench::OffscreenApp app(argc, argv);
    // Google Benchmark appends "/iterations:N" to the name when the count is fixed, so the pair
    // must be spelled with that suffix to match.
    return tallybench::RunWithRatios(argc, argv, {{"ListToPdf/iterations:" + std::to_string(tallybench::IterationsFromEnv()),
                                                   "RawPdf/iterations:" + std::to_string(tallybench::IterationsFromEnv())}});
}
