// The serial dialogs' rules on local datasets: system numbers (defaults,
// more digits than the length), "更新系统编号" on a record of 3 with 5 rows,
// the checks before a save, and ticking, automatic selection and reset in
// the picker.

#include "modules/tagledger/SerialRules.h"

#include "modules/stockissue/tests/LocalDataSets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::FieldType;

using stockissuetest::Make;
using stockissuetest::Text;

TEST(SerialNumbering, SystemNumbers)
{
    // The cases cover padding, a number longer than the length (1234 with 3 digits stays whole),
    // an empty prefix, and a length of 0, which adds no zeros.
    const struct {
        const char* prefix;
        qint64 n;
        int digits;
        const char* text;
    } cases[] = {{"A", 1, 8, "A00000001"}, {"X", 1234, 3, "X1234"}, {"", 42, 4, "0042"}, {"SN-", 7, 0, "SN-7"}};
    for (const auto& c : cases)
        EXPECT_EQ(tagledger::SystemNumber(QLatin1String(c.prefix), c.n, c.digits), QLatin1String(c.text)) << c.text;
}

class SerialReceipt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record needs every field that StartRow copies. FTCode, WHCode and Price stay null,
        // so new rows receive nulls there.
        Make(record, {{"SeriDocID", FieldType::Integer}, {"PartID", FieldType::Integer},
                      {"PartCode", FieldType::WideString}, {"FTCode", FieldType::WideString},
                      {"WHCode", FieldType::WideString}, {"Price", FieldType::Float},
                      {"Qty", FieldType::Float}, {"OpenQty", FieldType::Float}});
        record.Append();
        record.FieldByName(QStringLiteral("SeriDocID")).SetAsInteger(5);
        record.FieldByName(QStringLiteral("PartID")).SetAsInteger(3);
        record.FieldByName(QStringLiteral("PartCode")).SetAsString(QStringLiteral("A003"));
        // Three units: the numbering renews or appends exactly three rows in the tests below.
        record.FieldByName(QStringLiteral("Qty")).SetAsFloat(3);
        record.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(3);
        record.Post();
        Make(rows, {{"SeriRecID", FieldType::Integer}, {"SeriDocID", FieldType::Integer},
                    {"PartID", FieldType::Integer}, {"PartCode", FieldType::WideString},
                    {"FTCode", FieldType::WideString}, {"WHCode", FieldType::WideString},
                    {"Price", FieldType::Float}, {"RecState", FieldType::WideString},
                    {"OutTag", FieldType::Boolean}, {"InnerNo", FieldType::WideString},
                    {"SeriNo", FieldType::WideString}});
        // Left empty, so that a test can let EnsureNumbering add the default row or append one of
        // its own.
        Make(numbering, {{"PartID", FieldType::Integer}, {"SeriStr", FieldType::WideString},
                         {"SeriNo", FieldType::Integer}, {"SeriLength", FieldType::Integer}});
    }
    QStringList InnerNumbers()
    {
        // The walk leaves the cursor at the end, so a test must position rows again before reading
        // a single row.
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out << Text(rows, "InnerNo");
        return out;
    }
    ClientDataSet record{QStringLiteral("cdsRecord")};
    ClientDataSet rows{QStringLiteral("cdsRows")};
    ClientDataSet numbering{QStringLiteral("cdsSerialNo")};
};

// A first entry numbers from 1 with prefix "A" and 8 digits; the numbering
// row holds the next number.
TEST_F(SerialReceipt, FirstEntryWithoutANumberingRow)
{
    // This must come first, since UpdateSystemNumbers reads the prefix, length and counter from
    // the numbering row.
    tagledger::EnsureNumbering(numbering, 3);
    tagledger::UpdateSystemNumbers(record, rows, numbering);
    EXPECT_EQ(InnerNumbers(), (QStringList{"A00000001", "A00000002", "A00000003"}));
    // Numbers 1 to 3 are used, so 4 is the next.
    EXPECT_EQ(numbering.FieldByName(QStringLiteral("SeriNo")).AsInteger(), 4);
    EXPECT_EQ(record.FieldByName(QStringLiteral("OpenQty")).AsFloat(), 0);
    rows.First();
    // The dataset was empty before the first append, which gives −0 − 1 = −1; the document id 5 is
    // the record's.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SeriRecID")).AsInteger(), -1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SeriDocID")).AsInteger(), 5);
    EXPECT_EQ(Text(rows, "RecState"), QStringLiteral("A"));
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("OutTag")).AsBoolean());
    // An existing row is kept.
    tagledger::EnsureNumbering(numbering, 3);
    EXPECT_EQ(numbering.RecordCount(), 1);
}

// Quantity 3 and 5 rows: rows 1 to 3 are renumbered, 4 and 5 kept.
TEST_F(SerialReceipt, UpdateOnThreeOfFiveRows)
{
    // The ids 101 to 105 and the OLD numbers stand for rows entered earlier, so the update edits
    // them and appends none.
    for (int i = 1; i <= 5; ++i) {
        rows.Append();
        rows.FieldByName(QStringLiteral("SeriRecID")).SetAsInteger(100 + i);
        rows.FieldByName(QStringLiteral("InnerNo")).SetAsString(QStringLiteral("OLD%1").arg(i));
        rows.Post();
    }
    numbering.Append();
    numbering.FieldByName(QStringLiteral("PartID")).SetAsInteger(3);
    numbering.FieldByName(QStringLiteral("SeriStr")).SetAsString(QStringLiteral("K"));
    numbering.FieldByName(QStringLiteral("SeriNo")).SetAsInteger(1234);
    // A length below the four digits of 1234, so the numbers come out without padding or cutting.
    numbering.FieldByName(QStringLiteral("SeriLength")).SetAsInteger(3);
    numbering.Post();
    tagledger::UpdateSystemNumbers(record, rows, numbering);
    EXPECT_EQ(InnerNumbers(), (QStringList{"K1234", "K1235", "K1236", "OLD4", "OLD5"}));
    // 1234 plus the quantity of 3; rows 4 and 5 use up no numbers.
    EXPECT_EQ(numbering.FieldByName(QStringLiteral("SeriNo")).AsInteger(), 1237);
    // Five rows for a quantity of 3 are refused before a save.
    EXPECT_EQ(tagledger::CheckSerials(record, rows), QStringLiteral("序列号的行数不能大于数量 3。"));
}

TEST_F(SerialReceipt, ChecksBeforeASave)
{
    // Each case gives the serial numbers of the three rows and the expected message, empty when
    // the rows may be saved. In the last one S1 stands in rows 1 and 3, and the later row is
    // named.
    const struct {
        const char* serials[3];
        const char* refusal;
    } cases[] = {
        {{"S1", "S2", "S3"}, ""},
        {{"S1", "", ""}, ""},   // empty serial numbers are allowed
        {{"S1", "S2", "S1"}, "第3行的序列号“S1”重复。"},
    };
    // The numbering creates the three rows with distinct system numbers, so only the serial
    // numbers can cause a refusal in the loop.
    tagledger::EnsureNumbering(numbering, 3);
    tagledger::UpdateSystemNumbers(record, rows, numbering);
    for (const auto& c : cases) {
        int i = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            rows.Edit();
            // The index stays within the array because the quantity of 3 produced exactly three
            // rows.
            rows.FieldByName(QStringLiteral("SeriNo")).SetAsString(QString::fromUtf8(c.serials[i++]));
            rows.Post();
        }
        EXPECT_EQ(tagledger::CheckSerials(record, rows), QString::fromUtf8(c.refusal)) << c.refusal;
    }
    // The last case left S1, S2, S1, so row 3 still repeats a serial number. The check walks row
    // by row and meets the repeated system number in row 2 first, which is why that message is
    // expected.
    rows.SetRecNo(2);
    rows.Edit();
    rows.FieldByName(QStringLiteral("InnerNo")).SetAsString(QStringLiteral("A00000001"));
    rows.FieldByName(QStringLiteral("SeriNo")).SetAsString(QStringLiteral("S2"));
    rows.Post();
    EXPECT_EQ(tagledger::CheckSerials(record, rows), QStringLiteral("第2行的系统编号“A00000001”重复。"));
}

class SerialIssue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ticking, automatic selection and reset read only these three fields; the plant,
        // warehouse and item matter to CandidateCommand alone.
        Make(issue, {{"SeriDocID", FieldType::Integer}, {"Qty", FieldType::Float}, {"OpenQty", FieldType::Float}});
        issue.Append();
        // Differs from the candidate ids 1 to 3, so a link holding the wrong id would show.
        issue.FieldByName(QStringLiteral("SeriDocID")).SetAsInteger(60);
        // Two units against three candidates, so a full selection still leaves one untaken.
        issue.FieldByName(QStringLiteral("Qty")).SetAsFloat(2);
        issue.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(2);
        issue.Post();
        Make(candidates, {{"SeriRecID", FieldType::Integer}, {"InnerNo", FieldType::WideString},
                          {"OutTag", FieldType::Boolean}, {"OutSeriDocID", FieldType::Integer}});
        // OutTag and OutSeriDocID stay null, which the rules treat as not ticked and not linked.
        for (int i = 1; i <= 3; ++i) {
            candidates.Append();
            candidates.FieldByName(QStringLiteral("SeriRecID")).SetAsInteger(i);
            candidates.FieldByName(QStringLiteral("InnerNo")).SetAsString(QStringLiteral("A%1").arg(i));
            candidates.Post();
        }
    }
    // The InnerNo of the ticked candidates, each checked against the issue.
    QStringList Ticked()
    {
        // Moves the cursor to the end, so a test must choose a row again before calling Tick.
        QStringList out;
        for (candidates.First(); !candidates.Eof(); candidates.Next()) {
            const bool on = candidates.FieldByName(QStringLiteral("OutTag")).AsBoolean();
            // Tick and link must go together: a ticked row has an OutSeriDocID, an unticked one
            // has none.
            EXPECT_EQ(candidates.FieldByName(QStringLiteral("OutSeriDocID")).IsNull(), !on);
            if (on)
                out << Text(candidates, "InnerNo");
        }
        return out;
    }
    double Open() const { return issue.FieldByName(QStringLiteral("OpenQty")).AsFloat(); }
    ClientDataSet issue{QStringLiteral("cdsIssue")};
    ClientDataSet candidates{QStringLiteral("cdsSelect")};
};

TEST_F(SerialIssue, TickUntickAutoSelectAndReset)
{
    // Tick works on the current row, here A2.
    candidates.SetRecNo(2);
    tagledger::Tick(issue, candidates, true);
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(candidates.FieldByName(QStringLiteral("OutSeriDocID")).AsInteger(), 60);
    candidates.SetRecNo(2);
    tagledger::Tick(issue, candidates, true);   // ticked already: nothing
    EXPECT_EQ(Open(), 1);
    // Unticking gives the unit back, 1 + 1 = 2, and clears the link, which Ticked() confirms
    // below.
    tagledger::Tick(issue, candidates, false);
    EXPECT_EQ(Open(), 2);
    EXPECT_TRUE(Ticked().isEmpty());
    // One by hand, then the automatic selection takes the first untaken.
    candidates.SetRecNo(3);
    // A3 by hand lowers OpenQty from 2 to 1, so the automatic selection takes A1 and stops before
    // A2.
    tagledger::Tick(issue, candidates, true);
    tagledger::AutoSelect(issue, candidates);
    // Listed in dataset order, not in the order of ticking.
    EXPECT_EQ(Ticked(), (QStringList{"A1", "A3"}));
    EXPECT_EQ(Open(), 0);
    // Reset clears the row ticked by hand as well as the automatic one, and OpenQty returns to the
    // Qty of 2.
    tagledger::ResetSelection(issue, candidates);
    EXPECT_TRUE(Ticked().isEmpty());
    EXPECT_EQ(Open(), 2);
}

} // namespace
