// The stock count on a logged-in shell of the in-process server, on both
// backends: the due items of a warehouse taken into lines with their book
// quantity, the counted quantities typed into the cells (the handlers'
// table: counted short, 0, negative, in packs, a pack rate with and
// without DynamicUM), the checks of the form and of the module, and the
// approval that books the difference and writes the items' count dates
// (the module sends no delta for them: a counting user without rights on
// the item files approves); both stock bills open by their module code.

#include "documents/stock/InvFindForm.h"
#include "documents/tests/ModuleOpenSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "modules/stockcount/InvStockCheckCForm.h"
#include "modules/stockcount/SelRefitForm.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class InvStockCheck : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3504}, "WHCC", 1);
        for (const char* sql : {
                 // A001: 120 pieces at W1 (10 boxes), due on 31 January, a
                 // monthly cycle on day 31 from the count before; A003 not
                 // due before March.
                 "UPDATE T0101013 SET InvCurr = 120, InvCurrPack = 10, InvAvgValue = 1200, InvCntDate = '2025-12-31', "
                 "InvNextCntDate = '2026-01-31', InvPeriod = 1, InvPeriodUM = 'M', InvPeriodDay = 31 WHERE InvPartID = 1",
                 "UPDATE T0101013 SET InvNextCntDate = '2026-03-31' WHERE InvPartID = 3"})
            db.Execute(QString::fromUtf8(sql));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        StockFormTest::TearDown();
    }
    static QString L(TInvStockCheckDM& dm, const char* field)
    {
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }
    // The cell text typed into the current line's field (through the
    // form's cell handler).
    static void Type(TInvStockCheckDM& dm, const char* field, const char* text)
    {
        if (dm.cdsItem.State() == platform::dsBrowse)
            dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QLatin1String(field)).SetText(QString::fromUtf8(text));
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
    }
    // A new count of W1 whose lines are the items due on 1 February.
    std::unique_ptr<TInvStockCheckCForm> CountOfDueItems()
    {
        auto form = NewBill<TInvStockCheckCForm>();
        TInvStockCheckDM& dm = form->DM();
        TSelRefitForm* picker = dm.CountPicker();
        picker->SetFixedWhere(TInvStockCheckDM::DueCondition(QDate(2026, 2, 1), QStringLiteral("01"), QStringLiteral("W1")));
        picker->LoadData(false);
        QList<int> due;
        for (picker->cdsData->First(); !picker->cdsData->Eof(); picker->cdsData->Next())
            due << picker->cdsData->FieldByName(QStringLiteral("InvPartID")).AsInteger();
        EXPECT_EQ(due, QList<int>{1});
        dm.TakeCountItems(*picker->cdsData, due);
        dm.cdsItem.First();
        return form;
    }
};

// The due item's line: book quantity 120 (10 boxes), nothing counted and
// no difference; counted 115 gives -5 and its value, and DocTotal follows.
TEST_P(InvStockCheck, ADueItemTakesItsBookQuantity)
{
    auto form = CountOfDueItems();
    TInvStockCheckDM& dm = form->DM();
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("库存盘点"));
    EXPECT_EQ(L(dm, "PartCode"), QStringLiteral("A001"));
    EXPECT_EQ(L(dm, "ItDesc"), QStringLiteral("螺丝"));
    EXPECT_EQ(L(dm, "WHCode"), QStringLiteral("W1"));
    EXPECT_EQ(L(dm, "AccQty"), QStringLiteral("120"));
    EXPECT_EQ(L(dm, "PackAccQty"), QStringLiteral("10"));
    for (const char* field : {"ActualQty", "PackActualQty", "Qty", "PackQty", "ItTotal"})
        EXPECT_EQ(L(dm, field), QStringLiteral("null")) << field;

    Type(dm, "ActualQty", "115");
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("-5"));
    Type(dm, "Price", "10");
    EXPECT_EQ(L(dm, "ItTotal"), QStringLiteral("-50"));
    EXPECT_EQ(Header(dm, "DocTotal"), QStringLiteral("-50"));

    // A stock row that keeps no pack quantity (0): the book packs follow the book
    // quantity, so 9 boxes counted are one box short.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0101013 SET InvCurrPack = 0"));
    auto again = CountOfDueItems();
    TInvStockCheckDM& am = again->DM();
    EXPECT_EQ(L(am, "PackAccQty"), QStringLiteral("10"));
    Type(am, "PackActualQty", "9");
    EXPECT_EQ(L(am, "ActualQty"), QStringLiteral("108"));
    EXPECT_EQ(L(am, "PackQty"), QStringLiteral("-1"));
    EXPECT_EQ(L(am, "Qty"), QStringLiteral("-12"));
}

// The quantity cells as a table: each row types into a fresh line of the
// due item (book 120, 12 pieces a box).
TEST_P(InvStockCheck, TheQuantityCells)
{
    const struct {
        const char* name;
        bool dynamic;
        std::vector<std::pair<const char*, const char*>> typed;   // field, text
        const char* refusal;                                     // the last cell's text; empty: taken
        const char* actual;
        const char* qty;
    } cases[] = {
        {"zero counted", false, {{"ActualQty", "0"}}, "", "0", "-120"},
        {"negative refused", false, {{"ActualQty", "-1"}}, "输入数量不能小于等于零。", "null", "null"},
        {"three packs of twelve", false, {{"PackActualQty", "3"}}, "", "36", "-84"},
        {"rate without DynamicUM", false, {{"PackUMRate", "10"}}, "不可以修改螺丝每辅助单位数量。", "null", "null"},
        {"rate 0 with DynamicUM", true, {{"PackUMRate", "0"}}, "输入每辅助单位数量不能小于等于零。", "null", "null"},
        {"rate 10 with DynamicUM", true, {{"PackActualQty", "3"}, {"PackUMRate", "10"}}, "", "30", "-90"},
        {"packs of the book", false, {{"PackAccQty", "5"}}, "", "60", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = CountOfDueItems();
        TInvStockCheckDM& dm = form->DM();
        if (c.dynamic) {
            dm.cdsItem.Edit();
            dm.cdsItem.FieldByName(QStringLiteral("DynamicUM")).SetAsBoolean(true);
            dm.cdsItem.Post();
        }
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            const bool last = i + 1 == c.typed.size();
            if (last && c.refusal[0]) {
                try {
                    Type(dm, c.typed[i].first, c.typed[i].second);
                    ADD_FAILURE() << "not refused";
                } catch (const std::exception& e) {
                    EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.refusal));
                }
                if (dm.cdsItem.State() != platform::dsBrowse)
                    dm.cdsItem.Cancel();
            } else {
                Type(dm, c.typed[i].first, c.typed[i].second);
            }
        }
        EXPECT_EQ(L(dm, "ActualQty"), QString::fromUtf8(c.actual));
        EXPECT_EQ(L(dm, "Qty"), QString::fromUtf8(c.qty));
    }
}

// The checks in their order: the form's (no warehouse for the picker, no
// lines), then the module's: an approving save needs ActualQty = AccQty + Qty.
TEST_P(InvStockCheck, TheChecks)
{
    auto form = NewBill<TInvStockCheckCForm>();
    TInvStockCheckDM& dm = form->DM();
    {
        Warnings w;
        dm.cdsEntry.FieldByName(QStringLiteral("WHCode")).Clear();
        form->PickCountItems();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:请选择盘点仓库！")});
        w.texts.clear();
        dm.cdsEntry.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W1"));
        EXPECT_FALSE(form->ValidateInput());
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择待盘点的存货。")});
    }
    EXPECT_FALSE(form->edWH->ReadOnly());
    auto counted = CountOfDueItems();
    TInvStockCheckDM& cm = counted->DM();
    // The warehouse is fixed once the count has lines.
    counted->UpdateState();
    EXPECT_TRUE(counted->edWH->ReadOnly());
    EXPECT_TRUE(counted->ValidateInput());
    EXPECT_TRUE(cm.Validate()) << cm.CheckErrorText().toStdString();
    cm.cdsEntry.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
    EXPECT_FALSE(cm.Validate());
    EXPECT_EQ(cm.CheckErrorText(), QStringLiteral("需要输入存货实存数量。"));
    Type(cm, "ActualQty", "118");
    EXPECT_TRUE(cm.Validate()) << cm.CheckErrorText().toStdString();
    cm.cdsItem.Edit();
    cm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsFloat(-1);
    cm.cdsItem.Post();
    EXPECT_FALSE(cm.Validate());
    EXPECT_EQ(cm.CheckErrorText(), QStringLiteral("需要输入存货实存数量。"));
}

// A draft leaves the stock and the count dates; the approval books -5 at
// W1 and moves the item's dates (last count the count's date, the next on day 31
// of the month after); the module reads them again. The user has rights on
// the count only (none on the item files).
TEST_P(InvStockCheck, ApprovalBooksTheDifferenceAndMovesTheDates)
{
    QString failure;
    QStringList posted;
    InstallPostingStandIn(failure, posted, "DocEntry");
    Relogin();
    auto form = CountOfDueItems();
    TInvStockCheckDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 2, 1)));
    Type(dm, "ActualQty", "115");
    Type(dm, "Price", "10");
    Warnings w;
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString() << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("120"));
    EXPECT_TRUE(Value("SELECT InvNextCntDate FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'").startsWith(u"2026-01-31"));

    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString() << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("115"));
    EXPECT_EQ(Value("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("1150"));
    EXPECT_TRUE(Value("SELECT InvCntDate FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'").startsWith(u"2026-02-01"));
    EXPECT_TRUE(Value("SELECT InvNextCntDate FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'").startsWith(u"2026-03-31"))
        << Value("SELECT InvNextCntDate FROM T0101013 WHERE InvPartID = 1").toStdString();
    ASSERT_TRUE(dm.cdsNextDate.Active());
    ASSERT_EQ(dm.cdsNextDate.RecordCount(), 1);
    EXPECT_TRUE(dm.cdsNextDate.FieldByName(QStringLiteral("InvCntDate")).AsString().startsWith(u"2026-02-01"));
    EXPECT_EQ(posted.size(), 1);
}

// The finder matches parts of numbers; both stock bills open by their
// module code in the running shell.
TEST_P(InvStockCheck, TheFinderAndBothBillsByModuleCode)
{
    Grant(env->server.Set(QStringLiteral("demo")), {3503}, "WHMC", 1);
    Relogin();
    for (auto [objType, expected] : {std::pair{3504, "DocNum LIKE '%0''1%'"}, std::pair{3503, "DocNum = '0''1'"}}) {
        std::unique_ptr<TDocFindForm> finder(TInvFindForm::CreateFor(objType, nullptr));
        auto* keyFinder = dynamic_cast<TKeyFindForm*>(finder.get());
        ASSERT_TRUE(keyFinder);
        EXPECT_EQ(keyFinder->windowTitle(), QStringLiteral("从清单选择"));
        keyFinder->edValue->setText(QStringLiteral("0'1"));
        keyFinder->Search();
        EXPECT_TRUE(keyFinder->WhereText.contains(QLatin1String(expected))) << keyFinder->WhereText.toStdString();
    }
    const struct {
        const char* code;
        int objType;
        const char* className;
    } cases[] = {{"WHCC", 3504, "TInvStockCheckCForm"}, {"WHMC", 3503, "TInvMovementCForm"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QXDllExport::ObjTypeToModuleCode(c.objType), QLatin1String(c.code));
        billtest::OpensANewBillByModuleCode(*env, c.code, c.objType, c.className);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, InvStockCheck, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
