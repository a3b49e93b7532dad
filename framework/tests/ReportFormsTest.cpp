// The report and month-report forms: month counts and field prefixes, the
// report's command text, key conditions, and the pivot built from the test
// group provider QX_TestSalesGroup of the in-process server.

#include "framework/MReportSetupForm.h"
#include "framework/QXReportForms.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QApplication>
#include <memory>

using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::DateTime;
using platform::FieldType;
using platform::Variant;
using tallytest::PluginFixture;
using Parts = TChildReportForm::ReportParts;

namespace {

DateTime Day(int y, int m, int d)
{
    return DateTime::FromDate(QDate(y, m, d));
}

// The count takes in both end months: 2012-11 to 2013-02 is 12 * 1 + (2 - 11) + 1 = 4, whatever
// the days in them. An end before the begin gives 0 even within one month, so 2013-03-31 to
// 2013-03-01 is not counted as one. A prefix is the year with the month unpadded, "20131" for
// January 2013, and the list rolls over into the next year after December.
TEST(ReportForms, MonthCountsAndPrefixes)
{
    struct Case {
        QDate begin, end;
        int count;
        QStringList prefixes;
    } cases[] = {
        {QDate(2012, 11, 1), QDate(2013, 2, 15), 4, {"201211", "201212", "20131", "20132"}},
        {QDate(2013, 3, 31), QDate(2013, 3, 1), 0, {}},   // end before begin
        {QDate(2013, 3, 1), QDate(2013, 2, 28), 0, {}},
        {QDate(2013, 3, 5), QDate(2013, 3, 5), 1, {"20133"}},
        {QDate(2012, 1, 1), QDate(2013, 12, 31), 24, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TChildReportForm::MonthsBetween(c.begin, c.end), c.count) << c.begin.toString().toStdString();
        // The 24-month case leaves its prefixes empty to say "not checked". For a count of 0 the
        // empty list is the expected result itself, so it is compared.
        if (!c.prefixes.isEmpty() || c.count == 0) {
            EXPECT_EQ(TChildMonthReportForm::MonthPrefixes(c.begin.year(), c.begin.month(), c.count), c.prefixes);
        }
    }
}

// The text is compared character by character, blanks included: the provider name is trimmed, an
// empty where text becomes (1=1), and the blank after "GROUPWHERE 1=1" stays when there is no
// order text to follow it.
TEST(ReportForms, CommandTexts)
{
    Parts p;
    p.sourceProvider = QStringLiteral("  QX_Sales ");
    p.dateCondition = QStringLiteral("DocDate >= '2013-01-01' AND DocDate <= '2013-03-31'");
    EXPECT_EQ(TChildReportForm::BuildReportCommandText(p),
              QStringLiteral("SQLSOURCE QX_Sales WHERE (1=1) AND (DocDate >= '2013-01-01' AND DocDate <= "
                             "'2013-03-31') GROUPWHERE 1=1 "));
    // Provider and date condition stay set from the first half. The terms come in a fixed order:
    // where text, date, fixed where text, access level, then the inner order ahead of GROUPWHERE
    // and the outer order after it.
    p.whereText = QStringLiteral("CardCode='C1'");
    p.fixedWhereText = QStringLiteral("ObjType=13");
    p.innerOrderText = QStringLiteral("ORDER BY DocDate");
    p.orderText = QStringLiteral("ORDER BY CardCode");
    // Level 0 adds (-1=1), which is false for every row, so such a report selects nothing. The
    // default level in the first half adds no term at all.
    p.accessLevel = 0;
    EXPECT_EQ(TChildReportForm::BuildReportCommandText(p),
              QStringLiteral("SQLSOURCE QX_Sales WHERE (CardCode='C1') AND (DocDate >= '2013-01-01' AND DocDate <= "
                             "'2013-03-31') AND (ObjType=13) AND (-1=1) ORDER BY DocDate GROUPWHERE 1=1 "
                             "ORDER BY CardCode"));
    // With no provider the SQLSOURCE part is dropped as a whole, and with no date condition its
    // AND goes too. The two neutral conditions remain, so the text can still be extended.
    p = Parts{};
    EXPECT_EQ(TChildReportForm::BuildReportCommandText(p), QStringLiteral("WHERE (1=1) GROUPWHERE 1=1 "));
}

// The type letter decides the literal: "S" and "D" are quoted, the numeric ones are not. A quote
// inside a text is doubled, since a single one would end the SQL literal. Null becomes IS NULL for
// any type, because K=NULL matches no row in SQL. Numbers are written without an exponent, 1e-7 as
// 0.0000001.
TEST(ReportForms, KeyTerms)
{
    const struct {
        const char* type;
        Variant value;
        const char* term;
    } cases[] = {
        {"I", Variant(15), "K=15"},
        {"M", Variant(platform::Currency::FromUnits(123456)), "K=12.3456"},
        // A double is written as the decimal it stands for.
        {"M", Variant(1234567.89), "K=1234567.89"},
        {"F", Variant(0.1), "K=0.1"},
        {"F", Variant(-19.99), "K=-19.99"},
        {"F", Variant(1e-7), "K=0.0000001"},
        {"S", Variant(QStringLiteral("O'Neil")), "K='O''Neil'"},
        {"D", Variant(Day(2013, 2, 5)), "K='2013-02-05'"},
        {"S", Variant::Null(), "K IS NULL"},
        {"I", Variant::Null(), "K IS NULL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TChildMonthReportForm::KeyTerm(QStringLiteral("K"), QLatin1String(c.type), c.value),
                  QLatin1String(c.term));
}

// One catalogue row in short form, filled by position in braces. To set a late member the ones
// before it must be spelled out, as the "Qty" row of the set-up test does to reach inner. An empty
// sumCase means the column is added up; "AVG" asks for the mean.
struct CatalogueRow {
    const char* name;
    const char* type;
    bool key, base, sum;
    const char* sumCase = "";
    bool visible = true;
    const char* format = "";
    bool inner = false;
};

// Builds the catalogue in memory, with no server involved. It can be called again on a catalogue
// already filled, as the loop over incomplete catalogues does, because it drops the old rows,
// fields and definitions first.
void FillCatalogue(ClientDataSet& c, const std::vector<CatalogueRow>& rows)
{
    c.Close();
    c.ClearFields();
    c.GetFieldDefs().Clear();
    // The order of these fields is the order of the values given to AppendRecord below. A field
    // added in the middle needs its value at the same place there.
    c.AddField(QStringLiteral("ColumnName"), FieldType::WideString, 60);
    c.AddField(QStringLiteral("DataType"), FieldType::WideString, 1);
    c.AddField(QStringLiteral("Caption"), FieldType::WideString, 60);
    c.AddField(QStringLiteral("Width"), FieldType::Integer);
    c.AddField(QStringLiteral("Format"), FieldType::WideString, 30);
    c.AddField(QStringLiteral("IsVisible"), FieldType::Boolean);
    c.AddField(QStringLiteral("InnerTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("KeyTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("BasTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("SumTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("SumCase"), FieldType::WideString, 10);
    c.AddField(QStringLiteral("Index"), FieldType::Integer);
    c.CreateDataSet();
    // Index numbers the rows from 0 in the order given, so the list passed in also sets the column
    // order stored in the catalogue. The fixed width of 70 given to each row is what the expected
    // content width is reckoned from.
    int index = 0;
    for (const CatalogueRow& r : rows)
        c.AppendRecord({Variant(QString::fromLatin1(r.name)), Variant(QString::fromLatin1(r.type)),
                        Variant(QString::fromLatin1(r.name) + QStringLiteral("标题")), Variant(70),
                        Variant(QString::fromLatin1(r.format)), Variant(r.visible), Variant(r.inner), Variant(r.key),
                        Variant(r.base), Variant(r.sum), Variant(QString::fromLatin1(r.sumCase)), Variant(index++)});
}

// Marks the catalogue the form loaded from the server (the data object built
// from the group provider) after rows; rows not listed are plain columns.
void MarkCatalogue(ClientDataSet& c, const std::vector<CatalogueRow>& rows)
{
    // A failed assertion leaves only this helper, not the test that called it; the caller checks
    // that the catalogue is open before coming here.
    ASSERT_TRUE(c.Active());
    for (c.First(); !c.Eof(); c.Next()) {
        const QString name = c.FieldByName(QStringLiteral("ColumnName")).AsString();
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const CatalogueRow& r) { return name == QLatin1String(r.name); });
        c.Edit();
        // The flag also guards the iterator: in each line below, it-> is reached only when the row
        // was found. A column not listed ends up hidden, of type "S" and with no tag, so it takes
        // no part in the pivot as key, base or sum.
        const bool listed = it != rows.end();
        c.FieldByName(QStringLiteral("KeyTag")).SetAsBoolean(listed && it->key);
        c.FieldByName(QStringLiteral("BasTag")).SetAsBoolean(listed && it->base);
        c.FieldByName(QStringLiteral("SumTag")).SetAsBoolean(listed && it->sum);
        if (platform::Field* sumCase = c.FindField(QStringLiteral("SumCase")))   // not in the view store
            sumCase->SetAsString(listed ? QString::fromLatin1(it->sumCase) : QString());
        c.FieldByName(QStringLiteral("DataType")).SetAsString(listed ? QString::fromLatin1(it->type) : QStringLiteral("S"));
        c.FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(listed && it->inner);
        c.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(listed && it->visible);
        c.FieldByName(QStringLiteral("Caption")).SetAsString(name + QStringLiteral("标题"));
        c.FieldByName(QStringLiteral("Width")).SetAsInteger(70);
        c.Post();
    }
}

// CardCode is both key and base, so the pivot gets one RowID, three bases (CardCode, CardName,
// LastDate) and three sums. The band, field and width counts in the tests below rest on these
// numbers; a row added here changes them all.
const std::vector<CatalogueRow> SalesCatalogue = {
    {"CardCode", "S", true, true, false},   {"CardName", "S", false, true, false},
    {"LastDate", "D", false, true, false},  {"Amount", "M", false, false, true},
    {"Price", "M", false, false, true, "AVG"}, {"Lines", "I", false, false, true},
};

// A month report over QX_TestSalesGroup on a logged-in shell.
struct ReportEnv {
    // The order of these members matters. The plug-in is made from the shell in env, and the form
    // needs the library state the plug-in fills. Destruction runs backwards: form, plug-in, shell.
    PluginFixture env;
    InProcessPlugin in{*env.shell};
    std::unique_ptr<TChildMonthReportForm> form;

    explicit ReportEnv(platform::sql::Backend backend) : env(tallytest::ConnectionKind::Local, backend)
    {
        auto& set = env.server.Set(QStringLiteral("demo"));
        // Counted up by each call of line, which holds it by reference, so every sales row gets
        // its own DocEntry.
        int entry = 0;
        // Each line is dated the 10th of its month with a quantity of 1. The amounts pass through
        // Currency from text, so no binary fraction comes between the literal and the database.
        // The text must be a valid amount, as the result is dereferenced unchecked.
        auto line = [&](const char* card, int y, int m, const char* amount, const char* price) {
            set.Execute(QStringLiteral("INSERT INTO TTestSales (DocEntry, DocDate, DocYear, DocMonth, CardCode, "
                                       "CardName, Qty, Amount, Price) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                        {Variant(++entry), Variant(Day(y, m, 10)), Variant(y), Variant(m),
                         Variant(QString::fromLatin1(card)), Variant(QStringLiteral("客户") + QLatin1String(card)),
                         Variant(*platform::Currency::FromString(QString::fromLatin1(amount))),
                         Variant(*platform::Currency::FromString(QString::fromLatin1(price)))});
        };
        // C1: three months, two lines in November; C2: one month; C3: two months.
        line("C1", 2012, 11, "10.10", "7");
        // Falls into the same group as the line before: the group provider returns one November
        // row for C1 with amount 10.10 + 20.20 = 30.30, two lines and the price 7.
        line("C1", 2012, 11, "20.20", "6");
        line("C1", 2012, 12, "0.01", "11");
        line("C1", 2013, 1, "5", "9");
        line("C2", 2012, 12, "1", "4");
        line("C3", 2012, 11, "2", "3");
        line("C3", 2013, 1, "2", "4");
        // Dated 2013-03-10, after the end date of 2013-02-15. If the date condition were lost,
        // C1's total would be 1035.31 instead of 35.31.
        line("C1", 2013, 3, "1000", "1000");   // outside the range
        form.reset(TQXCustomForm::Create<TChildMonthReportForm>());
        form->SetObjType(tallytest::TestListObjType);
        // SourceProvider names the rows to report on, the group provider the request that sums
        // them by key and month. The list dataset reads through the second, while GetProviderName
        // goes on answering with the first.
        form->SourceProvider = QStringLiteral("QX_TestSales");
        form->SetGroupProvider(QStringLiteral("QX_TestSalesGroup"));
        form->OrderText = QStringLiteral("ORDER BY CardCode, DocYear, DocMonth");
        // Setting both dates is enough to fix MonthCount (November to February: 4); the first test
        // reads it before anything is loaded.
        form->SetBeginDate(Day(2012, 11, 1));
        form->SetEndDate(Day(2013, 2, 15));
        FillCatalogue(*form->Catalogue(), SalesCatalogue);
    }
    // The pivot's column of a field, row by row ("" for null).
    QStringList Column(const QString& field) const
    {
        // Moves the pivot's own cursor and leaves it on the first row. A test that needs another
        // current row must select it after the last call of this.
        QStringList out;
        ClientDataSet& ds = *form->PivotDataSet();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            platform::Field& f = ds.FieldByName(field);
            out << (f.IsNull() ? QString() : f.Value().ToString());
        }
        ds.First();
        return out;
    }
    QString LastStatus() const
    {
        // Searches the recorded frame calls from the newest back and skips those that are not
        // information, error or warning messages. The trailing blank of a message without further
        // text is trimmed off.
        for (auto it = env.frame.calls.crbegin(); it != env.frame.calls.crend(); ++it)
            if (it->startsWith(u"I ") || it->startsWith(u"E ") || it->startsWith(u"W "))
                return it->trimmed();
        return QString();
    }
};

// Runs every TEST_P below once for each backend, so the same expected texts must come from all of
// them.
class MonthReportOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

} // namespace

TEST_P(MonthReportOnServer, PivotsGroupedRowsIntoMonthBlocks)
{
    ReportEnv e{GetParam()};
    TChildMonthReportForm& f = *e.form;
    EXPECT_EQ(f.MonthCount, 4);
    f.LoadData(true);
    ASSERT_TRUE(f.PivotDataSet()->Active());
    EXPECT_EQ(f.KeyColumns, QStringList{"CardCode"});
    EXPECT_EQ(e.Column("RowID"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(e.Column("CardCode"), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(e.Column("CardName"), (QStringList{"客户C1", "客户C2", "客户C3"}));
    // Two grouped rows of one key in two months fill one row; the total sums them exactly.
    EXPECT_EQ(e.Column("Amount"), (QStringList{"35.31", "1", "4"}));
    // A month in which the key has no grouped row stays null, not zero: C2 sold nothing in
    // November. The columns are named by month prefix and field, "201211" + "Amount".
    EXPECT_EQ(e.Column("201211Amount"), (QStringList{"30.3", "", "2"}));
    EXPECT_EQ(e.Column("201212Amount"), (QStringList{"0.01", "1", ""}));
    EXPECT_EQ(e.Column("20131Amount"), (QStringList{"5", "", "2"}));
    EXPECT_EQ(e.Column("20132Amount"), (QStringList{"", "", ""}));
    // AVG: the mean of the grouped values in the cell (three, one and two values).
    EXPECT_EQ(e.Column("Price"), (QStringList{"9", "4", "3.5"}));
    // C1 shows 7 here for lines priced 7 and 6, since the averaging works on the one value the
    // server returns for each group. Its total above is then (7 + 11 + 9) / 3 = 9, and C3's is (3
    // + 4) / 2 = 3.5.
    EXPECT_EQ(e.Column("201211Price"), (QStringList{"7", "", "3"}));
    EXPECT_EQ(e.Column("Lines"), (QStringList{"4", "1", "2"}));
    // The list keeps the server's grouped rows, one for each key and month: three for C1, one for
    // C2 and two for C3. The pivot's three rows are folded from them.
    EXPECT_EQ(f.ListDataSet()->RecordCount(), 6);

    // Formats, as the grid shows the cells: a "D" base in the platform's
    // date-time form, "I" sums with "#" (zero shows nothing), "M" sums in
    // the amount format.
    ClientDataSet& pivot = *f.PivotDataSet();
    EXPECT_EQ(pivot.FieldByName(QStringLiteral("Lines")).DisplayFormat(), QStringLiteral("#"));
    EXPECT_EQ(pivot.FieldByName(QStringLiteral("LastDate")).DataType(), FieldType::DateTime);
    EXPECT_TRUE(pivot.FieldByName(QStringLiteral("LastDate")).DisplayFormat().isEmpty());
    EXPECT_EQ(pivot.FieldByName(QStringLiteral("Amount")).DisplayFormat(), QXDllExport::SysValues.CurFormat);
    // Reads the text through the grid's model, so the display format is tested along with the
    // value. The text for a missing column differs from the empty text of a null cell, so a
    // misspelt field cannot pass as an empty one.
    auto cell = [&](int row, const char* field) {
        platform::ui::DataSetModel* model = f.BandedView()->Model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->ColumnAt(c)->FieldName() == QLatin1String(field))
                return model->data(model->index(row, c), Qt::DisplayRole).toString();
        return QStringLiteral("<no column>");
    };
    EXPECT_EQ(cell(0, "LastDate"), QStringLiteral("2012-11-10"));   // the key's first grouped row
    EXPECT_EQ(cell(2, "LastDate"), QStringLiteral("2012-11-10"));
    EXPECT_EQ(cell(0, "Lines"), QStringLiteral("4"));
    EXPECT_EQ(cell(0, "20132Lines"), QString());   // no grouped row
    EXPECT_EQ(cell(0, "Amount"), platform::FieldFormat::FormatFloat(QXDllExport::SysValues.CurFormat, 35.31));
    pivot.First();
    // Kept because the next lines overwrite two cells of the first row to try their formats: a
    // real zero where there was a null, and a date with a time of day. Both are put back before
    // the checks go on.
    const Variant lastDate = pivot.FieldByName(QStringLiteral("LastDate")).Value();
    pivot.Edit();
    pivot.FieldByName(QStringLiteral("20132Lines")).SetValue(Variant(0));
    pivot.FieldByName(QStringLiteral("LastDate")).SetValue(Variant(DateTime::FromDateTime(QDateTime(QDate(2013, 1, 10), QTime(8, 30)))));
    EXPECT_EQ(pivot.FieldByName(QStringLiteral("20132Lines")).DisplayText(), QString());
    EXPECT_EQ(pivot.FieldByName(QStringLiteral("LastDate")).DisplayText(), QStringLiteral("2013-01-10 08:30:00"));
    pivot.Post();
    // Looks again after the Post, now through the grid: the zero still shows as nothing, and the
    // date shows its time only because it is not midnight.
    EXPECT_EQ(cell(0, "20132Lines"), QString());
    EXPECT_EQ(cell(0, "LastDate"), QStringLiteral("2013-01-10 08:30:00"));
    pivot.Edit();
    pivot.FieldByName(QStringLiteral("20132Lines")).Clear();
    pivot.FieldByName(QStringLiteral("LastDate")).SetValue(lastDate);
    pivot.Post();

    // Bands: two fixed, the totals, one per month; a month without rows stays hidden.
    platform::ui::BandedGridView& v = *f.BandedView();
    // Two fixed bands, the totals and four months make seven. Months therefore start at index 3,
    // with November, December, January and February at 3 to 6.
    ASSERT_EQ(v.BandCount(), 7);
    EXPECT_TRUE(v.Bands(0)->Fixed());
    EXPECT_TRUE(v.Bands(1)->Fixed());
    EXPECT_EQ(v.Bands(2)->Caption(), QStringLiteral("总计"));
    EXPECT_EQ(v.Bands(3)->Caption(), QStringLiteral("十一月  (2012)"));
    EXPECT_EQ(v.Bands(5)->Caption(), QStringLiteral("一月  (2013)"));
    EXPECT_TRUE(v.Bands(3)->Visible());
    EXPECT_TRUE(v.Bands(4)->Visible());
    EXPECT_TRUE(v.Bands(5)->Visible());
    EXPECT_FALSE(v.Bands(6)->Visible());
    EXPECT_EQ(v.ColumnByFieldName(QStringLiteral("RowID"))->Band(), v.Bands(0));
    EXPECT_EQ(v.ColumnByFieldName(QStringLiteral("CardName"))->Band(), v.Bands(1));
    EXPECT_EQ(v.ColumnByFieldName(QStringLiteral("20131Price"))->Band(), v.Bands(5));
    // Visible width: RowID 28, three bases, three totals and three visible months of three sums.
    EXPECT_EQ(f.ContentWidth(), 28 + 3 * 70 + 3 * 70 + 3 * 3 * 70);
    // Counts the rows of the pivot, not the six grouped rows behind them.
    EXPECT_EQ(e.LastStatus(), QStringLiteral("I 统计结果为 3 行。"));
    EXPECT_EQ(f.GetProviderName(), QStringLiteral("QX_TestSales"));

    // The key condition of the current row.
    pivot.SetRecNo(2);
    QString condition;
    // Built from the row the pivot stands on, here the second, so the cursor must be placed before
    // the call. Only key columns enter it: CardName is a base but no key.
    f.BuildKeyCondition(condition);
    EXPECT_EQ(condition, QStringLiteral("CardCode='C2'"));
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    // Leaves a picture next to the test program for a person to look at; nothing compares it. The
    // file name is the same for every backend, so a later run replaces the picture of an earlier
    // one.
    f.resize(900, 300);
    f.show();
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
    QDir().mkpath(dir);
    f.grab().save(QDir(dir).filePath(QStringLiteral("month-report.png")));
}

TEST_P(MonthReportOnServer, EndBeforeBeginAndIncompleteCataloguesAndNoRows)
{
    ReportEnv e{GetParam()};
    TChildMonthReportForm& f = *e.form;
    // An end before the begin: only the totals block.
    f.SetEndDate(Day(2012, 10, 1));
    EXPECT_EQ(f.MonthCount, 0);
    f.LoadData(true);
    ClientDataSet& pivot = *f.PivotDataSet();
    ASSERT_TRUE(pivot.Active());
    // RowID, the three bases and the three totals. With no months there are no month fields, yet
    // the pivot is still opened, unlike with an incomplete catalogue below.
    EXPECT_EQ(pivot.FieldCount(), 1 + 3 + 3);
    EXPECT_EQ(f.BandedView()->BandCount(), 3);
    EXPECT_EQ(pivot.RecordCount(), 0);
    EXPECT_EQ(e.LastStatus(), QStringLiteral("I 未统计到满足条件的数据。"));

    // A catalogue without keys, without sums or with sums only stops the pivot: an empty grid.
    f.SetEndDate(Day(2013, 2, 15));
    // In turn: a base and a sum but no key, a key but no sum, and a sum alone.
    const std::vector<std::vector<CatalogueRow>> incomplete = {
        {{"CardName", "S", false, true, false}, {"Amount", "M", false, false, true}},
        {{"CardCode", "S", true, true, false}, {"CardName", "S", false, true, false}},
        {{"Amount", "M", false, false, true}},
    };
    // The pivot was open after the load above, so the first round also shows that an earlier
    // result is closed and its columns and bands are removed, not merely left unfilled. The pivot
    // object itself stays the same over all loads, so the reference remains valid.
    for (const auto& rows : incomplete) {
        FillCatalogue(*f.Catalogue(), rows);
        f.LoadData(true);
        EXPECT_FALSE(pivot.Active());
        EXPECT_EQ(f.BandedView()->ColumnCount(), 0);
        EXPECT_EQ(f.BandedView()->BandCount(), 0);
    }
}

TEST_P(MonthReportOnServer, AFailingGroupRequestLeavesTheListClosed)
{
    ReportEnv e{GetParam()};
    TChildMonthReportForm& f = *e.form;
    // The title becomes part of the error message checked below.
    f.SetTitle(QStringLiteral("月报"));
    f.SourceProvider = QStringLiteral("QX_NoSuchSource");
    // The error reaches the caller, and the form is still left ready for another load: both
    // datasets closed, the wait ended and the loading mark taken back.
    EXPECT_FALSE(frameworktest::ErrorOf([&] { f.LoadData(true); }).isEmpty());
    EXPECT_FALSE(f.ListDataSet()->Active());
    EXPECT_FALSE(f.PivotDataSet()->Active());
    EXPECT_EQ(e.LastStatus(), QStringLiteral("E 查询月报发生错误！"));
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    EXPECT_FALSE(f.Loading());
}

TEST_P(MonthReportOnServer, TheDefinitionOfTheSourceWinsOverTheModulesGeneralRow)
{
    ReportEnv e{GetParam()};
    // The module number in these rows holds a quote, so finding them also shows that the number is
    // escaped in the look-up. The general row, with a null source, goes in first; a look-up that
    // just took the first row of the module would get the wrong title and group provider.
    const QString insert = QStringLiteral(
        "INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, "
        "FixWhere, OrderBY, InnerOrderBY, FindDataObject) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Variant none = Variant::Null();
    e.env.server.SystemExecute(insert, {Variant("M'01"), Variant("QX_TestSalesGroup2"), none, Variant(tallytest::TestListObjType),
                                        Variant("通用月报"), none, none, none, none, none, none});
    e.env.server.SystemExecute(insert, {Variant("M'01"), Variant("QX_TestSalesGroup"), Variant("QX_TestSales"),
                                        Variant(tallytest::TestListObjType), Variant("销售月报"), Variant("按客户"),
                                        Variant("CardCode <> 'C2'"), Variant("Qty > 0"),
                                        Variant("ORDER BY CardCode, DocYear, DocMonth"), none, Variant("QX_TestSales")});
    // A fresh form, as the plug-in makes it.
    std::unique_ptr<TChildMonthReportForm> form{TQXCustomForm::Create<TChildMonthReportForm>()};
    // The dates must be set before the hand-over, because SetModuleParams loads the report at
    // once.
    form->SetBeginDate(Day(2012, 11, 1));
    form->SetEndDate(Day(2013, 2, 15));
    form->SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M'01;QX_TestSales"));
    // The value is split at the semicolon: "M'01;QX_TestSales" gives the module number M'01 and
    // the source QX_TestSales, and the definition row of that pair supplies the rest.
    EXPECT_EQ(form->ModuleNo(), QStringLiteral("M'01"));
    EXPECT_EQ(form->SourceProvider, QStringLiteral("QX_TestSales"));
    EXPECT_EQ(form->GroupProvider, QStringLiteral("QX_TestSalesGroup"));
    EXPECT_EQ(form->ListDataSet()->ProviderName(), QStringLiteral("QX_TestSalesGroup"));
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售月报"));
    EXPECT_EQ(form->SubTitle(), QStringLiteral("按客户"));
    EXPECT_EQ(form->WhereText, QStringLiteral("CardCode <> 'C2'"));
    EXPECT_EQ(form->FixedWhereText, QStringLiteral("Qty > 0"));
    EXPECT_EQ(form->ObjType(), tallytest::TestListObjType);
    // Loaded with the definition's conditions: C2 is left out.
    ASSERT_TRUE(form->ListDataSet()->Active());
    // Six grouped rows less the one of C2. The fixed condition Qty > 0 removes nothing, as every
    // line has a quantity of 1.
    EXPECT_EQ(form->ListDataSet()->RecordCount(), 5);
    EXPECT_EQ(form->GetProviderName(), QStringLiteral("QX_TestSales"));

    // Without ";" the whole value is the module number; no source: the general row.
    std::unique_ptr<TChildMonthReportForm> general{TQXCustomForm::Create<TChildMonthReportForm>()};
    general->SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M'01"));
    EXPECT_EQ(general->ModuleNo(), QStringLiteral("M'01"));
    EXPECT_TRUE(general->SourceProvider.isEmpty());
    EXPECT_EQ(general->GetTitle(), QStringLiteral("通用月报"));
    EXPECT_EQ(general->GroupProvider, QStringLiteral("QX_TestSalesGroup2"));
    EXPECT_TRUE(general->ListDataSet()->Active());

    // A module without a definition row leaves the settings as they were.
    form->SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M99;QX_TestSales"));
    // The module number is taken over even though no definition was found for it, as the check for
    // M99 further down shows. Only what a definition would have supplied stays.
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售月报"));
    EXPECT_EQ(form->GroupProvider, QStringLiteral("QX_TestSalesGroup"));
    // Other kinds are not the month report's.
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DataProvider"), Variant("M'01"));
    EXPECT_EQ(form->ModuleNo(), QStringLiteral("M99"));
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
}

TEST_P(MonthReportOnServer, TheRHandOverEndsTheWaitAndTheGridUpdateWithReset)
{
    ReportEnv e{GetParam()};
    const QString insert = QStringLiteral(
        "INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, TitleCaption, OrderBY) VALUES (?, ?, ?, ?, ?)");
    e.env.server.SystemExecute(insert, {Variant("M1"), Variant("QX_TestSalesGroup"), Variant("QX_TestSales"),
                                        Variant("销售月报"), Variant("ORDER BY CardCode, DocYear, DocMonth")});
    // This definition is found but names a source the server does not have, so its hand-over fails
    // in the load and not in the look-up.
    e.env.server.SystemExecute(insert, {Variant("M2"), Variant("QX_TestSalesGroup"), Variant("QX_NoSuchSource"),
                                        Variant("坏月报"), Variant::Null()});
    TChildMonthReportForm& f = *e.form;
    IQXShell& shell = *QXDllExport::ShellIntf;
    // Opens everything twice, so ending the wait or the grid update just once would leave one
    // open. Only a reset to zero passes the checks that follow each use.
    auto openerWaits = [&] {   // the opener's waits and grid update, left open
        shell.BeginWait();
        shell.BeginWait();
        f.BeginGridUpdate();
        f.BeginGridUpdate();
        ASSERT_TRUE(f.BandedView()->IsUpdateLocked());
    };

    // A hand-over: the definition, one load, and no wait or grid update left.
    openerWaits();
    f.SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M1;QX_TestSales"));
    EXPECT_EQ(f.GetTitle(), QStringLiteral("销售月报"));
    EXPECT_EQ(e.Column("CardCode"), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    EXPECT_FALSE(f.BandedView()->IsUpdateLocked());

    // Another "R" name or an empty value loads with the settings as they are.
    e.env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM TTestSales WHERE CardCode = 'C3'"));
    openerWaits();
    // M2 in the value would switch to the failing source, so the unchanged SourceProvider shows
    // that the value is ignored under another name. C3, deleted just before, is gone from the
    // pivot, which shows that the data was fetched anew.
    f.SetModuleParams(QStringLiteral("R"), QStringLiteral("Other"), Variant("M2;QX_NoSuchSource"));
    EXPECT_EQ(f.SourceProvider, QStringLiteral("QX_TestSales"));
    EXPECT_EQ(e.Column("CardCode"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    EXPECT_FALSE(f.BandedView()->IsUpdateLocked());
    f.SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant(QString()));
    EXPECT_EQ(f.ModuleNo(), QStringLiteral("M1"));

    // A failing load: the error goes on, the wait and the grid update end all the same.
    openerWaits();
    EXPECT_FALSE(frameworktest::ErrorOf([&] {
        f.SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"), Variant("M2;QX_NoSuchSource"));
    }).isEmpty());
    // The title in the message is already that of M2: the definition is applied before the load
    // and is not taken back when the load fails. The module number stays M2 as well.
    EXPECT_EQ(e.LastStatus(), QStringLiteral("E 查询坏月报发生错误！"));
    EXPECT_FALSE(f.PivotDataSet()->Active());
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    EXPECT_FALSE(f.BandedView()->IsUpdateLocked());

    // Other kinds touch neither the wait nor the grid.
    shell.BeginWait();
    f.SetModuleParams(QStringLiteral("O"), QStringLiteral("DataProvider"), Variant("M1;QX_TestSales"));
    // One wait was opened and one remains: a hand-over of another kind does not reset it, so the
    // test ends it itself.
    EXPECT_EQ(e.env.shell->WaitCount(), 1);
    EXPECT_EQ(f.ModuleNo(), QStringLiteral("M2"));
    shell.EndWait(true);
}

// At least one row is shown, even for an empty list, and a list shorter than fit shrinks to its
// own length. With fit at 10, 12 rows still show 10, while 16 rows raise it to 15. A fit of 15 or
// 20 is kept for 30 rows.
TEST(ReportForms, TheSetUpGrowsToFifteenRowsAndShrinksToFewer)
{
    const struct {
        int fit, rows, shown;
    } cases[] = {{10, 3, 3}, {10, 0, 1}, {10, 10, 10}, {10, 12, 10}, {10, 16, 15}, {15, 30, 15}, {20, 30, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(TMReportSetupForm::ShownRowsFor(c.fit, c.rows), c.shown) << c.fit << " " << c.rows;
}

TEST_P(MonthReportOnServer, TheSetUpEditsTheCatalogueAndTheReportRebuildsItsPivot)
{
    ReportEnv e{GetParam()};
    TChildMonthReportForm& f = *e.form;
    std::vector<CatalogueRow> rows = SalesCatalogue;
    rows.push_back({"Qty", "F", false, false, true, "", true, "", true});   // internal
    // The catalogue as the server built it from the group provider.
    f.LoadCatalogue();
    // Stays bound to the form's catalogue throughout, so the checks after Setup read what the
    // set-up wrote back.
    ClientDataSet& c = *f.Catalogue();
    ASSERT_TRUE(c.Active());
    MarkCatalogue(c, rows);
    f.LoadData(true);
    platform::ui::BandedGridView& v = *f.BandedView();
    // Changed in the grid alone, not in the catalogue, to show which of the two the set-up reads.
    // The width lies above 32767 on purpose, and the set-up then offers 80 in its place.
    v.ColumnByFieldName(QStringLiteral("CardName"))->SetWidth(40000);
    v.ColumnByFieldName(QStringLiteral("CardName"))->SetCaption(QStringLiteral("名称"));

    {
        // Lives in this block only. The timer below finds the set-up opened by the report through
        // findChild on f, and one left over from here could be found instead.
        std::unique_ptr<TMReportSetupForm> d{TQXCustomForm::Create<TMReportSetupForm>(&f)};
        d->Catalogue = f.Catalogue();
        d->ReportView = &v;
        d->SetDataSet(f.ListDataSet());
        d->DataObject = f.GroupProvider;
        // Comes after the assignments above, since the rows are put together from the catalogue
        // and the current grid columns.
        d->LoadRows();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("设置 - 报表"));
        ClientDataSet& r = *d->cdsShowData();
        EXPECT_FALSE(r.Locate(QStringLiteral("FieldName"), Variant("Qty"), 0));   // internal: not listed
        ASSERT_TRUE(r.Locate(QStringLiteral("FieldName"), Variant("CardName"), 0));
        EXPECT_EQ(r.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("名称"));   // from the grid
        EXPECT_EQ(r.FieldByName(QStringLiteral("Width")).AsInteger(), 80);   // beyond 32767
        // "Amount" is shown as "Amount", not as a grid column bound to it: the catalogue's values.
        ASSERT_TRUE(r.Locate(QStringLiteral("FieldName"), Variant("Amount"), 0));
        EXPECT_EQ(r.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("Amount标题"));
        EXPECT_EQ(r.FieldByName(QStringLiteral("Width")).AsInteger(), 70);
        EXPECT_TRUE(r.FieldByName(QStringLiteral("Edit")).AsBoolean());
        d->show();
        const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
        QDir().mkpath(dir);
        d->grab().save(QDir(dir).filePath(QStringLiteral("month-report-setup.png")));
        d->hide();
    }

    // Through the report: OK writes the rows into the catalogue, stores it and rebuilds the pivot.
    QTimer::singleShot(0, &f, [&f] {
        // Runs inside f.Setup(), which holds the test until the set-up is closed; that is why the
        // timer is started before the call. The click on OK at the end lets Setup return.
        auto* d = f.findChild<TMReportSetupForm*>();
        ASSERT_NE(d, nullptr);
        ClientDataSet& r = *d->cdsShowData();
        ASSERT_TRUE(r.Locate(QStringLiteral("FieldName"), Variant("Price"), 0));
        r.Edit();
        r.FieldByName(QStringLiteral("Caption")).SetAsString(QStringLiteral("均价"));
        r.FieldByName(QStringLiteral("Visible")).SetAsBoolean(false);
        r.Post();
        d->btnOK()->click();
    });
    f.Setup();
    ASSERT_TRUE(c.Locate(QStringLiteral("ColumnName"), Variant("Price"), 0));
    EXPECT_EQ(c.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("均价"));
    EXPECT_FALSE(c.FieldByName(QStringLiteral("IsVisible")).AsBoolean());
    ASSERT_TRUE(c.Locate(QStringLiteral("ColumnName"), Variant("Qty"), 0));
    EXPECT_TRUE(c.FieldByName(QStringLiteral("InnerTag")).AsBoolean());   // the internal row unchanged
    EXPECT_EQ(c.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("Qty标题"));
    ClientDataSet& pivot = *f.PivotDataSet();
    // One catalogue row serves the total and all month columns of its field, so the new caption
    // appears on the month column and the hidden mark on the total.
    EXPECT_EQ(pivot.FieldByName(QStringLiteral("201211Price")).DisplayLabel(), QStringLiteral("均价"));
    EXPECT_FALSE(pivot.FieldByName(QStringLiteral("Price")).Visible());
    // The pivot was rebuilt under the changed catalogue with the same figures as in the first
    // test; hiding Price does not touch the other sums.
    EXPECT_EQ(e.Column("Amount"), (QStringList{"35.31", "1", "4"}));
    EXPECT_EQ(f.findChild<TMReportSetupForm*>(), nullptr);
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
}

TEST_P(MonthReportOnServer, ToSystemOfTheSetUpAddsCatalogueRowsWithShowNoZero)
{
    ReportEnv e{GetParam()};
    TChildMonthReportForm& f = *e.form;
    f.LoadData(true);
    // Reads the stored catalogue through a dataset of its own, so it sees what reached the server
    // and not what the form holds. The rows are sorted because the request sets no order.
    auto storedRows = [](const QString& dataObject) {
        ClientDataSet stored;
        stored.SetRemoteServer(QXDllExport::ShellConnection);
        stored.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
        stored.SetCommandText(QStringLiteral("WHERE DataObject = '") + dataObject + u'\'');
        stored.Open();
        QStringList got;
        for (stored.First(); !stored.Eof(); stored.Next())
            got << stored.FieldByName(QStringLiteral("ColumnName")).AsString() + u':' +
                       stored.FieldByName(QStringLiteral("ShowNo")).AsString();
        got.sort();
        return got;
    };
    // A data object without catalogue rows (the second group provider has
    // the same fields): every row the set-up sends is added.
    ASSERT_TRUE(storedRows(QStringLiteral("QX_TestSalesGroup2")).isEmpty());
    const bool design = QXDllExport::SysValues.DesignModule;
    QXDllExport::SysValues.DesignModule = true;
    // DesignModule is shared by the whole test program. The destructor puts the old value back on
    // every way out of the test, also after a failed assertion or an exception.
    struct Restore {
        bool value;
        ~Restore() { QXDllExport::SysValues.DesignModule = value; }
    } restore{design};
    std::unique_ptr<TMReportSetupForm> d{TQXCustomForm::Create<TMReportSetupForm>(&f)};
    d->Catalogue = f.Catalogue();
    d->ReportView = f.BandedView();
    d->SetDataSet(f.ListDataSet());
    // Differs from the form's own group provider, so the rows are stored under a name that had
    // none, and each must be added, not updated.
    d->DataObject = QStringLiteral("QX_TestSalesGroup2");
    d->LoadRows();
    d->SendToSystem();
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    const QStringList got = storedRows(QStringLiteral("QX_TestSalesGroup2"));
    EXPECT_EQ(got, (QStringList{"Amount:0", "CardCode:0", "CardName:0", "LastDate:0", "Lines:0", "Price:0"}));
}

// Amounts of six and four decimals from the server: the dataset keeps their
// decimal (SQLite stores REAL), and every text made of them is that decimal.
TEST_P(MonthReportOnServer, AwkwardAmountsStayExactFromTheServerToTheirTexts)
{
    ReportEnv e{GetParam()};
    auto& set = e.env.server.Set(QStringLiteral("demo"));
    // Clears the lines ReportEnv put in, so DocEntry can start at 1 again and match the position
    // in rows.
    set.Execute(QStringLiteral("DELETE FROM TTestSales"));
    const struct {
        const char* card;
        const char* qty;      // decimal(19, 6)
        const char* amount;   // decimal(19, 4)
    } rows[] = {
        {"C9", "0.1", "0.1"},
        {"C9", "0.2", "0.2"},
        {"C9", "0.6", "0.6"},   // in January: the total adds it on the client
        {"D3", "19.99", "19.99"},
        {"D4", "1234567.89", "1234567.89"},
        {"D5", "-0.000001", "-0.0001"},
        {"D6", "999999999.999999", "99999999999.9999"},
        {"D7", "-9999999999999.99", "-99999999999.9999"},
        {"D8", "9999999999999.99", "0.0001"},
    };
    // Becomes the row's position in rows plus one; the check below finds the expected texts by it.
    // The amounts are written into the statement as literals, not bound as values, so no
    // conversion in the test can round them. The values in the braces are evaluated from left to
    // right, so entry == 3 already sees the raised number.
    int entry = 0;
    for (const auto& r : rows)
        set.Execute(QStringLiteral("INSERT INTO TTestSales (DocEntry, DocDate, DocYear, DocMonth, CardCode, CardName, "
                                   "Qty, Amount, Price) VALUES (?, ?, ?, ?, ?, 'x', %1, %2, 0)")
                        .arg(QLatin1String(r.qty), QLatin1String(r.amount)),
                    {Variant(++entry), Variant(entry == 3 ? Day(2013, 1, 10) : Day(2012, 12, 10)),
                     Variant(entry == 3 ? 2013 : 2012), Variant(entry == 3 ? 1 : 12), Variant(QString::fromLatin1(r.card))});

    ClientDataSet ds;
    ds.SetRemoteServer(&e.env.shell->GetConnection());
    ds.SetProviderName(QStringLiteral("QX_TestSales"));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), int(std::size(rows)));
    // Looks up the expected texts by DocEntry, so the order of the records does not matter. It
    // runs on three datasets, and the trace text tells in a failure which of them it was.
    const auto check = [&](ClientDataSet& d, const char* trace) {
        SCOPED_TRACE(trace);
        for (d.First(); !d.Eof(); d.Next()) {
            const auto& r = rows[d.FieldByName(QStringLiteral("DocEntry")).AsInteger() - 1];
            platform::Field& qty = d.FieldByName(QStringLiteral("Qty"));
            platform::Field& amount = d.FieldByName(QStringLiteral("Amount"));
            EXPECT_EQ(qty.AsString(), QLatin1String(r.qty));
            EXPECT_EQ(amount.AsString(), QLatin1String(r.amount));
            EXPECT_EQ(TChildMonthReportForm::KeyTerm(QStringLiteral("Qty"), QStringLiteral("F"), qty.Value()),
                      QStringLiteral("Qty=") + QLatin1String(r.qty));
            EXPECT_EQ(TChildMonthReportForm::KeyTerm(QStringLiteral("Amount"), QStringLiteral("M"), amount.Value()),
                      QStringLiteral("Amount=") + QLatin1String(r.amount));
        }
    };
    check(ds, "from the server");
    ClientDataSet binary, xml;
    // Sends the same rows through both packet forms and back, as a value can lose digits in the
    // writing as well as in the reading.
    binary.SetData(platform::DecodePacket(platform::EncodeBinaryPacket(ds.Data())));
    xml.SetData(platform::DecodePacket(ds.XMLData().toUtf8()));
    check(binary, "binary packet");
    check(xml, "xml packet");
    // Each filter compares for equality and must find exactly one row. A value kept as a nearby
    // binary fraction could miss its own decimal, as with -0.000001.
    const struct {
        const char* filter;
        int entry;
    } filters[] = {{"Qty = 0.1", 1}, {"Amount = 0.1", 1}, {"Qty = 19.99 AND Amount = 19.99", 4},
                   {"Qty = 1234567.89", 5}, {"Qty = -0.000001", 6}, {"Amount = 99999999999.9999", 7}};
    for (const auto& f : filters) {
        ds.SetFilter(QString::fromLatin1(f.filter));
        ds.SetFiltered(true);
        ASSERT_EQ(ds.RecordCount(), 1) << f.filter;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DocEntry")).AsInteger(), f.entry) << f.filter;
        // Switched off before the next round, so that each filter starts from all the rows.
        ds.SetFiltered(false);
    }

    // The server's sums (REAL on SQLite) come as their decimal: 0.1 + 0.2 is 0.3.
    TChildMonthReportForm& form = *e.form;
    // Qty takes the place of Price among the sums, so that amounts with six decimals are totalled
    // as well as those with four.
    FillCatalogue(*form.Catalogue(), {{"CardCode", "S", true, true, false}, {"Qty", "F", false, false, true},
                                      {"Amount", "M", false, false, true}});
    form.LoadData(true);
    ASSERT_TRUE(form.PivotDataSet()->Active());
    EXPECT_EQ(e.Column("CardCode").first(), QStringLiteral("C9"));
    EXPECT_EQ(e.Column("201212Qty").first(), QStringLiteral("0.3"));
    EXPECT_EQ(e.Column("201212Amount").first(), QStringLiteral("0.3"));
    EXPECT_EQ(e.Column("20131Qty").first(), QStringLiteral("0.6"));
    // The client adds December's 0.3 and January's 0.6. Added as doubles they would give
    // 0.8999999999999999, so 0.9 is reached only when the total is kept as a decimal.
    EXPECT_EQ(e.Column("Qty").first(), QStringLiteral("0.9"));
    EXPECT_EQ(e.Column("Amount").first(), QStringLiteral("0.9"));
    // An exact comparison on purpose: the decimal total must turn into the very double that the
    // literal 0.9 stands for.
    EXPECT_EQ(form.PivotDataSet()->FieldByName(QStringLiteral("Qty")).AsFloat(), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Backends, MonthReportOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // Puts the backend's name into the test name in place of a running
                             // number. GoogleTest needs these names to be unique within the suite
                             // and made of letters, digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });
