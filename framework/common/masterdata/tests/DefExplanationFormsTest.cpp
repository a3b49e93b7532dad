// The voucher summary texts on the in-process server: the first summary,
// the related account by mnemonic or code prefix, picking, and a heading's
// delete that takes the summaries below it with their T0102031 rows.

#include "framework/common/masterdata/DefExplanationForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

// Takes the summary dialog through one long scenario: building a small tree, linking accounts,
// picking a text and deleting a heading. Add() works the node dialog as a user would and leaves
// the new row current, so that Current() reads it and the next Add() is placed relative to it. The
// steps build on each other, since later level codes and row counts depend on the nodes added
// before. Messages records what the dialogs say and answers 1, with which the delete goes ahead.
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    // Kind and text are joined by a space, so expectations read like "warning 未找到指定科目。".
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return 1;
    }
};

// The form is a member because Add() and Current() work on it; a test has to create it before
// calling either.
class DefExplanationForms : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
        // IsNode is 1 for accounts with nothing below them: 1002 has 0 because 100201 and 100202
        // lie under it. Only 1001 and 100201 have a mnemonic.
        Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, IsNode, LevelCode) "
                                    "VALUES (10, '1001', '库存现金', '库存现金', 'XJ', 1, '1001.'), "
                                    "(11, '1002', '银行存款', '银行存款', NULL, 0, '1002.'), "
                                    "(12, '100201', '工行', '银行存款 - 工行', 'GH', 1, '1002.01.'), "
                                    "(13, '100202', '建行', '银行存款 - 建行', NULL, 1, '1002.02.')"));
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // A new summary as the dialog saves it, under the selected node or beside it.
    void Add(const QString& mode, const QString& text, bool inFull, const QString& account = QString())
    {
        auto* d = static_cast<TDefExplanationMForm*>(form->EditDialog());
        // The mode has to be set before Prepare(), which sets the dialog up for it: "-1" adds
        // below the current node, "0" beside it. The texts are filled in after that.
        d->EditMode = mode;
        d->Prepare();
        d->edName->setText(text);
        d->ckInFull->setChecked(inFull);
        if (!account.isEmpty()) {
            ASSERT_TRUE(d->SetAccount(account));
        }
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(d->Save());
        // The tree is rebuilt to contain the new node, which is then selected by its level code.
        form->tvTree->Rebuild();
        form->tvTree->SelectKey(form->cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
    }
    QString Current(const char* field) { return form->cdsData->FieldByName(QString::fromLatin1(field)).AsString(); }

    std::unique_ptr<TDefExplanationForm> form;
};

TEST_P(DefExplanationForms, SummariesAccountsPickingAndDelete)
{
    // One list collects the messages of the whole test and is not cleared, so the checks ask
    // whether it contains a text.
    Messages messages;
    form.reset(TQXCustomForm::Create<TDefExplanationForm>());
    form->show();
    EXPECT_EQ(form->lbTitle->text(), QStringLiteral(" 常用摘要"));
    EXPECT_EQ(form->sbCreateNode->toolTip(), QStringLiteral("添加下级摘要"));
    form->CreateNode();  // nothing on an empty tree
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), 0);

    // On an empty tree "beside" means the top level, giving 01. as level code. The true flag makes
    // this name part of the full names below it, as in "收款 - 收现金".
    Add(QStringLiteral("0"), QStringLiteral("收款"), true);
    EXPECT_EQ(Current("LevelCode"), QStringLiteral("01."));
    EXPECT_EQ(Current("Code"), QStringLiteral("01"));
    Add(QStringLiteral("-1"), QStringLiteral("收现金"), false, QStringLiteral("XJ"));  // by mnemonic
    EXPECT_EQ(Current("AcctCode"), QStringLiteral("1001"));
    EXPECT_EQ(Current("FullName"), QStringLiteral("收款 - 收现金"));
    EXPECT_EQ(Current("ExplanationID"), Current("ID"));
    // 1002 is not a leaf itself, so the code serves as a prefix: 100201 and 100202 both match, and
    // the first, AcctID 12, is taken.
    Add(QStringLiteral("0"), QStringLiteral("收存款"), false, QStringLiteral("1002"));  // the first leaf below
    EXPECT_EQ(Current("AcctFullName"), QStringLiteral("银行存款 - 工行"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT AcctID FROM T0110100 WHERE Name = '收存款'")).ToInt(), 12);
    // Moves back to the heading, so that the sibling becomes 02.; beside 01.02. it would have been
    // 01.03.
    form->cdsData->Locate(QStringLiteral("LevelCode"), Variant(QStringLiteral("01.")));
    Add(QStringLiteral("0"), QStringLiteral("付款"), false);
    EXPECT_EQ(Current("LevelCode"), QStringLiteral("02."));
    // A text that names no leaf account is refused; none stores NULL.
    auto* d = static_cast<TDefExplanationMForm*>(form->EditDialog());
    // No account code begins with 9 and no mnemonic matches it.
    EXPECT_FALSE(d->SetAccount(QStringLiteral("9")));
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 未找到指定科目。")));
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT AcctID FROM T0110100 WHERE Name = '付款'")).IsNull());

    // Opening selects nothing: picking then says so.
    form->hide();
    form->show();
    EXPECT_EQ(form->tvTree->currentItem(), nullptr);
    EXPECT_EQ(frameworktest::ErrorOf([&] { form->Choose(); }), QStringLiteral("没有选择摘要。"));
    EXPECT_FALSE(form->sbModifyNode->isEnabled());
    // Adding at the top needs no selected node, so it stays possible while modifying is not.
    EXPECT_TRUE(form->sbNewNode->isEnabled());

    // Picking: a heading is refused, a text gives its full name.
    form->cdsData->Locate(QStringLiteral("Name"), Variant(QStringLiteral("收款")));
    form->tvTree->SelectKey(Variant(QStringLiteral("01.")));
    EXPECT_EQ(frameworktest::ErrorOf([&] { form->Choose(); }), QStringLiteral("只能选择最底级的摘要。"));
    form->tvTree->SelectKey(Variant(QStringLiteral("01.02.")));
    form->Choose();
    // The caller gets the full name, with the heading in front, and can read the linked account
    // from the current row.
    EXPECT_EQ(form->ResultValue.ToString(), QStringLiteral("收款 - 收存款"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger(), 12);

    // Deleting the heading takes its texts and their T0102031 rows; 付款 closes the gap.
    form->show();
    const QString id = Db().Value(QStringLiteral("SELECT ID FROM T0110100 WHERE Name = '收现金'")).ToString();
    // The row hangs on a text below the heading, not on the heading, so it disappears only if the
    // delete covers the whole subtree.
    Db().Execute(QStringLiteral("INSERT INTO T0102031 (ExplanationID, ACheckClassID, ACheckItemID) VALUES (?, 1, 5)"),
                 {Variant(id)});
    form->tvTree->SelectKey(Variant(QStringLiteral("01.")));
    form->DeleteNode();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("question 确认删除“收款”摘要。")));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102031")).ToInt(), 0);
    // Of the four nodes 01., 01.01., 01.02. and 02. only the last is left.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0110100")).ToInt(), 1);
    // The remaining heading moves up from 02. to 01., so level codes must not be kept as lasting
    // keys across a delete.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT LevelCode FROM T0110100")).ToString(), QStringLiteral("01."));
}

// The whole scenario runs once per backend, each run named after it.
INSTANTIATE_TEST_SUITE_P(Backends, DefExplanationForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
