// The form conversion on a logged-in shell of the in-process server, on
// both backends: a new bill without header warehouse, the line kinds and
// rates of new lines, no header totals, the checks with the exact rate sum,
// the kind column's two entries, and the approval that moves the material
// out and the product in at the same value through the server's hook.

#include "documents/tests/PostingStandIn.h"
#include "modules/stockassembly/InvBuiltupCForm.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class InvBuiltup : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3505}, "WHBC", 1);
        // A007, the product, kept in pieces with a plant row and no stock.
        for (const char* sql : {
                 "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, StockMag, PlanCost, LastDate) VALUES "
                 "(7, 'A007', '组件', 'AC', 'PC', 1, 30, '2026-01-07')",
                 "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
                 "(7, 7, 'PC', 'Q', 1, 1, 'PC', 'Q', 1)",
                 "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) VALUES (7, '01', 'PC', 0, 0)"})
            db.Execute(QString::fromUtf8(sql));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        StockFormTest::TearDown();
    }
    static QString L(TInvBuiltupDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }
    // Types the item and quantity into the next line, in warehouse W1.
    static void AddLine(TInvBuiltupDM& dm, const char* code, const char* qty)
    {
        ClientDataSet& lines = dm.cdsItem;
        if (lines.RecordCount() < dm.LineCount() + 1) {
            lines.Append();
            lines.Post();
        }
        lines.SetRecNo(dm.LineCount() + 1);
        // Each cell as the grid writes it (a handler may post the line).
        const auto cell = [&lines](const char* field, const QString& text) {
            if (lines.State() == platform::dsBrowse)
                lines.Edit();
            lines.FieldByName(QLatin1String(field)).SetText(text);
            if (lines.State() != platform::dsBrowse)
                lines.Post();
        };
        cell("PartCode", QLatin1String(code));
        cell("WHCode", QStringLiteral("W1"));
        cell("Qty", QLatin1String(qty));
    }
    static void SetRate(TInvBuiltupDM& dm, int row, const char* rate)
    {
        dm.cdsItem.SetRecNo(row);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("CostRate")).SetAsString(QLatin1String(rate));
        dm.cdsItem.FieldByName(QStringLiteral("Builtup")).SetAsString(QStringLiteral("C"));
        dm.cdsItem.Post();
    }
};

// A new bill has no warehouse; line 1 is "C", the others "D", each at rate
// 100; the header total stays empty.
TEST_P(InvBuiltup, NewLinesKindsAndNoHeaderTotals)
{
    auto form = NewBill<TInvBuiltupCForm>();
    TInvBuiltupDM& dm = form->DM();
    EXPECT_EQ(Header(dm, "WHCode"), QString());
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("形态转换"));
    AddLine(dm, "A007", "1");
    AddLine(dm, "A001", "3");
    EXPECT_EQ(L(dm, 1, "Builtup"), QStringLiteral("C"));
    EXPECT_EQ(L(dm, 2, "Builtup"), QStringLiteral("D"));
    EXPECT_EQ(L(dm, 1, "CostRate"), QStringLiteral("100"));
    EXPECT_EQ(L(dm, 2, "UMCode"), QStringLiteral("BOX"));   // the plant row's unit
    EXPECT_EQ(Header(dm, "DocTotal"), QString());
    // The kind column offers only the two kinds.
    ASSERT_TRUE(form->cdsBuiltup);
    EXPECT_EQ(form->cdsBuiltup->RecordCount(), 2);
}

// After a plant change the header takes the plant's first warehouse and
// new lines take it.
TEST_P(InvBuiltup, APlantChangeGivesNewLinesItsFirstWarehouse)
{
    auto form = NewBill<TInvBuiltupCForm>();
    TInvBuiltupDM& dm = form->DM();
    dm.PlantChanged(QStringLiteral("01"));
    EXPECT_EQ(Header(dm, "WHCode"), QStringLiteral("W1"));
    ClientDataSet& lines = dm.cdsItem;
    if (lines.IsEmpty()) {
        lines.Append();
        lines.Post();
    }
    lines.First();
    lines.Edit();
    lines.FieldByName(QStringLiteral("PartCode")).SetText(QStringLiteral("A003"));
    if (lines.State() != platform::dsBrowse)
        lines.Post();
    EXPECT_EQ(L(dm, 1, "WHCode"), QStringLiteral("W1"));
}

// The checks: the rates of the "C" lines sum to 100 exactly; only "D"
// lines fail "需要输入产品行。".
TEST_P(InvBuiltup, RateSumAndKindChecks)
{
    auto form = NewBill<TInvBuiltupCForm>();
    TInvBuiltupDM& dm = form->DM();
    AddLine(dm, "A007", "1");
    AddLine(dm, "A003", "1");
    AddLine(dm, "A001", "3");
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"50", "50", ""},
        {"12.345678", "87.654322", ""},
        {"33.333333", "66.666666", "输入产品总成本分摊率必须等于100。"},
    };
    for (const auto& c : cases) {
        SetRate(dm, 1, c.first);
        SetRate(dm, 2, c.second);
        EXPECT_EQ(dm.Validate(), *c.message == 0) << c.first;
        EXPECT_EQ(dm.CheckErrorText(), QString::fromUtf8(c.message));
    }
    for (int row = 1; row <= 3; ++row) {
        dm.cdsItem.SetRecNo(row);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("Builtup")).SetAsString(QStringLiteral("D"));
        dm.cdsItem.Post();
    }
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("需要输入产品行。"));
}

// Assembly ("01"): 3 boxes of A001 (the plant row's unit: 36 pieces) leave
// W1 at 10 (360.00), one A007 comes in at that value; the stock's value is
// unchanged.
TEST_P(InvBuiltup, ApprovalMovesMaterialOutAndTheProductInAtTheSameValue)
{
    QString failure;
    QStringList posted;
    InstallPostingStandIn(failure, posted, "DocEntry");
    Relogin();
    auto form = NewBill<TInvBuiltupCForm>();
    TInvBuiltupDM& dm = form->DM();
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("01"));
    AddLine(dm, "A007", "1");
    AddLine(dm, "A001", "3");
    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString() << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("24"));
    EXPECT_EQ(Value("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("240"));
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 7 AND InvWHCode = 'W1'"), QStringLiteral("1"));
    EXPECT_EQ(Value("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 7 AND InvWHCode = 'W1'"), QStringLiteral("360"));
    EXPECT_EQ(posted.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, InvBuiltup, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
