// The master production schedule on a logged-in shell of the in-process
// server, on both backends: the import of an open make-to-order line (100
// ordered, 30 delivered, 5 returned, 20 scheduled; 10 packs of 10, 2
// scheduled) with the plan type "02", the approval raising the order
// line's MakeQty, plan change (its refusals, a failing P0710107 leaving
// schedule and order line as stored, a change that passes), and the list's
// edit right; an item without a pack unit taking what is open; the
// summary page.

#include "client/IQXChildForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "framework/QXDllExport.h"
#include "modules/scheduleboard/ApsMpsBForm.h"
#include "modules/scheduleboard/ApsMpsCForm.h"
#include "modules/scheduleboard/ApsMpsDM.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class ApsMps : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {7101}, "主生产计划", 1);
        db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, CuxUM, QtyDecimal, "
                                  "PriceDecimal, PlanCost, StockMag, IsMake, LastDate) VALUES "
                                  "(9, 'P9', '机柜', 'AC', 'PC', 'BOX', 2, 2, 90, 1, 1, '2026-01-01')"));
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
                                  "(10, 9, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (11, 9, 'BOX', 'Q', 1, 10, 'PC', 'Q', 10)"));
        db.Execute(QStringLiteral("INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocStatus, DocDate, CustomerID) "
                                  "VALUES (50, 8101, 'SO50', 'AC', '2026-03-01', 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0810120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, UMCode, "
                                  "UMName, PackUM, Qty, PackQty, PackUMRate, DeliveryQty, ReturnQty, MakeQty, MakePackQty, "
                                  "QtyDecimal, PackQtyToInt, ItReqDate) VALUES (50, 1, 1, 'N', 9, 'P9', '机柜', 'PC', '个', 'BOX', "
                                  "100, 10, 10, 30, 5, 20, 2, 2, 0, '2026-04-01')"));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    static QString Line(TApsMpsDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }
    void Import(TApsMpsDM& dm)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelMpsOrderItForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelMakeLinesForm&>(d);
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }}};
        EXPECT_TRUE(dm.ImportOrderLines());
        EXPECT_TRUE(steps.Finished());
    }
    // A new schedule with the open order lines imported.
    std::unique_ptr<TApsMpsCForm> ImportedBill()
    {
        auto form = NewBill<TApsMpsCForm>();
        Import(form->DM());
        return form;
    }
    void Run(std::initializer_list<const char*> statements)
    {
        for (const char* sql : statements)
            env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
    }
    QString Make() { return Value("SELECT MakeQty FROM T0810120 WHERE DocEntry = 50"); }
};

// The import: 8 packs of 10 give 80, capped to the 55 open with 5.5 packs;
// the plan type is "02"; the approval raises the order line's MakeQty.
TEST_P(ApsMps, ImportCapsToWhatIsOpenAndApprovalRaisesMakeQty)
{
    Warnings shown;
    auto form = ImportedBill();
    TApsMpsDM& dm = form->DM();
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty").toDouble(), 55);
    EXPECT_EQ(Line(dm, 1, "PackQty").toDouble(), 5.5);
    EXPECT_EQ(Line(dm, 1, "DemQty").toDouble(), 55);
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("8101"));
    EXPECT_EQ(Line(dm, 1, "BaseRef"), QStringLiteral("SO50-1"));
    EXPECT_EQ(Header(dm, "DocType"), QStringLiteral("02"));
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0710100"), 1) << dm.MessageText().toStdString() << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(Make().toDouble(), 20);   // a draft raises nothing
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString() << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(Make().toDouble(), 75);
    EXPECT_EQ(Value("SELECT ItStatus FROM T0710120"), QStringLiteral("N"));
}

// An item without a pack unit has no packs to count: the line takes the
// 55 open and the schedule saves.
TEST_P(ApsMps, ImportWithoutPacksTakesWhatIsOpen)
{
    Run({"UPDATE T0101010 SET CuxUM = NULL WHERE PartID = 9",
         "UPDATE T0810120 SET PackUM = NULL, PackQty = 0, MakePackQty = 0, PackUMRate = 0"});
    Warnings shown;
    auto form = ImportedBill();
    TApsMpsDM& dm = form->DM();
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty").toDouble(), 55);
    EXPECT_EQ(Line(dm, 1, "DemQty").toDouble(), 55);
    form->ChildFormIntf()->Save();
    EXPECT_EQ(Value("SELECT Qty FROM T0710120").toDouble(), 55) << shown.texts.join(u'\n').toStdString();
}

// Plan change on the approved schedule: the line tools are refused, an
// executed line is neither deleted nor given another item, a change over
// what is open fails in P0710107 and leaves schedule and order line as
// stored, a change within it passes and ends plan-change mode.
TEST_P(ApsMps, PlanChangeRefusalsAndTheBracket)
{
    Warnings shown;
    auto form = ImportedBill();
    TApsMpsDM& dm = form->DM();
    form->ChildFormIntf()->Save();
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << shown.texts.join(u'\n').toStdString();
    EXPECT_FALSE(dm.PlanChange());
    ASSERT_TRUE(dm.CanBeginPlanChange());
    dm.BeginPlanChange();
    ASSERT_TRUE(dm.PlanChange());
    EXPECT_EQ(dm.StateCode(), 1);
    try {
        dm.CopyLine();
        ADD_FAILURE() << "line copy allowed";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("计划变更时不可以执行此操作。"));
    }
    Run({"UPDATE T0710120 SET CompPack = 1, CompQty = 10, ItStatus = 'Y'"});
    dm.OpenBill(dm.LoadedEntry());
    EXPECT_FALSE(dm.PlanChange());   // another load ends plan-change mode
    dm.BeginPlanChange();
    dm.cdsItem.SetRecNo(1);
    EXPECT_FALSE(dm.LineItemChangeable());
    Variant code{QStringLiteral("A001")};
    QString error;
    bool failed = false;
    dm.PartCodeEntered(code, error, failed);
    EXPECT_EQ(error, QStringLiteral("计划变更不可以改变存货编码。"));

    // Over the 55 open (75 with this schedule's own 55 given back): refused.
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsFloat(60);
    dm.cdsItem.Post();
    EXPECT_FALSE(dm.SaveBill());
    EXPECT_EQ(Make().toDouble(), 75);
    EXPECT_EQ(Value("SELECT Qty FROM T0710120").toDouble(), 55);
    EXPECT_TRUE(dm.PlanChange());
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsFloat(50);
    dm.cdsItem.Post();
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString() << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(Make().toDouble(), 70);
    EXPECT_FALSE(dm.PlanChange());
    EXPECT_EQ(dm.StateCode(), 3);
}

// The page "汇总": entering it summarizes the lines by the layout file into
// the summary grid, which shows the line grid's columns; leaving it ends
// the summary view.
TEST_P(ApsMps, SummaryPage)
{
    auto form = ImportedBill();
    TApsMpsDM& dm = form->DM();
    formtest::WriteSummaryLayout(form->SummaryFilePath(), {{"PartCode", true, "", ""}, {"Qty", false, "", "SUM"}});
    form->pcItems->setCurrentIndex(1);
    EXPECT_TRUE(dm.SummaryView);
    ASSERT_EQ(dm.cdsSum.RecordCount(), 1);
    EXPECT_EQ(dm.cdsSum.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("P9"));
    EXPECT_EQ(dm.cdsSum.FieldByName(QStringLiteral("Qty")).AsFloat(), 55);
    EXPECT_EQ(form->tvSum->ColumnByFieldName(QStringLiteral("DemQty"))->Caption(), QStringLiteral("需求数量"));
    EXPECT_FALSE(form->tvSum->ColumnByFieldName(QStringLiteral("DocIt"))->Visible());
    formtest::ShowAndRender(*form, QStringLiteral("scheduleboard-summary.png"));
    form->pcItems->setCurrentIndex(0);
    EXPECT_FALSE(dm.SummaryView);
}

// The list's edit refuses a user without a right on the row's type and
// opens AP01 on the row's schedule otherwise.
TEST_P(ApsMps, ListEditNeedsTheRight)
{
    Run({"INSERT INTO T0710100 (DocEntry, ObjType, DocNum, DocStatus, DocDate) VALUES (40, 7101, 'MP40', 'AC', '2026-03-01')",
         "INSERT INTO T0710120 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, Qty, PackQty) "
         "VALUES (40, 1, 1, 'N', 9, 'P9', 10, 1)"});
    auto list = Open<TApsMpsBForm>();
    ASSERT_EQ(list->cdsData->RecordCount(), 1);
    list->LevelOf = [](int) { return 0; };
    try {
        list->EditRow();
        ADD_FAILURE() << "edit allowed";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("没有编辑主生产计划的权限！"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ApsMps, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
