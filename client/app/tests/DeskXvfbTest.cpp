// tallydesk on a real X server: Xvfb, the server program tallyhost on a
// temporary account set and the client program, driven with xdotool as a
// user would: the log-in typed into the dialog, the main window with the
// test plug-in's main page, "文件 → 退出". The server's log-in history row
// of the session is checked afterwards, and a screenshot of the logged-in
// window is left at <build>/gui/tallydesk-xvfb.png.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "platform/core/Settings.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/settings/ServiceConst.h"
#include "testing/PluginFixture.h"
#include "testing/TestServer.h"
#include "testing/XvfbDisplay.h"
#include "client/ChildShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

using tallytest::WaitFor;

// Ends a started process at the end of the test.
class Child {
public:
    explicit Child(const QProcessEnvironment& env)
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(2000);
            }
        }
    }
    QProcess process;
};

class DeskOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
        }
        bin = QCoreApplication::applicationDirPath();
        if (!QFile::exists(bin + QStringLiteral("/tallydesk")) || !QFile::exists(bin + QStringLiteral("/tallyhost")))
            GTEST_SKIP() << "tallydesk or tallyhost is not built";
    }

    // xdotool with the test's display; its standard output.
    QString XDo(const QStringList& args, int timeout = 20000)
    {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        tool.waitForFinished(timeout);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // Xvfb on a display it picks itself (-displayfd), so tests may run side
    // by side; the test's environment names it.
    void StartXvfb(const QString& screen)
    {
        xvfb = std::make_unique<tallytest::XvfbDisplay>(screen, std::initializer_list<const char*>{"Xvfb"}, false);
        display = xvfb->Display();
        ASSERT_FALSE(display.isEmpty()) << xvfb->SkipReason().toStdString();
        env.insert(QStringLiteral("DISPLAY"), display);
    }

    QString bin;
    std::unique_ptr<tallytest::XvfbDisplay> xvfb;
    QString display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(DeskOnXvfb, ALogInTypedByTheUserOpensTheMainWindowAndLeavesAHistoryRow)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.AddUser(QStringLiteral("demo"), QStringLiteral("u-9"), QStringLiteral("clerk"), platform::Variant(QStringLiteral("s3cret")));
    // The main page is the test plug-in's main form.
    server.SystemExecute(QStringLiteral("DELETE FROM T0000110 WHERE MCode = 'SFMF'"));
    tallytest::AddModules(server, {{QStringLiteral("SFMF"), tallytest::TestPluginDllFile, QStringLiteral("TTestMainForm")}});
    server.WriteMachineSettings();
    // A first load writes the server's defaults, the port among them.
    ServerSettings::Load(QCoreApplication::applicationDirPath());
    const quint16 port = FreePort();
    {
        platform::Settings machine(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
        machine.WriteInteger(QStringLiteral("Port"), port);
        machine.Flush();
        // The client as a user set it up before: the server and the account set.
        platform::Settings client(platform::SettingsScope::User, TChildShell::ClientRegPath);
        client.DeleteKey();
        client.WriteString(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        client.WriteInteger(QStringLiteral("Port"), port);
        client.WriteBool(QStringLiteral("SocketType"), true);
        client.WriteString(QStringLiteral("DBName"), server.DBName(QStringLiteral("demo")));
        client.WriteString(QStringLiteral("UserName"), QString());
        client.WriteString(QStringLiteral("LocalAppData"), QDir(server.Root()).filePath(QStringLiteral("client")));
        client.Flush();
    }
    QTemporaryDir dataHome;
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    StartXvfb(QStringLiteral("1280x800x24"));
    if (HasFatalFailure())
        return;

    Child host(env);
    host.process.start(bin + QStringLiteral("/tallyhost"), {QStringLiteral("--headless")});
    ASSERT_TRUE(host.process.waitForStarted(5000));
    ASSERT_TRUE(WaitFor(
        [&] {
            host.process.waitForReadyRead(10);
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        },
        15000))
        << "server: " << int(host.process.state()) << " " << host.process.readAll().toStdString();

    Child desk(env);
    desk.process.start(bin + QStringLiteral("/tallydesk"), {});
    ASSERT_TRUE(desk.process.waitForStarted(5000));
    const QString dialog = XDo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("^系统登录$")},
                               30000)
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(dialog.isEmpty()) << desk.process.readAll().toStdString();
    QThread::msleep(1000);   // the account sets are read when the dialog shows

    // The user: to the user name (Alt+U), the name; to the password (Alt+P),
    // the password; "登录(&L)".
    XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    XDo({QStringLiteral("key"), QStringLiteral("alt+u")});
    XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("clerk")});
    XDo({QStringLiteral("key"), QStringLiteral("alt+p")});
    XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("s3cret")});
    XDo({QStringLiteral("key"), QStringLiteral("alt+l")});

    // Logged in: the dialog is gone and the server knows the session.
    const bool loggedIn = WaitFor(
        [&] {
            return XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("^系统登录$")})
                .isEmpty();
        },
        20000);
    QThread::msleep(1500);
    const QString pictures = QStringLiteral(TALLY_BUILD_DIR "/gui");
    QDir().mkpath(pictures);
    const QString shot = pictures + QStringLiteral("/tallydesk-xvfb.png");
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                             QStringLiteral("DISPLAY=%1 import -window root '%2'").arg(display, shot)});
    ASSERT_TRUE(loggedIn) << "the log-in dialog is still open; picture: " << shot.toStdString();
    EXPECT_TRUE(QFile::exists(shot));

    // "文件(&F) " then "退出(&X)": the client closes and logs out.
    const QString main = XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                              QStringLiteral("tallydesk")})
                             .section(QLatin1Char('\n'), -1);
    if (!main.isEmpty())
        XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    XDo({QStringLiteral("key"), QStringLiteral("alt+f")});
    QThread::msleep(500);
    XDo({QStringLiteral("key"), QStringLiteral("x")});
    EXPECT_TRUE(desk.process.waitForFinished(15000)) << "the client did not close from its menu";
    if (desk.process.state() == QProcess::NotRunning) {
        EXPECT_EQ(desk.process.exitCode(), 0) << desk.process.readAll().toStdString();
    }

    // The program wrote the look settings of a first start.
    EXPECT_TRUE(platform::Settings(platform::SettingsScope::User, TChildShell::ClientRegPath)
                    .ValueExists(QStringLiteral("CFontName")));

    // The session's history row, written by the log-out.
    ASSERT_TRUE(WaitFor(
        [&] {
            return server.Set(QStringLiteral("demo"))
                       .Value(QStringLiteral("SELECT COUNT(*) FROM T0019000 WHERE UserID = 'u-9'"))
                       .ToInt()
                   == 1;
        },
        10000));
    const QString user =
        server.Set(QStringLiteral("demo")).Value(QStringLiteral("SELECT UserName FROM T0019000 WHERE UserID = 'u-9'")).ToString();
    EXPECT_EQ(user, QStringLiteral("clerk"));
}

TEST_F(DeskOnXvfb, SigtermEndsTheWindowedServerWithoutItsQuestion)
{
    tallytest::TestServer server;
    server.AddAccountSet(QStringLiteral("demo"));
    server.WriteMachineSettings();
    ServerSettings::Load(QCoreApplication::applicationDirPath());
    const quint16 port = FreePort();
    {
        platform::Settings machine(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
        machine.WriteInteger(QStringLiteral("Port"), port);
        machine.Flush();
    }
    QTemporaryDir dataHome;
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    StartXvfb(QStringLiteral("1024x700x24"));
    if (HasFatalFailure())
        return;

    // The server in its window (no tray on a bare X server: the window shows).
    Child host(env);
    host.process.start(bin + QStringLiteral("/tallyhost"), {});
    ASSERT_TRUE(host.process.waitForStarted(5000));
    ASSERT_TRUE(WaitFor(
        [&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        },
        15000))
        << host.process.readAll().toStdString();
    // A client connected: the server has someone to tell.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForConnected(2000));
    QThread::msleep(500);

    host.process.terminate();   // SIGTERM
    EXPECT_TRUE(host.process.waitForFinished(10000)) << "the windowed server kept running after SIGTERM";
    EXPECT_EQ(host.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.process.exitCode(), 0) << host.process.readAll().toStdString();
    // The connection was closed by the server.
    EXPECT_TRUE(client.state() == QAbstractSocket::UnconnectedState || client.waitForDisconnected(3000));
}

} // namespace
