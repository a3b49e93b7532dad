// The finished-goods receipt on a logged-in shell of the in-process server,
// on both backends: a new receipt's cost boxes, lines copied from plan
// lines (with and without work in process) and from an open order line
// (45 of 100 open), a typed source reference, and the approval that books
// the products in and writes the plan line back; the shell opening WHPI.

#include "client/IQXChildForm.h"
#include "client/DocPosting.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/QXDllExport.h"
#include "modules/productionintake/ProductIntoMForm.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class ProductInto : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3517}, "产品入库单", 1);
        Grant(db, {7101}, "主生产计划", 1);
        // Product 9 made at W2; schedule 40 approved with line 1 (10 packs of
        // 10, 3 received) and line 2 (2 packs in production); order 50 line 1
        // 100 ordered, 30 delivered, 5 returned, 20 scheduled, 10 received.
        db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, CuxUM, QtyDecimal, "
                                  "PriceDecimal, PlanCost, StockMag, IsMake, LastDate) VALUES "
                                  "(9, 'P9', '机柜', 'AC', 'PC', 'BOX', 2, 2, 90, 1, 1, '2026-01-01')"));
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
                                  "(10, 9, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (11, 9, 'BOX', 'Q', 1, 10, 'PC', 'Q', 10)"));
        db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) VALUES (9, '01', 'PC', 0, 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr) "
                                  "VALUES (9, '01', 'W1', 'PC', 'BOX', 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0710100 (DocEntry, ObjType, DocNum, DocStatus, DocDate) "
                                  "VALUES (40, 7101, 'MP40', 'AC', '2026-03-01')"));
        db.Execute(QStringLiteral("INSERT INTO T0710120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, "
                                  "UMName, PackUM, PackUMRate, Qty, PackQty, CompQty, CompPack, WorkQty, WorkPack) VALUES "
                                  "(40, 1, 1, 'Y', 9, 'P9', '机柜', 'PC', '个', 'BOX', 10, 100, 10, 30, 3, 0, 0), "
                                  "(40, 2, 2, 'N', 9, 'P9', '机柜', 'PC', '个', 'BOX', 10, 50, 5, 0, 0, 20, 2)"));
        db.Execute(QStringLiteral("INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocStatus, DocDate, CustomerID) "
                                  "VALUES (50, 8101, 'SO50', 'AC', '2026-03-01', 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0810120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, "
                                  "UMName, Qty, PackQty, PackUMRate, DeliveryQty, ReturnQty, MakeQty, MakePackQty, MakeEnter, MakePackEnter, "
                                  "QtyDecimal) VALUES (50, 1, 1, 'N', 9, 'P9', '机柜', 'PC', '个', 100, 10, 10, 30, 5, 20, 2, 10, 1, 2)"));
    }
    void AfterLogin() override
    {
        UseTwoDecimals();
        SetPosting(false, "A");
    }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        StockFormTest::TearDown();
    }
    static QString Line(TProductIntoDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }
};

// A new receipt starts at standard cost (automatic posting, CostCalCase
// "A"); checking zero cost clears it; price and amount show only with
// neither.
TEST_P(ProductInto, NewReceiptCostBoxes)
{
    auto form = NewBill<TProductIntoMForm>();
    TProductIntoDM& dm = form->DM();
    EXPECT_TRUE(form->CostTagsShown());
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("StandCost")).AsBoolean());
    EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("FreeTag")).AsBoolean());
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("产品入库"));
    form->UpdateState();
    EXPECT_FALSE(form->tvItem->ColumnByFieldName(QStringLiteral("Price"))->Visible());
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("FreeTag")).SetAsBoolean(true);
    form->CostTagClicked(form->ckFreeTag);
    EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("StandCost")).AsBoolean());
    dm.cdsEntry.FieldByName(QStringLiteral("FreeTag")).SetAsBoolean(false);
    form->CostTagClicked(form->ckFreeTag);
    EXPECT_TRUE(form->tvItem->ColumnByFieldName(QStringLiteral("Price"))->Visible());
    EXPECT_TRUE(form->sbPlanInto->isEnabled());
}

// "计划入库" copies both plan lines: the one without work in process with
// its planned minus received quantities (70, 7 packs), the one in
// production with its work (20, 2 packs); "订单入库" copies the order line's
// 45 open. The approval books 135 in and writes the plan lines back only.
TEST_P(ProductInto, PlanAndOrderLinesCopiedAndApproved)
{
    QString failure;
    QStringList posted;
    InstallPostingStandIn(failure, posted, "DocNum");
    Relogin();
    auto form = NewBill<TProductIntoMForm>();
    TProductIntoDM& dm = form->DM();
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelPlanItForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelMakeLinesForm&>(d);
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }}};
        EXPECT_EQ(dm.PickPlanLines(), 0);
        EXPECT_TRUE(steps.Finished());
    }
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "Qty").toDouble() + Line(dm, 2, "Qty").toDouble(), 90);
    QStringList refs{Line(dm, 1, "BaseRef"), Line(dm, 2, "BaseRef")};
    refs.sort();
    EXPECT_EQ(refs, (QStringList{QStringLiteral("MP40-1"), QStringLiteral("MP40-2")}));
    for (int row : {1, 2}) {
        const bool first = Line(dm, row, "BaseRef") == QStringLiteral("MP40-1");
        EXPECT_EQ(Line(dm, row, "Qty").toDouble(), first ? 70 : 20);
        EXPECT_EQ(Line(dm, row, "PackQty").toDouble(), first ? 7 : 2);
        EXPECT_EQ(Line(dm, row, "BaseType"), QStringLiteral("7101"));
    }
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelOrderItForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelMakeLinesForm&>(d);
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }}};
        EXPECT_EQ(dm.PickOrderLines(), 0);
        EXPECT_TRUE(steps.Finished());
    }
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(Line(dm, 3, "Qty").toDouble(), 45);
    EXPECT_EQ(Line(dm, 3, "WaitQty").toDouble(), 45);
    EXPECT_EQ(Line(dm, 3, "OrdRef"), QStringLiteral("SO50-1"));

    // A typed order reference with nothing open is refused.
    dm.cdsItem.SetRecNo(3);
    Variant typed{QStringLiteral("SO99")};
    QString error;
    bool failed = false;
    dm.BaseRefEntered(typed, error, failed);
    EXPECT_EQ(error, QStringLiteral("输入订单号无效。"));

    Warnings shown;
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0351700"), 1) << dm.MessageText().toStdString() << shown.texts.join(u'\n').toStdString();
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString() << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 9 AND InvWHCode = 'W1'").toDouble(), 135);
    EXPECT_EQ(Value("SELECT CompQty FROM T0710120 WHERE DocEntry = 40 AND DocIt = 1").toDouble(), 100);
    EXPECT_EQ(Value("SELECT ItStatus FROM T0710120 WHERE DocEntry = 40 AND DocIt = 1"), QStringLiteral("C"));
    EXPECT_EQ(Value("SELECT CompQty FROM T0710120 WHERE DocEntry = 40 AND DocIt = 2").toDouble(), 20);
    EXPECT_EQ(Value("SELECT MakeEnter FROM T0810120 WHERE DocEntry = 50").toDouble(), 55);
    EXPECT_EQ(posted.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProductInto, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
