// The outputs of a prepared report: PDF read back with pdftotext, .xlsx
// read back, RTF, CSV and text against fixtures, page images, HTML, XML
// spreadsheet and OpenDocument.

#include "platform/core/Errors.h"
#include "platform/report/Exports.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestUtil.h"
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;
using platform::FieldType;

namespace {

// An absent or unreadable file comes back as empty bytes, so an export that wrote nothing shows up
// as a failed content check in the calling test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hands back standard output alone; the exit code and error output are dropped, and the wait ends
// after 30 seconds. A tool that cannot be started yields an empty string, which the callers'
// contains and count checks then report as a failure.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Two pages: a title, a header row and 3 rows per page of code, name and amount.
class OutputTest : public ::testing::Test {
protected:
    // Four rows meet room for three: 100 for the title band, 100 for the column header and 3 x 100
    // for rows fill the 500 usable units, so the fourth row opens page 2 under repeated headers.
    // The page counts and row positions in the tests rest on this sum.
    void SetUp() override
    {
        // Several values exercise an edge of the exports: "0101" has a leading zero, the semicolon
        // and the quotes need escaping or quoting in some formats, and 1234.5 prints as "1,234.50"
        // through the display format while spreadsheets must keep the plain number.
        data = reporttest::MakeDataSet({{"Code", FieldType::String}, {"Name", FieldType::String}, {"Amount", FieldType::Currency}},
                                       {{"1001", "现金", "1234.5"}, {"1002", "银行;存款", "-0.5"}, {"0101", "应收\"账款\"", "0"},
                                        {"2202", "应付账款", "99999.99"}});
        ReportDefinition& d = report.Definition();
        d.page.height = 700;   // 500 usable: title 100, header 100, three rows of 100
        ReportObject amount = reporttest::Text(1000, 0, 400, 100, "[<D.\"Amount\">]");
        amount.hAlign = 2;
        amount.displayFormat = "#,##0.00";
        ReportObject title = reporttest::Text(0, 0, 300, 100, "科目余额表");
        title.bold = true;
        ReportObject page = reporttest::Text(1000, 0, 400, 100, "第[Page]页");
        page.hAlign = 2;
        d.bands << reporttest::MakeBand(BandType::PageHeader, 100, {title, reporttest::Text(300, 0, 700, 100, "单位：元"), page})
                << reporttest::MakeBand(BandType::ColumnHeader, 100,
                                        {reporttest::Text(0, 0, 300, 100, "代码"), reporttest::Text(300, 0, 700, 100, "名称"),
                                         reporttest::Text(1000, 0, 400, 100, "金额")})
                << reporttest::MakeBand(BandType::MasterData, 100,
                                        {reporttest::Text(0, 0, 300, 100, "[<D.\"Code\">]"),
                                         reporttest::Text(300, 0, 700, 100, "[<D.\"Name\">]"), amount},
                                        "D");
        // "D" has to match both the master band's data set name and the prefix inside the
        // [<D."..."> ] expressions. The report gets a bare pointer; the fixture keeps ownership.
        report.BindDataSet("D", data.get());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on two
        // prepared pages.
        ASSERT_TRUE(report.Prepare());
        ASSERT_EQ(report.Prepared().PageCount(), 2);
    }
    QString Path(const QString& name) { return dir.filePath(name); }
    // With TALLY_UPDATE_FIXTURES set, the export overwrites the fixture and nothing is compared,
    // so such a run proves nothing about the content. A failed ASSERT leaves only this helper; the
    // calling test goes on to its next fixture.
    void ExpectFixture(const QString& file, const char* fixture)
    {
        QFile f(QStringLiteral(TALLY_REPORT_FIXTURES "/") + QLatin1String(fixture));
        if (qEnvironmentVariableIsSet("TALLY_UPDATE_FIXTURES")) {   // regenerates the fixture after a deliberate change
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ReadAll(file));
            return;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fixture;
        EXPECT_EQ(QString::fromUtf8(ReadAll(file)), QString::fromUtf8(f.readAll())) << fixture;
    }

    // Declared before report and therefore destroyed after it, so the pointer bound in SetUp
    // outlives the report that holds it.
    std::unique_ptr<platform::ClientDataSet> data;
    Report report;
    QTemporaryDir dir;
};

} // namespace

TEST_F(OutputTest, PdfHoldsTheTextsAndPages)
{
    ExportPdf(report.Prepared(), Path("r.pdf"), "余额表");
    const QString info = RunTool("pdfinfo", {Path("r.pdf")});
    // The newline after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("余额表"));
    // Text taken out of the PDF may name some CJK characters by their
    // compatibility radicals (the fonts map both to one glyph): compared
    // after NFKC, which folds them back.
    const QString text = RunTool("pdftotext", {"-layout", Path("r.pdf"), "-"}).normalized(QString::NormalizationForm_KC);
    for (const char* t : {"科目余额表", "单位:元", "1,234.50", "-0.50", "0101", "99,999.99", "应付账款"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    // pdftotext ends each page with a form feed, so the first one marks the end of page 1. A
    // missing text would give index -1 and pass the "less than" check; the loop above is what
    // catches that.
    const qsizetype pageBreak = text.indexOf(u'\f');
    EXPECT_EQ(text.count(u"科目余额表"), 2);
    EXPECT_LT(text.indexOf("1,234.50"), pageBreak);
    EXPECT_GT(text.indexOf("99,999.99"), pageBreak);
}

TEST_F(OutputTest, XlsxReadsBack)
{
    ExportOptions o;
    // Both pages must land on one sheet here, because the reader below takes in the first sheet
    // only.
    o.pageBreaks = false;
    ExportXlsx(report.Prepared(), Path("r.xlsx"), o);
    const platform::WorkbookSheet sheet = platform::Workbook::ReadFirstSheet(Path("r.xlsx"));
    ASSERT_EQ(sheet.headers.size(), 3);
    EXPECT_EQ(sheet.headers, (QStringList{"科目余额表", "单位：元", "第1页"}));
    ASSERT_EQ(sheet.rows.size(), 7);   // 5 rows on page 1, 3 on page 2, less the header
    EXPECT_EQ(sheet.rows[0][0].ToString(), "代码");
    EXPECT_EQ(sheet.rows[1][0].ToString(), "1001");
    EXPECT_EQ(sheet.rows[1][2].ToDouble(), 1234.5);   // a number, not its text
    EXPECT_EQ(sheet.rows[3][0].ToString(), "0101");   // leading zeros keep the text
    // Index 4 is where page 2 starts: the column header and three rows of page 1 take 0 to 3, then
    // come the repeated title at 4, the column header at 5 and the last row at 6.
    EXPECT_EQ(sheet.rows[4][0].ToString(), "科目余额表");
    EXPECT_EQ(sheet.rows[6][2].ToDouble(), 99999.99);
}

TEST_F(OutputTest, RtfCsvAndTextMatchTheirFixtures)
{
    ExportRtf(report.Prepared(), Path("r.rtf"));
    ExportCsv(report.Prepared(), Path("r.csv"));
    ExportText(report.Prepared(), Path("r.txt"));
    ExpectFixture(Path("r.rtf"), "list.rtf");
    ExpectFixture(Path("r.csv"), "list.csv");
    ExpectFixture(Path("r.txt"), "list.txt");
}

TEST_F(OutputTest, PageImagesInEveryFormat)
{
    for (const char* format : {"PNG", "BMP", "JPEG", "TIFF"}) {
        const QString name = Path(QStringLiteral("page.%1").arg(QString::fromLatin1(format).toLower()));
        // One file is written per page, and the returned list names them; the format decides the
        // encoding, its lower-case form only the extension.
        const QStringList files = ExportImages(report.Prepared(), name, format, 100);
        ASSERT_EQ(files.size(), 2) << format;
        QImage image(files[0]);
        ASSERT_FALSE(image.isNull()) << format;
        // 210 / 25.4 x 100 = 826.8, rounded to 827.
        EXPECT_EQ(image.width(), 827);   // 210 mm at 100 dpi
        // Something dark is drawn where the title stands, the margins stay white.
        bool dark = false;
        for (int x = 40; x < 400 && !dark; ++x)
            for (int y = 40; y < 78 && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 100;
        // Grey thresholds instead of exact black and white leave room for smoothed glyph edges and
        // JPEG loss.
        EXPECT_TRUE(dark) << format;
        EXPECT_GT(qGray(image.pixel(5, 5)), 240);
    }
    EXPECT_THROW(ExportImages(report.Prepared(), Path("p.gif"), "NOPE"), platform::IoError);
}

TEST_F(OutputTest, HtmlXmlAndOdsHoldTheTexts)
{
    ExportHtml(report.Prepared(), Path("r.html"));
    const QString html = QString::fromUtf8(ReadAll(Path("r.html")));
    EXPECT_EQ(html.count("class=\"page\""), 2);
    EXPECT_TRUE(html.contains("应收&quot;账款&quot;"));
    ExportXml(report.Prepared(), Path("r.xml"));
    const QString xml = QString::fromUtf8(ReadAll(Path("r.xml")));
    // Without options each page gets its own sheet. The search matches every tag that begins this
    // way, so a <WorksheetOptions element in the output would raise the count too.
    EXPECT_EQ(xml.count("<Worksheet"), 2);
    EXPECT_TRUE(xml.contains("<Data ss:Type=\"Number\">1234.5</Data>"));
    ExportOds(report.Prepared(), Path("r.ods"));
    EXPECT_TRUE(RunTool("unzip", {"-t", Path("r.ods")}).contains("No errors detected"));
    const QString content = RunTool("unzip", {"-p", Path("r.ods"), "content.xml"});
    EXPECT_TRUE(content.contains("office:value=\"99999.99\""));
    EXPECT_TRUE(content.contains("<text:p>银行;存款</text:p>"));
    // A zip local header has 30 fixed bytes before the entry name, so this checks that the first
    // entry is "mimetype", as OpenDocument packages require.
    EXPECT_TRUE(ReadAll(Path("r.ods")).mid(30, 8) == "mimetype");
}

TEST_F(OutputTest, AFailedExportLeavesNoFile)
{
    // Path only joins names and creates no directory, so "missing" does not exist and the output
    // file cannot be opened.
    EXPECT_THROW(ExportCsv(report.Prepared(), Path("missing/r.csv")), platform::IoError);
    EXPECT_THROW(ExportXlsx(report.Prepared(), Path("missing/r.xlsx")), platform::IoError);
    EXPECT_FALSE(QFile::exists(Path("missing/r.csv")));
}
