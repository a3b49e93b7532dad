// The report functions through the engine (as a template calls them), and
// the expressions the multi-column ledger hands over, built by its own
// column description.

#include "modules/ledgerbooks/GLCoteColumns.h"
#include "modules/printbay/ReportFunctions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The texts of a title band with one text object per template.
QStringList Render(const QStringList& templates, const QList<std::pair<QString, platform::ClientDataSet*>>& data = {},
                   bool dataBand = false)
{
    Report report;
    printbay::RegisterReportFunctions(report);
    Band band;
    band.type = dataBand ? BandType::MasterData : BandType::ReportTitle;
    band.dataSet = QStringLiteral("frxDBData");
    band.height = 50;
    int x = 0;
    for (const QString& t : templates) {
        ReportObject o;
        o.x = x;
        x += 10;
        o.w = 5;
        o.h = 50;
        o.text = t;
        o.expandValues = true;
        band.objects << o;
    }
    report.Definition().bands << band;
    for (const auto& [name, ds] : data)
        report.BindDataSet(name, ds);
    report.Prepare();
    QStringList out;
    const Page& page = report.Prepared().Pages().front();
    for (const Item& item : page.items)
        out << page.Text(item).toString();
    return out;
}

} // namespace

TEST(PrintReportFunctions, FloatToBigMoneyAnswersTheExamples)
{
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
    EXPECT_EQ(Render({"[DateToBigDate(" + date + ",'D')]", "[DateToBigDate(" + date + ",'M')]",
                      "[DateToBigDate(" + date + ",'Y')]", "[DateToBigDate(" + date + ",'')]",
                      "[datetobigdate(" + date + ",'d')]"},
                     {{QStringLiteral("frxDBData"), data.get()}}, true),
              (QStringList{"壹拾伍日", "零壹", "贰零壹叁", "贰零壹叁年零壹月壹拾伍日", "贰零壹叁年零壹月壹拾伍日"}));
}

TEST(PrintReportFunctions, RendersTheMultiColumnLedgersColumnValues)
{
    // Two layout columns: 管理费用 on the debit side, 财务费用 on the credit side.
    platform::ClientDataSet description;
    const QList<glcote::Column> columns{{1, QStringLiteral("管理费用"), QStringLiteral("D")},
                                        {2, QStringLiteral("财务费用"), QStringLiteral("C")}};
    const glcotecols::Counts n = glcotecols::BuildDescription(description, columns, {}, false, true);
    ASSERT_EQ(n.debit + n.credit + n.balance, 6);

    platform::ClientDataSet data;
    for (const char* f : {"ItemDebit1", "ItemDebit2", "ItemCredit1", "ItemCredit2", "ItemBalance1", "ItemBalance2"})
        data.GetFieldDefs().Add(QString::fromLatin1(f), platform::FieldType::Currency);
    data.GetFieldDefs().Add(QStringLiteral("ItemDC1"), platform::FieldType::String, 1);
    data.GetFieldDefs().Add(QStringLiteral("ItemDC2"), platform::FieldType::String, 1);
    data.CreateDataSet();
    data.Append();
    const auto set = [&data](const char* f, const QString& v) { data.FieldByName(QString::fromLatin1(f)).SetAsString(v); };
    set("ItemDebit1", "0");
    set("ItemDebit2", "1234.5");
    set("ItemCredit1", "0.05");
    set("ItemBalance1", "50");   // a credit balance in a debit-side column prints negative
    set("ItemDC1", "C");
    set("ItemBalance2", "7.25"); // on its own side: positive
    set("ItemDC2", "C");
    data.Post();

    QStringList templates;
    for (int j = 0; j < 6; ++j)
        templates << QStringLiteral("[<frxDBColumnsName.\"ColumnValue%1\">]").arg(j);
    EXPECT_EQ(Render(templates, {{QStringLiteral("frxDBData"), &data}, {QStringLiteral("frxDBColumnsName"), &description}}, true),
              (QStringList{"", "123450", "05", "", "-5000", "725"}));
}

TEST(PrintReportFunctions, TheShippedFallbackIsAnEmptyReport)
{
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/prtm/null.prm");
    Report report;
    report.LoadFromFile(file);
    EXPECT_TRUE(report.Definition().bands.isEmpty());
    EXPECT_EQ(report.Definition().page.width, 2100);   // A4, portrait, 10 mm, Arial
    EXPECT_EQ(report.Definition().page.left, 100);
    EXPECT_EQ(report.Definition().page.fontFamily, QStringLiteral("Arial"));
    ASSERT_TRUE(report.Prepare());
    EXPECT_EQ(report.Prepared().PageCount(), 1);
}
