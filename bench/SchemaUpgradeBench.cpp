// The schema check a set's first log-in in a server process makes when the
// set lacks nothing (the system database's scripts read, the parsed schema
// taken from the process cache, one catalogue read of the set) against a
// whole log-in of a session on the same set. The check should stay a small
// part of a log-in.

#include "bench/BenchRatio.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/SchemaUpgrade.h"
#include "server/core/ServiceCore.h"
#include "testing/TestServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tallytest;

namespace {

struct Server {
    Server()
    {
        server.AddAccountSet(QStringLiteral("bench"));
        connection = server.Connect(ConnectionKind::Local);
        if (server.Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("bench")) != 0)
            std::abort();
        systemDb = server.core->OpenSystemDatabase();
        set = platform::sql::Connection::Open(*server.core->GetConnectionString(server.DBName(QStringLiteral("bench"))));
    }
    TestServer server;
    std::unique_ptr<platform::remote::ServerConnection> connection;
    std::unique_ptr<platform::sql::Connection> systemDb;
    std::unique_ptr<platform::sql::Connection> set;
};

Server* shared = nullptr;   // made in main, after the application object

void SchemaCheck(benchmark::State& state)
{
    for (auto _ : state) {
        const auto target = SchemaUpgrade::ReadTarget(*shared->systemDb);
        const SchemaUpgrade::Plan plan = SchemaUpgrade::Compare(*shared->set, *target);
        if (!plan.Empty())
            state.SkipWithError("the fresh set lacks something");
        benchmark::DoNotOptimize(plan.tables.size());
    }
}

// The catalogue read and the comparison alone.
void SchemaCompare(benchmark::State& state)
{
    const auto target = SchemaUpgrade::ReadTarget(*shared->systemDb);
    for (auto _ : state)
        benchmark::DoNotOptimize(SchemaUpgrade::Compare(*shared->set, *target).tables.size());
}

void Login(benchmark::State& state)
{
    for (auto _ : state) {
        if (shared->server.Login(*shared->connection, QStringLiteral("Administrator"), QString(), QStringLiteral("bench")) != 0)
            state.SkipWithError("log-in failed");
    }
}

} // namespace

BENCHMARK(SchemaCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(SchemaCompare)->Unit(benchmark::kMillisecond);
BENCHMARK(Login)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config;   // settings of the server
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    auto server = std::make_unique<Server>();
    shared = server.get();
    const int result = tallybench::RunWithRatios(argc, argv, {{"SchemaCheck", "Login"}, {"SchemaCompare", "Login"}});
    shared = nullptr;
    return result;
}
