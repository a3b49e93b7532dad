// Preparing reports over client datasets: page models dumped as text
// (page kind x y w h text, in 0.1 mm) and compared.

#include "platform/report/PrmFormat.h"
#include "platform/report/Report.h"
#include "platform/report/tests/ReportTestUtil.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform::report;
using platform::FieldType;
using reporttest::MakeBand;
using reporttest::Text;

namespace {

// Text items only: "page y text" lines.
QStringList Texts(const PageModel& model)
{
    // Only the page number, y and text survive, in the order the items sit on the page. A wrong x,
    // width or height goes unnoticed by tests built on this list, so those that care about them
    // read the page items or Dump() instead.
    QStringList out;
    for (int p = 0; p < model.PageCount(); ++p) {
        const Page& page = model.Pages()[p];
        for (const Item& item : page.items)
            if (model.StyleOf(page, item).kind == ItemKind::Text)
                out << QStringLiteral("%1 %2 %3").arg(p + 1).arg(item.y).arg(page.Text(item).toString());
    }
    return out;
}

// Rows of one PrintGroup stand next to each other, as the group header's condition in the ledger
// test needs. The amounts are chosen for their cents: 1.11 and -0.01 must sum to exactly 1.1.
std::unique_ptr<platform::ClientDataSet> LedgerBatch()
{
    // Three accounts of a batch print, as the book print job collects them.
    return reporttest::MakeDataSet({{"PrintGroup", FieldType::Integer},
                                    {"DocEntry", FieldType::Integer},
                                    {"PrintAcctCode", FieldType::String},
                                    {"PrintAcctName", FieldType::String},
                                    {"Explanation", FieldType::String},
                                    {"Debit", FieldType::Currency}},
                                   {{"1", "1", "1001", "现金", "期初", "100.10"},
                                    {"1", "1", "1001", "现金", "收款", "0.20"},
                                    {"2", "2", "1002", "银行存款", "付款", "5"},
                                    {"3", "3", "2202", "应付账款", "购货", "1.11"},
                                    {"3", "3", "2202", "应付账款", "退货", "-0.01"}});
}

} // namespace

// Checks the vertical flow and the reset of group state together. With the top of the body at 100,
// the 60 high header puts row 1 at 160, row 2 at 210 and the footer at 260, so the next header
// starts at 310. [Line], SUM and COUNT in the footer start afresh with each group, while the SUM
// in the report summary runs over all five rows: 100.3 + 5 + 1.1 = 106.4.
TEST(ReportEngine, GroupsTheLedgerBatchWithSums)
{
    auto data = LedgerBatch();
    Report report;
    ReportDefinition& d = report.Definition();
    Band header = MakeBand(BandType::GroupHeader, 60, {Text(0, 0, 800, 50, "[<frxDBData.\"PrintAcctCode\">] [<frxDBData.\"PrintAcctName\">]")});
    // The group is keyed on PrintGroup, which the header does not print; the account code and name
    // it shows are simply those of the group's first row.
    header.condition = "<frxDBData.\"PrintGroup\">";
    d.bands << header
            << MakeBand(BandType::MasterData, 50,
                        {Text(0, 0, 400, 50, "[Line]. [<frxDBData.\"Explanation\">]"),
                         Text(400, 0, 300, 50, "[<frxDBData.\"Debit\">]")},
                        "frxDBData")
            << MakeBand(BandType::GroupFooter, 50, {Text(0, 0, 700, 50, "小计 [SUM(<frxDBData.\"Debit\">)] [COUNT()]")})
            << MakeBand(BandType::ReportSummary, 50, {Text(0, 0, 700, 50, "合计 [SUM(<frxDBData.\"Debit\">)]")});
    // The report gets a raw pointer and the unique_ptr stays the owner. Declaring the data set
    // before the report makes it the later of the two to be destroyed.
    report.BindDataSet("frxDBData", data.get());
    // ASSERT rather than EXPECT: the checks below read the prepared pages, which mean nothing if
    // Prepare failed.
    ASSERT_TRUE(report.Prepare());
    EXPECT_TRUE(report.Warnings().isEmpty()) << report.Warnings().join('\n').toStdString();
    EXPECT_EQ(Texts(report.Prepared()), (QStringList{
                                             "1 100 1001 现金",
                                             "1 160 1. 期初",
                                             "1 160 100.1",
                                             "1 210 2. 收款",
                                             "1 210 0.2",
                                             "1 260 小计 100.3 2",
                                             "1 310 1002 银行存款",
                                             "1 370 1. 付款",
                                             "1 370 5",
                                             "1 420 小计 5 1",
                                             "1 470 2202 应付账款",
                                             "1 530 1. 购货",
                                             "1 530 1.11",
                                             "1 580 2. 退货",
                                             "1 580 -0.01",
                                             "1 630 小计 1.1 2",
                                             "1 680 合计 106.4",
                                         }));
}

// Exercises both kinds of page break, the one forced by a full page and the one a group asks for,
// with a page footer that needs the final page count.
TEST(ReportEngine, BreaksPagesAndCountsTotalPages)
{
    QList<QStringList> rows;
    // Rows 1 to 20 are kind A and 21 to 30 kind B, so the group changes in the middle of a page
    // and not where a page happens to be full.
    for (int i = 1; i <= 30; ++i)
        rows << QStringList{QString::number(i), i <= 20 ? "A" : "B"};
    auto data = reporttest::MakeDataSet({{"No", FieldType::Integer}, {"Kind", FieldType::String}}, rows);
    Report report;
    ReportDefinition& d = report.Definition();
    d.page.height = 1000;   // 800 usable: header 100, footer 100, 12 rows of 50
    Band pageHeader = MakeBand(BandType::PageHeader, 100, {Text(0, 0, 500, 100, "Kind [<D.\"Kind\">]")});
    Band footer = MakeBand(BandType::PageFooter, 100, {Text(0, 0, 500, 100, "第 [Page#] 页 共 [TotalPages#] 页")});
    Band kindHeader = MakeBand(BandType::GroupHeader, 50, {Text(0, 0, 500, 50, "== [<D.\"Kind\">]")});
    kindHeader.condition = "<D.\"Kind\">";
    // Kind A ends on page 2 at 650, which leaves room for the B header there; only this flag moves
    // it to the top of page 3. It must not act on the first group, or a blank page would come
    // first and the count would be 4.
    kindHeader.startNewPage = true;
    d.bands << pageHeader << footer << kindHeader << MakeBand(BandType::MasterData, 50, {Text(0, 0, 500, 50, "[<D.\"No\">]")}, "D");
    report.BindDataSet("D", data.get());
    ASSERT_TRUE(report.Prepare());
    const PageModel& m = report.Prepared();
    // A: header + 20 rows over two pages (11 + 9), B on a new page.
    ASSERT_EQ(m.PageCount(), 3);
    const QStringList texts = Texts(m);
    // Page 1 already shows the total of 3, a number that is known only once the last page has been
    // laid out.
    EXPECT_TRUE(texts.contains("1 800 第 1 页 共 3 页"));
    EXPECT_TRUE(texts.contains("3 800 第 3 页 共 3 页"));
    // The body runs from 200, below the page header, to the footer at 800. The group header takes
    // 200 to 250, so row 11 starts at 250 + 10 * 50 = 750 and ends exactly at 800. A row that just
    // fits must stay on the page.
    EXPECT_TRUE(texts.contains("1 750 11"));
    EXPECT_TRUE(texts.contains("2 200 12"));
    EXPECT_TRUE(texts.contains("3 200 == B"));
    EXPECT_TRUE(texts.contains("3 250 21"));
    // Row 12 sits at 200 on page 2, so the group header is not printed again when its group
    // continues on a new page.
    EXPECT_FALSE(texts.contains("2 200 == A"));
}

TEST(ReportEngine, StretchesBandsToTheirText)
{
    // The middle memo is 60 + 1 + 60 = 121 characters, far more than one line of a 30 mm wide box
    // holds; the short ones around it show that the growth stays with its own row.
    auto data = reporttest::MakeDataSet({{"Memo", FieldType::String, 400}},
                                        {{"短"}, {QString(60, u'长') + " " + QString(60, u'文')}, {"短"}});
    Report report;
    Band band = MakeBand(BandType::MasterData, 50, {Text(0, 0, 300, 50, "[<D.\"Memo\">]")}, "D");
    // Both flags are set: the object's lets the text box grow, the band's lets the band grow with
    // it and push the following rows down.
    band.stretch = true;
    band.objects[0].stretch = true;
    report.Definition().bands << band;
    report.BindDataSet("D", data.get());
    ASSERT_TRUE(report.Prepare());
    const Page& page = report.Prepared().Pages()[0];
    ASSERT_EQ(page.items.size(), 3u);
    // Line heights depend on the installed fonts, so heights are compared with each other and not
    // with fixed numbers. The two checks on y demand that rows touch, with neither gap nor
    // overlap.
    EXPECT_GE(page.H(page.items[0]), 50);
    EXPECT_GT(page.H(page.items[1]), 2 * page.H(page.items[0]));
    EXPECT_EQ(page.items[1].y, page.items[0].y + page.H(page.items[0]));
    EXPECT_EQ(page.items[2].y, page.items[1].y + page.H(page.items[1]));
}

TEST(ReportEngine, SetsAndAddsVariablesByCategory)
{
    Report report;
    report.AddVariable("自定义", "Address", "''");
    report.AddVariable("Other", "Fax", "'old'");
    // The name decides before the category does: Fax exists under Other, so its value changes
    // there and it does not move, as the VariablesOf checks below confirm.
    EXPECT_TRUE(report.SetVariableInCategory("自定义", "Fax", "'010-1'"));     // overwritten where it is
    EXPECT_TRUE(report.SetVariableInCategory("自定义", "UserName", "'张三'"));  // added to the category
    // X exists nowhere and there is no such category to add it to, so the call reports false.
    EXPECT_FALSE(report.SetVariableInCategory("Missing", "X", "'1'"));
    report.SetVariable("IncName", "'东方公司'");                                  // added whatever the category
    report.SetVariable("DocTotalPages#", "'3'");
    EXPECT_EQ(report.VariablesOf("自定义"), (QStringList{"Address", "UserName"}));
    EXPECT_EQ(report.VariablesOf("Other"), QStringList{"Fax"});
    // Lookup ignores case and returns the stored expression with its quotes; the quotes go only
    // when the text is evaluated, which is why the page shows 010-1.
    EXPECT_EQ(report.Variable("fax"), "'010-1'");
    report.Definition().bands << MakeBand(BandType::ReportTitle, 50,
                                          {Text(0, 0, 900, 50, "[IncName]/[<UserName>]/[Fax]/[<DocTotalPages#>]/[Nope]")});
    ASSERT_TRUE(report.Prepare());
    EXPECT_EQ(Texts(report.Prepared()), QStringList{"1 100 东方公司/张三/010-1/3/"});
    // The unknown name prints as nothing, leaving the trailing slash, and accounts for the single
    // warning.
    ASSERT_EQ(report.Warnings().size(), 1);
    EXPECT_TRUE(report.Warnings()[0].contains("Nope"));
}

TEST(ReportEngine, CallsUserFunctionsIgnoringCase)
{
    Report report;
    report.AddFunction({"function FloatToBigMoney(Value: Extended): String", "FloatToBigMoney", "人民币大写金额转换函数"});
    QStringList calls;
    // The handler receives the registered spelling, not the one in the text: floattobigmoney(1)
    // arrives as FloatToBigMoney. Other was not registered, so it never gets here and prints
    // empty.
    report.OnUserFunction = [&](const QString& name, const QList<platform::Variant>& args) {
        calls << name + u':' + args.value(0).ToString();
        return platform::Variant(QStringLiteral("壹元整"));
    };
    report.Definition().bands << MakeBand(BandType::ReportTitle, 50, {Text(0, 0, 900, 50, "[floattobigmoney(1)]|[Other(2)]")});
    ASSERT_TRUE(report.Prepare());
    EXPECT_EQ(Texts(report.Prepared()), QStringList{"1 100 壹元整|"});
    EXPECT_EQ(calls, QStringList{"FloatToBigMoney:1"});
}

TEST(ReportEngine, ExpandsColumnDescriptionsAndPlacesObjects)
{
    auto data = reporttest::MakeDataSet({{"ItemDebit1", FieldType::Currency}, {"Flag", FieldType::Boolean}, {"Code", FieldType::String}},
                                        {{"1234.5", "1", "6901234567892"}});
    auto columns = reporttest::MakeDataSet({{"ColumnValue0", FieldType::String, 1024}},
                                           {{"[IIF(<frxDBData.\"ItemDebit1\">=0,'',FormatFloat('0.00',<frxDBData.\"ItemDebit1\">))]"}});
    Report report;
    ReportObject value = Text(0, 0, 300, 50, "[<frxDBColumnsName.\"ColumnValue0\">]");
    // Makes the field's value a template in its own right. The first pass yields the IIF text
    // stored in ColumnValue0, the second evaluates it against the current frxDBData row: 1234.5 is
    // not 0, so it prints as 1234.50.
    value.expandValues = true;
    ReportObject check;
    check.type = ObjectType::CheckBox;
    check.x = 400; check.w = 40; check.h = 40;
    // Check boxes and bar codes take a bare expression, without the square brackets that text and
    // rich text need.
    check.text = "<frxDBData.\"Flag\">";
    ReportObject code;
    code.type = ObjectType::BarCode;
    code.barcodeType = "EAN13";
    code.x = 500; code.w = 400; code.h = 150;
    code.text = "<frxDBData.\"Code\">";
    ReportObject rich;
    rich.type = ObjectType::RichText;
    rich.x = 1000; rich.w = 500; rich.h = 100;
    rich.text = "<p><b>金额</b> [<frxDBData.\"ItemDebit1\">]</p>";
    report.Definition().bands << MakeBand(BandType::MasterData, 200, {value, check, code, rich}, "frxDBData");
    report.BindDataSet("frxDBData", data.get());
    report.BindDataSet("frxDBColumnsName", columns.get());
    ASSERT_TRUE(report.Prepare());
    EXPECT_TRUE(report.Warnings().isEmpty()) << report.Warnings().join('\n').toStdString();
    const QString dump = report.Prepared().Dump();
    EXPECT_TRUE(dump.contains("1 text 100 100 300 50 1234.50\n"));
    EXPECT_TRUE(dump.contains("1 rect 500 100 40 40\n"));          // the box
    EXPECT_EQ(dump.count(QRegularExpression("\\n1 line 5\\d\\d 1\\d\\d ")), 2);   // the tick
    // The symbol starts at 500 + 100 for the margin and is 400 wide, so its bars lie between 600
    // and 1000. An EAN-13 symbol has 30 bars, and its readable text splits as 6, 901234 and
    // 567892.
    EXPECT_GT(dump.count(QRegularExpression("\\n1 rect (6|7|8|9|10)\\d\\d 100 ")), 20);   // bars
    EXPECT_TRUE(dump.contains(" 901234\n")) << dump.toStdString();       // the human-readable text
    EXPECT_TRUE(dump.contains("1 richtext 1100 100 500 100 <p><b>金额</b> 1234.5</p>\n"));
}

// The cross-tab reads data set D by itself, from a title band that has none. 甲 in 1月 comes from
// the first and last rows, 0.1 + 0.2 = 0.3, so equal keys need not be adjacent. 乙 has no row for
// 2月 and gets an empty cell, not a zero.
TEST(ReportEngine, CrossTabSumsExactly)
{
    auto data = reporttest::MakeDataSet({{"Dept", FieldType::String}, {"Month", FieldType::String}, {"Amt", FieldType::Currency}},
                                        {{"甲", "1月", "0.1"}, {"甲", "2月", "0.2"}, {"乙", "1月", "0.3"}, {"甲", "1月", "0.2"}});
    Report report;
    ReportObject x;
    x.type = ObjectType::CrossTab;
    x.w = 400; x.h = 50;
    x.dataSet = "D";
    x.rowExpr = "<D.\"Dept\">";
    x.columnExpr = "<D.\"Month\">";
    x.valueExpr = "<D.\"Amt\">";
    report.Definition().bands << MakeBand(BandType::ReportTitle, 50, {x});
    report.BindDataSet("D", data.get());
    ASSERT_TRUE(report.Prepare());
    EXPECT_EQ(Texts(report.Prepared()), (QStringList{"1 100 ", "1 100 1月", "1 100 2月", "1 100 合计",
                                                      "1 150 甲", "1 150 0.3", "1 150 0.2", "1 150 0.5",
                                                      "1 200 乙", "1 200 0.3", "1 200 ", "1 200 0.3",
                                                      "1 250 合计", "1 250 0.6", "1 250 0.2", "1 250 0.8"}));
}

// The two failures arise at different stages: IIF( does not parse, while the missing field parses
// and fails on evaluation. Each costs one warning and prints nothing, and the text around them
// still appears.
TEST(ReportEngine, BadExpressionsPrintEmptyWithAWarning)
{
    auto data = reporttest::MakeDataSet({{"A", FieldType::String}}, {{"x"}});
    Report report;
    report.Definition().bands << MakeBand(BandType::MasterData, 50,
                                          {Text(0, 0, 300, 50, "a[IIF(]b[<D.\"Missing\">]c[<D.\"A\">]")}, "D");
    report.BindDataSet("D", data.get());
    ASSERT_TRUE(report.Prepare());
    EXPECT_EQ(Texts(report.Prepared()), QStringList{"1 100 abcx"});
    EXPECT_EQ(report.Warnings().size(), 2);
}
