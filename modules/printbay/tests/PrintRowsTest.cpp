// The row work of the print forms: heading reduction, filler rows, page
// groups per document and the template's settings.

#include "modules/printbay/PrintRows.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::FieldType;

namespace {

// An empty, open dataset. Only text fields take a size; the others pass 0.
std::unique_ptr<ClientDataSet> Rows(const QList<std::pair<const char*, FieldType>>& fields)
{
    auto ds = std::make_unique<ClientDataSet>();
    for (const auto& [name, type] : fields)
        ds->GetFieldDefs().Add(QLatin1String(name), type, type == FieldType::String ? 40 : 0);
    ds->CreateDataSet();
    return ds;
}

// Joins one field over all rows, which leaves the cursor at the end. A null reads as an empty
// text, so it shows as nothing between two commas.
QString Column(ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values.join(u',');
}

} // namespace

TEST(PrintRows, FillerRowsCompleteTheLastPage)
{
    auto ds = Rows({{"RowID", FieldType::Integer}, {"Name", FieldType::String}});
    for (int i = 1; i <= 23; ++i) {
        ds->Append();
        ds->FieldByName(QStringLiteral("RowID")).SetAsInteger(i);
        ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("行%1").arg(i));
        ds->Post();
    }
    // 23 rows at 10 a page need three pages, so 30 - 23 = 7 fillers are added and their number is
    // returned.
    EXPECT_EQ(printbay::AddListFillers(*ds, QStringLiteral("RowID"), 10, QStringLiteral("Name"), QStringLiteral("以下空白")), 7);
    EXPECT_EQ(ds->RecordCount(), 30);
    ds->RecNo();
    ds->SetRecNo(24);
    // Integer keys run on from the last real row: 23 is followed by 24.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("RowID")).AsInteger(), 24);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("以下空白"));
    ds->SetRecNo(25);
    // The marker text stands in the first filler only; the remaining ones leave the field null.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Name")).IsNull());
    // A second rendering trims the fillers first and gives the same rows.
    printbay::TrimRows(*ds, 23);
    printbay::AddListFillers(*ds, QStringLiteral("RowID"), 10, {}, {});
    EXPECT_EQ(ds->RecordCount(), 30);

    // A text key gets GUIDs; an empty list one page; no page size none.
    auto empty = Rows({{"Key", FieldType::String}});
    // No rows still make one full page, hence 10 fillers and not 0.
    EXPECT_EQ(printbay::AddListFillers(*empty, QStringLiteral("Key"), 10, {}, {}), 10);
    empty->First();
    EXPECT_TRUE(empty->FieldByName(QStringLiteral("Key")).AsString().startsWith(u'{'));
    // A list that already ends on a page boundary gets no extra page.
    EXPECT_EQ(printbay::FillerCount(20, 10), 0);
    EXPECT_EQ(printbay::FillerCount(5, 0), 0);
    EXPECT_EQ(printbay::AddListFillers(*empty, QStringLiteral("NoSuch;Key"), 10, {}, {}), 0) << "a key that names no field";
}

TEST(PrintRows, PageGroupsPerDocument)
{
    auto ds = Rows({{"DocEntry", FieldType::Integer},
                    {"DocIt", FieldType::Integer},
                    {"DocPage", FieldType::Integer},
                    {"DocPages", FieldType::Integer},
                    {"PrintGroup", FieldType::Integer},
                    {"PrintPages", FieldType::Integer},
                    {"Memo", FieldType::String}});
    // Document 1 has four rows and document 2 has two, so neither fills its last page of three.
    for (const auto& [entry, it] : {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
        ds->FieldByName(QStringLiteral("DocIt")).SetAsInteger(it);
        ds->Post();
    }
    // Each document is padded on its own: 4 rows become 6 and 2 become 3, nine in all. The fillers
    // take over their document's DocEntry and continue its DocIt.
    printbay::GroupPages(*ds, 3, true, QStringLiteral("Memo"), QStringLiteral("以下空白"));
    EXPECT_EQ(Column(*ds, "DocEntry"), QStringLiteral("1,1,1,1,1,1,2,2,2"));
    EXPECT_EQ(Column(*ds, "DocIt"), QStringLiteral("1,2,3,4,5,6,1,2,3"));
    // DocPage starts again with each document; in document 1 the row with DocIt 4 is the first of
    // page 2.
    EXPECT_EQ(Column(*ds, "DocPage"), QStringLiteral("1,1,1,2,2,2,1,1,1"));
    // PrintGroup does not start again: the two pages of document 1 are groups 1 and 2, so the
    // single page of document 2 is group 3.
    EXPECT_EQ(Column(*ds, "PrintGroup"), QStringLiteral("1,1,1,2,2,2,3,3,3"));
    EXPECT_EQ(Column(*ds, "PrintPages"), QStringLiteral("1,1,1,2,2,2,3,3,3"));
    // The page total of the row's own document, repeated on each of its rows, fillers included.
    EXPECT_EQ(Column(*ds, "DocPages"), QStringLiteral("2,2,2,2,2,2,1,1,1"));
    // One marker per document, at its first filler: the fifth row and the ninth.
    EXPECT_EQ(Column(*ds, "Memo"), QStringLiteral(",,,,以下空白,,,,以下空白"));
}

TEST(PrintRows, HeadingReducedToOneRow)
{
    auto where = Rows({{"ReportName", FieldType::String}, {"Period", FieldType::String}});
    const auto add = [&](const char* name, const char* period) {
        where->Append();
        // An empty argument leaves the field null instead of storing an empty text.
        if (*name)
            where->FieldByName(QStringLiteral("ReportName")).SetAsString(QString::fromUtf8(name));
        if (*period)
            where->FieldByName(QStringLiteral("Period")).SetAsString(QString::fromUtf8(period));
        where->Post();
    };
    add("", "");
    add("", "2013-01");
    add("总分类账", "2013-02");
    // Of the three rows the one kept is the third, the only one with a ReportName; the second has
    // a Period alone and is dropped.
    printbay::ReduceHeading(*where);
    ASSERT_EQ(where->RecordCount(), 1);
    EXPECT_EQ(where->FieldByName(QStringLiteral("Period")).AsString(), QStringLiteral("2013-02"));
}

TEST(PrintRows, SettingsFromTheTemplatesVariables)
{
    platform::report::Report report;
    // No AddNullRow: added unquoted in 自定义; a quoted page size is none.
    report.AddVariable(QStringLiteral("自定义"), QStringLiteral("PageItemCount"), QStringLiteral("'10'"));
    // Reading also writes: the missing AddNullRow is added to the report itself, as the checks
    // below show.
    printbay::TemplateSettings s = printbay::ReadSettings(report);
    // The value keeps its quotes, so '10' does not read as a number and counts as no page size.
    EXPECT_EQ(s.pageItemCount, 0);
    EXPECT_TRUE(s.FillerRows());
    EXPECT_EQ(report.VariablesOf(QStringLiteral("自定义")).contains(QStringLiteral("AddNullRow")), true);
    EXPECT_EQ(report.Variable(QStringLiteral("AddNullRow")), QStringLiteral("1"));
    // A template that writes '1' itself gets no filler rows.
    report.SetVariable(QStringLiteral("AddNullRow"), QStringLiteral("'1'"));
    report.SetVariable(QStringLiteral("PageItemCount"), QStringLiteral("10"));
    // The settings are a copy taken at the call, so changed variables need a second read.
    s = printbay::ReadSettings(report);
    EXPECT_EQ(s.pageItemCount, 10);
    // The quotes decide: the unquoted 1 above turned the fillers on, '1' turns them off.
    EXPECT_FALSE(s.FillerRows());
}
