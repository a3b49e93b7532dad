#pragma once
// A server with one account set "demo" and its user 张三, a client logged
// in over a loopback connection and, for what only C++ can reach, a module
// of this thread logged in as well.

#include "ServerFixture.h"

#include "platform/remote/Protocol.h"

#include <optional>

namespace servertest {

// What a call answered: a plain reply (no channel) or a failure.
struct CallOutcome {
    std::optional<platform::remote::FailureChannel> channel;
    Variant result;
    VariantArray out;   // the in/out arguments after the call
    QString message;
};

inline CallOutcome CallMethod(platform::remote::ClientConnection& client, const QString& method, VariantArray args,
                              const QList<int>& inOut = {})
{
    CallOutcome o;
    try {
        o.result = client.Call(method, args, inOut);
    } catch (const platform::remote::RemoteError& e) {
        o.channel = e.Channel();
        o.result = e.Result();
        o.message = e.Message();
    }
    for (int i : inOut)
        o.out.append(args[i]);
    return o;
}

class ServicesServer {
public:
    // `configure` may change the settings before the server starts.
    explicit ServicesServer(Backend backend, const std::function<void(ServerSettings&)>& configure = {})
        : f(backend)
    {
        if (configure) {
            configure(f.settings);
            f.core = std::make_unique<ServiceCore>(f.settings);
        }
        f.AddAccountSet(QStringLiteral("demo"));
        f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
        f.StartServer();
        client = f.Connect();
        if (f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")) != 0)
            throw platform::Error(QStringLiteral("log-in failed: ") + ServerFixture::LastError(*client));
    }

    AccountSetDb& Db() { return f.Set(QStringLiteral("demo")); }
    CallOutcome Call(const char* method, VariantArray args, const QList<int>& inOut = {})
    {
        return CallMethod(*client, QString::fromLatin1(method), std::move(args), inOut);
    }
    QString LastError() { return ServerFixture::LastError(*client); }

    // A module of this thread, logged in on the same account set.
    std::unique_ptr<TZarnServiceNWA> Module()
    {
        auto module = std::make_unique<TZarnServiceNWA>(*f.core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
        if (module->LoginUser(QStringLiteral("张三"), QStringLiteral("secret"), f.DBName(QStringLiteral("demo")),
                              ClientTag, {}, {}, {}, {})
            != 0)
            throw platform::Error(QStringLiteral("log-in failed: ") + module->GetLastErrorInfo());
        return module;
    }

    ServerFixture f;
    std::unique_ptr<platform::remote::ClientConnection> client;
};

// Cases on both backends; the PostgreSQL ones need TALLY_TEST_PG.
class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        server = std::make_unique<ServicesServer>(GetParam());
    }
    std::unique_ptr<ServicesServer> server;
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace servertest
