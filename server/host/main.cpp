// tallyhost: the application server. One instance per machine; serves the
// account sets of its system database to clients over TCP.
//
// Usage:
//   tallyhost [--headless]               run the server: with a display and
//                                        without --headless in its window
//                                        (tray icon where the desktop has a tray)
//   tallyhost /REGSERVER | /UNREGSERVER  record or remove the server's class
//   tallyhost --account-set create ...   account-set administration (see --help)
//   tallyhost --providers list ...       provider definitions (see DesignCommand.h)

#include "platform/core/Errors.h"
#include "platform/core/TerminationSignals.h"
#include "platform/remote/SocketDispatcher.h"
#include "server/core/settings/InstanceLock.h"
#include "server/core/settings/ServerCommandLine.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/settings/ServiceConst.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSessionFactory.h"
#include "server/host/AccountSetCommand.h"
#include "server/host/DesignCommand.h"
#include "server/ui/ServiceForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTextStream>

namespace {

// SIGINT and SIGTERM end the event loop, so the dispatcher closes its
// connections and every session is logged out. exit() and not quit(): a
// GUI application's quit() first asks every window to close, and the
// server window answers a close with its exit question.
void QuitOnSignals(QCoreApplication& app)
{
    platform::OnTerminationSignals(app, [] { QCoreApplication::exit(0); });
}

QTextStream& Err()
{
    static QTextStream stream(stderr);
    return stream;
}

QTextStream& Out()
{
    static QTextStream stream(stdout);
    return stream;
}

int RunServer(QCoreApplication& app, bool windowed)
{
    InstanceLock lock;
    if (!lock.TryAcquire()) {
        if (windowed)
            QMessageBox::critical(nullptr, QStringLiteral("警告"), ServiceConst::AlreadyRunning);
        Err() << QStringLiteral("警告：") << ServiceConst::AlreadyRunning << Qt::endl;
        return 1;
    }

    const ServerSettings settings = ServerSettings::Load();
    ServiceCore core(settings);
    core.SetHaltHandler([&app] { QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection); });
    core.OnlineUsers().RunTimers();
    try {
        core.LoadSystemData();
    } catch (const platform::Error& e) {
        // Sessions try again when they are created.
        Err() << e.Message() << Qt::endl;
    }

    // The window: hidden behind its tray icon where the desktop has a tray,
    // else shown, its close box then ending the server.
    std::unique_ptr<TServiceForm> window;
    if (windowed) {
        QApplication::setQuitOnLastWindowClosed(false);
        window = std::make_unique<TServiceForm>(core, QSystemTrayIcon::isSystemTrayAvailable());
        QObject::connect(window.get(), &TServiceForm::Exited, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        if (!window->TrayIcon)
            window->show();
    }

    ServiceSessionFactory factory(core);
    TSocketDispatcher dispatcher(factory);
    // The limit on connections that do not log in; tests shorten it.
    if (const int limit = qEnvironmentVariableIntValue("TALLYHOST_LOGIN_TIMEOUT_MS"); limit > 0)
        dispatcher.SetLoginTimeout(std::chrono::milliseconds(limit));
    if (settings.StartsDispatcher()) {
        try {
            dispatcher.Start(settings.Port);
        } catch (const platform::Error& e) {
            if (!windowed)
                throw;
            // The window stays, without a listening socket.
            Err() << ServiceConst::StartFailed << QStringLiteral("\n") << e.Message() << Qt::endl;
            QMessageBox::warning(window.get(), ServiceConst::ServerTitle, ServiceConst::StartFailed + QStringLiteral("\n") + e.Message());
        }
    }
    if (dispatcher.Active()) {
        Out() << QStringLiteral("正在运行 - ") << ServiceConst::ServerTitle << QStringLiteral("，端口 ") << dispatcher.ListenPort()
              << QStringLiteral("，账套 ") << core.AccountSets().size() << QStringLiteral(" 个") << Qt::endl;
    } else {
        Out() << QStringLiteral("正在运行 - ") << ServiceConst::ServerTitle << QStringLiteral("（未开启网络连接）") << Qt::endl;
    }

    QuitOnSignals(app);
    const int result = app.exec();
    // Closing the dispatcher ends every session before the window goes.
    dispatcher.Close();
    window.reset();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool command = IsAccountSetCommand(arguments) || IsProvidersCommand(arguments);
    const ServerCommandLine commandLine = ParseServerCommandLine(arguments, DisplayAvailable());
    const bool windowed = !command && commandLine.error.isEmpty() && !commandLine.headless
                          && commandLine.registration == RegistrationAction::None;
    std::unique_ptr<QCoreApplication> app;
    if (windowed)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    app->setApplicationName(ServiceConst::ApplicationTitle);

    try {
        if (IsAccountSetCommand(arguments))
            return RunAccountSetCommand(arguments, Out(), Err());
        if (IsProvidersCommand(arguments))
            return RunProvidersCommand(arguments, Out(), Err());

        if (!commandLine.error.isEmpty()) {
            Err() << commandLine.error << Qt::endl;
            return 2;
        }
        if (PerformRegistration(commandLine, QCoreApplication::applicationFilePath()))
            return 0;
        return RunServer(*app, windowed);
    } catch (const platform::Error& e) {
        Err() << ServiceConst::StartFailed << QStringLiteral("\n") << e.Message() << Qt::endl;
        if (windowed)
            QMessageBox::warning(nullptr, ServiceConst::ServerTitle, ServiceConst::StartFailed + QStringLiteral("\n") + e.Message());
        return 1;
    }
}
