// The shell without a server: settings of a first start, version check,
// wait and update nesting, reference counting, session values before
// log-in and the operations that need the main window or the posting engine.

#include "client/ChildShell.h"
#include "client/DocPosting.h"
#include "client/QXListDataDM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "client/tests/ShellTestUtil.h"

#include <QCursor>
#include <QGuiApplication>

using platform::Variant;
using shelltest::ClientKey;
using shelltest::RecordingFrame;

namespace {

// Every test gets its client key deleted in SetUp and builds its own TChildShell in the body. The
// order matters: the constructor reads the key and fills in what is absent, so a test that needs
// stored values must write them before it creates the shell.
class Shell : public shelltest::CleanKey {};

TEST_F(Shell, FirstStartWritesEveryValueWithItsDefault)
{
    // Creating the shell is the whole action under test; the defaults must be in the key as soon
    // as the constructor returns.
    TChildShell shell;
    platform::Settings key = ClientKey();
    const QList<std::pair<const char*, QString>> expected{
        {"LANGUAGE", QStringLiteral("CH")}, {"Host", QStringLiteral("127.0.0.1")}, {"Corporation", QString()},
        {"Port", QStringLiteral("52111")},  {"Position", QString()},              {"UserName", QStringLiteral("Administrator")},
        {"DBCode", QString()},              {"DBName", QString()},                {"DBDesc", QString()},
        {"WindowState", QStringLiteral("0")}, {"SocketType", QStringLiteral("1")}, {"DModule", QStringLiteral("0")}};
    // The loop below only looks up expected names, so this count is what catches a value written
    // in addition to the twelve.
    EXPECT_EQ(key.ValueNames().size(), expected.size());
    for (const auto& [name, value] : expected) {
        // Existence is checked apart from the text because several defaults are empty: DBCode must
        // be present as an empty value, not just read back as empty text.
        EXPECT_TRUE(key.ValueExists(QLatin1String(name))) << name;
        EXPECT_EQ(key.ReadString(QLatin1String(name)), value) << name;
    }
    EXPECT_EQ(shell.Var(QStringLiteral("USERNAME")).ToString(), QStringLiteral("Administrator"));
    EXPECT_EQ(shell.Var(QStringLiteral("PORT")).ToInt(), 52111);
}

TEST_F(Shell, StoredValuesAreReadAndOnlyOneMeansMaximized)
{
    // Only the exact text 1 gives Maximized. Another number (2) and text that is no number (x)
    // both fall back to Normal instead of failing.
    const QList<std::pair<QString, TShellWindowState>> cases{{QStringLiteral("1"), TShellWindowState::Maximized},
                                                            {QStringLiteral("2"), TShellWindowState::Normal},
                                                            {QStringLiteral("x"), TShellWindowState::Normal}};
    for (const auto& [stored, state] : cases) {
        {
            // The inner block flushes the values and destroys this key object before the shell is
            // built, so the shell reads what was really stored. The port, host and socket type
            // differ from their defaults (6000 against 52111), so a shell that ignored the key
            // would fail here.
            platform::Settings key = ClientKey();
            key.WriteString(QStringLiteral("WindowState"), stored);
            // Written as "host" while a first start writes "Host": the lookup of value names must
            // not depend on case.
            key.WriteString(QStringLiteral("host"), QStringLiteral("srv-01"));
            key.WriteString(QStringLiteral("Port"), QStringLiteral("6000"));
            key.WriteString(QStringLiteral("SocketType"), QStringLiteral("0"));
            key.Flush();
        }
        TChildShell shell;
        EXPECT_EQ(shell.Settings().WindowState, state) << stored.toStdString();
        EXPECT_EQ(shell.Settings().Host, QStringLiteral("srv-01"));
        EXPECT_EQ(shell.Settings().Port, 6000);
        EXPECT_FALSE(shell.Settings().SocketType);
        EXPECT_EQ(shell.Var(QStringLiteral("servername")).ToString(), QStringLiteral("srv-01"));
    }
}

TEST_F(Shell, ClosingWindowPlacementIsWritten)
{
    TChildShell shell;
    // The placement has to reach the key during the call, since it is read back while the shell is
    // still alive.
    shell.SetWindowPlacement(TShellWindowState::Maximized, QStringLiteral("10:20:600:800"));
    platform::Settings key = ClientKey();
    EXPECT_EQ(key.ReadString(QStringLiteral("WindowState")), QStringLiteral("1"));
    EXPECT_EQ(key.ReadString(QStringLiteral("Position")), QStringLiteral("10:20:600:800"));
    // Minimized is stored as 0, the same text as the first-start default, so the minimized state
    // itself is not kept for the next start.
    shell.SetWindowPlacement(TShellWindowState::Minimized, QString());
    EXPECT_EQ(ClientKey().ReadString(QStringLiteral("WindowState")), QStringLiteral("0"));
}

TEST_F(Shell, CheckVersionPassesOnlyTheProductWithAVersionWithoutDot)
{
    TChildShell shell;
    struct Case {
        const char* product;
        const char* version;
        int result;
    };
    // The product must match exactly, so lower case or a trailing blank is refused. The version
    // must be non-empty and free of dots: 2013 and 2 give 0, whereas 2013.1, 20.13 and the empty
    // text give -1.
    for (const Case& c : {Case{"ZARN", "2013", 0}, Case{"ZARN", "2", 0}, Case{"ZARN", "2013.1", -1},
                          Case{"ZARN", "20.13", -1}, Case{"ZARN", "1.0", -1}, Case{"ZARN", "", -1},
                          Case{"zarn", "2013", -1}, Case{"ZARN ", "2013", -1}, Case{"TDSI", "2013", -1}})
        EXPECT_EQ(shell.CheckVersion(QLatin1String(c.product), QLatin1String(c.version)), c.result)
            << c.product << "/" << c.version;
    // Text with two dots comes back whole, while text with a single dot keeps one character after
    // it: 1.2345 and 1.23 both become 1.2.
    EXPECT_EQ(TChildShell::VersionCut(QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
    EXPECT_EQ(TChildShell::VersionCut(QStringLiteral("1.2345")), QStringLiteral("1.2"));
    EXPECT_EQ(TChildShell::VersionCut(QStringLiteral("1.23")), QStringLiteral("1.2"));
}

TEST_F(Shell, WaitNestsAndResetEndsEveryLevel)
{
    TChildShell shell;
    RecordingFrame frame;
    shell.SetFrame(&frame);
    // An end without a begin must neither reach the frame nor take the count below zero, or the
    // next BeginWait would start from the wrong level.
    shell.EndWait(false);   // nothing to end
    EXPECT_TRUE(frame.calls.isEmpty());

    shell.BeginWait();
    shell.BeginWait();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The count goes 1, 2 and here back to 1. The wait cursor has to stay until the last level
    // ends.
    shell.EndWait(false);
    EXPECT_EQ(shell.WaitCount(), 1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    shell.BeginWait();
    // The reset takes the count from 2 straight to 0. Qt keeps override cursors on a stack, so the
    // null cursor checked below means that every pushed one was popped.
    shell.EndWait(true);
    EXPECT_EQ(shell.WaitCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    shell.EndWait(true);   // nothing left
    // Unlike the window lock, the busy state is passed on at each level: five effective calls give
    // five entries, with Busy 0 already sent while one wait was still open. The two ends at count
    // zero add nothing.
    EXPECT_EQ(frame.calls, (QStringList{"Busy 1", "Busy 1", "Busy 0", "Busy 1", "Busy 0"}));
    // The frame is declared after the shell and is therefore destroyed first; detaching it keeps
    // the shell from holding a dangling pointer during its own destruction.
    shell.SetFrame(nullptr);
}

TEST_F(Shell, UpdateLocksTheWindowOnceAndResetReleasesIt)
{
    TChildShell shell;
    RecordingFrame frame;
    shell.SetFrame(&frame);
    shell.EndUpdate(false);
    shell.BeginUpdate();
    shell.BeginUpdate();
    shell.BeginUpdate();
    shell.EndUpdate(false);
    EXPECT_EQ(shell.UpdateCount(), 2);
    // Three begins and one end leave 2, and the reset drops that to 0. The frame hears only the
    // step from 0 to 1 and the return to 0, so the window is locked once and released once however
    // deep the nesting is.
    shell.EndUpdate(true);
    EXPECT_EQ(shell.UpdateCount(), 0);
    shell.EndUpdate(true);
    EXPECT_EQ(frame.calls, (QStringList{"Lock 1", "Lock 0"}));
    shell.SetFrame(nullptr);
}

TEST_F(Shell, ReleaseNeverFreesBeforeProgramEnd)
{
    // Allocated with new because the last Release below deletes the object; a local shell would
    // then be destroyed a second time at the end of the scope.
    auto* shell = new TChildShell;
    IQXShell* face = nullptr;
    EXPECT_EQ(shell->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXShell)), reinterpret_cast<void**>(&face)), 0);
    EXPECT_EQ(face, static_cast<IQXShell*>(shell));
    // Starts as a non-null pointer so that the check for null proves QueryInterface clears the
    // output when it refuses an unknown interface.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(shell->QueryInterface(QUuid::createUuid(), &other), E_NOINTERFACE_RESULT);
    EXPECT_EQ(other, nullptr);
    // Five releases are more than the references this test has taken. While free-on-release is
    // off, reaching zero must leave the object usable.
    for (int i = 0; i < 5; ++i)
        face->Release();
    // Still alive and working.
    EXPECT_EQ(face->CheckVersion(QStringLiteral("ZARN"), QStringLiteral("2013")), 0);
    EXPECT_EQ(shell->Var(QStringLiteral("USERDOCID")).ToInt(), 1);
    shell->SetFreeOnRelease(true);
    face->AddRef();
    // One AddRef followed by one Release has to come out at exactly 0, so the surplus releases
    // above must not have left the count negative. Neither shell nor face may be used after this
    // line.
    EXPECT_EQ(face->Release(), 0);      // freed here; AddressSanitizer builds catch a leak or a double free
}

TEST_F(Shell, SessionValuesBeforeLogIn)
{
    TChildShell shell;
    shell.SetDocDate(platform::DateTime::FromDate(QDate(2013, 5, 6)));
    // Names given to Var are trimmed and compared without regard to case, so "  docdate " finds
    // the date set above.
    EXPECT_EQ(shell.Var(QStringLiteral("  docdate ")).ToDateTime().Date(), QDate(2013, 5, 6));
    EXPECT_EQ(shell.Var(QStringLiteral("UserGroup")).ToInt(), -1);
    EXPECT_EQ(shell.Var(QStringLiteral("USERDOCID")).ToInt(), 1);
    EXPECT_EQ(shell.Var(QStringLiteral("periodlocked")).ToBool(), false);
    EXPECT_EQ(shell.Var(QStringLiteral("MaxDisc")).ToDouble(), 0.0);
    EXPECT_EQ(shell.Var(QStringLiteral("RIGHTNUM")).ToString(), QString());
    EXPECT_EQ(shell.Var(QStringLiteral("regpath")).ToString(), QStringLiteral("\\Software\\Brenmark\\Orvex\\NWA\\Client"));
    EXPECT_EQ(shell.Var(QStringLiteral("LANGUAGE")).ToString(), QStringLiteral("CH"));
    EXPECT_FALSE(shell.Var(QStringLiteral("DESIGNMODULE")).ToBool());

    shell.SetHasRelogin(true);
    shell.SetRefreshGUI(true);
    EXPECT_TRUE(shell.Var(QStringLiteral("HASRELOGIN")).ToBool());
    // HASRELOGIN is cleared by reading it: the first read gives true and the second false,
    // whatever the spelling. REFRESHGUI keeps its value over repeated reads.
    EXPECT_FALSE(shell.Var(QStringLiteral("hasrelogin")).ToBool());
    EXPECT_TRUE(shell.Var(QStringLiteral("REFRESHGUI")).ToBool());
    EXPECT_TRUE(shell.Var(QStringLiteral("REFRESHGUI")).ToBool());
}

TEST_F(Shell, MainWindowOperationsNameWhatIsMissing)
{
    TChildShell shell;
    // Turns a call into the text of its platform::Error. A call that returns normally yields the
    // marker "<no error>", so both outcomes can be compared as strings.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    };
    Variant value;
    EXPECT_EQ(message([&] { shell.OpenModule(QStringLiteral("SFMF"), 0, QStringLiteral("S"), QString(), Variant()); }),
              QStringLiteral("客户端主窗口尚未安装，不能执行“OpenModule”。"));
    EXPECT_TRUE(message([&] { shell.Relogin(); }).contains(QLatin1String("Relogin")));
    EXPECT_TRUE(message([&] { shell.StatusError(QStringLiteral("x"), QString()); }).contains(QLatin1String("StatusError")));
    // ShowStatus picks the frame operation from the kind first, so the message names StatusWarning
    // and not ShowStatus.
    EXPECT_TRUE(message([&] { shell.ShowStatus(QStringLiteral("x"), u'W', QString()); }).contains(QLatin1String("StatusWarning")));
    EXPECT_TRUE(message([&] { shell.GetFormValue(3, QStringLiteral("n"), value); }).contains(QLatin1String("GetFormValue")));
    EXPECT_EQ(message([&] { shell.ShowPartInfo(QStringLiteral("01"), 5); }), QStringLiteral("库存查询对话框尚未安装。"));
    // An unknown kind is dropped before the frame is needed, so it raises no error even without a
    // main window.
    EXPECT_EQ(message([&] { shell.ShowStatus(QStringLiteral("x"), u'X', QString()); }), QStringLiteral("<no error>"));

    RecordingFrame frame;
    shell.SetFrame(&frame);
    EXPECT_EQ(shell.OpenModule(QStringLiteral("PRTB"), 7, QStringLiteral("O"), QStringLiteral("t"), Variant(3)), 42);
    // The value goes in as 5, yet the frame records 1 for "unassigned": the shell clears the
    // variant before handing it on, and the caller gets back only what the frame put there.
    value = Variant(5);
    shell.GetFormValue(7, QStringLiteral("Name"), value);
    shell.ShowStatus(QStringLiteral("就绪"), u'I', QStringLiteral("O"));
    shell.ShowStatus(QStringLiteral("坏"), u'E', QString());
    shell.ShowStatus(QStringLiteral("不"), u'w', QString());   // the kind is case-sensitive
    shell.SetActionState(QStringLiteral("actSave"), false, true);
    // The list has no entry for the lower-case w, which is ignored like any unknown kind. The
    // blank at the end of the E entry is the separator before an empty icon.
    EXPECT_EQ(frame.calls, (QStringList{"OpenModule PRTB 7 O t", "GetFormValue 7 Name 1", "I 就绪 O", "E 坏 ",
                                        "Action actSave 0 1"}));
    EXPECT_EQ(value.ToString(), QStringLiteral("v"));
    shell.SetFrame(nullptr);
}

// Encodes which data sets arrived in one sum: a call without lines and expenses adds 1, and a call
// with both adds 100 + 10.
class CountingEngine : public IDocPostingEngine {
public:
    // Keeps a reference to the test's counter, because the engine itself is handed over as a
    // unique_ptr and can't be asked afterwards.
    explicit CountingEngine(int& posts) : m_posts(posts) {}
    void PostDocument(platform::ClientDataSet&, platform::ClientDataSet* lines, platform::ClientDataSet* expns) override
    {
        m_posts += (lines ? 100 : 0) + (expns ? 10 : 1);
    }

private:
    int& m_posts;
};

TEST_F(Shell, PostingWaitsForTheEngineAndCreatesItOnce)
{
    TChildShell shell;
    platform::ClientDataSet header;
    try {
        // No factory is registered at this point, so posting must fail with a message. The failed
        // attempt must not stop the shell from finding a factory registered later.
        shell.PostDocument(header, nullptr, nullptr);
        FAIL() << "no engine yet";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("凭证过账引擎尚未安装。"));
    }
    int created = 0, posts = 0;
    TQXListData* given = nullptr;
    DocPosting::RegisterFactory([&](IQXShell& s, TQXListData& list) -> std::unique_ptr<IDocPostingEngine> {
        EXPECT_EQ(&s, static_cast<IQXShell*>(&shell));
        given = &list;
        ++created;
        return std::make_unique<CountingEngine>(posts);
    });
    shell.PostDocument(header, nullptr, nullptr);
    // The header stands in for lines and expenses too, since the engine only looks at whether the
    // pointers are null.
    shell.PostDocument(header, &header, &header);
    // The factory captures this test's locals by reference, so it is removed before they go out of
    // scope.
    DocPosting::RegisterFactory({});
    EXPECT_EQ(created, 1);
    EXPECT_EQ(posts, 1 + 110);
    EXPECT_EQ(given, &shell.GetListData());
}

} // namespace
