// tally_loginprobe: logs in to a running server through the client shell's
// socket connection, the way tallydesk's log-in does, loads the main
// console's plug-in through the client's loader, and logs out again. The
// install test puts it beside the installed tallydesk and runs it with the
// installed client's libraries (LD_LIBRARY_PATH), so the log-in goes
// through the installed libtallydesk_shell.so and the plug-in comes from
// the installed plug-in folder; both paths are printed, and the folders
// the client reads from and writes into.
//
// Usage: tally_loginprobe HOST PORT ACCOUNT-SET USER   (password on stdin)
// Exit codes: 0 logged in, plug-in loaded, logged out; 1 refused (the
// shell's code printed); 2 wrong arguments; 3 no connection; 4 the plug-in
// did not load.

#include "client/ChildShell.h"
#include "client/GUIData.h"
#include "client/QXDllRef.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <dlfcn.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The loader's window side: nothing to embed, nothing to lock.
class ProbeHost : public IQXDllRefHost {
public:
    void RefreshShellActions() override {}
    QObject* MessageTarget() override { return &m_target; }
    void FormCreated(int) override {}
    void FormShown(int) override {}
    void LockDrawing(bool) override {}

private:
    QObject m_target;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        err << "usage: tally_loginprobe HOST PORT ACCOUNT-SET USER\n";
        return 2;
    }
    bool portOk = false;
    const int port = args[2].toInt(&portOk);
    if (!portOk) {
        err << "port: " << args[2] << "\n";
        return 2;
    }
    std::string line;
    std::getline(std::cin, line);
    const QString password = QString::fromStdString(line);

    Dl_info info{};
    const auto symbol = reinterpret_cast<void*>(&TChildShell::Instance);
    if (dladdr(symbol, &info) != 0 && info.dli_fname)
        out << "shell: " << QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath() << Qt::endl;

    // Where the client reads its files and writes its data.
    out << "share: " << platform::InstallLayout::ShareFolder() << Qt::endl;
    out << "data: " << TGUIData::DataFolder() << Qt::endl;

    TChildShell shell;
    shell.SetWarningHandler([&err](const QString& text) { err << "warning: " << text << Qt::endl; });
    shell.SetHost(args[1]);
    shell.SetPort(port);
    shell.SetSocketType(true);
    if (!shell.Connect(true)) {
        err << "no connection to " << args[1] << ":" << port << Qt::endl;
        return 3;
    }
    const int result = shell.Login(args[4], password, TChildShell::ProductTag, args[3]);
    out << "login: " << result << Qt::endl;
    if (result != 0)
        return 1;
    int loaded = 4;
    {
        ProbeHost host;
        TQXDllRef loader(shell, host);
        try {
            loader.LoadPlugin(QStringLiteral("navhub"));
            out << "plugin: " << QFileInfo(loader.LibraryPath(QStringLiteral("navhub"))).canonicalFilePath() << Qt::endl;
            loaded = 0;
        } catch (const platform::Error& e) {
            err << "plug-in: " << e.Message() << Qt::endl;
        }
    }
    out << "logout: " << shell.Logout() << Qt::endl;
    return loaded;
}
