// The trade document's line commands on the return form, on both
// backends: insert, delete and copy with their numbering, the copy's
// cleared references and processed quantities, the amendment guards, a
// failure put back with the rows padded again, the row import, the export's
// file endings and the processing fees from the customer's fee prices.

#include "documents/tests/DocLineFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "framework/QXBrowseForm.h"
#include "platform/core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace doclines;
using billtest::Warnings;

namespace {

class DocLineCommands : public DocLines {
protected:
    // Three lines of items 1, 3, 1 with quantities 1, 2, 3.
    void ThreeLines()
    {
        TypeLine(1, "A001", "1");
        TypeLine(3, "A003", "2");
        TypeLine(1, "A001", "3");
    }
    QStringList Numbers() { return dm().Lines("DocIt"); }
};

// Insert above line 1, delete in the middle and the last line: DocIt and
// ItNum follow the rows, blank rows pad the grid again.
TEST_P(DocLineCommands, InsertAndDeleteKeepTheNumbering)
{
    ThreeLines();
    dm().cdsItem.First();
    const int removed = dm().removed;
    dm().InsertLine();
    EXPECT_EQ(dm().LineCount(), 4);
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(dm().Lines("ItNum"), Numbers());
    EXPECT_EQ(dm().Lines("PartCode"), (QStringList{"", "A001", "A003", "A001"}));
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"", "1", "2", "3"}));
    EXPECT_EQ(dm().Lines("ItStatus").first(), QStringLiteral("0"));
    EXPECT_EQ(dm().cdsItem.RecNo(), 1);
    EXPECT_GT(dm().cdsItem.RecordCount(), dm().LineCount());   // a blank row follows

    // Deleting line 3 numbers the rows after it anew; only a line with an
    // item leaves the totals.
    dm().cdsItem.SetRecNo(3);
    dm().DeleteLine();
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"", "1", "3"}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(dm().Lines("ItNum"), Numbers());
    EXPECT_EQ(dm().removed - removed, 1);
    dm().cdsItem.First();
    dm().DeleteLine();
    EXPECT_EQ(dm().removed - removed, 1);
    for (int left = 2; left > 0; --left) {
        dm().cdsItem.SetRecNo(left);
        dm().DeleteLine();
    }
    EXPECT_EQ(dm().LineCount(), 0);
    EXPECT_EQ(dm().cdsItem.RecordCount(), 1);   // the padded entry row
    EXPECT_EQ(dm().Line("PartID"), QString());
    EXPECT_EQ(dm().distributed, 4);
    EXPECT_EQ(dm().SumAndHeader("ItTotalFC", "NetTotalFC"), QStringLiteral("0/0"));
    // The blank row is no line: nothing to delete, insert or copy there.
    dm().DeleteLine();
    dm().InsertLine();
    dm().CopyLine();
    EXPECT_EQ(dm().LineCount(), 0);
}

// A copy is a new line: no references, nothing processed, all still open;
// it enters the totals once. In an amendment it goes after the last line.
TEST_P(DocLineCommands, ACopyCarriesNoReferencesOrProcessedQuantities)
{
    ThreeLines();
    dm().cdsItem.First();
    for (auto [field, value] :
         {std::pair{"BaseType", Variant(8102)}, {"BaseEntry", Variant(77)}, {"BaseIt", Variant(2)}, {"BaseRef", Variant("SD1")},
          {"TargetType", Variant(8103)}, {"TargetEntry", Variant(88)}, {"BaseTypeWH", Variant(1)}, {"ItStatus", Variant("1")},
          {"OpenQty", Variant(0)}, {"OpenSum", Variant(0)},
          {"DeliveryQty", Variant(1)}, {"InvoiceQty", Variant(1)}, {"ReturnQty", Variant(1)}, {"WaitQty", Variant(1)},
          {"FreeQty", Variant(1)}, {"WastageQty", Variant(1)}, {"DistrbSum", Variant(4)}, {"DefProp0", Variant("红")}})
        dm().SetLine(field, value);
    {
        // The amount through its handler, so that the header holds it.
        Variant amount(30);
        QString errorText;
        bool error = false;
        dm().ItTotalFCChanged(amount, errorText, error);
        dm().cdsItem.Post();
    }
    const int recalculated = dm().recalculated;
    const int added = dm().added;
    dm().CopyLine();
    EXPECT_EQ(dm().LineCount(), 4);
    EXPECT_EQ(dm().cdsItem.RecNo(), 2);
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(dm().Lines("ItNum"), Numbers());
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"1", "1", "2", "3"}));
    for (const char* cleared : {"BaseType", "BaseEntry", "BaseIt", "BaseRef", "TargetType", "TargetEntry", "BaseTypeWH",
                                "WaitQty", "FreeQty", "WastageQty", "DistrbSum"})
        EXPECT_EQ(dm().Line(cleared), QString()) << cleared;
    for (const char* zero : {"DeliveryQty", "InvoiceQty", "ReturnQty", "AllocatedQty", "MakeQty", "PurQty"})
        EXPECT_EQ(dm().Line(zero), QStringLiteral("0")) << zero;
    EXPECT_EQ(dm().Line("ItStatus"), QStringLiteral("0"));
    EXPECT_EQ(dm().Line("OpenQty") + u'/' + dm().Line("OpenSum") + u'/' + dm().Line("OpenSumFC"), QStringLiteral("1/30/30"));
    EXPECT_EQ(dm().Line("DefProp0"), QStringLiteral("红"));
    EXPECT_EQ(dm().Line("PartCode"), QStringLiteral("A001"));
    EXPECT_EQ(dm().recalculated - recalculated, 1);
    EXPECT_EQ(dm().added - added, 1);
    EXPECT_EQ(dm().SumAndHeader("ItTotalFC", "NetTotalFC"), QStringLiteral("60/60"));
    // The original keeps its references.
    dm().cdsItem.First();
    EXPECT_EQ(dm().Line("BaseEntry"), QStringLiteral("77"));

    dm().Amendment = true;
    dm().ApprovedLines = 1;
    dm().cdsItem.First();
    dm().CopyLine();
    EXPECT_EQ(dm().LineCount(), 5);
    EXPECT_EQ(dm().cdsItem.RecNo(), 5);
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"1", "1", "2", "3", "1"}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "4", "5"}));
    formtest::ShowAndRender(*form, QStringLiteral("doc-line-commands.png"));
}

// An amendment's approved lines: nothing inserted before them, none
// deleted; the refusals come before anything changes.
TEST_P(DocLineCommands, AmendmentGuards)
{
    ThreeLines();
    dm().Amendment = true;
    dm().ApprovedLines = 2;
    const int removed = dm().removed;
    const auto refused = [this](void (TDocEntryDM::*command)(), int row) {
        dm().cdsItem.SetRecNo(row);
        try {
            (dm().*command)();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(refused(&TDocEntryDM::InsertLine, 2), QStringLiteral("不可以在变更凭证原行数前插入行！"));
    EXPECT_EQ(refused(&TDocEntryDM::DeleteLine, 1), QStringLiteral("变更凭证不可以删除已审核行！"));
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(dm().removed, removed);
    EXPECT_EQ(refused(&TDocEntryDM::InsertLine, 3), QString());
    EXPECT_EQ(refused(&TDocEntryDM::DeleteLine, 3), QString());
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"1", "2", "3"}));
}

// A failure inside insert, delete or copy is shown; the lines, the header
// and the line count are as before and the grid is padded again.
TEST_P(DocLineCommands, FailuresPadAgainAndKeepTheLineCount)
{
    ThreeLines();
    const int rows = dm().cdsItem.RecordCount();
    dm().failIn = QStringLiteral("合计失败");
    Warnings w;
    for (void (TDocEntryDM::*command)() : {&TDocEntryDM::DeleteLine, &TDocEntryDM::CopyLine}) {
        dm().cdsItem.SetRecNo(2);
        (dm().*command)();
        EXPECT_EQ(dm().LineCount(), 3);
        EXPECT_EQ(dm().cdsItem.RecordCount(), rows);
        EXPECT_EQ(dm().cdsItem.RecNo(), 2);
        EXPECT_EQ(dm().Lines("Qty"), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(dm().Lines("ItNum"), Numbers());
    }
    EXPECT_EQ(w.texts, (QStringList{QStringLiteral("warning:合计失败"), QStringLiteral("warning:合计失败")}));
    EXPECT_FALSE(dm().ControlsDisabled());
    // The rows work on afterwards.
    dm().failIn.clear();
    dm().cdsItem.SetRecNo(2);
    dm().DeleteLine();
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"1", "3"}));
}

// Imported rows go after the lines; a row's quantity 0 keeps the quantity
// the item gave the line, another quantity is taken where the item gave
// none; the clear-all box drops the lines first.
TEST_P(DocLineCommands, ImportKeepsTheItemsQuantityForAZeroRow)
{
    TypeLine(3, "A003", "2");
    // The import dialog's rows.
    ClientDataSet rows;
    rows.AddField(QStringLiteral("PartID"), platform::FieldType::Integer);
    for (const char* text : {"PartCode", "ItDesc", "VendeeNum", "VendorNum", "UMCode", "UMName", "PackUM", "PackUMName"})
        rows.AddField(QLatin1String(text), platform::FieldType::String, 40);
    for (int n = 0; n < 10; ++n) {
        rows.AddField(QStringLiteral("DefProp%1").arg(n), platform::FieldType::String, 40);
        rows.AddField(QStringLiteral("Factor%1").arg(n), platform::FieldType::Float);
    }
    for (const char* number : {"PackQty", "Qty", "PackUMRate", "Price", "FeePrice"})
        rows.AddField(QLatin1String(number), platform::FieldType::Float);
    rows.CreateDataSet();
    for (auto [part, code, qty, price] : {std::tuple{1, "A001", 0.0, 4.0}, std::tuple{3, "A003", 7.0, 0.0}}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("PartID")).SetAsInteger(part);
        rows.FieldByName(QStringLiteral("PartCode")).SetAsString(QLatin1String(code));
        rows.FieldByName(QStringLiteral("ItDesc")).SetAsString(QLatin1String(code) + QStringLiteral("件"));
        rows.FieldByName(QStringLiteral("Qty")).SetAsFloat(qty);
        rows.FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("PC"));
        rows.FieldByName(QStringLiteral("Price")).SetAsFloat(price);
        rows.Post();
    }
    Warnings w;
    const int added = dm().added;
    const int removed = dm().removed;
    dm().TakeImportedLines(rows, false, true);
    EXPECT_EQ(w.texts, QStringList{});
    EXPECT_EQ(dm().LineCount(), 3);
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(dm().Lines("ItNum"), Numbers());
    EXPECT_EQ(dm().Lines("PartCode"), (QStringList{"A003", "A001", "A003"}));
    EXPECT_EQ(dm().Lines("ItDesc"), (QStringList{"", "A001件", "A003件"}));
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"2", "5", "7"}));
    EXPECT_EQ(dm().Lines("OpenQty"), (QStringList{"", "5", "7"}));
    EXPECT_EQ(dm().Lines("Price"), (QStringList{"", "4", ""}));
    EXPECT_EQ(dm().Lines("ItTotalFC"), (QStringList{"", "20", ""}));
    EXPECT_EQ(dm().added - added, 2);
    EXPECT_EQ(dm().SumAndHeader("ItTotalFC", "NetTotalFC"), QStringLiteral("20/20"));
    EXPECT_EQ(dm().cdsItem.RecNo(), 1);
    EXPECT_GT(dm().cdsItem.RecordCount(), 3);
    EXPECT_TRUE(dm().LineEvents());
    EXPECT_TRUE(dm().Ready());

    dm().TakeImportedLines(rows, true, false);
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"5", "7"}));
    EXPECT_EQ(dm().Lines("Price"), (QStringList{"", ""}));
    EXPECT_EQ(dm().removed - removed, 3);
    EXPECT_EQ(dm().SumAndHeader("ItTotalFC", "NetTotalFC"), QStringLiteral("0/0"));
}

// The export's file: a typed ending of any listed kind, in any case, goes
// before the format's own; only the real lines are written and the grid
// is padded again on the row it was on.
TEST_P(DocLineCommands, ExportEndings)
{
    ThreeLines();
    dm().cdsItem.SetRecNo(2);
    const int rows = dm().cdsItem.RecordCount();
    QTemporaryDir dir;
    auto saved = TChildBrowseForm::RunExportDialog;
    struct Restore {
        decltype(saved)& was;
        ~Restore() { TChildBrowseForm::RunExportDialog = was; }
    } restore{saved};
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    };
    for (const Case& c : {Case{"lines.XLS", 1, "lines.xlsx"}, Case{"more.Xlsx", 1, "more.xlsx"},
                          Case{"plain.TXT", 4, "plain.txt"}, Case{"page.xml", 2, "page.html"}}) {
        SCOPED_TRACE(c.typed);
        TChildBrowseForm::RunExportDialog = [&](QFileDialog&, TChildBrowseForm::ExportChoice& choice) {
            choice.fileName = dir.filePath(QLatin1String(c.typed));
            choice.filterIndex = c.filter;
            return true;
        };
        dm().ExportLines();
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QLatin1String(c.written))));
        EXPECT_EQ(dm().cdsItem.RecordCount(), rows);
        EXPECT_EQ(dm().cdsItem.RecNo(), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("lines.XLS.xlsx"))));
    QFile text(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(text.readAll());
    EXPECT_EQ(content.count(QStringLiteral("A001")), 2);
    EXPECT_EQ(content.count(QStringLiteral("A003")), 1);
    EXPECT_EQ(content.trimmed().split(u'\n').size(), 4);   // the header and three lines
}

// Processing fees: the customer's latest fee up to the document date per
// property value, summed over the properties; without properties nothing
// changes; No to the question changes nothing either.
TEST_P(DocLineCommands, ProcessingFeesByProperty)
{
    Execute(QStringLiteral("INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, FeeDate, FeePrice, PartID) "
                           "VALUES (1, 9, 0, 0, 1, '红', '2026-01-01', 1.5, -1), (2, 9, 0, 0, 2, '红', '2026-03-05', 2, -1), "
                           "(3, 9, 0, 0, 3, '红', '2026-04-01', 9, -1), (4, 9, 0, 1, 1, '大', '2026-02-01', 0.25, -1), "
                           "(5, 9, 0, 2, 1, 'X', '2026-02-01', 1, -1), (6, 10, 0, 0, 1, '蓝', '2026-02-01', 5, -1)"));
    dm().SetHeader("CustomerID", Variant(9));
    dm().SetHeader("DocDate", billtest::Day(3, 5));
    TypeLine(1, "A001", "3");
    TypeLine(3, "A003", "2");
    dm().cdsItem.First();
    for (auto [field, value] : {std::pair{"DefProp0", Variant("红")}, {"DefProp1", Variant("大")}, {"DefProp2", Variant("X")},
                                {"InfPrice", Variant(10)}, {"FeePrice", Variant(0.5)}, {"DiscPrcnt", Variant(10)}})
        dm().SetLine(field, value);
    dm().cdsItem.SetRecNo(2);
    for (auto [field, value] : {std::pair{"DefProp0", Variant("蓝")}, {"InfPrice", Variant(8)}, {"FeePrice", Variant(1)}})
        dm().SetLine(field, value);
    const auto fees = [this] { return dm().Lines("FeePrice"); };
    const int moved = dm().removed + dm().added;
    Warnings w;
    {
        const PropertySetup none({}, 0);
        w.Answer({1});
        dm().UpdateLineProcessingFees();
        EXPECT_EQ(fees(), (QStringList{"0.5", "1"}));
        EXPECT_EQ(dm().removed + dm().added, moved);
    }
    const PropertySetup three({}, 3);
    w.Answer({2});
    dm().UpdateLineProcessingFees();
    EXPECT_EQ(fees(), (QStringList{"0.5", "1"}));
    w.Answer({1});
    const int removed = dm().removed;
    const int added = dm().added;
    dm().UpdateLineProcessingFees();
    EXPECT_EQ(fees(), (QStringList{"3.25", ""}));
    EXPECT_EQ(dm().Lines("FixPrice"), (QStringList{"13.25", "8"}));
    EXPECT_EQ(dm().Lines("Price"), (QStringList{"13.25", "8"}));
    EXPECT_EQ(dm().Lines("DiscPrcnt"), (QStringList{"", ""}));
    EXPECT_EQ(dm().Lines("ItTotalFC"), (QStringList{"39.75", "16"}));
    EXPECT_EQ(dm().removed - removed, 2);
    EXPECT_EQ(dm().added - added, 2);
    EXPECT_EQ(dm().SumAndHeader("ItTotalFC", "NetTotalFC"), QStringLiteral("55.75/55.75"));
    EXPECT_EQ(dm().cdsItem.RecNo(), 2);
    EXPECT_EQ(w.texts.count(QStringLiteral("question:是否按客户存货属性加工费设置更新单据行加工费？")), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, DocLineCommands, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
