// The trade document's line summary from the layout file of the column
// set-up, and the copy of a source document's line into the current line.

#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/EntryFormBase.h"
#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/TestSales.h"
#include "framework/common/DocSetupForm.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using salestest::TTestSalDM;

// Types item lines into a sales document and checks two things the module derives from them or
// into them. The summary test fills cdsItem, writes a layout file, has BuildLineSummary rebuild
// cdsSum from both and reads that back column by column. The copy test builds a one-row source
// dataset by hand, has CopySourceLine take it over and reads the current row of cdsItem. The file
// must be written between the two summary builds, as the first one checks the result without it.
class DocLineSummary : public salestest::SalesFixture {
protected:
    // The item goes into the row just past the counted lines, so on a new document it is row 1.
    // The cursor has to move first, because AddItemLine gets no row number.
    static void AddLine(TTestSalDM& dm, int partID)
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.AddItemLine(partID);
    }
    // The summary layout file of the type's line view 0.
    static QString LayoutPath(int objType)
    {
        return TDocSetupForm::SetupFileName(
            TEntryFormBase::ColumnLayoutPath(QXFrame::GetInstallPath(), QXDllExport::SysValues.Language, objType, 0));
    }
    // Values come back in row order, so a comparison also checks the order of the groups. The
    // cursor is left at the end, which does no harm as each call starts with First.
    static QStringList Column(ClientDataSet& sum, const char* field)
    {
        QStringList out;
        for (sum.First(); !sum.Eof(); sum.Next())
            out << sum.FieldByName(QLatin1String(field)).AsString();
        return out;
    }
};

// Lines that agree in item and warehouse (an empty warehouse by the field
// SumNullTo names) become one row, numbered in order; numbers are summed,
// texts joined, "AVG" is the group's mean (10, 20, 30: 20), "COUNT" the
// lines, "MAX" and "MIN" the extremes. Without a layout file the summary
// is empty; the current line is kept.
TEST_P(DocLineSummary, GroupsByKeysAndAggregates)
{
    TTestSalDM dm(8102);
    dm.NewDocument();
    struct Line {
        Variant wh, ft;
        int qty, price, fix, disc;
        const char* desc;
    };
    const Variant null = Variant::Null();
    // The fourth line returns to W1 after a W2 line, so grouping has to gather lines that are not
    // neighbours. The fifth has no warehouse and carries W2 in FTCode, which puts it with the
    // third: quantity 4 + 5 = 9.
    const Line lines[] = {{Variant("W1"), Variant("01"), 1, 10, 10, 5, "甲"}, {Variant("W1"), Variant("01"), 2, 20, 30, 2, "乙"},
                          {Variant("W2"), Variant("01"), 4, 7, 7, 0, "丁"},   {Variant("W1"), Variant("01"), 3, 30, 20, 3, "丙"},
                          {null, Variant("W2"), 5, 9, 9, 0, "戊"}};
    for (const Line& l : lines) {
        AddLine(dm, 2);
        // Read after AddLine, when the count already includes the new line.
        const int row = dm.LineCount();
        for (const auto& [field, value] :
             {std::pair{"WHCode", l.wh}, {"FTCode", l.ft}, {"Qty", Variant(l.qty)}, {"Price", Variant(l.price)},
              {"FixPrice", Variant(l.fix)}, {"DiscPrcnt", Variant(l.disc)}, {"ItDesc", Variant(QString::fromUtf8(l.desc))}})
            dm.SetLine(row, field, value);
    }
    // A middle row, so that a cursor left on the first or last line would show in the RecNo check
    // below.
    dm.cdsItem.SetRecNo(3);
    dm.BuildLineSummary();
    EXPECT_TRUE(dm.cdsSum.Active());
    EXPECT_EQ(dm.cdsSum.RecordCount(), 0);   // no layout file yet

    ASSERT_FALSE(LayoutPath(8102).isEmpty());
    // Each entry gives the field, whether it is a key, the field that stands in for an empty key,
    // and the aggregate. All lines hold item 2, so here only the warehouse separates the groups.
    formtest::WriteSummaryLayout(LayoutPath(8102), {{"PartID", true, "", ""},
                                                    {"WHCode", true, "FTCode", ""},
                                                    {"Qty", false, "", "SUM"},
                                                    {"Price", false, "", "AVG"},
                                                    {"ItDesc", false, "", "SUM"},
                                                    {"PartCode", false, "", "COUNT"},
                                                    {"FixPrice", false, "", "MAX"},
                                                    {"DiscPrcnt", false, "", "MIN"},
                                                    {"ItNum", false, "", "SUM"}});
    dm.BuildLineSummary();
    ClientDataSet& sum = dm.cdsSum;
    EXPECT_EQ(Column(sum, "WHCode"), (QStringList{"W1", "W2"}));
    // The row number wins over the SUM the layout asks for; DocIt and DocEntry are filled although
    // the layout does not list them.
    EXPECT_EQ(Column(sum, "ItNum"), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(sum, "DocIt"), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(sum, "Qty"), (QStringList{"6", "9"}));
    // A plain mean over lines, not weighted by quantity: (7 + 9) / 2 = 8 for W2.
    EXPECT_EQ(Column(sum, "Price"), (QStringList{"20", "8"}));
    EXPECT_EQ(Column(sum, "ItDesc"), (QStringList{"甲乙丙", "丁戊"}));
    EXPECT_EQ(Column(sum, "PartCode"), (QStringList{"3", "2"}));
    // The extremes 30 and 2 of the W1 group sit in its middle line, so taking the first or last
    // value would fail.
    EXPECT_EQ(Column(sum, "FixPrice"), (QStringList{"30", "9"}));
    EXPECT_EQ(Column(sum, "DiscPrcnt"), (QStringList{"2", "0"}));
    EXPECT_EQ(Column(sum, "DocEntry"), (QStringList{dm.Header("DocEntry"), dm.Header("DocEntry")}));
    EXPECT_EQ(dm.cdsItem.RecNo(), 3);
    EXPECT_TRUE(dm.Ready());
    EXPECT_TRUE(dm.LineEvents());
    EXPECT_FALSE(dm.Loading());
}

// A source line taken over: its open quantity with the price of its total
// over its quantity (factors only of an untouched line); a foreign-currency
// line in the document's currency at the line rate over the document rate;
// an order's line is its own order reference.
TEST_P(DocLineSummary, CopySourceLine)
{
    ClientDataSet source;
    for (const char* name : {"PartCode", "ItDesc", "UMCode", "ItCur", "FormatStr", "DocNum", "OrdRef", "WHCode", "FTCode"})
        source.AddField(QLatin1String(name), FieldType::String, 30);
    for (const char* name : {"DeciDigit", "ObjType", "ItNum", "DocEntry", "DocIt", "OrdEntry", "OrdIt", "TaxID"})
        source.AddField(QLatin1String(name), FieldType::Integer);
    for (const char* name : {"Qty", "OpenQty", "FixPrice", "Price", "ExchRate", "ItTotal", "ItTotalFC", "DiscPrcnt",
                             "TaxPrcnt", "Factor0", "PackUMRate"})
        source.AddField(QLatin1String(name), FieldType::Float);
    source.AddField(QStringLiteral("DocDate"), FieldType::DateTime);
    source.CreateDataSet();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Variant>> row;
        // Expected field texts; an empty text stands for a field left blank.
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // First case: 100 / 10 gives price 10 instead of the stored 25, and with 4 of 10 open Factor0
    // is dropped. Second: 10 * 7.1 = 71, 9 * 7.1 = 63.9, with 13% tax 72.207; it is fully open, so
    // Factor0 stays. Third: 12 / 2 = 6, which is 8 less 25%, and OrdEntry comes from the line's
    // own DocEntry.
    const std::vector<Case> cases{
        {"processed delivery line",
         {{"Qty", Variant(10)}, {"OpenQty", Variant(4)}, {"FixPrice", Variant(25)}, {"Price", Variant(25)},
          {"ItTotal", Variant(100)}, {"ItTotalFC", Variant(100)}, {"ItCur", Variant("RMB")}, {"ExchRate", Variant(1)},
          {"Factor0", Variant(3)}, {"ObjType", Variant(8102)}, {"DocNum", Variant("SD001")}, {"ItNum", Variant(3)},
          {"DocEntry", Variant(500)}, {"DocIt", Variant(3)}, {"OrdEntry", Variant(55)}, {"OrdRef", Variant("SO9-1")},
          {"PackUMRate", Variant(1)}, {"WHCode", Variant("W7")}, {"FTCode", Variant("02")}},
         {{"Qty", "4"}, {"OpenQty", "4"}, {"WaitQty", "4"}, {"Price", "10"}, {"FixPrice", "10"}, {"Factor0", ""},
          {"BaseType", "8102"}, {"BaseRef", "SD001-3"}, {"BaseEntry", "500"}, {"BaseIt", "3"}, {"OrdEntry", "55"},
          {"OrdRef", "SO9-1"}, {"WHCode", "W7"}, {"FTCode", "02"}}},
        {"dollar line into a local-currency document",
         {{"Qty", Variant(5)}, {"OpenQty", Variant(5)}, {"FixPrice", Variant(10)}, {"Price", Variant(9)},
          {"DiscPrcnt", Variant(10)}, {"TaxPrcnt", Variant(13)}, {"ItCur", Variant("USD")}, {"ExchRate", Variant(7.1)},
          {"DeciDigit", Variant(2)}, {"Factor0", Variant(3)}},
         {{"FixPrice", "71"}, {"Price", "63.9"}, {"TaxPrice", "72.207"}, {"DiscPrcnt", "10"}, {"ItCur", "RMB"},
          {"ExchRate", "1"}, {"Factor0", "3"}}},
        {"order line",
         {{"Qty", Variant(2)}, {"OpenQty", Variant(2)}, {"FixPrice", Variant(8)}, {"Price", Variant(6)},
          {"DiscPrcnt", Variant(25)}, {"ItTotal", Variant(12)}, {"ItTotalFC", Variant(12)}, {"ObjType", Variant(8101)}, {"DocNum", Variant("SO7")},
          {"ItNum", Variant(1)}, {"DocEntry", Variant(70)}, {"DocIt", Variant(1)},
          {"DocDate", Variant(platform::DateTime::FromDate(QDate(2026, 2, 1)))}},
         {{"Price", "6"}, {"FixPrice", "8"}, {"ItCur", "RMB"}, {"OrdEntry", "70"}, {"OrdIt", "1"}, {"OrdRef", "SO7-1"},
          {"OrdDate", "2026-02-01T00:00:00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's row but keeps the fields, so whatever a case does not list is
        // null.
        source.EmptyDataSet();
        source.Append();
        for (const auto& [field, value] : c.row)
            source.FieldByName(QLatin1String(field)).SetValue(value);
        source.Post();
        // A new document for each case, so no line or reference carries over.
        TTestSalDM dm(8102);
        dm.NewDocument();
        AddLine(dm, 2);
        // The copy writes into the current line, so the cursor must be on the line just added.
        dm.cdsItem.SetRecNo(1);
        dm.CopySourceLine(source, false);
        for (const auto& [field, value] : c.expected) {
            SCOPED_TRACE(field);
            const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
            // Dates are compared in ISO form, independent of how AsString would write them.
            const QString shown = f.DataType() == FieldType::DateTime && !f.IsNull()
                                      ? f.AsDateTime().ToQDateTime().toString(Qt::ISODate)
                                      : f.AsString();
            EXPECT_EQ(shown.toStdString(), std::string(value));
        }
    }
}

// Runs both tests once for each backend, with the backend's text as the name suffix.
INSTANTIATE_TEST_SUITE_P(Backends, DocLineSummary, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
