// The other stock receipt (TInvIntoMForm, 3511) on a logged-in shell of the
// in-process server, on both backends: a new bill's defaults, the
// zero-cost box by StopAutoPost and CostCalCase, the memo rule on drafts
// only, the header check, the finder of the family, and the approving save
// that alone runs the hooks and books the stock in once.

#include "client/DocPosting.h"
#include "client/IQXChildForm.h"
#include "documents/stock/InvFindForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockissue/tests/OtherStockFormTest.h"
#include "modules/stockreceive/InvIntoMForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;
using stockissuetest::TypeLine;

namespace {

class InvInto : public stockissuetest::OtherStockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override { Grant(db, {3511}, "bill", 1); }
    std::unique_ptr<TInvIntoMForm> NewForm() { return NewBill<TInvIntoMForm>(); }
};

// A new bill: PriceList "A", FreeTag false, JrnlMemo "其他入库单",
// direction "A". The zero-cost box is shown only with automatic posting
// and CostCalCase "A" (no accounted-cost box on a receipt); checking it
// hides price and amount, unchecking shows them again.
TEST_P(InvInto, NewBillDefaultsAndTheZeroCostBox)
{
    struct Case {
        bool stop;
        const char* costCase;
        bool shown;
    };
    for (const Case& c : {Case{false, "A", true}, Case{true, "A", false}, Case{false, "B", false}}) {
        SCOPED_TRACE(std::string(c.costCase) + (c.stop ? " stop" : " post"));
        SetPosting(c.stop, c.costCase);
        auto form = NewForm();
        TInvIntoDM& dm = form->DM();
        EXPECT_EQ(form->GetTitle(), QStringLiteral("其他入库单"));
        EXPECT_EQ(dm.Bearing, QStringLiteral("A"));
        EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("其他入库单"));
        EXPECT_EQ(Header(dm, "PriceList"), QStringLiteral("A"));
        EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("FreeTag")).AsBoolean());
        EXPECT_EQ(!form->ckFreeTag->isHidden(), c.shown);
        EXPECT_EQ(form->ckFreeTag->text(), QStringLiteral("零成本入库"));
        EXPECT_TRUE(form->ckFactCostTag->isHidden());
        EXPECT_EQ(form->sbListForDept->Caption(), QStringLiteral("部门入库"));
        const platform::ui::GridColumn* price = form->tvItem->ColumnByFieldName(QStringLiteral("Price"));
        const platform::ui::GridColumn* total = form->tvItem->ColumnByFieldName(QStringLiteral("ItTotal"));
        EXPECT_EQ(form->tvItem->ColumnByFieldName(QStringLiteral("Qty"))->Caption(), QStringLiteral("入库数量"));
        EXPECT_TRUE(price->Visible());
        if (!c.shown)
            continue;
        form->ckFreeTag->click();
        EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("FreeTag")).AsBoolean());
        EXPECT_FALSE(price->Visible());
        EXPECT_FALSE(total->Visible());
        form->ckFreeTag->click();
        EXPECT_TRUE(price->Visible());
        EXPECT_TRUE(total->Visible());
    }
}

// The memo follows document type and department on a draft; an approved
// receipt keeps it.
TEST_P(InvInto, MemoRuleOnDraftsOnly)
{
    SetPosting(true, "A");
    auto form = NewForm();
    TInvIntoDM& dm = form->DM();
    const auto chooseDept = [&](const Variant& dept) {
        form->edDept->SetEditValue(dept);
        emit form->edDept->EditValueChanged();
    };
    chooseDept(Variant(5));
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("其他入库 - 生产部"));
    chooseDept(Variant::Null());
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("其他入库"));
    chooseDept(Variant(5));
    TypeLine(dm, "A003", "2");
    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    chooseDept(Variant(6));
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("其他入库 - 生产部"));
}

// The header check in its order with its texts; the finder is the
// family's member of 3511.
TEST_P(InvInto, HeaderCheckOrderAndTheFinder)
{
    auto form = NewForm();
    TInvIntoDM& dm = form->DM();
    TypeLine(dm, "A003", "1");
    ExpectHeaderChecks(*form, {{"FTCode", "没有选择场所。"},
                               {"WHCode", "没有选择仓库。"},
                               {"DocType", "没有选择凭证类型。"},
                               {"DocNum", "没有输入凭证编号。"},
                               {"DocDate", "没有输入凭证日期。"}});
    EXPECT_TRUE(form->ValidateInput());

    std::unique_ptr<TDocFindForm> find(dm.FindFormClass(nullptr));
    ASSERT_TRUE(qobject_cast<TInvIntoFindForm*>(find.get()));
    EXPECT_EQ(TInvFindForm::MemberOf(3511).title, QStringLiteral(" 仓库入库单"));
    EXPECT_EQ(TInvFindForm::MemberOf(3512).initialWhere, QStringLiteral("DocStatus <> 'CL'"));
}

// The draft runs no hooks and moves nothing; the approving save runs them
// once: 24 pieces of A001 into W1 (2 boxes into the plant) at the line's
// amount, the stock record written, the posting handed the bill, StockTag
// set; the batch and serial switch is on for that save only.
TEST_P(InvInto, ApprovalBooksTheStockInOnce)
{
    QString failure;
    QStringList seen;
    InstallPostingStandIn(failure, seen, "DocNum");
    Relogin();
    auto form = NewForm();
    TInvIntoDM& dm = form->DM();
    TypeLine(dm, "A001", "24");
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0351100"), 1) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.UseDocHooks);
    EXPECT_FALSE(dm.WriteBatchSerial);
    EXPECT_EQ(W1Stock(), QStringLiteral("60"));
    EXPECT_TRUE(seen.isEmpty());

    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_TRUE(dm.WriteBatchSerial);
    EXPECT_EQ(W1Stock(), QStringLiteral("84"));
    EXPECT_EQ(Value("SELECT FTCurr FROM T0101015 WHERE FTPartID = 1 AND FTFTCode = '01'"), QStringLiteral("7"));
    EXPECT_EQ(Count("T0101058"), 1);
    EXPECT_EQ(seen, QStringList{Header(dm, "DocNum") + QStringLiteral(" 1 0")});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0351100 WHERE StockTag = 1"), QStringLiteral("1"));

    form->ChildFormIntf()->Save();
    EXPECT_EQ(W1Stock(), QStringLiteral("84"));
}

INSTANTIATE_TEST_SUITE_P(Backends, InvInto, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
