// The report functions through the engine, as a template calls them.

#include "modules/printbay/ReportFunctions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "testing/ReportRender.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The texts of a band with one text object per template, the report
// functions registered.
QStringList Render(const QStringList& templates, const QList<std::pair<QString, platform::ClientDataSet*>>& data = {},
                   bool dataBand = false)
{
    // The functions are registered on each report before it renders, as they are not part of the
    // engine itself; an expression that calls an unknown function renders as empty text.
    return tallytest::RenderTemplateTexts(templates, data, dataBand,
                                          [](Report& report) { printbay::RegisterReportFunctions(report); });
}

} // namespace

TEST(PrintReportFunctions, FloatToBigMoneyAnswersTheExamples)
{
    // The cases cover the placing of zeros: 1005 has two zeros in a row but one 零, 12.05 needs 零
    // before the 分, and 10000001 needs it after 万. Amounts that do not reach 分 end in 整, and 0.5
    // leaves out 元.
    const struct {
        const char* value;
        const char* words;
    } cases[] = {
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"}, {"100", "壹佰元整"},        {"1005", "壹仟零伍元整"},
        {"10.5", "壹拾元伍角整"},              {"12.05", "壹拾贰元零伍分"},  {"0.5", "伍角整"},
        {"100000000", "壹亿元整"},             {"10000001", "壹仟万零壹元整"}, {"-3", "负叁元整"},
    };
    QStringList templates, expected;
    for (const auto& c : cases) {
        // The value is written into the expression as a bare number; the last check below passes
        // '2' as a string and gets words as well.
        templates << QStringLiteral("[FloatToBigMoney(%1)]").arg(QLatin1String(c.value));
        expected << QString::fromUtf8(c.words);
    }
    EXPECT_EQ(Render(templates), expected);
    // Out of the words' range, not a number, another name, any case.
    EXPECT_EQ(Render({"[FloatToBigMoney(1E20)]", "[FloatToBigMoney('abc')]", "[NoSuch(1)]", "[floattobigmoney('2')]"}),
              (QStringList{"", "", "", "贰元整"}));
}

TEST(PrintReportFunctions, DateToBigDateByKind)
{
    auto data = std::make_unique<platform::ClientDataSet>();
    data->GetFieldDefs().Add(QStringLiteral("DocDate"), platform::FieldType::Date);
    data->CreateDataSet();
    data->Append();
    data->FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2013, 1, 15)));
    data->Post();
    const QString date = QStringLiteral("<frxDBData.\"DocDate\">");
    // 'D' gives the day with 日, while 'M' and 'Y' give bare figures. An empty kind gives the full
    // date, and so does 'd': the function name ignores case but the kind does not.
    EXPECT_EQ(Render({"[DateToBigDate(" + date + ",'D')]", "[DateToBigDate(" + date + ",'M')]",
                      "[DateToBigDate(" + date + ",'Y')]", "[DateToBigDate(" + date + ",'')]",
                      "[datetobigdate(" + date + ",'d')]"},
                     {{QStringLiteral("frxDBData"), data.get()}}, true),
              (QStringList{"壹拾伍日", "零壹", "贰零壹叁", "贰零壹叁年零壹月壹拾伍日", "贰零壹叁年零壹月壹拾伍日"}));
}

TEST(PrintReportFunctions, TheShippedFallbackIsAnEmptyReport)
{
    // Read from the prtm folder beside the test program, so the file has to be copied there before
    // the test can run.
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/prtm/null.prm");
    Report report;
    report.LoadFromFile(file);
    EXPECT_TRUE(report.Definition().bands.isEmpty());
    EXPECT_EQ(report.Definition().page.width, 2100);   // A4, portrait, 10 mm, Arial
    EXPECT_EQ(report.Definition().page.left, 100);
    EXPECT_EQ(report.Definition().page.fontFamily, QStringLiteral("Arial"));
    ASSERT_TRUE(report.Prepare());
    // A report without bands must still prepare, and gives one blank page instead of none.
    EXPECT_EQ(report.Prepared().PageCount(), 1);
}
