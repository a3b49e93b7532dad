// The opening stock (TInitIntoCForm, 3509) on a logged-in shell of the
// in-process server, on both backends: a new document's defaults (no
// department, handler or cost boxes), the memo by warehouse on drafts only,
// the header check with its line, the finder, and the approving save that
// alone runs the hooks, books the stock in once at the lines' amounts,
// writes the stock record and no batch or serial record; "期初变更" on an
// approved document at level 1 and the approve command that saves it.

#include "client/DocPosting.h"
#include "client/IQXChildForm.h"
#include "documents/stock/InvFindForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "modules/stockissue/tests/OtherStockFormTest.h"
#include "modules/stockopening/InitIntoCForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;
using stockissuetest::TypeLine;

namespace {

class InitInto : public stockissuetest::OtherStockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override { Grant(db, {3509}, "bill", 1); }
    std::unique_ptr<TInitIntoCForm> NewForm() { return NewBill<TInitIntoCForm>(); }
};

TEST_P(InitInto, NewDocumentDefaultsAndTheMemoByWarehouse)
{
    auto form = NewForm();
    TInitIntoDM& dm = form->DM();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("存货期初入库"));
    EXPECT_EQ(dm.Bearing, QStringLiteral("A"));
    EXPECT_EQ(Header(dm, "UpdInvntry"), QStringLiteral("N"));
    EXPECT_EQ(Header(dm, "PriceList"), QStringLiteral("A"));
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("初始库存量"));
    EXPECT_TRUE(form->edDept->isHidden());
    EXPECT_TRUE(form->edLinkMan->isHidden());
    EXPECT_TRUE(form->ckFreeTag->isHidden());
    // The warehouse names the memo of a draft.
    emit form->edWH->EditValueChanged();
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("初始库存量 - ") + form->edWH->DisplayText());
    ASSERT_FALSE(form->edWH->DisplayText().isEmpty());

    // Plant, warehouse, number, then a line; the document type is not asked for.
    dm.cdsEntry.FieldByName(QStringLiteral("DocType")).Clear();
    ExpectHeaderChecks(*form, {{"FTCode", "没有选择场所。"}, {"WHCode", "没有选择仓库。"}, {"DocNum", "没有输入凭证编号。"}});
    Warnings w;
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有输入凭证行。")});
    TypeLine(dm, "A001", "1");
    EXPECT_TRUE(form->ValidateInput());
    formtest::ShowAndRender(*form, QStringLiteral("init_into_form.png"));
    std::unique_ptr<TDocFindForm> find(dm.FindFormClass(nullptr));
    EXPECT_TRUE(qobject_cast<TInitIntoFindForm*>(find.get()));
    EXPECT_EQ(TInvFindForm::MemberOf(3509).title, QStringLiteral(" 初始库存量"));
}

// The draft runs no hooks and moves nothing; the approving save runs them
// once: 24 pieces of A001 into W1 at the line's amount, the stock record
// written, no batch or serial record, StockTag set; the memo stays.
TEST_P(InitInto, ApprovalBooksTheStockInOnceWithoutBatchRecords)
{
    QString failure;
    QStringList seen;
    InstallPostingStandIn(failure, seen, "DocNum");
    Relogin();
    auto form = NewForm();
    TInitIntoDM& dm = form->DM();
    TypeLine(dm, "A001", "24");
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0350900"), 1) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.UseDocHooks);
    EXPECT_EQ(W1Stock(), QStringLiteral("60"));
    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.WriteBatchSerial);
    EXPECT_EQ(W1Stock(), QStringLiteral("84"));
    EXPECT_EQ(Count("T0101058"), 1);
    EXPECT_EQ(Count("T0101070"), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0350900 WHERE StockTag = 1"), QStringLiteral("1"));
    const QString memo = Header(dm, "JrnlMemo");
    emit form->edWH->EditValueChanged();
    EXPECT_EQ(Header(dm, "JrnlMemo"), memo);
    form->ChildFormIntf()->Save();
    EXPECT_EQ(W1Stock(), QStringLiteral("84"));
}

// "期初变更": off on a draft; on the approved document at level 1 it opens
// the lines (state 1, "正文 - 变更中", DocStatus still "AC", the shell's
// approve command on and its save off). The approve command saves the
// change: stock holds the changed line once, the record names it, the
// document is approved again. With a voucher on the document the change
// is refused and stock stays; at the draft level the command is off.
TEST_P(InitInto, OpeningChangeBooksTheChangedLinesOnce)
{
    // No automatic posting: the approval leaves the document without a
    // voucher.
    SetPosting(true, "A");
    auto form = NewForm();
    TInitIntoDM& dm = form->DM();
    TypeLine(dm, "A001", "24");
    form->UpdateState();
    EXPECT_FALSE(form->btnChange->isEnabled());
    Warnings w;
    w.Answer({1, 1, 1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    ASSERT_EQ(W1Stock(), QStringLiteral("84"));
    EXPECT_TRUE(form->btnChange->isEnabled());

    emit form->btnChange->OnClick();
    ASSERT_TRUE(dm.OpeningChange());
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(form->SubTitle(), QStringLiteral("正文 - 变更中"));
    EXPECT_EQ(Header(dm, "DocStatus"), QStringLiteral("AC"));
    EXPECT_FALSE(form->btnChange->isEnabled());
    EXPECT_TRUE(Actions().value(QStringLiteral("sbEnter")));
    EXPECT_FALSE(Actions().value(QStringLiteral("sbSave"), true));
    dm.cdsItem.First();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(30);
    dm.cdsItem.Post();
    formtest::ShowAndRender(*form, QStringLiteral("init_into_change.png"));
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.OpeningChange());
    EXPECT_EQ(Header(dm, "DocStatus"), QStringLiteral("AC"));
    EXPECT_EQ(W1Stock(), QStringLiteral("90"));
    EXPECT_EQ(Count("T0101058"), 1);
    EXPECT_EQ(Value("SELECT SUM(Qty) FROM T0101059 WHERE ObjType = 3509").toDouble(), 30.0);
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();

    // A voucher on the document: refused, nothing moves.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0350900 SET JrnlID = 7"));
    dm.OpenBill(entry);
    ASSERT_TRUE(form->btnChange->isEnabled());
    emit form->btnChange->OnClick();
    dm.cdsItem.First();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(10);
    dm.cdsItem.Post();
    w.texts.clear();
    form->AuditBill();
    EXPECT_TRUE((w.texts.join(u' ') + dm.MessageText()).contains(QStringLiteral("期初入库单已生成凭证或已结转成本，不能变更。")))
        << (w.texts.join(u' ') + dm.MessageText()).toStdString();
    EXPECT_EQ(W1Stock(), QStringLiteral("90"));
    EXPECT_EQ(Value("SELECT SUM(Qty) FROM T0101059 WHERE ObjType = 3509").toDouble(), 30.0);

    // The draft right: no change.
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = 3509 AND UserGroup = ?"),
        {Variant(PluginFixture::UserGroup)});
    Relogin();
    auto draft = NewForm();
    draft->DM().OpenBill(entry);
    EXPECT_EQ(draft->DM().StateCode(), 3);
    EXPECT_FALSE(draft->btnChange->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Backends, InitInto, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
