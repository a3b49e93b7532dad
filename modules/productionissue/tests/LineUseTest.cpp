// The issue to production and the return from production on a logged-in
// shell of the in-process server, on both backends: a new bill's defaults,
// the product with its quota lines and the product quantity's
// recomputation through the form's editors, the return's department check
// and memo, the approval that takes the material out (and brings it back),
// and the shell opening WHLO and WHLI from the module table.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/productionissue/LineUseForms.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class LineUse : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3526, 3516}, "生产领料单", 1);
        // Product 9 "P9" with a bill of materials of 2 A001 per 10.
        db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, QtyDecimal, "
                                  "PriceDecimal, PlanCost, StockMag, IsMake, LastDate) VALUES "
                                  "(9, 'P9', '机柜', 'AC', 'PC', 0, 2, 90, 1, 1, '2026-01-01')"));
        db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) VALUES (9, '01', 'PC', 0, 0)"));
        db.Execute(QStringLiteral("INSERT INTO T0720100 (ProductID, MakeBQty) VALUES (9, 10)"));
        db.Execute(QStringLiteral("INSERT INTO T0720120 (ProductID, PartID, Qty) VALUES (9, 1, 2)"));
    }
    void AfterLogin() override
    {
        UseTwoDecimals();
        SetPosting(true, "A");
    }
    static void TypeHeader(ClientDataSet& e, const char* field, const char* text)
    {
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QLatin1String(field)).SetText(QString::fromUtf8(text));
    }
    // A text typed into a header editor and written, as leaving it does.
    static void Type(platform::ui::CustomEdit& editor, const char* text)
    {
        editor.SetEditText(QString::fromUtf8(text));
        EXPECT_TRUE(editor.PostEditValue());
    }
    static void TypeProductLine(TProdBillDM& dm, const char* code)
    {
        ClientDataSet& lines = dm.cdsItem;
        if (lines.RecordCount() < dm.LineCount() + 1) {
            lines.Append();
            lines.Post();
        }
        lines.SetRecNo(dm.LineCount() + 1);
        lines.Edit();
        lines.FieldByName(QStringLiteral("PartCode")).SetText(QLatin1String(code));
        if (lines.State() != platform::dsBrowse)
            lines.Post();
    }
    QString Stock1() { return Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"); }
};

// A new issue: FreeTag false, FactCostTag with automatic posting only,
// PriceList "A", memo "生产领料". The product typed in the header and its
// quantity give the quota line 5 of 25 made per 10; a new quantity gives
// 10; approval takes the 10 out of W1; the return of 4 brings them back.
TEST_P(LineUse, ProductQuotaLinesAndTheApprovalMoveStock)
{
    Warnings shown;
    auto form = NewBill<TLineUseMForm>();
    TProdBillDM& dm = form->DM();
    ClientDataSet& e = dm.cdsEntry;
    EXPECT_FALSE(e.FieldByName(QStringLiteral("FreeTag")).AsBoolean());
    EXPECT_FALSE(e.FieldByName(QStringLiteral("FactCostTag")).AsBoolean());   // StopAutoPost
    EXPECT_FALSE(form->CostTagsShown());
    EXPECT_EQ(Header(dm, "PriceList"), QStringLiteral("A"));
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("生产领料"));

    Type(*form->edPartCode, "P9");
    EXPECT_EQ(Header(dm, "DocPartID"), QStringLiteral("9"));
    EXPECT_EQ(Header(dm, "DocPartDesc"), QStringLiteral("机柜"));
    EXPECT_EQ(Header(dm, "MakeBQty"), QStringLiteral("10"));
    Type(*form->edDocQty, "25");
    TypeProductLine(dm, "A001");
    ASSERT_EQ(dm.LineCount(), 1);
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("DEQty")).AsFloat(), 2);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("Qty")).AsFloat(), 5);
    Type(*form->edDocQty, "50");
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("Qty")).AsFloat(), 10);

    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0352600"), 1) << dm.MessageText().toStdString() << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT DEQty FROM T0352620").toDouble(), 2);
    EXPECT_EQ(Value("SELECT DocQty FROM T0352600").toDouble(), 50);
    EXPECT_EQ(Stock1().toDouble(), 60);
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Stock1().toDouble(), 50);

    auto back = NewBill<TLineReturnMForm>();
    TProdBillDM& ret = back->DM();
    EXPECT_EQ(Header(ret, "JrnlMemo"), QStringLiteral("生产退料"));
    TypeProductLine(ret, "A001");
    ret.cdsItem.Edit();
    ret.cdsItem.FieldByName(QStringLiteral("Qty")).SetText(QStringLiteral("4"));
    ret.cdsItem.Post();
    // The return needs a department.
    shown.texts.clear();
    back->ChildFormIntf()->Save();
    EXPECT_EQ(Count("T0351600"), 0);
    EXPECT_TRUE(shown.texts.join(u'\n').contains(QStringLiteral("没有选择部门。"))) << shown.texts.join(u'\n').toStdString();
    TypeHeader(ret.cdsEntry, "DeptID", "5");
    ret.DeptChanged(5);
    back->UpdateJournalMemo();
    back->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0351600"), 1) << ret.MessageText().toStdString();
    back->AuditBill();
    ASSERT_EQ(ret.StateCode(), 3) << ret.MessageText().toStdString();
    EXPECT_EQ(Stock1().toDouble(), 54);
}

// The shell opens WHLO and WHLI from the module table: the plug-in's forms.
TEST_P(LineUse, OpenedByModuleCodeInARunningShell)
{
    for (const auto& [code, type, cls] : {std::tuple{"WHLO", 3526, "TLineUseMForm"}, std::tuple{"WHLI", 3516, "TLineReturnMForm"}}) {
        SCOPED_TRACE(code);
        ClientDataSet table;
        table.SetRemoteServer(QXDllExport::AppServer);
        table.SetProviderName(QStringLiteral("SYS_SMModules"));
        table.SetCommandText(QStringLiteral("WHERE MCode = '%1'").arg(QLatin1String(code)));
        table.Open();
        ASSERT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(table.FieldByName(QStringLiteral("ObjType")).AsInteger(), type);
        env->modules << tallytest::ModuleRow{QLatin1String(code), table.FieldByName(QStringLiteral("DllFile")).AsString(),
                                             table.FieldByName(QStringLiteral("ClassName")).AsString()};
        const int handle = env->Open(QLatin1String(code), 0, QStringLiteral("C"), QString(), Variant());
        ASSERT_GT(handle, 0);
        QWidget* widget = env->Form(handle);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->metaObject()->className(), QByteArray(cls));
        EXPECT_EQ(env->Library(QLatin1String(code)).Plugin().CloseForm(handle), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LineUse, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
