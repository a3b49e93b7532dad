// The batch dialogs' rules on local datasets: the rows of a receipt record
// (the first row takes the line's batch, a later one the shelf life; adding
// when complete, deleting a used row and lowering below the used quantity
// refused; dates from the shelf life; the save checks) and the drawing of
// an issue (the automatic split, also after a choice by hand; the typed
// selection's limits; reset).

#include "modules/lotledger/BatchRules.h"

#include "framework/common/doctools/PartLineRules.h"
#include "modules/stockissue/tests/LocalDataSets.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

using stockissuetest::Make;
using stockissuetest::Text;

// Reads the field through PartLineRules::Exact, so that quantities are compared as decimals with
// D() and not as floating point numbers.
Decimal Qty(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(&ds.FieldByName(QLatin1String(name)));
}

Decimal D(int v)
{
    return Decimal::FromInteger(v);
}

// A receipt record of 10 with the line's batch B1 made 2026-03-01, expiring
// 2026-09-01 (184 days), and its empty rows.
class BatchReceipt : public ::testing::Test {
protected:
    // Qty and OpenQty both start at 10: OpenQty is the part of the record not yet given to a row,
    // and the rules move quantity between it and the rows. The rows dataset gets its structure
    // only; the tests fill it through AddRow.
    void SetUp() override
    {
        Make(record, {{"BatchDocID", FieldType::Integer}, {"PartCode", FieldType::WideString},
                      {"UMCode", FieldType::WideString},  {"FTCode", FieldType::WideString},
                      {"WHCode", FieldType::WideString},  {"Price", FieldType::Float},
                      {"Qty", FieldType::Float},          {"OpenQty", FieldType::Float},
                      {"BatchNo", FieldType::WideString}, {"BatchBegin", FieldType::DateTime},
                      {"BatchEnd", FieldType::DateTime},  {"BatchDays", FieldType::Integer},
                      {"Bearing", FieldType::WideString}});
        record.Append();
        record.FieldByName(QStringLiteral("BatchDocID")).SetAsInteger(7);
        record.FieldByName(QStringLiteral("PartCode")).SetAsString(QStringLiteral("A001"));
        record.FieldByName(QStringLiteral("Price")).SetAsFloat(2.5);
        record.FieldByName(QStringLiteral("Qty")).SetAsFloat(10);
        record.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(10);
        record.FieldByName(QStringLiteral("BatchNo")).SetAsString(QStringLiteral("B1"));
        record.FieldByName(QStringLiteral("BatchBegin")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 1)));
        record.FieldByName(QStringLiteral("BatchEnd")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 9, 1)));
        record.FieldByName(QStringLiteral("BatchDays")).SetAsInteger(184);
        record.FieldByName(QStringLiteral("Bearing")).SetAsString(QStringLiteral("A"));
        record.Post();
        Make(rows, {{"BatchRecID", FieldType::Integer}, {"BatchDocID", FieldType::Integer},
                    {"PartCode", FieldType::WideString}, {"UMCode", FieldType::WideString},
                    {"FTCode", FieldType::WideString},   {"WHCode", FieldType::WideString},
                    {"Price", FieldType::Float},         {"Qty", FieldType::Float},
                    {"OpenQty", FieldType::Float},       {"RecState", FieldType::WideString},
                    {"BatchNo", FieldType::WideString},  {"MakeDate", FieldType::DateTime},
                    {"LapseDate", FieldType::DateTime},  {"BatchDays", FieldType::Integer}});
    }
    // Goes the way of a new row in order: RefuseNewRow is asked before the append, so a complete
    // record gets no stray row, and StartRow then fills the row just appended. The 30 is the shelf
    // life in days, different from the record's 184 so that a test can tell which of the two a row
    // took. A failed ASSERT leaves this helper only, not the calling test.
    void AddRow()
    {
        ASSERT_TRUE(lotledger::RefuseNewRow(record).isEmpty());
        rows.Append();
        lotledger::StartRow(record, rows, 30);
    }
    // Reads the current row, so the result depends on where the cursor of rows stands.
    QDate Date(const char* field) const { return rows.FieldByName(QLatin1String(field)).AsDateTime().Date(); }
    ClientDataSet record{QStringLiteral("cdsRecord")};
    ClientDataSet rows{QStringLiteral("cdsRows")};
};

TEST_F(BatchReceipt, FirstRowTakesTheLineBatchLaterRowsTheShelfLife)
{
    AddRow();
    // New rows are numbered downwards from -1, the next one being -2, which keeps them apart from
    // stored batches with their positive ids.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BatchRecID")).AsInteger(), -1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BatchDocID")).AsInteger(), 7);
    EXPECT_EQ(Text(rows, "BatchNo"), QStringLiteral("B1"));
    EXPECT_EQ(Date("MakeDate"), QDate(2026, 3, 1));
    EXPECT_EQ(Date("LapseDate"), QDate(2026, 9, 1));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BatchDays")).AsInteger(), 184);
    EXPECT_EQ(Qty(rows, "Qty"), D(10));
    EXPECT_EQ(Text(rows, "RecState"), QStringLiteral("A"));
    // The first row took all that was open, 10 - 10 = 0, and this zero is what makes RefuseNewRow
    // answer with a text below.
    EXPECT_TRUE(Qty(record, "OpenQty").IsZero());
    // Complete: a new row is refused with the item term.
    EXPECT_EQ(lotledger::RefuseNewRow(record), QStringLiteral("存货批次总计输入完成！"));
    // 4 of the 10 go to a second row, which starts without number or dates.
    ASSERT_TRUE(lotledger::SetReceivedQty(record, rows, Variant(6)));
    // Lowering the row from 10 to 6 hands the difference back to the record: 0 + (10 - 6) = 4. The
    // next row starts with exactly this 4.
    EXPECT_EQ(Qty(record, "OpenQty"), D(4));
    AddRow();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BatchRecID")).AsInteger(), -2);
    EXPECT_TRUE(Text(rows, "BatchNo").isEmpty());
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("MakeDate")).IsNull());
    // The second row has the 30 passed to StartRow, not the 184 of the record, because the line's
    // batch data goes to the first row only.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BatchDays")).AsInteger(), 30);
    EXPECT_EQ(Qty(rows, "Qty"), D(4));
    // The save wants its number, then its expiry date.
    lotledger::Refusal refusal = lotledger::CheckRows(record, rows);
    // Refusal rows count from 1, so 2 is the second row. CheckRows reports one problem at a time:
    // the missing number hides the missing expiry date until the number is entered.
    EXPECT_EQ(refusal.row, 2);
    EXPECT_EQ(refusal.field, QStringLiteral("BatchNo"));
    EXPECT_EQ(refusal.text, QStringLiteral("需要输入存货批次。"));
    rows.Edit();
    rows.FieldByName(QStringLiteral("BatchNo")).SetAsString(QStringLiteral("B2"));
    rows.Post();
    refusal = lotledger::CheckRows(record, rows);
    EXPECT_EQ(refusal.field, QStringLiteral("LapseDate"));
    EXPECT_EQ(refusal.text, QStringLiteral("需要输入批次的失效日期。"));
    // LapseDate is still empty here, so it follows from the production date: 1 April plus 30 days
    // is 1 May.
    lotledger::SetBatchDate(rows, lotledger::DateField::Make, QDate(2026, 4, 1), 30);
    EXPECT_EQ(Date("LapseDate"), QDate(2026, 5, 1));
    // Row 0 means that nothing was refused. It also needs the quantities to be in order: the rows
    // hold 6 and 4, the whole 10 of the record.
    EXPECT_EQ(lotledger::CheckRows(record, rows).row, 0);
}

TEST_F(BatchReceipt, UsedRowsKeepTheirNumberQuantityAndPlace)
{
    AddRow();
    // Issues drew 3 of the batch.
    rows.Edit();
    // A row counts as used when its OpenQty is below its Qty. With 7 of 10 open, 3 are used, and
    // these 3 limit every later change of the row.
    rows.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(7);
    rows.Post();
    QString error;
    EXPECT_FALSE(lotledger::AcceptBatchNo(rows, QStringLiteral("B9"), &error));
    EXPECT_EQ(error, QStringLiteral("不可以修改已经被使用的存货批次！"));
    // A blank number is refused without a text. The return value therefore decides, and an empty
    // error must not be taken for acceptance. The check also shows that the text of the refusal
    // before it does not linger.
    EXPECT_FALSE(lotledger::AcceptBatchNo(rows, QStringLiteral(" "), &error));
    EXPECT_TRUE(error.isEmpty());
    // ReleaseRow answers with the reason of a refusal and with an empty text on success. A refusal
    // must leave the record alone, hence the OpenQty of 0 checked next.
    EXPECT_EQ(lotledger::ReleaseRow(record, rows), QStringLiteral("不可以删除已经被使用的批次存货！"));
    EXPECT_TRUE(Qty(record, "OpenQty").IsZero());
    // Quantities: below the used 3, 0, empty and above the record refused.
    for (const Variant& v : {Variant(2), Variant(0), Variant::Null(), Variant(11)}) {
        // The 11 fails because the row can grow only by what the record still has open: its own 10
        // plus 0. A refused value must leave the row's 10 as it was, so the values can be tried
        // one after the other.
        EXPECT_FALSE(lotledger::SetReceivedQty(record, rows, v)) << v.ToString().toStdString();
        EXPECT_EQ(Qty(rows, "Qty"), D(10));
    }
    // Exactly the used quantity is the lowest one accepted. The row is left with 3 - 3 = 0 open
    // and the record gets 10 - 3 = 7 back.
    ASSERT_TRUE(lotledger::SetReceivedQty(record, rows, Variant(3)));
    EXPECT_TRUE(Qty(rows, "OpenQty").IsZero());
    EXPECT_EQ(Qty(record, "OpenQty"), D(7));
}

TEST_F(BatchReceipt, DeletingAnUnusedRowGivesItsQuantityBack)
{
    AddRow();
    ASSERT_TRUE(lotledger::SetReceivedQty(record, rows, Variant(6)));
    // The row holds 6 and the record has 4 open, so releasing gives 4 + 6 = 10. Only the record's
    // quantity is checked here, not whether the row itself is gone.
    EXPECT_TRUE(lotledger::ReleaseRow(record, rows).isEmpty());
    EXPECT_EQ(Qty(record, "OpenQty"), D(10));
}

// The other date follows from the shelf life of 30 days; a cleared date
// comes back from the other one.
TEST_F(BatchReceipt, DatesFromTheShelfLife)
{
    AddRow();
    rows.Edit();
    // The first row arrives with both dates of the line's batch. They are emptied because a typed
    // date fills the other one only while that one is empty.
    rows.FieldByName(QStringLiteral("MakeDate")).Clear();
    rows.FieldByName(QStringLiteral("LapseDate")).Clear();
    rows.Post();
    // Counts backwards from the expiry date: 31 May minus 30 days is 1 May.
    lotledger::SetBatchDate(rows, lotledger::DateField::Lapse, QDate(2026, 5, 31), 30);
    EXPECT_EQ(Date("MakeDate"), QDate(2026, 5, 1));
    // A null QDate stands for a cleared date. The other date is still there, so the cleared one is
    // worked out again: 1 May plus 30 days is 31 May.
    lotledger::SetBatchDate(rows, lotledger::DateField::Lapse, QDate(), 30);
    EXPECT_EQ(Date("LapseDate"), QDate(2026, 5, 31));
    lotledger::SetBatchDate(rows, lotledger::DateField::Make, QDate(), 30);
    EXPECT_EQ(Date("MakeDate"), QDate(2026, 5, 1));
    // Both dates set: the typed one stands alone.
    lotledger::SetBatchDate(rows, lotledger::DateField::Make, QDate(2026, 4, 1), 30);
    EXPECT_EQ(Date("MakeDate"), QDate(2026, 4, 1));
    // Following the shelf life from 1 April would give 1 May. The 31 May shows that an expiry date
    // already present is not overwritten.
    EXPECT_EQ(Date("LapseDate"), QDate(2026, 5, 31));
}

// An issue of 10 and two batches with 6 and 8 open.
class BatchIssue : public ::testing::Test {
protected:
    // The batches offer 14 together, more than the 10 needed, so a split has to leave some stock
    // in the second one. SelectQty and OutQty stay null at first, and allocations starts without
    // rows.
    void SetUp() override
    {
        Make(issue, {{"BatchDocID", FieldType::Integer}, {"Qty", FieldType::Float}, {"OpenQty", FieldType::Float},
                     {"Bearing", FieldType::WideString}});
        issue.Append();
        issue.FieldByName(QStringLiteral("BatchDocID")).SetAsInteger(50);
        issue.FieldByName(QStringLiteral("Qty")).SetAsFloat(10);
        issue.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(10);
        issue.FieldByName(QStringLiteral("Bearing")).SetAsString(QStringLiteral("D"));
        issue.Post();
        Make(candidates, {{"BatchRecID", FieldType::Integer}, {"BatchDocID", FieldType::Integer},
                          {"BatchNo", FieldType::WideString}, {"OpenQty", FieldType::Float},
                          {"OutQty", FieldType::Float},      {"SelectQty", FieldType::Float}});
        for (auto [id, no, open] : {std::tuple{1, "B1", 6}, std::tuple{2, "B2", 8}}) {
            candidates.Append();
            candidates.FieldByName(QStringLiteral("BatchRecID")).SetAsInteger(id);
            // The receipts get the ids 11 and 12, so they cannot be mistaken for the issue's 50 in
            // the allocations.
            candidates.FieldByName(QStringLiteral("BatchDocID")).SetAsInteger(id + 10);
            candidates.FieldByName(QStringLiteral("BatchNo")).SetAsString(QLatin1String(no));
            candidates.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(open);
            candidates.Post();
        }
        Make(allocations, {{"BatchRecID", FieldType::Integer}, {"BatchDocID", FieldType::Integer},
                           {"BatchOutDoc", FieldType::Integer}, {"OutQty", FieldType::Float}});
    }
    // (SelectQty, OpenQty) of the candidates, then the allocations' OutQty
    // by batch.
    std::vector<std::pair<int, int>> Candidates()
    {
        std::vector<std::pair<int, int>> out;
        // Leaves the cursor behind the last row. A test that goes on selecting must first move to
        // a row, as the rules work on the current candidate. A null SelectQty is read as 0 here.
        for (candidates.First(); !candidates.Eof(); candidates.Next())
            out.emplace_back(candidates.FieldByName(QStringLiteral("SelectQty")).AsInteger(),
                             candidates.FieldByName(QStringLiteral("OpenQty")).AsInteger());
        return out;
    }
    std::vector<std::pair<int, int>> Allocations()
    {
        std::vector<std::pair<int, int>> out;
        for (allocations.First(); !allocations.Eof(); allocations.Next()) {
            // Checked on each read, so that every test using this helper also proves that the
            // allocations belong to the issue, 50.
            EXPECT_EQ(allocations.FieldByName(QStringLiteral("BatchOutDoc")).AsInteger(), 50);
            out.emplace_back(allocations.FieldByName(QStringLiteral("BatchRecID")).AsInteger(),
                             allocations.FieldByName(QStringLiteral("OutQty")).AsInteger());
        }
        return out;
    }
    ClientDataSet issue{QStringLiteral("cdsIssue")};
    ClientDataSet candidates{QStringLiteral("cdsSelect")};
    ClientDataSet allocations{QStringLiteral("cdsOut")};
};

// The parameter tells whether 2 are chosen by hand before the split. Both runs have to end with
// the same figures.
class BatchSplit : public BatchIssue, public ::testing::WithParamInterface<bool> {};

TEST_P(BatchSplit, AutomaticSplitAlsoAfterAChoiceByHand)
{
    const bool byHand = GetParam();
    {
        if (byHand) {
            candidates.First();
            // Takes 2 from the first batch, which leaves it 4 open and the issue 10 - 2 = 8.
            ASSERT_TRUE(lotledger::SetSelectedQty(issue, candidates, allocations, Variant(2)));
            EXPECT_EQ(Qty(issue, "OpenQty"), D(8));
        }
        // Draws in the order of the candidates: the first batch is emptied with 6, the second
        // gives the other 4 and keeps 8 - 4 = 4. After the choice by hand, the 2 are topped up
        // with 4 to the same 6 rather than counted twice.
        lotledger::AutoSplit(issue, candidates, allocations);
        EXPECT_EQ(Candidates(), (std::vector<std::pair<int, int>>{{6, 0}, {4, 4}})) << byHand;
        // One allocation for each batch: the choice by hand and the split share the row {1, 6}
        // instead of leaving a 2 and a 4.
        EXPECT_EQ(Allocations(), (std::vector<std::pair<int, int>>{{1, 6}, {2, 4}})) << byHand;
        EXPECT_TRUE(Qty(issue, "OpenQty").IsZero()) << byHand;
        // Nothing open: a second split changes nothing.
        lotledger::AutoSplit(issue, candidates, allocations);
        EXPECT_EQ(Candidates(), (std::vector<std::pair<int, int>>{{6, 0}, {4, 4}})) << byHand;
    }
}

INSTANTIATE_TEST_SUITE_P(ByHand, BatchSplit, ::testing::Bool());

TEST_F(BatchIssue, TypedSelectionLimitsAndTheAllocationFollowing)
{
    candidates.First();
    // More than the batch has, more than the issue needs, negative.
    for (int v : {7, -1}) {
        // The 7 is within the issue's 10 but above the 6 of the batch, so the limit of the batch
        // is tested alone.
        EXPECT_FALSE(lotledger::SetSelectedQty(issue, candidates, allocations, Variant(v))) << v;
    }
    ASSERT_TRUE(lotledger::SetSelectedQty(issue, candidates, allocations, Variant(5)));
    candidates.Next();
    // Here the limit of the issue is tested: 6 would fit the 8 of the second batch, but after the
    // first 5 the issue needs only 5 more. That 5 is then accepted.
    EXPECT_FALSE(lotledger::SetSelectedQty(issue, candidates, allocations, Variant(6)));
    ASSERT_TRUE(lotledger::SetSelectedQty(issue, candidates, allocations, Variant(5)));
    EXPECT_EQ(Allocations(), (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}}));
    // Back to 0: the allocation goes, the batch and the issue get it back.
    candidates.SetRecNo(1);
    // Null counts as a selection of 0, but the field stays empty instead of showing a 0.
    ASSERT_TRUE(lotledger::SetSelectedQty(issue, candidates, allocations, Variant::Null()));
    EXPECT_TRUE(candidates.FieldByName(QStringLiteral("SelectQty")).IsNull());
    EXPECT_EQ(Allocations(), (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_EQ(Qty(issue, "OpenQty"), D(5));
    // The first batch is back at 6, and the second keeps its 5 selected with 8 - 5 = 3 open.
    EXPECT_EQ(Candidates(), (std::vector<std::pair<int, int>>{{0, 6}, {5, 3}}));
}

TEST_F(BatchIssue, ResetGivesEverythingBack)
{
    // A stored allocation of 2 from the first batch, read as such.
    candidates.First();
    candidates.Edit();
    candidates.FieldByName(QStringLiteral("OutQty")).SetAsFloat(2);
    // The stored draw is already taken off on both sides: the batch shows 6 - 2 = 4 and the issue,
    // below, 10 - 2 = 8. The three datasets must agree like this before a rule runs on them.
    candidates.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(4);
    candidates.Post();
    allocations.Append();
    allocations.FieldByName(QStringLiteral("BatchRecID")).SetAsInteger(1);
    allocations.FieldByName(QStringLiteral("BatchOutDoc")).SetAsInteger(50);
    allocations.FieldByName(QStringLiteral("OutQty")).SetAsFloat(2);
    allocations.Post();
    issue.Edit();
    issue.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(8);
    issue.Post();
    lotledger::AutoSplit(issue, candidates, allocations);
    // Has to undo the stored draw as well as the fresh split. If only the split were undone, the
    // first batch would stop at 4 and the issue at 8.
    lotledger::ResetSelection(issue, candidates, allocations);
    EXPECT_EQ(Candidates(), (std::vector<std::pair<int, int>>{{0, 6}, {0, 8}}));
    EXPECT_TRUE(allocations.IsEmpty());
    EXPECT_EQ(Qty(issue, "OpenQty"), D(10));
}

} // namespace
