// The control-centre pages and the start of the account set against the
// in-process server: the page right rule, links opened through FaceControl
// or a mapping row, the start-up refusals, controls whose module does not
// exist, taking a control over (rules A and B, refused to a user who is no
// manager), the account-book menus, the start command with its refusals in
// order (page and console), the server's rule over InitialAudit, and
// pictures of the pages.

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/ControlCentreForm.h"
#include "modules/navhub/ControlCentreLinks.h"
#include "modules/navhub/MainForm.h"
#include "modules/navhub/SelModulesForm.h"
#include "modules/navhub/SetupCommands.h"
#include "modules/navhub/tests/NavhubTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/LoginAgain.h"
#include "testing/MessageDialogScript.h"

#include <QMenu>
#include <QTabWidget>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// Stands in for message dialogs: each message is kept as its kind, a space and its text, so an
// expectation reads "warning ..." or "error ...", and each one is answered with Accepted. An empty
// list at the end of a test shows that no message went through it.
struct Answers : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
    // Gives an empty string when nothing was shown, because QList::last() must not be called on an
    // empty list. An expected text then simply fails to match.
    QString Last() const { return seen.isEmpty() ? QString() : seen.last(); }
};

// Keeps a null pointer apart from an empty string: nullptr is stored as SQL NULL (a module with no
// FaceControl), while "" is stored as an empty text, as for the PackNo of GLT04.
Variant Text(const char* v)
{
    return v ? Variant(QString::fromUtf8(v)) : Variant::Null();
}

// Fixture that runs each test once per database backend. Tests fill the tables through Module,
// Right and Manager, open a page with Open, then drive it by control name and read the result from
// the frame's call log, the recorded messages or the tables.
class Centre : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        // The second user is added before the framework starts. Tests grant rights to group 2 to
        // reach this user, while rights for group 1 go to the fixture's default user.
        env->server.AddUser(QStringLiteral("demo"), QStringLiteral("t-2"), QStringLiteral("审核员"), Variant("pw2"), 0, 2);
        StartFramework();
    }
    // Defines a module in the system database. A null face leaves it unmapped, which the take-over
    // tests need; objType is the type whose right is checked.
    void Module(const char* code, const char* face, int objType, const char* packNo, const char* desc = "测试模块")
    {
        // Any row with the same code goes first, so a test may define a code again and still have
        // a single row for it.
        env->server.SystemExecute(QStringLiteral("DELETE FROM T0000110 WHERE MCode = ?"), {Text(code)});
        env->server.SystemExecute(QStringLiteral("INSERT INTO T0000110 (MCode, MDesc, DllFile, ClassName, UICommand, ObjType, "
                                                 "PackNo, CommandData, InnerUse, ParaStr, FaceControl) "
                                                 "VALUES (?, ?, 'TestForms.dll', 'TTestListForm', 'L', ?, ?, 'cmd', 0, 'para', ?)"),
                                  {Text(code), Text(desc), Variant(objType), Text(packNo), Text(face)});
        // The fixture's shell opens it with the test list form.
        env->modules.append({QString::fromUtf8(code), tallytest::TestPluginDllFile, QStringLiteral("TTestListForm")});
    }
    // Writes to the account set's own database, unlike Module, which writes to the system
    // database. Tests call it before Open or Relogin so that the page or session under test starts
    // with the row in place.
    void Right(int group, int objType, int value)
    {
        env->server.Set(QStringLiteral("demo")).Execute(
            QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'x', ?)"),
            {Variant(group), Variant(objType), Variant(value)});
    }
    // Changes only the stored flag and leaves the session alone. A page opened afterwards already
    // reports it through IsManager; tests that need a session begun under the new flag call
    // Relogin as well.
    void Manager(const char* user, bool on)
    {
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0010010 SET Manager = ? WHERE UserID = ?"),
                                                        {Variant(on ? 1 : 0), Text(user)});
    }
    // The page is destroyed before the login changes, so no page built under the old user lives on
    // into the new session. Call Open again before using form.
    void Relogin(const QString& user, const QString& password)
    {
        form.reset();
        ASSERT_EQ(tallytest::LoginAgain(*env, {}, user, password), 0);
    }
    // Replaces the current page by a new one of type T and prepares it as the shell would. A
    // picker answer set with Choose belongs to the old page and is lost, so Choose has to follow
    // Open.
    template <class T = TProfessionalForm>
    void Open()
    {
        form.reset(TQXCustomForm::Create<T>());
        bool canShow = false;
        form->PrepareModule(canShow);
        ASSERT_TRUE(canShow);
        // Calls made while the page was being prepared are dropped, so the log holds only what
        // later clicks cause.
        env->frame.calls.clear();
    }
    // Searches the whole log since it was last cleared. The space after the code stops a partial
    // match: GLT0 does not count as opened when the log has "OpenModule GLT01 ...".
    bool Opened(const QString& code)
    {
        return env->frame.calls.join(u'\n').contains(QStringLiteral("OpenModule ") + code + u' ');
    }
    // Reads the system tables directly, past any dataset the page holds. No row and a NULL value
    // both give an invalid QVariant, so isValid() being false means only that nothing is stored.
    QVariant Stored(const QString& sql)
    {
        auto db = env->server.core->OpenSystemDatabase();
        auto rows = db->Query(sql);
        return rows.Next() && !rows.Value(0).IsNull() ? QVariant(rows.Value(0).ToString()) : QVariant();
    }
    // A picker answer: the module chosen, or cancel for an empty code.
    void Choose(const QString& code)
    {
        // Counting starts again with each Choose, so pickerShown tells how often the picker ran
        // since the latest answer was set.
        pickerShown = 0;
        // The code is captured by copy because the function stays on the page after Choose has
        // returned. It replaces the dialog, so a click gets its answer without waiting for a user.
        form->RunPicker = [this, code](TSelModulesForm& picker) {
            ++pickerShown;
            // Keeps the filter the page gave the picker, so a test can check what would have been
            // searched for.
            searched = picker.KeyWhereText;
            picker.KeyValue = code.isEmpty() ? Variant::Null() : Variant(code);
            return code.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
    }

    std::unique_ptr<TControlCentreForm> form;
    int pickerShown = 0;
    QString searched;
};

TEST_P(Centre, PluginRegistersThePagesBeforeTheConsole)
{
    const QStringList names = QXDllExport::PluginObject->FormClassNames();
    // Takes five names from TNORMALFORM onwards, so both the order and the adjacency count: a
    // class registered between two of these would fail the test.
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("TNORMALFORM")), 5),
              (QStringList{QStringLiteral("TNORMALFORM"), QStringLiteral("TNORMALNWDFORM"), QStringLiteral("TPROFESSIONALFORM"),
                           QStringLiteral("TSPREADFORM"), QStringLiteral("TMAINFORM")}));
}

TEST_P(Centre, PageRightNeedsARowForEveryTypeAndNoneAbove25000)
{
    // A value of 0 refuses (5000) while 1, 2 and 3 allow. Type 26000 is refused in spite of its
    // row with value 1, and -1 and 7777 are refused for want of a row.
    Right(1, 0, 1);
    Right(1, 5000, 0);
    Right(1, 5001, 3);
    Right(1, 5002, 2);
    Right(1, 26000, 1);
    // The same table of cases is run for both flags, since being a manager must not widen this
    // rule.
    for (const bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "manager" : "user");
        Manager("t-1", manager);
        Open();
        EXPECT_EQ(form->IsManager(), manager);
        const std::pair<int, bool> cases[] = {{0, true}, {5000, false}, {5001, true}, {5002, true}, {26000, false}, {-1, false}, {7777, false}};
        for (const auto& [type, allowed] : cases)
            EXPECT_EQ(form->PageRight(type), allowed) << type;
    }
}

TEST_P(Centre, LinksOpenTheirModulesAndRefuseBeforeTheStart)
{
    // The PackNo decides which start-up rule applies: before the start "[B]" opens, "[I]" is
    // refused with the period text, and an empty one is refused with the not-started text.
    Module("GLT01", "lkGLT01", 0, "[B]");
    Module("GLT02", nullptr, 0, "[I]");
    Module("GLT03", "lkGLT03", 4444, "[B]");   // no right on 4444
    Module("GLT04", "lkGLT04", 0, "");
    // Ties lkGLL13 to a module whose code has nothing to do with the control's name and whose own
    // FaceControl is NULL, so the link can only work through this row.
    env->server.SystemExecute(QStringLiteral("INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkGLL13', 'GLT02')"));
    Right(1, 0, 1);
    Open();
    Answers answers;
    using navhub::GreyColor;
    EXPECT_EQ(form->Control(QStringLiteral("lkGLT01"))->CaptionColor(), navhub::TileColor);
    EXPECT_EQ(form->Control(QStringLiteral("lkGLT03"))->CaptionColor(), GreyColor);
    EXPECT_EQ(form->Control(QStringLiteral("lkGLL13"))->CaptionColor(), navhub::LinkColor);
    // No module of the planned code: grey, and a click does nothing.
    EXPECT_EQ(form->Control(QStringLiteral("lkGLT05"))->CaptionColor(), GreyColor);
    // An answer is ready, so a count of 0 proves the picker was not even asked for. It takes an
    // existing module GLT05 for the click to offer a choice.
    Choose(QStringLiteral("GLT01"));
    form->ClickControl(QStringLiteral("lkGLT05"));
    EXPECT_EQ(pickerShown, 0);
    EXPECT_TRUE(env->frame.calls.isEmpty());

    form->ClickControl(QStringLiteral("lkGLT01"));
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("OpenModule GLT01 0 L DataProvider"))) << env->frame.calls.join(u'\n').toStdString();
    env->frame.calls.clear();
    form->ClickControl(QStringLiteral("lkGLT03"));
    EXPECT_TRUE(env->frame.calls.isEmpty()) << "no right: nothing happens";
    EXPECT_TRUE(answers.seen.isEmpty()) << answers.seen.join(u'\n').toStdString();

    // The start-up rules, with the page's texts.
    platform::ClientDataSet& info = *QXDllExport::SysInitInfoData;
    form->ClickControl(QStringLiteral("lkGLL13"));
    EXPECT_EQ(answers.Last(), QStringLiteral("warning ") + form->NoGLPeriodText(false));
    form->ClickControl(QStringLiteral("lkGLT04"));
    EXPECT_EQ(answers.Last(), QStringLiteral("warning ") + form->NotStartedText());
    EXPECT_FALSE(Opened(QStringLiteral("GLT02")));
    // Sets the flag only in the shell's client dataset. Post does not send it to the server, and
    // the page goes by this row, so both refused links now open.
    info.Edit();
    info.FieldByName(QStringLiteral("InitialAudit")).SetAsBoolean(true);
    info.Post();
    form->ClickControl(QStringLiteral("lkGLL13"));
    form->ClickControl(QStringLiteral("lkGLT04"));
    EXPECT_TRUE(Opened(QStringLiteral("GLT02")));
    EXPECT_TRUE(Opened(QStringLiteral("GLT04")));
    // Takes the unsent change back, so the shell's shared row no longer claims that the set has
    // started.
    info.CancelUpdates();
    EXPECT_EQ(form->NotStartedText(), QStringLiteral("无法执行此模块，请首先在初始化页面中完成账套参数配置并启用此账套后继续。"));
}

TEST_P(Centre, AManagerTakesAControlOverByThePagesRule)
{
    // The flag is stored before the Relogin below, so the changes the page sends run in a session
    // that began as a manager's.
    Manager("t-1", true);
    Right(1, 0, 1);
    Module("GLT05", nullptr, 0, "[B]", "凭证登帐");   // planned for lkGLT05, not mapped yet
    // GLT06 and GLT08 are never chosen. They exist because an unmapped control offers the picker
    // only when the module planned for it exists.
    Module("GLT06", nullptr, 0, "[B]");
    Module("GLT08", nullptr, 0, "[B]");
    Module("MOVED", "lkElsewhere", 0, "[B]");
    Relogin(PluginFixture::User, PluginFixture::Password);
    Open();
    Answers answers;

    // First click: the picker filtered by the caption; the module opens at
    // once and the next click opens it directly.
    Choose(QStringLiteral("GLT05"));
    form->ClickControl(QStringLiteral("lkGLT05"));
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(searched, QStringLiteral("MDesc Like '%凭证登帐%'"));
    EXPECT_TRUE(Opened(QStringLiteral("GLT05")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FaceControl FROM T0000110 WHERE MCode = 'GLT05'")).toString(), QStringLiteral("lkGLT05"));
    // The count stays at 1, so the new mapping works on the open page without preparing it again.
    form->ClickControl(QStringLiteral("lkGLT05"));
    EXPECT_EQ(pickerShown, 1);

    // Rule A: the module's control is on this page, so a mapping row is added.
    Choose(QStringLiteral("GLT05"));
    form->ClickControl(QStringLiteral("lkGLT06"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT MCode FROM T0000115 WHERE FaceControl = 'lkGLT06'")).toString(), QStringLiteral("GLT05"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FaceControl FROM T0000110 WHERE MCode = 'GLT05'")).toString(), QStringLiteral("lkGLT05"));
    // ... and a FaceControl naming no control of this page moves.
    Choose(QStringLiteral("MOVED"));
    form->ClickControl(QStringLiteral("lkGLT08"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FaceControl FROM T0000110 WHERE MCode = 'MOVED'")).toString(), QStringLiteral("lkGLT08"));
    EXPECT_TRUE(answers.seen.isEmpty()) << answers.seen.join(u'\n').toStdString();

    // Rule B (spread page): any FaceControl set means a mapping row.
    Module("SPR1", "lkNotHere", 0, "[B]");
    Module("GLT04", nullptr, 0, "[B]");   // planned for lkGLT04 ("期末结账" on both pages)
    Open<TSpreadForm>();
    Choose(QStringLiteral("SPR1"));
    form->ClickControl(QStringLiteral("lkGLT04"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT MCode FROM T0000115 WHERE FaceControl = 'lkGLT04'")).toString(), QStringLiteral("SPR1"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FaceControl FROM T0000110 WHERE MCode = 'SPR1'")).toString(), QStringLiteral("lkNotHere"));
    EXPECT_TRUE(Opened(QStringLiteral("SPR1")));

    // A cancelled picker changes and opens nothing.
    env->frame.calls.clear();
    Module("GLT10", nullptr, 0, "[B]");
    Open();
    Choose(QString());
    form->ClickControl(QStringLiteral("lkGLT10"));
    EXPECT_EQ(pickerShown, 1);
    EXPECT_TRUE(env->frame.calls.isEmpty());
}

TEST_P(Centre, OthersCannotTakeAControlOver)
{
    // Group 2 gets the right on type 0, so the refusal below comes from the user not being a
    // manager and not from a missing right.
    Right(2, 0, 1);
    Module("GLT05", nullptr, 0, "[B]");
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    Open();
    Answers answers;
    Choose(QStringLiteral("GLT05"));
    form->ClickControl(QStringLiteral("lkGLT05"));
    // The picker is shown before the refusal: the error appears only once a module has been
    // chosen.
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(answers.Last(), QStringLiteral("error 只有系统管理员才可以修改控制中心的模块设置。"));
    // FaceControl is still NULL in the table, so Stored gives an invalid value.
    EXPECT_FALSE(Stored(QStringLiteral("SELECT FaceControl FROM T0000110 WHERE MCode = 'GLT05'")).isValid());
    EXPECT_TRUE(env->frame.calls.isEmpty());
    // The refused change is cancelled: a second click asks again.
    form->ClickControl(QStringLiteral("lkGLT05"));
    EXPECT_EQ(pickerShown, 2);
}

TEST_P(Centre, MenuItemsOpenTheirDefinitionsAndMenusToggle)
{
    Right(1, 0, 1);
    Module("GLA1", nullptr, 0, "[B]");
    // Both definitions name the same module, of type 0, but the second carries type 5555. Item
    // 101001 is disabled, which shows that the definition's type is checked and not the module's.
    env->server.SystemExecute(QStringLiteral("INSERT INTO T0000116 (PMCode, MCode, ObjType, CommandData) VALUES "
                                             "(101000, 'GLA1', 0, 'cust'), (101001, 'GLA1', 5555, 'x')"));
    Open();
    Answers answers;
    QMenu* menu = form->Menu(QStringLiteral("lk_pmCustomer"));
    ASSERT_NE(menu, nullptr);
    // Items are keyed by the number in the action's data. Separators are left out because they
    // stand for no definition.
    QHash<int, bool> enabled;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            enabled.insert(a->data().toInt(), a->isEnabled());
    EXPECT_TRUE(enabled.value(101000));
    EXPECT_FALSE(enabled.value(101001)) << "no right on the definition's type";
    EXPECT_FALSE(enabled.value(102001)) << "no definition";

    form->ClickMenuItem(101000);
    EXPECT_TRUE(Opened(QStringLiteral("GLA1")));
    // Clicks through the page reach disabled items too, and each cause has its own message: a
    // missing right is told as information, a missing definition as a warning.
    form->ClickMenuItem(101001);
    EXPECT_EQ(answers.Last(), QStringLiteral("information 系统操作权限限制！"));
    form->ClickMenuItem(102001);
    EXPECT_EQ(answers.Last(), QStringLiteral("warning 系统未对模块对象 102001 进行配置。"));

    // The same link closes its menu again; a mouse move closes it only after
    // the 200-millisecond window.
    form->show();
    form->ClickControl(QStringLiteral("lk_pmCustomer"));
    EXPECT_EQ(form->OpenMenuName(), QStringLiteral("lk_pmCustomer"));
    form->ClickControl(QStringLiteral("lk_pmCustomer"));
    EXPECT_TRUE(form->OpenMenuName().isEmpty());
    form->ClickControl(QStringLiteral("lk_pmSupplier"));
    // Two moves at once fall within the window, so the menu just opened must survive them.
    form->MouseMovedOverPage();
    form->MouseMovedOverPage();
    EXPECT_EQ(form->OpenMenuName(), QStringLiteral("lk_pmSupplier"));
    QElapsedTimer clock;
    clock.start();
    // Waits 260 milliseconds, 60 beyond the window, and keeps the event loop running meanwhile.
    while (clock.elapsed() < 260)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    form->MouseMovedOverPage();
    EXPECT_TRUE(form->OpenMenuName().isEmpty());
    form->hide();

    // The spread page's menus leave some items out.
    Open<TSpreadForm>();
    QStringList codes;
    for (QAction* a : form->Menu(QStringLiteral("lk_pmCustomer"))->actions())
        if (!a->isSeparator())
            codes << a->data().toString();
    EXPECT_FALSE(codes.contains(QStringLiteral("101003")));
    EXPECT_TRUE(codes.contains(QStringLiteral("101004")));
    // A menu the page lacks altogether comes back as a null pointer, not as an empty menu.
    EXPECT_EQ(form->Menu(QStringLiteral("lk_pmWH")), nullptr);
}

TEST_P(Centre, PagesShowTheirAreasAndOneNamePerLink)
{
    Open<TNormalNWDForm>();
    ASSERT_NE(form->Pager(), nullptr);
    EXPECT_EQ(form->Pager()->count(), 4);
    EXPECT_EQ(form->Pager()->tabText(3), QStringLiteral("基础数据"));
    EXPECT_NE(form->Control(QStringLiteral("asb10206")), nullptr);
    EXPECT_EQ(form->Control(QStringLiteral("lkBAT11")), nullptr) << "no 凭证字 on this page";
    EXPECT_EQ(form->SubTitleText(), QStringLiteral("总账"));
    form->Pager()->setCurrentIndex(1);
    EXPECT_EQ(form->SubTitleText(), QStringLiteral("采购"));

    Open<TNormalForm>();
    // One link name may carry different captions: lkIVL04 reads differently here and on the
    // professional page below. Find a control by its name, not by its caption.
    EXPECT_EQ(form->Control(QStringLiteral("lkIVL04"))->text(), QStringLiteral("库存存货明细账"));
    EXPECT_EQ(form->Control(QStringLiteral("lkSAT02")), nullptr) << "no 发货 tile";
    Open<TProfessionalForm>();
    EXPECT_EQ(form->Control(QStringLiteral("lkIVL04"))->text(), QStringLiteral("库存台帐"));
    // The control is built but hidden, unlike lkSAT02 above, for which the page has no control and
    // Control returns null.
    EXPECT_TRUE(form->Control(QStringLiteral("lkSAL01"))->isHidden()) << "no sales divisions without OGTag";

    Open<TSpreadForm>();
    EXPECT_EQ(form->SubTitleText(), QStringLiteral("账务处理"));
    // The spread page switches areas through ShowSection where the other page above used its
    // pager; the subtitle follows in both cases.
    form->ShowSection(3);
    EXPECT_EQ(form->SubTitleText(), QStringLiteral("系统维护"));
    EXPECT_EQ(form->Control(QStringLiteral("asb10202"))->text(), QStringLiteral("账套参数"));
    EXPECT_EQ(form->Control(QStringLiteral("lkGLL06"))->text(), QStringLiteral("总账"));

    // Every name of the table is unique.
    QSet<QString> names;
    // Pages look controls up by name, so a name used twice would make the lookup ambiguous. The
    // message gives the repeated name.
    for (const navhub::LinkDef& l : navhub::Links()) {
        EXPECT_FALSE(names.contains(l.name)) << l.name.toStdString();
        names.insert(l.name);
    }
}

TEST_P(Centre, UsersAndGroupsTilesNeedAManagerOrTheirRight)
{
    Module("SMSU", nullptr, 1001, "[B]");
    Module("SMSG", nullptr, 1002, "[B]");
    // Only the groups type gets a right, and the value 2 is enough. Type 1001 has no row, so its
    // tile must stay shut until the user is a manager.
    Right(1, 1002, 2);
    Open();
    Answers answers;
    form->ClickControl(QStringLiteral("AdvSmoothButton90"));
    form->ClickControl(QStringLiteral("AdvSmoothButton83"));
    // Comparing the whole filtered list proves that exactly one module opened. The tile passes B
    // and no parameter, although the module's row holds L and para.
    EXPECT_EQ(env->frame.calls.filter(QStringLiteral("OpenModule")), QStringList{QStringLiteral("OpenModule SMSG 0 B ")});
    EXPECT_EQ(form->Control(QStringLiteral("AdvSmoothButton90"))->CaptionColor(), navhub::GreyColor);
    Manager("t-1", true);
    Open();
    form->ClickControl(QStringLiteral("AdvSmoothButton90"));
    // There is still no row for 1001, so the manager flag alone opens this tile, unlike the page
    // right rule, where the flag changes nothing.
    EXPECT_TRUE(Opened(QStringLiteral("SMSU")));
    EXPECT_EQ(form->Control(QStringLiteral("AdvSmoothButton90"))->CaptionColor(), navhub::TileColor);
    EXPECT_TRUE(answers.seen.isEmpty()) << answers.seen.join(u'\n').toStdString();
}

// ------------------------------------------------------------------ start of the account set

TEST_P(Centre, StartingTheSetRefusesInOrderAndIsSeenAtOnce)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    // The right on 1005 is there from the outset, and yet the first refusal is about the manager:
    // the right does not replace the flag.
    Right(1, 1005, 1);
    Open();
    Answers answers;
    const auto start = [&] {
        // Old messages are dropped first, so a click that says nothing returns an empty text and
        // not the answer to the click before.
        answers.seen.clear();
        form->ClickControl(QStringLiteral("asb10206"));
        return answers.Last();
    };
    EXPECT_EQ(start(), QStringLiteral("warning 启用账套失败，只有系统管理员才可以启用账套。"));
    Manager("t-1", true);
    EXPECT_EQ(start(), QStringLiteral("warning 启用账套失败，必须在账套参数配置中指定财务系统启用会计期间。"));
    // Supplies the period and clears the currency in one step, so the period check passes and the
    // next one in the order is reached.
    set.Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 1, CurrName = NULL"));
    EXPECT_EQ(start(), QStringLiteral("warning 启用账套失败，必须指定系统本位币。"));
    set.Execute(QStringLiteral("UPDATE T0100000 SET CurrName = '人民币'"));
    EXPECT_FALSE(SetupCommands::AccountSetStarted());
    EXPECT_EQ(start(), QStringLiteral("information 账套已成功启用！"));
    // No new login or page comes between the start and this check, so the start itself has to
    // bring the shell's row up to date.
    EXPECT_TRUE(SetupCommands::AccountSetStarted()) << "the shell's row is the started one";
    EXPECT_EQ(set.Value(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool(), true);
    EXPECT_EQ(start(), QStringLiteral("warning 账套已被启用，不可以重新启用账套。"));
    // With the row gone the answer changes from "already started" to "configure first", so the
    // check follows the table as it is now and not the earlier start.
    set.Execute(QStringLiteral("DELETE FROM T0100000"));
    EXPECT_EQ(start(), QStringLiteral("warning 启用账套前，必须进行账套参数配置。"));
}

TEST_P(Centre, TheConsoleButtonStartsTheSetAndHides)
{
    Manager("t-1", true);
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 1"));
    std::unique_ptr<TMainForm> console(TQXCustomForm::Create<TMainForm>());
    bool canShow = false;
    console->PrepareModule(canShow);
    auto* button = console->findChild<TQXSpeedButton*>(QStringLiteral("spStartZT"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled()) << "a manager: CheckRight lets 1005 through";
    // isHidden() is asked because the console itself is never shown: isVisible() would be false
    // for the button either way, while isHidden() tells whether it was hidden explicitly.
    EXPECT_FALSE(button->isHidden());
    Answers answers;
    console->StartAccountSet();
    EXPECT_EQ(answers.Last(), QStringLiteral("information 账套已成功启用！"));
    EXPECT_TRUE(button->isHidden());
    // Preparing the console again works the button's state out anew, so this covers a set that is
    // found already started.
    console->PrepareModule(canShow);
    EXPECT_TRUE(button->isHidden()) << "stays hidden once started";

    // A user who is no manager never sees it enabled.
    console.reset();
    // Written straight to the table, because the server refuses to take the flag back through its
    // provider.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0100000 SET InitialAudit = 0"));
    // Closing and opening fetches the row again. Without it the shell would still hold the started
    // flag from the first half of the test.
    QXDllExport::SysInitInfoData->Close();
    QXDllExport::SysInitInfoData->Open();
    // The right on 1005 alone leaves the button disabled for this user, and calling the command
    // directly is refused as well, so the check does not rest on the button's state.
    Right(2, 1005, 1);
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    console.reset(TQXCustomForm::Create<TMainForm>());
    console->PrepareModule(canShow);
    button = console->findChild<TQXSpeedButton*>(QStringLiteral("spStartZT"));
    EXPECT_FALSE(button->isEnabled());
    console->StartAccountSet();
    EXPECT_EQ(answers.Last(), QStringLiteral("warning 启用账套失败，只有系统管理员才可以启用账套。"));
}

TEST_P(Centre, TheServerKeepsTheStartFlagOneWay)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    // Sends the flag through a dataset of its own, past the checks of the page and the console, so
    // that only the server's rule answers. Returns the error's message, or an empty string when
    // the update was accepted.
    const auto write = [&](bool value) -> QString {
        platform::ClientDataSet row;
        row.SetRemoteServer(QXDllExport::ShellConnection);
        row.SetProviderName(QStringLiteral("QX_SysInitInfo"));
        row.Open();
        row.Edit();
        row.FieldByName(QStringLiteral("InitialAudit")).SetAsBoolean(value);
        row.Post();
        try {
            QXDllExport::ApplyUpdatesChecked(row);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    };
    const QString noRight = QStringLiteral("启用账套失败，只有系统管理员或有账套参数配置权限的用户才可以启用账套。");
    // Group 2 without 1006, then read only (value 2), then draft (value 3).
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    EXPECT_EQ(write(true), noRight);
    Right(2, 1006, 2);
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    EXPECT_EQ(write(true), noRight);
    // Reads the table itself, to show that the refused update left nothing behind.
    EXPECT_EQ(set.Value(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool(), false);
    set.Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE UserGroup = 2 AND ObjType = 1006"));
    Relogin(QStringLiteral("审核员"), QStringLiteral("pw2"));
    // This user is no manager, yet the server accepts the start because of the right on 1006. Its
    // rule is wider than that of the start command, which asks for a manager.
    EXPECT_EQ(write(true), QString());
    EXPECT_EQ(set.Value(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool(), true);
    // Nothing moves it back, not even a manager.
    Manager("t-1", true);
    Relogin(PluginFixture::User, PluginFixture::Password);
    EXPECT_EQ(write(false), QStringLiteral("账套已被启用，启用标志不能取消。"));
    EXPECT_EQ(set.Value(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool(), true);
}

TEST_P(Centre, PicturesOfThePages)
{
    // Three mapped modules and the right on their type give the pictures some active links among
    // the grey ones.
    Right(1, 0, 1);
    Module("GLT01", "lkGLT01", 0, "[B]");
    Module("GLT02", "lkGLT02", 0, "[B]");
    Module("GLL02", "lkGLL02", 0, "[B]");
    Open<TProfessionalForm>();
    // A fixed size before drawing keeps the picture from depending on the default window size.
    form->resize(1100, 640);
    navhubtest::Render(*form, QStringLiteral("ProfessionalForm"));
    form->Pager()->setCurrentIndex(5);
    navhubtest::Render(*form, QStringLiteral("ProfessionalForm-init"));
    Open<TSpreadForm>();
    form->resize(1000, 600);
    navhubtest::Render(*form, QStringLiteral("SpreadForm"));
    form->ShowSection(3);
    navhubtest::Render(*form, QStringLiteral("SpreadForm-maintenance"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Centre, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The returned text becomes part of the test's name, so it must
                             // differ for each backend and hold only characters GoogleTest accepts
                             // there: letters, digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
