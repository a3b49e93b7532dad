// The plug-in loader on real libraries (tests/plugins): opening and showing
// again, the close, back and cancel chains, unloading at re-login and
// shut-down, the DllFile rule and the loader's errors.

#include "client/FormHandles.h"
#include "client/FormMessages.h"
#include "client/QXDllRef.h"
#include "platform/core/Errors.h"
#include "client/tests/FrameTestUtil.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using frametest::Drain;
using frametest::Only;
using frametest::TakeLog;
using platform::Variant;

namespace {

class DllRef : public frametest::FrameTest {
protected:
    // Main page, a list opened from it, and forms opened from the list.
    void OpenTree()
    {
        mainPage = Open(QStringLiteral("SFMF"), 0, QStringLiteral("S"));
        shell->SetMainPageHandle(mainPage);
        list = Open(QStringLiteral("LIST"), mainPage);
        doc1 = Open(QStringLiteral("DOC"), list);
        doc2 = Open(QStringLiteral("SUB"), list);
        doc3 = Open(QStringLiteral("DOC"), doc1);
        ASSERT_GT(doc3, doc2);
        TakeLog();
    }
    QStringList Codes()
    {
        QStringList codes;
        for (const TQXOpenForm& row : dll().OpenForms())
            codes << QStringLiteral("%1<%2").arg(row.ModuleNo).arg(row.ParentHandle);
        return codes;
    }
    int mainPage = 0, list = 0, doc1 = 0, doc2 = 0, doc3 = 0;
};

TEST_F(DllRef, OpensOnceUnderAParentAndShowsAgainWithTheNewParameters)
{
    const int main = Open(QStringLiteral("SFMF"), 0, QStringLiteral("S"));
    ASSERT_GT(main, 0);
    EXPECT_EQ(dll().MainPageHandle(), main);
    const int first = Open(QStringLiteral("LIST"), main, QStringLiteral("O"), QStringLiteral("A"), Variant(1));
    // The same code under the same parent (in any case) is the open form, shown with the new parameters.
    TakeLog();
    EXPECT_EQ(Open(QStringLiteral("list"), main, QStringLiteral("R"), QStringLiteral("B"), Variant(2)), first);
    EXPECT_EQ(Only(TakeLog(), {"create", "show"}), QStringList{"chain show LIST R B"});
    // Under another parent it is a second form.
    const int second = Open(QStringLiteral("LIST"), first);
    EXPECT_GT(second, first);
    EXPECT_EQ(dll().OpenForms().size(), 3);
    // Three codes of one library, named in three spellings, load it once.
    Open(QStringLiteral("DOC"), main);
    EXPECT_EQ(dll().LibraryCount(), 1);
    EXPECT_EQ(Only(TakeLog(), {"load"}).size(), 0);
    // A second library gets the next index.
    const int other = Open(QStringLiteral("OTHER"), main);
    EXPECT_EQ(dll().LibraryCount(), 2);
    EXPECT_EQ(dll().OpenForms().last().Index, 1);
    EXPECT_EQ(dll().OpenForms().last().FormHandle, other);
    // Every module form sits maximised in a frameless sub-window of the frame.
    QMdiSubWindow* sub = frame->SubWindowOf(other);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(frame->ActiveFormHandle(), other);
}

TEST_F(DllRef, ModuleCodesMatchWholeNotAsAPrefix)
{
    const int main = Open(QStringLiteral("SFMF"), 0);
    const int sd011 = Open(QStringLiteral("SD011"), main);
    const int sd01 = Open(QStringLiteral("SD01"), main);
    EXPECT_NE(sd01, sd011);
    EXPECT_EQ(Form(sd01)->objectName(), QStringLiteral("SD01"));
}

TEST_F(DllRef, ACreateWithoutAFormGivesMinusOneAndRecordsNothing)
{
    const int main = Open(QStringLiteral("SFMF"), 0);
    EXPECT_EQ(Open(QStringLiteral("NOFORM"), main), -1);
    EXPECT_EQ(dll().OpenForms().size(), 1);
}

TEST_F(DllRef, AFormThatWentAwayByItselfOpensAgain)
{
    const int main = Open(QStringLiteral("SFMF"), 0);
    const int doc = Open(QStringLiteral("DOC"), main);
    delete Form(doc);   // freed by its own code
    EXPECT_FALSE(dll().HasForm(doc));
    TakeLog();
    const int again = Open(QStringLiteral("DOC"), main);
    EXPECT_GT(again, doc);
    EXPECT_EQ(Only(TakeLog(), {"create"}).size(), 1);
    EXPECT_THROW(dll().ShowOpenForm(doc, "S", QString(), Variant::Null()), platform::Error);
}

TEST_F(DllRef, ClosingAFormOpenedFromAListClosesItsTreeDeepestFirstThenShowsTheMainPage)
{
    OpenTree();
    EXPECT_EQ(dll().CloseOpenForm(doc3), 0);
    // Latest sibling first, a form's children before it.
    EXPECT_EQ(Only(TakeLog(), {"close", "show", "query"}),
              (QStringList{"chain query SUB", "chain close SUB", "chain query DOC", "chain close DOC",
                           "chain query DOC", "chain close DOC", "chain show SFMF S "}));
    EXPECT_EQ(Codes(), (QStringList{"SFMF<0", QStringLiteral("LIST<%1").arg(mainPage)}));
    Drain();
    EXPECT_EQ(frame->ActiveFormHandle(), mainPage);
    EXPECT_EQ(shell->WaitCount(), 0);
    EXPECT_EQ(shell->UpdateCount(), 0);
}

TEST_F(DllRef, ARefusingChildStopsTheChainAndIsShownAgain)
{
    OpenTree();
    Form(doc1)->setProperty("refuse", true);
    EXPECT_EQ(dll().CloseOpenForm(doc3), -1);
    // SUB and the inner DOC were closed before the outer DOC refused; they stay closed.
    EXPECT_EQ(Only(TakeLog(), {"close", "show"}),
              (QStringList{"chain close SUB", "chain close DOC", "chain show DOC S "}));
    EXPECT_TRUE(dll().HasForm(doc1));
    EXPECT_FALSE(dll().HasForm(doc2));
    EXPECT_FALSE(dll().HasForm(doc3));
    EXPECT_EQ(frame->ActiveFormHandle(), doc1);
}

TEST_F(DllRef, AFormOpenedFromTheMainPageClosesAloneAndBackClosesOnlyItsChildren)
{
    OpenTree();
    // Back from the list closes what was opened from it, shows the main page, keeps the list.
    EXPECT_EQ(dll().BackForm(list), 0);
    EXPECT_EQ(Only(TakeLog(), {"close", "show"}),
              (QStringList{"chain close SUB", "chain close DOC", "chain close DOC", "chain show SFMF S "}));
    EXPECT_TRUE(dll().HasForm(list));
    // Back from a form with a parent shows the parent; cancel closes nothing.
    const int doc = Open(QStringLiteral("DOC"), list);
    const int sub = Open(QStringLiteral("SUB"), doc);
    TakeLog();
    EXPECT_EQ(dll().CancelForm(doc), 0);
    EXPECT_EQ(Only(TakeLog(), {"close", "show"}), QStringList{"chain show LIST S "});
    EXPECT_TRUE(dll().HasForm(sub));
    // Closing the list (opened from the main page) asks only its plug-in.
    EXPECT_EQ(dll().CloseOpenForm(list), 0);
    EXPECT_EQ(Only(TakeLog(), {"close", "show"}), (QStringList{"chain close LIST", "chain show SFMF S "}));
    EXPECT_TRUE(dll().HasForm(doc));
}

TEST_F(DllRef, CloseBackOrCancelOnTheMainPageClosesTheClient)
{
    for (const auto& run : {&TQXDllRef::CloseOpenForm, &TQXDllRef::BackForm, &TQXDllRef::CancelForm}) {
        frame.reset();
        frame = std::make_unique<frametest::TestFrame>(*shell);
        frame->LoadModules(frametest::TestModules());
        frame->show();
        const int main = Open(QStringLiteral("SFMF"), 0, QStringLiteral("S"));
        EXPECT_EQ((dll().*run)(main), 0);
        // The loader posts the client's close (0x81CB); the frame closes when it arrives.
        EXPECT_TRUE(frame->isVisible());
        EXPECT_NE(Form(main), nullptr);
        Drain();
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(frame->DllRef(), nullptr);
        EXPECT_EQ(Form(main), nullptr);
    }
}

TEST_F(DllRef, UnloadPluginsKeepsTheMainPageOnlyOrEverythingOnARefusal)
{
    OpenTree();
    const int other = Open(QStringLiteral("OTHER"), list);
    const int other2 = Open(QStringLiteral("OTHER2"), mainPage);
    ASSERT_EQ(dll().LibraryCount(), 2);
    TakeLog();

    // One refusal: nothing is freed, the refusing form is shown.
    Form(other)->setProperty("refuse", true);
    EXPECT_FALSE(dll().UnloadPlugins());
    EXPECT_EQ(dll().OpenForms().size(), 7);
    EXPECT_EQ(dll().LibraryCount(), 2);
    EXPECT_EQ(Only(TakeLog(), {"close", "closeall", "show"}), QStringList{"chain2 show OTHER S "});

    // Every form is asked once (the main page is not); then the main
    // library's other forms close, the other library unloads, and the
    // main library reloads its values.
    Form(other)->setProperty("refuse", false);
    EXPECT_TRUE(dll().UnloadPlugins());
    const QStringList log = TakeLog();
    EXPECT_EQ(Only(log, {"query"}).size(), 6);
    EXPECT_FALSE(log.contains("chain query SFMF"));
    EXPECT_TRUE(log.contains("chain2 closeall"));
    EXPECT_TRUE(log.contains("chain2 release"));
    EXPECT_TRUE(log.contains("chain reload 0"));
    EXPECT_EQ(Only(log, {"close"}).size(), 4);
    EXPECT_EQ(dll().LibraryCount(), 1);
    EXPECT_EQ(Codes(), QStringList{"SFMF<0"});
    EXPECT_EQ(dll().OpenForms().first().Index, 0);
    EXPECT_EQ(Form(other2), nullptr);
    EXPECT_NE(Form(mainPage), nullptr);
    // The other library loads again on its next use.
    Open(QStringLiteral("OTHER"), mainPage);
    EXPECT_EQ(Only(TakeLog(), {"load"}), QStringList{"chain2 load"});
}

TEST_F(DllRef, ShutDownAsksEveryFormAndARefusalKeepsEverything)
{
    OpenTree();
    Open(QStringLiteral("OTHER"), list);
    Form(doc2)->setProperty("refuse", true);
    EXPECT_FALSE(dll().CloseAll());
    EXPECT_EQ(dll().OpenForms().size(), 6);
    EXPECT_EQ(dll().LibraryCount(), 2);
    Form(doc2)->setProperty("refuse", false);
    TakeLog();
    EXPECT_TRUE(dll().CloseAll());
    const QStringList log = TakeLog();
    EXPECT_EQ(Only(log, {"query"}).size(), 6);
    // The main library goes last.
    EXPECT_EQ(Only(log, {"release"}), (QStringList{"chain2 release", "chain release"}));
    EXPECT_EQ(dll().LibraryCount(), 0);
    EXPECT_TRUE(dll().OpenForms().isEmpty());
}

TEST_F(DllRef, ErrorsNameTheModuleTheFileOrTheHandle)
{
    QTemporaryDir lib;
    ASSERT_TRUE(lib.isValid());
    {
        QFile garbage(QDir(lib.path()).filePath("qxtest_garbage.so"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a shared object");
    }
    const QString built = dll().LibraryFolder();
    for (const char* name : {"qxtest_noexport.so", "qxtest_failing.so"})
        ASSERT_TRUE(QFile::copy(QDir(built).filePath(name), QDir(lib.path()).filePath(name))) << name;
    dll().SetLibraryFolder(lib.path());
    frame->LoadModules(frametest::ModulePacket({
        {"MISSING", "qxtest_nothere", "T"},
        {"GARBAGE", "qxtest_garbage", "T"},
        {"NOEXPORT", "qxtest_noexport.dll", "T"},
        {"FAILING", "qxtest_failing", "T"},
        {"UP", "../Lib/qxtest_chain", "T"},
        {"ABS", "/tmp/qxtest_chain", "T"},
        {"BACK", "Lib\\qxtest_chain", "T"},
        {"DRIVE", "c:qxtest_chain", "T"},
        {"EMPTY", ".dll", "T"},
    }));
    const QList<std::pair<const char*, QString>> cases{
        {"NOCODE", "系统错误1001: 模块号 NOCODE 的事务没有定义"},
        {"MISSING", "系统错误1002: 模块文件 qxtest_nothere 不存在"},
        {"UP", "系统错误1002: 模块文件 ../Lib/qxtest_chain 不存在"},
        {"ABS", "系统错误1002: 模块文件 /tmp/qxtest_chain 不存在"},
        {"BACK", "系统错误1002: 模块文件 Lib\\qxtest_chain 不存在"},
        {"DRIVE", "系统错误1002: 模块文件 c:qxtest_chain 不存在"},
        {"EMPTY", "系统错误1002: 模块文件 .dll 不存在"},
        {"GARBAGE", "系统错误1003: 载入动态库文件 qxtest_garbage 错误"},
        {"NOEXPORT", "系统错误1004: 调用模块文件 qxtest_noexport.dll 中的过程定义错误"},
        {"FAILING", "系统错误1005: 获取模块文件 qxtest_failing 中的接口错误"},
    };
    for (const auto& [code, text] : cases) {
        try {
            Open(QLatin1String(code), 0);
            ADD_FAILURE() << code;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), text) << code;
        }
        EXPECT_EQ(shell->WaitCount(), 0) << code;
        EXPECT_EQ(shell->UpdateCount(), 0) << code;
    }
    EXPECT_EQ(dll().LibraryCount(), 0);
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { dll().CloseOpenForm(4711); }, [&] { dll().BackForm(4711); }, [&] { dll().CancelForm(4711); },
             [&] { dll().ShowOpenForm(4711, "S", QString(), Variant()); },
             [&] { frame->SetFormParams(4711, "D", "x", Variant()); },
             [&] {
                 Variant v;
                 shell->GetFormValue(4711, "x", v);
             }}) {
        try {
            call();
            ADD_FAILURE();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), "系统错误1006: 没有找到Handle为 4711 的窗体");
        }
        EXPECT_EQ(shell->WaitCount(), 0);
    }
}

TEST_F(DllRef, TheDllFileMatchesItsLibraryWithoutRegardToCase)
{
    QTemporaryDir lib;
    ASSERT_TRUE(QFile::copy(QDir(dll().LibraryFolder()).filePath("qxtest_chain2.so"),
                            QDir(lib.path()).filePath("QxTest_Chain2.so")));
    dll().SetLibraryFolder(lib.path());
    EXPECT_EQ(dll().LibraryPath("qxtest_chain2.DLL"), QDir(lib.path()).filePath("QxTest_Chain2.so"));
    EXPECT_EQ(dll().LibraryPath("QXTEST_CHAIN2"), QDir(lib.path()).filePath("QxTest_Chain2.so"));
    EXPECT_TRUE(dll().LibraryPath("qxtest_chain2.so.so").isEmpty());
    const int main = Open(QStringLiteral("OTHER"), 0);
    EXPECT_GT(main, 0);
}

TEST_F(DllRef, FormCallsReachThePlugInWithDrawingLockedMeanwhile)
{
    const int main = Open(QStringLiteral("SFMF"), 0);
    const int doc = Open(QStringLiteral("DOC"), main);
    Variant value(QStringLiteral("stale"));
    shell->GetFormValue(doc, QStringLiteral("Total"), value);
    EXPECT_EQ(value.ToString(), QStringLiteral("DOC.Total"));
    TakeLog();
    shell->SetFormParams(doc, QStringLiteral("D"), QStringLiteral("Lines"), Variant(7));
    EXPECT_EQ(Only(TakeLog(), {"params"}), QStringList{"chain params DOC D Lines 7"});
    EXPECT_TRUE(frame->updatesEnabled());
}

} // namespace
