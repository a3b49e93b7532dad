#pragma once
// What the benches that time a provider's load against its raw statement
// share (bench_batchledger, bench_sourcepick): a case names the provider,
// its command text, the provider's SQL and the rows it answers; each case
// is registered as Provider<name> (a client dataset opened through the
// in-process server, every row fetched) and Raw<name> (the same statement
// read straight from the backend), in microseconds, a ratio pair each.

#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

#include <QCoreApplication>
#include <QString>
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tallybench {

struct ProviderCase {
    const char* name;
    const char* provider;
    const QString* command;
    const QString* sql;
    int rows;
};

// The provider's load: a dataset opened once an iteration; a load with
// another row count ends the benchmark with an error. The events it posted
// are processed outside the timing.
inline void ProviderLoad(benchmark::State& state, const ProviderCase& c)
{
    for (auto _ : state) {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::ShellConnection);
        cds.SetProviderName(QString::fromLatin1(c.provider));
        cds.SetCommandText(*c.command);
        cds.Open();
        if (cds.RecordCount() != c.rows) {
            state.SkipWithError(QStringLiteral("wrong row count %1").arg(cds.RecordCount()).toUtf8().constData());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * c.rows);
}

// The same statement as the server runs it, read straight from the
// account set of `env`.
inline void RawLoad(benchmark::State& state, const ProviderCase& c, const ServerBench& env)
{
    RawRead(state, RawStatement(*c.command, *c.sql), env.pgInfo, env.file, c.rows);
}

// Registers Provider<name> and Raw<name> of every case; answers their ratio
// pairs. The cases and `env` outlive the run.
inline std::vector<std::pair<std::string, std::string>> RegisterProviderCases(std::span<const ProviderCase> cases,
                                                                              const ServerBench& env)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const ProviderCase& c : cases) {
        const std::string provider = std::string("Provider") + c.name, raw = std::string("Raw") + c.name;
        benchmark::RegisterBenchmark(provider.c_str(), [&c](benchmark::State& s) { ProviderLoad(s, c); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(raw.c_str(), [&c, &env](benchmark::State& s) { RawLoad(s, c, env); })
            ->Unit(benchmark::kMicrosecond);
        pairs.emplace_back(provider, raw);
    }
    return pairs;
}

} // namespace tallybench
