// The inventory cost allocation on a logged-in shell of the in-process
// server, on both backends: a line filled from a plant item and its
// warehouse stock, the allocation typed as an amount or per unit, the
// warehouse, plant and unit changes, the checks in their order, the typed
// account, and the approval that adds the allocation to the warehouse's
// value through the server's hook; the header check; the plant item
// picker's conditions and its rows taken into lines.

#include "documents/dialogs/SelFTPartForm.h"
#include "documents/tests/ModuleOpenSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "modules/costshare/InvCostShareCForm.h"
#include "modules/costshare/InvCostShareFindFrom.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class InvCostShare : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3506}, "WHRC", 1);
        for (const char* sql : {
                 // A003's plant row names W1 as its default warehouse; W2
                 // holds 10 of it. A004 has a plant row without a stock unit.
                 "UPDATE T0101015 SET FTWHCode = 'W1' WHERE FTPartID = 3",
                 "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvAvgValue) "
                 "VALUES (3, '01', 'W2', 'PC', 10, 7, 70)",
                 "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, StockMag, LastDate) VALUES "
                 "(4, 'A004', '弹簧', 'AC', 'PC', 1, '2026-01-01'), (5, 'B005', '旧件', 'ST', 'PC', 1, '2026-01-02')",
                 "INSERT INTO T0101015 (FTPartID, FTFTCode, FTCurr, FTUsable) VALUES (4, '01', 0, 0), (5, '01', 0, 0), "
                 "(5, '02', 0, 0)",
                 // Class C1 holds A001; a class row without a code.
                 "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode) VALUES (1, 10, 'C1', '五金', '001'), "
                 "(2, 10, '', '未分类', '002')",
                 "UPDATE T0101010 SET MCID = 1 WHERE PartID = 1",
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, IsNode) VALUES "
                 "(901, '5101', '制造费用', 5, 1, 1), (900, '51', '成本类', 5, 1, 0)"})
            db.Execute(QString::fromUtf8(sql));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        StockFormTest::TearDown();
    }
    static QString L(TInvCostShareDM& dm, const char* field)
    {
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }
    // The cell text typed into the current line's field.
    static void Type(TInvCostShareDM& dm, const char* field, const char* text)
    {
        if (dm.cdsItem.State() == platform::dsBrowse)
            dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QLatin1String(field)).SetText(QString::fromUtf8(text));
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
    }
    // A new bill whose first line holds `code`.
    std::unique_ptr<TInvCostShareCForm> BillWith(const char* code)
    {
        auto form = NewBill<TInvCostShareCForm>();
        ClientDataSet& lines = form->DM().cdsItem;
        if (lines.IsEmpty()) {
            lines.Append();
            lines.Post();
        }
        lines.First();
        Type(form->DM(), "PartCode", code);
        return form;
    }
};

// The line of A003 takes W1 (the plant row's warehouse) with its 30 pieces
// at the plant's average 7 (210); 100 typed over them: Price 3.33, ItTotal
// 100, FactCost 310; W2 (10 pieces) keeps Price, the amount follows (33.3);
// a warehouse without the item leaves quantity and cost null, and an amount
// typed there stays with FactCost = the amount; a unit change keeps the
// book cost.
TEST_P(InvCostShare, LineAmountsWarehousesAndUnits)
{
    auto form = BillWith("A003");
    TInvCostShareDM& dm = form->DM();
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("存货费用分摊"));
    EXPECT_EQ(L(dm, "WHCode"), QStringLiteral("W1"));
    EXPECT_EQ(L(dm, "WHName"), QStringLiteral("原料库"));
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("30"));
    EXPECT_EQ(L(dm, "DocPrice"), QStringLiteral("7"));
    EXPECT_EQ(L(dm, "DocCost"), QStringLiteral("210"));
    EXPECT_EQ(L(dm, "FactCost"), QStringLiteral("210"));

    Type(dm, "ItTotal", "100");
    EXPECT_EQ(L(dm, "Price"), QStringLiteral("3.33"));
    EXPECT_EQ(L(dm, "ItTotal"), QStringLiteral("100"));
    EXPECT_EQ(L(dm, "FactCost"), QStringLiteral("310"));
    EXPECT_EQ(Header(dm, "DocTotal"), QStringLiteral("100"));

    dm.TakeLineWarehouse(QStringLiteral("W2"), QStringLiteral("成品库"));
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("10"));
    EXPECT_EQ(L(dm, "Price"), QStringLiteral("3.33"));
    EXPECT_EQ(L(dm, "ItTotal"), QStringLiteral("33.3"));
    EXPECT_EQ(L(dm, "FactCost"), QStringLiteral("103.3"));
    EXPECT_EQ(Header(dm, "DocTotal"), QStringLiteral("33.3"));

    // A unit change as the bill's runs it: the line out of the total, the
    // quantity converted, the line back.
    dm.cdsItem.Edit();
    dm.SubtractLineTotal();
    dm.BeforeUnitChange();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QStringLiteral("5"));
    dm.AfterUnitChange();
    dm.AddLineTotal();
    EXPECT_EQ(L(dm, "DocPrice"), QStringLiteral("14"));
    EXPECT_EQ(L(dm, "DocCost"), QStringLiteral("70"));

    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (3, '01', 'W3', '空库')"));
    dm.TakeLineWarehouse(QStringLiteral("W3"), QStringLiteral("空库"));
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("null"));
    EXPECT_EQ(L(dm, "DocCost"), QStringLiteral("null"));
    EXPECT_EQ(L(dm, "ItTotal"), QStringLiteral("null"));
    EXPECT_EQ(Header(dm, "DocTotal"), QString());
    Type(dm, "ItTotal", "50");
    EXPECT_EQ(L(dm, "ItTotal"), QStringLiteral("50"));
    EXPECT_EQ(L(dm, "FactCost"), QStringLiteral("50"));
}

// A plant row without a stock unit gives no warehouse: the check stops at
// "的调价仓库。"; then the amount and the account, in their order; a typed
// account must be a leaf account.
TEST_P(InvCostShare, ChecksInOrderAndTheAccount)
{
    auto form = BillWith("A004");
    TInvCostShareDM& dm = form->DM();
    EXPECT_EQ(L(dm, "WHCode"), QStringLiteral("null"));
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("需要输入存货的调价仓库。"));
    dm.TakeLineWarehouse(QStringLiteral("W1"), QStringLiteral("原料库"));
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("需要输入存货的调价金额。"));
    Type(dm, "ItTotal", "12");
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("需要输入存货的调价科目。"));

    Variant typed(QStringLiteral("51"));
    QString error;
    bool failed = false;
    dm.AccountEntered(typed, error, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(error, QStringLiteral("输入总帐科目无效！"));
    typed = Variant(QStringLiteral("5101"));
    failed = false;
    dm.AccountEntered(typed, error, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(L(dm, "JrnlAcctID"), QStringLiteral("901"));
    EXPECT_EQ(L(dm, "AcctName"), QStringLiteral("制造费用"));
    EXPECT_TRUE(dm.Validate()) << dm.CheckErrorText().toStdString();
}

// A plant change re-reads every line in the new plant and clears the
// department.
TEST_P(InvCostShare, APlantChangeRereadsLinesAndClearsTheDepartment)
{
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
        "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (4, '02', 'X1', '分厂库')"));
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
        "INSERT INTO T0101015 (FTPartID, FTFTCode, FTWHCode, FTUM, FTAvgPrice) VALUES (3, '02', 'X1', 'PC', 9)"));
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) VALUES (3, '02', 'X1', 'PC', 4)"));
    auto form = BillWith("A003");
    TInvCostShareDM& dm = form->DM();
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DeptID")).SetAsInteger(5);
    dm.PlantChanged(QStringLiteral("02"));
    EXPECT_EQ(Header(dm, "FTCode"), QStringLiteral("02"));
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("DeptID")).IsNull());
    dm.cdsItem.First();
    EXPECT_EQ(L(dm, "FTCode"), QStringLiteral("02"));
    EXPECT_EQ(L(dm, "WHCode"), QStringLiteral("X1"));
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("4"));
    EXPECT_EQ(L(dm, "DocCost"), QStringLiteral("36"));
}

// The header check before the data module's: without lines "没有输入凭证行。".
TEST_P(InvCostShare, TheHeaderCheckRefusesABillWithoutLines)
{
    auto form = NewBill<TInvCostShareCForm>();
    Warnings w;
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有输入凭证行。")});
}

// The approval adds the allocation to W1's value, the quantity unchanged,
// and hands the bill to posting.
TEST_P(InvCostShare, ApprovalAddsTheAllocationToTheStockValue)
{
    QString failure;
    QStringList posted;
    InstallPostingStandIn(failure, posted, "DocEntry");
    Relogin();
    auto form = BillWith("A003");
    TInvCostShareDM& dm = form->DM();
    Type(dm, "ItTotal", "90");
    Variant account(QStringLiteral("5101"));
    QString error;
    bool failed = false;
    dm.AccountEntered(account, error, failed);
    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString() << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W1'"), QStringLiteral("30"));
    EXPECT_EQ(Value("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W1'"), QStringLiteral("300"));
    EXPECT_EQ(Value("SELECT InvAvgPrice FROM T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W1'"), QStringLiteral("10"));
    EXPECT_EQ(Value("SELECT DocTotal FROM T0350600"), QStringLiteral("90"));
    EXPECT_EQ(Value("SELECT FactCost FROM T0350620"), QStringLiteral("300"));
    EXPECT_EQ(posted.size(), 1);
}

// The plant picker's conditions: the plant (none without one anywhere),
// the active items unless "显示禁用存货"; its search over codes and names.
TEST_P(InvCostShare, ThePlantPickerConditions)
{
    EXPECT_EQ(TSelFTPartForm::FixedCondition(QString(), false), QStringLiteral("PartStatus = 'AC'"));
    EXPECT_EQ(TSelFTPartForm::FixedCondition(QString(), true), QString());
    EXPECT_EQ(TSelFTPartForm::FixedCondition(QStringLiteral("0'1"), true),
              QStringLiteral("(FTFTCode = '0''1' OR FTFTCode IS NULL) "));
    EXPECT_EQ(TSelFTPartForm::FixedCondition(QStringLiteral("01"), false),
              QStringLiteral("((FTFTCode = '01' OR FTFTCode IS NULL) ) AND (PartStatus = 'AC')"));

    auto form = NewBill<TInvCostShareCForm>();
    TSelFTPartForm* picker = form->DM().PlantItemPicker();
    picker->SetPlant(QStringLiteral("01"));
    picker->LoadData(false);
    QStringList codes;
    for (picker->cdsData->First(); !picker->cdsData->Eof(); picker->cdsData->Next())
        codes << picker->cdsData->FieldByName(QStringLiteral("PartCode")).AsString();
    EXPECT_EQ(codes, (QStringList{"A001", "A003", "A004"}));
    picker->ckStop->setChecked(true);
    picker->LoadData(false);
    EXPECT_EQ(picker->cdsData->RecordCount(), 4);

    // A class restricts the list to its items; a class row without a code
    // clears the restriction.
    picker->ckStop->setChecked(false);
    ASSERT_TRUE(picker->cdsTree->Locate(QStringLiteral("MCID"), Variant(1)));
    picker->PickClass();
    EXPECT_EQ(picker->cdsData->RecordCount(), 1);
    ASSERT_TRUE(picker->cdsTree->Locate(QStringLiteral("MCID"), Variant(2)));
    picker->PickClass();
    EXPECT_TRUE(picker->WhereText.isEmpty());
    EXPECT_EQ(picker->cdsData->RecordCount(), 3);
}

// A typed prefix fills the line with the item moved most recently; three
// picked rows fill the current line and append two.
TEST_P(InvCostShare, TypedPrefixAndPickedRows)
{
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0101015 SET FTLastDate = '2026-02-01' WHERE FTPartID = 4"));
    auto form = BillWith("A00");
    TInvCostShareDM& dm = form->DM();
    EXPECT_EQ(L(dm, "PartCode"), QStringLiteral("A004"));
    // A code that matches no plant item keeps the cell in error and clears the line.
    EXPECT_THROW(Type(dm, "PartCode", "ZZZ"), std::exception);
    EXPECT_EQ(L(dm, "PartID"), QStringLiteral("null"));
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Cancel();

    dm.cdsItem.First();
    QString first;
    dm.TakeItems({1, 3, 4}, [&](int partID) { dm.OpenPlantItem(partID, QStringLiteral("01")); }, first);
    EXPECT_EQ(first, QStringLiteral("A001"));
    EXPECT_EQ(dm.LineCount(), 3);
    QStringList codes;
    for (int row = 1; row <= 3; ++row) {
        dm.cdsItem.SetRecNo(row);
        codes << L(dm, "PartCode");
    }
    EXPECT_EQ(codes, (QStringList{"A001", "A003", "A004"}));
}

// An item loaded by its id fills the current line from the header's
// plant; the finder matches a part of a number.
TEST_P(InvCostShare, ItemByIdAndTheFinderSearch)
{
    auto form = NewBill<TInvCostShareCForm>();
    TInvCostShareDM& dm = form->DM();
    if (dm.cdsItem.IsEmpty()) {
        dm.cdsItem.Append();
        dm.cdsItem.Post();
    }
    dm.cdsItem.First();
    dm.LoadItemById(3);
    EXPECT_EQ(L(dm, "PartCode"), QStringLiteral("A003"));
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("30"));
    const QString condition = TKeyFindForm::SearchCondition(TInvCostShareFindFrom::Kind(), QStringLiteral("0'1"));
    EXPECT_TRUE(condition.contains(QStringLiteral("DocNum LIKE '%0''1%'"))) << condition.toStdString();
}

// Both value bills open by their module code in the running shell: the
// module table's row names library and class, and the shell shows a new
// bill of the form.
TEST_P(InvCostShare, BothValueBillsOpenByTheirModuleCode)
{
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
        "INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 3505, 'WHBC', 1)"),
        {Variant(PluginFixture::UserGroup)});
    Relogin();
    const struct {
        const char* code;
        int objType;
        const char* className;
    } cases[] = {{"WHRC", 3506, "TInvCostShareCForm"}, {"WHBC", 3505, "TInvBuiltupCForm"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QXDllExport::ObjTypeToModuleCode(c.objType), QLatin1String(c.code));
        billtest::OpensANewBillByModuleCode(*env, c.code, c.objType, c.className);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, InvCostShare, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
