// The client's two connection kinds on one logged-in server: the local
// connection (the server's core in the client's process) against the socket
// connection over loopback, for a client dataset opening on a provider and
// for a small call. Both run the same session code, so the ratio is what
// the socket and its frames cost; the local kind should stay well below 1.

#include "bench/BenchRatio.h"
#include "platform/data/ClientDataSet.h"
#include "testing/TestServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tallytest;

namespace {

constexpr int Rows = 5000;

struct Server {
    Server()
    {
        server.AddAccountSet(QStringLiteral("bench"));
        local = server.Connect(ConnectionKind::Local);
        socket = server.Connect(ConnectionKind::Socket);
        for (auto* c : {local.get(), socket.get()}) {
            if (server.Login(*c, QStringLiteral("Administrator"), QString(), QStringLiteral("bench")) != 0)
                std::abort();
        }
        // Rows - 1 currencies beside the template's one, in one transaction.
        local->Call(QStringLiteral("BeginTrans"));
        for (int i = 1; i < Rows; ++i)
            local->Call(QStringLiteral("ExecuteBatch"),
                        {Variant(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr) "
                                                "VALUES ('C%1', 'N', 2, %2, ',0.00####;-,0.00####')")
                                     .arg(i, 5, 10, QLatin1Char('0'))
                                     .arg(1.0 + i / 1000.0))});
        local->Call(QStringLiteral("CommitTrans"));
    }
    TestServer server;
    std::unique_ptr<platform::remote::ServerConnection> local;
    std::unique_ptr<platform::remote::ServerConnection> socket;
};

Server* shared = nullptr;   // made in main, after the application object

Server& Shared()
{
    return *shared;
}

void OpenDataSet(benchmark::State& state, platform::remote::ServerConnection& connection)
{
    for (auto _ : state) {
        platform::ClientDataSet cds;
        cds.SetProviderName(QStringLiteral("QX_DMCurrency"));
        cds.SetRemoteServer(&connection);
        cds.Open();
        if (cds.RecordCount() != Rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(cds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void SmallCall(benchmark::State& state, platform::remote::ServerConnection& connection)
{
    for (auto _ : state) {
        platform::VariantArray args{Variant(QStringLiteral("USERID")), Variant()};
        benchmark::DoNotOptimize(connection.Call(QStringLiteral("GetVarinfo"), args, {1}));
    }
}

void DataSetOpenLocal(benchmark::State& state) { OpenDataSet(state, *Shared().local); }
void DataSetOpenSocket(benchmark::State& state) { OpenDataSet(state, *Shared().socket); }
void SmallCallLocal(benchmark::State& state) { SmallCall(state, *Shared().local); }
void SmallCallSocket(benchmark::State& state) { SmallCall(state, *Shared().socket); }

} // namespace

BENCHMARK(DataSetOpenLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(DataSetOpenSocket)->Unit(benchmark::kMillisecond);
BENCHMARK(SmallCallLocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallCallSocket)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config;   // settings of the server and the dispatcher
    qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
    auto server = std::make_unique<Server>();
    shared = server.get();
    const int result = tallybench::RunWithRatios(argc, argv, {{"DataSetOpenLocal", "DataSetOpenSocket"},
                                                              {"SmallCallLocal", "SmallCallSocket"}});
    shared = nullptr;
    return result;
}
