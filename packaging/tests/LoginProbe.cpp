// tally_loginprobe: logs in to a running server through the client shell's
// socket connection, the way tallydesk's log-in does, and logs out again.
// The install test runs it with the installed client's libraries
// (LD_LIBRARY_PATH), so the log-in goes through the installed
// libtallydesk_shell.so; the folder that library was loaded from is printed.
//
// Usage: tally_loginprobe HOST PORT ACCOUNT-SET USER   (password on stdin)
// Exit codes: 0 logged in and out, 1 refused (the shell's code printed),
// 2 wrong arguments, 3 no connection.

#include "client/ChildShell.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <dlfcn.h>

#include <cstdio>
#include <iostream>
#include <string>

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
    out << "logout: " << shell.Logout() << Qt::endl;
    return 0;
}
