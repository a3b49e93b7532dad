// Printing a prepared report: a file printer, the print dialog stubbed to
// cancel and to accept, a failing output; the exports behind the menu.

#include "platform/report/Report.h"
#include "platform/ui/ReportPrint.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Prepares a report that needs no data: the header repeats per page, the title sits on page 1, and
// the summary's startNewPage pushes it to page 2. Both tests rely on the count being exactly two.
report::PageModel TwoPages()
{
    report::Report r;
    report::ReportObject text;
    text.w = 1000;
    text.h = 100;
    text.text = QStringLiteral("打印测试 第[Page#]页 共[TotalPages#]页");
    report::Band band;
    band.type = report::BandType::PageHeader;
    band.height = 100;
    band.objects << text;
    // The title starts as a copy of the header band, so its type and text are replaced while its
    // height is kept.
    report::Band title = band;
    title.type = report::BandType::ReportTitle;
    title.objects[0].text = QStringLiteral("标题");
    report::Band summary;
    summary.type = report::BandType::ReportSummary;
    summary.height = 100;
    summary.startNewPage = true;
    summary.objects << text;
    r.Definition().bands << band << title << summary;
    // Only the header gets ASCII text, set after the other bands took their copies of the Chinese
    // one. The tests search the PDF text for this sentence.
    r.Definition().bands[0].objects[0].text = QStringLiteral("Print test page [Page#] of [TotalPages#]");
    r.Prepare();
    return r.Prepared();
}

// Runs pdftotext with "-" so the text comes back on standard output. If the tool cannot start, the
// result is empty and the checks for expected text fail.
QString PdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportPrint, TellsPrintedCancelledAndFailedApart)
{
    QTemporaryDir dir;
    const report::PageModel model = TwoPages();
    ASSERT_EQ(model.PageCount(), 2);
    ui::PrintOptions options;
    options.jobName = QStringLiteral("明细账");
    options.printToFile = dir.filePath(QStringLiteral("out.pdf"));

    QString seenJob;
    // The hook sees the printer after the job name was set on it; returning false stands for the
    // user cancelling.
    ui::SetPrintDialogHook([&](QPrinter& printer) {
        seenJob = printer.docName();
        return false;
    });
    EXPECT_EQ(ui::PrintReport(model, options), ui::PrintResult::Cancelled);
    EXPECT_EQ(seenJob, QStringLiteral("明细账"));
    EXPECT_FALSE(QFile::exists(options.printToFile));

    ui::SetPrintDialogHook([](QPrinter& printer) {
        // Pages count from 1 here, so 2 to 2 leaves out the first page.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    EXPECT_EQ(ui::PrintReport(model, options), ui::PrintResult::Printed);
    const QString onlySecond = PdfText(options.printToFile);
    EXPECT_TRUE(onlySecond.contains(QStringLiteral("Print test page 2 of 2"))) << onlySecond.toStdString();
    EXPECT_FALSE(onlySecond.contains(QStringLiteral("page 1 of")));

    // Clears the stub, which is kept outside this test and would otherwise stay set after it.
    ui::SetPrintDialogHook({});
    options.showDialog = false;
    EXPECT_EQ(ui::PrintReport(model, options), ui::PrintResult::Printed);
    // The same path is printed again, so finding page 1 shows that the earlier file holding only
    // page 2 was replaced.
    const QString both = PdfText(options.printToFile);
    EXPECT_TRUE(both.contains(QStringLiteral("page 1 of 2")) && both.contains(QStringLiteral("page 2 of 2")));

    QString error;
    options.printToFile = dir.filePath(QStringLiteral("no/such/dir/out.pdf"));
    EXPECT_EQ(ui::PrintReport(model, options, nullptr, &error), ui::PrintResult::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral("无法写入文件"))) << error.toStdString();
    EXPECT_EQ(ui::PrintReport(report::PageModel(), options, nullptr, &error), ui::PrintResult::Failed);
}

TEST(ReportPrint, ExportsEveryFormatOfTheMenu)
{
    QTemporaryDir dir;
    const report::PageModel model = TwoPages();
    for (auto format : {ui::ReportExportFormat::Pdf, ui::ReportExportFormat::Xlsx, ui::ReportExportFormat::Rtf,
                        ui::ReportExportFormat::Html, ui::ReportExportFormat::Xml, ui::ReportExportFormat::Csv,
                        ui::ReportExportFormat::Text, ui::ReportExportFormat::Ods, ui::ReportExportFormat::Png}) {
        const QString file = dir.filePath(QStringLiteral("r.") + ui::ReportExportSuffix(format));
        report::ExportOptions options;
        options.fromPage = options.toPage = 2;
        ui::ExportReport(model, format, file, options, 72);
        // QFile::size() is 0 for a missing file as well, so this catches both a missing and an
        // empty export.
        EXPECT_TRUE(QFile(file).size() > 0) << file.toStdString();
    }
    EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("r.pdf"))).contains(QStringLiteral("Print test page 2 of 2")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r-1.png"))));   // one page: the name itself
}
