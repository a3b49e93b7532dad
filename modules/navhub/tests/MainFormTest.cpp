// The main console against the in-process server: what each user sees of
// the module tree, creating, deleting and moving nodes with the Sort
// numbers the server keeps, the buttons of the fixed nodes, the rules that
// refuse a module before start-up, opening a node through the shell, the
// tree width setting, and a picture of the console.

#include "client/ChildShell.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/MainForm.h"
#include "modules/navhub/NodeDirForm.h"
#include "modules/navhub/tests/NavhubTestUtil.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/LoginAgain.h"
#include "testing/MessageDialogScript.h"

#include <QImage>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

const QString Personal = TMainForm::PersonalFolderID;

// Records each dialog and consents to it: 1 for a question, Accepted for the rest. DeleteNode()
// therefore goes ahead, and the recorded text shows what it asked.
struct Answers : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return kind == u"question" ? 1 : QDialog::Accepted;
    }
};

class Console : public ::testing::Test {
protected:
    // Prepares what the tests share: a second user in group 2, and the module TST1 with known
    // column values. Nodes created with the code TST1 receive these values, which is where later
    // expectations such as "L|9901" and "[B]" come from. Both are in place before the console
    // loads its tree.
    void SetUp() override
    {
        env = std::make_unique<PluginFixture>();
        env->server.AddUser(QStringLiteral("demo"), QStringLiteral("t-2"), QStringLiteral("审核员"), Variant("pw2"), 0, 2);
        // A module with the test list's right (group 1 has it, group 2 not).
        env->server.SystemExecute(QStringLiteral("UPDATE T0000110 SET ObjType = 9901, UICommand = 'L', PackNo = '[B]', "
                                                 "CommandData = 'cmd' WHERE MCode = 'TST1'"));
        plugin = std::make_unique<InProcessPlugin>(*env->shell);
        Open();
    }
    // Takes things down in the reverse order of SetUp(): the form first, then the plug-in, which
    // was built on the shell, and the fixture that owns the shell last.
    void TearDown() override
    {
        form.reset();
        plugin.reset();
        env.reset();
    }
    void Open()
    {
        // The new console is created before reset() destroys the old one, so for a moment both
        // exist. A test that needs the old one closed first has to reset the form itself.
        form.reset(TQXCustomForm::Create<TMainForm>());
        bool canShow = false;
        // canShow starts as false, so the check passes only if PrepareModule() sets it.
        form->PrepareModule(canShow);
        ASSERT_TRUE(canShow);
    }
    // Logs in again as another user; the console prepares itself again
    // when the shell hands it its parameters with "HASRELOGIN" set.
    void Relogin(const QString& user, const QString& password)
    {
        ASSERT_EQ(tallytest::LoginAgain(*env, {}, user, password), 0);
        // The flag has to be set before the parameters are handed over, because the console looks
        // at it then.
        env->shell->SetHasRelogin(true);
        form->SetModuleParams(QStringLiteral("S"), QString(), Variant::Null());
    }
    // Goes through the tree's current item, as a user's click would, so the console's reaction to
    // a new selection, such as enabling buttons, takes place as well.
    QTreeWidgetItem* Select(const QString& id)
    {
        QTreeWidgetItem* item = form->FindNode(id);
        EXPECT_NE(item, nullptr) << id.toStdString();
        form->Tree()->setCurrentItem(item);
        return item;
    }
    // Creates a child of the selected node through the editor's OK.
    void Create(const QString& name, const QString& code = {})
    {
        // Stands in for the modal editor, which would wait for a user. The lambda refers to the
        // arguments of this call, so it is good for the CreateNode() below and no longer. A test
        // that calls ModifyNode() installs its own.
        form->RunEditor = [&](TNodeDirForm& editor) {
            editor.SetDirName(name);
            editor.SetModuleNo(code);
            editor.Modules()->Close();
            // Reopens the editor's module list for the given code, so that the module's row is at
            // hand when the editor is accepted. The node's module columns can then be filled from
            // it.
            editor.Modules()->SetCommandText(TNodeDirForm::ModuleText(code, false));
            editor.Modules()->Open();
            return int(QDialog::Accepted);
        };
        // The new node becomes the current item. Calling Create() twice in a row therefore nests
        // the second node under the first, and tests that want siblings select the parent again.
        form->CreateNode();
    }
    // "caption:Sort:UserID" of the stored children of a parent, in Sort order.
    QStringList Stored(const QString& parent)
    {
        QStringList list;
        auto db = env->server.core->OpenSystemDatabase();
        auto rows = db->Query(QStringLiteral("SELECT NodeDesc, Sort, UserID FROM T0000111 WHERE ParentID = ? ORDER BY Sort, NodeDesc"),
                              {Variant(parent)});
        while (rows.Next())
            list << rows.Value(0).ToString() + u':' + rows.Value(1).ToString() + u':' +
                        (rows.Value(2).IsNull() ? QString() : rows.Value(2).ToString());
        return list;
    }
    // Lists the children in the order the tree shows them, for comparison with the stored Sort
    // order.
    QStringList Captions(QTreeWidgetItem* parent)
    {
        QStringList list;
        for (int i = 0; i < parent->childCount(); ++i)
            list << parent->child(i)->text(0);
        return list;
    }
    // Finds a control by object name and type. The callers use the result without a null check, so
    // the names they pass must match those in the form.
    template <class T>
    T* Button(const char* name)
    {
        return form->findChild<T*>(QLatin1String(name));
    }

    // Declared in the order of creation, so that the automatic destruction also runs from the form
    // back to the fixture.
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<InProcessPlugin> plugin;
    std::unique_ptr<TMainForm> form;
};

TEST_F(Console, ShowsThePublicTreeWithItsIcons)
{
    QTreeWidget* tree = form->Tree();
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{"系统", "总账与报表", "出纳管理", "应收应付", "销售管理", "采购管理", "库存管理", "生产计划",
                                "基础资料", "我的模块"}));
    QTreeWidgetItem* system = form->FindNode(TMainForm::SystemNodeID);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isExpanded());
    // The one node under the system folder is the console's own entry, SFMF, which has an icon to
    // itself, 6.
    ASSERT_EQ(system->childCount(), 1);
    const TNodeData console = *form->NodeOf(system->child(0));
    EXPECT_EQ(console.MCode, QStringLiteral("SFMF"));
    EXPECT_EQ(TMainForm::IconOf(console, false), 6);

    // Walks through the icon choice. Without a module code the node is a folder: 0 closed, 1 open.
    // With a code, Allowed and the type "D" decide: 2 for an allowed module, 3 for an allowed one
    // of type D, 5 for a barred one of type D and 4 for a barred one without it.
    TNodeData node;
    EXPECT_EQ(TMainForm::IconOf(node, false), 0);
    EXPECT_EQ(TMainForm::IconOf(node, true), 1);
    node.MCode = QStringLiteral("TST1");
    node.Allowed = true;
    EXPECT_EQ(TMainForm::IconOf(node, false), 2);
    node.DType = QStringLiteral("D");
    EXPECT_EQ(TMainForm::IconOf(node, false), 3);
    node.Allowed = false;
    EXPECT_EQ(TMainForm::IconOf(node, false), 5);
    node.DType.clear();
    EXPECT_EQ(TMainForm::IconOf(node, false), 4);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TolvanOrvex主控制台"));
    EXPECT_EQ(form->SubTitle(), QStringLiteral("主控台"));

    // Calls recorded while the console was being prepared are cleared, so the two actions found
    // below must come from ShowModule().
    env->frame.calls.clear();
    bool canShow = false;
    form->ShowModule(canShow);
    EXPECT_TRUE(canShow);
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action sbEnter 0 1")));
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action sbUnEnter 0 0")));
    form->resize(900, 560);
    form->show();
    navhubtest::Render(*form, QStringLiteral("MainForm"));
}


TEST_F(Console, OwnNodesAreNumberedAndInvisibleToOthers)
{
    Answers answers;
    Select(Personal);
    for (const char* name : {"甲", "乙", "丙", "丁"}) {
        // Selected again on each turn because Create() leaves the new node current. Without this 乙
        // would end up under 甲.
        Select(Personal);
        Create(QString::fromUtf8(name));
    }
    EXPECT_EQ(Stored(Personal), (QStringList{"甲:1:t-1", "乙:2:t-1", "丙:3:t-1", "丁:4:t-1"}));
    EXPECT_EQ(Captions(form->FindNode(Personal)), (QStringList{"甲", "乙", "丙", "丁"}));

    // Under a node with three children: Sort 4, last.
    QTreeWidgetItem* first = form->FindNode(Personal)->child(0);
    // The ID is kept rather than the item, because it is still needed to look for leftover
    // children after the node has been deleted.
    const QString firstID = form->NodeOf(first)->NodeID;
    for (const char* name : {"一", "二", "三", "四"}) {
        Select(firstID);
        Create(QString::fromUtf8(name), QStringLiteral("TST1"));
    }
    EXPECT_EQ(Stored(firstID), (QStringList{"一:1:t-1", "二:2:t-1", "三:3:t-1", "四:4:t-1"}));
    EXPECT_EQ(form->NodeOf(form->FindNode(firstID)->child(3))->MCode, QStringLiteral("TST1"));

    // First up and last down change nothing; two moves, then the second of four goes.
    QTreeWidgetItem* personal = form->FindNode(Personal);
    form->Tree()->setCurrentItem(personal->child(0));
    // Moving the first node up and the last one down must leave the Sort numbers as they are, with
    // no wrap to the other end.
    form->MoveNode(false);
    form->Tree()->setCurrentItem(personal->child(3));
    form->MoveNode(true);
    EXPECT_EQ(Stored(Personal), (QStringList{"甲:1:t-1", "乙:2:t-1", "丙:3:t-1", "丁:4:t-1"}));
    form->Tree()->setCurrentItem(personal->child(0));
    // Each move swaps two neighbours. 甲 goes from 1 to 2 and 乙 to 1; then 丁 goes from 4 to 3 and 丙
    // to 4. The moved node stays current, so repeated moves carry the same node along.
    form->MoveNode(true);   // 乙 甲 丙 丁
    form->Tree()->setCurrentItem(personal->child(3));
    form->MoveNode(false);  // 乙 甲 丁 丙
    EXPECT_EQ(form->Tree()->currentItem()->text(0), QStringLiteral("丁"));
    EXPECT_EQ(Stored(Personal), (QStringList{"乙:1:t-1", "甲:2:t-1", "丁:3:t-1", "丙:4:t-1"}));
    form->Tree()->setCurrentItem(personal->child(1));   // 甲 with its four children
    // 甲 leaves Sort 2 free and the nodes behind it close up: 丁 goes from 3 to 2 and 丙 from 4 to 3.
    // Its four children must go too, or they would be stored under a parent that no longer exists.
    form->DeleteNode();
    EXPECT_EQ(answers.seen.value(0), QStringLiteral("question 确定删除'甲'目录？"));
    EXPECT_EQ(Stored(Personal), (QStringList{"乙:1:t-1", "丁:2:t-1", "丙:3:t-1"}));
    EXPECT_TRUE(Stored(firstID).isEmpty()) << "the subtree went with it";
    EXPECT_EQ(Captions(personal), (QStringList{"乙", "丁", "丙"}));

    // Another user sees none of it.
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    // The folder itself has the same ID for both users and is still shown. Only its contents
    // differ, as the three remaining nodes belong to t-1.
    EXPECT_EQ(form->FindNode(Personal)->childCount(), 0);
    EXPECT_EQ(form->SubTitle(), QStringLiteral("主控台"));
}

TEST_F(Console, FixedNodesKeepTheirButtonsOutsideDesignMode)
{
    // Lists the enabled buttons in the fixed order of the names here, so the result can be
    // compared as one string whatever order the form enables them in.
    const auto enabled = [&] {
        QStringList on;
        for (const char* name : {"sbMoveDown", "sbMoveUp", "sbCreateNode", "sbDeleteNode", "sbModifyNode"})
            if (Button<TQXSpeedButton>(name)->isEnabled())
                on << QLatin1String(name);
        return on.join(u',');
    };
    // The personal folder accepts new children and changes but cannot be moved or deleted. The
    // system node and public folders offer nothing outside design mode, and a user's own node
    // offers all five buttons.
    Select(Personal);
    EXPECT_EQ(enabled(), QStringLiteral("sbCreateNode,sbModifyNode"));
    Select(TMainForm::SystemNodeID);
    EXPECT_EQ(enabled(), QString());
    Select(QStringLiteral("{A1C0CBD5-5864-48CC-9407-E25777839D4D}"));   // a public folder
    EXPECT_EQ(enabled(), QString());
    Select(Personal);
    Create(QStringLiteral("自己的"));
    EXPECT_EQ(enabled(), QStringLiteral("sbMoveDown,sbMoveUp,sbCreateNode,sbDeleteNode,sbModifyNode"));
    // Delete does nothing on a fixed node, and says nothing.
    Answers answers;
    Select(Personal);
    form->DeleteNode();
    EXPECT_TRUE(answers.seen.isEmpty());
    // The node created above is still there, so the refused deletion has not touched the folder's
    // contents either.
    EXPECT_EQ(Stored(Personal).size(), 1);
}

TEST_F(Console, DesignModeFreesPublicNodesButNotTheFixedOnes)
{
    // The console is already open here. The switch takes effect with the next selection, without
    // preparing the console again.
    env->shell->SetDesignModule(true);
    const auto enabled = [&] {
        QStringList on;
        for (const char* name : {"sbMoveDown", "sbMoveUp", "sbCreateNode", "sbDeleteNode", "sbModifyNode"})
            if (Button<TQXSpeedButton>(name)->isEnabled())
                on << QLatin1String(name);
        return on.join(u',');
    };
    // The same public folder that offers no button outside design mode now offers all five.
    Select(QStringLiteral("{A1C0CBD5-5864-48CC-9407-E25777839D4D}"));
    EXPECT_EQ(enabled(), QStringLiteral("sbMoveDown,sbMoveUp,sbCreateNode,sbDeleteNode,sbModifyNode"));
    // A fixed node: delete and moves off, create and modify as they were.
    Select(TMainForm::SystemNodeID);
    EXPECT_EQ(enabled(), QStringLiteral("sbCreateNode,sbModifyNode"));
    Select(Personal);
    EXPECT_EQ(enabled(), QStringLiteral("sbCreateNode,sbModifyNode"));
    env->shell->SetDesignModule(false);
}

TEST_F(Console, ChangingANodeWritesItsModuleColumnsOrClearsThem)
{
    Select(Personal);
    // The code is given in lower case on purpose of the check below: the node must be stored with
    // the module's own spelling, TST1.
    Create(QStringLiteral("清单"), QStringLiteral("tst1"));
    auto db = env->server.core->OpenSystemDatabase();
    // Reads the first child of the personal folder without an ORDER BY, so it is meaningful only
    // while there is a single child. NULL is written out as a word, which keeps it apart from an
    // empty string.
    const auto row = [&] {
        auto r = db->Query(QStringLiteral("SELECT NodeDesc, MCode, UICommand, ObjType, DType, PackNo, CommandData, Sort "
                                          "FROM T0000111 WHERE ParentID = ?"),
                           {Variant(Personal)});
        QStringList cells;
        if (r.Next())
            for (int i = 0; i < 8; ++i)
                cells << (r.Value(i).IsNull() ? QStringLiteral("NULL") : r.Value(i).ToString());
        return cells.join(u'|');
    };
    EXPECT_EQ(row(), QStringLiteral("清单|TST1|L|9901|NULL|[B]|cmd|1"));

    // Clearing the code turns the node into a folder: the six columns NULL.
    form->RunEditor = [](TNodeDirForm& editor) {
        // The editor must open with the node's present name and code. These checks run inside
        // ModifyNode(), which calls the lambda.
        EXPECT_EQ(editor.DirName(), QStringLiteral("清单"));
        EXPECT_EQ(editor.ModuleNo(), QStringLiteral("TST1"));
        editor.SetDirName(QStringLiteral("文件夹"));
        editor.SetModuleNo(QString());
        // The module list is closed along with the empty code, so no module row is left to take
        // columns from.
        editor.Modules()->Close();
        return int(QDialog::Accepted);
    };
    form->ModifyNode();
    // Sort is not one of the cleared columns: the node keeps its place when it turns from a module
    // into a folder.
    EXPECT_EQ(row(), QStringLiteral("文件夹|NULL|NULL|NULL|NULL|NULL|NULL|1"));
    QTreeWidgetItem* item = form->Tree()->currentItem();
    EXPECT_EQ(item->text(0), QStringLiteral("文件夹"));
    EXPECT_EQ(TMainForm::IconOf(*form->NodeOf(item), item->isExpanded()), 0);
}

TEST_F(Console, ExpandAllAndCollapseAll)
{
    Select(Personal);
    Create(QStringLiteral("上"));
    Create(QStringLiteral("下"));   // under 上 (the new node is selected)
    // The top folders stay open and the levels below them close. 下 was current and is now hidden,
    // so the selection moves to the first top-level item.
    form->CollapseAll();
    QTreeWidgetItem* personal = form->FindNode(Personal);
    EXPECT_TRUE(personal->isExpanded());
    EXPECT_TRUE(form->FindNode(TMainForm::SystemNodeID)->isExpanded());
    EXPECT_FALSE(personal->child(0)->isExpanded());
    EXPECT_EQ(form->Tree()->currentItem(), form->Tree()->topLevelItem(0));
    form->ExpandAll();
    EXPECT_TRUE(personal->child(0)->isExpanded());
    EXPECT_EQ(personal->child(0)->child(0)->text(0), QStringLiteral("下"));
}

TEST_F(Console, FacePictureIsReplacedAndRestored)
{
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture is written to a temporary directory that vanishes with the test, so the path is
    // good only within it.
    const QString file = dir.filePath(QStringLiteral("face.png"));
    ASSERT_TRUE(image.save(file));
    // The setting receives the path, not a copy of the picture, so the file has to stay where it
    // is for the next start.
    form->ReplaceFace(file);
    platform::Settings settings(platform::SettingsScope::User, TMainForm::SettingsKey);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Faceimage")), file);
    // A new console starts with it; a file that is no picture is refused.
    Open();
    // This file was never written. ReplaceFace() must throw when the picture cannot be loaded.
    EXPECT_THROW(form->ReplaceFace(dir.filePath(QStringLiteral("none.png"))), platform::Error);
    // Restoring writes the default path into the setting instead of removing the value. It is read
    // back through a new Settings object.
    form->RestoreFace();
    EXPECT_EQ(platform::Settings(platform::SettingsScope::User, TMainForm::SettingsKey).ReadString(QStringLiteral("Faceimage")),
              TMainForm::DefaultFacePath());
}

TEST_F(Console, ModulesOpenByTheStartStateAndTheirMarkers)
{
    // This dataset is static and outlives the form, so the edits made for the cases are cancelled
    // after the loop. Otherwise the opening checks further down would run with the last case's
    // values.
    platform::ClientDataSet& info = *QXDllExport::SysInitInfoData;
    // One start state with a node's markers and the expected answer. A 0 in gl or cashier means
    // that no start period has been set.
    struct Case {
        bool started;
        int gl;
        int cashier;
        const char* packNo;
        const char* refusal;   // nullptr: opens
    };
    const char* notStarted = "无法执行此模块，请在初始化完成后单击工具栏\"启用账套\"按钮启用此账套后继续。";
    const char* noGL = "无法执行此模块，请单击工具栏\"参数配置\"按钮在窗口中指定总账启用会计期间后继续。";
    const char* noCashier = "无法执行此模块，请单击工具栏\"参数配置\"按钮在窗口中启用出纳系统后继续。";
    // Before start-up a node needs a marker to open: [B] is enough by itself, while [I] also needs
    // the general ledger period, so gl 0 is refused and gl 5 opens. Without a marker the node is
    // refused even with both periods set. [C] needs the cashier period before and after start-up,
    // so "[B][C]" with cashier 0 is refused in spite of [B]. After start-up [I] opens even with gl
    // 0.
    const Case cases[] = {
        {false, 0, 0, "", notStarted},       {false, 5, 3, "", notStarted},
        {false, 0, 0, "[B]", nullptr},       {false, 0, 0, "[I]", noGL},
        {false, 5, 0, "[I]", nullptr},       {false, 0, 0, "[B][C]", noCashier},
        {false, 0, 3, "[B][C]", nullptr},    {true, 0, 0, "", nullptr},
        {true, 0, 0, "[C]", noCashier},      {true, 5, 3, "[C]", nullptr},
        {true, 0, 0, "[I]", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.packNo) + " started " + std::to_string(c.started) + " gl " + std::to_string(c.gl) +
                     " cashier " + std::to_string(c.cashier));
        // The row has to be in edit state for the fields to be set, and it is posted before
        // OpenRefusal() reads it.
        info.Edit();
        info.FieldByName(QStringLiteral("InitialAudit")).SetAsBoolean(c.started);
        info.FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(c.gl);
        info.FieldByName(QStringLiteral("CashierStartPeriodID")).SetAsInteger(c.cashier);
        info.Post();
        // The node is made by hand, since OpenRefusal() is asked here about the code and the
        // markers alone. An empty answer means that the module may open.
        TNodeData node;
        node.MCode = QStringLiteral("TST1");
        node.PackNo = QLatin1String(c.packNo);
        EXPECT_EQ(form->OpenRefusal(node), c.refusal ? QString::fromUtf8(c.refusal) : QString());
    }
    info.CancelUpdates();

    // A node of the module opens it through the shell with its texts.
    Select(Personal);
    Create(QStringLiteral("测试清单"), QStringLiteral("TST1"));
    env->frame.calls.clear();
    // Create() has left the new node current, so Audit() opens that one. TST1 carries the marker
    // [B], so it opens whether or not the set has been started.
    form->Audit();
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("OpenModule TST1 0 L DataProvider"))) << env->frame.calls.join(u'\n').toStdString();
    const TNodeData node = *form->NodeOf(form->Tree()->currentItem());
    EXPECT_TRUE(node.Allowed);

    // Another group without the right: image 4 and nothing opens.
    env->server.SystemExecute(QStringLiteral("UPDATE T0000111 SET UserID = NULL, ParentID = ? WHERE NodeDesc = '测试清单'"),
                              {Variant(QStringLiteral("{A1C0CBD5-5864-48CC-9407-E25777839D4D}"))});
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    QTreeWidgetItem* item = form->FindNode(QStringLiteral("{A1C0CBD5-5864-48CC-9407-E25777839D4D}"))->child(0);
    ASSERT_NE(item, nullptr);
    // The node is shown although its right is missing: it gets the barred icon, and opening it
    // must send no call to the shell.
    EXPECT_FALSE(form->NodeOf(item)->Allowed);
    EXPECT_EQ(TMainForm::IconOf(*form->NodeOf(item), false), 4);
    form->Tree()->setCurrentItem(item);
    env->frame.calls.clear();
    form->Audit();
    EXPECT_FALSE(env->frame.calls.join(u'\n').contains(QStringLiteral("OpenModule")));
}

// A folder with nothing below it says so in the status bar when it is
// chosen and when it is opened; a folder with a node below it does not.
TEST_F(Console, AnEmptyFolderSaysItHoldsNoModule)
{
    const QString hint = QStringLiteral("I ") + TMainForm::EmptyFolderText() + u' ';
    Select(Personal);
    Create(QStringLiteral("空文件夹"));
    QTreeWidgetItem* empty = form->Tree()->currentItem();
    ASSERT_EQ(empty->text(0), QStringLiteral("空文件夹"));
    // The new folder is already current, and choosing it again would be no change. Moving to the
    // parent first makes the next selection a real one.
    form->Tree()->setCurrentItem(empty->parent());
    env->frame.calls.clear();
    form->Tree()->setCurrentItem(empty);
    EXPECT_TRUE(env->frame.calls.contains(hint)) << env->frame.calls.join(u'\n').toStdString();
    env->frame.calls.clear();
    form->Audit();
    // Counted rather than just searched for: opening the folder gives the hint once and must not
    // repeat it.
    EXPECT_EQ(env->frame.calls.count(hint), 1) << env->frame.calls.join(u'\n').toStdString();
    EXPECT_FALSE(env->frame.calls.join(u'\n').contains(QStringLiteral("OpenModule")));

    // The empty folder is still current, so the module node is created below it. From then on
    // neither choosing nor opening the folder may give the hint.
    Create(QStringLiteral("测试清单"), QStringLiteral("TST1"));
    env->frame.calls.clear();
    Select(Personal);
    form->Tree()->setCurrentItem(empty);
    form->Audit();
    EXPECT_FALSE(env->frame.calls.contains(hint)) << env->frame.calls.join(u'\n').toStdString();
}

TEST_F(Console, TreeWidthIsWrittenWhenMissingAndStoredOnClose)
{
    // The console writes its tree width when it is closed. It has to be gone before the value is
    // deleted, or closing it later would put the value back.
    form.reset();
    platform::Settings(platform::SettingsScope::User, TMainForm::SettingsKey).DeleteValue(QStringLiteral("ModuleWidth"));
    Open();
    platform::Settings settings(platform::SettingsScope::User, TMainForm::SettingsKey);
    // Opening a console without a stored width writes the design width at once, before anything is
    // shown or closed.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("ModuleWidth")), TMainForm::DesignTreeWidth);
    form->resize(900, 500);
    form->show();
    auto* splitter = form->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // The form is shown at a width of 900 first so that the splitter has its real size, and 250 +
    // 650 fills it. Destroying the form then stores the left part, 250, as the tree width.
    splitter->setSizes({250, 650});
    form.reset();
    // A new Settings object reads the value that the destroyed form has just stored.
    platform::Settings after(platform::SettingsScope::User, TMainForm::SettingsKey);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("ModuleWidth")), 250);
}

} // namespace
