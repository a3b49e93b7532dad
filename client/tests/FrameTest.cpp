// The MDI frame base with the framework's test plug-in (testforms) on a
// logged-in shell: the module table read from the server, the shell's
// frame slots, close, back and cancel of the active form, the busy guard,
// the form messages, the re-login, closing the window, and a rendered
// picture of the frame with a module form in it.

#include "client/FormHandles.h"
#include "client/FormMessages.h"
#include "client/IQXChildForm.h"
#include "client/QXUIShell.h"
#include "controls/forms/QXFrame.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"
#include "client/tests/FrameTestUtil.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QImage>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

using frametest::Drain;
using platform::Variant;

namespace {

TEST(FramePlacement, AStoredPositionIsKeptInsideTheWorkArea)
{
    const QRect area(0, 0, 1280, 800);
    const QList<std::pair<const char*, QRect>> cases{
        {"", QRect(0, 0, 1280, 800)},
        {"10:20:600:900", QRect(20, 10, 900, 600)},
        // Larger than the screen: shrunk to the work area and centred at 0.
        {"300:400:2000:3000", QRect(0, 0, 1280, 800)},
        // Reaching past the bottom or the right edge: centred.
        {"500:700:400:800", QRect(240, 200, 800, 400)},
        {"0:0:0:-5", QRect(0, 0, 1280, 800)},
        {"garbage", QRect(0, 0, 1280, 800)},
    };
    for (const auto& [position, expected] : cases)
        EXPECT_EQ(TQXCustomMDIForm::Placement(QLatin1String(position), area), expected) << position;
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        frametest::TakeLog();
        frame = std::make_unique<frametest::TestFrame>(*env.shell);
        frame->loginSequence = [this] { return LogIn(); };
        ASSERT_TRUE(LogIn());
        frame->show();
        Drain();
    }
    void TearDown() override { frame.reset(); }

    // The part of the log-in sequence that concerns the frame: the module
    // table from the server, then the main page.
    bool LogIn()
    {
        if (!env.shell->LoggedIn() && env.Login(env.User, env.Password) != 0)
            return false;
        platform::ClientDataSet modules;
        modules.SetRemoteServer(&env.shell->GetConnection());
        modules.SetProviderName(QStringLiteral("SYS_SMModules"));
        modules.Open();
        frame->LoadModules(modules.Data());
        mainPage = env.shell->OpenModule(QStringLiteral("SFMF"), 0, QStringLiteral("S"), QString(), Variant::Null());
        env.shell->SetMainPageHandle(mainPage);
        return mainPage > 0;
    }
    Variant Value(int handle, const char* name)
    {
        Variant value;
        env.shell->GetFormValue(handle, QLatin1String(name), value);
        return value;
    }
    int Open(const char* code, int parent) { return env.shell->OpenModule(QLatin1String(code), parent, "O", "", Variant()); }
    void Refuse(int handle) { env.shell->SetFormParams(handle, "Value", "CanClose", Variant(false)); }

    tallytest::PluginFixture env;
    std::unique_ptr<frametest::TestFrame> frame;
    int mainPage = 0;
};

TEST_F(Frame, TheShellsModuleSlotsWorkThroughTheFrame)
{
    ASSERT_GT(mainPage, 0);
    const int list = Open("TST1", mainPage);
    ASSERT_GT(list, 0);
    EXPECT_EQ(frame->ActiveFormHandle(), list);
    EXPECT_EQ(Value(list, "ParentHandle").ToInt(), mainPage);
    env.shell->SetFormParams(list, "R", "Reload", Variant(3));
    EXPECT_EQ(Value(list, "Kind").ToString(), QStringLiteral("R"));
    // Forms that keep no window give -1 and leave no row.
    EXPECT_EQ(Open("TST3", list), -1);
    EXPECT_EQ(Open("TST4", list), -1);
    EXPECT_EQ(frame->DllRef()->OpenForms().size(), 2);

    // Status, title and action slots reach the frame.
    env.shell->ShowStatus(QStringLiteral("已保存"), QLatin1Char('W'), QStringLiteral("W"));
    env.shell->SetModuleTitle(QStringLiteral("销售订单"));
    EXPECT_TRUE(frame->calls.contains(QStringLiteral("W 已保存 W")));
    EXPECT_TRUE(frame->calls.contains(QStringLiteral("Title 销售订单")));
    auto* action = new QAction(frame.get());
    action->setObjectName(QStringLiteral("FileSave"));
    auto* linked = new QAction(frame.get());
    auto* button = new QToolButton(frame.get());
    button->setObjectName(QStringLiteral("sbSortBy"));
    button->setDefaultAction(linked);
    QXFrame::SetTag(button, 1);
    auto* untagged = new QToolButton(frame.get());
    untagged->setObjectName(QStringLiteral("sbPlain"));
    env.shell->SetActionState(QStringLiteral("FileSave"), false, true);
    env.shell->SetActionState(QStringLiteral("sbSortBy"), false, false);
    env.shell->SetActionState(QStringLiteral("sbPlain"), false, false);
    env.shell->SetActionState(QStringLiteral("NoSuchAction"), false, false);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->isVisible());
    EXPECT_FALSE(linked->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(untagged->isEnabled());
}

TEST_F(Frame, AClassTheLibraryDidNotRegisterIsReportedWithItsModuleCode)
{
    env.AddModules({{QStringLiteral("TST9"), tallytest::TestPluginDllFile, QStringLiteral("TNoSuchForm")}});
    ASSERT_TRUE(LogIn());
    try {
        Open("TST9", mainPage);
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("系统错误1020: 动态库内没有注册 TST9 类错误"));
    }
    EXPECT_EQ(frame->DllRef()->OpenForms().size(), 1);
    EXPECT_EQ(env.shell->WaitCount(), 0);
    EXPECT_EQ(env.shell->UpdateCount(), 0);
}

TEST_F(Frame, CloseActiveAsksTheActiveFormOnceAndStopsWhenItRefuses)
{
    const int list = Open("TST1", mainPage);
    const int entry = Open("TST2", list);
    Refuse(entry);
    EXPECT_FALSE(frame->CloseActive());
    EXPECT_EQ(Value(entry, "CloseQueries").ToInt(), 1);
    EXPECT_EQ(frame->ActiveFormHandle(), entry);
    EXPECT_FALSE(frame->BackActive());
    EXPECT_NE(FormHandles::Widget(entry), nullptr);

    // Allowed: the chain closes it without asking again and shows the main page.
    env.shell->SetFormParams(entry, "Value", "CanClose", Variant(true));
    QPointer<QWidget> form = FormHandles::Widget(entry);
    EXPECT_TRUE(frame->CloseActive());
    EXPECT_TRUE(form.isNull());
    Drain();
    EXPECT_EQ(frame->ActiveFormHandle(), mainPage);
    EXPECT_TRUE(frame->DllRef()->HasForm(list));
    EXPECT_EQ(env.shell->WaitCount(), 0);
    EXPECT_EQ(env.shell->UpdateCount(), 0);
    EXPECT_FALSE(frame->Busy());
}

TEST_F(Frame, ARefusingFormInTheChainIsShownAndTheFormsClosedBeforeStayClosed)
{
    const int list = Open("TST1", mainPage);
    const int first = Open("TST2", list);
    const int second = Open("TST1", list);
    const int third = Open("TST2", first);
    Refuse(first);
    // third is active; the chain closes second (latest sibling), then third, then first refuses.
    frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(third));
    EXPECT_FALSE(frame->CloseActive());
    EXPECT_EQ(FormHandles::Widget(second), nullptr);
    EXPECT_EQ(FormHandles::Widget(third), nullptr);
    EXPECT_EQ(frame->ActiveFormHandle(), first);
    EXPECT_EQ(Value(first, "Kind").ToString(), QStringLiteral("S"));
}

TEST_F(Frame, CloseBackOrCancelWhileOneRunsDoesNothingAndMessagesWait)
{
    const int list = Open("TST1", mainPage);
    const int entry = Open("TST2", list);
    const int other = Open("TST2", mainPage);
    frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(entry));
    QList<bool> nested;
    // Runs inside the chain, when the loader lets pending messages run.
    QMetaObject::invokeMethod(
        frame.get(),
        [&] {
            nested << frame->CloseActive() << frame->BackActive();
            frame->CancelActive();
            FormMessages::Post(frame.get(), FormMessages::CloseForm, other);
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(frame->CloseActive());
    EXPECT_EQ(nested, (QList<bool>{true, true}));
    EXPECT_EQ(FormHandles::Widget(entry), nullptr);
    EXPECT_NE(FormHandles::Widget(list), nullptr);
    // The close message of the other form waited for the chain and runs after it.
    EXPECT_NE(FormHandles::Widget(other), nullptr);
    Drain();
    EXPECT_EQ(FormHandles::Widget(other), nullptr);
    EXPECT_EQ(frame->ActiveFormHandle(), mainPage);
}

TEST_F(Frame, FormMessagesCloseShowCancelAndGoBack)
{
    const int list = Open("TST1", mainPage);
    const int entry = Open("TST2", list);
    const int sub = Open("TST1", entry);
    // Back from the entry form closes what it opened and shows the list.
    FormMessages::PostFromForm(FormHandles::Widget(entry), FormMessages::BackForm);
    Drain();
    EXPECT_EQ(FormHandles::Widget(sub), nullptr);
    EXPECT_EQ(frame->ActiveFormHandle(), list);
    // Show brings a form back; cancel on it shows its parent and drops nothing.
    FormMessages::PostFromForm(FormHandles::Widget(entry), FormMessages::ShowForm);
    Drain();
    EXPECT_EQ(frame->ActiveFormHandle(), entry);
    FormMessages::PostFromForm(FormHandles::Widget(entry), FormMessages::CancelForm);
    Drain();
    EXPECT_EQ(frame->ActiveFormHandle(), list);
    EXPECT_NE(FormHandles::Widget(entry), nullptr);
    // Close from the form closes it (it is asked) and shows the main page.
    FormMessages::PostFromForm(FormHandles::Widget(entry), FormMessages::CloseForm);
    Drain();
    EXPECT_EQ(FormHandles::Widget(entry), nullptr);
    EXPECT_EQ(frame->ActiveFormHandle(), mainPage);
    // A message about a form that is not open reaches the error handler.
    FormMessages::Post(frame.get(), FormMessages::CloseForm, 99999);
    Drain();
    EXPECT_EQ(frame->errors, QStringList{"系统错误1006: 没有找到Handle为 99999 的窗体"});
}

TEST_F(Frame, CancelDropsTheActiveFormsEditsAndShowsItsParent)
{
    const int list = Open("TST1", mainPage);
    const int entry = Open("TST2", list);
    frame->CancelActive();
    EXPECT_EQ(frame->ActiveFormHandle(), list);
    EXPECT_NE(FormHandles::Widget(entry), nullptr);
    EXPECT_EQ(Value(entry, "CloseQueries").ToInt(), 0);
}

TEST_F(Frame, ClosingTheMainPageClosesTheClientAfterAskingEveryForm)
{
    const int list = Open("TST1", mainPage);
    Refuse(list);
    frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(mainPage));
    EXPECT_TRUE(frame->CloseActive());
    Drain();
    // The list refused: the window stays with every form.
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(FormHandles::Widget(list), nullptr);
    EXPECT_EQ(frame->ActiveFormHandle(), list);

    env.shell->SetFormParams(list, "Value", "CanClose", Variant(true));
    frame->setGeometry(30, 40, 700, 500);
    frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(mainPage));
    frame->CloseActive();
    Drain();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(FormHandles::Widget(list), nullptr);
    EXPECT_EQ(FormHandles::Widget(mainPage), nullptr);
    EXPECT_FALSE(env.shell->LoggedIn());
    EXPECT_EQ(env.shell->Settings().Position, QStringLiteral("40:30:500:700"));
}

TEST_F(Frame, AReloginKeepsEverythingWhenAFormRefusesAndElseKeepsTheMainPage)
{
    const int list = Open("TST1", mainPage);
    const int entry = Open("TST2", list);
    Refuse(list);
    frame->calls.clear();
    env.shell->Relogin();
    EXPECT_FALSE(frame->calls.contains(QStringLiteral("LoginSequence")));
    EXPECT_TRUE(frame->calls.contains(QStringLiteral("I 就绪 ")));
    EXPECT_NE(FormHandles::Widget(entry), nullptr);
    EXPECT_TRUE(env.shell->LoggedIn());
    EXPECT_EQ(env.shell->WaitCount(), 0);

    env.shell->SetFormParams(list, "Value", "CanClose", Variant(true));
    const int before = mainPage;
    env.shell->Relogin();
    EXPECT_TRUE(frame->calls.contains(QStringLiteral("LoginSequence")));
    EXPECT_EQ(frame->halted, -1);
    EXPECT_TRUE(env.shell->LoggedIn());
    // The main page is the same form, shown again with "S".
    EXPECT_EQ(mainPage, before);
    EXPECT_EQ(Value(mainPage, "Kind").ToString(), QStringLiteral("S"));
    EXPECT_EQ(FormHandles::Widget(list), nullptr);
    ASSERT_EQ(frame->DllRef()->OpenForms().size(), 1);
    EXPECT_EQ(frame->DllRef()->OpenForms().first().FormHandle, mainPage);
    EXPECT_EQ(env.shell->WaitCount(), 0);
    EXPECT_EQ(env.shell->UpdateCount(), 0);
}

TEST_F(Frame, ACancelledReloginEndsTheProcess)
{
    frame->loginSequence = [] { return false; };
    env.shell->Relogin();
    EXPECT_EQ(frame->halted, 0);
    EXPECT_FALSE(env.shell->LoggedIn());
}

TEST_F(Frame, RendersAModuleFormInsideTheFrame)
{
    frame->resize(900, 600);
    const int list = Open("TST1", mainPage);
    ASSERT_GT(list, 0);
    env.shell->StatusInformation(QStringLiteral("模块已打开"), QString());
    Drain();
    QWidget* form = FormHandles::Widget(list);
    EXPECT_TRUE(form->isVisible());
    // Frameless and filling the frame's client area.
    EXPECT_EQ(frame->SubWindowOf(list)->geometry(), frame->MdiArea()->viewport()->rect());
    const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
    QDir().mkpath(dir);
    EXPECT_TRUE(frame->grab().save(QDir(dir).filePath(QStringLiteral("mdiframe.png"))));
}

// The screen shows what the window paints after an update lock under
// which the event queue ran (a plug-in call pumps it): the update request
// handled while locked must not leave the window stale.
TEST_F(Frame, TheWindowRepaintsAfterALockUnderWhichTheEventQueueRan)
{
    frame->resize(600, 400);
    frame->statusBar()->showMessage(QStringLiteral("甲"));
    Drain();
    const auto shown = [&] {
        return frame->screen()->grabWindow(frame->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto painted = [&] { return frame->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(shown(), painted());
    frame->statusBar()->showMessage(QStringLiteral("乙"));   // an update request waits
    env.shell->BeginUpdate();
    QCoreApplication::processEvents();                      // handled under the lock
    frame->statusBar()->showMessage(QStringLiteral("丙"));
    env.shell->EndUpdate(false);
    Drain();
    EXPECT_TRUE(shown() == painted()) << "the screen kept the window's old picture";
}

} // namespace
