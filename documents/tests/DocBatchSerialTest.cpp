// The batch and serial records a trade document's save writes when it moves
// stock at once, on the sales module over the test document's tables, on
// both backends: receipts making stock-in records and serial numbers,
// issues first in first out, a second save updating its records, serial
// lists with gaps, duplicates and numbers in stock, and two sessions
// issuing one batch.

#include "documents/entry/BatchSerialRecords.h"
#include "documents/tests/TestSales.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/PartLineRules.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using salestest::TTestSalDM;

class DocBatchSerial : public salestest::SalesFixture {
protected:
    QString Value(const QString& sql) { return Stored(sql).ToString(); }
    // A new document of customer 9 moving stock at once in direction mark,
    // with lines of item 3 (quantity, batch number, serial numbers), saved.
    struct LineSpec {
        const char* qty;
        const char* batchNo;
        const char* serials;
    };
    static void Fill(TTestSalDM& dm, std::initializer_list<LineSpec> lines)
    {
        int row = 0;
        for (const LineSpec& l : lines) {
            dm.cdsItem.SetRecNo(dm.LineCount() + 1);
            dm.AddItemLine(3);
            dm.cdsItem.SetRecNo(++row);
            QString text;
            bool error = false;
            Variant q{QString::fromLatin1(l.qty)};
            dm.QtyChanged(q, text, error);
            Variant p{QStringLiteral("2")};
            dm.PriceChanged(p, text, error);
            ASSERT_FALSE(error) << text.toStdString();
            dm.cdsItem.Edit();
            dm.cdsItem.FieldByName(QStringLiteral("BatchNo")).SetAsString(QLatin1String(l.batchNo));
            dm.cdsItem.FieldByName(QStringLiteral("SerialNum")).SetAsString(QLatin1String(l.serials));
            dm.cdsItem.FieldByName(QStringLiteral("CuxUM")).SetAsString(QStringLiteral("PC"));
            dm.cdsItem.FieldByName(QStringLiteral("BaseUM")).SetAsString(QStringLiteral("PC"));
            dm.cdsItem.Post();
        }
    }
    void Start(TTestSalDM& dm, const char* mark)
    {
        dm.NewDocument();
        dm.SelectCustomerByID(9);
        dm.ImmediateStock = true;
        dm.StockMark = QLatin1String(mark);
    }
    // Stock-in records of batch B1 at W1: (id, open quantity, made on).
    void StockIn(std::initializer_list<std::tuple<int, int, const char*>> records)
    {
        for (auto [id, qty, made] : records) {
            Execute(QStringLiteral("INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, "
                                   "Qty, OpenQty, Bearing, State, BatchNo) VALUES (%1, 3511, %1, 1, 3, '01', 'W1', 'PC', %2, 0, "
                                   "'A', 'AC', 'B1')")
                        .arg(id)
                        .arg(qty));
            Execute(QStringLiteral("INSERT INTO T0101071 (BatchRecID, BatchDocID, Qty, OpenQty, UMCode, FTCode, WHCode, "
                                   "RecState, BatchNo, MakeDate) VALUES (%1, %1, %2, %2, 'PC', '01', 'W1', 'A', 'B1', '%3')")
                        .arg(id)
                        .arg(qty)
                        .arg(QLatin1String(made)));
        }
    }
    static QStringList Units() { return billtest::SerialUnits(3, false); }
};

// The splitting helper of bills and documents: blanks trimmed, empty
// pieces skipped, the first number given twice reported.
TEST(SerialNumberList, SplitsTrimsAndReportsTheFirstDuplicate)
{
    const struct {
        const char* text;
        QStringList numbers;
        const char* duplicate;
    } cases[] = {
        {"S1;;S3", {"S1", "S3"}, ""},
        {" S1 ; S2;", {"S1", "S2"}, ""},
        {"", {}, ""},
        {"S1;S2;S1;S2", {"S1", "S2"}, "S1"},
    };
    for (const auto& c : cases) {
        QString duplicate = QStringLiteral("x");
        EXPECT_EQ(TBatchSerialRecords::SerialNumbers(QString::fromLatin1(c.text), &duplicate), c.numbers) << c.text;
        EXPECT_EQ(duplicate, QLatin1String(c.duplicate)) << c.text;
    }
}

// Issue of 10 from batch B1 with stock-ins of 6 (older) and 8: out-records
// of 6 and 4, stock-ins left at 0 and 4; a second line of 10 finds only the
// 4 and keeps 6 open on its record. Saving again updates the two records
// (quantity, cost, price) without adding any and allocates nothing twice.
TEST_P(DocBatchSerial, IssueFirstInFirstOutAndASecondSave)
{
    Execute(QStringLiteral("UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3"));
    StockIn({{901, 8, "2026-05-03"}, {902, 6, "2026-05-01"}});
    TTestSalDM dm(8104);
    Start(dm, "D");
    Fill(dm, {{"10", "B1", ""}, {"10", "B1", ""}});
    ASSERT_TRUE(dm.SaveDocument()) << dm.ValidationText.toStdString();
    const int entry = dm.CurrentEntry();
    const auto records = [&] {
        return Value(QStringLiteral("SELECT COUNT(*) FROM T0101070 WHERE ObjType = 8104 AND EntryID = %1").arg(entry));
    };
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT OutQty FROM T0101072 WHERE BatchRecID = 902", "6"},
        {"SELECT SUM(OutQty) FROM T0101072 WHERE BatchRecID = 901", "8"},
        {"SELECT OpenQty FROM T0101071 WHERE BatchRecID = 902", "0"},
        {"SELECT OpenQty FROM T0101071 WHERE BatchRecID = 901", "0"},
        {"SELECT OpenQty FROM T0101070 WHERE ObjType = 8104 AND ItID = 1", "0"},
        {"SELECT OpenQty FROM T0101070 WHERE ObjType = 8104 AND ItID = 2", "6"},
        {"SELECT Price FROM T0101070 WHERE ObjType = 8104 AND ItID = 1", "2"},
        {"SELECT Bearing FROM T0101070 WHERE ObjType = 8104 AND ItID = 1", "D"},
        {"SELECT TargetName FROM T0101070 WHERE ObjType = 8104 AND ItID = 1", "华东贸易"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(Value(QString::fromLatin1(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    EXPECT_EQ(records(), QStringLiteral("2"));

    // Second save: line 1 now 5 at price 3.
    dm.cdsItem.SetRecNo(1);
    QString text;
    bool error = false;
    Variant q{QStringLiteral("5")};
    dm.QtyChanged(q, text, error);
    Variant p{QStringLiteral("3")};
    dm.PriceChanged(p, text, error);
    ASSERT_TRUE(dm.SaveDocument()) << dm.ValidationText.toStdString();
    EXPECT_EQ(records(), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("SELECT Qty FROM T0101070 WHERE ObjType = 8104 AND ItID = 1")), QStringLiteral("5"));
    EXPECT_EQ(Value(QStringLiteral("SELECT Price FROM T0101070 WHERE ObjType = 8104 AND ItID = 1")), QStringLiteral("3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101072")), QStringLiteral("3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT MIN(OpenQty) FROM T0101071")), QStringLiteral("0"));
}

// Issue of 10 with only 7 open in the batch: one out-record of 7, 3 left
// open on the document record.
TEST_P(DocBatchSerial, IssueBeyondTheBatchKeepsTheRestOpen)
{
    Execute(QStringLiteral("UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3"));
    StockIn({{901, 7, "2026-05-03"}});
    TTestSalDM dm(8104);
    Start(dm, "D");
    Fill(dm, {{"10", "B1", ""}});
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(Value(QStringLiteral("SELECT OutQty FROM T0101072")), QStringLiteral("7"));
    EXPECT_EQ(Value(QStringLiteral("SELECT OpenQty FROM T0101070 WHERE ObjType = 8104")), QStringLiteral("3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT OpenQty FROM T0101071")), QStringLiteral("0"));
}

// A receipt of a batch line makes its stock-in record with the whole
// quantity open at the line's price.
TEST_P(DocBatchSerial, ReceiptMakesTheStockInRecord)
{
    Execute(QStringLiteral("UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3"));
    TTestSalDM dm(8104);
    Start(dm, "A");
    Fill(dm, {{"4", "B7", ""}});
    ASSERT_TRUE(dm.SaveDocument());
    for (auto [field, expected] : {std::pair{"Qty", "4"}, {"OpenQty", "4"}, {"BatchNo", "B7"}, {"RecState", "A"}, {"Price", "2"}})
        EXPECT_EQ(Value(QStringLiteral("SELECT %1 FROM T0101071").arg(QLatin1String(field))), QLatin1String(expected)) << field;
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101070")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT OpenQty FROM T0101070")), QStringLiteral("0"));
}

// Receipt of 3 with "S1;;S2": inner numbers A00000001 to A00000003 of a new
// counter left at 4, S1 and S2 on the first two. A list naming a number
// twice, and a receipt of a number in stock, are refused naming it and
// store nothing; an issue takes S1 and skips S9, which is not in stock.
TEST_P(DocBatchSerial, SerialNumbers)
{
    Execute(QStringLiteral("UPDATE T0101010 SET IsSerialNumber = 1 WHERE PartID = 3"));
    {
        TTestSalDM dm(8104);
        Start(dm, "A");
        Fill(dm, {{"3", "", "S1;;S2"}});
        ASSERT_TRUE(dm.SaveDocument());
    }
    EXPECT_EQ(Units(), (QStringList{QStringLiteral("A00000001/S1/in"), QStringLiteral("A00000002/S2/in"),
                                    QStringLiteral("A00000003//in")}));
    EXPECT_EQ(Value(QStringLiteral("SELECT SeriNo FROM T0101077 WHERE PartID = 3")), QStringLiteral("4"));

    const struct {
        const char* serials;
        const char* refusal;
    } refused[] = {
        {"S5;S6;S5", "第1行的序列号“S5”重复。"},
        {"S7;S2", "存货“A003”的序列号“S2”已在库存中。"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.serials);
        TTestSalDM dm(8104);
        Start(dm, "A");
        Fill(dm, {{"2", "", r.serials}});
        try {
            dm.SaveDocument();
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(r.refusal));
        }
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101076")), QStringLiteral("3"));
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101075")), QStringLiteral("1"));
    }

    TTestSalDM dm(8104);
    Start(dm, "D");
    Fill(dm, {{"2", "", "S9;S1"}});
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(Units().value(0), QStringLiteral("A00000001/S1/out"));
    EXPECT_EQ(Value(QStringLiteral("SELECT OpenQty FROM T0101075 WHERE Bearing = 'D'")), QStringLiteral("1"));
}

// Of two sessions issuing 6 each from a batch of 8, the one whose stock-in
// record changed after it read it fails with the conflict text and its
// whole save rolls back (the other session's change goes with it here, as
// it ran inside this save's transaction).
TEST_P(DocBatchSerial, TwoSessionsIssuingOneBatch)
{
    Execute(QStringLiteral("UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3"));
    StockIn({{901, 8, "2026-05-03"}});
    class TRacingDM : public TTestSalDM {
    public:
        using TTestSalDM::TTestSalDM;
        std::function<void()> beforeSend;
        void PostBatchSerialRecords() override
        {
            if (beforeSend)
                std::exchange(beforeSend, {})();
            TTestSalDM::PostBatchSerialRecords();
        }
    };
    TRacingDM late(8104);
    Start(late, "D");
    Fill(late, {{"6", "B1", ""}});
    // The other session's issue of 6 lands after this save read the batch.
    late.beforeSend = [] {
        QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 3521\n-- writes: T0101071\n"
                                                 "UPDATE T0101071 SET OpenQty = 2 WHERE BatchRecID = 901"));
    };
    try {
        late.SaveDocument();
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("其他用户已修改凭证。"));
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 901")), QStringLiteral("8"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101072")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101070 WHERE ObjType = 8104")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DocBatchSerial, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
