#pragma once
// A logged-in client shell on the shared test server (TestServer.h).
//
// How to use (link tallydesk_shell and tally_testing; widget tests take
// tally_testmain_gui through tally_test(... GUI ...)):
//
//   tallytest::ShellFixture env(ConnectionKind::Local);      // or Socket; a Backend as second argument
//   env.server.AddUser("demo", "u-1", "张三", Variant("secret"));   // the set "demo" exists already
//   ASSERT_EQ(env.Login("张三", "secret"), 0);
//   env.shell->Var("USERID"); env.shell->GetListData(); env.shell->GetConnection() ...
//
// - The fixture adds the account set "demo" (the template's initial rows
//   kept), points the client key at it: Host and Port of the socket server
//   or the local kind on the fixture's own core, LocalAppData at a folder of
//   the fixture (the layout database lands there), then makes the shell.
// - Warnings the shell would show in a dialog are collected in `warnings`.
// - A test main points TALLY_CONFIG_DIR at a private folder; the fixture
//   deletes the client key first, so each fixture starts like a first start.

#include "client/ChildShell.h"
#include "platform/core/Settings.h"
#include "testing/TestServer.h"

#include <QDir>
#include <QStringList>
#include <memory>

namespace tallytest {

class ShellFixture {
public:
    explicit ShellFixture(ConnectionKind connectionKind = ConnectionKind::Local, Backend backend = Backend::SQLite)
        : server(backend), kind(connectionKind)
    {
        server.AddAccountSet(QStringLiteral("demo"));
        platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
        key.DeleteKey();
        key.WriteString(QStringLiteral("LocalAppData"), QDir(server.Root()).filePath(QStringLiteral("client")));
        key.WriteBool(QStringLiteral("SocketType"), kind == ConnectionKind::Socket);
        if (kind == ConnectionKind::Socket) {
            server.StartServer();
            key.WriteString(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
            key.WriteInteger(QStringLiteral("Port"), server.Port());
        }
        key.Flush();
        MakeShell();
    }
    ~ShellFixture()
    {
        shell.reset();
    }

    // A new shell on the client key as it stands (as a new client start).
    void MakeShell()
    {
        shell.reset();
        shell = std::make_unique<TChildShell>();
        shell->SetLocalConnectionFactory([this] { return std::make_unique<LocalConnection>(*server.core); });
        shell->SetWarningHandler([this](const QString& text) { warnings << text; });
    }

    int Login(const QString& user, const QString& password, const QString& set = QStringLiteral("demo"))
    {
        return shell->Login(user, password, TChildShell::ProductTag, server.DBName(set));
    }

    TestServer server;
    ConnectionKind kind;
    std::unique_ptr<TChildShell> shell;
    QStringList warnings;
};

} // namespace tallytest
