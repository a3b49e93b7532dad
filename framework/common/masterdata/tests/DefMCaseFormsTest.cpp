// The item class editor on the in-process server: class codes unique per
// group, the posting-account set made and dropped with the class's
// accounts, classes in use refused as parents, targets and deletes.

#include "framework/common/masterdata/DefMCaseForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/ErrorReport.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

// Stands in for the message boxes: each one is kept as its kind, a space and its text, so a test
// can look for "warning ..." followed by the exact wording.
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        // The one answer given to every box, be it a warning or a question.
        return 1;
    }
};

// Runs the editor against a real account set on each backend. The tests drive the form through
// Open, Select and Enter and then check the tables through Db(), which does not go through the
// form's own data set.
class DefMCaseForms : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        // The posting-account sets are written under the set-up right (1006).
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 1006, 1)"),
                     {Variant(tallytest::PluginFixture::UserGroup)});
        // The classes are written under the item master's right (1110).
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, 1110, 1)"),
                     {Variant(tallytest::PluginFixture::UserGroup)});
        StartFramework();
        // 电子 (01.) > 手机 (01.01., used by an item); 食品 (02.); secondary 09 (01.).
        Db().Execute(QStringLiteral(
            "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, InFull, LevelCode, PLevelCode, Levels, IsLeaf, "
            "NumLength) VALUES (1, 10, '01', '电子', '电子', 1, '01.', NULL, 1, 0, 4), "
            "(2, 10, '0101', '手机', '电子 - 手机', 1, '01.01.', '01.', 2, 1, 4), "
            "(3, 10, '02', '食品', '食品', 1, '02.', NULL, 1, 1, 4), "
            "(4, 20, '09', '次分类', '次分类', 1, '01.', NULL, 1, 1, NULL)"));
        // This one item is what puts class 2 in use. Class 1 has no item of its own, only the used
        // child.
        Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, MCID) VALUES (1, 'A001', 2)"));
        // 1405 is the account the tests enter as valid; 9999 is left out on purpose.
        Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, LevelCode) VALUES "
                                    "(50, '1405', '库存商品', '库存商品', 1, '1405.')"));
        // Errors are collected instead of shown. The former handler is kept so that TearDown can
        // put it back.
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so it must be replaced before the fixture
        // is gone.
        platform::ui::SetErrorHandler(previous);
        // The form is destroyed first and env last, because env holds the server that the form
        // works on.
        form.reset();
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    TDefMCaseForm& Open(int group)
    {
        // Each call replaces the form. The group and title are set before show(), so they are in
        // place when the form first appears.
        form.reset(TQXCustomForm::Create<TDefMCaseForm>());
        form->GroupID = group;
        form->Title = group == 10 ? QStringLiteral("存货主分类") : QStringLiteral("存货次分类");
        form->show();
        return *form;
    }
    void Select(int id)
    {
        // The data set is positioned by MCID, but the tree is keyed by level code. For class 3 the
        // row is located first and its "02." then selects the node.
        form->cdsData->Locate(QStringLiteral("MCID"), Variant(id));
        form->tvTree->SelectKey(form->cdsData->FieldByName(QStringLiteral("LevelCode")).Value());
    }
    // The edit dialog in a mode, acted on before it closes.
    void Enter(const QString& mode, const std::function<void(TDefMCaseEnterForm&)>& act)
    {
        // The steps must exist before the node call below, which does not return until the dialog
        // has closed. The cast relies on the dialog being found by this name.
        tallytest::ModalSteps steps{{QStringLiteral("DefMCaseEnterForm"), [&](QDialog& d) {
                                         auto& e = static_cast<TDefMCaseEnterForm&>(d);
                                         act(e);
                                         // After a successful OK the dialog is already closed. If
                                         // the action left it open, it is rejected here, or the
                                         // modal call would never return.
                                         if (e.isVisible())
                                             e.reject();
                                     }}};
        // "0" adds a class beside the selected one, "-1" adds one below it, and any other text,
        // such as "edit", changes the selected class.
        if (mode == QStringLiteral("0"))
            form->NewNode();
        else if (mode == QStringLiteral("-1"))
            form->CreateNode();
        else
            form->ModifyNode();
    }

    std::unique_ptr<TDefMCaseForm> form;
    platform::ui::ErrorHandler previous;
    QStringList errors;
};

TEST_P(DefMCaseForms, NewChildCodesAndTheAccountSet)
{
    Messages messages;
    TDefMCaseForm& f = Open(10);
    EXPECT_EQ(f.lbTitle->text(), QStringLiteral(" 存货主分类：维护"));
    // Class 3 is a leaf without items, so it may take a child.
    Select(3);
    Enter(QStringLiteral("-1"), [&](TDefMCaseEnterForm& e) {
        // A child starts from its parent's code, here "02", both as its own code and as the item
        // prefix, with serials counted from 1.
        EXPECT_EQ(e.edMCCode->text(), QStringLiteral("02"));
        EXPECT_EQ(e.edPartPrefix->text(), QStringLiteral("02"));
        EXPECT_EQ(e.edLastPartNum->value(), 1);
        e.edMCName->setText(QStringLiteral("饼干"));
        e.btnOk->click();  // no serial width
        // The missing width comes through the error handler, whereas the duplicate code below
        // comes as a message box. Both refusals leave the dialog open, so the same entry can be
        // corrected and tried again.
        EXPECT_EQ(errors, QStringList{QStringLiteral("必须输入存货编码位数！")});
        e.edNumLength->setValue(3);
        e.edMCCode->setText(QStringLiteral("0101"));  // another class's code
        e.btnOk->click();
        EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 输入的存货分类号已存在！")));
        e.edMCCode->setText(QStringLiteral("09"));  // the secondary group's code is free here
        EXPECT_TRUE(e.SetAccount(QStringLiteral("Stock"), QStringLiteral("1405")));
        // An unknown account is refused at once with a warning, which is checked after the dialog.
        // It does not stop the save, and Stock keeps 1405.
        EXPECT_FALSE(e.SetAccount(QStringLiteral("Revenue"), QStringLiteral("9999")));
        e.btnOk->click();
    });
    EXPECT_TRUE(f.Modified);
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 输入会计科目不存在")));
    // The first child of "02." gets "02.01.", and its full name is the parent's name and its own
    // joined by " - ". The data set is read without a new Select, so it must stand on the saved
    // row.
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("02.01."));
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("食品 - 饼干"));
    const int id = f.cdsData->FieldByName(QStringLiteral("MCID")).AsInteger();
    const int acct = f.cdsData->FieldByName(QStringLiteral("PartAcctID")).AsInteger();
    EXPECT_GT(acct, 0);
    // The set holds the account's code, not its AcctID 50.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT StockCode FROM T0102029 WHERE PartAcctID = ?"), {Variant(acct)}).ToString(),
              QStringLiteral("1405"));
    // The parent was seeded as a leaf and must lose that mark once it has a child.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT IsLeaf FROM T0101001 WHERE MCID = 3")).ToInt(), 0);

    // Re-saving its own code is accepted; clearing its only account drops the set.
    Select(id);
    Enter(QStringLiteral("edit"), [&](TDefMCaseEnterForm& e) {
        EXPECT_EQ(e.AccountCodes[QStringLiteral("Stock")]->text(), QStringLiteral("1405"));
        // An empty code is accepted and means no account.
        EXPECT_TRUE(e.SetAccount(QStringLiteral("Stock"), QString()));
        e.btnOk->click();
    });
    // The row itself is deleted, not just blanked, and the class's reference to it goes back to
    // NULL.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102029")).ToInt(), 0);
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT PartAcctID FROM T0101001 WHERE MCID = ?"), {Variant(id)}).IsNull());
}

TEST_P(DefMCaseForms, AClassInUseIsNoParentTargetOrDelete)
{
    Messages messages;
    TDefMCaseForm& f = Open(10);
    Select(2);
    // No dialog step is set up here: the refusal comes before the edit dialog would open.
    f.CreateNode();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 存货主分类“电子 - 手机”已被使用，不可以添加子节点。")));
    // Class 1 is refused through its child 2, which item A001 uses.
    Select(1);
    f.DeleteNode();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 存货主分类“电子”已被使用，不可以删除。")));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0101001")).ToInt(), 4);

    // 食品 under 手机 is refused; under 电子 it goes, renamed by the full-name rule.
    Select(3);
    tallytest::ModalSteps steps{{QStringLiteral("DefMCaseMoveToForm"), [&](QDialog& d) {
                                     auto& m = static_cast<TDefLevelMoveToForm&>(d);
                                     // The first target is the used class, so Confirm must refuse
                                     // it and keep the dialog open for the second choice.
                                     m.tvTree->SelectKey(Variant(QStringLiteral("01.01.")));
                                     m.Confirm();
                                     EXPECT_TRUE(m.isVisible());
                                     m.tvTree->SelectKey(Variant(QStringLiteral("01.")));
                                     m.Confirm();
                                 }}};
    f.MoveNode();
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("warning 存货主分类“电子 - 手机”已被使用，不可以添加子节点。")));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT FullName FROM T0101001 WHERE MCID = 3")).ToString(),
              QStringLiteral("电子 - 食品"));
    // "01.01." is already taken by 手机, so the moved class gets the next number below "01.".
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT LevelCode FROM T0101001 WHERE MCID = 3")).ToString(),
              QStringLiteral("01.02."));

    // The unused class goes; its parent becomes the only class below 电子's sibling set.
    Select(3);
    f.DeleteNode();
    // Group 10 began with classes 1, 2 and 3; without 3 two are left. Class 4 is in group 20 and
    // not counted.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0101001 WHERE GroupID = 10")).ToInt(), 2);
}

TEST_P(DefMCaseForms, SecondaryClassesHaveNoNumberingOrAccounts)
{
    TDefMCaseForm& f = Open(20);
    Select(4);
    Enter(QStringLiteral("0"), [&](TDefMCaseEnterForm& e) {
        EXPECT_FALSE(e.plAccounts->isVisible());
        EXPECT_FALSE(e.plNumbering->isVisible());
        // A class added beside another starts with no code, unlike a child, which starts from its
        // parent's.
        EXPECT_EQ(e.edMCCode->text(), QString());
        e.edMCCode->setText(QStringLiteral("0101"));  // a main class's code: another group
        e.edMCName->setText(QStringLiteral("二"));
        e.btnOk->click();
    });
    // No serial width was entered, yet nothing is reported: the width is demanded of main classes
    // only.
    EXPECT_TRUE(errors.isEmpty());
    // The new class stands beside "01." and gets "02.". Group 10 has a "02." as well, so level
    // codes are counted per group.
    EXPECT_EQ(f.cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("02."));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0101001 WHERE GroupID = 20")).ToInt(), 2);
}

// Each test runs once per backend, and the backend's text becomes part of the test name, so a
// failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, DefMCaseForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
